#pragma once
// The rows of a dataset's snapshot, column by column: one vector per stored or calculated field
// (lookup fields hold nothing), and a flag per physical row saying whether it is still in the table.
// Rows are never moved or reused while the snapshot lives, so a physical row number stays valid
// until the next read.
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/db/FieldDef.h"

struct sqlite3_stmt;

namespace platform::db {

class Connection;

// One field's values for every row; only the vector of the field's kind is used.
struct Column {
    FieldKind kind;
    std::vector<qint64> ints;
    std::vector<double> reals;
    std::vector<QString> texts;
    std::vector<char> nulls;

    explicit Column(FieldKind k) : kind(k) {}

    void pushNull();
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
    // `v` is already of the field's kind.
    void set(int r, const QVariant& v);
};

class RowStore {
  public:
    // Drops every row and sets up empty columns for `fields`.
    void reset(const std::vector<FieldDef>& fields);
    // Drops every row and column.
    void clear();

    // Appends every row `st` yields, its result columns being the data fields in field order;
    // calculated fields start null. Returns how many rows were read.
    int read(sqlite3_stmt* st, const Connection& connection);
    // A new row, null in every column and not alive (it becomes alive once it is in the table).
    int appendRow();

    int rowCount() const { return int(m_alive.size()); }
    bool alive(int row) const { return m_alive[size_t(row)] != 0; }
    void setAlive(int row, bool on) { m_alive[size_t(row)] = on ? 1 : 0; }

    // A stored or calculated value; a lookup field reads null.
    QVariant value(int row, int field) const {
        const Column* c = m_columns[size_t(field)].get();
        return c ? c->get(row) : QVariant();
    }
    void setValue(int row, int field, const QVariant& v) { m_columns[size_t(field)]->set(row, v); }
    const Column* column(int field) const { return m_columns[size_t(field)].get(); }

    // First alive row whose field equals `key`, -1 when none. Integer fields are answered from an
    // index built on first use and kept until the next touch().
    int findFirst(int field, const QVariant& key) const;
    // Marks the rows as changed, for the lookup indexes.
    void touch() { ++m_changeCount; }

  private:
    std::vector<std::unique_ptr<Column>> m_columns;  // one per field; lookups hold nothing
    std::vector<int> m_dataFields;                   // the fields a read fills, in order
    std::vector<int> m_calculatedFields;
    std::vector<char> m_alive;
    quint64 m_changeCount = 0;
    // Per integer field: key -> first row, for datasets that others look values up in.
    mutable QHash<int, QHash<qint64, int>> m_findCache;
    mutable quint64 m_findCacheStamp = ~quint64(0);
};

}  // namespace platform::db
