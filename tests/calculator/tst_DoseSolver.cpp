// The dose solver: the non-negative least-squares core, the doses it proposes on problems whose
// optimum is known, and the way round through the tables (propose, apply, calculate).
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>

#include "calculator/Calculation.h"
#include "calculator/DosePlan.h"
#include "calculator/Nnls.h"
#include "schema/Tables.h"
#include "tests/support/CalculatorTables.h"
#include "tests/support/TestDir.h"

using testing_support::TestDir;

namespace {

// Element ids of the small problems: A = 1, B = 2, C = 4 plain; OX = 3, an oxide counting towards
// B with 0.5.
constexpr qint64 A = 1, B = 2, OX = 3, C = 4;

calc::CompositionRow plain(qint64 element, double percent) { return {element, percent, 0, 0}; }
calc::CompositionRow oxide(double percent) { return {OX, percent, 0.5, B}; }

using Lines = std::vector<calc::Composition>;
using Numbers = std::vector<double>;

calc::DoseProblem problem(Lines lines, Numbers targets) {
    calc::DoseProblem p;
    p.lines = std::move(lines);
    p.elements = {A, B, C};
    p.targets = std::move(targets);
    return p;
}

// The smallest misfit over a grid of two doses in [0, limit].
double gridOptimum(const calc::DoseProblem& p, double limit, double step) {
    double best = INFINITY;
    for (double d1 = 0; d1 <= limit; d1 += step)
        for (double d2 = 0; d2 <= limit; d2 += step) {
            std::vector<double> sum(p.elements.size(), 0.0);
            calc::addContribution(p.lines[0], d1, p.elements, sum);
            calc::addContribution(p.lines[1], d2, p.elements, sum);
            best = std::min(best, calc::relativeMisfit(sum, p.targets));
        }
    return best;
}

// Elements A (1), B (2), OX (3, towards B with 0.5), C (4); a crop with targets for A, B and C
// (vega 120 / 40 / 0, cvet 90 / 60 / 15) and D, which no fertilizer carries (10 / 10); fertilizers with
// awkward contents so that the results are far from round numbers.
const char* kFixture = R"(
INSERT INTO t_kof (id_kof, name_kof, kof, id_element) VALUES (1, 'OX -> B', 0.4364, 2);
INSERT INTO T_element (id_element, Smallname_element, fullname_element, kof, id_kof) VALUES
  (1, 'A', 'Alpha', 0, NULL), (2, 'B', 'Beta', 0, NULL), (3, 'OX', 'Oxide', 1, 1), (4, 'C', 'Gamma', 0, NULL),
  (5, 'D', 'Delta', 0, NULL);
INSERT INTO t_udobra (id_udobra, name_udobra) VALUES (1, 'F1'), (2, 'F2'), (3, 'F3'), (4, 'F4');
INSERT INTO T_sostav_udobra (id_element, id_udobra, kol_element) VALUES
  (1, 1, 13.7), (3, 1, 3.1), (3, 2, 52), (1, 2, 4.45), (4, 3, 17.3), (1, 3, 0.7), (2, 4, 9.9);
INSERT INTO T_kult (id_kult, name_kult, ph) VALUES (1, 'Crop', '6');
INSERT INTO t_konc (id_konc, vega, cvet, id_kult, id_el, rachet) VALUES
  (1, 120, 90, 1, 1, NULL), (2, 40, 60, 1, 2, NULL), (3, 0, 15, 1, 4, NULL), (4, 10, 10, 1, 5, NULL);
)";

using Program = testing_support::CalculatorTables;

}  // namespace

class tst_DoseSolver : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void nnlsMeetsOptimalityConditions();
    void knownOptima_data();
    void knownOptima();
    void optimalAgainstGrid();
    void nothingToFit_data();
    void nothingToFit();
    void proposeApplyCalculate_data();
    void proposeApplyCalculate();
    void applyRefusesChangedSolution();
};

// For random problems of the size growers use and larger, the answer satisfies the conditions that
// characterise the optimum: x >= 0, no descent for a variable at 0, a zero gradient for the others.
void tst_DoseSolver::nnlsMeetsOptimalityConditions() {
    QRandomGenerator rng(20261213);
    for (int run = 0; run < 200; ++run) {
        const int m = 1 + int(rng.bounded(20)), n = 1 + int(rng.bounded(35));
        Eigen::MatrixXd a(m, n);
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < n; ++j)
                a(i, j) = rng.bounded(3) == 0 ? 0.0 : rng.generateDouble() * 2;  // sparse like compositions
        if (run % 7 == 0) a.col(n - 1) = a.col(0);                               // identical fertilizers
        Eigen::VectorXd b(m);
        for (int i = 0; i < m; ++i) b[i] = rng.generateDouble() * 2 - 0.2;
        const Eigen::VectorXd x = calc::solveNonNegative(a, b);
        const Eigen::VectorXd g = a.transpose() * (a * x - b);
        const double tol = 1e-9 * (1 + a.norm() * b.norm());
        for (int j = 0; j < n; ++j) {
            QVERIFY2(x[j] >= 0, qPrintable(QStringLiteral("run %1: x[%2] = %3").arg(run).arg(j).arg(x[j])));
            if (x[j] > 0)
                QVERIFY2(std::abs(g[j]) <= tol,
                         qPrintable(QStringLiteral("run %1: g[%2] = %3").arg(run).arg(j).arg(g[j])));
            else
                QVERIFY2(g[j] >= -tol,
                         qPrintable(QStringLiteral("run %1: g[%2] = %3").arg(run).arg(j).arg(g[j])));
        }
    }
}

void tst_DoseSolver::knownOptima_data() {
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<Numbers>("targets");
    QTest::addColumn<Numbers>("doses");
    QTest::addColumn<Numbers>("results");
    // 10 % A at 1 g/l is 100 mg/l A.
    QTest::newRow("exact fit") << Lines{{plain(A, 10)}, {plain(B, 20)}} << Numbers{100, 50, 0}
                               << Numbers{1, 0.25} << Numbers{100, 50, 0};
    QTest::newRow("fertilizer of an unfitted element gets 0")
        << Lines{{plain(A, 10)}, {plain(C, 10)}} << Numbers{100, 0, 0} << Numbers{1, 0} << Numbers{100, 0, 0};
    // Unconstrained the second dose would be -0.5; held at 0, (2d - 1)^2 + (d - 1)^2 is least at 0.6.
    QTest::newRow("a dose that must be 0") << Lines{{plain(A, 10), plain(B, 10)}, {plain(A, 10)}}
                                           << Numbers{50, 100, 0} << Numbers{0.6, 0} << Numbers{60, 60, 0};
    // One fertilizer for two targets: (d - 1)^2 + (d / 2 - 1)^2 is least at 1.2.
    QTest::newRow("over-determined") << Lines{{plain(A, 10), plain(B, 10)}} << Numbers{100, 200, 0}
                                     << Numbers{1.2} << Numbers{120, 120, 0};
    // 20 % oxide towards B with 0.5: 100 mg/l B per g/l.
    QTest::newRow("oxide form") << Lines{{oxide(20)}} << Numbers{0, 50, 0} << Numbers{0.5}
                                << Numbers{0, 50, 0};
    QTest::newRow("plain and oxide rows of one fertilizer")
        << Lines{{plain(B, 10), oxide(20)}, {plain(A, 5)}} << Numbers{100, 100, 0} << Numbers{0.5, 2}
        << Numbers{100, 100, 0};
    // The same fertilizer twice: any split is optimal; the first line takes it all.
    QTest::newRow("ties") << Lines{{plain(A, 10)}, {plain(A, 10)}} << Numbers{100, 0, 0} << Numbers{1, 0}
                          << Numbers{100, 0, 0};
    QTest::newRow("doses rounded to 4 places, results as calculated")
        << Lines{{plain(A, 30)}} << Numbers{100, 0, 0} << Numbers{0.3333} << Numbers{99.99, 0, 0};
    QTest::newRow("three fertilizers, three targets")
        << Lines{{plain(A, 10), plain(C, 5)}, {plain(B, 20)}, {plain(C, 10)}} << Numbers{100, 40, 80}
        << Numbers{1, 0.2, 0.3} << Numbers{100, 40, 80};
}

void tst_DoseSolver::knownOptima() {
    QFETCH(Lines, lines);
    QFETCH(Numbers, targets);
    QFETCH(Numbers, doses);
    QFETCH(Numbers, results);
    const calc::DoseSolution s = calc::solveDoses(problem(lines, targets));
    QCOMPARE(s.doses, doses);
    QCOMPARE(s.results, results);
}

// On a two-fertilizer mix with no exact fit, no point of a fine grid does better than the rounded
// answer (beyond what rounding the doses to 4 places can cost).
void tst_DoseSolver::optimalAgainstGrid() {
    const calc::DoseProblem p = problem(
        {{plain(A, 12), plain(B, 3), plain(C, 7)}, {plain(A, 2), oxide(35), plain(C, 1)}}, {140, 90, 60});
    const calc::DoseSolution s = calc::solveDoses(p);
    QVERIFY(s.doses[0] > 0 && s.doses[1] > 0);
    const double solved = calc::relativeMisfit(s.results, p.targets);
    const double grid = gridOptimum(p, 3, 0.002);
    QVERIFY2(solved <= grid + 1e-6, qPrintable(QStringLiteral("solver %1, grid %2").arg(solved).arg(grid)));
    // And no neighbour of the answer in the last place is better.
    for (double d1 : {-1e-4, 0.0, 1e-4})
        for (double d2 : {-1e-4, 0.0, 1e-4}) {
            std::vector<double> sum(3, 0.0);
            calc::addContribution(p.lines[0], s.doses[0] + d1, p.elements, sum);
            calc::addContribution(p.lines[1], s.doses[1] + d2, p.elements, sum);
            QVERIFY(calc::relativeMisfit(sum, p.targets) >= solved - 1e-7);
        }
}

void tst_DoseSolver::nothingToFit_data() {
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<Numbers>("targets");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty working solution") << Lines{} << Numbers{100, 0, 0} << "Рабочий раствор пуст";
    QTest::newRow("no target above 0")
        << Lines{{plain(A, 10)}} << Numbers{0, 0, -5} << "нет целевых значений";
    QTest::newRow("no fertilizer carries a targeted element")
        << Lines{{plain(C, 10)}, {}} << Numbers{100, 50, 0} << "Ни одно удобрение";
}

void tst_DoseSolver::nothingToFit() {
    QFETCH(Lines, lines);
    QFETCH(Numbers, targets);
    QFETCH(QString, message);
    try {
        calc::solveDoses(problem(lines, targets));
        QFAIL("no error");
    } catch (const calc::DoseError& e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
}

// Through the tables: the proposal's results are what the calculator then writes, to the last
// digit, for either phase and any strength.
void tst_DoseSolver::proposeApplyCalculate_data() {
    QTest::addColumn<int>("phase");
    QTest::addColumn<int>("strength");
    QTest::newRow("Вега 100 %") << int(calc::Phase::Vega) << 100;
    QTest::newRow("Цвет 100 %") << int(calc::Phase::Cvet) << 100;
    QTest::newRow("Цвет 73 %") << int(calc::Phase::Cvet) << 73;
}

void tst_DoseSolver::proposeApplyCalculate() {
    QFETCH(int, phase);
    QFETCH(int, strength);
    TestDir dir(TestDir::Base::Empty, QString::fromUtf8(kFixture));
    Program p;
    p.state.strength = strength;
    for (qint64 f : {1, 2, 3, 4}) p.addLine(f, QVariant());

    const calc::DoseProposal proposal = calc::proposeDoses(p.t, calc::Phase(phase), strength);
    QCOMPARE(proposal.fertilizers.size(), size_t(4));
    QCOMPARE(proposal.fertilizers[0].name, QStringLiteral("F1"));
    QCOMPARE(proposal.elements.size(), size_t(4));
    QCOMPARE(proposal.elements[0].name, QStringLiteral("A"));
    const double base[2][4] = {{120, 40, 0, 10}, {90, 60, 15, 10}};
    for (size_t e = 0; e < 4; ++e) {
        const double target = base[phase][e] / 100 * strength;
        QCOMPARE(proposal.elements[e].target, std::round(target * 100) / 100);
        QCOMPARE(proposal.elements[e].deviation.has_value(), target > 0);
    }
    // D is missing altogether: 100 % below its target, not -99,99 %.
    QCOMPARE(proposal.elements[3].result, 0.0);
    QCOMPARE(*proposal.elements[3].deviation, -100.0);

    calc::applyDoses(p.t, proposal);
    for (const calc::DoseLine& l : proposal.fertilizers)
        QCOMPARE(
            dir.scalar(QStringLiteral("SELECT kol FROM t_rachet WHERE id_rachet=%1").arg(l.line)).toDouble(),
            l.dose);
    const int els[4] = {1, 2, 4, 5};
    for (size_t e = 0; e < 4; ++e)
        QCOMPARE(
            dir.scalar(QStringLiteral("SELECT rachet FROM t_konc WHERE id_el=%1").arg(els[e])).toDouble(),
            proposal.elements[e].result);
    // A fresh calculation over the stored doses changes nothing.
    calc::calculate(p.t);
    for (size_t e = 0; e < 4; ++e)
        QCOMPARE(
            dir.scalar(QStringLiteral("SELECT rachet FROM t_konc WHERE id_el=%1").arg(els[e])).toDouble(),
            proposal.elements[e].result);
}

void tst_DoseSolver::applyRefusesChangedSolution() {
    TestDir dir(TestDir::Base::Empty, QString::fromUtf8(kFixture));
    Program p;
    p.addLine(1, 0.5);
    p.addLine(2, 0.5);
    const calc::DoseProposal proposal = calc::proposeDoses(p.t, calc::Phase::Vega, 100);
    p.addLine(3, 0.5);
    QVERIFY_THROWS_EXCEPTION(calc::DoseError, calc::applyDoses(p.t, proposal));
    QCOMPARE(dir.scalar(QStringLiteral("SELECT group_concat(kol) FROM t_rachet")).toString(),
             QStringLiteral("0.5,0.5,0.5"));
    QVERIFY(dir.scalar(QStringLiteral("SELECT rachet FROM t_konc WHERE id_el=1")).isNull());
}

QTEST_GUILESS_MAIN(tst_DoseSolver)
#include "tst_DoseSolver.moc"
