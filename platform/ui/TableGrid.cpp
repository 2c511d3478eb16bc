/*
 * Shows computed rows of text in a read-only QTableView backed by its own QStandardItemModel.
 * setColumns stores captions, widths and alignments in m_columns, and setRows builds one item per
 * stored column for each row. The cell and row setters only change items that setRows has already
 * made. setColumns must therefore come before setRows, or the rows get no cells.
 */
#include "platform/ui/TableGrid.h"

#include <QStandardItemModel>

#include "platform/ui/GridCells.h"

namespace platform::ui {

TableGrid::TableGrid(QWidget* parent) : QTableView(parent), m_model(new QStandardItemModel(this)) {
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setModel(m_model);
    setItemDelegate(new CellTipDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is fixed at one text line plus 6 pixels, so rows never resize to their content.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    // The clicked signal carries a model index; cellClicked passes it on as a row and a column.
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { Q_EMIT cellClicked(index.row(), index.column()); });
}

void TableGrid::setColumns(const std::vector<Column>& columns) {
    m_columns = columns;
    m_model->setColumnCount(int(columns.size()));
    for (int c = 0; c < int(columns.size()); ++c) {
        m_model->setHeaderData(c, Qt::Horizontal, columns[size_t(c)].caption);
        setColumnWidth(c, columns[size_t(c)].width);
    }
}

void TableGrid::setRows(const std::vector<QStringList>& rows) {
    // Dropping to zero rows first removes every old item, so no cell of the previous rows survives
    // into the new ones.
    m_model->setRowCount(0);
    m_model->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < int(m_columns.size()); ++c) {
            // A row with fewer texts than columns gets empty cells; texts beyond the column count
            // are dropped.
            auto* item = new QStandardItem(c < rows[size_t(r)].size() ? rows[size_t(r)][c] : QString());
            item->setTextAlignment(m_columns[size_t(c)].alignment);
            item->setEditable(false);
            m_model->setItem(r, c, item);
        }
    }
}

// A cell outside the model has no item, so the call does nothing.
void TableGrid::setText(int row, int column, const QString& text) {
    if (QStandardItem* item = m_model->item(row, column)) item->setText(text);
}

// An invalid colour clears the ForegroundRole data instead of storing a colour.
void TableGrid::setRowTextColor(int row, const QColor& color) {
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (QStandardItem* item = m_model->item(row, c))
            item->setData(color.isValid() ? QVariant(color) : QVariant(), Qt::ForegroundRole);
}

void TableGrid::setRowToolTip(int row, const QString& tip) {
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (QStandardItem* item = m_model->item(row, c)) item->setToolTip(tip);
}

int TableGrid::rowCount() const { return m_model->rowCount(); }

// A cell outside the model reads as an empty string.
QString TableGrid::text(int row, int column) const {
    const QStandardItem* item = m_model->item(row, column);
    return item ? item->text() : QString();
}

}  // namespace platform::ui
