#pragma once
// What a list window does on a search keystroke and on a header click, for any dataset and grid.
#include <QString>

class QLabel;

namespace platform::db {
class Dataset;
}

namespace platform::ui {

class DBGrid;

// Filters the list to the rows whose `field` contains `text` (literally, in any case). An empty
// text switches filtering off; the filter text stays, so switching it on again brings it back.
void searchList(db::Dataset& list, const QString& field, const QString& text);

// A header click: the column's sort mark flips from down to up (sorting `field` descending), or
// from anything else to down (ascending).
void toggleSort(DBGrid& grid, int column, db::Dataset& list, const QString& field);

// Gives a list's count label a fixed size: as wide as the widest count a list can have in the
// label's font, and `height` high. A new count then never lays its window out again, which a
// label sized to its text would on every search keystroke. Call it once the font is final.
void reserveCountRoom(QLabel& label, int height);

}  // namespace platform::ui
