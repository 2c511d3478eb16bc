// Stock solutions: which tank each fertilizer goes to (plain and oxide rows, through the element and
// coefficient tables), grams per tank, the EC estimate against a hand computation, and both
// sources, the working solution and the selected saved solution.
#include <QtTest>
#include <cmath>

#include "calculator/Calculation.h"
#include "calculator/StockPlan.h"
#include "schema/Tables.h"
#include "tests/calculator/StockFixture.h"
#include "tests/support/CalculatorTables.h"
#include "tests/support/TestDir.h"

using testing_support::TestDir;

namespace {

struct Program : testing_support::CalculatorTables {
    // The working solution whose EC is computed by hand below.
    void mixTomato() {
        addLine(1, 0.8);
        addLine(2, 0.2);
        addLine(3, 0.5);
        addLine(4, 0.3);
    }
    calc::StockPlan plan(calc::StockSource source = calc::StockSource::Working, int strength = 100) {
        return calc::readStockPlan(t, source, strength, state.litres);
    }
    void selectCrop(int row) { t.ADOTable3.moveTo(row); }
};

const calc::ElementResult* element(const calc::StockPlan& plan, const QString& symbol) {
    for (const calc::ElementResult& e : plan.elements)
        if (e.symbol == symbol) return &e;
    return nullptr;
}

}  // namespace

class tst_StockSolutions : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { testing_support::useCommaLocale(); }
    void tankRule_data();
    void tankRule();
    void gramsPerTank_data();
    void gramsPerTank();
    void ecAgainstHandComputation();
    void ecRule_data();
    void ecRule();
    void noEcData_data();
    void noEcData();
    void bothSources();
    void readingWritesNothing();
    void nothingToPrint();
};

// Each fertilizer alone in the working solution: the tank the rule gives and whether it is marked.
void tst_StockSolutions::tankRule_data() {
    QTest::addColumn<int>("fertilizer");
    QTest::addColumn<QString>("tank");
    QTest::addColumn<bool>("conflict");
    QTest::newRow("Ca only (with N)") << 1 << "A" << false;
    QTest::newRow("P only (with K)") << 2 << "B" << false;
    QTest::newRow("S only (with Mg)") << 3 << "B" << false;
    QTest::newRow("neutral (N, K)") << 4 << "B" << false;
    QTest::newRow("gypsum-like: Ca and S") << 5 << "A" << true;
    QTest::newRow("oxide only: CaO") << 6 << "A" << false;
    QTest::newRow("oxide only: P2O5") << 7 << "B" << false;
    QTest::newRow("oxide only: SO3") << 8 << "B" << false;
    QTest::newRow("oxides CaO and P2O5") << 9 << "A" << true;
    QTest::newRow("Ca with the oxide SO3") << 15 << "A" << true;
    QTest::newRow("no composition") << 10 << "B" << false;
    QTest::newRow("a Ca row of 0 % holds no calcium") << 11 << "B" << false;
    QTest::newRow("sulfur alone") << 12 << "B" << false;
    QTest::newRow("phosphorus alone") << 13 << "B" << false;
    QTest::newRow("an oxide without a coefficient") << 14 << "B" << false;
}

void tst_StockSolutions::tankRule() {
    QFETCH(int, fertilizer);
    QFETCH(QString, tank);
    QFETCH(bool, conflict);
    TestDir dir(TestDir::Base::Empty, stock_test::fixture());
    Program p;
    p.addLine(fertilizer, 0.5);
    const calc::StockPlan plan = p.plan();
    QCOMPARE(plan.lines.size(), size_t(1));
    QCOMPARE(calc::tankName(plan.lines[0].tank), tank);
    QCOMPARE(calc::tankName(plan.lines[0].rule.tank), tank);
    QCOMPARE(plan.lines[0].rule.conflict, conflict);
    // A switch by the user is the other tank, and back.
    QCOMPARE(calc::tankName(calc::otherTank(plan.lines[0].tank)), QString(tank == "A" ? "B" : "A"));
    QCOMPARE(calc::otherTank(calc::otherTank(plan.lines[0].tank)), plan.lines[0].tank);
}

void tst_StockSolutions::gramsPerTank_data() {
    QTest::addColumn<double>("dose");
    QTest::addColumn<int>("factor");
    QTest::addColumn<double>("litres");
    QTest::addColumn<double>("grams");
    QTest::newRow("100x, 10 l") << 0.865 << 100 << 10.0 << 865.0;
    QTest::newRow("200x, 0.5 l") << 0.0215 << 200 << 0.5 << 2.15;
    QTest::newRow("to 2 places, half up") << 0.00125 << 10 << 1.0 << 0.01;
    QTest::newRow("below a hundredth") << 0.0004 << 10 << 1.0 << 0.0;
    QTest::newRow("500x, 1000 l") << 0.25 << 500 << 1000.0 << 125000.0;
}

void tst_StockSolutions::gramsPerTank() {
    QFETCH(double, dose);
    QFETCH(int, factor);
    QFETCH(double, litres);
    QFETCH(double, grams);
    QCOMPARE(calc::gramsPerTank(dose, {factor, litres}), grams);
}

// 0.8 g/l of 16.972 % Ca, 0.2 g/l of 28.731 % K with 0.3 g/l of 38.672 % K, 0.5 g/l of 9.861 % Mg:
//   K  = 57.462 + 116.016 = 173.478 mg/l -> 173.478 / 39.098 = 4.43700 meq/l
//   Ca = 135.776 mg/l                     -> 135.776 / 20.039 = 6.77559 meq/l
//   Mg = 49.305 mg/l                      ->  49.305 / 12.153 = 4.05702 meq/l
//   EC = 0.1 x 15.26962 = 1.526962 -> 1.53 mS/cm
void tst_StockSolutions::ecAgainstHandComputation() {
    TestDir dir(TestDir::Base::Empty, stock_test::fixture());
    Program p;
    p.mixTomato();
    const calc::StockPlan plan = p.plan();
    QCOMPARE(element(plan, "K")->result.value_or(-1), 173.478);
    QCOMPARE(element(plan, "Ca")->result.value_or(-1), 135.776);
    QCOMPARE(element(plan, "Mg")->result.value_or(-1), 49.305);
    QCOMPARE(plan.ec.value_or(-1), 1.53);
    QCOMPARE(calc::ecText(plan.ec), QStringLiteral("EC ≈ 1,53 мСм/см"));
}

// The rule on its own: first row per element, a cation without a result adds nothing, round half up.
void tst_StockSolutions::ecRule_data() {
    using Results = std::vector<calc::ElementResult>;
    QTest::addColumn<Results>("results");
    QTest::addColumn<double>("ec");
    const auto r = [](const char* symbol, double mg) {
        calc::ElementResult e;
        e.symbol = QString::fromLatin1(symbol);
        e.result = mg;
        return e;
    };
    // 39.098 mg/l K is 1 meq/l; 20.039 Ca and 12.153 Mg likewise.
    QTest::newRow("one meq of each") << Results{r("K", 39.098), r("Ca", 20.039), r("Mg", 12.153)} << 0.3;
    QTest::newRow("anions and micro elements do not count")
        << Results{r("N", 500), r("S", 300), r("Fe", 3), r("Ca", 200.39)} << 1.0;
    QTest::newRow("only the first row of an element") << Results{r("K", 390.98), r("K", 9999)} << 1.0;
    QTest::newRow("a cation without a result adds nothing")
        << Results{r("K", 195.49), calc::ElementResult{QStringLiteral("Ca"), 0, 0, std::nullopt}} << 0.5;
    QTest::newRow("to 2 places, up") << Results{r("K", 39.098 * 12.36)} << 1.24;
    QTest::newRow("to 2 places, down") << Results{r("K", 39.098 * 12.34)} << 1.23;
    QTest::newRow("all three 0") << Results{r("K", 0), r("Ca", 0), r("Mg", 0)} << 0.0;
}

void tst_StockSolutions::ecRule() {
    using Results = std::vector<calc::ElementResult>;
    QFETCH(Results, results);
    QFETCH(double, ec);
    const std::optional<double> got = calc::estimateEc(results);
    QVERIFY(got);
    QCOMPARE(*got, ec);
}

void tst_StockSolutions::noEcData_data() {
    QTest::addColumn<int>("crop");
    QTest::addColumn<bool>("lines");
    QTest::newRow("an empty working solution") << 0 << false;
    QTest::newRow("a crop without K, Ca or Mg targets") << 1 << true;
}

void tst_StockSolutions::noEcData() {
    QFETCH(int, crop);
    QFETCH(bool, lines);
    TestDir dir(TestDir::Base::Empty, stock_test::fixture());
    Program p;
    if (lines) p.mixTomato();
    p.selectCrop(crop);
    const calc::StockPlan plan = p.plan();
    QVERIFY(!plan.ec);
    QCOMPARE(calc::ecText(plan.ec), QStringLiteral("EC: нет данных"));
}

// The working solution and the selected saved solution give their own lines, names, doses and
// results; the results are those the calculator then stores for that source.
void tst_StockSolutions::bothSources() {
    TestDir dir(TestDir::Base::Empty, stock_test::fixture());
    Program p;
    p.mixTomato();
    const calc::StockPlan working = p.plan(calc::StockSource::Working, 70);
    const calc::StockPlan saved = p.plan(calc::StockSource::Saved, 70);

    QCOMPARE(working.crop, QStringLiteral("Томат"));
    QVERIFY(working.solution.isEmpty());
    QCOMPARE(working.lines.size(), size_t(4));
    QCOMPARE(working.lines[0].name, QStringLiteral("Кальциевая селитра"));
    QCOMPARE(working.lines[0].dose, 0.8);
    QCOMPARE(saved.solution, QStringLiteral("Салат A"));
    QCOMPARE(saved.lines.size(), size_t(2));
    QCOMPARE(saved.lines[1].name, QStringLiteral("Гипс"));
    QCOMPARE(saved.lines[1].dose, 0.2);
    QCOMPARE(saved.lines[1].tank, calc::Tank::A);
    QVERIFY(saved.lines[1].rule.conflict);
    // 0.3 g/l of 38.672 % K is 116.016 mg/l, 0.2 g/l of 23.28 % Ca 46.56 mg/l:
    // 0.1 x (2.96731 + 2.32347) = 0.529 -> 0.53.
    QCOMPARE(saved.ec.value_or(-1), 0.53);
    QCOMPARE(working.ec.value_or(-1), 1.53);

    // Targets at the strength, as the strength columns show them.
    QCOMPARE(element(working, "N")->vega, 105.0);
    QCOMPARE(element(working, "N")->cvet, 140.0);

    const auto stored = [&] {
        std::vector<double> out;
        for (int i = 0; i < p.t.ADOTable2.recordCount(); ++i)
            out.push_back(p.t.fields.ADOTable2.rachet.valueAt(i).toDouble());
        return out;
    };
    const auto results = [](const calc::StockPlan& plan) {
        std::vector<double> out;
        for (const calc::ElementResult& e : plan.elements) out.push_back(e.result.value_or(-1));
        return out;
    };
    calc::calculate(p.t);
    QCOMPARE(results(working), stored());
    calc::evaluateSaved(p.t);
    QCOMPARE(results(saved), stored());
}

// Reading leaves the database and the calculator's current rows as they were.
void tst_StockSolutions::readingWritesNothing() {
    TestDir dir(TestDir::Base::Empty, stock_test::fixture());
    Program p;
    p.mixTomato();
    p.t.T_rachet.moveTo(2);
    p.t.T_save_rar.moveTo(1);
    const QString before = dir.dump(QStringLiteral("SELECT * FROM t_konc ORDER BY id_konc"));
    p.plan(calc::StockSource::Working);
    p.plan(calc::StockSource::Saved);
    QCOMPARE(p.t.T_rachet.recNo(), 2);
    QCOMPARE(p.t.T_save_rar.recNo(), 1);
    QCOMPARE(dir.dump(QStringLiteral("SELECT * FROM t_konc ORDER BY id_konc")), before);
}

void tst_StockSolutions::nothingToPrint() {
    TestDir dir(TestDir::Base::Empty, stock_test::fixture());
    Program p;
    const calc::StockPlan empty = p.plan();
    QVERIFY(empty.lines.empty());
    for (const calc::ElementResult& e : empty.elements) QVERIFY(!e.result);
    QVERIFY_THROWS_EXCEPTION(calc::StockError, calc::requireLines(empty));
    // A crop without saved solutions has none selected.
    p.selectCrop(1);
    QVERIFY_THROWS_EXCEPTION(calc::StockError, calc::requireLines(p.plan(calc::StockSource::Saved)));
    p.selectCrop(0);
    calc::requireLines(p.plan(calc::StockSource::Saved));
}

QTEST_GUILESS_MAIN(tst_StockSolutions)
#include "tst_StockSolutions.moc"
