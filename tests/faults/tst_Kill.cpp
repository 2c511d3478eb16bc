// The process killed at random points while it calculates and while it saves solutions: the
// database opens afterwards, passes SQLite's integrity check, and every operation is either
// wholly there or wholly absent.
#include <sqlite3.h>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include "schema/Tables.h"
#include "tests/support/TestDir.h"

using testing_support::TestDir;

namespace {

constexpr int kElements = 80;  // each a target of the crop and in the one fertilizer
constexpr int kLines = 40;     // lines of the working solution
constexpr int kKills = 25;     // per operation

// Fertilizer 1 holds 10 % of every element, fertilizers 2.. hold nothing: a calculation sets every
// result of the crop to 100 × the first line's dose. The other lines have the dose of their
// fertilizer's number, so a saved copy can be told from a partial one.
QString fixture() {
    QString sql = QStringLiteral("BEGIN;\nINSERT INTO T_kult (id_kult, name_kult) VALUES (1, 'Томат');\n");
    for (int e = 1; e <= kElements; ++e)
        sql += QStringLiteral(
                   "INSERT INTO T_element (id_element, Smallname_element, kof) VALUES (%1, 'E%1', 0);\n"
                   "INSERT INTO T_sostav_udobra (id_element, id_udobra, kol_element) VALUES (%1, 1, 10);\n"
                   "INSERT INTO t_konc (id_kult, id_el, vega, cvet, rachet) VALUES (1, %1, 100, 150, 0);\n")
                   .arg(e);
    for (int f = 1; f <= kLines; ++f)
        sql += QStringLiteral(
                   "INSERT INTO t_udobra (id_udobra, name_udobra) VALUES (%1, 'F%1');\n"
                   "INSERT INTO t_rachet (id_udobra, kol) VALUES (%1, %1);\n")
                   .arg(f);
    return sql + QStringLiteral("COMMIT;\n");
}

}  // namespace

class tst_Kill : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() {
        m_seed = QRandomGenerator::global()->generate();
        qInfo("random seed %u", m_seed);  // kill points differ per run; a failure names its seed
        m_random.seed(m_seed);
    }
    void killedMidway_data();
    void killedMidway();

  private:
    // Starts the worker, lets it begin a few operations, kills it somewhere in the next one.
    // Returns whether the kill came while an operation was under way.
    bool runAndKill(const QString& mode, const QString& folder);
    void checkOpensWhole(const TestDir& dir);
    quint32 m_seed = 0;
    QRandomGenerator m_random;
};

void tst_Kill::killedMidway_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("long calculation") << "calculate";
    QTest::newRow("saving a solution") << "save";
}

bool tst_Kill::runAndKill(const QString& mode, const QString& folder) {
    QProcess worker;
    worker.setWorkingDirectory(folder);
    worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    worker.start(QStringLiteral(FAULT_WORKER), {mode});
    if (!worker.waitForStarted(-1)) qFatal("the worker does not start");
    const int wanted = 1 + int(m_random.bounded(3));
    int begun = 0;
    bool inside = false;
    while (begun < wanted) {
        if (!worker.canReadLine() && !worker.waitForReadyRead(-1))
            qFatal("the worker ended by itself: %s", qPrintable(worker.readAllStandardOutput()));
        while (worker.canReadLine()) {
            const QByteArray line = worker.readLine().trimmed();
            inside = line == "begin";
            if (inside) ++begun;
        }
    }
    QThread::usleep(m_random.bounded(4000));
    worker.kill();  // SIGKILL: no clean-up of any kind
    worker.waitForFinished(-1);
    // What it said after the last read tells where it was.
    for (const QByteArray& line : worker.readAllStandardOutput().split('\n'))
        if (!line.isEmpty()) inside = line == "begin";
    return inside;
}

void tst_Kill::checkOpensWhole(const TestDir& dir) {
    // The program's own data layer opens it (recovering what the killed process left).
    schema::Tables t;
    t.openAll();
    sqlite3_stmt* st = nullptr;
    QVERIFY(sqlite3_prepare_v2(t.ADOConnection1.handle(), "PRAGMA integrity_check", -1, &st, nullptr) ==
            SQLITE_OK);
    QStringList report;
    while (sqlite3_step(st) == SQLITE_ROW)
        report << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    QCOMPARE(report, QStringList{QStringLiteral("ok")});
    t.closeAll();

    // A calculation is there with every result or not at all: all results of the crop are equal,
    // the starting 0 or 100 × one of the two doses.
    const QString results = dir.dump(QStringLiteral("SELECT DISTINCT rachet FROM t_konc WHERE id_kult = 1"));
    QVERIFY2(results == QLatin1String("0.0") || results == QLatin1String("100.0") ||
                 results == QLatin1String("200.0"),
             qPrintable(results));
    QCOMPARE(dir.scalar(QStringLiteral("SELECT count(*) FROM t_konc")).toInt(), kElements);

    // A saved solution has every line of the working solution, each with its dose, or is absent.
    const QString incomplete = dir.dump(
        QStringLiteral(
            "SELECT h.id_head_rar, count(s.id_save_rar) FROM t_head_rar h LEFT JOIN t_save_rar s "
            "ON s.id_head_rar = h.id_head_rar GROUP BY h.id_head_rar HAVING count(s.id_save_rar) <> %1")
            .arg(kLines));
    QVERIFY2(incomplete.isEmpty(), qPrintable(incomplete));
    QCOMPARE(dir.scalar(QStringLiteral("SELECT count(*) FROM t_save_rar WHERE id_head_rar NOT IN "
                                       "(SELECT id_head_rar FROM t_head_rar)"))
                 .toInt(),
             0);
    QCOMPARE(
        dir.scalar(QStringLiteral("SELECT count(*) FROM t_save_rar WHERE id_udobra > 1 AND kol <> id_udobra"))
            .toInt(),
        0);
    QCOMPARE(dir.scalar(QStringLiteral(
                            "SELECT count(*) FROM t_save_rar WHERE id_udobra = 1 AND kol NOT IN (1, 2)"))
                 .toInt(),
             0);
}

void tst_Kill::killedMidway() {
    QFETCH(QString, mode);
    TestDir dir(TestDir::Base::Empty, fixture());
    int midway = 0;
    for (int i = 0; i < kKills; ++i) {
        if (runAndKill(mode, dir.path())) ++midway;
        checkOpensWhole(dir);
        if (QTest::currentTestFailed()) {
            qWarning("failed after kill %d (random seed %u)", i + 1, m_seed);
            return;
        }
    }
    qInfo("%d of %d kills came in the middle of an operation", midway, kKills);
    // The kills did not all come before the first save was through: there were whole ones to keep.
    if (mode == QLatin1String("save"))
        QVERIFY(dir.scalar(QStringLiteral("SELECT count(*) FROM t_head_rar")).toInt() > 0);
}

QTEST_GUILESS_MAIN(tst_Kill)
#include "tst_Kill.moc"
