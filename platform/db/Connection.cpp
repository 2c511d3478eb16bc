#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <sqlite3.h>

#include "platform/Errors.h"
#include "platform/db/Dataset.h"

namespace platform::db {

Connection::Connection(QObject* parent) : QObject(parent) {}

Connection::~Connection() {
    if (m_db) sqlite3_close_v2(m_db);
}

void Connection::setConnectionString(const QString& text) { m_connectionString = text; }

QString Connection::dataSource() const {
    for (const QString& part : m_connectionString.split(QLatin1Char(';'))) {
        const int eq = int(part.indexOf(QLatin1Char('=')));
        if (eq < 0) continue;
        if (part.left(eq).trimmed().compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1).trimmed();
    }
    return {};
}

sqlite3* Connection::handle() const {
    if (!m_db) throw DatabaseError(QStringLiteral("The database is not connected."));
    return m_db;
}

void Connection::fail(const QString& what) const {
    const QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("not connected");
    throw DatabaseError(QStringLiteral("%1: %2.").arg(what, reason));
}

void Connection::setConnected(bool on) {
    if (on == connected()) return;
    if (!on) {
        // Closing the connection closes everything read through it.
        const std::vector<Dataset*> all = m_datasets;
        for (Dataset* d : all) d->close();
        if (m_transactionDepth > 0) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            m_transactionDepth = 0;
        }
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        Q_EMIT connectedChanged(false);
        return;
    }

    const QString source = dataSource();
    if (source.isEmpty()) throw DatabaseError(QStringLiteral("The connection string names no Data Source."));
    const QString path = QDir::current().absoluteFilePath(source);
    const QFileInfo info(path);
    if (!info.exists())
        throw DatabaseError(QStringLiteral("The database file %1 was not found.").arg(QDir::toNativeSeparators(path)));
    if (!info.isFile())
        throw DatabaseError(QStringLiteral("%1 is not a database file.").arg(QDir::toNativeSeparators(path)));
    // mode=rw: never create the file. NOMUTEX: the connection lives in the GUI thread only, and a
    // mutex taken on every column read of every row is a good part of reading a large table.
    const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw");
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(uri.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString reason = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw DatabaseError(QStringLiteral("Cannot open the database %1: %2.").arg(QDir::toNativeSeparators(path), reason));
    }
    m_db = db;
    sqlite3_busy_timeout(m_db, 3000);
    sqlite3_extended_result_codes(m_db, 1);
    try {
        checkSchema();
    } catch (...) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
    // Only a file that passed the check is touched. A read-only file keeps its journal mode.
    if (!sqlite3_db_readonly(m_db, "main")) {
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    }
    sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    Q_EMIT connectedChanged(true);
}

void Connection::checkSchema() {
    const QString file = QDir::toNativeSeparators(dataSource());
    sqlite3_stmt* st = nullptr;
    // Reading the catalogue is the first read: a file that is not a database fails here.
    if (sqlite3_prepare_v2(m_db, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr) != SQLITE_OK ||
        sqlite3_step(st) != SQLITE_ROW) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(st);
        throw DatabaseError(QStringLiteral("%1 cannot be read as a database: %2.").arg(file, reason));
    }
    const int objects = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    if (objects == 0 && !m_required.empty())
        throw DatabaseError(QStringLiteral("%1 is empty: it holds none of the program's tables.").arg(file));

    for (const TableSpec& t : m_required) {
        const QString sql = QStringLiteral("PRAGMA table_info(\"%1\")").arg(t.table);
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            const QString reason = QString::fromUtf8(sqlite3_errmsg(m_db));
            throw DatabaseError(QStringLiteral("%1 cannot be read as a database: %2.").arg(file, reason));
        }
        QStringList have;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            have << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))).toLower();
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw DatabaseError(QStringLiteral("%1 cannot be read as a database: %2.")
                                    .arg(file, QString::fromUtf8(sqlite3_errmsg(m_db))));
        if (have.isEmpty())
            throw DatabaseError(QStringLiteral("The database %1 has no table %2.").arg(file, t.table));
        for (const QString& c : t.columns)
            if (!have.contains(c.toLower()))
                throw DatabaseError(QStringLiteral("The table %1 in %2 has no column %3.").arg(t.table, file, c));
    }
}

void Connection::beginTransaction() {
    if (m_transactionDepth == 0 && sqlite3_exec(handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(QStringLiteral("Cannot start writing to the database"));
    ++m_transactionDepth;
}

void Connection::commit() {
    if (m_transactionDepth == 0) return;  // already rolled back
    if (m_transactionDepth == 1 && sqlite3_exec(handle(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(QStringLiteral("Cannot save the changes to the database"));
    --m_transactionDepth;
}

void Connection::rollback() {
    if (m_transactionDepth == 0) return;
    m_transactionDepth = 0;
    if (m_db && !sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Connection::execute(const QString& sql) {
    if (sqlite3_exec(handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(QStringLiteral("Cannot run \"%1\"").arg(sql));
}

void Connection::registerDataset(Dataset* ds) { m_datasets.push_back(ds); }

void Connection::unregisterDataset(Dataset* ds) {
    m_datasets.erase(std::remove(m_datasets.begin(), m_datasets.end(), ds), m_datasets.end());
}

}  // namespace platform::db
