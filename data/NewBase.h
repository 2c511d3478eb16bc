#pragma once
// Creating a database file with the nine tables, and optionally the starter reference data.
// Only this tool and the tests create tables; the program itself never does.
#include <QString>

namespace data {

QString schemaSql();
QString starterSql();

// Creates `path` with the schema (and the starter data when `withStarterData`); refuses to
// overwrite an existing file. Throws platform::IoError or platform::DatabaseError.
void createBase(const QString& path, bool withStarterData);

// Runs a script of SQL statements on an existing database file.
void runScript(const QString& path, const QString& sql);

}  // namespace data
