#pragma once
// The dose solver on a problem of the size a grower meets at most: 30 fertilizers, 17 elements.
#include <benchmark/benchmark.h>

namespace bench {

// The program: calc::solveDoses, from the compositions and targets to rounded doses and results.
void solveProgram(benchmark::State& state, int scale);
// The baseline: the same weighted problem handed to a plain dense non-negative least-squares
// solver (textbook Lawson-Hanson, a fresh Householder QR for every subproblem), nothing else.
void solveBaseline(benchmark::State& state, int scale);

}  // namespace bench
