// Benchmarks on the generated large database (scale 1: 20,000 fertilizers) and on one ten times
// larger (scale 10), each action beside a baseline measured in the same run. Where a person's
// action goes through a window, the real windows are driven offscreen and the time runs until the
// windows show the result (deferred grid updates and painting included). Where the action changes
// what a grid shows, its baseline has a second part ("paint"): bare QTableViews of the changed
// grids' size, font and cells in view, given the same new values and painted once, which is what
// Qt alone needs to show the change. Such an action also runs once more with the windows' painting
// switched off ("unpainted"), which shows what the program's own work costs.
//
//   velmora-bench [--velmora-scales=1,10] [--velmora-min-time=SECONDS] [benchmark options]
#include <benchmark/benchmark.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "bench/Baselines.h"
#include "bench/BenchSupport.h"
#include "bench/RatioReporter.h"
#include "bench/SolveBench.h"
#include "calculator/Unit4.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "references/Unit2.h"
#include "schema/Tables.h"
#include "shell/Program.h"
#include "shell/Unit1.h"

namespace {

using bench::Started;
using platform::db::Dataset;

// --- fixtures ------------------------------------------------------------------------------------

// Special cases, each prepared on its own copy so that the others run on the database as generated.
enum class Case { Plain, Completion, Export };

// A new crop without targets and twenty more plain elements: a click on the crop adds 60 rows.
const char* const kCompletionSql = R"(
    INSERT INTO T_element (Smallname_element, fullname_element, kof, id_kof)
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)
    SELECT 'X' || i, 'Элемент ' || i, 0, NULL FROM n;
    INSERT INTO T_kult (name_kult, ph) VALUES ('Новая культура', '5,8–6,2');
)";

// A saved solution of 5,000 lines for the first crop, listed last among its saved solutions.
const char* const kExportSql = R"(
    INSERT INTO t_head_rar (name_rar, id_konc) VALUES ('Выгрузка 5000', 1);
    INSERT INTO t_save_rar (id_udobra, kol, id_head_rar)
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)
    SELECT (i * 7919) % (SELECT count(*) FROM t_udobra) + 1, (i % 2000 + 1) / 1000.0,
           (SELECT max(id_head_rar) FROM t_head_rar)
    FROM n;
)";

struct Fixture {
    Case c = Case::Plain;
    int scale = 0;
    QString dir;
    std::unique_ptr<Started> started;
};

Fixture& current() {
    static Fixture f;
    return f;
}

// The working copy for a case and scale; the one before is dropped (one program at a time).
Fixture& fixture(Case c, int scale) {
    Fixture& f = current();
    if (f.dir.isEmpty() || f.c != c || f.scale != scale) {
        f.started.reset();
        if (!f.dir.isEmpty()) QDir(f.dir).removeRecursively();
        const char* sql = c == Case::Completion ? kCompletionSql : c == Case::Export ? kExportSql : "";
        const char* name = c == Case::Completion ? "completion" : c == Case::Export ? "export" : "plain";
        f = Fixture{c, scale, bench::workingCopy(QString::fromLatin1(name), scale, QString::fromUtf8(sql)),
                    nullptr};
    }
    QDir::setCurrent(f.dir);
    return f;
}

bool g_painting = true;  // false while an "unpainted" variant runs

Started& started(Case c, int scale) {
    Fixture& f = fixture(c, scale);
    if (!f.started) f.started = std::make_unique<Started>(f.dir);
    f.started->setPainting(g_painting);
    return *f.started;
}

QString basePath(const Fixture& f) { return f.dir + QStringLiteral("/base.mdb"); }

// Message boxes other than the expected ones mean the action failed.
bool noErrors(benchmark::State& state, const QString& expected = {}) {
    for (const QString& text : bench::Messages::take())
        if (text != expected) {
            state.SkipWithError(("message box: " + text.toStdString()).c_str());
            return false;
        }
    return true;
}

// What the grids show now.
std::vector<bench::GridPicture> picturesOf(const std::vector<platform::ui::DBGrid*>& grids) {
    std::vector<bench::GridPicture> out;
    for (const platform::ui::DBGrid* g : grids) out.push_back(bench::pictureOf(*g));
    return out;
}

platform::ui::DBGrid& grid(QWidget& window, const char* name) {
    return *bench::child<platform::ui::DBGrid>(window, name);
}

bool sameResults(const QHash<qint64, double>& a, const QHash<qint64, double>& b) {
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it)
        if (!b.contains(it.key()) || std::fabs(b.value(it.key()) - it.value()) > 1e-9) return false;
    return true;
}

// --- open-all ------------------------------------------------------------------------------------

void openAllBaseline(benchmark::State& state, int scale) {
    const QString path = basePath(fixture(Case::Plain, scale));
    for (auto _ : state) bench::readAllTablesPlain(path);
}

void openAllProgram(benchmark::State& state, int scale) {
    fixture(Case::Plain, scale);
    schema::Tables t;
    for (auto _ : state) {
        t.openAll();
        t.ADOConnection1.setConnected(false);
    }
}

// --- start-up ------------------------------------------------------------------------------------

void startUpBaseline(benchmark::State& state, int scale) {
    fixture(Case::Plain, scale);
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<schema::Tables>();
        state.ResumeTiming();
        t->openAll();
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
}

void startUpProgram(benchmark::State& state, int scale) {
    fixture(Case::Plain, scale);
    bool allOpen = true;
    for (auto _ : state) {
        auto p = std::make_unique<shell::Program>(editions::Edition::v1_0());
        p->start();
        bench::processEvents();  // the main window exposed and painted
        QEvent paintNow(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(p->form1(), &paintNow);
        state.PauseTiming();
        for (Dataset* d : p->tables().all()) allOpen = allOpen && d->isOpen();
        allOpen = allOpen && p->form1()->isVisible();
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        p.reset();
        bench::processEvents();
        state.ResumeTiming();
    }
    if (!allOpen) state.SkipWithError("the main window or a table was not open after start-up");
    noErrors(state);
}

// --- search keystroke ----------------------------------------------------------------------------

// Each iteration is one keystroke: a letter typed, then deleted again.
struct Keystrokes {
    QString a, b;
};
const Keystrokes kNarrow{QStringLiteral("селитр"), QStringLiteral("селитра")};
const Keystrokes kBroad{QString(), QStringLiteral("е")};

void keystrokeBaseline(benchmark::State& state, int scale, Keystrokes keys) {
    const std::vector<QString> names =
        bench::fertilizerNames(bench::Sqlite(basePath(fixture(Case::Plain, scale))));
    int i = 0;
    for (auto _ : state) {
        const std::vector<int> hits = bench::scanNames(names, (i++ & 1) ? keys.a : keys.b);
        benchmark::DoNotOptimize(hits.data());
    }
}

// Both lists given the other key's matches, and whatever other grid the keystroke changes. The
// lists are painted even where they show the same rows again (of the generated names, every one
// with "селитр" has "селитра"): the program filters and paints them all the same.
void keystrokePaint(benchmark::State& state, int scale, Keystrokes keys) {
    Started& s = started(Case::Plain, scale);
    QLineEdit* edit = bench::child<QLineEdit>(s.form4(), "Edit1");
    const platform::ui::DBGrid* lists[] = {&grid(s.form4(), "dxDBGrid1"), &grid(s.form2(), "dxDBGrid2")};
    const auto isList = [&](const platform::ui::DBGrid* g) { return g == lists[0] || g == lists[1]; };
    edit->setText(keys.a);
    s.settle();
    const std::vector<bench::GridPicture> a = picturesOf(s.grids());
    edit->setText(keys.b);
    s.settle();
    const std::vector<bench::GridPicture> b = picturesOf(s.grids());
    edit->clear();
    s.settle();
    std::vector<bench::GridPicture> withA, withB;
    for (size_t g = 0; g < a.size(); ++g)
        if (!(a[g] == b[g]) || isList(s.grids()[g])) {
            withA.push_back(a[g]);
            withB.push_back(b[g]);
        }
    bench::BarePaint bare(withA);
    int i = 0;
    for (auto _ : state) bare.show((i++ & 1) ? withA : withB);
}

void keystrokeProgram(benchmark::State& state, int scale, Keystrokes keys) {
    Started& s = started(Case::Plain, scale);
    QLineEdit* edit = bench::child<QLineEdit>(s.form4(), "Edit1");
    edit->setText(keys.a);
    s.settle();
    int i = 0;
    for (auto _ : state) {
        edit->setText((i++ & 1) ? keys.a : keys.b);
        s.settle();
    }
    // Both lists and both counts show the matches.
    edit->setText(keys.b);
    s.settle();
    const int expected = int(
        bench::scanNames(bench::fertilizerNames(bench::Sqlite(s.dir() + QStringLiteral("/base.mdb"))), keys.b)
            .size());
    const int shown[] = {bench::child<platform::ui::DBGrid>(s.form4(), "dxDBGrid1")->model()->rowCount(),
                         bench::child<platform::ui::DBGrid>(s.form2(), "dxDBGrid2")->model()->rowCount(),
                         bench::child<QLabel>(s.form4(), "Label6")->text().toInt(),
                         bench::child<QLabel>(s.form2(), "Label2")->text().toInt()};
    for (int n : shown)
        if (n != expected) state.SkipWithError("the lists or counts do not show the matching names");
    edit->clear();
    s.settle();
    noErrors(state);
}

// --- calculation and evaluation ------------------------------------------------------------------

qint64 currentCrop(Started& s) { return s.tables().ADOTable3.asInteger(QStringLiteral("id_kult")); }

void calculateBaseline(benchmark::State& state, int scale) {
    Started& s = started(Case::Plain, scale);
    const qint64 crop = currentCrop(s);
    bench::Sqlite db(s.dir() + QStringLiteral("/base.mdb"));
    if (db.scalar(QStringLiteral("SELECT count(*) FROM t_rachet")) != 25)
        state.SkipWithError("the working solution does not have 25 lines");
    for (auto _ : state) bench::calculatePlain(db, bench::Lines::WorkingSolution, crop);
}

// The concentrations grid given its results again.
void calculatePaint(benchmark::State& state, int scale) {
    Started& s = started(Case::Plain, scale);
    bench::child<QPushButton>(s.form4(), "Button4")->click();
    s.settle();
    const std::vector<bench::GridPicture> after = picturesOf({&grid(s.form4(), "dxDBGrid3")});
    if (!noErrors(state)) return;
    bench::BarePaint bare(after);
    for (auto _ : state) bare.show(after);
}

void calculateProgram(benchmark::State& state, int scale) {
    Started& s = started(Case::Plain, scale);
    const qint64 crop = currentCrop(s);
    QPushButton* button = bench::child<QPushButton>(s.form4(), "Button4");
    for (auto _ : state) {
        button->click();
        s.settle();
    }
    if (!noErrors(state)) return;
    bench::Sqlite db(s.dir() + QStringLiteral("/base.mdb"));
    const QHash<qint64, double> stored = bench::storedResults(db, crop);
    if (!sameResults(stored, bench::calculatePlain(db, bench::Lines::WorkingSolution, crop)))
        state.SkipWithError("the program's results differ from the baseline's");
}

// The first saved solution of the first crop, selected with a click on its name.
qint64 selectFirstSaved(Started& s) {
    bench::clickCell(*bench::child<platform::ui::DBGrid>(s.form4(), "dxDBGrid5"), 0, 0);
    s.settle();
    return s.tables().T_HEAD_RAR.asInteger(QStringLiteral("id_head_rar"));
}

void evaluateBaseline(benchmark::State& state, int scale) {
    Started& s = started(Case::Plain, scale);
    const qint64 crop = currentCrop(s);
    const qint64 header = selectFirstSaved(s);
    bench::Sqlite db(s.dir() + QStringLiteral("/base.mdb"));
    if (db.scalar(QStringLiteral("SELECT count(*) FROM t_save_rar WHERE id_head_rar = %1").arg(header)) != 10)
        state.SkipWithError("the saved solution does not have 10 lines");
    for (auto _ : state) bench::calculatePlain(db, bench::Lines::SavedSolution, crop, header);
}

void evaluatePaint(benchmark::State& state, int scale) {
    Started& s = started(Case::Plain, scale);
    selectFirstSaved(s);
    const std::vector<bench::GridPicture> after = picturesOf({&grid(s.form4(), "dxDBGrid3")});
    if (!noErrors(state)) return;
    bench::BarePaint bare(after);
    for (auto _ : state) bare.show(after);
}

void evaluateProgram(benchmark::State& state, int scale) {
    Started& s = started(Case::Plain, scale);
    const qint64 crop = currentCrop(s);
    const qint64 header = selectFirstSaved(s);
    platform::ui::DBGrid& names = *bench::child<platform::ui::DBGrid>(s.form4(), "dxDBGrid5");
    for (auto _ : state) {
        bench::clickCell(names, 0, 0);
        s.settle();
    }
    if (!noErrors(state)) return;
    bench::Sqlite db(s.dir() + QStringLiteral("/base.mdb"));
    const QHash<qint64, double> stored = bench::storedResults(db, crop);
    if (!sameResults(stored, bench::calculatePlain(db, bench::Lines::SavedSolution, crop, header)))
        state.SkipWithError("the program's results differ from the baseline's");
}

// --- target completion ---------------------------------------------------------------------------

qint64 newCrop(const Started& s) {
    return bench::Sqlite(s.dir() + QStringLiteral("/base.mdb"))
        .scalar(QStringLiteral("SELECT max(id_kult) FROM T_kult"));
}

void completeBaseline(benchmark::State& state, int scale) {
    Started& s = started(Case::Completion, scale);
    bench::Sqlite db(s.dir() + QStringLiteral("/base.mdb"));
    const qint64 crop = newCrop(s);
    const QString undo = QStringLiteral("DELETE FROM t_konc WHERE id_kult = %1").arg(crop);
    for (auto _ : state) {
        if (bench::completeTargetsPlain(db, crop) != 60) state.SkipWithError("60 rows were not missing");
        state.PauseTiming();
        db.exec(undo);
        state.ResumeTiming();
    }
}

// The concentrations grid going from no rows to the 60 added ones.
void completePaint(benchmark::State& state, int scale) {
    Started& s = started(Case::Completion, scale);
    schema::Tables& t = s.tables();
    const QString undo = QStringLiteral("DELETE FROM t_konc WHERE id_kult = %1").arg(newCrop(s));
    platform::ui::DBGrid& targets = grid(s.form4(), "dxDBGrid3");
    bench::clickCell(grid(s.form4(), "dxDBGrid6"), t.ADOTable3.recordCount() - 1, 1);
    s.settle();
    const std::vector<bench::GridPicture> completed = picturesOf({&targets});
    t.ADOConnection1.execute(undo);
    t.ADOTable2.refresh();
    s.settle();
    const std::vector<bench::GridPicture> empty = picturesOf({&targets});
    if (completed[0].rows != 60 || empty[0].rows != 0) state.SkipWithError("the click did not add 60 rows");
    bench::BarePaint bare(empty);
    for (auto _ : state) {
        bare.show(completed);
        state.PauseTiming();
        bare.show(empty);
        state.ResumeTiming();
    }
    noErrors(state);
}

void completeProgram(benchmark::State& state, int scale) {
    Started& s = started(Case::Completion, scale);
    schema::Tables& t = s.tables();
    const qint64 crop = newCrop(s);
    const QString undo = QStringLiteral("DELETE FROM t_konc WHERE id_kult = %1").arg(crop);
    platform::ui::DBGrid& crops = *bench::child<platform::ui::DBGrid>(s.form4(), "dxDBGrid6");
    const int row = t.ADOTable3.recordCount() - 1;  // the new crop comes last
    const auto restore = [&] {
        t.ADOConnection1.execute(undo);
        t.ADOTable2.refresh();
        s.settle();
    };
    bench::clickCell(crops, row, 1);  // the crop becomes current (and is completed)
    s.settle();
    restore();
    if (currentCrop(s) != crop) state.SkipWithError("the new crop could not be selected");
    int added = 60;
    for (auto _ : state) {
        bench::clickCell(crops, row, 1);
        s.settle();
        state.PauseTiming();
        added = std::min(added, t.ADOTable2.recordCount());
        restore();
        state.ResumeTiming();
    }
    if (added != 60) state.SkipWithError("the click did not add the 60 missing rows");
    noErrors(state);
}

// --- export --------------------------------------------------------------------------------------

// Selects the 5,000-line saved solution (without evaluating it, which is not what is measured).
void selectLargeSaved(benchmark::State& state, Started& s) {
    s.tables().T_HEAD_RAR.last();
    s.settle();
    if (bench::child<platform::ui::DBGrid>(s.form4(), "dxDBGrid4")->model()->rowCount() != 5000)
        state.SkipWithError("the lines grid does not show 5,000 rows");
}

void exportBaseline(benchmark::State& state, int scale) {
    Started& s = started(Case::Export, scale);
    selectLargeSaved(state, s);
    for (auto _ : state) {
        bench::writeCsv(*bench::child<platform::ui::DBGrid>(s.form4(), "dxDBGrid4"),
                        QStringLiteral("Состав р-ра.csv"));
        bench::writeCsv(*bench::child<platform::ui::DBGrid>(s.form4(), "dxDBGrid3"),
                        QStringLiteral("Концентрация р-ра.csv"));
    }
}

void exportProgram(benchmark::State& state, int scale) {
    Started& s = started(Case::Export, scale);
    selectLargeSaved(state, s);
    QAction* action = bench::child<QAction>(s.form4(), "EXCEL1");
    for (auto _ : state) {
        action->trigger();
        s.settle();
    }
    if (!noErrors(state, QStringLiteral("Выгруженно."))) return;
    if (bench::fileSize(QStringLiteral("Состав р-ра.xls")) < 5000 * 8)
        state.SkipWithError("the lines were not exported");
}

// --- a single edit -------------------------------------------------------------------------------

// One dose changed and posted on its own (autocommit), as a person's edit in a grid is: in the
// journal mode the program keeps, each such write is synced to the disk before it returns.
void editBaseline(benchmark::State& state, int scale) {
    Started& s = started(Case::Plain, scale);
    bench::Sqlite db(s.dir() + QStringLiteral("/base.mdb"));
    const qint64 id = db.scalar(QStringLiteral("SELECT min(id_rachet) FROM t_rachet"));
    bench::Query update(db, "UPDATE t_rachet SET kol = ? WHERE id_rachet = ?");
    double dose = 0.5;
    for (auto _ : state) {
        dose = dose == 0.5 ? 0.25 : 0.5;
        update.bind(1, dose).bind(2, id).step();
        update.reset();
    }
}

// The working solution's grid showing the one dose changed.
void editPaint(benchmark::State& state, int scale) {
    Started& s = started(Case::Plain, scale);
    platform::db::Dataset& lines = s.tables().T_rachet;
    platform::ui::DBGrid& shown = grid(s.form4(), "dxDBGrid2");
    std::vector<bench::GridPicture> doses[2];
    for (int i = 0; i < 2; ++i) {
        lines.first();
        lines.edit();
        lines.setValue(QStringLiteral("kol"), i == 0 ? 0.5 : 0.25);
        lines.post();
        s.settle();
        doses[i] = picturesOf({&shown});
    }
    bench::BarePaint bare(doses[0]);
    int i = 0;
    for (auto _ : state) bare.show(doses[++i & 1]);
    noErrors(state);
}

void editProgram(benchmark::State& state, int scale) {
    Started& s = started(Case::Plain, scale);
    platform::db::Dataset& lines = s.tables().T_rachet;
    lines.first();
    double dose = 0.5;
    for (auto _ : state) {
        dose = dose == 0.5 ? 0.25 : 0.5;
        lines.edit();
        lines.setValue(QStringLiteral("kol"), dose);
        lines.post();
        s.settle();
    }
    noErrors(state);
}

// --- registration --------------------------------------------------------------------------------

const std::vector<bench::Goal> kGoals = {
    {"open-all", "open-all (connection cycle) vs every table read in full", 0.3},
    {"keystroke-narrow", "search keystroke, few matches (\"селитр\" <-> \"селитра\")", 2.0},
    {"keystroke-broad", "search keystroke, most names match (\"\" <-> \"е\")", 2.0},
    {"calculate", "\"Рассчитать >>\" with 25 lines", 2.0},
    {"evaluate", "evaluating a saved solution of 10 lines", 2.0},
    {"complete", "target completion, crop missing 60 rows", 2.0},
    {"export", "export of a 5,000-row grid to both files", 3.0},
    {"start-up", "start-up to the main window, all tables open", 1.5},
    {"edit", "one dose edited and posted (autocommit, synced)", 2.0},
    {"solve", "dose solver, 30 fertilizers x 17 elements", 2.0},
};

using Body = std::function<void(benchmark::State&, int)>;

double g_minTime = 2.0;  // seconds each benchmark runs at least

// An action that changes no grid has a baseline and the program; one that does also has the Qt
// part of its baseline (`paint`) and the program with its painting off.
void add(const char* action, Body baseline, Body program, int scale, Body paint = {}) {
    std::vector<std::pair<const char*, Body>> roles{{"baseline", baseline}};
    if (paint) roles.emplace_back("paint", paint);
    roles.emplace_back("program", program);
    if (paint) roles.emplace_back("unpainted", program);
    for (const auto& [role, body] : roles) {
        const std::string name = std::string(action) + "/" + role + "/scale:" + std::to_string(scale);
        const bool painting = std::string(role) != "unpainted";
        benchmark::RegisterBenchmark(name.c_str(),
                                     [body = body, scale, painting](benchmark::State& st) {
                                         g_painting = painting;
                                         try {
                                             body(st, scale);
                                         } catch (const std::exception& e) {
                                             st.SkipWithError(e.what());
                                         }
                                         g_painting = true;
                                         if (current().started) current().started->setPainting(true);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(g_minTime)
            ->UseRealTime();
    }
}

void registerAll(int scale) {
    using namespace std::placeholders;
    add("open-all", openAllBaseline, openAllProgram, scale);
    add("keystroke-narrow", std::bind(keystrokeBaseline, _1, _2, kNarrow),
        std::bind(keystrokeProgram, _1, _2, kNarrow), scale, std::bind(keystrokePaint, _1, _2, kNarrow));
    add("keystroke-broad", std::bind(keystrokeBaseline, _1, _2, kBroad),
        std::bind(keystrokeProgram, _1, _2, kBroad), scale, std::bind(keystrokePaint, _1, _2, kBroad));
    add("calculate", calculateBaseline, calculateProgram, scale, calculatePaint);
    add("evaluate", evaluateBaseline, evaluateProgram, scale, evaluatePaint);
    add("complete", completeBaseline, completeProgram, scale, completePaint);
    add("export", exportBaseline, exportProgram, scale);
    add("start-up", startUpBaseline, startUpProgram, scale);
    add("edit", editBaseline, editProgram, scale, editPaint);
    // In memory and independent of the database: once is enough.
    if (scale == 1) add("solve", bench::solveBaseline, bench::solveProgram, scale);
}

// Removes "--velmora-<name>=VALUE" from the arguments and returns VALUE, or `fallback`.
QString takeOption(int& argc, char** argv, const char* name, const QString& fallback) {
    const std::string flag = std::string("--velmora-") + name + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag.c_str(), flag.size()) != 0) continue;
        const QString value = QString::fromLocal8Bit(argv[i] + flag.size());
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        return value;
    }
    return fallback;
}

std::vector<int> takeScales(int& argc, char** argv) {
    std::vector<int> scales;
    for (const QString& s : takeOption(argc, argv, "scales", QStringLiteral("1,10")).split(QLatin1Char(',')))
        if (s.toInt() > 0) scales.push_back(s.toInt());
    return scales;
}

// The offscreen platform says on every window shown that it cannot raise it; the rest goes through.
QtMessageHandler g_standardHandler = nullptr;
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    g_standardHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--velmora-memory-probe") == 0) {
        QCoreApplication app(argc, argv);
        return bench::memoryProbeMain(QString::fromLocal8Bit(argv[2]));
    }
    const std::vector<int> scales = takeScales(argc, argv);
    g_minTime = std::max(0.01, takeOption(argc, argv, "min-time", QStringLiteral("2")).toDouble());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    g_standardHandler = qInstallMessageHandler(quietOffscreen);
    platform::ui::Application app(argc, argv);
    shell::setUpApplication();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    bench::Messages::install();

    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter(kGoals);
    try {
        for (int scale : scales) {
            bench::cachedDatabase(scale);  // fails early when the build has not made it
            const bench::MemoryFigures m =
                bench::measureOpenAllMemory(QCoreApplication::applicationFilePath(), scale);
            reporter.setMemory(scale, m);
            std::printf("scale %d: file %.1f MiB, open-all adds %.1f MiB at its peak%s\n", scale,
                        double(m.fileBytes) / 1048576.0, m.addedBytes() / 1048576.0,
                        m.ok ? "" : qPrintable(QStringLiteral(" (") + m.error + QStringLiteral(")")));
            registerAll(scale);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fflush(stdout);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    current().started.reset();
    bench::removeWorkingCopies();
    return 0;
}
