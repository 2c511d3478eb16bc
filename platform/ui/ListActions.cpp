#include "platform/ui/ListActions.h"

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

}  // namespace platform::ui
