/*
 * Fills and searches the column-wise row snapshot of a dataset. reset creates one Column per
 * stored or calculated field and records which fields a read fills. read steps a prepared SQLite
 * statement, converts each result column into its Column's vector and marks each row alive. Every
 * column grows by one entry per row, null or not, so all vectors keep the length of m_alive.
 * findFirst answers key lookups and, for integer fields, builds a per-field hash that touch()
 * invalidates by raising the change count.
 */
#include "platform/db/RowStore.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QDir>
#include <cmath>

#include "platform/Errors.h"
#include "platform/db/Connection.h"

namespace platform::db {

// A zero or empty placeholder goes into the kind's vector as well, so value indexes stay aligned
// with nulls. Boolean, Integer and AutoKey share ints.
void Column::pushNull() {
    nulls.push_back(1);
    if (kind == FieldKind::Real)
        reals.push_back(0);
    else if (kind == FieldKind::Text)
        texts.emplace_back();
    else
        ints.push_back(0);
}

// r must be an existing row. A null only sets the flag and leaves the old value in place, which
// get() then hides.
void Column::set(int r, const QVariant& v) {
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

namespace {

QString foreignValue(const Connection& c) {
    return QCoreApplication::translate(
               "platform::db::Dataset",
               "%1 holds a value that is not a number where the program expects one: it was changed by "
               "another program or by hand.")
        .arg(QDir::toNativeSeparators(c.dataSource()));
}

}  // namespace

// Lookup fields get a null slot, so m_columns stays indexed by field number. Only Data fields are
// listed for read, in field order, matching the order of the SELECT columns.
void RowStore::reset(const std::vector<FieldDef>& fields) {
    clear();
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        m_columns.push_back(f.role == FieldRole::Lookup ? nullptr : std::make_unique<Column>(f.kind));
        if (f.role == FieldRole::Data) m_dataFields.push_back(int(i));
        if (f.role == FieldRole::Calculated) m_calculatedFields.push_back(int(i));
    }
}

// touch() raises the change count, so any cached findFirst index is rebuilt on its next use.
void RowStore::clear() {
    m_columns.clear();
    m_dataFields.clear();
    m_calculatedFields.clear();
    m_alive.clear();
    touch();
}

// The new row's index is the old row count, and each existing column grows by one null.
int RowStore::appendRow() {
    for (auto& c : m_columns)
        if (c) c->pushNull();
    m_alive.push_back(0);
    return int(m_alive.size()) - 1;
}

int RowStore::read(sqlite3_stmt* st, const Connection& connection) {
    // The columns in locals: the loop writes bytes, which the compiler must assume could change
    // any member, and would read the members again for every value.
    std::vector<Column*> dataColumns, calculatedColumns;
    for (int f : m_dataFields) dataColumns.push_back(m_columns[size_t(f)].get());
    for (int f : m_calculatedFields) calculatedColumns.push_back(m_columns[size_t(f)].get());
    int rc;
    int rows = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (size_t c = 0; c < dataColumns.size(); ++c) {
            Column& col = *dataColumns[c];
            // Result column c is the c-th data field, because the statement selects the data
            // fields in field order.
            const int type = sqlite3_column_type(st, int(c));
            if (type == SQLITE_NULL) {
                col.pushNull();
                continue;
            }
            // The null flag is pushed before the value, just as pushNull does for a null.
            col.nulls.push_back(0);
            switch (col.kind) {
                case FieldKind::Real:
                    // A text or blob in a real column must parse as a number. A stored "3.5" reads
                    // as 3.5, while "abc" throws the foreign-value error.
                    if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
                        bool ok = false;
                        const double d =
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, int(c))))
                                .toDouble(&ok);
                        if (!ok) throw DatabaseError(foreignValue(connection));
                        col.reals.push_back(d);
                    } else {
                        col.reals.push_back(sqlite3_column_double(st, int(c)));
                    }
                    break;
                case FieldKind::Text: {
                    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, int(c)));
                    // The byte count is passed so the whole stored text is read, including any
                    // bytes after an embedded NUL.
                    col.texts.push_back(QString::fromUtf8(p, sqlite3_column_bytes(st, int(c))));
                    break;
                }
                case FieldKind::Boolean:
                    // Text reads as true only for "true" (any case) or "1". Other storage classes
                    // count nonzero as true.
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
                    // Integer and AutoKey: an integer is read as it is. A float is accepted only
                    // when whole, so 4.0 gives 4, while 4.5, text or a blob throws.
                    if (type == SQLITE_INTEGER) {
                        col.ints.push_back(sqlite3_column_int64(st, int(c)));
                    } else {
                        const double d = sqlite3_column_double(st, int(c));
                        if (type != SQLITE_FLOAT || d != std::trunc(d))
                            throw DatabaseError(foreignValue(connection));
                        col.ints.push_back(qint64(d));
                    }
            }
        }
        // Calculated fields get a null slot per row, so their columns keep the same length as the
        // others.
        for (Column* col : calculatedColumns) col->pushNull();
        m_alive.push_back(1);
        ++rows;
    }
    // Any result other than SQLITE_DONE means the step failed, and the message goes to
    // connection.fail.
    if (rc != SQLITE_DONE)
        connection.fail(QCoreApplication::translate("platform::db::Dataset", "The data cannot be read"));
    touch();
    return rows;
}

int RowStore::findFirst(int field, const QVariant& key) const {
    // A null key matches nothing, not even a null field.
    if (key.isNull()) return -1;
    // A lookup field has no column and falls through to the scan, where its null values never
    // equal the non-null key.
    const Column* col = m_columns[size_t(field)].get();
    if (col && (col->kind == FieldKind::Integer || col->kind == FieldKind::AutoKey)) {
        // The stamp starts at all ones, so the first call clears the cache. After that it is
        // rebuilt only once touch() has changed the count.
        if (m_findCacheStamp != m_changeCount) {
            m_findCache.clear();
            m_findCacheStamp = m_changeCount;
        }
        auto it = m_findCache.find(field);
        if (it == m_findCache.end()) {
            QHash<qint64, int> index;
            index.reserve(qsizetype(m_alive.size()));
            for (int r = 0; r < int(m_alive.size()); ++r)
                if (m_alive[size_t(r)] && !col->nulls[size_t(r)] && !index.contains(col->ints[size_t(r)]))
                    index.insert(col->ints[size_t(r)], r);
            it = m_findCache.insert(field, index);
        }
        bool ok = false;
        // A key that does not convert to an integer, such as "abc", finds nothing.
        const qint64 k = key.toLongLong(&ok);
        return ok ? it.value().value(k, -1) : -1;
    }
    // Other kinds scan every row and compare with QVariant equality.
    for (int r = 0; r < int(m_alive.size()); ++r)
        if (m_alive[size_t(r)] && value(r, field) == key) return r;
    return -1;
}

}  // namespace platform::db
