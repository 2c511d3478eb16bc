#pragma once
// A read-only grid of computed rows that belong to no table: captions and widths set once, then
// the rows as texts. It looks and behaves as the data grids do (row height, header, tooltips of cut
// texts, one row selected).
#include <QColor>
#include <QStringList>
#include <QTableView>
#include <vector>

class QStandardItemModel;

namespace platform::ui {

class TableGrid : public QTableView {
    Q_OBJECT
  public:
    struct Column {
        QString caption;
        int width = 64;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    explicit TableGrid(QWidget* parent = nullptr);

    void setColumns(const std::vector<Column>& columns);
    // Replaces every row; each list holds one text per column.
    void setRows(const std::vector<QStringList>& rows);
    // Replaces one cell's text, leaving the rows, the selection and the current cell as they are.
    void setText(int row, int column, const QString& text);
    // Colours a row's text, e.g. to mark a row that needs the user's attention; an invalid colour
    // gives the usual one back.
    void setRowTextColor(int row, const QColor& color);
    // A tooltip for a whole row.
    void setRowToolTip(int row, const QString& tip);
    int rowCount() const;
    QString text(int row, int column) const;

  Q_SIGNALS:
    // A cell was clicked with the left button.
    void cellClicked(int row, int column);

  private:
    QStandardItemModel* m_model;
    std::vector<Column> m_columns;
};

}  // namespace platform::ui
