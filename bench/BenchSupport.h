#pragma once
// What the benchmarks share: the cached generated databases and working copies of them, plain
// SQLite access for baselines, and the whole program started offscreen on a copy.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class TForm2;
class TForm4;

namespace platform::ui {
class DBGrid;
}
namespace shell {
class Program;
}
namespace schema {
class Tables;
}

namespace bench {

// --- plain SQLite ------------------------------------------------------------------------------

class Sqlite {
  public:
    explicit Sqlite(const QString& path);
    ~Sqlite();
    Sqlite(const Sqlite&) = delete;
    Sqlite& operator=(const Sqlite&) = delete;

    sqlite3* handle() const { return m_db; }
    void exec(const QString& sql) const;  // throws std::runtime_error
    qint64 scalar(const QString& sql) const;

  private:
    sqlite3* m_db = nullptr;
};

// A prepared statement, finalized with the object.
class Query {
  public:
    Query(const Sqlite& db, const char* sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& bind(int position, qint64 value);
    Query& bind(int position, double value);
    bool step();   // true while a row is there; throws on failure
    void reset();  // for the next run, bindings kept
    bool isNull(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;

  private:
    sqlite3* m_db;
    sqlite3_stmt* m_st = nullptr;
};

// --- databases ---------------------------------------------------------------------------------

// The generated database of a scale, as the build made it (never written to).
QString cachedDatabase(int scale);
// A new working folder holding a copy of that database, with `extraSql` applied to the copy.
QString workingCopy(const QString& name, int scale, const QString& extraSql = {});
// Removes every working folder.
void removeWorkingCopies();
qint64 fileSize(const QString& path);

// --- the program ---------------------------------------------------------------------------------

// The whole program on a working copy, as a person starts it: main window shown (all tables open),
// then the fertilizer reference and the calculator opened through the main window's buttons.
class Started {
  public:
    explicit Started(const QString& dir);
    ~Started();
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    const QString& dir() const { return m_dir; }
    shell::Program& program() { return *m_program; }
    schema::Tables& tables();
    TForm2& form2();
    TForm4& form4();

    // Lets the event loop do what it has deferred (grid updates, painting) until the windows show
    // what the data holds: the time a person waits after an action.
    void settle();
    // Switches the painting of the two work windows off (grids still follow their data) or on.
    void setPainting(bool on);
    // Every grid of the three windows.
    const std::vector<platform::ui::DBGrid*>& grids() const { return m_grids; }

  private:
    QString m_dir;
    std::unique_ptr<shell::Program> m_program;
    std::vector<QWidget*> m_windows;  // the main window and the two work windows
    std::vector<platform::ui::DBGrid*> m_grids;
};

// A window's control by its objectName, as the tests find it; throws when there is none.
template <class T>
T* child(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error(std::string("no control ") + name + " in " +
                                 qPrintable(window.objectName()));
    return found;
}

// Processes deferred events once more and waits for nothing else.
void processEvents();

// Paints what is due in `windows` now, as a person's screen would show it after an action: the
// events are processed and each window is sent the update request that Qt would send up to 5 ms
// later (frame pacing). Both the program and the bare views of the paint baselines are painted
// this way.
void paintNow(const std::vector<QWidget*>& windows);

// Clicks a grid cell with the mouse, scrolling it into view first.
void clickCell(platform::ui::DBGrid& grid, int row, int column);

// --- message boxes -----------------------------------------------------------------------------

// Answers every message box with OK and remembers the texts; an error box during a benchmark is a
// failure of that benchmark.
class Messages {
  public:
    static void install();
    static QStringList& seen();
    // Texts seen since the last take, cleared.
    static QStringList take();
};

// --- memory ------------------------------------------------------------------------------------

struct MemoryFigures {
    qint64 fileBytes = 0;
    qint64 peakBeforeKb = 0;  // VmHWM of the process with libraries and application object up
    qint64 peakAfterKb = 0;   // VmHWM once open-all has run
    qint64 rssAfterKb = 0;    // VmRSS once open-all has run
    bool ok = false;
    QString error;
    double addedBytes() const { return double(peakAfterKb - peakBeforeKb) * 1024.0; }
};

// Runs open-all on a copy of the scale's database in a fresh child process (this program started
// again with --velmora-memory-probe) and returns what the child measured.
MemoryFigures measureOpenAllMemory(const QString& program, int scale);
// The child's side: open-all in `dir`, figures printed on stdout. Returns the exit status.
int memoryProbeMain(const QString& dir);

}  // namespace bench
