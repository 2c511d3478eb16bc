/*
 * Turns the working solution and the current crop's targets of one phase into proposed doses, then
 * writes them back. proposeDoses collects each line's composition through forEachLine and the
 * scaled targets into a DoseProblem. solveDoses divides each column by the targets and hands the
 * matrix to solveNonNegative, then re-evaluates the rounded doses with resultsOf so the shown
 * results match what calculate() will give. applyDoses checks that the lines still match the
 * proposal by key and order, writes the doses in one transaction, then runs calculate().
 */
#include "calculator/DosePlan.h"

#include <Eigen/Core>
#include <cmath>

#include "calculator/Atomically.h"
#include "calculator/Calculation.h"
#include "calculator/Nnls.h"
#include "calculator/Rounding.h"

namespace calc {

using platform::db::Dataset;

namespace {

// The working solution's line keys in table order; applyDoses compares them with the proposal's,
// so an added, removed or reordered line counts as a change.
std::vector<qint64> lineKeys(schema::Tables& t) {
    std::vector<qint64> keys;
    Dataset& lines = t.T_rachet;
    lines.first();
    while (!lines.eof()) {
        keys.push_back(t.fields.T_rachet.id_rachet.asInteger());
        lines.next();
    }
    return keys;
}

const QString& emptySolutionMessage() {
    static const QString text = QStringLiteral(
        "Рабочий раствор пуст: добавьте в него удобрения кнопкой \">\" и подберите дозы снова.");
    return text;
}

}  // namespace

// Only elements with a target above 0 add to the total; for a target of 200 and a result of 150, r
// is -0.25 and adds 0.0625.
double relativeMisfit(const std::vector<double>& results, const std::vector<double>& targets) {
    double total = 0;
    for (size_t e = 0; e < targets.size(); ++e)
        if (targets[e] > 0) {
            const double r = (results[e] - targets[e]) / targets[e];
            total += r * r;
        }
    return total;
}

DoseSolution solveDoses(const DoseProblem& p) {
    if (p.lines.empty()) throw DoseError(emptySolutionMessage());
    std::vector<Eigen::Index> fitted;
    // Each fitted element becomes one matrix row, and fitted maps that row back to its index in
    // targets and elements.
    for (size_t e = 0; e < p.targets.size(); ++e)
        if (p.targets[e] > 0) fitted.push_back(Eigen::Index(e));
    if (fitted.empty())
        throw DoseError(
            QStringLiteral("У культуры нет целевых значений выше нуля для этой фазы: подбирать "
                           "дозы не к чему."));

    // Column j: what 1 g/l of line j gives to each fitted element, divided by its target, so that
    // every element weighs by its relative deviation; the right-hand side is then all ones.
    const auto rows = Eigen::Index(fitted.size());
    const auto cols = Eigen::Index(p.lines.size());
    Eigen::MatrixXd a(rows, cols);
    std::vector<double> unit(p.elements.size());
    // A column is the line's contribution at 1 g/l, since addContribution is linear in the dose: a
    // line giving 50 mg/l of an element whose target is 200 puts 0.25 in that row.
    for (Eigen::Index j = 0; j < cols; ++j) {
        std::fill(unit.begin(), unit.end(), 0.0);
        addContribution(p.lines[size_t(j)], 1.0, p.elements, unit);
        for (Eigen::Index r = 0; r < rows; ++r) {
            const auto e = size_t(fitted[size_t(r)]);
            a(r, j) = unit[e] / p.targets[e];
        }
    }
    // An all-zero matrix means no line carries any fitted element, so every choice of doses would
    // fit equally badly.
    if (a.cwiseAbs().maxCoeff() == 0)
        throw DoseError(
            QStringLiteral("Ни одно удобрение рабочего раствора не содержит элементов, для "
                           "которых у культуры задана цель в этой фазе."));

    // Fitting a·d to all ones makes each residual c_e(d)/t_e − 1, which is the relative deviation
    // the objective squares.
    const Eigen::VectorXd d = solveNonNegative(a, Eigen::VectorXd::Ones(rows));
    DoseSolution s;
    s.doses.resize(p.lines.size());
    for (size_t j = 0; j < s.doses.size(); ++j) {
        // A tiny negative value can round to -0; the comparison is true for -0 as well, so a plain
        // 0 is stored.
        const double dose = roundToPlaces(d[Eigen::Index(j)], 4);
        s.doses[j] = dose == 0 ? 0.0 : dose;  // no "-0"
    }
    // Results come from the rounded doses, not from d, so they equal what calculate() writes for
    // these doses.
    s.results = resultsOf(p.lines, s.doses, p.elements);
    return s;
}

DoseProposal proposeDoses(schema::Tables& t, Phase phase, int strength) {
    DoseProblem problem;
    DoseProposal proposal;
    const auto& line = t.fields.T_rachet;
    // One pass collects both the compositions and the line keys, so problem.lines[j] and
    // proposal.fertilizers[j] describe the same line.
    forEachLine(t, t.T_rachet, t.DS_rachet, [&] {
        problem.lines.push_back(readComposition(t));
        proposal.fertilizers.push_back({line.id_rachet.asInteger(), line.name.asString(), 0});
    });
    if (problem.lines.empty()) throw DoseError(emptySolutionMessage());

    const auto& konc = t.fields.ADOTable2;
    const platform::db::Field target = phase == Phase::Vega ? konc.vega : konc.cvet;
    problem.elements = targetElements(t);
    // Targets are read by row position, the same order targetElements uses, so targets[i] belongs
    // to elements[i].
    for (int i = 0; i < int(problem.elements.size()); ++i) {
        problem.targets.push_back(scaledTarget(target.valueAt(i).toDouble(), strength));
        proposal.elements.push_back({konc.name_el.valueAt(i).toString(), problem.targets.back(), 0, {}});
    }

    const DoseSolution s = solveDoses(problem);
    for (size_t j = 0; j < s.doses.size(); ++j) proposal.fertilizers[j].dose = s.doses[j];
    for (size_t e = 0; e < s.results.size(); ++e) {
        ElementFit& fit = proposal.elements[e];
        fit.result = s.results[e];
        // Rounded by magnitude: the round-to-places of doses moves a negative half towards zero,
        // which would show a missing element as -99,99 %.
        if (fit.target > 0) {
            // A target of 200 and a result of 150 gives -25 %; a fitted element that no line
            // carries shows exactly -100 %.
            const double percent = (fit.result - fit.target) / fit.target * 100;
            fit.deviation = std::copysign(roundToPlaces(std::abs(percent), 2), percent);
        }
    }
    return proposal;
}

void applyDoses(schema::Tables& t, const DoseProposal& proposal) {
    Dataset& lines = t.T_rachet;
    // Posting first lets a pending new line take part in the key comparison.
    if (lines.modified()) lines.post();
    std::vector<qint64> proposed;
    for (const DoseLine& l : proposal.fertilizers) proposed.push_back(l.line);
    if (lineKeys(t) != proposed)
        throw DoseError(
            QStringLiteral("Рабочий раствор изменился после подбора: нажмите «Подобрать» ещё раз."));
    atomically(t, {&lines}, [&] {
        lines.first();
        // The lines are walked in the order lineKeys read them, which the check just matched to
        // the proposal, so each dose lands on its own line.
        for (const DoseLine& l : proposal.fertilizers) {
            lines.edit();
            t.fields.T_rachet.kol.setValue(l.dose);
            lines.post();
            lines.next();
        }
    });
    // calculate() runs its own transaction after this one has committed, so a failure there still
    // leaves the new doses written.
    calculate(t);
}

}  // namespace calc
