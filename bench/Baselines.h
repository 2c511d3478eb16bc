#pragma once
// The baselines: each action done the plain way, with the SQLite C API and standard containers,
// to measure the program against in the same run.
#include <QHash>
#include <QString>
#include <vector>

#include "bench/BenchSupport.h"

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

}  // namespace bench
