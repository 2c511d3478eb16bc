// Benchmarks on a large generated database, each beside a baseline measured in the same run.
//   open-all: the twelve table objects opened (as open-all does) vs. the same rows read with plain
//   SQLite queries into memory.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "schema/Tables.h"

namespace {

QString g_dir;

void BM_OpenAll(benchmark::State& state) {
    QDir::setCurrent(g_dir);
    schema::Tables t;
    for (auto _ : state) {
        t.openAll();
        t.ADOConnection1.setConnected(false);
    }
}

// The same rows, read into plain vectors.
void BM_OpenAllBaseline(benchmark::State& state) {
    const std::string path = (g_dir + QStringLiteral("/base.mdb")).toStdString();
    const char* queries[] = {
        "SELECT id_rachet, id_udobra, kol FROM t_rachet",
        "SELECT id_sostav_udobra, id_element, id_udobra, kol_element FROM T_sostav_udobra",
        "SELECT id_head_rar, name_rar, id_konc FROM t_head_rar",
        "SELECT id_save_rar, id_udobra, kol, id_head_rar FROM t_save_rar",
        "SELECT id_element, Smallname_element, fullname_element, kof, id_kof FROM T_element",
        "SELECT id_element, Smallname_element, fullname_element, kof, id_kof FROM T_element",
        "SELECT id_kof, name_kof, kof, id_element FROM t_kof",
        "SELECT id_udobra, name_udobra FROM t_udobra",
        "SELECT id_sostav_udobra, id_element, id_udobra, kol_element FROM T_sostav_udobra",
        "SELECT id_kof, name_kof, kof, id_element FROM t_kof",
        "SELECT id_kult, name_kult, ph FROM T_kult",
        "SELECT id_konc, vega, cvet, id_kult, id_el, rachet FROM t_konc",
    };
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        std::vector<std::vector<double>> numbers;
        std::vector<std::vector<std::string>> texts;
        for (const char* q : queries) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, q, -1, &st, nullptr);
            std::vector<double> n;
            std::vector<std::string> s;
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(st); ++c) {
                    if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                        s.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
                    else
                        n.push_back(sqlite3_column_double(st, c));
                }
            sqlite3_finalize(st);
            numbers.push_back(std::move(n));
            texts.push_back(std::move(s));
        }
        benchmark::DoNotOptimize(numbers);
        sqlite3_close(db);
    }
}

BENCHMARK(BM_OpenAllBaseline)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_OpenAll)->Unit(benchmark::kMillisecond)->MinTime(2);

// Prints each benchmark beside its baseline with the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            if (name.find("Baseline") != std::string::npos)
                m_baseline = r.GetAdjustedRealTime();
            else if (m_baseline > 0)
                std::printf("    ratio %s / baseline: %.2fx\n", name.c_str(), r.GetAdjustedRealTime() / m_baseline);
        }
    }

private:
    double m_baseline = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    g_dir = QDir::current().absoluteFilePath(QStringLiteral("large"));
    if (!QFile::exists(g_dir + QStringLiteral("/base.mdb"))) {
        QDir().mkpath(g_dir);
        const int rc = QProcess::execute(QStringLiteral(VELMORA_SOURCE_DIR "/bench/make_large_db.sh"),
                                         {g_dir + QStringLiteral("/base.mdb"), QStringLiteral("1")});
        if (rc != 0) return rc;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
