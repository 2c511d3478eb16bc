#include "platform/db/Dataset.h"

#include <sqlite3.h>
#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "platform/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"

namespace platform::db {

// One field's values for every row of the snapshot; only the vector of the field's kind is used.
struct Dataset::Column {
    FieldKind kind;
    std::vector<qint64> ints;
    std::vector<double> reals;
    std::vector<QString> texts;
    std::vector<char> nulls;

    explicit Column(FieldKind k) : kind(k) {}

    void reserve(size_t n) {
        nulls.reserve(n);
        if (kind == FieldKind::Real)
            reals.reserve(n);
        else if (kind == FieldKind::Text)
            texts.reserve(n);
        else
            ints.reserve(n);
    }
    void pushNull() {
        nulls.push_back(1);
        if (kind == FieldKind::Real)
            reals.push_back(0);
        else if (kind == FieldKind::Text)
            texts.emplace_back();
        else
            ints.push_back(0);
    }
    QVariant get(int r) const {
        if (nulls[size_t(r)]) return {};
        switch (kind) {
            case FieldKind::Real:
                return reals[size_t(r)];
            case FieldKind::Text:
                return texts[size_t(r)];
            case FieldKind::Boolean:
                return ints[size_t(r)] != 0;
            default:
                return qlonglong(ints[size_t(r)]);
        }
    }
    // `v` is already of the field's kind (see coerce()).
    void set(int r, const QVariant& v) {
        const size_t i = size_t(r);
        nulls[i] = v.isNull();
        if (v.isNull()) return;
        switch (kind) {
            case FieldKind::Real:
                reals[i] = v.toDouble();
                break;
            case FieldKind::Text:
                texts[i] = v.toString();
                break;
            case FieldKind::Boolean:
                ints[i] = v.toBool() ? 1 : 0;
                break;
            default:
                ints[i] = v.toLongLong();
                break;
        }
    }
};

namespace {

QString quoted(const QString& identifier) {
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QStringList splitFieldList(const QString& text) {
    QStringList out;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = part.trimmed();
        if (!t.isEmpty()) out << t;
    }
    return out;
}

QString foreignValue(const Connection& c) {
    return QCoreApplication::translate(
               "platform::db::Dataset",
               "%1 holds a value that is not a number where the program expects one: it was changed by "
               "another program or by hand.")
        .arg(QDir::toNativeSeparators(c.dataSource()));
}

QString notOfKind(FieldKind k, const QString& text) {
    switch (k) {
        case FieldKind::AutoKey:
        case FieldKind::Integer:
            return QCoreApplication::translate("platform::db::Dataset", "'%1' is not a whole number.")
                .arg(quotedInput(text));
        case FieldKind::Real:
            return QCoreApplication::translate("platform::db::Dataset", "'%1' is not a number.")
                .arg(quotedInput(text));
        case FieldKind::Boolean:
            return QCoreApplication::translate("platform::db::Dataset", "'%1' is neither yes nor no.")
                .arg(quotedInput(text));
        case FieldKind::Text:
            break;
    }
    return {};
}

// Brings a value into the field's kind; an invalid QVariant stays null. The messages speak of the
// value only: the person has just typed it into the cell they are looking at.
QVariant coerce(const FieldDef& f, const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    const auto bad = [&]() -> QVariant { throw DatabaseError(notOfKind(f.kind, v.toString())); };
    switch (f.kind) {
        case FieldKind::Text: {
            const QString s = v.toString();
            if (f.size > 0 && s.size() > f.size)
                throw DatabaseError(
                    QCoreApplication::translate(
                        "platform::db::Dataset",
                        "The text is too long: it has %1 characters, and at most %2 fit here.")
                        .arg(s.size())
                        .arg(f.size));
            // Names hold no line breaks, tabs or other control characters (a paste can bring
            // them along unseen), nor half a character, which UTF-8 could not store.
            for (QChar c : s)
                if (c.category() == QChar::Other_Control)
                    throw DatabaseError(
                        QCoreApplication::translate(
                            "platform::db::Dataset",
                            "The text holds a control character (U+%1), such as a line break or a tab; it is "
                            "not stored.")
                            .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0')));
            if (!s.isValidUtf16())
                throw DatabaseError(QCoreApplication::translate(
                    "platform::db::Dataset", "The text holds an incomplete character; it is not stored."));
            return s;
        }
        case FieldKind::Real: {
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (!ok || !std::isfinite(d)) return bad();
            return d;
        }
        case FieldKind::Boolean: {
            if (v.typeId() == QMetaType::QString) {
                const QString s = v.toString().trimmed();
                if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1"))
                    return true;
                if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s == QLatin1String("0") ||
                    s.isEmpty())
                    return false;
                return bad();
            }
            return v.toBool();
        }
        case FieldKind::AutoKey:
        case FieldKind::Integer: {
            bool ok = false;
            if (v.typeId() == QMetaType::Double) {
                const double d = v.toDouble();
                if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e15) return bad();
                return qlonglong(d);
            }
            const qlonglong i = v.toLongLong(&ok);
            if (!ok) return bad();
            return i;
        }
    }
    return v;
}

// Binds a master's key value for the detail's query, keeping its type: SQLite compares an integer
// column with 5 and 5.0 alike, and applies the column's affinity to text.
void bindKey(sqlite3_stmt* st, int pos, const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Double:
            sqlite3_bind_double(st, pos, v.toDouble());
            break;
        case QMetaType::QString: {
            const QByteArray utf8 = v.toString().toUtf8();
            sqlite3_bind_text(st, pos, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            sqlite3_bind_int64(st, pos, v.toLongLong());
            break;
    }
}

// Keeps calculated-field computation pointed at one row, also when the handler throws.
struct CalcContext {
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

// ------------------------------------------------------------------------------------------------
// Definition

Dataset::Dataset(Connection& connection, const QString& name, QObject* parent)
    : QObject(parent), m_connection(connection) {
    setObjectName(name);
    m_connection.registerDataset(this);
}

Dataset::~Dataset() {
    finalizeStatements();
    detachFromMaster();
    for (Dataset* d : m_details) d->m_activeMaster = nullptr;
    m_connection.unregisterDataset(this);
}

void Dataset::setTableName(const QString& table) { m_table = table; }

void Dataset::setSql(const QString& sql) {
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*select\s+(.+?)\s+from\s+([A-Za-z_][A-Za-z0-9_]*)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        throw DatabaseError(QStringLiteral("%1: only \"select ... from <table>\" queries are supported: %2")
                                .arg(name(), sql));
    m_table = m.captured(2);
    m_queryColumns.clear();
    for (const QString& c : m.captured(1).split(QLatin1Char(','))) m_queryColumns << c.trimmed();
}

Field Dataset::addField(const QString& name, FieldKind kind, int size) {
    FieldDef f;
    f.name = name;
    f.kind = kind;
    f.size = size;
    m_fields.push_back(f);
    const int index = int(m_fields.size()) - 1;
    m_fieldByName.insert(name.toLower(), index);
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
    f.keyIndex = checkedIndex(keyField);
    f.lookupKeyIndex = lookupDataset->checkedIndex(lookupKeyField);
    f.lookupResultIndex = lookupDataset->checkedIndex(resultField);
    lookupDataset->m_lookupSource = true;
    m_fields.push_back(f);
    const int index = int(m_fields.size()) - 1;
    m_fieldByName.insert(name.toLower(), index);
    return Field(this, index);
}

Field Dataset::addCalculatedField(const QString& name, FieldKind kind) {
    Field f = addField(name, kind);
    m_fields.back().role = FieldRole::Calculated;
    return f;
}

int Dataset::fieldIndex(const QString& name) const { return m_fieldByName.value(name.toLower(), -1); }

int Dataset::checkedIndex(const QString& field) const {
    const int i = fieldIndex(field);
    if (i < 0) throw DatabaseError(QStringLiteral("%1: field '%2' not found").arg(name(), field));
    return i;
}

Field Dataset::field(const QString& name) { return Field(this, checkedIndex(name)); }

QStringList Dataset::storedColumns() const {
    QStringList out;
    for (const FieldDef& f : m_fields)
        if (f.role == FieldRole::Data) out << f.name;
    return out;
}

void Dataset::requireOpen(const char* what) const {
    if (!isOpen())
        throw DatabaseError(
            QStringLiteral("%1: cannot %2 while the table is closed.").arg(name(), QLatin1String(what)));
}

// ------------------------------------------------------------------------------------------------
// Reading

void Dataset::clearSnapshot() {
    m_columns.clear();
    m_alive.clear();
    m_view.clear();
    m_masterIndex.clear();
    m_current = -1;
    m_newRow = -1;
    m_buffer.clear();
    touch();
}

void Dataset::load() {
    clearSnapshot();
    std::vector<int> dataFields;
    for (int i = 0; i < fieldCount(); ++i) {
        m_columns.push_back(m_fields[size_t(i)].role == FieldRole::Lookup
                                ? nullptr
                                : std::make_unique<Column>(m_fields[size_t(i)].kind));
        if (m_fields[size_t(i)].role == FieldRole::Data) dataFields.push_back(i);
    }
    const bool byKey = readsByKey();
    // A master without a current key (closed, empty, a null key) has no rows here to read.
    if (byKey && linkKeyOfMaster().isEmpty()) return;
    sqlite3* db = m_connection.handle();
    sqlite3_stmt* st = byKey ? m_selectByKeyStmt : nullptr;
    if (!st) {
        QStringList cols;
        for (int f : dataFields) cols << quoted(m_fields[size_t(f)].name);
        QString sql =
            QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), quoted(m_table));
        if (byKey) {
            QStringList conditions;
            for (int f : m_linkFields)
                conditions << quoted(m_fields[size_t(f)].name) + QStringLiteral(" = ?");
            sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
        }
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            // The tables were checked when the file was opened: one missing now was taken away
            // (or the file replaced) by another program.
            if (sqlite3_errcode(db) == SQLITE_ERROR)
                throw DatabaseError(
                    tr("The data cannot be read: %1 no longer holds the tables and columns the "
                       "program needs. Was it changed or replaced by another program?")
                        .arg(QDir::toNativeSeparators(m_connection.dataSource())));
            m_connection.fail(tr("The data cannot be read"));
        }
        if (byKey) m_selectByKeyStmt = st;
    }
    // A detail keeps its statement for the master's next key; any other is used once.
    struct Release {
        sqlite3_stmt* s;
        bool keep;
        ~Release() {
            if (!keep) {
                sqlite3_finalize(s);
                return;
            }
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    } release{st, byKey};
    if (byKey)
        for (size_t i = 0; i < m_masterLinkFields.size(); ++i)
            bindKey(st, int(i) + 1, m_activeMaster->value(m_masterLinkFields[i]));

    int rc;
    int rows = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (size_t c = 0; c < dataFields.size(); ++c) {
            const int fi = dataFields[c];
            Column& col = *m_columns[size_t(fi)];
            const int type = sqlite3_column_type(st, int(c));
            if (type == SQLITE_NULL) {
                col.pushNull();
                continue;
            }
            col.nulls.push_back(0);
            switch (col.kind) {
                case FieldKind::Real:
                    if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
                        bool ok = false;
                        const double d =
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, int(c))))
                                .toDouble(&ok);
                        if (!ok) throw DatabaseError(foreignValue(m_connection));
                        col.reals.push_back(d);
                    } else {
                        col.reals.push_back(sqlite3_column_double(st, int(c)));
                    }
                    break;
                case FieldKind::Text: {
                    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, int(c)));
                    col.texts.push_back(QString::fromUtf8(p, sqlite3_column_bytes(st, int(c))));
                    break;
                }
                case FieldKind::Boolean:
                    if (type == SQLITE_TEXT) {
                        const QString s =
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, int(c))));
                        col.ints.push_back(s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                                           s == QLatin1String("1"));
                    } else {
                        col.ints.push_back(sqlite3_column_int64(st, int(c)) != 0);
                    }
                    break;
                default:
                    if (type == SQLITE_INTEGER) {
                        col.ints.push_back(sqlite3_column_int64(st, int(c)));
                    } else {
                        const double d = sqlite3_column_double(st, int(c));
                        if (type != SQLITE_FLOAT || d != std::trunc(d))
                            throw DatabaseError(foreignValue(m_connection));
                        col.ints.push_back(qint64(d));
                    }
            }
        }
        for (int i = 0; i < fieldCount(); ++i)
            if (m_fields[size_t(i)].role == FieldRole::Calculated) m_columns[size_t(i)]->pushNull();
        m_alive.push_back(1);
        ++rows;
    }
    if (rc != SQLITE_DONE) m_connection.fail(tr("The data cannot be read"));
    if (m_calcFields)
        for (int r = 0; r < rows; ++r) calcRow(r);
}

void Dataset::open() {
    if (isOpen()) return;
    if (!m_connection.connected()) m_connection.open();
    if (m_table.isEmpty()) throw DatabaseError(QStringLiteral("%1: no table is set.").arg(name()));

    // The master link in force from now until the next close.
    m_linkFields.clear();
    m_masterLinkFields.clear();
    Dataset* master = m_masterSource ? m_masterSource->dataset() : nullptr;
    if (master) {
        const QStringList mine = splitFieldList(m_indexFieldNames);
        const QStringList theirs = splitFieldList(m_masterFields);
        if (mine.isEmpty() || mine.size() != theirs.size())
            throw DatabaseError(
                QStringLiteral("%1: the index fields \"%2\" do not pair with the master fields \"%3\".")
                    .arg(name(), m_indexFieldNames, m_masterFields));
        for (const QString& f : mine) m_linkFields.push_back(checkedIndex(f));
        for (const QString& f : theirs) m_masterLinkFields.push_back(master->checkedIndex(f));
    }

    finalizeStatements();     // the link may differ from the last opening's
    m_activeMaster = master;  // from here on load() reads a detail's rows by the master's key
    try {
        load();
    } catch (...) {
        m_activeMaster = nullptr;
        clearSnapshot();
        throw;
    }
    if (master) {
        master->registerDetail(this);
        for (int r = 0; r < int(m_alive.size()); ++r) indexAdd(r);
        m_linkKey = linkKeyOfMaster();
        m_linkSet = true;
        m_linkMasterRow = master->currentRow();
    }
    ++m_generation;
    m_state = State::Browse;
    m_modified = false;
    rebuildView();
    m_current = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    Q_EMIT stateChanged();
    Q_EMIT opened();
    notify(Change::Rows);
}

void Dataset::close() {
    if (!isOpen()) return;
    // An unposted change is dropped, as closing a table does.
    m_state = State::Browse;
    m_modified = false;
    finalizeStatements();
    detachFromMaster();
    clearSnapshot();
    m_sortText.clear();
    m_state = State::Inactive;
    m_eof = m_bof = true;
    Q_EMIT stateChanged();
    Q_EMIT closed();
    notify(Change::Rows);
}

void Dataset::refresh() {
    requireOpen("refresh");
    checkBrowseMode();
    const int row = currentRow();
    const QVariant key = (row >= 0 && m_keyField >= 0) ? stored(row, m_keyField) : QVariant();
    const int oldPos = m_current;
    reloadRows();
    rebuildView();
    int pos = -1;
    if (!key.isNull()) {
        const int r = findByKey(key.toLongLong());
        if (r >= 0) {
            auto it = std::find(m_view.begin(), m_view.end(), r);
            if (it != m_view.end()) pos = int(it - m_view.begin());
        }
    }
    if (pos < 0 && !m_view.empty()) pos = std::clamp(oldPos, 0, int(m_view.size()) - 1);
    m_current = m_view.empty() ? -1 : pos;
    m_eof = m_bof = m_view.empty();
    notify(Change::Rows);
}

void Dataset::reloadRows() {
    try {
        load();
    } catch (...) {
        // Nothing sensible is left to show: the table counts as closed until it is opened again.
        detachFromMaster();
        clearSnapshot();
        m_state = State::Inactive;
        m_eof = m_bof = true;
        Q_EMIT stateChanged();
        Q_EMIT closed();
        notify(Change::Rows);
        throw;
    }
    for (int r = 0; r < int(m_alive.size()); ++r)
        if (m_activeMaster) indexAdd(r);
    ++m_generation;
}

bool Dataset::readsByKey() const {
    if (!m_activeMaster || m_linkFields.empty() || m_lookupSource) return false;
    for (int f : m_linkFields)
        if (m_fields[size_t(f)].role != FieldRole::Data) return false;
    return true;
}

void Dataset::recalculate() {
    if (!isOpen() || !m_calcFields) return;
    for (int r = 0; r < int(m_alive.size()); ++r)
        if (m_alive[size_t(r)] || r == m_newRow) calcRow(r);
    notify(Change::Rows);
}

void Dataset::calcRow(int row) {
    if (!m_calcFields) return;
    CalcContext ctx(m_calcContext, row);
    m_calcFields(*this);
}

// ------------------------------------------------------------------------------------------------
// The view: master link, filter, sort

QString Dataset::linkKeyOfRow(int row) const {
    QString key;
    for (int f : m_linkFields) {
        const QVariant v = stored(row, f);
        if (v.isNull()) return {};  // a null link value never matches
        key += v.toString() + QChar(0x1f);
    }
    return key;
}

QString Dataset::linkKeyOfMaster() const {
    Dataset* m = m_activeMaster;
    if (!m || !m->isOpen() || m->m_current < 0) return {};
    QString key;
    for (int f : m_masterLinkFields) {
        const QVariant v = m->value(f);
        if (v.isNull()) return {};
        // The same text for the same number whatever its kind (an integer key against a real).
        key += (v.typeId() == QMetaType::Double && v.toDouble() == std::trunc(v.toDouble()))
                   ? QString::number(qlonglong(v.toDouble()))
                   : v.toString();
        key += QChar(0x1f);
    }
    return key;
}

void Dataset::indexAdd(int row) {
    if (!m_activeMaster && m_linkFields.empty()) return;
    const QString k = linkKeyOfRow(row);
    if (!k.isEmpty()) {
        auto& bucket = m_masterIndex[k];
        bucket.insert(std::upper_bound(bucket.begin(), bucket.end(), row), row);
    }
}

void Dataset::indexRemove(int row) {
    if (m_linkFields.empty()) return;
    const QString k = linkKeyOfRow(row);
    auto it = m_masterIndex.find(k);
    if (it == m_masterIndex.end()) return;
    auto& bucket = it.value();
    bucket.erase(std::remove(bucket.begin(), bucket.end(), row), bucket.end());
}

void Dataset::rebuildView() {
    m_view.clear();
    if (m_activeMaster) {
        if (!m_linkKey.isEmpty()) {
            auto it = m_masterIndex.constFind(m_linkKey);
            if (it != m_masterIndex.constEnd())
                for (int r : it.value())
                    if (m_alive[size_t(r)]) m_view.push_back(r);
        }
    } else {
        m_view.reserve(m_alive.size());
        for (int r = 0; r < int(m_alive.size()); ++r)
            if (m_alive[size_t(r)]) m_view.push_back(r);
    }

    if (m_filtered && m_filter) {
        const int f = m_filter->field();
        // A stored text is read straight from its column, except for a row being edited.
        const FieldDef& def = m_fields[size_t(f)];
        const Column* texts = def.role != FieldRole::Lookup && def.kind == FieldKind::Text
                                  ? m_columns[size_t(f)].get()
                                  : nullptr;
        const int edited =
            (m_state == State::Edit || m_state == State::Insert) && !m_buffer.empty() ? currentRow() : -1;
        std::vector<int> kept;
        kept.reserve(m_view.size());
        for (int r : m_view) {
            const bool pass = texts && r != edited && !texts->nulls[size_t(r)]
                                  ? m_filter->matchesText(texts->texts[size_t(r)])
                                  : m_filter->matches(rowValue(r, f));
            if (pass) kept.push_back(r);
        }
        m_view.swap(kept);
    }

    if (!m_sortText.isEmpty()) {
        struct Key {
            int field;
            bool desc;
        };
        std::vector<Key> keys;
        for (const QString& part : m_sortText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList words = part.simplified().split(QLatin1Char(' '));
            const int f = checkedIndex(words.value(0));
            const bool desc =
                words.size() > 1 && words[1].compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
            keys.push_back({f, desc});
        }
        QCollator collator;  // the user's locale
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setNumericMode(false);
        // Collation keys once per row and field: comparing them is far cheaper than comparing texts.
        std::vector<std::vector<QCollatorSortKey>> textKeys(keys.size());
        std::vector<QHash<int, int>> slot(keys.size());
        for (size_t k = 0; k < keys.size(); ++k) {
            if (m_fields[size_t(keys[k].field)].kind != FieldKind::Text) continue;
            textKeys[k].reserve(m_view.size());
            for (size_t i = 0; i < m_view.size(); ++i) {
                slot[k].insert(m_view[i], int(i));
                textKeys[k].push_back(collator.sortKey(toText(rowValue(m_view[i], keys[k].field))));
            }
        }
        std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
            for (size_t k = 0; k < keys.size(); ++k) {
                int c = 0;
                const int f = keys[k].field;
                if (m_fields[size_t(f)].kind == FieldKind::Text) {
                    c = textKeys[k][size_t(slot[k].value(a))].compare(textKeys[k][size_t(slot[k].value(b))]);
                } else {
                    const QVariant va = rowValue(a, f), vb = rowValue(b, f);
                    if (va.isNull() || vb.isNull())
                        c = va.isNull() == vb.isNull() ? 0 : (va.isNull() ? -1 : 1);
                    else
                        c = va.toDouble() < vb.toDouble() ? -1 : (va.toDouble() > vb.toDouble() ? 1 : 0);
                }
                if (c != 0) return keys[k].desc ? c > 0 : c < 0;
            }
            return false;
        });
    }
}

void Dataset::setFilter(const QString& text) {
    if (isOpen()) {
        checkBrowseMode();
    }
    // Parse first: a text that cannot be read leaves the list as it was.
    std::unique_ptr<Filter> parsed;
    if (!text.trimmed().isEmpty())
        parsed =
            std::make_unique<Filter>(Filter::parse(text, [this](const QString& n) { return fieldIndex(n); }));
    m_filterText = text;
    m_filter = std::move(parsed);
    if (isOpen() && m_filtered) {
        rebuildView();
        // Flags before notifying: a detail that follows may throw.
        m_bof = true;
        m_eof = m_view.empty();
        setCurrent(m_view.empty() ? -1 : 0, Change::Rows);
    }
}

void Dataset::setFiltered(bool on) {
    if (on == m_filtered) return;
    if (isOpen()) checkBrowseMode();
    m_filtered = on;
    if (isOpen()) {
        rebuildView();
        m_bof = true;
        m_eof = m_view.empty();
        setCurrent(m_view.empty() ? -1 : 0, Change::Rows);
    }
}

void Dataset::setSort(const QString& text) {
    requireOpen("sort");
    checkBrowseMode();
    const QString old = m_sortText;
    m_sortText = text.trimmed();
    const int row = currentRow();
    try {
        rebuildView();
    } catch (...) {
        m_sortText = old;
        rebuildView();
        throw;
    }
    // The current row stays current; it just stands elsewhere. A row posted outside the filter or
    // the master's key is not taken back into the view: then the first row, as after first().
    auto it = std::find(m_view.begin(), m_view.end(), row);
    if (it == m_view.end()) {
        m_bof = true;
        m_eof = m_view.empty();
    }
    setCurrent(it == m_view.end() ? (m_view.empty() ? -1 : 0) : int(it - m_view.begin()), Change::Rows);
}

// ------------------------------------------------------------------------------------------------
// Navigation

int Dataset::currentRow() const {
    return (m_current >= 0 && m_current < int(m_view.size())) ? m_view[size_t(m_current)] : -1;
}

void Dataset::setCurrent(int viewRow, Change why) {
    m_current = viewRow;
    notify(why);
}

void Dataset::notify(Change what) {
    Q_EMIT changed(what);
    // Copy: a detail may close itself or others while following.
    const std::vector<Dataset*> details = m_details;
    for (Dataset* d : details) d->masterChanged();
}

void Dataset::first() {
    requireOpen("move");
    checkBrowseMode();
    m_bof = true;
    m_eof = m_view.empty();
    setCurrent(m_view.empty() ? -1 : 0, Change::Scroll);
}

void Dataset::next() {
    requireOpen("move");
    checkBrowseMode();
    if (m_current + 1 < int(m_view.size())) {
        m_bof = m_eof = false;
        setCurrent(m_current + 1, Change::Scroll);
    } else {
        m_eof = true;
    }
}

void Dataset::prior() {
    requireOpen("move");
    checkBrowseMode();
    if (m_current > 0) {
        m_bof = m_eof = false;
        setCurrent(m_current - 1, Change::Scroll);
    } else {
        m_bof = true;
    }
}

void Dataset::last() {
    requireOpen("move");
    checkBrowseMode();
    m_eof = true;
    m_bof = m_view.empty();
    setCurrent(int(m_view.size()) - 1, Change::Scroll);
}

void Dataset::moveTo(int viewRow) {
    requireOpen("move");
    if (viewRow == m_current || viewRow < 0 || viewRow >= int(m_view.size())) return;
    const int target = m_view[size_t(viewRow)];
    checkBrowseMode();  // may drop an untouched new row, which shifts the rows after it
    auto it = std::find(m_view.begin(), m_view.end(), target);
    if (it == m_view.end()) return;
    m_bof = m_eof = false;
    setCurrent(int(it - m_view.begin()), Change::Scroll);
}

Dataset::Bookmark Dataset::bookmark() const { return Bookmark{currentRow(), m_generation}; }

Dataset::Bookmark Dataset::bookmarkAt(int viewRow) const {
    if (!isOpen() || viewRow < 0 || viewRow >= int(m_view.size())) return {};
    return Bookmark{m_view[size_t(viewRow)], m_generation};
}

bool Dataset::bookmarkValid(const Bookmark& b) const {
    return isOpen() && b.valid() && b.generation == m_generation &&
           std::find(m_view.begin(), m_view.end(), b.row) != m_view.end();
}

void Dataset::gotoBookmark(const Bookmark& b) {
    requireOpen("move");
    checkBrowseMode();
    if (!b.valid()) return;  // taken on an empty table: nothing to go back to
    auto it = std::find(m_view.begin(), m_view.end(), b.row);
    if (b.generation != m_generation || it == m_view.end())
        throw DatabaseError(tr("The row that was current is no longer there."));
    m_bof = m_eof = false;
    if (int(it - m_view.begin()) != m_current) setCurrent(int(it - m_view.begin()), Change::Scroll);
}

int Dataset::findByKey(qint64 key) const {
    if (m_keyField < 0) return -1;
    return findFirst(m_keyField, qlonglong(key));
}

int Dataset::findFirst(int field, const QVariant& key) const {
    if (!isOpen() || key.isNull()) return -1;
    const FieldKind kind = m_fields[size_t(field)].kind;
    if (kind == FieldKind::Integer || kind == FieldKind::AutoKey) {
        if (m_findCacheStamp != m_changeCount) {
            m_findCache.clear();
            m_findCacheStamp = m_changeCount;
        }
        auto it = m_findCache.find(field);
        if (it == m_findCache.end()) {
            QHash<qint64, int> index;
            const Column& col = *m_columns[size_t(field)];
            index.reserve(qsizetype(m_alive.size()));
            for (int r = 0; r < int(m_alive.size()); ++r)
                if (m_alive[size_t(r)] && !col.nulls[size_t(r)] && !index.contains(col.ints[size_t(r)]))
                    index.insert(col.ints[size_t(r)], r);
            it = m_findCache.insert(field, index);
        }
        bool ok = false;
        const qint64 k = key.toLongLong(&ok);
        return ok ? it.value().value(k, -1) : -1;
    }
    for (int r = 0; r < int(m_alive.size()); ++r)
        if (m_alive[size_t(r)] && stored(r, field) == key) return r;
    return -1;
}

// ------------------------------------------------------------------------------------------------
// Master link

void Dataset::registerDetail(Dataset* d) {
    if (std::find(m_details.begin(), m_details.end(), d) == m_details.end()) m_details.push_back(d);
}

void Dataset::unregisterDetail(Dataset* d) {
    m_details.erase(std::remove(m_details.begin(), m_details.end(), d), m_details.end());
}

void Dataset::detachFromMaster() {
    if (m_activeMaster) m_activeMaster->unregisterDetail(this);
    m_activeMaster = nullptr;
    m_linkSet = false;
}

void Dataset::masterChanged() {
    if (!isOpen() || !m_activeMaster) return;
    const QString key = linkKeyOfMaster();
    const int masterRow = m_activeMaster->currentRow();
    if (m_linkSet && key == m_linkKey) {
        m_linkMasterRow = masterRow;
        return;
    }
    // The master row just got its key by being posted: a new row started here keeps standing,
    // now for that key.
    if (m_state == State::Insert && masterRow == m_linkMasterRow && m_newRow >= 0) {
        m_linkKey = key;
        for (size_t i = 0; i < m_linkFields.size(); ++i)
            m_buffer[size_t(m_linkFields[i])] = m_activeMaster->value(m_masterLinkFields[i]);
        const int pending = m_newRow;
        rebuildView();
        m_view.push_back(pending);
        m_current = int(m_view.size()) - 1;
        notify(Change::Rows);
        return;
    }
    checkBrowseMode();
    m_linkKey = key;
    m_linkSet = true;
    m_linkMasterRow = masterRow;
    if (readsByKey()) reloadRows();  // the new key's rows, as the database holds them now
    rebuildView();
    m_bof = true;
    m_eof = m_view.empty();
    setCurrent(m_view.empty() ? -1 : 0, Change::Rows);
}

// ------------------------------------------------------------------------------------------------
// Field values

QVariant Dataset::stored(int row, int field) const {
    const Column* c = m_columns[size_t(field)].get();
    return c ? c->get(row) : QVariant();
}

void Dataset::storeValue(int row, int field, const QVariant& v) { m_columns[size_t(field)]->set(row, v); }

QVariant Dataset::rowValue(int row, int field) const {
    if (row < 0) return {};
    const FieldDef& f = m_fields[size_t(field)];
    if (f.role == FieldRole::Lookup) return lookupValue(row, field);
    if ((m_state == State::Edit || m_state == State::Insert) && row == currentRow() && !m_buffer.empty())
        return m_buffer[size_t(field)];
    return stored(row, field);
}

QVariant Dataset::lookupValue(int row, int field) const {
    const FieldDef& f = m_fields[size_t(field)];
    Dataset* source = f.lookupDataset;
    if (!source || !source->isOpen()) return {};
    const QVariant key = rowValue(row, f.keyIndex);
    if (key.isNull()) return {};
    const int r = source->findFirst(f.lookupKeyIndex, key);
    return r < 0 ? QVariant() : source->stored(r, f.lookupResultIndex);
}

QVariant Dataset::value(int field) const {
    const int row = m_calcContext >= 0 ? m_calcContext : currentRow();
    return rowValue(row, field);
}

QVariant Dataset::valueAt(int viewRow, int field) const {
    if (viewRow < 0 || viewRow >= int(m_view.size())) return {};
    return rowValue(m_view[size_t(viewRow)], field);
}

int Dataset::snapshotRowCount() const { return int(m_alive.size()); }
QVariant Dataset::snapshotValue(int physicalRow, int field) const { return rowValue(physicalRow, field); }
bool Dataset::snapshotRowAlive(int physicalRow) const { return m_alive[size_t(physicalRow)] != 0; }

qint64 Dataset::asInteger(const QString& f) const { return toInteger(value(f)); }
double Dataset::asFloat(const QString& f) const { return toFloat(value(f)); }
QString Dataset::asString(const QString& f) const { return toText(value(f)); }
bool Dataset::asBoolean(const QString& f) const { return toBoolean(value(f)); }

qint64 Dataset::toInteger(const QVariant& v) {
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::Double) return qint64(v.toDouble());
    return v.toLongLong();
}
double Dataset::toFloat(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }
QString Dataset::toText(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}
bool Dataset::toBoolean(const QVariant& v) { return !v.isNull() && v.toBool(); }

void Dataset::setValue(int field, const QVariant& v) {
    const FieldDef& f = m_fields[size_t(field)];
    if (m_calcContext >= 0) {
        // Inside the calc-fields handler: calculated fields of the row being computed.
        if (f.role != FieldRole::Calculated)
            throw DatabaseError(
                QStringLiteral("%1: only calculated fields can be set while they are computed.").arg(name()));
        const QVariant c = coerce(f, v);
        if (m_calcContext == currentRow() && (m_state == State::Edit || m_state == State::Insert) &&
            !m_buffer.empty())
            m_buffer[size_t(field)] = c;
        else
            storeValue(m_calcContext, field, c);
        return;
    }
    requireOpen("change a field");
    if (f.role == FieldRole::Lookup)
        throw DatabaseError(
            QStringLiteral("%1: the field %2 is looked up and cannot be set.").arg(name(), f.name));
    if (f.kind == FieldKind::AutoKey)
        throw DatabaseError(
            QStringLiteral("%1: the field %2 is assigned by the database.").arg(name(), f.name));
    if (m_state != State::Edit && m_state != State::Insert)
        throw DatabaseError(QStringLiteral("%1: the table is not in edit or insert mode.").arg(name()));
    const QVariant c = coerce(f, v);  // throws before anything changes
    m_buffer[size_t(field)] = c;
    m_modified = true;
    if (m_calcFields) calcRow(currentRow());
    notify(Change::Record);
}

// ------------------------------------------------------------------------------------------------
// Editing

void Dataset::edit() {
    requireOpen("edit");
    if (m_state == State::Edit || m_state == State::Insert) return;
    if (m_view.empty()) {
        append();
        return;
    }
    const int row = currentRow();
    m_buffer.assign(m_fields.size(), QVariant());
    for (int i = 0; i < fieldCount(); ++i)
        if (m_fields[size_t(i)].role != FieldRole::Lookup) m_buffer[size_t(i)] = stored(row, i);
    m_state = State::Edit;
    m_modified = false;
    Q_EMIT stateChanged();
}

void Dataset::insert() {
    requireOpen("insert");
    checkBrowseMode();
    const int pos = m_current < 0 ? 0 : m_current;
    const int row = int(m_alive.size());
    for (auto& c : m_columns)
        if (c) c->pushNull();
    m_alive.push_back(0);  // alive once posted
    m_newRow = row;
    m_view.insert(m_view.begin() + pos, row);
    m_current = pos;
    m_buffer.assign(m_fields.size(), QVariant());
    // A new detail row belongs to the master's current row.
    if (m_activeMaster)
        for (size_t i = 0; i < m_linkFields.size(); ++i)
            m_buffer[size_t(m_linkFields[i])] = m_activeMaster->value(m_masterLinkFields[i]);
    m_state = State::Insert;
    m_modified = false;
    m_eof = m_bof = false;
    if (m_calcFields) calcRow(row);
    Q_EMIT stateChanged();
    notify(Change::Rows);
}

void Dataset::append() {
    requireOpen("append");
    checkBrowseMode();
    insert();
    // Move the new row to the end of the view.
    auto it = m_view.begin() + m_current;
    const int row = *it;
    m_view.erase(it);
    m_view.push_back(row);
    m_current = int(m_view.size()) - 1;
    notify(Change::Rows);
}

void Dataset::cancel() {
    if (m_state == State::Insert) {
        const int pos = m_current;
        m_view.erase(std::find(m_view.begin(), m_view.end(), m_newRow));
        m_newRow = -1;
        m_buffer.clear();
        m_state = State::Browse;
        m_modified = false;
        m_current = m_view.empty() ? -1 : std::min(pos, int(m_view.size()) - 1);
        m_eof = m_bof = m_view.empty();
        Q_EMIT stateChanged();
        notify(Change::Rows);
    } else if (m_state == State::Edit) {
        m_buffer.clear();
        m_state = State::Browse;
        m_modified = false;
        if (m_calcFields) calcRow(currentRow());
        Q_EMIT stateChanged();
        notify(Change::Record);
    }
}

void Dataset::checkBrowseMode() {
    if (m_state == State::Edit || m_state == State::Insert) {
        if (m_modified)
            post();
        else
            cancel();
    }
}

namespace {

void bindValue(sqlite3_stmt* st, int pos, const FieldDef& f, const QVariant& v) {
    if (f.kind == FieldKind::Boolean) {
        // A yes/no column has no empty state: an unset flag is false.
        sqlite3_bind_int(st, pos, v.toBool() ? 1 : 0);
        return;
    }
    if (v.isNull()) {
        sqlite3_bind_null(st, pos);
        return;
    }
    switch (f.kind) {
        case FieldKind::Real:
            sqlite3_bind_double(st, pos, v.toDouble());
            break;
        case FieldKind::Text: {
            const QByteArray utf8 = v.toString().toUtf8();
            sqlite3_bind_text(st, pos, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            sqlite3_bind_int64(st, pos, v.toLongLong());
            break;
    }
}

// SQLite ends a transaction by itself on some failures (a full disk rolls it back). Writing on
// would store rows one by one, outside it and without the rows they belong with.
void requireLiveTransaction(const Connection& c, sqlite3* db) {
    if (c.inTransaction() && sqlite3_get_autocommit(db))
        throw DatabaseError(QCoreApplication::translate(
            "platform::db::Dataset",
            "The database has already undone the changes of this operation after an "
            "error; nothing more of it is written."));
}

}  // namespace

void Dataset::writeInsert() {
    sqlite3* db = m_connection.handle();
    requireLiveTransaction(m_connection, db);
    if (!m_insertStmt) {
        QStringList cols, marks;
        for (const FieldDef& f : m_fields)
            if (f.role == FieldRole::Data && f.kind != FieldKind::AutoKey) {
                cols << quoted(f.name);
                marks << QStringLiteral("?");
            }
        const QString sql = cols.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(m_table))
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(quoted(m_table), cols.join(QStringLiteral(", ")),
                                           marks.join(QStringLiteral(", ")));
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_insertStmt, nullptr) != SQLITE_OK)
            m_connection.fail(tr("The new row was not saved"));
    }
    int pos = 1;
    for (int i = 0; i < fieldCount(); ++i) {
        const FieldDef& f = m_fields[size_t(i)];
        if (f.role == FieldRole::Data && f.kind != FieldKind::AutoKey)
            bindValue(m_insertStmt, pos++, f, m_buffer[size_t(i)]);
    }
    const int rc = sqlite3_step(m_insertStmt);
    sqlite3_reset(m_insertStmt);
    sqlite3_clear_bindings(m_insertStmt);
    if (rc != SQLITE_DONE) m_connection.fail(tr("The new row was not saved"));
    if (m_keyField >= 0) m_buffer[size_t(m_keyField)] = qlonglong(sqlite3_last_insert_rowid(db));
}

bool Dataset::writeUpdate() {
    if (m_keyField < 0)
        throw DatabaseError(QStringLiteral("%1: rows without a key cannot be changed.").arg(name()));
    const int row = currentRow();
    // Only the columns whose value differs from what was read are written: another program
    // working on the same file may have changed the others since, and its values stand.
    quint64 changed = 0;
    for (int i = 0; i < fieldCount(); ++i) {
        const FieldDef& f = m_fields[size_t(i)];
        if (f.role == FieldRole::Data && f.kind != FieldKind::AutoKey &&
            m_buffer[size_t(i)] != stored(row, i)) {
            if (i >= 64) throw DatabaseError(QStringLiteral("%1: too many columns to write.").arg(name()));
            changed |= quint64(1) << i;
        }
    }
    if (changed == 0) return false;
    sqlite3* db = m_connection.handle();
    requireLiveTransaction(m_connection, db);
    sqlite3_stmt*& st = m_updateStmts[changed];
    if (!st) {
        QStringList sets;
        for (int i = 0; i < fieldCount(); ++i)
            if (changed & (quint64(1) << i))
                sets << quoted(m_fields[size_t(i)].name) + QStringLiteral(" = ?");
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                .arg(quoted(m_table), sets.join(QStringLiteral(", ")),
                                     quoted(m_fields[size_t(m_keyField)].name));
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            st = nullptr;
            m_connection.fail(tr("The change was not saved"));
        }
    }
    int pos = 1;
    for (int i = 0; i < fieldCount(); ++i)
        if (changed & (quint64(1) << i)) bindValue(st, pos++, m_fields[size_t(i)], m_buffer[size_t(i)]);
    sqlite3_bind_int64(st, pos, stored(row, m_keyField).toLongLong());
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE) m_connection.fail(tr("The change was not saved"));
    // Deleted since it was read (by another program, or by a trigger): the change would be lost unseen.
    if (sqlite3_changes(db) == 0)
        throw RowGoneError(
            tr("This row was deleted after it was shown here, by another program working on "
               "the same database or together with the row it belonged to. Your change to it was "
               "not saved."));
    return true;
}

void Dataset::forgetRow(int row) {
    if (m_activeMaster) indexRemove(row);
    m_alive[size_t(row)] = 0;
    touch();
    const auto it = std::find(m_view.begin(), m_view.end(), row);
    if (it == m_view.end()) return;
    const int pos = int(it - m_view.begin());
    m_view.erase(it);
    if (m_current > pos || m_current >= int(m_view.size())) --m_current;
    if (m_view.empty()) m_current = -1;
    m_eof = m_view.empty();
    m_bof = m_current <= 0;
}

void Dataset::post() {
    requireOpen("post");
    if (m_state != State::Edit && m_state != State::Insert) return;
    const int row = currentRow();
    // Booleans have no empty state in the table.
    for (int i = 0; i < fieldCount(); ++i)
        if (m_fields[size_t(i)].kind == FieldKind::Boolean && m_fields[size_t(i)].role == FieldRole::Data &&
            m_buffer[size_t(i)].isNull())
            m_buffer[size_t(i)] = false;
    const bool inserting = m_state == State::Insert;
    bool written = true;
    try {
        if (inserting)
            writeInsert();  // throws with the row still being entered
        else
            written = writeUpdate();
    } catch (const RowGoneError&) {
        // Nothing of the edit can be saved any more: the row leaves this snapshot too, so that no
        // later move or close tries again and says it again.
        m_buffer.clear();
        m_state = State::Browse;
        m_modified = false;
        forgetRow(row);
        Q_EMIT stateChanged();
        notify(Change::Rows);
        throw;
    } catch (...) {
        // Inside a transaction the failure undoes the whole operation: the row is dropped, so that
        // moving off it later cannot write it on its own, outside the transaction. A file that can
        // only be read would refuse every later try again: the edit goes back to what is stored.
        if (m_connection.inTransaction() || m_connection.readOnly()) {
            try {
                cancel();
            } catch (...) {
                // The write's error is the one to report.
            }
        }
        throw;
    }
    if (inserting) {
        for (int i = 0; i < fieldCount(); ++i)
            if (m_fields[size_t(i)].role != FieldRole::Lookup) storeValue(row, i, m_buffer[size_t(i)]);
        m_alive[size_t(row)] = 1;
        m_newRow = -1;
        if (m_activeMaster) indexAdd(row);
    } else {
        // Filed again under its link key only when that changed (loops post thousands of rows).
        bool relinked = false;
        if (m_activeMaster)
            for (int f : m_linkFields) relinked = relinked || stored(row, f) != m_buffer[size_t(f)];
        if (relinked) indexRemove(row);
        for (int i = 0; i < fieldCount(); ++i)
            if (m_fields[size_t(i)].role != FieldRole::Lookup) storeValue(row, i, m_buffer[size_t(i)]);
        if (relinked) indexAdd(row);
    }
    m_buffer.clear();
    m_state = State::Browse;
    m_modified = false;
    if (written) touch();
    if (m_calcFields) calcRow(row);
    Q_EMIT stateChanged();
    notify(Change::Record);
    Q_EMIT afterPost();
}

void Dataset::remove() {
    requireOpen("delete");
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_view.empty()) throw DatabaseError(tr("There is no row to delete."));
    if (m_state == State::Edit) {
        m_buffer.clear();
        m_state = State::Browse;
        m_modified = false;
        Q_EMIT stateChanged();
    }
    const int row = currentRow();
    if (m_keyField < 0)
        throw DatabaseError(QStringLiteral("%1: rows without a key cannot be deleted.").arg(name()));
    sqlite3* db = m_connection.handle();
    requireLiveTransaction(m_connection, db);
    if (!m_deleteStmt) {
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                .arg(quoted(m_table), quoted(m_fields[size_t(m_keyField)].name));
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_deleteStmt, nullptr) != SQLITE_OK)
            m_connection.fail(tr("The row was not deleted"));
    }
    sqlite3_bind_int64(m_deleteStmt, 1, stored(row, m_keyField).toLongLong());
    const int rc = sqlite3_step(m_deleteStmt);
    sqlite3_reset(m_deleteStmt);
    if (rc != SQLITE_DONE) m_connection.fail(tr("The row was not deleted"));

    forgetRow(row);
    notify(Change::Rows);
}

void Dataset::finalizeStatements() {
    sqlite3_finalize(m_insertStmt);
    for (sqlite3_stmt* st : std::as_const(m_updateStmts)) sqlite3_finalize(st);
    m_updateStmts.clear();
    sqlite3_finalize(m_deleteStmt);
    sqlite3_finalize(m_selectByKeyStmt);
    m_insertStmt = m_deleteStmt = m_selectByKeyStmt = nullptr;
}

}  // namespace platform::db
