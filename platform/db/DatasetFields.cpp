// Dataset: the definition of its fields and the values of its rows, stored, looked up and
// calculated. The cursor and editing are in Dataset.cpp.
#include <QRegularExpression>

#include "platform/Errors.h"
#include "platform/db/Dataset.h"

namespace platform::db {

namespace {

// Keeps calculated-field computation pointed at one row, also when the handler throws.
struct CalcContext {
    // Saves the slot's previous value rather than -1, so a nested calcRow restores the outer row;
    // the destructor also runs when the handler throws.
    int& slot;
    int saved;
    CalcContext(int& s, int row) : slot(s), saved(s) { slot = row; }
    ~CalcContext() { slot = saved; }
};

}  // namespace

// ------------------------------------------------------------------------------------------------
// Field

QVariant Field::value() const { return m_ds->value(m_index); }
qint64 Field::asInteger() const { return Dataset::toInteger(value()); }
double Field::asFloat() const { return Dataset::toFloat(value()); }
QString Field::asString() const { return Dataset::toText(value()); }
bool Field::asBoolean() const { return Dataset::toBoolean(value()); }
bool Field::isNull() const { return value().isNull(); }
void Field::setValue(const QVariant& v) const { m_ds->setValue(m_index, v); }
const FieldDef& Field::def() const { return m_ds->fieldDef(m_index); }
QVariant Field::valueAt(int viewRow) const { return m_ds->valueAt(viewRow, m_index); }

// ------------------------------------------------------------------------------------------------
// Definition

void Dataset::setTableName(const QString& table) { m_table = table; }

void Dataset::setSql(const QString& sql) {
    // Accepts one table name and no joins or where clause. For example, "select a, b from t;"
    // gives table t and columns a and b. The column group is lazy, so the first " from " ends the
    // column list.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*select\s+(.+?)\s+from\s+([A-Za-z_][A-Za-z0-9_]*)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        throw DatabaseError(QStringLiteral("%1: only \"select ... from <table>\" queries are supported: %2")
                                .arg(name(), sql));
    m_table = m.captured(2);
    m_queryColumns.clear();
    // Each column text is split only on commas and trimmed; it is not checked against the table.
    for (const QString& c : m.captured(1).split(QLatin1Char(','))) m_queryColumns << c.trimmed();
}

Field Dataset::addField(const QString& name, FieldKind kind, int size) {
    FieldDef f;
    f.name = name;
    f.kind = kind;
    f.size = size;
    m_fields.push_back(f);
    // Names are keyed in lower case, so lookups ignore case. A second field with the same name
    // takes over the map entry, while the earlier one stays in m_fields.
    const int index = int(m_fields.size()) - 1;
    m_fieldByName.insert(name.toLower(), index);
    // Only the first AutoKey field becomes the key; later ones leave m_keyField as it is.
    if (kind == FieldKind::AutoKey && m_keyField < 0) m_keyField = index;
    return Field(this, index);
}

Field Dataset::addLookupField(const QString& name, FieldKind kind, int size, const QString& keyField,
                              Dataset* lookupDataset, const QString& lookupKeyField,
                              const QString& resultField) {
    FieldDef f;
    f.name = name;
    f.kind = kind;
    f.size = size;
    f.role = FieldRole::Lookup;
    f.keyField = keyField;
    f.lookupDataset = lookupDataset;
    f.lookupKeyField = lookupKeyField;
    f.lookupResultField = resultField;
    // These checks throw before anything is stored, so a bad name leaves both datasets unchanged.
    // keyField must already be declared on this dataset.
    f.keyIndex = checkedFieldIndex(keyField);
    f.lookupKeyIndex = lookupDataset->checkedFieldIndex(lookupKeyField);
    f.lookupResultIndex = lookupDataset->checkedFieldIndex(resultField);
    // Marks the source so that, as a detail, it keeps reading every row rather than only its
    // master's key.
    lookupDataset->m_lookupSource = true;
    m_fields.push_back(f);
    const int index = int(m_fields.size()) - 1;
    m_fieldByName.insert(name.toLower(), index);
    return Field(this, index);
}

Field Dataset::addCalculatedField(const QString& name, FieldKind kind) {
    Field f = addField(name, kind);
    // The role is set after addField has registered the field, so storedColumns leaves it out.
    m_fields.back().role = FieldRole::Calculated;
    return f;
}

int Dataset::fieldIndex(const QString& name) const { return m_fieldByName.value(name.toLower(), -1); }

int Dataset::checkedFieldIndex(const QString& field) const {
    const int i = fieldIndex(field);
    if (i < 0) throw DatabaseError(QStringLiteral("%1: field '%2' not found").arg(name(), field));
    return i;
}

Field Dataset::field(const QString& name) { return Field(this, checkedFieldIndex(name)); }

QStringList Dataset::storedColumns() const {
    QStringList out;
    for (const FieldDef& f : m_fields)
        if (f.role == FieldRole::Data) out << f.name;
    return out;
}

void Dataset::recalculate() {
    if (!isOpen() || !m_calcFields) return;
    for (int r = 0; r < m_store.rowCount(); ++r)
        if (m_store.alive(r) || r == m_newRow) calcRow(r);
    notify(Change::Rows);
}

void Dataset::calcRow(int row) {
    if (!m_calcFields) return;
    CalcContext ctx(m_calcContext, row);
    // While the handler runs, value() reads the row held in m_calcContext instead of the cursor's
    // row.
    m_calcFields(*this);
}

// ------------------------------------------------------------------------------------------------
// Field values

QVariant Dataset::rowValue(int row, int field) const {
    if (row < 0) return {};
    const FieldDef& f = m_fields[size_t(field)];
    // Lookups are checked before the edit buffer and read their key through rowValue, so an edited
    // key field shows its new looked-up result before posting.
    if (f.role == FieldRole::Lookup) return lookupValue(row, field);
    if (editing() && row == currentRow()) return m_buffer[size_t(field)];
    return m_store.value(row, field);
}

QVariant Dataset::lookupValue(int row, int field) const {
    const FieldDef& f = m_fields[size_t(field)];
    const Dataset* source = f.lookupDataset;
    if (!source || !source->isOpen()) return {};
    const QVariant key = rowValue(row, f.keyIndex);
    if (key.isNull()) return {};
    // Searches the source's whole store, whatever its filter or link, and takes the first matching
    // row.
    const int r = source->m_store.findFirst(f.lookupKeyIndex, key);
    return r < 0 ? QVariant() : source->m_store.value(r, f.lookupResultIndex);
}

QVariant Dataset::value(int field) const {
    // During calculation, value() answers for the row being calculated, so the handler can be run
    // for rows other than the current one.
    const int row = m_calcContext >= 0 ? m_calcContext : currentRow();
    return rowValue(row, field);
}

QVariant Dataset::valueAt(int viewRow, int field) const {
    // A position outside the view gives a null value instead of reading m_view.
    if (viewRow < 0 || viewRow >= m_view.size()) return {};
    return rowValue(m_view.at(viewRow), field);
}

int Dataset::snapshotRowCount() const { return m_store.rowCount(); }
QVariant Dataset::snapshotValue(int physicalRow, int field) const { return rowValue(physicalRow, field); }
bool Dataset::snapshotRowAlive(int physicalRow) const { return m_store.alive(physicalRow); }

qint64 Dataset::asInteger(const QString& f) const { return toInteger(value(f)); }
double Dataset::asFloat(const QString& f) const { return toFloat(value(f)); }
QString Dataset::asString(const QString& f) const { return toText(value(f)); }
bool Dataset::asBoolean(const QString& f) const { return toBoolean(value(f)); }

qint64 Dataset::toInteger(const QVariant& v) {
    if (v.isNull()) return 0;
    // Doubles are truncated toward zero, so 2.7 gives 2 and -2.7 gives -2.
    if (v.typeId() == QMetaType::Double) return qint64(v.toDouble());
    return v.toLongLong();
}
double Dataset::toFloat(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }
QString Dataset::toText(const QVariant& v) {
    if (v.isNull()) return {};
    // Booleans read as "True" or "False", capitalised, rather than QVariant's own text.
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}
bool Dataset::toBoolean(const QVariant& v) { return !v.isNull() && v.toBool(); }

}  // namespace platform::db
