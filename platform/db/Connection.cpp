#include "platform/db/Connection.h"

#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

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
    if (!m_db) throw DatabaseError(tr("The database is not connected."));
    return m_db;
}

QString Connection::failureReason() const {
    const QString file = QDir::toNativeSeparators(dataSource());
    if (!m_db) return tr("%1 is not open").arg(file);
    return reasonFor(sqlite3_extended_errcode(m_db), file);
}

// Said in the user's words, naming the file they know; SQLite's own texts name tables and columns.
QString Connection::reasonFor(int code, const QString& file) {
    switch (code & 0xff) {
        case SQLITE_READONLY:
            return tr("%1 is read-only, so nothing can be saved in it").arg(file);
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return tr("another program is writing to %1 and did not finish within a few seconds; try again "
                      "once it has")
                .arg(file);
        case SQLITE_FULL:
            return tr("the disk that holds %1 is full").arg(file);
        case SQLITE_IOERR:
            return tr("%1 could not be read or written (an error of the disk or file system)").arg(file);
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return tr("%1 is not a database file, or it is damaged").arg(file);
        case SQLITE_CANTOPEN:
            return tr("%1 or the journal file beside it cannot be opened; the folder may be read-only")
                .arg(file);
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return tr("there is no permission to change %1").arg(file);
        case SQLITE_CONSTRAINT:
            return tr("the database refused the value: it breaks a rule of its tables");
        case SQLITE_TOOBIG:
            return tr("the value is too large for the database");
        case SQLITE_NOMEM:
            return tr("there is not enough memory");
        default:
            return tr("the database reported an error (%1)").arg(QString::fromUtf8(sqlite3_errstr(code)));
    }
}

void Connection::fail(const QString& what) const {
    throw DatabaseError(tr("%1: %2.").arg(what, failureReason()));
}

bool Connection::readOnly() const { return m_db && sqlite3_db_readonly(m_db, "main") == 1; }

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
    if (source.isEmpty()) throw DatabaseError(tr("The connection string names no Data Source."));
    const QString path = QDir::current().absoluteFilePath(source);
    const QFileInfo info(path);
    if (!info.exists())
        throw DatabaseError(tr("The database file %1 was not found.").arg(QDir::toNativeSeparators(path)));
    if (!info.isFile())
        throw DatabaseError(tr("%1 is not a database file.").arg(QDir::toNativeSeparators(path)));
    // mode=rw: never create the file. NOMUTEX: the connection lives in the GUI thread only, and a
    // mutex taken on every column read of every row is a good part of reading a large table.
    const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw");
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(uri.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString reason =
            reasonFor(db ? sqlite3_extended_errcode(db) : rc, QDir::toNativeSeparators(path));
        sqlite3_close_v2(db);
        throw DatabaseError(
            tr("Cannot open the database %1: %2.").arg(QDir::toNativeSeparators(path), reason));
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
    // The rollback journal, synced in full: once a write has ended, the database file alone holds
    // every committed change, so a copy of it is a whole backup, and a file copied over it while
    // the program runs is read as it is (no stale write-ahead log beside it to replay). A file
    // left in WAL mode by an earlier version is converted; only a file that passed the check is
    // touched, and a read-only one (or one another program holds in WAL mode) keeps its mode.
    if (!sqlite3_db_readonly(m_db, "main"))
        sqlite3_exec(m_db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    Q_EMIT connectedChanged(true);
}

namespace {

QString missingParts(const QString& file) {
    return Connection::tr(
               "%1 lacks tables or columns that the program needs: it is a database of another program, "
               "of another version, or one changed by hand.")
        .arg(file);
}

}  // namespace

std::vector<TableSpec> tablesRead(const std::vector<Dataset*>& datasets) {
    std::vector<TableSpec> out;
    for (const Dataset* d : datasets) {
        auto t = std::find_if(out.begin(), out.end(), [&](const TableSpec& s) {
            return s.table.compare(d->tableName(), Qt::CaseInsensitive) == 0;
        });
        if (t == out.end()) t = out.insert(out.end(), TableSpec{d->tableName(), {}});
        for (const QString& c : d->storedColumns())
            if (!t->columns.contains(c, Qt::CaseInsensitive)) t->columns << c;
    }
    return out;
}

void Connection::checkSchema() {
    const QString file = QDir::toNativeSeparators(dataSource());
    sqlite3_stmt* st = nullptr;
    // Reading the catalogue is the first read: a file that is not a database fails here.
    if (sqlite3_prepare_v2(m_db, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr) != SQLITE_OK ||
        sqlite3_step(st) != SQLITE_ROW) {
        const QString reason = reasonFor(sqlite3_extended_errcode(m_db), file);
        sqlite3_finalize(st);
        throw DatabaseError(tr("%1 cannot be read: %2.").arg(file, reason));
    }
    const int objects = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    if (objects == 0 && !m_required.empty())
        throw DatabaseError(tr("%1 is empty: it holds none of the program's tables.").arg(file));

    for (const TableSpec& t : m_required) {
        const QString sql = QStringLiteral("PRAGMA table_info(\"%1\")").arg(t.table);
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            const QString reason = reasonFor(sqlite3_extended_errcode(m_db), file);
            throw DatabaseError(tr("%1 cannot be read: %2.").arg(file, reason));
        }
        QStringList have;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            have << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))).toLower();
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw DatabaseError(
                tr("%1 cannot be read: %2.").arg(file, reasonFor(sqlite3_extended_errcode(m_db), file)));
        // The message names the file the person knows; the missing part goes to the log, for a
        // bug report.
        if (have.isEmpty()) {
            qWarning("%s: no table %s", qPrintable(file), qPrintable(t.table));
            throw DatabaseError(missingParts(file));
        }
        for (const QString& c : t.columns)
            if (!have.contains(c.toLower())) {
                qWarning("%s: the table %s has no column %s", qPrintable(file), qPrintable(t.table),
                         qPrintable(c));
                throw DatabaseError(missingParts(file));
            }
    }
}

void Connection::beginTransaction() {
    if (m_transactionDepth == 0) {
        if (sqlite3_exec(handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(tr("Cannot start writing to the database"));
        m_rolledBack = false;
    }
    ++m_transactionDepth;
}

void Connection::commit() {
    if (m_transactionDepth == 0) {
        // An inner scope has already undone everything: passing this for a commit would be a lie.
        if (m_rolledBack) {
            m_rolledBack = false;
            throw DatabaseError(
                tr("The changes of this operation were undone after an error; nothing of it was saved."));
        }
        return;
    }
    if (m_transactionDepth == 1 && sqlite3_exec(handle(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(tr("Cannot save the changes to the database"));
    --m_transactionDepth;
}

void Connection::rollback() {
    if (m_transactionDepth == 0) return;
    m_rolledBack = m_transactionDepth > 1;  // outer scopes are still to end
    m_transactionDepth = 0;
    if (m_db && !sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Connection::execute(const QString& sql) {
    if (sqlite3_exec(handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(tr("The database could not carry out the operation"));
}

void Connection::registerDataset(Dataset* ds) { m_datasets.push_back(ds); }

void Connection::unregisterDataset(Dataset* ds) {
    m_datasets.erase(std::remove(m_datasets.begin(), m_datasets.end(), ds), m_datasets.end());
}

}  // namespace platform::db
