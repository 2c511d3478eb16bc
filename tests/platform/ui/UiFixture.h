/*
 * Builds a test database for widget tests, seeded with FixtureSql plus any extra SQL, then opens a
 * connection and three datasets over its tables, each paired with a data source. All of this
 * happens in Db's constructor, so a test gets open, filled datasets from construction alone. The
 * header also pulls the message-box answerer and the cell helpers into ui_test.
 */
#pragma once
// Shared by the widget tests: a scripted answerer for message boxes and a small database with
// fertilizers, a working solution and elements, opened through the data layer.
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QList>
#include <QMessageBox>
#include <QtTest>
#include <utility>

#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Application.h"
#include "tests/support/Answers.h"
#include "tests/support/GuiActions.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/TestDir.h"

namespace ui_test {

using Answers = testing_support::Answers;

// Row 3 of t_rachet points at a missing id_udobra and has a NULL kol, which gives the lookup and
// real fields a row with nothing to show.
inline const char* const FixtureSql = R"sql(
INSERT INTO t_udobra (id_udobra, name_udobra) VALUES
  (1, 'Калиевая селитра'), (2, 'Сульфат магния'), (3, 'Монофосфат калия');
INSERT INTO t_rachet (id_rachet, id_udobra, kol) VALUES (1, 1, 210.1476), (2, 2, 0.5), (3, 99, NULL);
INSERT INTO T_element (id_element, Smallname_element, fullname_element, kof) VALUES
  (1, 'N', 'Азот', 0), (2, 'P', 'Фосфор', 1);
)sql";

// The fertilizers (udobra), the working solution (rachet, with the fertilizer's name looked up)
// and the elements, each with its data source, all open.
struct Db {
    // The extra SQL is appended after the fixture rows, so it can add to them or change them.
    explicit Db(const QString& extraSql = {})
        : dir(testing_support::TestDir::Base::Empty, QString::fromUtf8(FixtureSql) + extraSql) {
        connection.setConnectionString(QStringLiteral("Data Source=base.mdb"));
        connection.open();
        using platform::db::FieldKind;
        udobra.setTableName(QStringLiteral("t_udobra"));
        udobra.addField(QStringLiteral("id_udobra"), FieldKind::AutoKey);
        udobra.addField(QStringLiteral("name_udobra"), FieldKind::Text, 20);
        rachet.setTableName(QStringLiteral("t_rachet"));
        rachet.addField(QStringLiteral("id_rachet"), FieldKind::AutoKey);
        rachet.addField(QStringLiteral("id_udobra"), FieldKind::Integer);
        rachet.addField(QStringLiteral("kol"), FieldKind::Real);
        rachet.addLookupField(QStringLiteral("name_udobra"), FieldKind::Text, 50, QStringLiteral("id_udobra"),
                              &udobra, QStringLiteral("id_udobra"), QStringLiteral("name_udobra"));
        element.setTableName(QStringLiteral("T_element"));
        element.addField(QStringLiteral("id_element"), FieldKind::AutoKey);
        element.addField(QStringLiteral("Smallname_element"), FieldKind::Text, 10);
        element.addField(QStringLiteral("kof"), FieldKind::Boolean);
        // Datasets are opened only after every field is declared, and udobra is opened ahead of
        // rachet, whose lookup field draws on it.
        udobra.open();
        rachet.open();
        element.open();
    }

    // Members are built in declaration order: the directory, the connection, the datasets that
    // take it, then the sources pointing at them. Destruction runs in the reverse order.
    testing_support::TestDir dir;
    platform::db::Connection connection;
    platform::db::Dataset udobra{connection, QStringLiteral("T_udobra")};
    platform::db::Dataset rachet{connection, QStringLiteral("T_rachet")};
    platform::db::Dataset element{connection, QStringLiteral("T_element")};
    platform::db::DataSource udobraSource{&udobra, QStringLiteral("DS_udobra")};
    platform::db::DataSource rachetSource{&rachet, QStringLiteral("DS_rachet")};
    platform::db::DataSource elementSource{&element, QStringLiteral("DS_element")};
};

using testing_support::clickCell;
using testing_support::openEditor;
using testing_support::typeText;

}  // namespace ui_test
