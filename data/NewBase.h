#pragma once
// Creating a database file with the nine tables, and optionally the starter reference data.
// Only this tool and the tests create tables; the program itself never does.
#include <QByteArray>
#include <QString>

namespace data {

QString schemaSql();
QString starterSql();

// The bytes of a new database file with the schema (and the starter data when `withStarterData`).
QByteArray baseImage(bool withStarterData);

// Creates `path` from baseImage(): the file appears whole or not at all, and an existing file is
// never overwritten (see writeNewFile). Throws platform::IoError or platform::DatabaseError.
void createBase(const QString& path, bool withStarterData);

// Runs a script of SQL statements on an existing database file.
void runScript(const QString& path, const QString& sql);

}  // namespace data
