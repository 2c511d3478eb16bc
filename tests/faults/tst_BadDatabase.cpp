// Start-up on a base.mdb that is missing, empty, truncated, no database at all, or a database that
// lacks one of the nine tables or a column: the message names the problem, the program ends, and
// no file is created or changed.
#include <QRandomGenerator>
#include <QtTest>
#include <memory>

#include "platform/Errors.h"
#include "schema/Tables.h"
#include "tests/faults/FaultFixture.h"
#include "tests/support/GuiTestMain.h"

using namespace fault_test;

namespace {

// Each value spoils base.mdb one way before start-up. Only Sql keeps a valid starter base and
// changes it with the row's sql text; the others replace, cut or remove the file.
enum class Damage { Missing, Empty, Truncated, TruncatedToHeader, Text, Garbage, Folder, Sql };

}  // namespace

class tst_BadDatabase : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void startUpRefuses_data();
    void startUpRefuses();
};

// Rows come in three groups: seven file-level damages, one dropped table for each entry of
// requiredSchema(), and three dropped columns. Every string in named must appear in the single
// message.
void tst_BadDatabase::startUpRefuses_data() {
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("sql");        // run on the starter base (Damage::Sql)
    QTest::addColumn<QStringList>("named");  // what the message must say

    QTest::newRow("missing") << Damage::Missing << QString() << QStringList{"base.mdb", "not found"};
    QTest::newRow("empty, 0 bytes") << Damage::Empty << QString() << QStringList{"base.mdb", "empty"};
    QTest::newRow("truncated to half")
        << Damage::Truncated << QString() << QStringList{"base.mdb", "damaged"};
    QTest::newRow("truncated within the header")
        << Damage::TruncatedToHeader << QString() << QStringList{"base.mdb", "damaged"};
    QTest::newRow("a text file") << Damage::Text << QString() << QStringList{"base.mdb", "not a database"};
    QTest::newRow("binary garbage") << Damage::Garbage << QString()
                                    << QStringList{"base.mdb", "not a database"};
    QTest::newRow("a folder") << Damage::Folder << QString() << QStringList{"base.mdb", "not a database"};
    // The table rows follow requiredSchema(), so a table added to it gets its own row here with no
    // other change.
    for (const auto& t : schema::Tables::requiredSchema())
        QTest::addRow("no table %s", qPrintable(t.table))
            << Damage::Sql << QStringLiteral("DROP TABLE \"%1\";").arg(t.table)
            << QStringList{QStringLiteral("base.mdb"), QStringLiteral("lacks tables or columns")};
    QTest::newRow("no column t_rachet.kol") << Damage::Sql << "ALTER TABLE t_rachet DROP COLUMN kol;"
                                            << QStringList{"base.mdb", "lacks tables or columns"};
    QTest::newRow("no column t_konc.rachet") << Damage::Sql << "ALTER TABLE t_konc DROP COLUMN rachet;"
                                             << QStringList{"base.mdb", "lacks tables or columns"};
    QTest::newRow("no column T_element.kof") << Damage::Sql << "ALTER TABLE T_element DROP COLUMN kof;"
                                             << QStringList{"base.mdb", "lacks tables or columns"};
}

void tst_BadDatabase::startUpRefuses() {
    QFETCH(Damage, damage);
    QFETCH(QString, sql);
    QFETCH(QStringList, named);
    // Only Sql and the two truncations start from the starter base. Sql needs it to run its
    // statement on, and the truncations need its whole bytes to cut. The other kinds start from no
    // base.
    const bool starter =
        damage == Damage::Sql || damage == Damage::Truncated || damage == Damage::TruncatedToHeader;
    TestDir dir(starter ? TestDir::Base::Starter : TestDir::Base::None, sql);
    const QString base = dir.basePath();
    const QByteArray whole = starter ? bytes(base) : QByteArray();
    switch (damage) {
        case Damage::Missing:
        case Damage::Sql:
            break;
        case Damage::Empty:
            writeFile(base, {});
            break;
        case Damage::Truncated:
            // Half of the file's bytes, rounded down, so a 40961-byte base becomes 20480 bytes.
            writeFile(base, whole.left(whole.size() / 2));
            break;
        case Damage::TruncatedToHeader:
            // Only the first 60 bytes are kept, so the file ends inside the header, as the row's
            // name says.
            writeFile(base, whole.left(60));
            break;
        case Damage::Text:
            // 300 copies of a 15-byte line make 4500 bytes of text. The file is not empty, so the
            // expected message is "not a database" rather than "empty".
            writeFile(base, QByteArray("N;P;K;Ca;Mg;S\r\n").repeated(300));
            break;
        case Damage::Garbage: {
            // The fixed seed gives the same 8192 bytes on every run, so a failure repeats.
            // noise.size() / 4 words of 4 bytes fill the buffer exactly.
            QRandomGenerator random(7);
            QByteArray noise(8192, '\0');
            random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
            writeFile(base, noise);
            break;
        }
        case Damage::Folder:
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("base.mdb")));
            break;
    }
    // Both snapshots are taken after the damage, so the checks at the end judge only what start-up
    // did.
    const QByteArray before = bytes(base);
    const QStringList filesBefore = listing(dir.path());

    // What the program's run() does: start up, and if that fails show why and end.
    Answers answers;
    testing_support::useCommaLocale();
    std::unique_ptr<shell::Program> program;
    try {
        // Start-up is expected to throw here. The catch hands the exception on as the program's
        // own run() does, and that is where the one message in answers must come from.
        program = std::make_unique<shell::Program>(editions::Edition::v1_0());
    } catch (...) {
        platform::ui::Application::showException(std::current_exception());
    }
    QVERIFY2(!program, "started on a damaged base.mdb");
    // Exactly one message means start-up reports once and shows nothing else first.
    QCOMPARE(answers.asked.size(), 1);
    QCOMPARE(answers.asked[0].caption, QStringLiteral("Velmora"));
    for (const QString& part : named)
        QVERIFY2(answers.asked[0].text.contains(part), qPrintable(answers.asked[0].text));

    QCOMPARE(listing(dir.path()), filesBefore);  // no base.mdb, journal or size.ini made
    QCOMPARE(bytes(base), before);
}

VELMORA_GUI_TEST_MAIN(tst_BadDatabase)
#include "tst_BadDatabase.moc"
