// The calculator's operations over the real table objects, on small fixtures.
#include <QtTest>

#include "calculator/Calculation.h"
#include "platform/Errors.h"
#include "schema/Tables.h"
#include "tests/support/CalculatorTables.h"
#include "tests/support/TestDir.h"

using testing_support::TestDir;

namespace {

// Elements: A (1) and B (2) plain, OX (3) an oxide counting towards B with 0.5, C (4) plain.
// One crop with target rows for A, B and C; fertilizers F1 (10 % A), F2 (20 % OX), F3 (5 % A, 1 % C),
// F4 (30 % of an element no target names).
const char* kFixture = R"(
INSERT INTO t_kof (id_kof, name_kof, kof, id_element) VALUES (1, 'OX -> B', 0.5, 2);
INSERT INTO T_element (id_element, Smallname_element, fullname_element, kof, id_kof) VALUES
  (1, 'A', 'Alpha', 0, NULL), (2, 'B', 'Beta', 0, NULL), (3, 'OX', 'Oxide', 1, 1), (4, 'C', 'Gamma', 0, NULL),
  (5, 'Z', 'Zeta', 0, NULL);
INSERT INTO t_udobra (id_udobra, name_udobra) VALUES (1, 'F1'), (2, 'F2'), (3, 'F3'), (4, 'F4');
INSERT INTO T_sostav_udobra (id_element, id_udobra, kol_element) VALUES
  (1, 1, 10), (3, 2, 20), (1, 3, 5), (4, 3, 1), (5, 4, 30);
INSERT INTO T_kult (id_kult, name_kult, ph) VALUES (1, 'Crop', '6');
INSERT INTO t_konc (id_konc, vega, cvet, id_kult, id_el, rachet) VALUES
  (1, 100, 150, 1, 1, 7), (2, 50, 60, 1, 2, 7), (3, 10, 20, 1, 4, 7);
)";

using Program = testing_support::CalculatorTables;

}  // namespace

// Each test builds a fresh database from kFixture, optionally extended by more SQL. It then drives
// a calc operation over the CalculatorTables objects and checks both the raw rows and the table
// objects' position and state.
class tst_Calculation : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void contributions_data();
    void contributions();
    void zeroDoseWritesNothing();
    void pendingDosePostedWithoutTargets();
    void failureKeepsEarlierResults();
    void resultsRounded();
    void addFertilizerOnce();
    void removeLineAfterCalculation();
    void clearSolution();
    void completion();
    void completionSkipsUnsavedCrop();
    void strengthColumns_data();
    void strengthColumns();
    void saveAndEvaluate();
    void saveRefusesLongName();
    void saveWithoutCropStoresNothing();
    void renameOnEmptyCreatesHeader();
    void litresCaption();
};

// Lines as "fertilizer:dose;..." (an empty dose after the colon stays empty), expected results
// for A, B, C.
void tst_Calculation::contributions_data() {
    // A line string such as "1:2;3:1" means fertilizer 1 at 2 g/l and fertilizer 3 at 1 g/l; a, b
    // and c are the expected results on the target rows for elements 1, 2 and 4.
    QTest::addColumn<QString>("lines");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    // Each result is dose times percent times 10 in mg/l: 2 g/l × 10 % × 10 = 200 for A.
    QTest::newRow("10 % of A at 2 g/l") << "1:2" << 200.0 << 0.0 << 0.0;
    // 1 g/l × 20 % × 10 = 200 mg/l of OX, times its coefficient 0.5 gives 100 for B.
    QTest::newRow("20 % oxide towards B at 1 g/l") << "2:1" << 0.0 << 100.0 << 0.0;
    // F1 gives 2 × 10 × 10 = 200 on A and F3 adds 1 × 5 × 10 = 50, so 250; F3's 1 % of C gives 10.
    QTest::newRow("two fertilizers add up on A") << "1:2;3:1" << 250.0 << 0.0 << 10.0;
    // F4 holds only Z, which has no target row, so every result, including the fixture's stored 7,
    // becomes 0.
    QTest::newRow("element without target ignored") << "4:3" << 0.0 << 0.0 << 0.0;
    QTest::newRow("empty working solution zeroes") << "" << 0.0 << 0.0 << 0.0;
    // F1 has a null dose and adds nothing; F2 at 0.5 g/l gives 0.5 × 20 × 10 × 0.5 = 50 on B.
    QTest::newRow("empty dose adds nothing") << "1:;2:0.5" << 0.0 << 50.0 << 0.0;
}

void tst_Calculation::contributions() {
    QFETCH(QString, lines);
    TestDir dir(TestDir::Base::Empty, QString::fromUtf8(kFixture));
    Program p;
    // SkipEmptyParts turns the empty string into no lines at all. "1:" splits into "1" and an
    // empty part, which becomes a null QVariant dose.
    for (const QString& l : lines.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = l.split(QLatin1Char(':'));
        p.addLine(parts[0].toLongLong(), parts[1].isEmpty() ? QVariant() : QVariant(parts[1].toDouble()));
    }
    calc::calculate(p.t);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    // The fixture stores 7 in every result column, so an expected 0 also proves that the row was
    // overwritten.
    QCOMPARE(dir.scalar(QStringLiteral("SELECT rachet FROM t_konc WHERE id_el=1")).toDouble(), a);
    QCOMPARE(dir.scalar(QStringLiteral("SELECT rachet FROM t_konc WHERE id_el=2")).toDouble(), b);
    QCOMPARE(dir.scalar(QStringLiteral("SELECT rachet FROM t_konc WHERE id_el=4")).toDouble(), c);
    // The crop stays current, the working solution stands past its end.
    QCOMPARE(p.t.ADOTable3.asInteger(QStringLiteral("id_kult")), 1);
    QVERIFY(p.t.T_rachet.eof());
}

void tst_Calculation::zeroDoseWritesNothing() {
    TestDir dir(TestDir::Base::Empty, QString::fromUtf8(kFixture));
    Program p;
    p.addLine(1, 0.0);
    int posts = 0;
    // Every post on the target table is counted, whichever row it writes.
    connect(&p.t.ADOTable2, &platform::db::Dataset::afterPost, this, [&] { ++posts; });
    calc::calculate(p.t);
    // One post per target row, its rounded sum; the zero dose itself adds nothing.
    QCOMPARE(posts, 3);
}

// Without target rows, calculate still posts the edit left open on the working-solution line, and
// it creates no target rows.
void tst_Calculation::pendingDosePostedWithoutTargets() {
    TestDir dir(TestDir::Base::Empty, QString::fromUtf8(kFixture) + QStringLiteral("DELETE FROM t_konc;"));
    Program p;
    p.addLine(1, 1.0);
    p.t.T_rachet.edit();
    p.t.T_rachet.setValue(QStringLiteral("kol"), 3.5);
    calc::calculate(p.t);
    QCOMPARE(dir.scalar(QStringLiteral("SELECT kol FROM t_rachet")).toDouble(), 3.5);
    QCOMPARE(dir.scalar(QStringLiteral("SELECT count(*) FROM t_konc")).toInt(), 0);
}

// Each update of a result first increments writes.n. The first update takes n to 1 and passes; the
// second takes it to 2 and aborts.
void tst_Calculation::failureKeepsEarlierResults() {
    // A trigger that refuses the second write of a result stands in for a disk that fills up.
    TestDir dir(TestDir::Base::Empty, QString::fromUtf8(kFixture) + QStringLiteral(R"(
        CREATE TABLE writes (n INTEGER);
        INSERT INTO writes VALUES (0);
        CREATE TRIGGER fail_third BEFORE UPDATE OF rachet ON t_konc
        BEGIN
            UPDATE writes SET n = n + 1;
            SELECT RAISE(ABORT, 'database or disk is full') WHERE (SELECT n FROM writes) >= 2;
        END;)"));
    Program p;
    p.addLine(1, 2.0);
    p.addLine(2, 1.0);
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, calc::calculate(p.t));
    // The dump shows that all three rows still hold 7.0, including the row whose update the
    // trigger had let through.
    QCOMPARE(dir.dump(QStringLiteral("SELECT rachet FROM t_konc ORDER BY id_konc")),
             QStringLiteral("7.0\n7.0\n7.0"));
    // The table objects show what the database holds, and the next calculation works.
    QCOMPARE(p.t.ADOTable2.state(), platform::db::Dataset::State::Browse);
    p.t.ADOTable2.first();
    QCOMPARE(p.t.ADOTable2.asFloat(QStringLiteral("rachet")), 7.0);
    dir.exec(QStringLiteral("DROP TRIGGER fail_third;"));
    calc::calculate(p.t);
    // With the trigger gone, the same lines give 2 × 10 × 10 = 200 on A and 1 × 20 × 10 × 0.5 =
    // 100 on B; no fertilizer holds C, so it gets 0.
    QCOMPARE(dir.dump(QStringLiteral("SELECT rachet FROM t_konc ORDER BY id_konc")),
             QStringLiteral("200.0\n100.0\n0.0"));
}

// At 1 g/l, 0.003125 % gives 0.03125 mg/l and 0.003124 % gives 0.03124. The results are rounded to
// four decimals, with the exact half rounding up.
void tst_Calculation::resultsRounded() {
    // 0.03125 mg/l needs 0.003125 % at 1 g/l; 0.03124 likewise.
    TestDir dir(
        TestDir::Base::Empty,
        QString::fromUtf8(kFixture) +
            QStringLiteral(
                "UPDATE T_sostav_udobra SET kol_element = 0.003125 WHERE id_udobra = 1;"
                "UPDATE T_sostav_udobra SET kol_element = 0.003124 WHERE id_udobra = 3 AND id_element = 4;"));
    Program p;
    p.addLine(1, 1.0);
    p.addLine(3, 1.0);
    calc::calculate(p.t);
    // C's 0.03124 rounds down to 0.0312.
    QCOMPARE(dir.scalar(QStringLiteral("SELECT rachet FROM t_konc WHERE id_el=4")).toDouble(), 0.0312);
    // A: 0.03125 from F1 plus 50 from F3's 5 %.
    QCOMPARE(dir.scalar(QStringLiteral("SELECT rachet FROM t_konc WHERE id_el=1")).toDouble(), 50.0313);
}

// Row 1 of the fertilizer list is F2. Adding it twice leaves one line with a null dose, and the
// working solution is left unfiltered.
void tst_Calculation::addFertilizerOnce() {
    TestDir dir(TestDir::Base::Empty, QString::fromUtf8(kFixture));
    Program p;
    p.t.T_Udobra.moveTo(1);  // F2
    calc::addFertilizer(p.t);
    calc::addFertilizer(p.t);
    QCOMPARE(dir.dump(QStringLiteral("SELECT id_udobra, kol FROM t_rachet")), QStringLiteral("2|NULL"));
    QCOMPARE(p.t.T_rachet.recordCount(), 1);
    QVERIFY(!p.t.T_rachet.filtered());
    // An empty list adds nothing.
    p.t.T_Udobra.setFilter(QStringLiteral("name_udobra like %nothing%"));
    p.t.T_Udobra.setFiltered(true);
    calc::addFertilizer(p.t);
    QCOMPARE(dir.scalar(QStringLiteral("SELECT count(*) FROM t_rachet")).toInt(), 1);
}

// calculate leaves T_rachet past its end, where removeLine deletes nothing. After moving to row 0,
// it deletes the F1 line and only F2 remains.
void tst_Calculation::removeLineAfterCalculation() {
    TestDir dir(TestDir::Base::Empty, QString::fromUtf8(kFixture));
    Program p;
    p.addLine(1, 1.0);
    p.addLine(2, 1.0);
    calc::calculate(p.t);
    calc::removeLine(p.t);  // past the end: nothing
    QCOMPARE(dir.scalar(QStringLiteral("SELECT count(*) FROM t_rachet")).toInt(), 2);
    p.t.T_rachet.moveTo(0);
    calc::removeLine(p.t);
    QCOMPARE(dir.dump(QStringLiteral("SELECT id_udobra FROM t_rachet")), QStringLiteral("2"));
}

// All four lines are deleted while the table stays open, and a second call on the empty solution
// must not throw.
void tst_Calculation::clearSolution() {
    TestDir dir(TestDir::Base::Empty, QString::fromUtf8(kFixture));
    Program p;
    for (int f = 1; f <= 4; ++f) p.addLine(f, 1.0);
    calc::clearSolution(p.t);
    QCOMPARE(dir.scalar(QStringLiteral("SELECT count(*) FROM t_rachet")).toInt(), 0);
    QVERIFY(p.t.T_rachet.isOpen());
    calc::clearSolution(p.t);  // empty: nothing happens
}

// Crop 2 has no target rows yet. completeTargets adds one row for each element with kof 0 (A, B, C
// and Z), with every value null, and the table object then shows the four rows.
void tst_Calculation::completion() {
    TestDir dir(TestDir::Base::Empty,
                QString::fromUtf8(kFixture) +
                    QStringLiteral("INSERT INTO T_kult (id_kult, name_kult) VALUES (2, 'Bare');"));
    Program p;
    p.t.ADOTable3.moveTo(1);
    calc::completeTargets(p.t);
    // One row per plain element in the element table's order; the oxide gets none.
    QCOMPARE(dir.dump(QStringLiteral(
                 "SELECT id_el, vega, cvet, rachet FROM t_konc WHERE id_kult=2 ORDER BY id_konc")),
             QStringLiteral("1|NULL|NULL|NULL\n2|NULL|NULL|NULL\n4|NULL|NULL|NULL\n5|NULL|NULL|NULL"));
    QCOMPARE(p.t.ADOTable2.recordCount(), 4);
    // A second call adds nothing, because every plain element already has a row.
    calc::completeTargets(p.t);
    QCOMPARE(dir.scalar(QStringLiteral("SELECT count(*) FROM t_konc WHERE id_kult=2")).toInt(), 4);

    // The first crop lacks only Z; its targets and results stay; a deleted row comes back empty.
    p.t.ADOTable3.moveTo(0);
    p.t.ADOTable2.first();
    // After A's row is deleted, completion recreates it empty, adds the missing Z, and leaves B's
    // and C's targets and results unchanged.
    p.t.ADOTable2.remove();  // A
    calc::completeTargets(p.t);
    QCOMPARE(
        dir.dump(QStringLiteral("SELECT id_el, vega, rachet FROM t_konc WHERE id_kult=1 ORDER BY id_el")),
        QStringLiteral("1|NULL|NULL\n2|50.0|7.0\n4|10.0|7.0\n5|NULL|NULL"));
    QVERIFY(p.t.T_Element.eof());
}

// An appended but unposted crop has no id_kult yet, so no target rows are written. Once it is
// posted as id 2, it gets its four rows.
void tst_Calculation::completionSkipsUnsavedCrop() {
    TestDir dir(TestDir::Base::Empty, QString::fromUtf8(kFixture));
    Program p;
    p.t.ADOTable3.append();
    p.t.ADOTable3.setValue(QStringLiteral("name_kult"), QStringLiteral("New"));
    calc::completeTargets(p.t);
    QCOMPARE(dir.scalar(QStringLiteral("SELECT count(*) FROM t_konc WHERE id_kult IS NULL")).toInt(), 0);
    p.t.ADOTable3.post();
    calc::completeTargets(p.t);
    QCOMPARE(dir.scalar(QStringLiteral("SELECT count(*) FROM t_konc WHERE id_kult = 2")).toInt(), 4);
}

// The shown value is target × strength / 100, rounded to two decimals: 200 × 70 / 100 = 140,
// 123.456 gives 123.46, and 0.125 gives 0.13. A null target shows 0.
void tst_Calculation::strengthColumns_data() {
    QTest::addColumn<int>("strength");
    QTest::addColumn<QVariant>("target");
    QTest::addColumn<double>("shown");
    QTest::newRow("70 % of 200") << 70 << QVariant(200.0) << 140.0;
    QTest::newRow("0 %") << 0 << QVariant(200.0) << 0.0;
    QTest::newRow("123.456 at 100 %") << 100 << QVariant(123.456) << 123.46;
    QTest::newRow("0.125 at 100 %") << 100 << QVariant(0.125) << 0.13;
    QTest::newRow("empty target") << 100 << QVariant() << 0.0;
}

void tst_Calculation::strengthColumns() {
    QFETCH(int, strength);
    QFETCH(QVariant, target);
    QFETCH(double, shown);
    TestDir dir(TestDir::Base::Empty, QString::fromUtf8(kFixture));
    Program p;
    p.t.ADOTable2.first();
    p.t.ADOTable2.edit();
    p.t.ADOTable2.setValue(QStringLiteral("vega"), target);
    p.t.ADOTable2.setValue(QStringLiteral("cvet"), target);
    p.t.ADOTable2.post();
    p.state.strength = strength;
    // The computed columns are read after refresh, once the new strength has been set.
    p.t.ADOTable2.refresh();
    QCOMPARE(p.t.ADOTable2.asFloat(QStringLiteral("vaga_calc")), shown);
    QCOMPARE(p.t.ADOTable2.asFloat(QStringLiteral("cvet_calc")), shown);
    // The strength never touches the stored results.
    QCOMPARE(dir.scalar(QStringLiteral("SELECT rachet FROM t_konc WHERE id_konc=1")).toDouble(), 7.0);
}

// The same name can be saved twice and gives headers 1 and 2, both pointing at target row 1. The
// line with a null dose is stored as 0.0, and an empty name returns false and stores no header.
void tst_Calculation::saveAndEvaluate() {
    TestDir dir(TestDir::Base::Empty, QString::fromUtf8(kFixture));
    Program p;
    p.addLine(1, 2.0);
    p.addLine(2, QVariant());
    p.addLine(3, 1.0);
    QVERIFY(calc::saveSolution(p.t, QStringLiteral("Раствор")));
    QVERIFY(calc::saveSolution(p.t, QStringLiteral("Раствор")));
    QCOMPARE(dir.dump(QStringLiteral("SELECT id_head_rar, name_rar, id_konc FROM t_head_rar")),
             QStringLiteral("1|Раствор|1\n2|Раствор|1"));
    QCOMPARE(
        dir.dump(QStringLiteral("SELECT id_head_rar, id_udobra, kol FROM t_save_rar WHERE id_head_rar=1")),
        QStringLiteral("1|1|2.0\n1|2|0.0\n1|3|1.0"));
    QVERIFY(!calc::saveSolution(p.t, QString()));
    QCOMPARE(dir.scalar(QStringLiteral("SELECT count(*) FROM t_head_rar")).toInt(), 2);

    // Evaluating the saved copy gives what calculating the working solution gives.
    calc::calculate(p.t);
    const QString calculated = dir.dump(QStringLiteral("SELECT rachet FROM t_konc ORDER BY id_konc"));
    // The results are overwritten with 99 so that only evaluateSaved can bring back the calculated
    // values for header 1.
    dir.exec(QStringLiteral("UPDATE t_konc SET rachet = 99"));
    p.t.ADOTable2.refresh();
    p.t.T_HEAD_RAR.first();
    calc::evaluateSaved(p.t);
    QCOMPARE(dir.dump(QStringLiteral("SELECT rachet FROM t_konc ORDER BY id_konc")), calculated);

    // The doses for 2.5 litres.
    p.state.litres = 2.5;
    p.t.T_save_rar.close();
    p.t.T_save_rar.open();
    QCOMPARE(p.t.T_save_rar.asFloat(QStringLiteral("kol_temp")), 5.0);

    // Deleting a header deletes its lines.
    p.t.T_HEAD_RAR.first();
    // Removing the header also removes every t_save_rar line of header 1.
    p.t.T_HEAD_RAR.remove();
    QCOMPARE(dir.scalar(QStringLiteral("SELECT count(*) FROM t_save_rar WHERE id_head_rar=1")).toInt(), 0);
}

void tst_Calculation::saveRefusesLongName() {
    TestDir dir(TestDir::Base::Empty, QString::fromUtf8(kFixture));
    Program p;
    p.addLine(1, 2.0);
    // A 51-character name throws and leaves no header, no line and an empty header table object,
    // while 50 characters are accepted.
    QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, calc::saveSolution(p.t, QString(51, QLatin1Char('x'))));
    QCOMPARE(dir.scalar(QStringLiteral("SELECT count(*) FROM t_head_rar")).toInt(), 0);
    QCOMPARE(dir.scalar(QStringLiteral("SELECT count(*) FROM t_save_rar")).toInt(), 0);
    QVERIFY(p.t.T_HEAD_RAR.isEmpty());
    QVERIFY(calc::saveSolution(p.t, QString(50, QLatin1Char('x'))));
}

void tst_Calculation::saveWithoutCropStoresNothing() {
    TestDir dir(TestDir::Base::Empty, QString::fromUtf8(kFixture) + QStringLiteral("DELETE FROM T_kult;"));
    Program p;
    // Without a crop, saving returns false, and renaming or adding a saved line stores nothing.
    QVERIFY(!calc::saveSolution(p.t, QStringLiteral("x")));
    calc::renameSolution(p.t, QStringLiteral("x"));
    calc::addSavedLine(p.t);
    QCOMPARE(dir.scalar(QStringLiteral("SELECT count(*) FROM t_head_rar")).toInt(), 0);
    QCOMPARE(dir.scalar(QStringLiteral("SELECT count(*) FROM t_save_rar")).toInt(), 0);
}

void tst_Calculation::renameOnEmptyCreatesHeader() {
    TestDir dir(TestDir::Base::Empty, QString::fromUtf8(kFixture));
    Program p;
    // Renaming with no saved solution creates a header for target row 1. Renaming to an empty
    // string then stores an empty name, which the dump shows as nothing rather than NULL.
    calc::renameSolution(p.t, QStringLiteral("Новый"));
    QCOMPARE(dir.dump(QStringLiteral("SELECT name_rar, id_konc FROM t_head_rar")), QStringLiteral("Новый|1"));
    calc::renameSolution(p.t, QString());
    QCOMPARE(dir.dump(QStringLiteral("SELECT name_rar, id_konc FROM t_head_rar")), QStringLiteral("|1"));
}

void tst_Calculation::litresCaption() {
    // The caption uses the locale's decimal separator and shows a whole number of litres without
    // decimals.
    testing_support::useCommaLocale();
    QCOMPARE(calc::litresCaption(2.5), QStringLiteral("Кол-во, г/2,5 л."));
    QCOMPARE(calc::litresCaption(1), QStringLiteral("Кол-во, г/1 л."));
    QCOMPARE(calc::litresCaption(0.1), QStringLiteral("Кол-во, г/0,1 л."));
    testing_support::useDotLocale();
    QCOMPARE(calc::litresCaption(2.5), QStringLiteral("Кол-во, г/2.5 л."));
}

QTEST_GUILESS_MAIN(tst_Calculation)
#include "tst_Calculation.moc"
