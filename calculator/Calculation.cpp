#include "calculator/Calculation.h"

#include <QSet>
#include <vector>

#include "calculator/Rounding.h"
#include "platform/text/NumberText.h"

namespace calc {

using platform::db::Dataset;
using platform::db::DataSource;
using platform::db::Transaction;

namespace {

// Runs a multi-row write in one transaction; on failure the database keeps what it had, the
// tables that were written re-read it, and the error goes on to the caller.
template <typename Body>
void atomically(schema::Tables& t, std::initializer_list<Dataset*> written, Body body) {
    Transaction tx(t.ADOConnection1);
    try {
        body();
        tx.commit();
    } catch (...) {
        t.ADOConnection1.rollback();
        for (Dataset* d : written) {
            try {
                if (d->isOpen()) {
                    d->cancel();
                    d->refresh();
                }
            } catch (...) {
                // The first error is the one worth showing.
            }
        }
        throw;
    }
}

void linkComposition(schema::Tables& t, DataSource& master) {
    t.T_SOS.setMasterSource(&master);
    t.T_SOS.setMasterFields(QStringLiteral("id_udobra"));
    t.T_SOS.setIndexFieldNames(QStringLiteral("id_udobra"));
    t.T_SOS.close();
    t.T_SOS.open();
}

// The element of every target row of the current crop, in the grid's order.
std::vector<qint64> targetElements(Dataset& targets) {
    const int tEl = targets.fieldIndex(QStringLiteral("id_el"));
    std::vector<qint64> element(size_t(targets.recordCount()));
    for (size_t i = 0; i < element.size(); ++i) element[i] = Dataset::toInteger(targets.valueAt(int(i), tEl));
    return element;
}

// What one line adds to the current crop's target rows, through every composition row of its
// fertilizer, added to `sum` (one per target row, in the grid's order) in the order the rows come.
// `element` holds the target rows' elements. `skipZeroDose`: the working solution adds nothing for
// a line without a dose.
void accumulateLine(schema::Tables& t, double kol, bool skipZeroDose, const std::vector<qint64>& element,
                    std::vector<double>& sum) {
    Dataset& sos = t.T_SOS;
    const int fElement = sos.fieldIndex(QStringLiteral("id_element"));
    const int fContent = sos.fieldIndex(QStringLiteral("kol_element"));
    const int fKof = sos.fieldIndex(QStringLiteral("kof"));
    const int fPlain = sos.fieldIndex(QStringLiteral("id_el"));
    if (skipZeroDose && kol == 0) return;
    sos.first();
    while (!sos.eof()) {
        const qint64 direct = Dataset::toInteger(sos.value(fElement));
        const double content = Dataset::toFloat(sos.value(fContent));
        const double kof = Dataset::toFloat(sos.value(fKof));
        const qint64 plain = Dataset::toInteger(sos.value(fPlain));
        for (size_t i = 0; i < element.size(); ++i) {
            if (direct == element[i])
                sum[i] = sum[i] + kol * (content * 10);
            else if (plain == element[i])
                sum[i] = sum[i] + kof * (kol * (content * 10));
        }
        sos.next();
    }
}

// The current crop's results from `lines`, the working solution or a saved one. The sums start at
// 0 and take each contribution in the order of the lines and their composition rows, as adding
// them up in the table one post at a time would; each target row is then written once, rounded.
void computeResults(schema::Tables& t, Dataset& lines, bool skipZeroDose) {
    Dataset& targets = t.ADOTable2;
    const std::vector<qint64> element = targetElements(targets);
    std::vector<double> sum(element.size(), 0.0);
    const int fDose = lines.fieldIndex(QStringLiteral("kol"));
    lines.first();
    while (!lines.eof()) {
        accumulateLine(t, Dataset::toFloat(lines.value(fDose)), skipZeroDose, element, sum);
        lines.next();
    }
    const int tResult = targets.fieldIndex(QStringLiteral("rachet"));
    targets.first();
    for (size_t i = 0; i < sum.size() && !targets.eof(); ++i) {
        targets.edit();
        targets.setValue(tResult, roundToPlaces(sum[i], 4));
        targets.post();
        targets.next();
    }
}

void goBack(Dataset& crops, const Dataset::Bookmark& b) {
    if (crops.bookmarkValid(b)) crops.gotoBookmark(b);
}

}  // namespace

void installCalcFields(schema::Tables& t, const CalculatorState& state) {
    // The handlers run for every row read or posted: their fields are looked up once, here.
    Dataset& targets = t.ADOTable2;
    const int vega = targets.fieldIndex(QStringLiteral("vega"));
    const int cvet = targets.fieldIndex(QStringLiteral("cvet"));
    const int vegaCalc = targets.fieldIndex(QStringLiteral("vaga_calc"));
    const int cvetCalc = targets.fieldIndex(QStringLiteral("cvet_calc"));
    targets.setCalcFieldsHandler([&state, vega, cvet, vegaCalc, cvetCalc](Dataset& d) {
        const int s = state.strength;
        d.setValue(vegaCalc, roundToPlaces(Dataset::toFloat(d.value(vega)) / 100 * s, 2));
        d.setValue(cvetCalc, roundToPlaces(Dataset::toFloat(d.value(cvet)) / 100 * s, 2));
    });
    Dataset& saved = t.T_save_rar;
    const int kol = saved.fieldIndex(QStringLiteral("kol"));
    const int kolTemp = saved.fieldIndex(QStringLiteral("kol_temp"));
    saved.setCalcFieldsHandler([&state, kol, kolTemp](Dataset& d) {
        d.setValue(kolTemp, Dataset::toFloat(d.value(kol)) * state.litres);
    });
}

void completeTargets(schema::Tables& t) {
    Dataset& elements = t.T_Element;
    Dataset& targets = t.ADOTable2;
    // A crop still being entered has no key: rows added now would belong to no crop.
    if (t.ADOTable3.isEmpty() || t.ADOTable3.isNull(QStringLiteral("id_kult"))) return;
    atomically(t, {&targets}, [&] {
        const int tEl = targets.fieldIndex(QStringLiteral("id_el"));
        const int fOxide = elements.fieldIndex(QStringLiteral("kof"));
        const int fId = elements.fieldIndex(QStringLiteral("id_element"));
        QSet<qint64> present;  // the crop's elements, taken when the first plain element is met
        bool scanned = false;
        elements.first();
        while (!elements.eof()) {
            if (!Dataset::toBoolean(elements.value(fOxide))) {
                const qint64 id = Dataset::toInteger(elements.value(fId));
                if (!scanned) {
                    // Moving through the targets posts a pending change first, as it always did.
                    if (targets.recordCount() != 0) targets.first();
                    for (int i = 0; i < targets.recordCount(); ++i)
                        present.insert(Dataset::toInteger(targets.valueAt(i, tEl)));
                    scanned = true;
                }
                if (!present.contains(id)) {
                    targets.append();
                    targets.setValue(tEl, qlonglong(id));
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
    atomically(t, {&t.ADOTable2}, [&] { computeResults(t, t.T_rachet, true); });
    goBack(t.ADOTable3, crop);
}

void evaluateSaved(schema::Tables& t) {
    const Dataset::Bookmark crop = t.ADOTable3.bookmark();
    linkComposition(t, t.DS_SAVE_RAR);
    atomically(t, {&t.ADOTable2}, [&] { computeResults(t, t.T_save_rar, false); });
    goBack(t.ADOTable3, crop);
}

void addFertilizer(schema::Tables& t) {
    // An empty fertilizer list has nothing to add.
    if (t.T_Udobra.isEmpty() || t.T_Udobra.isNull(QStringLiteral("id_udobra"))) return;
    Dataset& lines = t.T_rachet;
    const qint64 key = t.T_Udobra.asInteger(QStringLiteral("id_udobra"));
    lines.setFilter(QStringLiteral("id_udobra=") + QString::number(key));
    lines.setFiltered(true);
    if (lines.recordCount() != 1) {
        lines.setFiltered(false);
        lines.append();
        lines.setValue(QStringLiteral("id_udobra"), qlonglong(key));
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
    if (t.ADOTable3.isEmpty() || t.ADOTable3.isNull(QStringLiteral("id_kult"))) return false;
    Dataset& headers = t.T_HEAD_RAR;
    Dataset& saved = t.T_save_rar;
    Dataset& lines = t.T_rachet;
    if (lines.modified()) lines.post();
    atomically(t, {&headers, &saved}, [&] {
        headers.append();
        headers.setValue(QStringLiteral("name_rar"), name);
        headers.post();
        const qint64 header = headers.asInteger(QStringLiteral("id_head_rar"));
        lines.first();
        while (!lines.eof()) {
            saved.append();
            saved.setValue(QStringLiteral("id_head_rar"), qlonglong(header));
            saved.setValue(QStringLiteral("id_udobra"), lines.value(QStringLiteral("id_udobra")));
            saved.setValue(QStringLiteral("kol"), lines.asFloat(QStringLiteral("kol")));
            saved.post();
            lines.next();
        }
    });
    return true;
}

void renameSolution(schema::Tables& t, const QString& name) {
    Dataset& headers = t.T_HEAD_RAR;
    if (headers.isEmpty() && (t.ADOTable3.isEmpty() || t.ADOTable3.isNull(QStringLiteral("id_kult")))) return;
    headers.edit();
    try {
        headers.setValue(QStringLiteral("name_rar"), name);
        headers.post();
    } catch (...) {
        headers.cancel();
        throw;
    }
}

void addSavedLine(schema::Tables& t) {
    if (t.T_HEAD_RAR.isEmpty() || t.T_HEAD_RAR.isNull(QStringLiteral("id_head_rar"))) return;
    if (t.T_Udobra.isEmpty() || t.T_Udobra.isNull(QStringLiteral("id_udobra"))) return;
    Dataset& saved = t.T_save_rar;
    saved.append();
    saved.setValue(QStringLiteral("id_udobra"), t.T_Udobra.value(QStringLiteral("id_udobra")));
    saved.post();
    saved.close();
    saved.open();
}

QString litresCaption(double litres) {
    return QStringLiteral("Кол-во, г/") + platform::text::formatGeneral(litres) + QStringLiteral(" л.");
}

}  // namespace calc
