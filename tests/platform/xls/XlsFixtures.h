#pragma once
// Content for large workbooks that both reader tests rebuild and compare cell by cell.
#include <QString>

#include "platform/xls/Workbook.h"

namespace xls_fixtures {

// Distinct text for every row: the row number, then Cyrillic letters. Lengths step down from
// `longest` over thirteen rows, so strings meet record boundaries at ever different offsets.
inline QString rowText(int row, int longest) {
    QString text = QString::number(row) + u' ';
    const int length = longest - row % 13;
    text.reserve(length);
    for (int i = int(text.size()); i < length; ++i) text += QChar(u'а' + (row + i) % 32);
    return text;
}

inline double rowNumber(int row) { return row * 0.25 + 0.0313; }

// Column 0 holds rowText (the first `longRows` rows with the longest text a cell allows), column 1
// rowNumber.
inline platform::xls::Workbook largeWorkbook(int rows, int textLength, int longRows = 0) {
    platform::xls::Workbook book(QStringLiteral("Большой"));
    for (int r = 0; r < rows; ++r) {
        book.setCell(r, 0, rowText(r, r < longRows ? platform::xls::MaxTextLength : textLength));
        book.setCell(r, 1, rowNumber(r));
    }
    return book;
}

}  // namespace xls_fixtures
