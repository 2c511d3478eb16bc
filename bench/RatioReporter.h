#pragma once
// Prints every run as the console reporter does, each program run followed by its ratio to the
// baseline of the same action and scale, and at the end one table of all figures with the growth
// from the smallest to the largest scale and each action's goal.
//
// Benchmark names are "<action>/<role>/scale:<n>", the role one of baseline, program and unpainted
// (the program with its windows' painting off); the baseline runs first. Goals are judged on the
// program as a person waits for it, painting included.
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"

namespace bench {

struct Goal {
    std::string action;
    std::string description;
    double maxRatio;
};

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    explicit RatioReporter(std::vector<Goal> goals) : m_goals(std::move(goals)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    void setMemory(int scale, const MemoryFigures& m) { m_memory[scale] = m; }

  private:
    struct Figures {
        double baselineMs = -1;
        double programMs = -1;
        double unpaintedMs = -1;
        std::string error;
    };
    const Goal* goal(const std::string& action) const;

    std::vector<Goal> m_goals;
    std::map<std::string, std::map<int, Figures>> m_figures;  // action -> scale -> figures
    std::map<int, MemoryFigures> m_memory;
};

}  // namespace bench
