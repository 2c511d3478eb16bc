/*
 * Times the program's dose solver against a plain Lawson-Hanson non-negative least-squares solve
 * of the same fixed, seeded problem. problem() builds it once, and both benchmarks share that
 * copy. solveBaseline turns it into a matrix outside the timed loop and times only plainNnls.
 */
#include "bench/SolveBench.h"

#include <Eigen/QR>
#include <QRandomGenerator>
#include <vector>

#include "calculator/DosePlan.h"

namespace bench {

namespace {

constexpr int kFertilizers = 30;
constexpr int kElements = 17;

// Fertilizers of one to four elements each, some of them oxide rows, and a target for every
// element; the same every run.
const calc::DoseProblem& problem() {
    // Seed 17 gives the same 17 targets and 30 fertilizers on every run.
    static const calc::DoseProblem p = [] {
        calc::DoseProblem q;
        QRandomGenerator rng(17);
        for (int e = 0; e < kElements; ++e) {
            q.elements.push_back(e + 1);
            q.targets.push_back(0.05 + rng.generateDouble() * 200);
        }
        for (int f = 0; f < kFertilizers; ++f) {
            calc::Composition c;
            // bounded(4) yields 0 to 3, so each fertilizer has 1 to 4 rows, and an element may
            // repeat.
            const int rows = 1 + int(rng.bounded(4));
            for (int r = 0; r < rows; ++r) {
                const qint64 element = 1 + qint64(rng.bounded(kElements));
                const double content = 0.5 + rng.generateDouble() * 40;
                if (rng.bounded(4) == 0)
                    c.push_back({100 + element, content, 0.4 + rng.generateDouble() * 0.5, element});
                else
                    c.push_back({element, content, 0, 0});
            }
            q.lines.push_back(c);
        }
        return q;
    }();
    return p;
}

Eigen::VectorXd plainNnls(const Eigen::MatrixXd& a, const Eigen::VectorXd& b) {
    const Eigen::Index n = a.cols();
    Eigen::VectorXd x = Eigen::VectorXd::Zero(n);
    std::vector<bool> passive(size_t(n), false);
    // The cap of 3n passes (90 here) bounds the outer loop even if columns keep entering and
    // leaving.
    for (int pass = 0; pass < 3 * n; ++pass) {
        // w is the gradient of the residual. The column with the largest positive gradient among
        // inactive ones enters, and none above 1e-12 means x is optimal.
        const Eigen::VectorXd w = a.transpose() * (b - a * x);
        Eigen::Index enter = -1;
        for (Eigen::Index j = 0; j < n; ++j)
            if (!passive[size_t(j)] && w[j] > 1e-12 && (enter < 0 || w[j] > w[enter])) enter = j;
        if (enter < 0) break;
        passive[size_t(enter)] = true;
        for (;;) {
            std::vector<Eigen::Index> p;
            for (Eigen::Index j = 0; j < n; ++j)
                if (passive[size_t(j)]) p.push_back(j);
            Eigen::VectorXd s = Eigen::VectorXd::Zero(n);
            if (!p.empty()) s(p) = Eigen::MatrixXd(a(Eigen::all, p)).householderQr().solve(b);
            double alpha = 1;
            bool feasible = true;
            for (Eigen::Index j : p)
                if (s[j] <= 0) {
                    feasible = false;
                    // Steps only as far as keeps every passive x non-negative, e.g. x = 0.3 and s
                    // = -0.1 give alpha 0.75.
                    alpha = std::min(alpha, x[j] / (x[j] - s[j]));
                }
            if (feasible) {
                x = s;
                break;
            }
            x += alpha * (s - x);
            // Columns driven to zero by the step leave the passive set, and the subproblem is
            // solved again.
            for (Eigen::Index j : p)
                if (x[j] <= 1e-12) {
                    passive[size_t(j)] = false;
                    x[j] = 0;
                }
        }
    }
    return x;
}

}  // namespace

void solveProgram(benchmark::State& state, int) {
    const calc::DoseProblem& p = problem();
    for (auto _ : state) benchmark::DoNotOptimize(calc::solveDoses(p));
}

void solveBaseline(benchmark::State& state, int) {
    const calc::DoseProblem& p = problem();
    // The weighted matrix, built outside the timing: the baseline is the solver alone.
    Eigen::MatrixXd a = Eigen::MatrixXd::Zero(kElements, kFertilizers);
    std::vector<double> unit(static_cast<size_t>(kElements));
    for (int j = 0; j < kFertilizers; ++j) {
        std::fill(unit.begin(), unit.end(), 0.0);
        calc::addContribution(p.lines[size_t(j)], 1.0, p.elements, unit);
        // Dividing by the target makes a(e, j) the share of target e that one unit of fertilizer j
        // supplies, so the right side of ones asks for every target met exactly.
        for (int e = 0; e < kElements; ++e) a(e, j) = unit[size_t(e)] / p.targets[size_t(e)];
    }
    const Eigen::VectorXd b = Eigen::VectorXd::Ones(kElements);
    for (auto _ : state) benchmark::DoNotOptimize(plainNnls(a, b));
}

}  // namespace bench
