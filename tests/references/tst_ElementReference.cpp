// The element reference and the coefficient reference, driven through their buttons and grids.
#include <QPushButton>
#include <QtTest>

#include "calculator/Calculation.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBNavigator.h"
#include "references/Unit3.h"
#include "references/Unit6.h"
#include "shell/Unit1.h"
#include "tests/references/ReferenceFixture.h"
#include "tests/support/GuiTestMain.h"

using platform::ui::DBGrid;
using platform::ui::DBNavigator;
using ref_test::Answers;
using ref_test::child;
using ref_test::Started;
using testing_support::TestDir;

namespace {

// Keys around the guarded range 1..6, in table order.
const char* const kKeys = R"sql(
INSERT INTO T_element (id_element, Smallname_element, fullname_element, kof, id_kof) VALUES
  (-1, 'M1', 'Minus one', 0, NULL), (0, 'Z0', 'Zero', 0, NULL), (1, 'N', 'Азот', 0, NULL),
  (6, 'S', 'Сера', 0, NULL), (7, 'Fe', 'Железо', 0, NULL), (8, 'Mn', 'Марганец', 0, NULL);
)sql";
// Maps a grid row index to its id_element, in the table order kKeys gives, so deleteGuard can
// click a row and know which element it selected.
const QList<qint64> kKeyOrder{-1, 0, 1, 6, 7, 8};

// A (1) and B (3) plain, OX (2) an oxide counting towards A with 0.5 through coefficient 1;
// coefficient 2 names an oxide as its element. Fertilizer F is 20 % OX; the crop wants A; the
// working solution holds 1 g/l of F.
const char* const kOxide = R"sql(
INSERT INTO T_element (id_element, Smallname_element, fullname_element, kof, id_kof) VALUES
  (1, 'A', 'Alpha', 0, NULL), (2, 'OX', 'Oxide', 1, 1), (3, 'B', 'Beta', 0, NULL);
INSERT INTO t_kof (id_kof, name_kof, kof, id_element) VALUES (1, 'OX -> A', 0.5, 1), (2, 'odd', 0.3, 2);
INSERT INTO t_udobra (id_udobra, name_udobra) VALUES (1, 'F');
INSERT INTO T_sostav_udobra (id_element, id_udobra, kol_element) VALUES (2, 1, 20);
INSERT INTO T_kult (id_kult, name_kult, ph) VALUES (1, 'Crop', '6');
INSERT INTO t_konc (id_konc, vega, cvet, id_kult, id_el, rachet) VALUES (1, 100, 150, 1, 1, NULL);
INSERT INTO t_rachet (id_rachet, id_udobra, kol) VALUES (1, 1, 1);
)sql";

// RzButton3 on the main window shows the element reference; form3 is that window.
TForm3* showElements(Started& p) {
    QTest::mouseClick(child<QPushButton>(p.program->form1(), "RzButton3"), Qt::LeftButton);
    return p.program->form3();
}

// Counts rows in the base itself, not in the open dataset, so a real delete can be told apart from
// a change held only in memory.
int elementsInBase(const TestDir& dir) {
    return dir.scalar(QStringLiteral("select count(*) from T_element")).toInt();
}

}  // namespace

class tst_ElementReference : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void deleteGuard_data();
    void deleteGuard();
    void nothingAtEndOfTable_data();
    void nothingAtEndOfTable();
    void unpostedNewRow_data();
    void unpostedNewRow();
    void gridOffersNoRowDeletion();
    void deletedCoefficientStopsCounting();
    void pickerListsPlainElements();
    void closingEachWindow();
};

void tst_ElementReference::deleteGuard_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("key");
    QTest::addColumn<qint64>("after");  // the element current once it is deleted
    // Columns: the row clicked, whether it is refused as a key, and the id current after a
    // confirmed delete. Ids 1 and 6 are refused; -1, 0, 7 and 8 are not.
    QTest::newRow("id 1 is a key") << 2 << true << qint64(1);
    QTest::newRow("id 6 is a key") << 3 << true << qint64(6);
    // Deleting id 7 makes the next row, 8, current. Deleting the last row, 8, falls back to the
    // previous row, 7.
    QTest::newRow("id 7 is not") << 4 << false << qint64(8);
    QTest::newRow("id 0 is not") << 1 << false << qint64(1);
    QTest::newRow("id -1 is not") << 0 << false << qint64(0);
    QTest::newRow("id 8, the last row") << 5 << false << qint64(7);
}

void tst_ElementReference::deleteGuard() {
    QFETCH(int, row);
    QFETCH(bool, key);
    QFETCH(qint64, after);
    Started p(TestDir::Base::Empty, QString::fromUtf8(kKeys));
    TForm3* form = showElements(p);
    auto& elements = p.tables().T_Element;
    const qint64 id = kKeyOrder[row];
    // Clicking column 0 of the row makes that element current in the dataset, and the delete
    // button acts on the current element.
    ref_test::clickCell(child<DBGrid>(form, "dxDBGrid1"), row, 0);
    QCOMPARE(elements.asInteger(QStringLiteral("id_element")), id);

    Answers a;
    // Replies are used in order: the first press gets No and the second gets Yes. For a key
    // element, the single Ok message takes the first reply and the test ends there.
    a.script = {QMessageBox::No, QMessageBox::Yes};
    const QString stillThere = QStringLiteral("select count(*) from T_element where id_element = %1").arg(id);
    QTest::mouseClick(child<QPushButton>(form, "Button4"), Qt::LeftButton);
    QCOMPARE(a.asked.size(), 1);
    // After the first press the row is still in the base in both cases: a key is refused, and any
    // other element is answered No.
    QCOMPARE(p.dir.scalar(stillThere).toInt(), 1);
    if (key) {
        QCOMPARE(a.asked[0].text, QStringLiteral("нельзя удалить ключевой элемент!"));
        QCOMPARE(a.asked[0].caption, QStringLiteral("сообщение"));
        // The key refusal offers only Ok, so it can never be confirmed into a delete.
        QCOMPARE(a.asked[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        return;
    }
    QCOMPARE(a.asked[0].text, QStringLiteral("удалить?"));
    QCOMPARE(a.asked[0].caption, QStringLiteral("подтверждение"));
    QCOMPARE(a.asked[0].buttons, QMessageBox::Yes | QMessageBox::No);

    // The second press is answered Yes: the row goes, the next one (the previous after the
    // last) becomes current, in the grid too.
    QTest::mouseClick(child<QPushButton>(form, "Button4"), Qt::LeftButton);
    QCOMPARE(a.asked.size(), 2);
    // After Yes the row is gone from the base, leaving five of the six.
    QCOMPARE(p.dir.scalar(stillThere).toInt(), 0);
    QCOMPARE(elementsInBase(p.dir), 5);
    QCOMPARE(elements.asInteger(QStringLiteral("id_element")), after);
    // syncNow brings the grid up to date with the dataset before its model and current row are
    // read.
    child<DBGrid>(form, "dxDBGrid1")->syncNow();
    QCOMPARE(child<DBGrid>(form, "dxDBGrid1")->model()->rowCount(), 5);
    // The grid's current row follows the dataset's record number after the delete.
    QCOMPARE(child<DBGrid>(form, "dxDBGrid1")->currentIndex().row(), elements.recNo());
}

void tst_ElementReference::nothingAtEndOfTable_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("messages");
    // An empty SQL string leaves T_element empty, so the button has nothing to act on.
    QTest::newRow("empty table") << QString() << QStringList();
    // With kKeys the last row is id 8, which is not a key, yet the expected outcome is no question
    // and no delete.
    QTest::newRow("past the last row") << QString::fromUtf8(kKeys) << QStringList();
    // The key check comes first: a key element at the end is still refused aloud.
    QTest::newRow("key element last")
        << QStringLiteral(
               "INSERT INTO T_element (id_element, Smallname_element, kof) VALUES (1, 'N', 0), (6, 'S', 0);")
        << QStringList{QStringLiteral("нельзя удалить ключевой элемент!")};
}

void tst_ElementReference::nothingAtEndOfTable() {
    QFETCH(QString, sql);
    QFETCH(QStringList, messages);
    Started p(TestDir::Base::Empty, sql);
    TForm3* form = showElements(p);
    const int before = elementsInBase(p.dir);
    // last() positions the dataset at its end directly, without a grid click. Unlike clicking the
    // last row in deleteGuard, this yields no confirmation and no delete.
    p.tables().T_Element.last();
    Answers a;
    // Yes is ready in case a confirmation is asked; messages stays empty when none is asked.
    a.script = {QMessageBox::Yes};
    QTest::mouseClick(child<QPushButton>(form, "Button4"), Qt::LeftButton);
    QCOMPARE(a.texts(), messages);
    QCOMPARE(elementsInBase(p.dir), before);
    // In every row of the data, neither the base nor the open dataset loses a record.
    QCOMPARE(p.tables().T_Element.recordCount(), before);
}

void tst_ElementReference::unpostedNewRow_data() {
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("No keeps the new row") << QMessageBox::No;
    QTest::newRow("Yes discards it") << QMessageBox::Yes;
}

void tst_ElementReference::unpostedNewRow() {
    QFETCH(QMessageBox::StandardButton, answer);
    Started p(TestDir::Base::Empty, QString::fromUtf8(kKeys));
    TForm3* form = showElements(p);
    // The form is made active so the grid takes typed text as it would from a user.
    QVERIFY(ref_test::activate(form));
    auto& elements = p.tables().T_Element;
    // Row 4 (element 7) becomes current before Insert opens a new row.
    ref_test::clickCell(child<DBGrid>(form, "dxDBGrid1"), 4, 0);
    ref_test::press(child<DBNavigator>(form, "DBNavigator2")->button(DBNavigator::Button::Insert));
    QCOMPARE(elements.state(), platform::db::Dataset::State::Insert);
    child<DBGrid>(form, "dxDBGrid1")->syncNow();
    // typeIntoCell types into the new row's current cell. The value stays unposted, so the base
    // still holds six rows.
    ref_test::typeIntoCell(child<DBGrid>(form, "dxDBGrid1"), QStringLiteral("Si"));

    Answers a;
    a.script = {answer};
    QTest::mouseClick(child<QPushButton>(form, "Button4"),
                      Qt::LeftButton);  // the typed symbol is handed over first
    // The delete button asks its usual question for an unposted row too.
    QCOMPARE(a.texts(), QStringList{QStringLiteral("удалить?")});
    // Neither answer writes to the base, which keeps six rows.
    QCOMPARE(elementsInBase(p.dir), 6);
    if (answer == QMessageBox::No) {
        // No leaves the insert open with "Si" kept. The dataset counts seven records, including
        // the new one.
        QCOMPARE(elements.state(), platform::db::Dataset::State::Insert);
        QCOMPARE(elements.asString(QStringLiteral("Smallname_element")), QStringLiteral("Si"));
        QCOMPARE(elements.recordCount(), 7);
    } else {
        // Yes cancels the insert. The dataset returns to browsing its six rows, shown in their
        // original order.
        QCOMPARE(elements.state(), platform::db::Dataset::State::Browse);
        QCOMPARE(elements.recordCount(), 6);
        QCOMPARE(ref_test::columnTexts(child<DBGrid>(form, "dxDBGrid1"), 0),
                 (QStringList{"M1", "Z0", "N", "S", "Fe", "Mn"}));
    }
}

void tst_ElementReference::gridOffersNoRowDeletion() {
    Started p(TestDir::Base::Empty, QString::fromUtf8(kKeys));
    TForm3* form = showElements(p);
    ref_test::clickCell(child<DBGrid>(form, "dxDBGrid1"), 2, 0);  // element 1
    Answers a;
    // Two Oks are ready so that any message would be answered; none is expected.
    a.script = {QMessageBox::Ok, QMessageBox::Ok};
    child<DBGrid>(form, "dxDBGrid1")->setFocus();
    // Ctrl+Delete on the focused grid asks nothing and removes nothing.
    QTest::keyClick(child<DBGrid>(form, "dxDBGrid1"), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(a.texts(), QStringList());
    QCOMPARE(elementsInBase(p.dir), 6);
}

void tst_ElementReference::deletedCoefficientStopsCounting() {
    Started p(TestDir::Base::Empty, QString::fromUtf8(kOxide));
    auto& t = p.tables();
    const QString resultForA = QStringLiteral("select rachet from t_konc where id_konc = 1");
    calc::calculate(t);
    // A gets OX's share: 1 g/l of F × 20 % OX × 10 × coefficient 0,5 gives 100.
    QCOMPARE(p.dir.scalar(resultForA).toDouble(), 100.0);  // 1 g/l × 20 % × 10 × 0,5

    TForm3* elements = showElements(p);
    // Button5 opens the coefficient reference, form6, while the element reference stays open.
    QTest::mouseClick(child<QPushButton>(elements, "Button5"), Qt::LeftButton);
    TForm6* coefficients = p.program->form6();
    QVERIFY(coefficients->isVisible());
    auto* grid = child<DBGrid>(elements, "dxDBGrid1");
    // The column is found by its name, so the check does not depend on column order.
    const int coefficientColumn = grid->columnIndex(QStringLiteral("dxDBGrid1Column6"));
    // Grid row 1 is OX, whose id_kof of 1 shows that coefficient's name in the lookup column.
    QCOMPARE(ref_test::cell(grid, 1, coefficientColumn).data().toString(), QStringLiteral("OX -> A"));

    Answers a;
    ref_test::clickCell(child<DBGrid>(coefficients, "dxDBGrid1"), 0, 0);
    // The navigator's Delete asks its own confirmation, and the row goes once it is answered.
    ref_test::press(child<DBNavigator>(coefficients, "DBNavigator1")->button(DBNavigator::Button::Delete));
    QCOMPARE(a.texts(), QStringList{QStringLiteral("Delete record?")});
    QCOMPARE(p.dir.dump(QStringLiteral("select id_kof from t_kof")), QStringLiteral("2"));
    // Nothing else goes: the oxide keeps pointing at the coefficient that is no more.
    QCOMPARE(p.dir.dump(QStringLiteral("select id_element, id_kof from T_element where kof")),
             QStringLiteral("2|1"));
    // The cell is repainted so the lookup column reflects the deleted coefficient before it is
    // read; it now shows no name.
    grid->viewport()->repaint();
    QCOMPARE(ref_test::cell(grid, 1, coefficientColumn).data().toString(), QString());

    calc::calculate(t);
    // With coefficient 1 gone, OX no longer counts towards A, and the result drops to 0.
    QCOMPARE(p.dir.scalar(resultForA).toDouble(), 0.0);
}

void tst_ElementReference::pickerListsPlainElements() {
    Started p(TestDir::Base::Empty, QString::fromUtf8(kOxide));
    TForm3* elements = showElements(p);
    QVERIFY(elements->isVisible());
    QTest::mouseClick(child<QPushButton>(elements, "Button5"), Qt::LeftButton);
    TForm6* form = p.program->form6();
    QVERIFY(form->isVisible());
    auto* picker = child<platform::ui::DBLookupComboBox>(form, "DBLookupComboBox1");
    // syncNow fills the lookup picker from its source before its items are read.
    picker->syncNow();
    QStringList items;
    for (int i = 0; i < picker->count(); ++i) items << picker->itemText(i);
    // Only elements with kof 0 are offered. OX, with kof 1, is left out.
    QCOMPARE(items, (QStringList{"A", "B"}));
    QCOMPARE(picker->currentText(), QStringLiteral("A"));

    // Coefficient 2 converts to the oxide: nothing the picker offers.
    ref_test::clickCell(child<DBGrid>(form, "dxDBGrid1"), 1, 0);
    picker->syncNow();
    // Coefficient 2 points at OX, which is not in the list, so the picker shows no item.
    QCOMPARE(picker->currentIndex(), -1);

    picker->setFocus();
    // Starting from no item, the first Down selects A and the second selects B.
    QTest::keyClick(picker, Qt::Key_Down);
    QTest::keyClick(picker, Qt::Key_Down);
    QCOMPARE(picker->currentText(), QStringLiteral("B"));
    ref_test::press(child<DBNavigator>(form, "DBNavigator1")->button(DBNavigator::Button::Post));
    // Posting writes B's id, 3, as coefficient 2's element.
    QCOMPARE(p.dir.scalar(QStringLiteral("select id_element from t_kof where id_kof = 2")).toInt(), 3);
}

void tst_ElementReference::closingEachWindow() {
    // The Starter base gives both references enough rows for the positions clicked below.
    Started p(TestDir::Base::Starter);
    auto& t = p.tables();
    TForm3* elements = showElements(p);
    QTest::mouseClick(child<QPushButton>(elements, "Button5"), Qt::LeftButton);
    TForm6* coefficients = p.program->form6();
    ref_test::clickCell(child<DBGrid>(coefficients, "dxDBGrid1"), 2, 0);
    ref_test::clickCell(child<DBGrid>(elements, "dxDBGrid1"), 3, 0);
    const int count = t.T_Element.recordCount();
    // The new element goes straight into the base, bypassing the open dataset, so only a fresh
    // read can show it.
    p.dir.exec(QStringLiteral(
        "INSERT INTO T_element (Smallname_element, fullname_element, kof) VALUES ('Si', 'Кремний', 0)"));
    const QString layout = p.dir.file(QStringLiteral("size.ini"));
    // With size.ini removed, the file's reappearance shows which close writes the layout.
    QVERIFY(QFile::remove(layout));
    Answers a;

    // The coefficient reference only hides: nothing is written or read again.
    QTest::mouseClick(child<QPushButton>(coefficients, "Button1"), Qt::LeftButton);
    QVERIFY(!coefficients->isVisible());
    // Record positions and the row count stay as before, and no layout file appears.
    QCOMPARE(t.T_KOF.recNo(), 2);
    QCOMPARE(t.T_Element.recNo(), 3);
    QCOMPARE(t.T_Element.recordCount(), count);
    QVERIFY(!QFile::exists(layout));

    // The element reference runs the connection cycle: every table is read afresh.
    QTest::mouseClick(child<QPushButton>(elements, "Button6"), Qt::LeftButton);
    QVERIFY(!elements->isVisible());
    QCOMPARE(t.T_Element.recordCount(), count + 1);
    QCOMPARE(t.T_Element.recNo(), 0);
    QCOMPARE(t.T_KOF.recNo(), 0);
    QVERIFY(QFile::exists(layout));
    // Neither close raises any message.
    QCOMPARE(a.texts(), QStringList());
}

VELMORA_GUI_TEST_MAIN(tst_ElementReference)
#include "tst_ElementReference.moc"
