#pragma once
// The baselines: each action done the plain way, with the SQLite C API and standard containers,
// to measure the program against in the same run; and, for an action that changes what a grid
// shows, the least Qt needs to show the change (a bare view painted once).
#include <QFont>
#include <QHash>
#include <QPalette>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"

class QStandardItemModel;
class QTableView;

namespace platform::ui {
class DBGrid;
}

namespace bench {

// The rows open-all reads, read with one plain query per table object into vectors (of a detail,
// the rows of its master's first row).
void readAllTablesPlain(const QString& databasePath);

// The fertilizer names, in memory once.
std::vector<QString> fertilizerNames(const Sqlite& db);
// Positions of the names that contain `needle`, without regard to case.
std::vector<int> scanNames(const std::vector<QString>& names, const QString& needle);

// The calculation done with plain queries: the composition rows of every line joined with their
// element's coefficient, the sums per target row in memory, every target row of the crop written
// in one transaction. Returns id_konc -> result (rounded to 4 places as the program stores it).
enum class Lines { WorkingSolution, SavedSolution };
QHash<qint64, double> calculatePlain(const Sqlite& db, Lines lines, qint64 crop, qint64 savedHeader = 0);
// The results stored for a crop, id_konc -> rachet.
QHash<qint64, double> storedResults(const Sqlite& db, qint64 crop);

// Target completion done with plain queries: the plain elements the crop has no target row for,
// inserted in one transaction. Returns how many rows were added.
int completeTargetsPlain(const Sqlite& db, qint64 crop);

// The cells a grid exports (visible columns under their captions, every row of its dataset)
// written as a CSV file.
void writeCsv(const platform::ui::DBGrid& grid, const QString& path);

// --- the Qt limit of showing a change ------------------------------------------------------------

// What a grid shows at a moment: its size, font, colours and columns, how many rows it has, and
// the cells in view with their texts, alignments and backgrounds.
struct GridPicture {
    struct Cell {
        QString text;
        QVariant alignment;
        QVariant background;
    };
    QSize size;
    QFont font;
    QPalette palette;
    Qt::ScrollBarPolicy verticalBar = Qt::ScrollBarAsNeeded;
    Qt::ScrollBarPolicy horizontalBar = Qt::ScrollBarAsNeeded;
    int rowHeight = 0;
    QStringList captions;
    std::vector<int> widths;  // per column; 0 for a hidden one
    int rows = 0;
    int scroll = 0;  // the vertical scroll bar's value: the top row in view
    int firstRow = 0;
    std::vector<std::vector<Cell>> cells;  // the rows in view, from firstRow

    bool operator==(const GridPicture& other) const;
};
GridPicture pictureOf(const platform::ui::DBGrid& grid);

// One bare QTableView over a QStandardItemModel per grid, each a window of the grid's size with
// its font, columns and cells in view. show() gives the models what the pictures hold (the row
// count and the cells in view), scrolls as the grid was scrolled and paints every view once, the
// whole of it, as the program paints its windows: what Qt alone needs to show a change.
class BarePaint {
  public:
    explicit BarePaint(const std::vector<GridPicture>& pictures);
    ~BarePaint();
    BarePaint(const BarePaint&) = delete;
    BarePaint& operator=(const BarePaint&) = delete;

    void show(const std::vector<GridPicture>& pictures);

  private:
    std::vector<std::unique_ptr<QStandardItemModel>> m_models;
    std::vector<std::unique_ptr<QTableView>> m_views;
    std::vector<QWidget*> m_windows;
};

}  // namespace bench
