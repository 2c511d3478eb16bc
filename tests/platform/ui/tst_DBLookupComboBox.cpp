/*
 * Tests a lookup combo box that reads a key from the data row of t_rachet and shows the matching
 * fertilizer name from the list dataset. Picker ties the box to both sources, and each test builds
 * its own fresh Db fixture. The tests cover the text shown for each kind of row, a keyboard pick
 * that changes the row without saving it to the database, and the box following filtering,
 * refreshing, changes made by code and closing. Each change to a dataset is followed by
 * processEvents before the box is read.
 */
#include <QtTest>

#include "platform/ui/DBLookupComboBox.h"
#include "tests/platform/ui/UiFixture.h"

using platform::db::Dataset;
using platform::ui::DBLookupComboBox;
using ui_test::Answers;
using ui_test::Db;

namespace {

// A working-solution row's fertilizer, picked from the fertilizer list.
struct Picker {
    // The box reads id_udobra from the current t_rachet row and looks it up by id_udobra in the
    // fertilizer list, showing that row's name_udobra.
    explicit Picker(Db& db) {
        box.setObjectName(QStringLiteral("DBLookupComboBox1"));
        box.setDataSource(&db.rachetSource);
        box.setDataField(QStringLiteral("id_udobra"));
        box.setListSource(&db.udobraSource);
        box.setKeyField(QStringLiteral("id_udobra"));
        box.setListField(QStringLiteral("name_udobra"));
    }
    DBLookupComboBox box;
};

}  // namespace

class TestDBLookupComboBox : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void showsTheListTextOfTheFieldsKey_data();
    void showsTheListTextOfTheFieldsKey();
    void pickingSetsTheFieldWithoutPosting();
    void followsBothSources();
};

// Rows 0 and 1 hold keys that have list rows. The key in row 2 matches no list row. Row 3 is the
// row the test adds with a NULL key. With the list closed, even row 0 shows nothing.
void TestDBLookupComboBox::showsTheListTextOfTheFieldsKey_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("listOpen");
    QTest::addColumn<QString>("text");
    QTest::newRow("first fertilizer") << 0 << true << "Калиевая селитра";
    QTest::newRow("second fertilizer") << 1 << true << "Сульфат магния";
    QTest::newRow("key without a row") << 2 << true << "";
    QTest::newRow("empty field") << 3 << true << "";
    QTest::newRow("list closed") << 0 << false << "";
}

void TestDBLookupComboBox::showsTheListTextOfTheFieldsKey() {
    QFETCH(int, row);
    QFETCH(bool, listOpen);
    QFETCH(QString, text);
    // The extra row becomes the fourth data row (index 3), so the "empty field" case can reach it.
    Db db(QStringLiteral("INSERT INTO t_rachet (id_rachet, id_udobra, kol) VALUES (4, NULL, 1);"));
    Picker p(db);
    if (!listOpen) db.udobra.close();
    db.rachet.moveTo(row);
    QCoreApplication::processEvents();
    QCOMPARE(p.box.currentText(), text);
    // An item is selected exactly when text is shown, so empty text means no selection rather than
    // a selected item with blank text.
    QCOMPARE(p.box.currentIndex() >= 0, !text.isEmpty());
}

void TestDBLookupComboBox::pickingSetsTheFieldWithoutPosting() {
    Db db;
    Answers answers;
    Picker p(db);
    p.box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.box));
    QCOMPARE(p.box.count(), 3);

    // The key goes from 1 to the next list key, 2, and the row is put into edit mode.
    QTest::keyClick(&p.box, Qt::Key_Down);  // the next fertilizer of the list
    QCOMPARE(db.rachet.state(), Dataset::State::Edit);
    QCOMPARE(db.rachet.value(QStringLiteral("id_udobra")), QVariant(2LL));
    // The row's own name_udobra value follows the pick as well as the key.
    QCOMPARE(db.rachet.value(QStringLiteral("name_udobra")), QVariant(QStringLiteral("Сульфат магния")));
    // The database still holds 1, so the pick edits the row without posting it.
    QCOMPARE(db.dir.scalar(QStringLiteral("SELECT id_udobra FROM t_rachet WHERE id_rachet = 1")),
             QVariant(1LL));
    QCoreApplication::processEvents();
    QCOMPARE(p.box.currentText(), QStringLiteral("Сульфат магния"));

    db.rachet.next();  // leaving the row posts it
    QCOMPARE(db.dir.scalar(QStringLiteral("SELECT id_udobra FROM t_rachet WHERE id_rachet = 1")),
             QVariant(2LL));
    // No question was shown for the pick or for the post.
    QVERIFY(answers.asked.isEmpty());
}

void TestDBLookupComboBox::followsBothSources() {
    Db db;
    Picker p(db);
    db.rachet.next();
    QCoreApplication::processEvents();
    // Data row 1 has key 2, so the box shows the second fertilizer.
    QCOMPARE(p.box.currentText(), QStringLiteral("Сульфат магния"));

    // A search on the list hides the row: nothing to show, and nothing offered but what is left.
    db.udobra.setFilter(QStringLiteral("name_udobra like %калия%"));
    db.udobra.setFiltered(true);
    QCoreApplication::processEvents();
    QCOMPARE(p.box.currentText(), QString());
    QCOMPARE(p.box.count(), 1);
    QCOMPARE(p.box.itemText(0), QStringLiteral("Монофосфат калия"));

    // A renamed fertilizer read again.
    db.udobra.setFiltered(false);
    // The name is changed directly in the database, and refresh() reads it again. After that, all
    // 3 rows are offered once more.
    db.dir.exec(QStringLiteral("UPDATE t_udobra SET name_udobra = 'Магний сернокислый' WHERE id_udobra = 2"));
    db.udobra.refresh();
    QCoreApplication::processEvents();
    QCOMPARE(p.box.count(), 3);
    QCOMPARE(p.box.currentText(), QStringLiteral("Магний сернокислый"));

    // The field changed by code.
    db.rachet.edit();
    // Setting the field from code, without posting, is enough to change the shown text.
    db.rachet.setValue(QStringLiteral("id_udobra"), 3);
    QCoreApplication::processEvents();
    QCOMPARE(p.box.currentText(), QStringLiteral("Монофосфат калия"));

    // A closed data source leaves no key to look up.
    db.rachet.close();
    QCoreApplication::processEvents();
    QCOMPARE(p.box.currentText(), QString());
}

VELMORA_GUI_TEST_MAIN_WITH(TestDBLookupComboBox, testing_support::useCommaLocale)
#include "tst_DBLookupComboBox.moc"
