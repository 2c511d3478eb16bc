// velmora-newbase as a command: its arguments, and a base.mdb that appears whole or not at all,
// never in place of an existing file, also when the run is killed, fails to write or races another.
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>
#include <csignal>

#include "data/NewBase.h"
#include "data/NewFile.h"
#include "platform/Errors.h"
#include "tests/support/TestDir.h"

using testing_support::TestDir;

namespace {

struct Run {
    QProcess::ExitStatus status = QProcess::NormalExit;
    int code = -1;
    QString out;
    QString err;
};

using ChildSetup = std::function<void()>;

// Runs the built tool in folder and waits up to 60 s. A hang aborts the whole test binary. inChild
// runs in the child between fork and exec, so limits and signal settings apply only to the tool.
Run newbase(const QString& folder, const QStringList& args, const ChildSetup& inChild = {}) {
    QProcess p;
    p.setWorkingDirectory(folder);
    if (inChild) p.setChildProcessModifier(inChild);
    p.start(QStringLiteral(NEWBASE), args);
    if (!p.waitForFinished(60000)) qFatal("velmora-newbase does not end");
    return {p.exitStatus(), p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Hidden and System are included, so no leftover temporary or odd entry can slip past a comparison
// with an expected listing.
QStringList listing(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

QByteArray contents(const QString& path) {
    QFile f(path);
    // An empty array when the file cannot be opened. That never equals a base image.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opens read-write without the create flag, so a missing file is not made here. Returns the first
// column of the first row, or an empty string when preparing or stepping fails.
QString pragma(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    QString value;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return value;
}

// What the child runs as when permissions must apply: root writes into read-only folders.
void dropRoot() {
    // The group is dropped before the user, because once setuid has given up root, setgid is no
    // longer allowed. _exit leaves at once without running the parent's exit handlers copied into
    // the child, and 99 matches no expected exit code.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
}

}  // namespace

// Registered so that ChildSetup and TempFile can be data columns read by QFETCH.
Q_DECLARE_METATYPE(ChildSetup)
Q_DECLARE_METATYPE(data::TempFile)

class tst_NewBase : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void arguments_data();
    void arguments();
    void createsAWholeBase_data();
    void createsAWholeBase();
    void failedWriteLeavesNothing_data();
    void failedWriteLeavesNothing();
    void killedAtAnyMomentLeavesNothingOrAWholeFile();
    void racingRunsMakeOneFile();
    void newFileNeverReplaces_data();
    void newFileNeverReplaces();
};

// Exit 0 is checked in stdout, any other code in stderr. "after" is the full listing of the
// working folder once the run ends.
void tst_NewBase::arguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("existing");  // base.mdb's contents before the run; empty: none
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");  // expected in stdout (exit 0) or stderr
    QTest::addColumn<QStringList>("after");
    const QStringList nothing;
    const QStringList base{QStringLiteral("base.mdb")};

    // Help, with or beside a file name, creates nothing and exits 0.
    QTest::newRow("--help") << QStringList{"--help"} << "" << 0 << "--empty" << nothing;
    QTest::newRow("-h") << QStringList{"-h"} << "" << 0 << "[FILE]" << nothing;
    QTest::newRow("help beside a file") << QStringList{"x.mdb", "-h"} << "" << 0 << "Usage:" << nothing;
    QTest::newRow("unknown long option")
        << QStringList{"--force"} << "" << 2 << "unknown option '--force'" << nothing;
    QTest::newRow("unknown short option") << QStringList{"-f"} << "" << 2 << "unknown option '-f'" << nothing;
    QTest::newRow("unknown option after a file")
        << QStringList{"x.mdb", "--overwrite"} << "" << 2 << "unknown option '--overwrite'" << nothing;
    // An unknown option beside --help still exits 2. The error text must then mention --help.
    QTest::newRow("unknown option beside --help")
        << QStringList{"--help", "--x"} << "" << 2 << "--help" << nothing;
    QTest::newRow("two files") << QStringList{"a.mdb", "b.mdb"} << "" << 2 << "more than one FILE" << nothing;
    // An existing base.mdb gives exit 1, and its bytes are compared after the run.
    QTest::newRow("existing file") << QStringList{} << "my books" << 1 << "already exists" << base;
    QTest::newRow("existing file, empty base")
        << QStringList{"--empty"} << "my books" << 1 << "already exists" << base;
    // "--" ends option parsing, so "-x.mdb" is taken as the file name.
    QTest::newRow("a name like an option after --")
        << QStringList{"--", "-x.mdb"} << "" << 0 << "Created -x.mdb" << QStringList{"-x.mdb"};
}

void tst_NewBase::arguments() {
    QFETCH(QStringList, args);
    QFETCH(QString, existing);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QStringList, after);
    TestDir dir(TestDir::Base::None);
    if (!existing.isEmpty()) {
        QFile f(dir.basePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(existing.toUtf8());
    }
    const Run r = newbase(dir.path(), args);
    QCOMPARE(r.status, QProcess::NormalExit);
    QCOMPARE(r.code, exitCode);
    const QString& text = exitCode == 0 ? r.out : r.err;
    QVERIFY2(text.contains(output), qPrintable(r.out + r.err));
    QCOMPARE(listing(dir.path()), after);
    if (!existing.isEmpty()) QCOMPARE(contents(dir.basePath()), existing.toUtf8());
}

void tst_NewBase::createsAWholeBase_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("file");  // relative to the working folder
    QTest::addColumn<bool>("starter");
    QTest::newRow("starter, here") << QStringList{} << "base.mdb" << true;
    QTest::newRow("empty") << QStringList{"--empty"} << "base.mdb" << false;
    QTest::newRow("named, Cyrillic and blanks")
        << QStringList{"Мой сад/книги 2.mdb"} << "Мой сад/книги 2.mdb" << true;
}

void tst_NewBase::createsAWholeBase() {
    QFETCH(QStringList, args);
    QFETCH(QString, file);
    QFETCH(bool, starter);
    TestDir dir(TestDir::Base::None);
    // The named row writes into a subfolder, which the tool expects to exist already.
    if (file.contains(QLatin1Char('/'))) QVERIFY(QDir(dir.path()).mkpath(QFileInfo(file).path()));
    const Run r = newbase(dir.path(), args);
    QCOMPARE(r.code, 0);
    const QString path = dir.file(file);
    // The file's folder must hold only the file itself, with no journal or temporary entry beside
    // it.
    QCOMPARE(listing(QFileInfo(path).absolutePath()), QStringList{QFileInfo(path).fileName()});
    QCOMPARE(contents(path), data::baseImage(starter));
    QCOMPARE(pragma(path, "PRAGMA integrity_check"), QStringLiteral("ok"));
    // A "delete" journal mode means a later opening needs no journal file kept beside the base.
    QCOMPARE(pragma(path, "PRAGMA journal_mode"), QStringLiteral("delete"));
    // The starter base has 33 rows in t_udobra, the empty one none.
    QCOMPARE(pragma(path, "SELECT count(*) FROM t_udobra"),
             starter ? QStringLiteral("33") : QStringLiteral("0"));
}

// The file system refuses the write part-way: the run ends without leaving any file. With the file
// size limit the kernel kills the process in the middle of its write (SIGXFSZ); with the signal
// ignored the write fails as on a full disk.
void tst_NewBase::failedWriteLeavesNothing_data() {
    QTest::addColumn<ChildSetup>("setup");
    QTest::addColumn<bool>("killed");
    QTest::addColumn<QString>("message");
    const auto limit = [] {
        // A limit smaller than the starter database, so the write is stopped part-way through.
        const rlimit small{16384, 16384};  // well below the starter database
        ::setrlimit(RLIMIT_FSIZE, &small);
    };
    QTest::newRow("killed while writing") << ChildSetup(limit) << true << "";
    QTest::newRow("write refused") << ChildSetup([limit] {
        limit();
        // With SIGXFSZ ignored, the oversized write returns an error instead of killing the
        // process.
        std::signal(SIGXFSZ, SIG_IGN);
    }) << false << "Cannot write";
    // dropRoot makes the read-only folder binding even when the tests run as root.
    QTest::newRow("read-only folder") << ChildSetup(dropRoot) << false << "Cannot create";
}

void tst_NewBase::failedWriteLeavesNothing() {
    QFETCH(ChildSetup, setup);
    QFETCH(bool, killed);
    QFETCH(QString, message);
    TestDir dir(TestDir::Base::None);
    // Only this row removes all write bits from the test folder.
    if (QTest::currentDataTag() == QLatin1String("read-only folder"))
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                      QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    const Run r = newbase(dir.path(), {}, setup);
    // Owner write is given back right after the run, before any check that could return early, so
    // the folder can be listed and removed.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (killed) {
        // Killed by SIGXFSZ, which QProcess reports as a crash exit.
        QCOMPARE(r.status, QProcess::CrashExit);
    } else {
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(message) && r.err.contains(QStringLiteral("base.mdb")), qPrintable(r.err));
    }
    QCOMPARE(listing(dir.path()), QStringList());
}

// SIGKILL at random moments of a run, from its start to its end: afterwards the folder holds
// nothing or the complete file.
void tst_NewBase::killedAtAnyMomentLeavesNothingOrAWholeFile() {
    // The seed is printed so that a failing sequence of kill moments can be repeated.
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("random seed %u", seed);
    QRandomGenerator random(seed);
    TestDir dir(TestDir::Base::None);
    const QByteArray whole = data::baseImage(true);

    QElapsedTimer timer;
    timer.start();
    // One full run, timed, also proves the tool succeeds here. Its file is removed before the kill
    // trials.
    QCOMPARE(newbase(dir.path(), {}).code, 0);
    const qint64 runMicroseconds = timer.nsecsElapsed() / 1000;
    QVERIFY(QFile::remove(dir.basePath()));

    int none = 0;
    int complete = 0;
    for (int i = 0; i < 30; ++i) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(NEWBASE), {});
        QVERIFY(p.waitForStarted());
        // Waits up to 120% of the measured run, so some kills land after the run has finished. For
        // a run of 50000 µs, waits fall in 0 to 59999 µs.
        QThread::usleep(random.bounded(quint64(runMicroseconds * 12 / 10)));
        // kill() sends SIGKILL on Unix, so the tool gets no chance to clean up.
        p.kill();
        QVERIFY(p.waitForFinished());
        const QStringList left = listing(dir.path());
        if (left.isEmpty()) {
            ++none;
            continue;
        }
        // Anything left must be exactly base.mdb with the whole starter image: no partial file and
        // no temporary file.
        QCOMPARE(left, QStringList{QStringLiteral("base.mdb")});
        QVERIFY2(contents(dir.basePath()) == whole,
                 qPrintable(QStringLiteral("a partial base.mdb, seed %1").arg(seed)));
        // Removed so that the next trial again starts from an empty folder.
        QVERIFY(QFile::remove(dir.basePath()));
        ++complete;
    }
    qInfo("killed before the file appeared: %d, after: %d", none, complete);
}

// Runs started together: one makes the file, the others find it there and leave it alone.
void tst_NewBase::racingRunsMakeOneFile() {
    TestDir dir(TestDir::Base::None);
    std::vector<std::unique_ptr<QProcess>> runs;
    // All four runs start before any is waited on, so they overlap.
    for (int i = 0; i < 4; ++i) {
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->setWorkingDirectory(dir.path());
        // Starter and empty bases alternate, so a file written twice would show.
        runs.back()->start(QStringLiteral(NEWBASE), i % 2 ? QStringList{"--empty"} : QStringList{});
    }
    int created = 0;
    int refused = 0;
    for (auto& p : runs) {
        QVERIFY(p->waitForFinished());
        const QString err = QString::fromUtf8(p->readAllStandardError());
        if (p->exitCode() == 0) {
            ++created;
        } else {
            // Every run that did not create the file must exit 1 and say the file already exists.
            QVERIFY2(p->exitCode() == 1 && err.contains(QStringLiteral("already exists")), qPrintable(err));
            ++refused;
        }
    }
    QCOMPARE(created, 1);
    QCOMPARE(refused, 3);
    QCOMPARE(listing(dir.path()), QStringList{QStringLiteral("base.mdb")});
    const QByteArray file = contents(dir.basePath());
    // The one file must be a whole starter or a whole empty image, not a mix of two writes.
    QVERIFY(file == data::baseImage(true) || file == data::baseImage(false));
}

// Both ways of waiting for the name: the unnamed file, and the named one kept for file systems
// without unnamed files.
void tst_NewBase::newFileNeverReplaces_data() {
    QTest::addColumn<data::TempFile>("how");
    QTest::addColumn<QString>("existing");  // "", "file" or "dangling link"
    // Six rows: both waiting methods, each against no file, an existing file and a dangling link.
    for (const auto& [how, name] :
         {std::pair{data::TempFile::Unnamed, "unnamed"}, {data::TempFile::Named, "named"}}) {
        QTest::addRow("%s, new", name) << how << "";
        QTest::addRow("%s, over a file", name) << how << "file";
        QTest::addRow("%s, over a dangling link", name) << how << "dangling link";
    }
}

void tst_NewBase::newFileNeverReplaces() {
    QFETCH(data::TempFile, how);
    QFETCH(QString, existing);
    TestDir dir(TestDir::Base::None);
    const QString path = dir.file(QStringLiteral("книги.mdb"));
    if (existing == QLatin1String("file")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("mine");
    } else if (existing == QLatin1String("dangling link")) {
        // The link points at a name that does not exist. A write that followed the link would
        // create elsewhere.mdb, and the listing comparison below would show it.
        QVERIFY(QFile::link(dir.file(QStringLiteral("elsewhere.mdb")), path));
    }
    const QStringList before = listing(dir.path());
    // 100000 bytes of 'v', large enough to need more than one write call.
    const QByteArray bytes(100000, 'v');
    QString error;
    try {
        // Refusal comes as a thrown platform::Error. Its message is kept for the checks below.
        data::writeNewFile(path, bytes, how);
    } catch (const platform::Error& e) {
        error = e.message();
    }
    if (existing.isEmpty()) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(listing(dir.path()), QStringList{QStringLiteral("книги.mdb")});
        QCOMPARE(contents(path), bytes);
    } else {
        QVERIFY2(error.contains(QStringLiteral("already exists")), qPrintable(error));
        QCOMPARE(listing(dir.path()), before);  // no temporary file left either
        // An existing file must keep its bytes. For the dangling link, the unchanged listing
        // already shows that nothing was made.
        if (existing == QLatin1String("file")) QCOMPARE(contents(path), QByteArray("mine"));
    }
}

QTEST_GUILESS_MAIN(tst_NewBase)
#include "tst_NewBase.moc"
