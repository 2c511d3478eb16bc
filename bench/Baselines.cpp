#include "bench/Baselines.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <stdexcept>
#include <string>

#include "calculator/Rounding.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DBGrid.h"

namespace bench {

namespace {

// Reads every row of a query into vectors, as open-all keeps them; returns the first row's first
// column (the key a detail of this table is read by), or 0.
struct PlainRows {
    std::vector<std::vector<double>> numbers;
    std::vector<std::vector<std::string>> texts;

    // A key of -1 or less binds nothing, so the SQL must then have no placeholder. Each call
    // appends exactly one vector to numbers and one to texts, even when no row comes back; first
    // then stays 0.
    qint64 read(sqlite3* db, const char* sql, qint64 key = -1) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("cannot prepare: ") + sqlite3_errmsg(db));
        if (key >= 0) sqlite3_bind_int64(st, 1, key);
        std::vector<double> n;
        std::vector<std::string> s;
        qint64 first = 0;
        bool seen = false;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Only the first row sets the returned key, so a detail is read for its master's first
            // row, as open-all shows it.
            if (!seen) first = sqlite3_column_int64(st, 0);
            seen = true;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                // Every non-text column, NULL included, is kept as a double; sqlite3_column_double
                // reads NULL as 0.0.
                if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                    s.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
                else
                    n.push_back(sqlite3_column_double(st, c));
            }
        }
        sqlite3_finalize(st);
        numbers.push_back(std::move(n));
        texts.push_back(std::move(s));
        return first;
    }
};

}  // namespace

void readAllTablesPlain(const QString& databasePath) {
    const QByteArray path = QFile::encodeName(databasePath);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + databasePath.toStdString());
    // The rows open-all reads: whole tables, and of each detail only the rows of its master's
    // first row. The composition view has no master until the first calculation: all its rows.
    PlainRows rows;
    rows.read(db, "SELECT id_rachet, id_udobra, kol FROM t_rachet");
    rows.read(db, "SELECT id_sostav_udobra, id_element, id_udobra, kol_element FROM T_sostav_udobra");
    rows.read(db, "SELECT id_element, Smallname_element, fullname_element, kof, id_kof FROM T_element");
    rows.read(db, "SELECT id_element, Smallname_element, fullname_element, kof, id_kof FROM T_element");
    rows.read(db, "SELECT id_kof, name_kof, kof, id_element FROM t_kof");
    // The first fertilizer's id picks the composition rows read next, the same master-detail link
    // the program follows.
    const qint64 fertilizer = rows.read(db, "SELECT id_udobra, name_udobra FROM t_udobra");
    rows.read(db,
              "SELECT id_sostav_udobra, id_element, id_udobra, kol_element FROM T_sostav_udobra "
              "WHERE id_udobra = ?",
              fertilizer);
    rows.read(db, "SELECT id_kof, name_kof, kof, id_element FROM t_kof");
    // The first crop's id selects both the saved-solution headers and the target rows; the first
    // header's id then selects the saved lines.
    const qint64 crop = rows.read(db, "SELECT id_kult, name_kult, ph FROM T_kult");
    const qint64 header =
        rows.read(db, "SELECT id_head_rar, name_rar, id_konc FROM t_head_rar WHERE id_konc = ?", crop);
    rows.read(db, "SELECT id_save_rar, id_udobra, kol, id_head_rar FROM t_save_rar WHERE id_head_rar = ?",
              header);
    rows.read(db, "SELECT id_konc, vega, cvet, id_kult, id_el, rachet FROM t_konc WHERE id_kult = ?", crop);
    // Keeps the compiler from dropping the reads, since nothing else uses the vectors.
    benchmark::DoNotOptimize(rows);
    sqlite3_close(db);
}

std::vector<QString> fertilizerNames(const Sqlite& db) {
    std::vector<QString> names;
    Query q(db, "SELECT name_udobra FROM t_udobra");
    while (q.step()) names.push_back(q.text(0));
    return names;
}

std::vector<int> scanNames(const std::vector<QString>& names, const QString& needle) {
    std::vector<int> hits;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].contains(needle, Qt::CaseInsensitive)) hits.push_back(int(i));
    return hits;
}

// Targets keep the id_konc order of their query, and byElement maps each id_el to the positions of
// its targets. A NULL id_el is filed under 0, so several targets can share one key and each gets
// the same sum.
QHash<qint64, double> calculatePlain(const Sqlite& db, Lines lines, qint64 crop, qint64 savedHeader) {
    struct Target {
        qint64 id;
        double sum = 0;
    };
    std::vector<Target> targets;
    QHash<qint64, std::vector<int>> byElement;  // id_el -> target rows
    {
        Query q(db, "SELECT id_konc, id_el FROM t_konc WHERE id_kult = ? ORDER BY id_konc");
        q.bind(1, crop);
        while (q.step()) {
            // The index is taken before push_back, so it is the position the new target gets.
            byElement[q.isNull(1) ? 0 : q.integer(1)].push_back(int(targets.size()));
            targets.push_back({q.integer(0)});
        }
    }
    const char* sql =
        lines == Lines::WorkingSolution
            ? "SELECT r.kol, s.id_element, s.kol_element, k.kof, k.id_element FROM t_rachet r "
              "JOIN T_sostav_udobra s ON s.id_udobra = r.id_udobra "
              "LEFT JOIN T_element e ON e.id_element = s.id_element LEFT JOIN t_kof k ON k.id_kof = e.id_kof "
              "ORDER BY r.id_rachet, s.id_sostav_udobra"
            : "SELECT r.kol, s.id_element, s.kol_element, k.kof, k.id_element FROM t_save_rar r "
              "JOIN T_sostav_udobra s ON s.id_udobra = r.id_udobra "
              "LEFT JOIN T_element e ON e.id_element = s.id_element LEFT JOIN t_kof k ON k.id_kof = e.id_kof "
              "WHERE r.id_head_rar = ? ORDER BY r.id_save_rar, s.id_sostav_udobra";
    Query q(db, sql);
    if (lines == Lines::SavedSolution) q.bind(1, savedHeader);
    // Only working lines skip a zero dose. This changes no sum, because a kol of 0 adds 0 in both
    // formulas below.
    const bool skipZeroDose = lines == Lines::WorkingSolution;
    while (q.step()) {
        const double kol = q.real(0);
        if (skipZeroDose && kol == 0) continue;
        const qint64 element = q.integer(1);
        const double content = q.real(2);
        const double kof = q.real(3);
        // With no coefficient row the LEFT JOIN yields NULL, read here as 0 for both kof and
        // plain. The second sum then adds kof 0 times the rest, which is 0.
        const qint64 plain = q.integer(4);
        // A row counts directly towards its own element, through its coefficient towards the plain one.
        for (int t : byElement.value(element)) targets[size_t(t)].sum += kol * (content * 10);
        if (plain != element)
            for (int t : byElement.value(plain)) targets[size_t(t)].sum += kof * (kol * (content * 10));
    }

    QHash<qint64, double> results;
    // All updates share one transaction, so the synchronous=FULL setting costs one commit instead
    // of one per row.
    db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    Query update(db, "UPDATE t_konc SET rachet = ? WHERE id_konc = ?");
    // Every target row is written, including those whose sum stayed 0.
    for (const Target& t : targets) {
        const double v = calc::roundToPlaces(t.sum, 4);
        update.bind(1, v).bind(2, t.id);
        update.step();
        // The reset readies the prepared UPDATE for the next target; it is rebound on the next
        // pass.
        update.reset();
        results.insert(t.id, v);
    }
    db.exec(QStringLiteral("COMMIT"));
    return results;
}

QHash<qint64, double> storedResults(const Sqlite& db, qint64 crop) {
    QHash<qint64, double> out;
    Query q(db, "SELECT id_konc, rachet FROM t_konc WHERE id_kult = ?");
    q.bind(1, crop);
    while (q.step()) out.insert(q.integer(0), q.real(1));
    return out;
}

int completeTargetsPlain(const Sqlite& db, qint64 crop) {
    db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    // Picks elements with kof = 0 that no target row of the crop names. The IS NOT NULL filter
    // matters: one NULL in a NOT IN list makes the test match no row at all.
    Query missing(db,
                  "SELECT id_element FROM T_element WHERE kof = 0 AND id_element NOT IN "
                  "(SELECT id_el FROM t_konc WHERE id_kult = ? AND id_el IS NOT NULL) ORDER BY id_element");
    missing.bind(1, crop);
    Query insert(db, "INSERT INTO t_konc (id_kult, id_el) VALUES (?, ?)");
    int added = 0;
    while (missing.step()) {
        insert.bind(1, crop).bind(2, missing.integer(0));
        insert.step();
        insert.reset();
        ++added;
    }
    db.exec(QStringLiteral("COMMIT"));
    return added;
}

namespace {

// A null value leaves the cell empty. Doubles keep 15 significant digits and 64-bit integers print
// bare. Anything else goes through Dataset::toText, quoted, with inner quotes doubled: He said "x"
// becomes "He said ""x""".
void appendCsvCell(QString& out, const QVariant& v) {
    if (v.isNull()) return;
    switch (v.typeId()) {
        case QMetaType::Double:
            out += QString::number(v.toDouble(), 'g', 15);
            break;
        case QMetaType::LongLong:
            out += QString::number(v.toLongLong());
            break;
        default: {
            QString s = platform::db::Dataset::toText(v);
            s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            out += QLatin1Char('"') + s + QLatin1Char('"');
        }
    }
}

}  // namespace

// fields maps each visible column, in grid order, to its dataset field, so every data row has the
// same cells as the caption row. Cells are separated by ';'.
void writeCsv(const platform::ui::DBGrid& grid, const QString& path) {
    const platform::db::Dataset* ds = grid.dataSource()->dataset();
    std::vector<int> fields;
    QString out;
    for (int c = 0; c < grid.columnCount(); ++c) {
        const platform::ui::GridColumn& column = grid.column(c);
        if (!column.visible) continue;
        if (!fields.empty()) out += QLatin1Char(';');
        appendCsvCell(out, column.caption);
        fields.push_back(ds->fieldIndex(column.field));
    }
    out += QLatin1Char('\n');
    // Rows come from the dataset, not from the grid's model, so every record is written whether or
    // not it is in view.
    for (int r = 0; r < ds->recordCount(); ++r) {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i) out += QLatin1Char(';');
            appendCsvCell(out, ds->valueAt(r, fields[i]));
        }
        out += QLatin1Char('\n');
    }
    QFile f(path);
    // A failed open or a failed write throws, so a benchmark cannot count an export that produced
    // nothing.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(out.toUtf8()) < 0)
        throw std::runtime_error("cannot write " + path.toStdString());
}

// --- the Qt limit of showing a change ------------------------------------------------------------

bool GridPicture::operator==(const GridPicture& other) const {
    const auto sameCells = [](const std::vector<Cell>& a, const std::vector<Cell>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Cell& x, const Cell& y) {
            return x.text == y.text && x.alignment == y.alignment && x.background == y.background;
        });
    };
    // Palette, scroll-bar policies and row height are not compared; only what the rows and cells
    // show, the size, font, columns and scroll position.
    return size == other.size && font == other.font && captions == other.captions && widths == other.widths &&
           rows == other.rows && scroll == other.scroll && firstRow == other.firstRow &&
           std::equal(cells.begin(), cells.end(), other.cells.begin(), other.cells.end(), sameCells);
}

GridPicture pictureOf(const platform::ui::DBGrid& grid) {
    GridPicture p;
    const QAbstractItemModel* model = grid.model();
    p.size = grid.size();
    p.font = grid.font();
    p.palette = grid.palette();
    p.verticalBar = grid.verticalScrollBarPolicy();
    p.horizontalBar = grid.horizontalScrollBarPolicy();
    p.rowHeight = grid.verticalHeader()->defaultSectionSize();
    for (int c = 0; c < model->columnCount(); ++c) {
        p.captions << model->headerData(c, Qt::Horizontal).toString();
        // A hidden column is stored as width 0, which BarePaint turns back into a hidden column.
        p.widths.push_back(grid.isColumnHidden(c) ? 0 : grid.columnWidth(c));
    }
    p.rows = model->rowCount();
    p.scroll = grid.verticalScrollBar()->value();
    // An empty model yields no cells and leaves firstRow at 0.
    if (p.rows == 0) return p;
    // rowAt returns -1 when no row is at that pixel, hence the clamp to 0.
    p.firstRow = std::max(0, grid.rowAt(0));
    const int below = grid.rowAt(grid.viewport()->height() - 1);
    // When the last row ends above the viewport's bottom pixel, rowAt there is -1, so the cells
    // run to the model's last row. For example, 3 rows in a tall view give rows 0 to 2.
    const int lastRow = below < 0 ? p.rows - 1 : below;
    for (int r = p.firstRow; r <= lastRow; ++r) {
        std::vector<GridPicture::Cell> row;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex i = model->index(r, c);
            row.push_back({i.data(Qt::DisplayRole).toString(), i.data(Qt::TextAlignmentRole),
                           i.data(Qt::BackgroundRole)});
        }
        p.cells.push_back(std::move(row));
    }
    return p;
}

BarePaint::BarePaint(const std::vector<GridPicture>& pictures) {
    for (const GridPicture& p : pictures) {
        // The model starts with no rows; show sets the row count and the cells.
        auto model = std::make_unique<QStandardItemModel>(0, int(p.widths.size()));
        model->setHorizontalHeaderLabels(p.captions);
        auto view = std::make_unique<QTableView>();
        view->setModel(model.get());
        view->setFont(p.font);
        view->setPalette(p.palette);
        view->setVerticalScrollBarPolicy(p.verticalBar);
        view->setHorizontalScrollBarPolicy(p.horizontalBar);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setWordWrap(false);
        view->verticalHeader()->hide();
        // Fixed sections at the grid's default height keep the same rows in view as the grid, so
        // the picture's cells and scroll value fit.
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->verticalHeader()->setDefaultSectionSize(p.rowHeight);
        for (size_t c = 0; c < p.widths.size(); ++c) {
            view->setColumnHidden(int(c), p.widths[c] == 0);
            view->setColumnWidth(int(c), p.widths[c]);
        }
        view->resize(p.size);
        view->show();
        // m_windows keeps plain pointers for paintNow, while ownership stays with m_views. All
        // three vectors grow together, so index i refers to one picture throughout.
        m_windows.push_back(view.get());
        m_models.push_back(std::move(model));
        m_views.push_back(std::move(view));
    }
    show(pictures);
}

BarePaint::~BarePaint() {
    for (auto& v : m_views) v->hide();
    // The views are cleared before the models, so no view outlives the model it shows.
    m_views.clear();
    m_models.clear();
    processEvents();
}

void BarePaint::show(const std::vector<GridPicture>& pictures) {
    // Only as many pictures as there are views are shown; extra pictures or extra views are
    // skipped.
    for (size_t i = 0; i < m_views.size() && i < pictures.size(); ++i) {
        const GridPicture& p = pictures[i];
        QStandardItemModel& model = *m_models[i];
        model.setRowCount(p.rows);
        for (size_t r = 0; r < p.cells.size(); ++r)
            for (size_t c = 0; c < p.cells[r].size(); ++c) {
                const GridPicture::Cell& cell = p.cells[r][c];
                QMap<int, QVariant> roles{{Qt::DisplayRole, cell.text}};
                if (cell.alignment.isValid()) roles.insert(Qt::TextAlignmentRole, cell.alignment);
                if (cell.background.isValid()) roles.insert(Qt::BackgroundRole, cell.background);
                // Cells are placed from firstRow down, matching the rows that pictureOf read. An
                // alignment or background the grid did not set is left out, so the view's default
                // applies.
                model.setItemData(model.index(p.firstRow + int(r), int(c)), roles);
            }
        QTableView& view = *m_views[i];
        // The scroll bar's range follows the new rows only once they are laid out.
        view.doItemsLayout();
        view.verticalScrollBar()->setValue(p.scroll);
        // Painted whole, as the grids paint themselves whole on changed data.
        view.viewport()->update();
    }
    paintNow(m_windows);
}

}  // namespace bench
