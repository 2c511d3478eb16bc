#pragma once
// Small helpers shared by the data-layer tests: a working folder with base.mdb and a connection to
// it, the visible rows of a dataset as text, and the message of the DatabaseError an action throws.
#include <QString>
#include <QStringList>
#include <QTest>

#include "platform/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "tests/support/TestDir.h"

namespace dbtest {

using platform::db::Connection;
using platform::db::Dataset;
using platform::db::FieldKind;
using testing_support::TestDir;

// A working folder with the nine empty tables plus `sql`, and a connection to its base.mdb.
// Declared before the datasets of a test, so it outlives them.
struct Base {
    TestDir dir;
    Connection conn;
    explicit Base(const QString& sql = {}, TestDir::Base kind = TestDir::Base::Empty) : dir(kind, sql) {
        conn.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=base.mdb"));
    }
};

// A field's text in every visible row, in view order.
inline QStringList column(const Dataset& d, const QString& field) {
    QStringList out;
    const int f = d.fieldIndex(field);
    for (int r = 0; r < d.recordCount(); ++r) out << Dataset::toText(d.valueAt(r, f));
    return out;
}

// The message of the DatabaseError `action` throws; a null string when it throws none.
template <typename F>
QString databaseError(F&& action) {
    try {
        action();
    } catch (const platform::DatabaseError& e) {
        return e.message().isNull() ? QStringLiteral("(empty message)") : e.message();
    }
    return {};
}

// SQL text literal for fixture scripts.
inline QString lit(const QString& text) {
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// INSERTs of fertilizer names into t_udobra, ids 1, 2, ... in the given order.
inline QString fertilizersSql(const QStringList& names) {
    QString sql;
    for (const QString& n : names)
        sql += QStringLiteral("INSERT INTO t_udobra (name_udobra) VALUES (%1);\n").arg(lit(n));
    return sql;
}

inline void defineFertilizers(Dataset& d) {
    d.setTableName(QStringLiteral("t_udobra"));
    d.addField(QStringLiteral("id_udobra"), FieldKind::AutoKey);
    d.addField(QStringLiteral("name_udobra"), FieldKind::Text, 50);
}

inline void defineComposition(Dataset& d) {
    d.setTableName(QStringLiteral("T_sostav_udobra"));
    d.addField(QStringLiteral("id_sostav_udobra"), FieldKind::AutoKey);
    d.addField(QStringLiteral("id_element"), FieldKind::Integer);
    d.addField(QStringLiteral("id_udobra"), FieldKind::Integer);
    d.addField(QStringLiteral("kol_element"), FieldKind::Real);
}

}  // namespace dbtest
