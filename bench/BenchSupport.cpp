#include "bench/BenchSupport.h"

#include <sqlite3.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "calculator/Unit4.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "references/Unit2.h"
#include "schema/Tables.h"
#include "shell/Program.h"
#include "shell/Unit1.h"

namespace bench {

// --- plain SQLite ------------------------------------------------------------------------------

Sqlite::Sqlite(const QString& path) {
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        const std::string why = sqlite3_errmsg(m_db);
        sqlite3_close(m_db);
        throw std::runtime_error("cannot open " + path.toStdString() + ": " + why);
    }
    sqlite3_busy_timeout(m_db, 5000);
    // The program's own settings, so that writes cost the same on both sides.
    sqlite3_exec(m_db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
}

Sqlite::~Sqlite() { sqlite3_close(m_db); }

void Sqlite::exec(const QString& sql) const {
    char* err = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string why = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error("SQL failed: " + why);
    }
}

qint64 Sqlite::scalar(const QString& sql) const {
    const QByteArray text = sql.toUtf8();
    Query q(*this, text.constData());
    return q.step() ? q.integer(0) : 0;
}

Query::Query(const Sqlite& db, const char* sql) : m_db(db.handle()) {
    if (sqlite3_prepare_v2(m_db, sql, -1, &m_st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("cannot prepare: ") + sqlite3_errmsg(m_db));
}

Query::~Query() { sqlite3_finalize(m_st); }

Query& Query::bind(int position, qint64 value) {
    sqlite3_bind_int64(m_st, position, value);
    return *this;
}

Query& Query::bind(int position, double value) {
    sqlite3_bind_double(m_st, position, value);
    return *this;
}

bool Query::step() {
    const int rc = sqlite3_step(m_st);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("query failed: ") + sqlite3_errmsg(m_db));
}

void Query::reset() { sqlite3_reset(m_st); }
bool Query::isNull(int column) const { return sqlite3_column_type(m_st, column) == SQLITE_NULL; }
qint64 Query::integer(int column) const { return sqlite3_column_int64(m_st, column); }
double Query::real(int column) const { return sqlite3_column_double(m_st, column); }

QString Query::text(int column) const {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_st, column)),
                             sqlite3_column_bytes(m_st, column));
}

// --- databases ---------------------------------------------------------------------------------

namespace {

QString dataDir() { return QStringLiteral(VELMORA_BENCH_DATA_DIR); }
QString workRoot() { return dataDir() + QStringLiteral("/work"); }

}  // namespace

QString cachedDatabase(int scale) {
    const QString path = dataDir() + QStringLiteral("/scale-%1/base.mdb").arg(scale);
    if (!QFileInfo::exists(path))
        throw std::runtime_error(path.toStdString() +
                                 " is missing: build the velmora-bench-data target (make bench does)");
    return path;
}

QString workingCopy(const QString& name, int scale, const QString& extraSql) {
    const QString dir = workRoot() + QStringLiteral("/%1-scale-%2").arg(name).arg(scale);
    QDir(dir).removeRecursively();
    if (!QDir().mkpath(dir)) throw std::runtime_error("cannot create " + dir.toStdString());
    const QString base = dir + QStringLiteral("/base.mdb");
    if (!QFile::copy(cachedDatabase(scale), base))
        throw std::runtime_error("cannot copy to " + base.toStdString());
    QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (!extraSql.isEmpty()) Sqlite(base).exec(extraSql);
    return dir;
}

void removeWorkingCopies() {
    QDir::setCurrent(dataDir());
    QDir(workRoot()).removeRecursively();
}

qint64 fileSize(const QString& path) { return QFileInfo(path).size(); }

// --- the program ---------------------------------------------------------------------------------

void processEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void paintNow(const std::vector<QWidget*>& windows) {
    processEvents();
    // Qt paints a window up to 5 ms after it was asked to (frame pacing), on a timer: the wait is
    // idle, the painting is not. Paint what is due now, so that it is counted with the action
    // that caused it rather than with whichever later one outlasts the 5 ms.
    for (QWidget* w : windows) {
        QEvent paintRequest(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(w, &paintRequest);
    }
}

Started::Started(const QString& dir) : m_dir(dir) {
    QDir::setCurrent(dir);
    m_program = std::make_unique<shell::Program>(editions::Edition::v1_0());
    m_program->start();
    shell::Program& p = *m_program;
    child<QPushButton>(*p.form1(), "RzButton1")->click();  // the fertilizer reference
    child<QPushButton>(*p.form1(), "RzButton2")->click();  // the calculator
    m_windows = {p.form1(), p.form2(), p.form4()};
    for (QWidget* w : m_windows)
        for (auto* g : w->findChildren<platform::ui::DBGrid*>()) m_grids.push_back(g);
    settle();
}

Started::~Started() {
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    m_program.reset();
    processEvents();
}

schema::Tables& Started::tables() { return m_program->tables(); }
TForm2& Started::form2() { return *m_program->form2(); }
TForm4& Started::form4() { return *m_program->form4(); }

void Started::settle() {
    // Twice: painting can change the layout (a scroll bar comes or goes) and ask for more.
    for (int round = 0; round < 2; ++round) {
        processEvents();
        // A grid whose update was queued behind the events just processed catches up here, and
        // the views lay out what changed.
        for (platform::ui::DBGrid* g : m_grids)
            if (g->datasetModel()->dirty()) g->syncNow();
        paintNow(m_windows);
    }
}

void Started::setPainting(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(&form2()), static_cast<QWidget*>(&form4())})
        if (w->updatesEnabled() != on) w->setUpdatesEnabled(on);
    if (on) settle();
}

void clickCell(platform::ui::DBGrid& grid, int row, int column) {
    grid.syncNow();
    const QModelIndex index = grid.model()->index(row, column);
    grid.scrollTo(index);
    // A click on the selected cell of an editable grid opens its editor a double-click interval
    // later, once events are processed again, and from then on the editor takes the clicks on
    // that cell: the benchmarks click as a person who never waits for that editor.
    const QAbstractItemView::EditTriggers triggers = grid.editTriggers();
    grid.setEditTriggers(triggers & ~QAbstractItemView::SelectedClicked);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
    grid.setEditTriggers(triggers);
}

// --- message boxes -----------------------------------------------------------------------------

void Messages::install() {
    platform::ui::Application::setAnswerer(
        [](const QString& text, const QString&, QMessageBox::StandardButtons) {
            seen() << text;
            return QMessageBox::Ok;
        });
}

QStringList& Messages::seen() {
    static QStringList texts;
    return texts;
}

QStringList Messages::take() {
    QStringList out;
    out.swap(seen());
    return out;
}

// --- memory ------------------------------------------------------------------------------------

namespace {

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"), -1 when it cannot be read.
qint64 statusKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

}  // namespace

int memoryProbeMain(const QString& dir) {
    QDir::setCurrent(dir);
    // Everything but the rows: libraries loaded, application object and table objects made.
    auto tables = std::make_unique<schema::Tables>();
    const qint64 before = statusKb("VmHWM");
    tables->openAll();
    const qint64 after = statusKb("VmHWM");
    const qint64 rss = statusKb("VmRSS");
    std::printf("%lld %lld %lld\n", static_cast<long long>(before), static_cast<long long>(after),
                static_cast<long long>(rss));
    return before > 0 && after > 0 ? 0 : 1;
}

MemoryFigures measureOpenAllMemory(const QString& program, int scale) {
    MemoryFigures m;
    const QString dir = workingCopy(QStringLiteral("memory"), scale);
    m.fileBytes = fileSize(cachedDatabase(scale));
    QProcess child;
    child.start(program, {QStringLiteral("--velmora-memory-probe"), dir});
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0) {
        m.error = QStringLiteral("the probe failed: ") + QString::fromLocal8Bit(child.readAllStandardError());
        return m;
    }
    const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() != 3) {
        m.error = QStringLiteral("the probe printed nothing usable");
        return m;
    }
    m.peakBeforeKb = parts[0].toLongLong();
    m.peakAfterKb = parts[1].toLongLong();
    m.rssAfterKb = parts[2].toLongLong();
    m.ok = true;
    QDir(dir).removeRecursively();
    return m;
}

}  // namespace bench
