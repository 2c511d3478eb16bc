/*
 * Implements the contribution rule and the table walks that feed it. readComposition turns the
 * composition view's rows for the current line into CompositionRow values, and linkComposition
 * makes that view follow a set of lines. forEachLine walks those lines so a visitor can read each
 * line's composition, and targetElements lists the target rows' elements. addContribution and
 * resultsOf do the arithmetic without touching any table.
 */
#include "calculator/Mix.h"

#include "calculator/Rounding.h"

namespace calc {

using platform::db::Dataset;

void addContribution(const Composition& composition, double dose, const std::vector<qint64>& elements,
                     std::vector<double>& sum) {
    for (const CompositionRow& row : composition) {
        for (size_t i = 0; i < elements.size(); ++i) {
            // A row naming the target element counts in full; otherwise a row whose plain element
            // matches counts times kof. 2 g/l at 10 % gives 2*(10*10) = 200 mg/l, or 80 mg/l with
            // kof 0.4.
            if (row.element == elements[i])
                sum[i] = sum[i] + dose * (row.content * 10);
            else if (row.plain == elements[i])
                sum[i] = sum[i] + row.kof * (dose * (row.content * 10));
        }
    }
}

std::vector<double> resultsOf(const std::vector<Composition>& lines, const std::vector<double>& doses,
                              const std::vector<qint64>& elements) {
    std::vector<double> sum(elements.size(), 0.0);
    // A zero dose adds nothing, as in calculate(), which skips zero doses of the working solution.
    for (size_t j = 0; j < lines.size(); ++j)
        if (doses[j] != 0) addContribution(lines[j], doses[j], elements, sum);
    for (double& s : sum) s = roundToPlaces(s, 4);
    return sum;
}

// A target of 150 at strength 80 gives 150/100*80 = 120, rounded to 2 places.
double scaledTarget(double target, int strength) { return roundToPlaces(target / 100 * strength, 2); }

void linkComposition(schema::Tables& t, platform::db::DataSource& master) {
    t.T_SOS.setMasterSource(&master);
    t.T_SOS.setMasterFields(QStringLiteral("id_udobra"));
    t.T_SOS.setIndexFieldNames(QStringLiteral("id_udobra"));
    t.T_SOS.close();
    t.T_SOS.open();
}

Composition readComposition(schema::Tables& t) {
    Dataset& sos = t.T_SOS;
    const auto& f = t.fields.T_SOS;
    Composition rows;
    sos.first();
    while (!sos.eof()) {
        rows.push_back(
            {f.id_element.asInteger(), f.kol_element.asFloat(), f.kof.asFloat(), f.id_el.asInteger()});
        sos.next();
    }
    return rows;
}

void forEachLine(schema::Tables& t, Dataset& lines, platform::db::DataSource& master,
                 const std::function<void()>& visit) {
    // Posting first puts the pending edit into what is visited; an empty table then returns
    // without relinking the composition view.
    if (lines.modified()) lines.post();
    if (lines.isEmpty()) return;
    const Dataset::Bookmark current = lines.bookmark();
    linkComposition(t, master);
    lines.first();
    while (!lines.eof()) {
        visit();
        lines.next();
    }
    // When the saved row is gone the bookmark fails the check and the lines stay past their end.
    if (lines.bookmarkValid(current)) lines.gotoBookmark(current);
}

std::vector<qint64> targetElements(schema::Tables& t) {
    const auto tEl = t.fields.ADOTable2.id_el;
    // One entry per target row, read by position, so index i matches the grid's row i.
    std::vector<qint64> element(size_t(t.ADOTable2.recordCount()));
    for (size_t i = 0; i < element.size(); ++i) element[i] = Dataset::toInteger(tEl.valueAt(int(i)));
    return element;
}

}  // namespace calc
