/*
 * Shows a data source's dataset as a Qt table: rows are the dataset's records and columns are
 * GridColumn entries, each mapped to a field index by resolveFields(). Change notifications go to
 * markDirty(), which only sets flags. sync() later compares the dataset and its record count with
 * the cached ones, then either resets the model or emits one dataChanged over every cell. Reads
 * and writes address the dataset by row, moving its current record when needed. Exceptions from
 * data(), setData() and beginEdit() are caught and reported later, while writeCell() lets them
 * through to its caller.
 */
#include "platform/ui/DatasetModel.h"

#include <QBrush>
#include <QLocale>

#include "platform/Errors.h"
#include "platform/text/NumberText.h"
#include "platform/ui/DeferredCall.h"

namespace platform::ui {

using db::Dataset;
using db::FieldDef;
using db::FieldKind;
using db::FieldRole;

DatasetModel::DatasetModel(QObject* parent) : QAbstractTableModel(parent) {}

void DatasetModel::setDataSource(db::DataSource* source) {
    // Forces the next sync() to reset even when the new source's dataset and record count equal
    // the cached ones.
    m_source = source;
    m_resetPending = true;
    sync();
}

// A full reset is needed because the column count and each column's field can change;
// resolveFields() maps the new columns against the current dataset.
void DatasetModel::setColumns(std::vector<GridColumn> columns) {
    beginResetModel();
    m_columns = std::move(columns);
    resolveFields();
    endResetModel();
}

// The first column whose name matches ignoring case wins, so duplicate names reach only the
// earliest.
int DatasetModel::columnIndex(const QString& name) const {
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

// The index must be a valid column; it is not checked here.
void DatasetModel::setColumnCaption(int index, const QString& caption) {
    m_columns[size_t(index)].caption = caption;
    Q_EMIT headerDataChanged(Qt::Horizontal, index, index);
}

// Only stored, with no signal, so a view has to read the new value itself.
void DatasetModel::setColumnVisible(int index, bool visible) { m_columns[size_t(index)].visible = visible; }

void DatasetModel::setColumnWidth(int index, int width) { m_columns[size_t(index)].width = width; }

// Out-of-range columns and columns whose field did not resolve both give -1.
int DatasetModel::fieldOf(int column) const {
    if (column < 0 || column >= int(m_fields.size())) return -1;
    return m_fields[size_t(column)];
}

void DatasetModel::setEditingEnabled(bool on) {
    // Returns early when nothing changes, so a repeated call costs no repaint.
    if (on == m_editing) return;
    m_editing = on;
    // Flags changed for every cell: views ask again.
    if (m_rows > 0 && !m_columns.empty())
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
}

// With no dataset every column maps to -1. Otherwise whatever fieldIndex() gives is kept and
// checked against 0 and fieldCount() before each use.
void DatasetModel::resolveFields() {
    m_fields.assign(m_columns.size(), -1);
    if (!m_dataset) return;
    for (size_t i = 0; i < m_columns.size(); ++i) m_fields[i] = m_dataset->fieldIndex(m_columns[i].field);
}

// Rows needs a full reset, Record only a repaint of the values, and Scroll nothing from the model.
void DatasetModel::markDirty(Dataset::Change what) {
    switch (what) {
        case Dataset::Change::Rows:
            m_resetPending = true;
            break;
        case Dataset::Change::Record:
            m_recordDirty = true;
            break;
        case Dataset::Change::Scroll:
            break;  // the view's current row, not the model
    }
}

// A closed or missing dataset counts as 0 rows. For example, cached 10 rows and now 11 gives a
// reset and true. A Record change with 10 rows and 4 columns gives one dataChanged from (0,0) to
// (9,3) and false.
bool DatasetModel::sync() {
    Dataset* ds = m_source ? m_source->dataset() : nullptr;
    const int rows = (ds && ds->isOpen()) ? ds->recordCount() : 0;
    // Any of the three triggers resets, and a reset rereads every value, so a pending Record
    // repaint is dropped with it.
    if (m_resetPending || ds != m_dataset || rows != m_rows) {
        beginResetModel();
        m_dataset = ds;
        m_rows = rows;
        resolveFields();
        m_resetPending = false;
        m_recordDirty = false;
        endResetModel();
        return true;
    }
    if (m_recordDirty) {
        m_recordDirty = false;
        if (m_rows > 0 && !m_columns.empty())
            Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
    }
    return false;
}

// Null gives an empty cell. All four integer types go through toLongLong. Doubles and floats use
// the general format shared with DecimalSpinBox.
QString DatasetModel::displayText(const QVariant& value) {
    if (value.isNull()) return {};
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return text::formatGeneral(value.toDouble());
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return QString::number(value.toLongLong());
        default:
            return value.toString();
    }
}

int DatasetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

// Exceptions must not escape into the view that asked, so they are queued for display and the cell
// shows nothing.
QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    try {
        return cellData(index, role);
    } catch (...) {
        showExceptionLater(std::current_exception());
        return {};
    }
}

// The background is answered before the dataset checks, so a coloured column keeps its colour with
// no dataset open.
QVariant DatasetModel::cellData(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows || index.column() >= int(m_columns.size())) return {};
    const GridColumn& c = m_columns[size_t(index.column())];
    if (role == Qt::BackgroundRole) return c.color.isValid() ? QVariant(QBrush(c.color)) : QVariant();

    const Dataset* ds = m_dataset;
    const int f = m_fields[size_t(index.column())];
    if (!ds || !ds->isOpen() || f < 0 || f >= ds->fieldCount()) return {};
    const FieldDef& def = ds->fieldDef(f);
    const bool check = c.editor == GridColumn::Editor::Check;

    switch (role) {
        case Qt::DisplayRole:
            // A check column shows only its box, not the text of its value.
            if (check) return {};
            return displayText(ds->valueAt(index.row(), f));
        case Qt::EditRole:
            // Check and spin editors get the raw value, and the others get the text they start
            // editing from.
            if (check || c.editor == GridColumn::Editor::Spin) return ds->valueAt(index.row(), f);
            return displayText(ds->valueAt(index.row(), f));
        case ValueRole:
            return ds->valueAt(index.row(), f);
        case Qt::CheckStateRole:
            if (!check) return {};
            // The stored value becomes the check state through Dataset::toBoolean.
            return Dataset::toBoolean(ds->valueAt(index.row(), f)) ? Qt::Checked : Qt::Unchecked;
        case LookupKeyRole:
            // Gives the value of the key field a lookup field hangs on, which a lookup editor
            // preselects.
            if (def.role != FieldRole::Lookup || def.keyIndex < 0) return {};
            return ds->valueAt(index.row(), def.keyIndex);
        case Qt::TextAlignmentRole:
            if (check) return int(Qt::AlignCenter);
            // Numeric kinds, AutoKey included, are right-aligned.
            if (def.kind == FieldKind::Real || def.kind == FieldKind::Integer ||
                def.kind == FieldKind::AutoKey)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

// Only horizontal captions are given; vertical headers get nothing.
QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < int(m_columns.size()))
        return m_columns[size_t(section)].caption;
    return {};
}

// The column is not range-checked; callers check it first. Data fields are editable unless they
// are AutoKey or shown with the Lookup editor. Lookup fields are editable only through the Lookup
// editor.
bool DatasetModel::canEdit(int column) const {
    const GridColumn& c = m_columns[size_t(column)];
    if (!m_editing || c.readOnly) return false;
    const Dataset* ds = m_dataset;
    const int f = m_fields[size_t(column)];
    if (!ds || !ds->isOpen() || f < 0 || f >= ds->fieldCount()) return false;
    const FieldDef& def = ds->fieldDef(f);
    if (def.role == FieldRole::Data)
        return def.kind != FieldKind::AutoKey && c.editor != GridColumn::Editor::Lookup;
    if (def.role == FieldRole::Lookup && c.editor == GridColumn::Editor::Lookup && def.keyIndex >= 0) {
        // The drop-down writes the key the lookup hangs on; that must be a plain field.
        const FieldDef& key = ds->fieldDef(def.keyIndex);
        return key.role == FieldRole::Data && key.kind != FieldKind::AutoKey;
    }
    return false;
}

// Check columns toggle through the check state rather than opening an editor.
Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.column() >= int(m_columns.size())) return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (canEdit(index.column()))
        result |= m_columns[size_t(index.column())].editor == GridColumn::Editor::Check
                      ? Qt::ItemIsUserCheckable
                      : Qt::ItemIsEditable;
    return result;
}

// Non-text values, such as a spin box's double, pass through unchanged. A blank Real or Integer
// text becomes null. For an Integer field, "abc" throws ConversionError quoting the text
// untrimmed, while " 42 " gives 42.
QVariant DatasetModel::fromEditor(const FieldDef& def, const QVariant& value) const {
    if (value.typeId() != QMetaType::QString) return value;
    const QString text = value.toString();
    switch (def.kind) {
        case FieldKind::Real:
            if (text.trimmed().isEmpty()) return {};
            return text::textToFloat(text);
        case FieldKind::Integer:
        case FieldKind::AutoKey: {
            const QString t = text.trimmed();
            if (t.isEmpty()) return {};
            bool ok = false;
            const qlonglong v = QLocale().toLongLong(t, &ok);
            if (!ok) throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
            return v;
        }
        default:
            return text;
    }
}

// Exceptions from moveTo() or edit() are queued for display, not thrown into the view.
void DatasetModel::beginEdit(const QModelIndex& index) {
    try {
        if (!index.isValid() || index.row() >= m_rows || !canEdit(index.column())) return;
        Dataset* ds = m_dataset;
        // A row already being edited or inserted is left as it is, with no move.
        if (ds->state() == Dataset::State::Edit || ds->state() == Dataset::State::Insert) return;
        if (ds->recNo() != index.row()) ds->moveTo(index.row());
        ds->edit();
    } catch (...) {
        showExceptionLater(std::current_exception());
    }
}

// Failures come back as false with the error shown later from the event loop.
bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    try {
        return writeCell(index, value, role);
    } catch (...) {
        showExceptionLater(std::current_exception());
        return false;
    }
}

// Every refusal returns false before the dataset is touched, because canEdit() has already checked
// the dataset and the field index.
bool DatasetModel::writeCell(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= m_rows || index.column() >= int(m_columns.size())) return false;
    if (!canEdit(index.column())) return false;
    Dataset* ds = m_dataset;
    const GridColumn& c = m_columns[size_t(index.column())];
    const int f = m_fields[size_t(index.column())];
    const FieldDef& def = ds->fieldDef(f);
    int target = f;
    QVariant v;
    switch (role) {
        case Qt::CheckStateRole:
            if (c.editor != GridColumn::Editor::Check) return false;
            // Qt::Checked gives true, and Unchecked or PartiallyChecked give false.
            v = value.toInt() == Qt::Checked;
            break;
        case LookupKeyRole:
            if (def.role != FieldRole::Lookup) return false;
            // The key field, not the lookup field itself, receives the value.
            target = def.keyIndex;
            v = value;
            break;
        case Qt::EditRole:
            if (def.role != FieldRole::Data) return false;
            v = fromEditor(def, value);  // a bad number fails before anything moves
            break;
        default:
            return false;
    }
    // Moves only when needed, then enters edit mode before setting the value.
    if (ds->recNo() != index.row()) ds->moveTo(index.row());
    ds->edit();
    ds->setValue(target, v);
    return true;
}

}  // namespace platform::ui
