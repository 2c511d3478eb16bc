// A child process for the fault tests. It works on base.mdb in its working folder and says on
// standard output what it does, unbuffered, so that a test can kill it at any point:
//   calculate  repeats the calculation over the program's tables, alternating the first line's
//              dose between 1 and 2 g/l ("begin" before each calculation, "end" after it);
//   save       repeats saving the working solution under a new name ("begin", "end");
//   lock       writes a row in a transaction and holds it open ("locked") until a line on
//              standard input says "commit" or anything else, as another program writing would.
#include <sqlite3.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <string>

#include "calculator/Calculation.h"
#include "platform/Errors.h"

namespace {

void say(const char* line) {
    const std::string text = std::string(line) + "\n";
    if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) std::_Exit(3);
}

int holdLock() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2("base.mdb", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 2;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO t_udobra (name_udobra) VALUES ('written elsewhere');",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return 2;
    say("locked");
    char answer[64] = {};
    const bool commit =
        std::fgets(answer, sizeof answer, stdin) && std::string(answer).rfind("commit", 0) == 0;
    sqlite3_exec(db, commit ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    say("released");
    return 0;
}

int repeat(bool calculate) {
    schema::Tables t;
    t.openAll();
    say("ready");
    for (long i = 0;; ++i) {
        if (calculate) {
            t.T_rachet.first();
            t.T_rachet.edit();
            t.T_rachet.setValue(QStringLiteral("kol"), double(1 + i % 2));
            t.T_rachet.post();
            say("begin");
            calc::calculate(t);
        } else {
            say("begin");
            calc::saveSolution(t, QStringLiteral("solution %1-%2").arg(::getpid()).arg(i));
        }
        say("end");
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    try {
        if (mode == QLatin1String("lock")) return holdLock();
        if (mode == QLatin1String("calculate") || mode == QLatin1String("save"))
            return repeat(mode == QLatin1String("calculate"));
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    std::fprintf(stderr, "usage: velmora-fault-worker calculate|save|lock\n");
    return 2;
}
