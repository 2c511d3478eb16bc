#pragma once
// Prints every run as the console reporter does, each program run followed by its ratio to the
// baseline of the same action and scale, and at the end one table of all figures with the growth
// from the smallest to the largest scale and each action's goal.
//
// Benchmark names are "<action>/<role>/scale:<n>", the role one of baseline (the SQLite or
// in-memory limit), paint (the Qt limit of showing the change: bare views painted once), program
// and unpainted (the program with its windows' painting off); the baselines run first. Goals are
// judged on the program as a person waits for it, painting included, against the whole baseline:
// the two parts added up where the action has a paint part.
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
        double paintMs = -1;
        double programMs = -1;
        double unpaintedMs = -1;
        // Processor time of the same runs: a synced commit waits for the disk, whose time varies
        // from run to run far more than the program's own work does.
        double baselineCpuMs = -1;
        double paintCpuMs = -1;
        double programCpuMs = -1;
        std::string error;
        // The SQLite or in-memory part plus the Qt part, where there is one.
        double combinedMs() const {
            return baselineMs > 0 && paintMs > 0 ? baselineMs + paintMs : baselineMs;
        }
        double combinedCpuMs() const {
            return baselineCpuMs > 0 && paintCpuMs > 0 ? baselineCpuMs + paintCpuMs : baselineCpuMs;
        }
    };
    const Goal* goal(const std::string& action) const;

    std::vector<Goal> m_goals;
    std::map<std::string, std::map<int, Figures>> m_figures;  // action -> scale -> figures
    std::map<int, MemoryFigures> m_memory;
};

}  // namespace bench
