/*
 * Builds, keeps and runs the SQLite statements for one table: a select of its data fields,
 * optionally limited by link fields, an insert, one update per set of changed fields, and a delete
 * by key. Each statement is prepared on first use from m_fields and m_table with quoted
 * identifiers. It is held in a slot that finalizes it through StatementFinalizer, and it is reset
 * with its bindings cleared after each run. Before any write, the code checks that the
 * connection's transaction is still open. Failures reach the connection's fail with a translated
 * message.
 */
#include "platform/db/Statements.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include "platform/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/RowStore.h"

namespace platform::db {

// Lets StatementPtr finalize a statement when its slot is reset or destroyed.
void StatementFinalizer::operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }

namespace {

// Wraps the name in double quotes and doubles any quote inside, so a name containing a quote or
// matching a keyword still works as an identifier.
QString quoted(const QString& identifier) {
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// Only Data fields other than AutoKey are written; the key comes back from
// sqlite3_last_insert_rowid.
bool written(const FieldDef& f) { return f.role == FieldRole::Data && f.kind != FieldKind::AutoKey; }

void bindText(sqlite3_stmt* st, int pos, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is freed when this function
    // returns.
    sqlite3_bind_text(st, pos, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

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
        case FieldKind::Text:
            bindText(st, pos, v.toString());
            break;
        default:
            sqlite3_bind_int64(st, pos, v.toLongLong());
            break;
    }
}

// Binds a master's key value for the detail's query, keeping its type: SQLite compares an integer
// column with 5 and 5.0 alike, and applies the column's affinity to text.
void bindKey(sqlite3_stmt* st, int pos, const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Double:
            sqlite3_bind_double(st, pos, v.toDouble());
            break;
        case QMetaType::QString:
            bindText(st, pos, v.toString());
            break;
        default:
            sqlite3_bind_int64(st, pos, v.toLongLong());
            break;
    }
}

// SQLite ends a transaction by itself on some failures (a full disk rolls it back). Writing on
// would store rows one by one, outside it and without the rows they belong with.
void requireLiveTransaction(const Connection& c) {
    // A nonzero autocommit while the connection still counts a transaction as open shows that
    // SQLite has already ended it.
    if (c.inTransaction() && sqlite3_get_autocommit(c.handle()))
        throw DatabaseError(QCoreApplication::translate(
            "platform::db::Dataset",
            "The database has already undone the changes of this operation after an "
            "error; nothing more of it is written."));
}

// What a failed write says, translated only when one fails: posting runs in loops over many rows.
const char* const kInsertFailed = QT_TRANSLATE_NOOP("platform::db::Dataset", "The new row was not saved");
const char* const kUpdateFailed = QT_TRANSLATE_NOOP("platform::db::Dataset", "The change was not saved");
const char* const kDeleteFailed = QT_TRANSLATE_NOOP("platform::db::Dataset", "The row was not deleted");

// Runs a bound statement without rows and makes it ready for the next use.
int run(sqlite3_stmt* st) {
    // Resetting right after the step leaves the statement reusable even after a failure, and the
    // step's result is kept for the caller.
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc;
}

}  // namespace

// The text is translated here, at failure time, from the untranslated source texts above.
void Statements::fail(const char* what) const {
    m_connection.fail(QCoreApplication::translate("platform::db::Dataset", what));
}

void Statements::prepare(StatementPtr& slot, const QString& sql, const char* failure) {
    sqlite3_stmt* st = nullptr;
    // On failure SQLite leaves `st` null: there is nothing to finalize.
    if (sqlite3_prepare_v2(m_connection.handle(), sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        fail(failure);
    slot.reset(st);
}

int Statements::read(RowStore& store, const std::vector<int>& linkFields,
                     const std::vector<QVariant>& linkValues) {
    // With link fields, the statement is kept in m_selectByKey and rebound for each key. Without
    // them, it is built for this read only and finalized on return.
    const bool byKey = !linkFields.empty();
    sqlite3* db = m_connection.handle();
    StatementPtr once;
    StatementPtr& slot = byKey ? m_selectByKey : once;
    if (!slot) {
        QStringList cols;
        for (const FieldDef& f : m_fields)
            if (f.role == FieldRole::Data) cols << quoted(f.name);
        QString sql =
            QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), quoted(m_table));
        if (byKey) {
            QStringList conditions;
            // The conditions follow the order of linkFields, matching bind positions 1, 2, and so
            // on. The kept statement is reused as it is, so later calls must pass the same link
            // fields.
            for (int f : linkFields) conditions << quoted(m_fields[size_t(f)].name) + QStringLiteral(" = ?");
            sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            // The tables were checked when the file was opened: one missing now was taken away
            // (or the file replaced) by another program.
            if (sqlite3_errcode(db) == SQLITE_ERROR)
                throw DatabaseError(
                    QCoreApplication::translate(
                        "platform::db::Dataset",
                        "The data cannot be read: %1 no longer holds the tables and columns the "
                        "program needs. Was it changed or replaced by another program?")
                        .arg(QDir::toNativeSeparators(m_connection.dataSource())));
            m_connection.fail(
                QCoreApplication::translate("platform::db::Dataset", "The data cannot be read"));
        }
        slot.reset(st);
    }
    sqlite3_stmt* st = slot.get();
    // The kept statement is ready for the next key however the reading ends.
    struct Ready {
        sqlite3_stmt* st;
        ~Ready() {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    } ready{st};
    for (size_t i = 0; i < linkValues.size(); ++i) bindKey(st, int(i) + 1, linkValues[i]);
    // store.read steps st to the end, and Ready then resets it even if read throws.
    return store.read(st, m_connection);
}

qint64 Statements::insert(const std::vector<QVariant>& values) {
    requireLiveTransaction(m_connection);
    // Prepared once. A table with no written field, for example one holding only an AutoKey, gets
    // DEFAULT VALUES.
    if (!m_insert) {
        QStringList cols, marks;
        for (const FieldDef& f : m_fields)
            if (written(f)) {
                cols << quoted(f.name);
                marks << QStringLiteral("?");
            }
        prepare(m_insert,
                cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(m_table))
                               : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(quoted(m_table), cols.join(QStringLiteral(", ")),
                                          marks.join(QStringLiteral(", "))),
                kInsertFailed);
    }
    sqlite3_stmt* st = m_insert.get();
    int pos = 1;
    // values is indexed by field number, while bind positions count only written fields, in the
    // same order as the column list.
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (written(m_fields[i])) bindValue(st, pos++, m_fields[i], values[i]);
    if (run(st) != SQLITE_DONE) fail(kInsertFailed);
    // Returns the rowid SQLite gave the new row.
    return sqlite3_last_insert_rowid(m_connection.handle());
}

// changed is a bitmask with bit i for field i, and each distinct mask gets its own prepared
// statement. Mask 0b101 sets fields 0 and 2, binding them at positions 1 and 2 and the key at 3.
bool Statements::update(quint64 changed, const std::vector<QVariant>& values, int keyField, qint64 key) {
    requireLiveTransaction(m_connection);
    auto it = m_updates.find(changed);
    if (it == m_updates.end()) {
        QStringList sets;
        for (size_t i = 0; i < m_fields.size(); ++i)
            if (changed & (quint64(1) << i)) sets << quoted(m_fields[i].name) + QStringLiteral(" = ?");
        StatementPtr prepared;
        prepare(prepared,
                QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                    .arg(quoted(m_table), sets.join(QStringLiteral(", ")),
                         quoted(m_fields[size_t(keyField)].name)),
                kUpdateFailed);
        it = m_updates.emplace(changed, std::move(prepared)).first;
    }
    sqlite3_stmt* st = it->second.get();
    int pos = 1;
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (changed & (quint64(1) << i)) bindValue(st, pos++, m_fields[i], values[i]);
    sqlite3_bind_int64(st, pos, key);
    if (run(st) != SQLITE_DONE) fail(kUpdateFailed);
    // False when no row has that key.
    return sqlite3_changes(m_connection.handle()) != 0;
}

void Statements::remove(int keyField, qint64 key) {
    requireLiveTransaction(m_connection);
    // Prepared on first use with the keyField of that call; later calls reuse it as it is.
    if (!m_delete)
        prepare(m_delete,
                QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                    .arg(quoted(m_table), quoted(m_fields[size_t(keyField)].name)),
                kDeleteFailed);
    sqlite3_bind_int64(m_delete.get(), 1, key);
    if (run(m_delete.get()) != SQLITE_DONE) fail(kDeleteFailed);
}

// Drops every kept statement, so each next call prepares its statement afresh from m_fields.
void Statements::clear() {
    m_insert.reset();
    m_updates.clear();
    m_delete.reset();
    m_selectByKey.reset();
}

}  // namespace platform::db
