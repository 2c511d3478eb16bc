#include "calculator/Calculation.h"

#include <QSet>
#include <vector>

#include "calculator/Atomically.h"
#include "calculator/Mix.h"
#include "calculator/Rounding.h"
#include "platform/text/NumberText.h"

namespace calc {

using platform::db::Dataset;
using platform::db::Field;

namespace {

// The current crop's results from `lines`, the working solution or a saved one. The sums start at
// 0 and take each contribution in the order of the lines and their composition rows, as adding
// them up in the table one post at a time would; each target row is then written once, rounded.
void computeResults(schema::Tables& t, Dataset& lines, Field dose, bool skipZeroDose) {
    Dataset& targets = t.ADOTable2;
    const std::vector<qint64> element = targetElements(t);
    std::vector<double> sum(element.size(), 0.0);
    lines.first();
    while (!lines.eof()) {
        const double kol = dose.asFloat();
        if (!(skipZeroDose && kol == 0)) addContribution(readComposition(t), kol, element, sum);
        lines.next();
    }
    const Field result = t.fields.ADOTable2.rachet;
    targets.first();
    for (size_t i = 0; i < sum.size() && !targets.eof(); ++i) {
        targets.edit();
        result.setValue(roundToPlaces(sum[i], 4));
        targets.post();
        targets.next();
    }
}

void goBack(Dataset& crops, const Dataset::Bookmark& b) {
    if (crops.bookmarkValid(b)) crops.gotoBookmark(b);
}

}  // namespace

void installCalcFields(schema::Tables& t, const CalculatorState& state) {
    // The handlers run for every row read or posted, on the dataset their handles belong to.
    const auto& konc = t.fields.ADOTable2;
    t.ADOTable2.setCalcFieldsHandler([&state, konc](Dataset&) {
        const int s = state.strength;
        konc.vaga_calc.setValue(scaledTarget(konc.vega.asFloat(), s));
        konc.cvet_calc.setValue(scaledTarget(konc.cvet.asFloat(), s));
    });
    const auto& saved = t.fields.T_save_rar;
    t.T_save_rar.setCalcFieldsHandler(
        [&state, saved](Dataset&) { saved.kol_temp.setValue(saved.kol.asFloat() * state.litres); });
}

void completeTargets(schema::Tables& t) {
    Dataset& elements = t.T_Element;
    Dataset& targets = t.ADOTable2;
    // A crop still being entered has no key: rows added now would belong to no crop.
    if (t.ADOTable3.isEmpty() || t.fields.ADOTable3.id_kult.isNull()) return;
    atomically(t, {&targets}, [&] {
        const Field tEl = t.fields.ADOTable2.id_el;
        const Field fOxide = t.fields.T_Element.kof;
        const Field fId = t.fields.T_Element.id_element;
        QSet<qint64> present;  // the crop's elements, taken when the first plain element is met
        bool scanned = false;
        elements.first();
        while (!elements.eof()) {
            if (!fOxide.asBoolean()) {
                const qint64 id = fId.asInteger();
                if (!scanned) {
                    // Moving through the targets posts a pending change first, as it always did.
                    if (targets.recordCount() != 0) targets.first();
                    for (int i = 0; i < targets.recordCount(); ++i)
                        present.insert(Dataset::toInteger(tEl.valueAt(i)));
                    scanned = true;
                }
                if (!present.contains(id)) {
                    targets.append();
                    tEl.setValue(qlonglong(id));
                    targets.post();
                    present.insert(id);
                }
            }
            elements.next();
        }
    });
    targets.close();
    targets.open();
}

void calculate(schema::Tables& t) {
    const Dataset::Bookmark crop = t.ADOTable3.bookmark();
    // The dose being typed is the user's own edit: it stays even if the calculation fails.
    if (t.T_rachet.modified()) t.T_rachet.post();
    linkComposition(t, t.DS_rachet);
    atomically(t, {&t.ADOTable2}, [&] { computeResults(t, t.T_rachet, t.fields.T_rachet.kol, true); });
    goBack(t.ADOTable3, crop);
}

void evaluateSaved(schema::Tables& t) {
    const Dataset::Bookmark crop = t.ADOTable3.bookmark();
    linkComposition(t, t.DS_SAVE_RAR);
    atomically(t, {&t.ADOTable2}, [&] { computeResults(t, t.T_save_rar, t.fields.T_save_rar.kol, false); });
    goBack(t.ADOTable3, crop);
}

void addFertilizer(schema::Tables& t) {
    // An empty fertilizer list has nothing to add.
    if (t.T_Udobra.isEmpty() || t.fields.T_Udobra.id_udobra.isNull()) return;
    Dataset& lines = t.T_rachet;
    const qint64 key = t.fields.T_Udobra.id_udobra.asInteger();
    lines.setFilter(QStringLiteral("id_udobra=") + QString::number(key));
    lines.setFiltered(true);
    if (lines.recordCount() != 1) {
        lines.setFiltered(false);
        lines.append();
        t.fields.T_rachet.id_udobra.setValue(qlonglong(key));
        lines.post();
    }
    lines.setFiltered(false);
    lines.close();
    lines.open();
}

void removeLine(schema::Tables& t) {
    if (!t.T_rachet.eof()) t.T_rachet.remove();
}

void clearSolution(schema::Tables& t) {
    Dataset& lines = t.T_rachet;
    atomically(t, {&lines}, [&] {
        lines.first();
        while (!lines.eof()) lines.remove();
    });
    lines.close();
    lines.open();
}

bool saveSolution(schema::Tables& t, const QString& name) {
    if (name.isEmpty()) return false;
    // Without a crop the header would belong to nothing and never be shown.
    if (t.ADOTable3.isEmpty() || t.fields.ADOTable3.id_kult.isNull()) return false;
    Dataset& headers = t.T_HEAD_RAR;
    Dataset& saved = t.T_save_rar;
    Dataset& lines = t.T_rachet;
    if (lines.modified()) lines.post();
    atomically(t, {&headers, &saved}, [&] {
        headers.append();
        t.fields.T_HEAD_RAR.name_rar.setValue(name);
        headers.post();
        const qint64 header = t.fields.T_HEAD_RAR.id_head_rar.asInteger();
        const auto& line = t.fields.T_rachet;
        const auto& copy = t.fields.T_save_rar;
        lines.first();
        while (!lines.eof()) {
            saved.append();
            copy.id_head_rar.setValue(qlonglong(header));
            copy.id_udobra.setValue(line.id_udobra.value());
            copy.kol.setValue(line.kol.asFloat());
            saved.post();
            lines.next();
        }
    });
    return true;
}

void renameSolution(schema::Tables& t, const QString& name) {
    Dataset& headers = t.T_HEAD_RAR;
    if (headers.isEmpty() && (t.ADOTable3.isEmpty() || t.fields.ADOTable3.id_kult.isNull())) return;
    headers.edit();
    try {
        t.fields.T_HEAD_RAR.name_rar.setValue(name);
        headers.post();
    } catch (...) {
        headers.cancel();
        throw;
    }
}

void addSavedLine(schema::Tables& t) {
    if (t.T_HEAD_RAR.isEmpty() || t.fields.T_HEAD_RAR.id_head_rar.isNull()) return;
    if (t.T_Udobra.isEmpty() || t.fields.T_Udobra.id_udobra.isNull()) return;
    Dataset& saved = t.T_save_rar;
    saved.append();
    t.fields.T_save_rar.id_udobra.setValue(t.fields.T_Udobra.id_udobra.value());
    saved.post();
    saved.close();
    saved.open();
}

QString litresCaption(double litres) {
    return QStringLiteral("Кол-во, г/") + platform::text::formatGeneral(litres) + QStringLiteral(" л.");
}

}  // namespace calc
