#pragma once
// The table model behind DBGrid: one row per row of the dataset's view, one column per declared
// grid column. It reads the dataset only when asked (data()) and on sync(): the grid marks it dirty
// on every change notification and syncs once from the event loop.
#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <utility>
#include <vector>

#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"

namespace platform::ui {

struct GridColumn {
    enum class Editor { Text, Spin, Check, Lookup };

    GridColumn() = default;
    GridColumn(QString name, QString field, QString caption, int width = 64, QColor color = {})
        : name(std::move(name)),
          field(std::move(field)),
          caption(std::move(caption)),
          width(width),
          color(color) {}

    QString name;   // e.g. "dxDBGrid1name_udobra"
    QString field;  // field of the dataset
    QString caption;
    int width = 64;  // design width in pixels
    QColor color;    // cell background; invalid = the grid's
    bool visible = true;
    bool readOnly = false;
    Editor editor = Editor::Text;
    // Spin editor. Typed values are brought into [minimum, maximum] unless the two are equal.
    double minimum = 0;
    double maximum = 0;
    double step = 1;
    // Lookup editor: rows the drop-down shows at once.
    int dropDownRows = 7;
};

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Role {
        // The value of the field a lookup column is keyed by (what its drop-down sets).
        LookupKeyRole = Qt::UserRole + 1,
        // The cell's value as the dataset holds it (double, qlonglong, QString, bool or null).
        ValueRole,
    };

    explicit DatasetModel(QObject* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return m_source; }
    // The dataset shown since the last sync.
    db::Dataset* dataset() const { return m_dataset; }

    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return m_columns; }
    const GridColumn& column(int index) const { return m_columns[size_t(index)]; }
    int columnIndex(const QString& name) const;  // -1 when there is none
    void setColumnCaption(int index, const QString& caption);
    void setColumnVisible(int index, bool visible);
    void setColumnWidth(int index, int width);
    // The dataset field a column shows, -1 when the dataset has no such field.
    int fieldOf(int column) const;

    void setEditingEnabled(bool on);
    bool editingEnabled() const { return m_editing; }

    // Change notifications only mark the model; sync() applies them. Returns true when it reset.
    void markDirty(db::Dataset::Change what);
    bool dirty() const { return m_resetPending || m_recordDirty; }
    bool sync();

    // How a value is written in a cell: reals in the general format, booleans as True/False.
    static QString displayText(const QVariant& value);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Puts the cell's row into edit mode (moving to it first), as typing into a cell does before
    // its value is written; navigators then offer to post. Failures are reported, never thrown.
    void beginEdit(const QModelIndex& index);
    // Edits the dataset's row (moving to it first); failures are reported, never thrown.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // The same, for callers that must know why it failed: throws platform::Error. Returns false
    // when the cell cannot take the value at all (not editable, wrong role).
    bool writeCell(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole);

  private:
    QVariant cellData(const QModelIndex& index, int role) const;
    bool canEdit(int column) const;
    void resolveFields();
    QVariant fromEditor(const db::FieldDef& def, const QVariant& value) const;

    QPointer<db::DataSource> m_source;
    QPointer<db::Dataset> m_dataset;
    std::vector<GridColumn> m_columns;
    std::vector<int> m_fields;  // per column
    int m_rows = 0;
    bool m_editing = true;
    bool m_resetPending = true;
    bool m_recordDirty = false;
};

}  // namespace platform::ui
