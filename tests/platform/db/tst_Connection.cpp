// The connection: which file it opens, what it refuses to open (and leaves untouched), the
// settings it gives the file, and transactions over the writes of table objects.
#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QTest>
#include <chrono>
#include <future>
#include <thread>

#include "data/NewBase.h"
#include "tests/platform/db/DbTestUtil.h"

using namespace dbtest;
using platform::db::Transaction;

namespace {

// What these tests require of a file: two of the program's tables.
void requireTwoTables(Connection& c) {
    // Each table maps to the columns it must have, and open() checks them. refusesFile damages
    // exactly these: the MissingTable case drops t_rachet, and the MissingColumn case drops its
    // kol column.
    c.setRequiredSchema(
        {{QStringLiteral("t_udobra"), {QStringLiteral("id_udobra"), QStringLiteral("name_udobra")}},
         {QStringLiteral("t_rachet"),
          {QStringLiteral("id_rachet"), QStringLiteral("id_udobra"), QStringLiteral("kol")}}});
}

// When the path cannot be opened for reading, as in the Missing case, this gives a fixed marker.
// The before-and-after comparison in refusesFile then still works when there is no file.
QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// Hidden entries are included and sorted by name. Any journal or other side file that appears next
// to base.mdb therefore changes the list, and the comparison stays independent of directory order.
QStringList listing(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// On a prepare failure this returns the text "<error>", and when no row comes back it returns a
// null QVariant. Integer columns come back as qlonglong, so callers compare against
// QVariant(qlonglong(n)). Anything else comes back as UTF-8 text.
QVariant pragma(Connection& c, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(c.handle(), sql, -1, &st, nullptr) != SQLITE_OK) return QStringLiteral("<error>");
    QVariant v;
    if (sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_type(st, 0) == SQLITE_INTEGER
                ? QVariant(qlonglong(sqlite3_column_int64(st, 0)))
                : QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    sqlite3_finalize(st);
    return v;
}

// The first five cases are files that are not databases, or are absent. The next two are real
// bases with part of the required schema removed. NoDataSource is a connection string with no Data
// Source key at all.
enum class Damage {
    Missing,
    EmptyFile,
    ShortText,
    LongText,
    Folder,
    MissingTable,
    MissingColumn,
    NoDataSource
};

}  // namespace

// QTest::addColumn<Damage> in refusesFile_data needs the enum registered as a metatype.
Q_DECLARE_METATYPE(Damage)

class TestConnection : public QObject {
    Q_OBJECT

  private slots:
    void dataSource_data();
    void dataSource();

    void refusesFile_data();
    void refusesFile();
    void requiredNamesMatchInAnyCase();
    void opensNamesWithBlanksCyrillicAndSigns_data();
    void opensNamesWithBlanksCyrillicAndSigns();
    void keepsCommittedChangesInTheFileAlone();
    void waitsForAnotherWriter();
    void close_closesDatasetsAndOpenReconnects();

    void transaction_uncommittedRollsBackDatasetWrites_data();
    void transaction_uncommittedRollsBackDatasetWrites();
    void transaction_nested_data();
    void transaction_nested();
};

// The key is matched in any case with blanks trimmed, and it may be the last entry with no
// semicolon. It must be the whole key, so "Extended Data Source" does not count. The value keeps
// inner blanks, folders and Cyrillic. With no key, the result is empty.
void TestConnection::dataSource_data() {
    QTest::addColumn<QString>("connectionString");
    QTest::addColumn<QString>("source");
    QTest::newRow("the program's")
        << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=base.mdb;Persist Security Info=False"
        << "base.mdb";
    QTest::newRow("last, no semicolon") << "Provider=x;Data Source=base.mdb"
                                        << "base.mdb";
    QTest::newRow("only") << "Data Source=base.mdb"
                          << "base.mdb";
    QTest::newRow("any case, blanks around")
        << "Provider=x; data source = other base.mdb ;Mode=Share Deny None"
        << "other base.mdb";
    QTest::newRow("folder and Cyrillic") << "Data Source=sub/база.mdb;"
                                         << "sub/база.mdb";
    QTest::newRow("none") << "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False"
                          << "";
    QTest::newRow("a key that only ends like it") << "Extended Data Source=x.mdb;Data Source=base.mdb"
                                                  << "base.mdb";
}

// Only the connection string is parsed here; no file is looked at.
void TestConnection::dataSource() {
    QFETCH(QString, connectionString);
    QFETCH(QString, source);
    Connection c;
    c.setConnectionString(connectionString);
    QCOMPARE(c.dataSource(), source);
}

void TestConnection::refusesFile_data() {
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QStringList>("named");  // what the message must name
    QTest::newRow("missing") << Damage::Missing << QStringList{"base.mdb"};
    QTest::newRow("empty, 0 bytes") << Damage::EmptyFile << QStringList{"base.mdb"};
    QTest::newRow("short text file") << Damage::ShortText << QStringList{"base.mdb"};
    QTest::newRow("long text file") << Damage::LongText << QStringList{"base.mdb"};
    QTest::newRow("a folder") << Damage::Folder << QStringList{"base.mdb"};
    QTest::newRow("a table missing") << Damage::MissingTable << QStringList{"base.mdb", "lacks tables"};
    QTest::newRow("a column missing")
        << Damage::MissingColumn << QStringList{"base.mdb", "lacks tables or columns"};
    QTest::newRow("no data source") << Damage::NoDataSource << QStringList{"Data Source"};
}

// Files that are not databases can be written over a folder with no base. The schema and
// no-data-source cases need a real empty base to damage or to leave alone.
void TestConnection::refusesFile() {
    QFETCH(Damage, damage);
    QFETCH(QStringList, named);
    const bool schema =
        damage == Damage::MissingTable || damage == Damage::MissingColumn || damage == Damage::NoDataSource;
    TestDir dir(schema ? TestDir::Base::Empty : TestDir::Base::None);
    const QString path = dir.basePath();
    const auto write = [&](const QByteArray& content) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    switch (damage) {
        case Damage::Missing:
            break;
        case Damage::EmptyFile:
            write({});
            break;
        case Damage::ShortText:
            write("hello\n");
            break;
        case Damage::LongText: {
            QByteArray text;
            // Each line is 32 bytes, so 400 lines come to 12,800 bytes. That is far past the
            // 100-byte SQLite header, so the refusal cannot rest on the file being short.
            for (int i = 0; i < 400; ++i) text += "N;P;K;Ca;Mg;S;Fe;Mn;Zn;Cu;B;Mo\r\n";
            write(text);
            break;
        }
        case Damage::Folder:
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("base.mdb")));
            break;
        case Damage::MissingTable:
            dir.exec(QStringLiteral("DROP TABLE t_rachet;"));
            break;
        case Damage::MissingColumn:
            dir.exec(QStringLiteral("ALTER TABLE t_rachet DROP COLUMN kol; PRAGMA journal_mode=DELETE;"));
            break;
        case Damage::NoDataSource:
            break;
    }
    // Snapshots of the bytes and the folder taken here must match after the refused open. A
    // refused file must therefore be neither created, converted nor given a journal.
    const QByteArray before = bytes(path);
    const QStringList filesBefore = listing(dir.path());

    Connection c;
    c.setConnectionString(damage == Damage::NoDataSource
                              ? QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0")
                              : QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=base.mdb"));
    requireTwoTables(c);
    // The dataset is built on the still-closed connection. Its open() must connect by itself and
    // fail with exactly the same message.
    Dataset d(c, QStringLiteral("d"));
    defineFertilizers(d);

    // databaseError gives a null string when nothing is thrown, so an empty result means the open
    // went through.
    const QString error = databaseError([&] { c.open(); });
    QVERIFY2(!error.isEmpty(), "no DatabaseError");
    for (const QString& name : named) QVERIFY2(error.contains(name), qPrintable(error));
    QVERIFY(!c.connected());
    // Opening a table connects too, and fails the same way.
    QCOMPARE(databaseError([&] { d.open(); }), error);
    QVERIFY(!d.isOpen());
    QCOMPARE(bytes(path), before);
    QCOMPARE(listing(dir.path()), filesBefore);
}

// The required names differ from the real ones only in case. t_sostav_udobra lists a single
// column, which shows that naming part of a table's columns is enough.
void TestConnection::requiredNamesMatchInAnyCase() {
    Base base(QStringLiteral("INSERT INTO t_udobra (name_udobra) VALUES ('x');"));
    base.conn.setRequiredSchema(
        {{QStringLiteral("T_UDOBRA"), {QStringLiteral("ID_UDOBRA"), QStringLiteral("Name_Udobra")}},
         {QStringLiteral("t_sostav_udobra"), {QStringLiteral("KOL_element")}}});
    base.conn.open();
    QVERIFY(base.conn.connected());
}

// "#", "?" and "%" have meaning in SQLite URI filenames. These rows show the name is opened as a
// plain path. The subfolder row uses the folder created at the start of the test.
void TestConnection::opensNamesWithBlanksCyrillicAndSigns_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("Cyrillic and a blank") << "база данных.mdb";
    QTest::newRow("hash") << "base#1.mdb";
    QTest::newRow("question mark") << "base?mode=ro.mdb";
    QTest::newRow("percent") << "100%.mdb";
    QTest::newRow("in a subfolder") << "данные/base.mdb";
}

void TestConnection::opensNamesWithBlanksCyrillicAndSigns() {
    QFETCH(QString, name);
    TestDir dir(TestDir::Base::None);
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("данные")));
    Connection c;
    c.setConnectionString(QStringLiteral("Data Source=") + name);
    requireTwoTables(c);

    // Not there yet: refused, and not created.
    const QString missing = databaseError([&] { c.open(); });
    // Only the last part of the name is required in the message, so the subfolder row passes with
    // just base.mdb named.
    QVERIFY2(missing.contains(QFileInfo(name).fileName()), qPrintable(missing));
    // Opening a missing file must not create it as an empty database.
    QVERIFY(!QFileInfo::exists(dir.file(name)));

    data::createBase(dir.file(name), false);
    Dataset d(c, QStringLiteral("d"));
    defineFertilizers(d);
    d.open();
    d.append();
    d.setValue(QStringLiteral("name_udobra"), QStringLiteral("written"));
    d.post();
    d.close();
    c.close();
    // The name is taken as given. Writing never falls back to a base.mdb in the working folder,
    // except for the subfolder row, whose base.mdb lies inside данные.
    QCOMPARE(listing(dir.path()).contains(QStringLiteral("base.mdb")), false);
    // Opening a dataset after close() reconnects and reads the row posted before it.
    d.open();
    QCOMPARE(column(d, QStringLiteral("name_udobra")), QStringList{QStringLiteral("written")});
}

void TestConnection::keepsCommittedChangesInTheFileAlone() {
    // A file an earlier version left in WAL mode is converted on open.
    Base base(QStringLiteral("PRAGMA journal_mode=WAL;"));
    QCOMPARE(base.dir.scalar(QStringLiteral("PRAGMA journal_mode")), QVariant(QStringLiteral("wal")));
    requireTwoTables(base.conn);
    base.conn.open();
    // After open the file is in rollback-journal DELETE mode with synchronous FULL. The busy
    // timeout is at least 1000 ms, so a writer waits rather than failing at once.
    QCOMPARE(pragma(base.conn, "PRAGMA journal_mode"), QVariant(QStringLiteral("delete")));
    QCOMPARE(pragma(base.conn, "PRAGMA synchronous"), QVariant(qlonglong(2)));  // FULL
    QVERIFY(pragma(base.conn, "PRAGMA busy_timeout").toLongLong() >= 1000);

    // A committed change is in base.mdb itself while the program still runs: a copy of the file
    // alone, taken now, holds it, and nothing else lies beside the file.
    Dataset d(base.conn, QStringLiteral("d"));
    defineFertilizers(d);
    d.open();
    d.append();
    d.setValue(QStringLiteral("name_udobra"), QStringLiteral("committed"));
    d.post();
    // With DELETE mode a posted change leaves no -wal or -journal file behind. The folder holds
    // base.mdb only.
    QCOMPARE(listing(base.dir.path()), QStringList{QStringLiteral("base.mdb")});
    const QString copy = base.dir.file(QStringLiteral("copy.mdb"));
    // A copy opened read-only on its own connection must hold the row. This proves the commit
    // reached the main file itself.
    QVERIFY(QFile::copy(base.dir.basePath(), copy));
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(copy).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
             SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db, "SELECT count(*) FROM t_udobra WHERE name_udobra = 'committed'", -1, &st,
                                nullptr),
             SQLITE_OK);
    QCOMPARE(sqlite3_step(st), SQLITE_ROW);
    QCOMPARE(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Another thread takes the write lock and holds it for about 400 ms. The post must wait it out
// within the busy timeout rather than fail. The theirs row commits first, so it gets the lower id.
void TestConnection::waitsForAnotherWriter() {
    Base base;
    Dataset d(base.conn, QStringLiteral("d"));
    defineFertilizers(d);
    d.open();
    d.append();
    d.setValue(QStringLiteral("name_udobra"), QStringLiteral("mine"));

    // Another program holds the write lock for a moment.
    std::promise<void> locked;
    // The path is captured as encoded bytes by value. The promise is captured by reference, which
    // holds because the thread is joined before the function ends.
    std::thread other([path = QFile::encodeName(base.dir.basePath()), &locked] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO t_udobra (name_udobra) VALUES ('theirs');", nullptr,
                     nullptr, nullptr);
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    // Waiting here makes sure the lock is held before post() is tried; without it the post could
    // win the race and test nothing.
    locked.get_future().wait();
    const QString error = databaseError([&] { d.post(); });
    // The thread is joined before the checks, so its COMMIT has happened when the table is dumped.
    other.join();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(base.dir.dump(QStringLiteral("SELECT name_udobra FROM t_udobra ORDER BY id_udobra")),
             QStringLiteral("theirs\nmine"));
}

// close() closes the dataset and throws away its unposted edit, so the file still holds "a".
// handle() then throws. Opening the dataset again reconnects and sees "b", which was inserted
// while closed.
void TestConnection::close_closesDatasetsAndOpenReconnects() {
    Base base(fertilizersSql({QStringLiteral("a")}));
    Dataset d(base.conn, QStringLiteral("d"));
    defineFertilizers(d);
    d.open();
    d.edit();
    d.setValue(QStringLiteral("name_udobra"), QStringLiteral("unposted"));
    base.conn.close();
    QVERIFY(!d.isOpen());
    QVERIFY(!base.conn.connected());
    QVERIFY(!databaseError([&] { base.conn.handle(); }).isEmpty());
    QCOMPARE(base.dir.scalar(QStringLiteral("SELECT name_udobra FROM t_udobra")),
             QVariant(QStringLiteral("a")));
    base.dir.exec(QStringLiteral("INSERT INTO t_udobra (name_udobra) VALUES ('b');"));
    d.open();
    QVERIFY(base.conn.connected());
    QCOMPARE(column(d, QStringLiteral("name_udobra")),
             (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

// ------------------------------------------------------------------------------------------------
// transactions

void TestConnection::transaction_uncommittedRollsBackDatasetWrites_data() {
    // These are the three ways the transaction scope can end: an explicit commit, leaving the
    // scope, or an exception passing through it.
    QTest::addColumn<QString>("end");
    QTest::newRow("committed") << "commit";
    QTest::newRow("left without commit") << "scope";
    QTest::newRow("an error passes") << "throw";
}

void TestConnection::transaction_uncommittedRollsBackDatasetWrites() {
    QFETCH(QString, end);
    Base base(fertilizersSql({QStringLiteral("a"), QStringLiteral("b")}) +
              QStringLiteral("INSERT INTO t_rachet (id_udobra, kol) VALUES (1, 0.5), (2, 0.25);"));
    // Rows are tagged "u" or "r" by table and ordered by tag, then id, so both tables compare as
    // one text.
    const QString dumpSql = QStringLiteral(
        "SELECT 'u', id_udobra, name_udobra FROM t_udobra UNION ALL SELECT 'r', id_rachet, kol FROM t_rachet "
        "ORDER BY 1, 2");
    const QString original = base.dir.dump(dumpSql);
    Dataset u(base.conn, QStringLiteral("u"));
    defineFertilizers(u);
    Dataset r(base.conn, QStringLiteral("r"));
    r.setTableName(QStringLiteral("t_rachet"));
    r.addField(QStringLiteral("id_rachet"), FieldKind::AutoKey);
    r.addField(QStringLiteral("id_udobra"), FieldKind::Integer);
    r.addField(QStringLiteral("kol"), FieldKind::Real);
    u.open();
    r.open();

    // On commit the expected dump shows the steps at work. "c" is added as id 3, id 1 is renamed
    // "A", and t_rachet id 2 is removed. The kol edit of id 1 to 9.0 is posted by next() without
    // an explicit post.
    const auto work = [&] {
        Transaction t(base.conn);
        QVERIFY(base.conn.inTransaction());
        u.append();
        u.setValue(QStringLiteral("name_udobra"), QStringLiteral("c"));
        u.post();
        u.first();
        u.edit();
        u.setValue(QStringLiteral("name_udobra"), QStringLiteral("A"));
        u.post();
        r.last();
        r.remove();
        r.first();
        r.edit();
        r.setValue(QStringLiteral("kol"), 9.0);
        r.next();
        if (end == QLatin1String("throw"))
            throw platform::DatabaseError(QStringLiteral("the calculation failed"));
        if (end == QLatin1String("commit")) t.commit();
    };
    // For "throw", the Transaction's destructor runs during unwinding, before databaseError
    // catches the error.
    const QString error = databaseError(work);
    QCOMPARE(error.isEmpty(), end != QLatin1String("throw"));
    // Every end, the exception included, must leave no transaction open.
    QVERIFY(!base.conn.inTransaction());

    if (end == QLatin1String("commit")) {
        // The before state was u 1 a, u 2 b, r 1 0.5 and r 2 0.25. The dump must now read: r 1 is
        // 9.0, r 2 is gone, u 1 is A, u 2 is b and u 3 is c.
        QCOMPARE(base.dir.dump(dumpSql), QStringLiteral("r|1|9.0\nu|1|A\nu|2|b\nu|3|c"));
    } else {
        QCOMPARE(base.dir.dump(dumpSql), original);
    }

    // Writing goes on normally afterwards, each post saved at once.
    u.close();
    u.open();
    u.append();
    u.setValue(QStringLiteral("name_udobra"), QStringLiteral("after"));
    u.post();
    QCOMPARE(base.dir.scalar(QStringLiteral("SELECT count(*) FROM t_udobra WHERE name_udobra = 'after'")),
             QVariant(qlonglong(1)));
}

// commitThrows is true only when the inner scope rolled back and the outer then tries to commit,
// because no transaction is left by then.
void TestConnection::transaction_nested_data() {
    QTest::addColumn<bool>("innerCommit");
    QTest::addColumn<bool>("outerCommit");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("commitThrows");  // the outer commit, after the inner scope rolled back
    QTest::newRow("both committed") << true << true << "a\nouter\ninner" << false;
    QTest::newRow("inner committed, outer not") << true << false << "a" << false;
    QTest::newRow("inner rolled back, outer committed") << false << true << "a" << true;
    QTest::newRow("neither committed") << false << false << "a" << false;
}

void TestConnection::transaction_nested() {
    QFETCH(bool, innerCommit);
    QFETCH(bool, outerCommit);
    QFETCH(QString, stored);
    QFETCH(bool, commitThrows);
    Base base(fertilizersSql({QStringLiteral("a")}));
    Dataset u(base.conn, QStringLiteral("u"));
    defineFertilizers(u);
    u.open();
    {
        // The outer and inner Transaction objects share the one connection. Only the outermost
        // commit writes to the file.
        Transaction outer(base.conn);
        u.append();
        u.setValue(QStringLiteral("name_udobra"), QStringLiteral("outer"));
        u.post();
        {
            Transaction inner(base.conn);
            u.append();
            u.setValue(QStringLiteral("name_udobra"), QStringLiteral("inner"));
            u.post();
            if (innerCommit) inner.commit();
        }
        // An inner scope that ends uncommitted undoes the whole transaction.
        QCOMPARE(base.conn.inTransaction(), innerCommit);
        // Nothing is visible to others before the outermost commit.
        QCOMPARE(base.dir.dump(QStringLiteral("SELECT name_udobra FROM t_udobra ORDER BY id_udobra")),
                 QStringLiteral("a"));
        // The commit runs only when outerCommit is set. Its success must match the row's
        // commitThrows column.
        if (outerCommit) QCOMPARE(databaseError([&] { outer.commit(); }).isEmpty(), !commitThrows);
    }
    QVERIFY(!base.conn.inTransaction());
    // Only "both committed" stores outer and inner. In every other row, "a" is all that remains.
    QCOMPARE(base.dir.dump(QStringLiteral("SELECT name_udobra FROM t_udobra ORDER BY id_udobra")), stored);
}

// The tests need no GUI, so the QCoreApplication-based test main is used.
QTEST_GUILESS_MAIN(TestConnection)
#include "tst_Connection.moc"
