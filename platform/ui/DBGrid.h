#pragma once
// A grid over a data source: a QTableView whose current row is the dataset's current row. Columns
// are declared from code; cells are edited through the dataset (edit, setValue), and the row is
// posted when it is left. Change notifications are applied once from the event loop, so code that
// loops over a dataset with its grid attached stays fast; syncNow() applies them at once.
#include <QList>
#include <QStringList>
#include <QTableView>
#include <QVariantList>
#include <vector>

#include "platform/ui/DatasetModel.h"
#include "platform/ui/DeferredCall.h"

namespace platform::ui {

enum class SortMark { None, Down, Up };
enum class ScrollBars { Vertical, None, Both };

// What a grid hands to a workbook writer: captions of the visible columns in display order, then
// every row of the dataset's view with the values as the dataset holds them (double for reals,
// qlonglong for integers, QString for text, bool for flags, a null QVariant for empty cells).
struct GridExport {
    QStringList captions;
    QList<QVariantList> rows;
};

class DBGrid : public QTableView {
    Q_OBJECT
  public:
    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return m_model->dataSource(); }
    DatasetModel* datasetModel() const { return m_model; }

    // --- columns -------------------------------------------------------------------------------
    void setColumns(std::vector<GridColumn> columns);
    int addColumn(GridColumn column);  // returns its index
    int columnCount() const { return m_model->columnCount(); }
    int columnIndex(const QString& name) const;  // -1 when there is none
    const GridColumn& column(int index) const { return m_model->column(index); }
    // These throw platform::Error for a name the grid does not have.
    void setColumnCaption(const QString& name, const QString& caption);
    QString columnCaption(const QString& name) const;
    void setColumnVisible(const QString& name, bool visible);

    // --- options -------------------------------------------------------------------------------
    void setEditingEnabled(bool on);
    bool editingEnabled() const { return m_model->editingEnabled(); }
    void setScrollBars(ScrollBars bars);
    ScrollBars scrollBars() const { return m_scrollBars; }
    // On: the visible columns share the grid's width in proportion to their design widths.
    void setProportionalWidths(bool on);
    bool proportionalWidths() const { return m_proportional; }
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;
    // Insert key inserts a row; Ctrl+Delete asks and deletes the current one. Off by default.
    void setKeyboardInsertDelete(bool on) { m_keyboardInsertDelete = on; }
    bool keyboardInsertDelete() const { return m_keyboardInsertDelete; }

    // The sort mark drawn in a column's header. Set from code only: a header click never sorts
    // and never changes a mark. The header shows one mark at a time, the one set last.
    void setSortMark(int column, SortMark mark);
    SortMark sortMark(int column) const;

    GridExport exportData() const;

    // Applies pending change notifications now (what the event loop would do next).
    void syncNow();

    // Writes an open cell editor's text into its row and closes the editor, then posts the row if
    // it was changed (an untouched new row is dropped). Throws platform::Error when the text is
    // not a value the cell takes (the editor stays open), or when the post fails (the row goes
    // back to what the database holds).
    void postPendingEdit();

  Q_SIGNALS:
    void clicked();  // a cell, or the grid's empty space, was clicked; the dataset has moved to the row
    void doubleClicked();
    void keyReleased(int key);
    void headerClicked(int column);

  protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool viewportEvent(QEvent* event) override;

  private:
    void syncIfPending();
    void applyPending();
    void applyCurrent();
    void settleLayout();
    void applyColumnLayout();
    void applyWidths();
    void showSortMark();
    void userResizedSection(int column, int newWidth);
    db::Dataset* liveDataset() const;
    int firstVisibleColumn() const;
    int checkedColumn(const QString& name) const;

    DatasetModel* m_model;
    DeferredCall m_sync;
    QMetaObject::Connection m_changeConnection;
    std::vector<SortMark> m_marks;
    int m_markedColumn = -1;
    ScrollBars m_scrollBars = ScrollBars::Both;
    bool m_proportional = false;
    bool m_keyboardInsertDelete = false;
    bool m_applyingCurrent = false;
    bool m_applyingWidths = false;
    bool m_clickEditPending = false;
};

// postPendingEdit() for every grid of every window: before the tables are read again, nothing a
// person typed may be left behind in an editor or an unposted row.
void postPendingGridEdits();

}  // namespace platform::ui
