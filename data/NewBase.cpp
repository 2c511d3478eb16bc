/*
 * Builds a new SQLite database in memory from SQL scripts embedded as Qt resources, serializes it
 * to bytes and gives them to writeNewFile, so the file on the disk is written once. Both scripts
 * run in one transaction. Each SQLite failure becomes a DatabaseError that names the target and
 * quotes SQLite's message. runScript runs SQL on an existing file instead.
 */
#include "data/NewBase.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "data/NewFile.h"
#include "platform/Errors.h"

// Keeps the embedded SQL in the static library even when nothing else references it.
static void ensureResources() { Q_INIT_RESOURCE(velmora_data); }

namespace data {
namespace {

// A resource that is not there becomes an IoError naming the script.
QString readResource(const QString& name) {
    ensureResources();
    QFile f(QStringLiteral(":/velmora/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::IoError(
            QCoreApplication::translate("data::NewBase", "Cannot read the built-in script %1.").arg(name));
    return QString::fromUtf8(f.readAll());
}

// sqlite3_exec runs every statement in the text; the message SQLite allocated is freed before the
// throw, with sqlite3_errmsg used when there is none.
void exec(sqlite3* db, const QString& path, const QString& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(db));
        sqlite3_free(err);
        throw platform::DatabaseError(
            QCoreApplication::translate("data::NewBase", "Cannot build %1: %2.").arg(path, msg));
    }
}

// Closes the connection on every exit, throws included; SQLite returns a handle even from a failed
// open, and closing a null one does nothing.
struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close(db); }
};

void openFile(Handle& h, const QString& path, int flags) {
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h.db, flags, nullptr) != SQLITE_OK)
        throw platform::DatabaseError(QCoreApplication::translate("data::NewBase", "Cannot open %1: %2.")
                                          .arg(path, QString::fromUtf8(sqlite3_errmsg(h.db))));
}

}  // namespace

QString schemaSql() { return readResource(QStringLiteral("schema.sql")); }
QString starterSql() { return readResource(QStringLiteral("starter.sql")); }

QByteArray baseImage(bool withStarterData) {
    // Built in memory: the file on the disk is written once, whole.
    Handle h;
    openFile(h, QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // On a failing statement exec throws before COMMIT, and closing the in-memory database
    // discards the half-built tables.
    QString sql = QStringLiteral("BEGIN;\n") + schemaSql();
    if (withStarterData) sql += starterSql();
    exec(h.db, QCoreApplication::translate("data::NewBase", "the new database"),
         sql + QStringLiteral("\nCOMMIT;"));
    sqlite3_int64 size = 0;
    // With flags 0 SQLite returns its own copy, which must be freed with sqlite3_free, so it is
    // copied into the QByteArray first.
    unsigned char* bytes = sqlite3_serialize(h.db, "main", &size, 0);
    if (!bytes)
        throw platform::DatabaseError(
            QCoreApplication::translate("data::NewBase", "Cannot build the new database: out of memory."));
    QByteArray image(reinterpret_cast<const char*>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    return image;
}

void createBase(const QString& path, bool withStarterData) {
    // Saves building the image; writeNewFile checks again, atomically, as it gives the name.
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink())
        throw platform::IoError(
            QCoreApplication::translate("data::NewFile", "%1 already exists; it is left as it is.")
                .arg(path));
    writeNewFile(path, baseImage(withStarterData));
}

void runScript(const QString& path, const QString& sql) {
    Handle h;
    // Without SQLITE_OPEN_CREATE a missing path fails instead of producing an empty database.
    openFile(h, path, SQLITE_OPEN_READWRITE);
    exec(h.db, path, sql);
}

}  // namespace data
