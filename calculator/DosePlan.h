#pragma once
// The dose solver: the non-negative doses of the working solution's fertilizers that bring the
// current crop's results closest to its targets of one phase, in relative terms:
//
//     minimise  sum over targeted elements e of ((c_e(d) - t_e) / t_e)^2,  d >= 0,
//
// where c_e is the calculator's own contribution rule and t_e a target above 0 at the slider's
// strength. Elements without a target above 0 are shown, not fitted. Doses are rounded to 4
// places, and the results shown are those the calculator gives for the rounded doses.
#include <QString>
#include <optional>
#include <vector>

#include "calculator/Mix.h"
#include "platform/Errors.h"
#include "schema/Tables.h"

namespace calc {

enum class Phase { Vega, Cvet };

// Why there are no doses to propose or to write: an empty working solution, no targets, no
// fertilizer that carries a targeted element, or lines changed since the proposal.
class DoseError : public platform::Error {
  public:
    using platform::Error::Error;
};

// The problem as numbers, with nothing of the tables.
struct DoseProblem {
    std::vector<Composition> lines;  // each working-solution line's fertilizer
    std::vector<qint64> elements;    // the target rows' elements, in the grid's order
    std::vector<double> targets;     // their targets in mg/l at the strength (0: not fitted)
};

struct DoseSolution {
    std::vector<double> doses;    // g/l per line, rounded to 4 places
    std::vector<double> results;  // mg/l per target row for those doses, rounded as calculated
};

// Throws DoseError.
DoseSolution solveDoses(const DoseProblem& problem);

// The objective above for `results` against `targets`.
double relativeMisfit(const std::vector<double>& results, const std::vector<double>& targets);

struct DoseLine {
    qint64 line = 0;  // the working-solution line
    QString name;
    double dose = 0;
};
struct ElementFit {
    QString name;
    double target = 0;
    double result = 0;
    std::optional<double> deviation;  // in %, for a fitted element
};
struct DoseProposal {
    std::vector<DoseLine> fertilizers;
    std::vector<ElementFit> elements;
};

// "Подобрать": posts a pending dose of the working solution, reads it and the current crop's
// targets of `phase` at `strength` percent, and solves. Throws DoseError.
DoseProposal proposeDoses(schema::Tables& t, Phase phase, int strength);

// "Применить": writes the doses into the working solution's lines in one transaction, then
// calculates as "Рассчитать >>" does. Refuses (DoseError) when the working solution no longer
// has the proposal's lines.
void applyDoses(schema::Tables& t, const DoseProposal& proposal);

}  // namespace calc
