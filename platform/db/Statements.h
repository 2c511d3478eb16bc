#pragma once
// The SQL of one dataset: reading its rows, inserting, updating and deleting one row by key.
// Every statement is prepared on first use and kept until clear(); values are always bound,
// never written into the SQL.
#include <QString>
#include <QVariant>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/db/FieldDef.h"

struct sqlite3_stmt;

namespace platform::db {

class Connection;
class RowStore;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* st) const;
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

class Statements {
  public:
    // `table` and `fields` belong to the dataset and outlive this object.
    Statements(Connection& connection, const QString& table, const std::vector<FieldDef>& fields)
        : m_connection(connection), m_table(table), m_fields(fields) {}

    // Reads the table's rows into `store`: all of them, or with `linkFields` those whose link
    // fields equal `linkValues` (a detail's rows of its master's key; that statement is kept for
    // the next key). Returns how many rows were read.
    int read(RowStore& store, const std::vector<int>& linkFields, const std::vector<QVariant>& linkValues);
    // Inserts a row of the data fields in `values` (one per field); returns the new row's key.
    qint64 insert(const std::vector<QVariant>& values);
    // Writes the fields of `changed` (bit i: field i) of `values` into the row with that key.
    // Returns false when no row has that key.
    bool update(quint64 changed, const std::vector<QVariant>& values, int keyField, qint64 key);
    void remove(int keyField, qint64 key);

    // Finalizes every statement (the table's definition or link may differ next time).
    void clear();

  private:
    void prepare(StatementPtr& slot, const QString& sql, const char* failure);
    [[noreturn]] void fail(const char* what) const;

    Connection& m_connection;
    const QString& m_table;
    const std::vector<FieldDef>& m_fields;
    StatementPtr m_insert;
    // One UPDATE per set of changed columns (bit i: the i-th field), prepared on first use.
    std::unordered_map<quint64, StatementPtr> m_updates;
    StatementPtr m_delete;
    StatementPtr m_selectByKey;
};

}  // namespace platform::db
