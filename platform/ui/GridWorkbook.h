#pragma once
// A grid's export to an Excel workbook: its visible columns in display order under their current
// captions, then every row of its dataset.
#include <QString>

namespace platform::xls {
class Workbook;
}

namespace platform::ui {

class DBGrid;

platform::xls::Workbook gridWorkbook(const DBGrid& grid);
// Writes the workbook to `path`, replacing a file of that name. Throws platform::IoError.
void exportGrid(const DBGrid& grid, const QString& path);

}  // namespace platform::ui
