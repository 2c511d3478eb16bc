#include "platform/ui/ListActions.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>
#include <limits>

#include "platform/db/Dataset.h"
#include "platform/ui/DBGrid.h"

namespace platform::ui {

void searchList(db::Dataset& list, const QString& field, const QString& text) {
    if (text.isEmpty()) {
        list.setFiltered(false);
        return;
    }
    // The typed text goes in as it is: the filter matches it literally.
    list.setFilter(field + QStringLiteral(" like %") + text + QStringLiteral("%"));
    list.setFiltered(true);
}

void toggleSort(DBGrid& grid, int column, db::Dataset& list, const QString& field) {
    if (grid.sortMark(column) == SortMark::Down) {
        grid.setSortMark(column, SortMark::Up);
        list.setSort(field + QStringLiteral(" DESC"));
    } else {
        grid.setSortMark(column, SortMark::Down);
        list.setSort(field + QStringLiteral(" ASC"));
    }
}

void reserveCountRoom(QLabel& label, int height) {
    // A count is an int: at most ten digits, each no wider than the widest digit of the font.
    const QFontMetrics metrics(label.font());
    QChar widest = u'0';
    for (char16_t d = u'0'; d <= u'9'; ++d)
        if (metrics.horizontalAdvance(QChar(d)) > metrics.horizontalAdvance(widest)) widest = QChar(d);
    const QString shown = label.text();
    label.setText(QString(std::numeric_limits<int>::digits10 + 1, widest));
    const int width = label.sizeHint().width();  // with the label's margins and indent
    label.setText(shown);
    // Fixed in both directions: only then does a new text leave the layout alone.
    label.setFixedSize(width, height);
}

}  // namespace platform::ui
