/*
 * Turns a grid's export into a one-sheet workbook and saves it: captions fill sheet row 0, export
 * row r lands in sheet row r + 1, and exportGrid only chains gridWorkbook with Workbook::save.
 */
#include "platform/ui/GridWorkbook.h"

#include "platform/db/Dataset.h"
#include "platform/ui/DBGrid.h"
#include "platform/xls/Workbook.h"

namespace platform::ui {

platform::xls::Workbook gridWorkbook(const DBGrid& grid) {
    const GridExport data = grid.exportData();
    platform::xls::Workbook book;
    for (int c = 0; c < data.captions.size(); ++c) book.setCell(0, c, data.captions[c]);
    for (int r = 0; r < data.rows.size(); ++r) {
        const QVariantList& row = data.rows[r];
        for (int c = 0; c < row.size(); ++c) {
            const QVariant& v = row[c];
            // A null value leaves its cell empty. Int, LongLong and Double become numeric cells
            // and anything else becomes text, where an empty text also leaves the cell empty.
            if (v.isNull()) continue;
            switch (v.typeId()) {
                case QMetaType::Double:
                case QMetaType::LongLong:
                case QMetaType::Int:
                    book.setCell(r + 1, c, v.toDouble());
                    break;
                default:
                    book.setCell(r + 1, c, platform::db::Dataset::toText(v));
                    break;
            }
        }
    }
    return book;
}

void exportGrid(const DBGrid& grid, const QString& path) { gridWorkbook(grid).save(path); }

}  // namespace platform::ui
