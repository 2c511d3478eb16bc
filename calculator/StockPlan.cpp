/*
 * Builds a StockPlan from the calculator's tables. It reads the working or saved solution line by
 * line, sorts each fertilizer into a tank by the elements its composition holds, and computes the
 * element results again with resultsOf from those same lines and doses. It then pairs the results
 * with the crop's targets at the strength and derives the EC estimate from the K, Ca and Mg
 * results. tankRule, elementSymbols and heldElements feed the tank choice; gramsFor and
 * gramsPerTank round the weights the recipe prints; requireLines refuses a plan with nothing to
 * print.
 */
#include "calculator/StockPlan.h"

#include <algorithm>
#include <array>

#include "calculator/Rounding.h"
#include "platform/text/NumberText.h"

namespace calc {

using platform::db::Dataset;
using platform::db::Field;

QString tankName(Tank tank) { return tank == Tank::A ? QStringLiteral("A") : QStringLiteral("B"); }

Tank otherTank(Tank tank) { return tank == Tank::A ? Tank::B : Tank::A; }

// Calcium alone decides the tank: any Ca goes to A, and everything else goes to B. For example,
// {"Ca","N"} gives A with no conflict, {"K","P"} gives B, and {"Ca","S"} gives A flagged as a
// conflict.
TankRule tankRule(const QSet<QString>& symbols) {
    const bool calcium = symbols.contains(QStringLiteral("Ca"));
    const bool phosphorusOrSulfur =
        symbols.contains(QStringLiteral("P")) || symbols.contains(QStringLiteral("S"));
    return {calcium ? Tank::A : Tank::B, calcium && phosphorusOrSulfur};
}

// Deleted rows are skipped, and symbols are trimmed because they are compared exactly with "Ca",
// "P", "S", "K" and "Mg". If two rows share a key, QHash::insert keeps the later one.
ElementSymbols elementSymbols(schema::Tables& t) {
    // The snapshot, not the view: a filter in the element reference must not hide an element.
    const Dataset& elements = t.T_Element;
    const int id = t.fields.T_Element.id_element.index();
    const int symbol = t.fields.T_Element.Smallname_element.index();
    ElementSymbols out;
    for (int r = 0; r < elements.snapshotRowCount(); ++r)
        if (elements.snapshotRowAlive(r))
            out.insert(Dataset::toInteger(elements.snapshotValue(r, id)),
                       Dataset::toText(elements.snapshotValue(r, symbol)).trimmed());
    return out;
}

QSet<QString> heldElements(const Composition& composition, const ElementSymbols& symbols) {
    QSet<QString> held;
    for (const CompositionRow& row : composition) {
        // Written as a negation so that a NaN content is skipped as well as zero or negative ones.
        if (!(row.content > 0)) continue;
        // A key of 0 means no element, and a key missing from the table adds nothing. A CaO row
        // whose plain key is calcium's adds both its own symbol and "Ca".
        for (const qint64 element : {row.element, row.plain})
            if (element != 0 && symbols.contains(element)) held.insert(symbols.value(element));
    }
    return held;
}

// Rounded to 4 places. For example, 0.1234 g/l × 3 l gives 0.3702.
double gramsFor(double dose, double litres) { return roundToPlaces(dose * litres, 4); }

double gramsPerTank(double dose, const Concentrate& concentrate) {
    // Rounded to 2 places. For example, 0.123 g/l × 100 × 10 l gives 123.
    return roundToPlaces(dose * concentrate.factor * concentrate.tankLitres, 2);
}

// Worked example: K at 200, Ca at 150 and Mg at 50 mg/l give 5.115 + 7.485 + 4.114 = 16.715 meq/l.
// That yields 1.6715, which rounds to 1.67 mS/cm.
std::optional<double> estimateEc(const std::vector<ElementResult>& elements) {
    struct Cation {
        QString symbol;
        double equivalent;
    };
    const std::array<Cation, 3> cations = {Cation{QStringLiteral("K"), kEquivalentK},
                                           Cation{QStringLiteral("Ca"), kEquivalentCa},
                                           Cation{QStringLiteral("Mg"), kEquivalentMg}};
    double meq = 0;
    bool any = false;
    for (const Cation& c : cations) {
        // A crop may hold two target rows of one element; the first is the one that counts.
        const auto row = std::find_if(elements.begin(), elements.end(),
                                      [&](const ElementResult& e) { return e.symbol == c.symbol; });
        // A cation with no target row, or with no result, is left out, so the sum may cover only
        // one or two of them.
        if (row == elements.end() || !row->result) continue;
        meq += *row->result / c.equivalent;
        any = true;
    }
    if (!any) return std::nullopt;
    return roundToPlaces(0.1 * meq, 2);
}

QString ecText(const std::optional<double>& ec) {
    return ec ? QStringLiteral("EC ≈ ") + platform::text::formatGeneral(*ec) + QStringLiteral(" мСм/см")
              : QStringLiteral("EC: нет данных");
}

StockPlan readStockPlan(schema::Tables& t, StockSource source, int strength, double litres) {
    StockPlan plan;
    plan.source = source;
    plan.strength = strength;
    plan.litres = litres;
    // The crop name and, for a saved solution, its name stay empty when the table has no current
    // row.
    if (!t.ADOTable3.isEmpty()) plan.crop = t.fields.ADOTable3.name_kult.asString();

    const bool saved = source == StockSource::Saved;
    if (saved && !t.T_HEAD_RAR.isEmpty()) plan.solution = t.fields.T_HEAD_RAR.name_rar.asString();
    // The dataset and its fields are picked by source up front, so the loop below serves both
    // solutions alike.
    Dataset& lines = saved ? t.T_save_rar : t.T_rachet;
    const Field fertilizer = saved ? t.fields.T_save_rar.id_udobra : t.fields.T_rachet.id_udobra;
    const Field name = saved ? t.fields.T_save_rar.name : t.fields.T_rachet.name;
    const Field dose = saved ? t.fields.T_save_rar.kol : t.fields.T_rachet.kol;

    const std::vector<qint64> elements = targetElements(t);
    const ElementSymbols symbols = elementSymbols(t);
    std::vector<Composition> compositions;
    std::vector<double> doses;
    // Runs once per line. A composition and a dose are pushed for each plan line, so index k of
    // compositions, doses and plan.lines always describe the same fertilizer.
    forEachLine(t, lines, saved ? t.DS_SAVE_RAR : t.DS_rachet, [&] {
        compositions.push_back(readComposition(t));
        StockLine line{fertilizer.asInteger(), name.asString(), dose.asFloat(),
                       tankRule(heldElements(compositions.back(), symbols))};
        // Starts in the rule's tank; the tank field is the one that may later differ from
        // rule.tank.
        line.tank = line.rule.tank;
        doses.push_back(line.dose);
        plan.lines.push_back(line);
    });
    // As the calculation adds them up: line by line, composition row by row.
    const std::vector<double> results = resultsOf(compositions, doses, elements);

    const auto& konc = t.fields.ADOTable2;
    // Row i of the target grid is paired with elements[i] and results[i], so all three must come
    // in the same order.
    for (int i = 0; i < int(elements.size()); ++i) {
        ElementResult e;
        e.symbol = konc.name_el.valueAt(i).toString().trimmed();
        e.vega = scaledTarget(konc.vega.valueAt(i).toDouble(), strength);
        e.cvet = scaledTarget(konc.cvet.valueAt(i).toDouble(), strength);
        // With no lines the result stays empty, so the recipe shows a dash and estimateEc returns
        // none.
        if (!plan.lines.empty()) e.result = results[size_t(i)];
        plan.elements.push_back(e);
    }
    plan.ec = estimateEc(plan.elements);
    return plan;
}

// The message names the empty solution by its source: the working solution or the selected saved
// one.
void requireLines(const StockPlan& plan) {
    if (!plan.lines.empty()) return;
    throw StockError(plan.source == StockSource::Working
                         ? QStringLiteral("Рабочий раствор пуст: печатать нечего.")
                         : QStringLiteral("В выбранном готовом растворе нет удобрений: печатать нечего."));
}

}  // namespace calc
