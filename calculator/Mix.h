#pragma once
// How fertilizer lines add up to element results: the one rule the calculation, the evaluation and
// the dose solver share, so that what the solver proposes is what the calculator then shows.
//
// A dose in g/l times an element's content in percent times 10 is mg/l; an oxide's content counts
// towards its plain element times the coefficient.
#include <QtGlobal>
#include <functional>
#include <vector>

#include "platform/db/DataSource.h"
#include "schema/Tables.h"

namespace calc {

// One composition row of a fertilizer as the calculation reads it.
struct CompositionRow {
    qint64 element = 0;  // the element the row names (plain or oxide)
    double content = 0;  // percent by mass
    double kof = 0;      // the oxide's coefficient (0 for a plain element)
    qint64 plain = 0;    // the plain element the oxide counts towards (0 for a plain element)
};
using Composition = std::vector<CompositionRow>;

// Adds what `dose` of a fertilizer with `composition` gives to each target element, to `sum` (one
// per element of `elements`), row by row in the composition's order. Results are bit-identical
// only when the lines and rows come in the same order, which is why everything goes through here.
void addContribution(const Composition& composition, double dose, const std::vector<qint64>& elements,
                     std::vector<double>& sum);

// The results of `doses` (one per line of `lines`) as the calculation gives them: line by line, a
// line without a dose adding nothing, each sum rounded to 4 places.
std::vector<double> resultsOf(const std::vector<Composition>& lines, const std::vector<double>& doses,
                              const std::vector<qint64>& elements);

// A strength column's value: a target in mg/l at `strength` percent, as the "В…%" and "Ц…%"
// columns show it.
double scaledTarget(double target, int strength);

// The composition view follows the lines of `master` (the working solution or a saved one).
void linkComposition(schema::Tables& t, platform::db::DataSource& master);
// The composition view's rows for the current line, in order.
Composition readComposition(schema::Tables& t);
// Visits every line of `lines` (the working solution or a saved one, shown by `master`) in order,
// with the composition view linked to `master`: `visit` reads the current line and its
// readComposition(). A pending edit of the lines is posted first; they keep their current row.
void forEachLine(schema::Tables& t, platform::db::Dataset& lines, platform::db::DataSource& master,
                 const std::function<void()>& visit);
// The element of every target row of the current crop, in the grid's order.
std::vector<qint64> targetElements(schema::Tables& t);

}  // namespace calc
