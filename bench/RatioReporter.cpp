/*
 * Gathers Google Benchmark runs into real and processor times per action, scale and role, and
 * prints them as tables with each action's goal. ReportRuns prints each batch as the console
 * reporter does, then reads each name as "<action>/<role>/scale:<n>" and files its times under
 * that action and scale. A program or unpainted run is followed by its ratio line once the same
 * action and scale already hold a baseline. Finalize prints three tables: all figures against the
 * goal, growth from the smallest to the largest scale, and peak memory as stored by setMemory. Its
 * first two tables follow the order of m_goals, so an action with no goal is gathered but left out
 * of them.
 */
#include "bench/RatioReporter.h"

#include <algorithm>
#include <cstdio>

namespace bench {
namespace {

struct Name {
    std::string action;
    std::string role;
    int scale = 0;
    bool ok = false;
};

// Splits "calculate/program/scale:10" into action "calculate" (a = 9), role "program" (b = 17) and
// scale 10; a name with fewer than two slashes, or without "scale:" after the second, comes back
// with ok false and is ignored.
Name parse(const std::string& full) {
    Name n;
    const size_t a = full.find('/');
    const size_t b = a == std::string::npos ? a : full.find('/', a + 1);
    const std::string tag = "scale:";
    if (b == std::string::npos || full.compare(b + 1, tag.size(), tag) != 0) return n;
    n.action = full.substr(0, a);
    n.role = full.substr(a + 1, b - a - 1);
    n.scale = std::atoi(full.c_str() + b + 1 + tag.size());
    n.ok = true;
    return n;
}

// `text` (UTF-8) padded with blanks to `width` characters: printf pads bytes, and Cyrillic takes two.
std::string padded(const std::string& text, int width) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each character counts
    // once. Longer text is kept whole, not cut.
    int chars = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++chars;
    return text + std::string(size_t(std::max(0, width - chars)), ' ');
}

// Converts the per-iteration adjusted time from the run's unit to milliseconds, e.g. 2,500,000 ns
// × 1e3 / 1e9 = 2.5 ms.
double toMs(const benchmark::BenchmarkReporter::Run& r) {
    return r.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
           benchmark::GetTimeUnitMultiplier(r.time_unit);
}

double cpuMs(const benchmark::BenchmarkReporter::Run& r) {
    return r.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
           benchmark::GetTimeUnitMultiplier(r.time_unit);
}

}  // namespace

// Linear search that returns the first goal with this action, or nullptr when there is none.
const Goal* RatioReporter::goal(const std::string& action) const {
    for (const Goal& g : m_goals)
        if (g.action == action) return &g;
    return nullptr;
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    // The base reporter prints first, so each ratio line comes just below its run.
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
        // With repetitions, the median stands for the action; other aggregates are left aside.
        if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
        const Name n = parse(r.run_name.function_name);
        if (!n.ok) continue;
        // operator[] creates the action's and scale's figures, all -1, at their first run.
        Figures& f = m_figures[n.action][n.scale];
        if (r.error_occurred) {
            // The message replaces the numbers of this action and scale in the summary, whatever
            // other roles recorded.
            f.error = r.error_message;
            continue;
        }
        const double ms = toMs(r);
        if (n.role == "baseline" || n.role == "paint") {
            (n.role == "paint" ? f.paintMs : f.baselineMs) = ms;
            (n.role == "paint" ? f.paintCpuMs : f.baselineCpuMs) = cpuMs(r);
            continue;
        }
        (n.role == "unpainted" ? f.unpaintedMs : f.programMs) = ms;
        if (n.role == "program") f.programCpuMs = cpuMs(r);
        // Needs the baseline already filed, which holds because baselines are registered and run
        // first.
        if (f.baselineMs <= 0) continue;
        std::printf("    ratio %s / baseline: %.2fx", r.benchmark_name().c_str(), ms / f.baselineMs);
        // E.g. program 6 ms, baseline 2 ms and paint 1 ms print 3.00x and then 2.00x.
        if (f.paintMs > 0) std::printf(", / baseline + Qt paint: %.2fx", ms / f.combinedMs());
        std::printf("\n");
    }
    std::fflush(stdout);
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf(
        "\nSummary (real time per action, ms; baseline = SQLite or in-memory limit, Qt paint = bare views "
        "painted once;\nratio = program / baseline, whole = program / (baseline + Qt paint), judged against "
        "the goal;\ncpu = the whole ratio in processor time, which a synced commit's wait for the disk does "
        "not "
        "blur)\n");
    std::printf("%s %6s %10s %10s %10s %8s %8s %6s %4s %10s %8s %8s\n", padded("Action", 58).c_str(), "scale",
                "program", "baseline", "Qt paint", "ratio", "whole", "goal", "met", "unpainted", "ratio",
                "cpu");
    for (const Goal& g : m_goals) {
        auto it = m_figures.find(g.action);
        if (it == m_figures.end()) continue;
        for (const auto& [scale, f] : it->second) {
            if (!f.error.empty()) {
                std::printf("%s %6d  failed: %s\n", padded(g.description, 58).c_str(), scale,
                            f.error.c_str());
                continue;
            }
            // -1 marks a missing part; it prints as -1.00x, and a negative whole makes the verdict
            // "?".
            const double ratio = f.baselineMs > 0 && f.programMs > 0 ? f.programMs / f.baselineMs : -1;
            const double whole = f.baselineMs > 0 && f.programMs > 0 ? f.programMs / f.combinedMs() : -1;
            std::printf("%s %6d %10.3f %10.3f ", padded(g.description, 58).c_str(), scale, f.programMs,
                        f.baselineMs);
            if (f.paintMs > 0)
                std::printf("%10.3f %7.2fx %7.2fx", f.paintMs, ratio, whole);
            else
                std::printf("%10s %7.2fx %8s", "", ratio, "");
            // The verdict is inclusive: a whole of 2.00x against a goal of 2.0 is met.
            std::printf(" %5.1fx %4s", g.maxRatio, whole < 0 ? "?" : (whole <= g.maxRatio ? "yes" : "NO"));
            if (f.unpaintedMs > 0 && f.baselineMs > 0)
                std::printf(" %10.3f %7.2fx", f.unpaintedMs, f.unpaintedMs / f.baselineMs);
            else
                std::printf(" %10s %8s", "", "");
            // Without both processor times the cpu column is left out and the line just ends.
            if (f.programCpuMs > 0 && f.combinedCpuMs() > 0)
                std::printf(" %7.2fx", f.programCpuMs / f.combinedCpuMs());
            std::printf("\n");
        }
    }

    std::printf(
        "\nGrowth from the smallest to the largest scale (times as long; baseline = the whole one)\n");
    std::printf("%s %8s %9s %9s %9s %10s\n", padded("Action", 58).c_str(), "data", "program", "baseline",
                "ratio", "unpainted");
    for (const Goal& g : m_goals) {
        auto it = m_figures.find(g.action);
        if (it == m_figures.end() || it->second.size() < 2) continue;
        // The inner map is ordered by scale, so begin is the smallest and rbegin the largest.
        const auto& [small, fs] = *it->second.begin();
        const auto& [large, fl] = *it->second.rbegin();
        if (fs.programMs <= 0 || fl.programMs <= 0 || fs.baselineMs <= 0 || fl.baselineMs <= 0) continue;
        // The data column is integer division, e.g. 10 / 1 = 10x. The third figure is the change
        // in the whole ratio: 4/2 = 2 at the small scale and 30/20 = 1.5 at the large gives 0.75x.
        std::printf("%s %7dx %8.2fx %8.2fx %8.2fx", padded(g.description, 58).c_str(), large / small,
                    fl.programMs / fs.programMs, fl.combinedMs() / fs.combinedMs(),
                    (fl.programMs / fl.combinedMs()) / (fs.programMs / fs.combinedMs()));
        if (fs.unpaintedMs > 0 && fl.unpaintedMs > 0) std::printf(" %9.2fx", fl.unpaintedMs / fs.unpaintedMs);
        std::printf("\n");
    }

    if (!m_memory.empty()) {
        std::printf(
            "\nPeak memory added by open-all (VmHWM after minus before, fresh process per database)\n");
        std::printf("%6s %12s %14s %14s %14s %8s %6s  %s\n", "scale", "file MiB", "peak before", "peak after",
                    "added MiB", "x file", "goal", "met");
        for (const auto& [scale, m] : m_memory) {
            if (!m.ok) {
                std::printf("%6d  failed: %s\n", scale, qPrintable(m.error));
                continue;
            }
            const double file = double(m.fileBytes);
            const double added = m.addedBytes();
            // The goal is fixed at three times the file, e.g. a 100 MiB file with 250 MiB added
            // shows 2.50x and "yes".
            std::printf("%6d %12.1f %11.1f MiB %11.1f MiB %14.1f %7.2fx %5.1fx  %s\n", scale,
                        file / 1048576.0, double(m.peakBeforeKb) / 1024.0, double(m.peakAfterKb) / 1024.0,
                        added / 1048576.0, added / file, 3.0, added <= 3 * file ? "yes" : "NO");
        }
    }
    std::fflush(stdout);
}

}  // namespace bench
