// The calculator window driven as a person drives it: the fertilizer list and the working solution,
// the calculation, crops and their targets with the strength slider, saved solutions with the name
// dialog, litres and the spreadsheet export, and what differs between the editions.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QWidget>
#include <QtTest>

#include "calculator/Unit4.h"
#include "calculator/Unit5.h"
#include "platform/text/NumberText.h"
#include "platform/ui/DecimalSpinBox.h"
#include "platform/ui/Splitter.h"
#include "references/Unit2.h"
#include "shell/Unit1.h"
#include "tests/platform/xls/LibreOfficeCsv.h"
#include "tests/platform/xls/XlsProbe.h"
#include "tests/references/ReferenceFixture.h"
#include "tests/support/GuiTestMain.h"

using editions::Edition;
using platform::ui::DBGrid;
using platform::ui::DBNavigator;
using platform::ui::SortMark;
using ref_test::Answers;
using ref_test::child;
using ref_test::Started;
using testing_support::TestDir;

// Registering Edition as a metatype lets the data functions put it in a column and lets QFETCH
// read it back as a typed value.
Q_DECLARE_METATYPE(Edition)

namespace {

// Elements N, P, K, Ca plain; P2O5 an oxide counting towards P with 0.5. The tomato has targets for
// every plain element; the cucumber has none. Fertilizers: 10 % N; 20 % P2O5; 5 % N and 1 % K;
// 30 % P2O5 and 1 % Ca; one without content.
const char* const kFixture = R"sql(
INSERT INTO t_kof (id_kof, name_kof, kof, id_element) VALUES (1, 'P2O5 -> P', 0.5, 2);
INSERT INTO T_element (id_element, Smallname_element, fullname_element, kof, id_kof) VALUES
  (1, 'N', 'Азот', 0, NULL), (2, 'P', 'Фосфор', 0, NULL), (3, 'P2O5', 'Оксид фосфора', 1, 1),
  (4, 'K', 'Калий', 0, NULL), (5, 'Ca', 'Кальций', 0, NULL);
INSERT INTO t_udobra (id_udobra, name_udobra) VALUES
  (1, 'Аммиачная селитра'), (2, 'Суперфосфат'), (3, 'Калиевая селитра'), (4, 'Фосфат кальция'),
  (5, 'Вода');
INSERT INTO T_sostav_udobra (id_element, id_udobra, kol_element) VALUES
  (1, 1, 10), (3, 2, 20), (1, 3, 5), (4, 3, 1), (3, 4, 30), (5, 4, 1);
INSERT INTO T_kult (id_kult, name_kult, ph) VALUES (1, 'Томат', '5,5'), (2, 'Огурец', '6,0');
INSERT INTO t_konc (id_konc, vega, cvet, id_kult, id_el, rachet) VALUES
  (1, 200, 150, 1, 1, 7), (2, 123.456, 0.125, 1, 2, 7), (3, NULL, 60, 1, 4, 7), (4, 10, 20, 1, 5, 7);
)sql";

// Each test builds its own Calculator on an empty test directory seeded with kFixture, so no rows,
// saved solutions or window state pass from one test to the next.
struct Calculator : Started {
    // extraSql runs after the fixture and before the window opens, so a test can add rows or a
    // trigger that the window meets from its first query. The default edition is v1_0.
    explicit Calculator(const Edition& edition = Edition::v1_0(), const QString& extraSql = {})
        : Started(TestDir::Base::Empty, QString::fromUtf8(kFixture) + extraSql, edition) {
        // The calculator is reached as a person reaches it, by clicking RzButton2 on form1; only
        // then is form4 taken and activated, so the tests see the window in the state that click
        // leaves it in.
        QTest::mouseClick(child<QPushButton>(program->form1(), "RzButton2"), Qt::LeftButton);
        form = program->form4();
        QVERIFY(ref_test::activate(form));
    }

    // A control of the calculator by its objectName.
    template <class T>
    T* get(const char* name) {
        return child<T>(form, name);
    }
    // An action of the calculator's context menus.
    void trigger(const char* name) { get<QAction>(name)->trigger(); }
    // Columns are found by name rather than position, so the lookups keep working where grids
    // order their columns differently between editions.
    int col(DBGrid* grid, const char* name) { return grid->columnIndex(QString::fromLatin1(name)); }
    // This returns the text the grid displays, not the stored value. For example, a stored 225.0
    // reads back as "225" and a target of 123.456 at 70 % reads back as "86,42".
    QString shown(DBGrid* grid, int row, const char* column) {
        return ref_test::cell(grid, row, col(grid, column)).data().toString();
    }

    // The fertilizer list row of a name, clicked, then ">".
    void add(const QString& name) {
        // The row is found by its displayed name in column 0, so it follows whatever order and
        // filter the list currently has. A name that is missing gives -1, and QVERIFY2 then
        // reports that name.
        const int row = int(ref_test::columnTexts(get<DBGrid>("dxDBGrid1"), 0).indexOf(name));
        QVERIFY2(row >= 0, qPrintable(name));
        ref_test::clickCell(get<DBGrid>("dxDBGrid1"), row, 0);
        // The click makes the fertilizer the current row of dxDBGrid1, and Button1 adds that
        // current row to the working solution.
        ref_test::press(get<QPushButton>("Button1"));
    }
    // Types a dose into a working-solution line and confirms the cell.
    void dose(int row, const QString& text) {
        // Doses go into the dxDBGrid2kol column by row index, where row 0 is the first fertilizer
        // added. Whether the typed value is posted right away depends on what happens next, as
        // calculationShowsResults and saveRenameAndCancel show.
        DBGrid* grid = get<DBGrid>("dxDBGrid2");
        ref_test::editCell(grid, row, col(grid, "dxDBGrid2kol"), text);
    }
    void calculate() { ref_test::press(get<QPushButton>("Button4")); }

    // Only the tomato's results (id_kult 1) are dumped, ordered by id_konc, one "id_el|rachet"
    // pair per line. The fixture's starting value of 7 in every row shows any result the window
    // did not write.
    QString results() {
        return dir.dump(
            QStringLiteral("SELECT id_el, rachet FROM t_konc WHERE id_kult = 1 ORDER BY id_konc"));
    }
    // The table name is joined straight into the SQL, and every call in this file passes a literal
    // table name.
    int count(const char* table) {
        return dir.scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)).toInt();
    }

    // The name dialog, opened by "Сохранить" or "изменить название", answered by typing and a key.
    void nameDialog(const QString& text, Qt::Key key) {
        // The dialog must already be visible, opened by Button5 or by the N1 action, before this
        // runs. Afterwards it must be hidden, whether the key is Return (accept) or Escape
        // (cancel).
        TForm5* dialog = program->form5();
        QVERIFY(dialog->isVisible());
        QLineEdit* edit = child<QLineEdit>(dialog, "Edit1");
        // Selecting all and pressing Backspace removes the name the dialog starts with, so the
        // typed text replaces it. With an empty text the field is simply left empty.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        ref_test::typeText(edit, text);
        QTest::keyClick(edit, key);
        QVERIFY(!dialog->isVisible());
    }
    // Each call adds a new saved solution. Calling it twice with the same name gives two headers,
    // as saveRenameAndCancel checks.
    void saveAs(const QString& name) {
        ref_test::press(get<QPushButton>("Button5"));
        nameDialog(name, Qt::Key_Return);
    }

    TForm4* form = nullptr;
};

// There is one row per edition, four in all, for the tests whose behaviour depends on edition
// flags rather than on fixed numbers.
void everyEdition() {
    QTest::addColumn<Edition>("edition");
    QTest::newRow("1.0") << Edition::v1_0();
    QTest::newRow("0.9") << Edition::v0_9();
    QTest::newRow("0.8") << Edition::v0_8();
    QTest::newRow("0.7") << Edition::v0_7();
}

}  // namespace

// The slots fall into groups by window area. Each slot starts from a fresh fixture, so they can
// run alone or in any order.
class tst_CalculatorWindow : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // the fertilizer list and the working solution
    void addingTwiceLeavesOneLine();
    void removeAfterCalculationDeletesNothing();
    void clearEmptiesAtOnce();
    void searchFiltersBothLists();
    void headerClicksSortDescendingThenAscending();
    // the calculation
    void calculationShowsResults();
    void failedCalculationKeepsEarlierResults();
    // crops, targets and strength
    void cropsGetTheirTargets();
    void cropDeleteAsksFirst();
    void strength_data();
    void strength();
    void mixingOrderHint();
    // saved solutions
    void saveRenameAndCancel();
    void overlongNameRefused();
    void evaluateSavedSolution();
    void litresScaleTheDoses_data();
    void litresScaleTheDoses();
    void exportWritesBothFiles();
    void failedExportStopsAtTheFirstFile();
    // editions
    void savedNamesHeaderClick_data();
    void savedNamesHeaderClick();
    void fixedPanes_data();
    void fixedPanes();
};

// --- the fertilizer list and the working solution --------------------------------------------

void tst_CalculatorWindow::addingTwiceLeavesOneLine() {
    Calculator c;
    c.add(QStringLiteral("Суперфосфат"));
    c.add(QStringLiteral("Суперфосфат"));
    // A double-click on the list adds as ">" does, once per fertilizer.
    ref_test::doubleClickCell(c.get<DBGrid>("dxDBGrid1"), 1, 0);
    // The double-click on row 1 lands on Суперфосфат again, so t_rachet still holds a single line
    // with no dose (NULL), and the working-solution grid lists the name once.
    QCOMPARE(c.dir.dump(QStringLiteral("SELECT id_udobra, kol FROM t_rachet")), QStringLiteral("2|NULL"));
    QCOMPARE(ref_test::columnTexts(c.get<DBGrid>("dxDBGrid2"), 0),
             QStringList{QStringLiteral("Суперфосфат")});
}

void tst_CalculatorWindow::removeAfterCalculationDeletesNothing() {
    Calculator c;
    c.add(QStringLiteral("Аммиачная селитра"));
    c.add(QStringLiteral("Суперфосфат"));
    c.calculate();
    // Right after a calculation no working-solution line is chosen, so "<" (Button2) removes
    // nothing and both lines remain.
    ref_test::press(c.get<QPushButton>("Button2"));
    QCOMPARE(c.count("t_rachet"), 2);

    // Once a line is chosen again, "<" and a double-click each delete one.
    ref_test::clickCell(c.get<DBGrid>("dxDBGrid2"), 0, 0);
    ref_test::press(c.get<QPushButton>("Button2"));
    // Row 0 was Аммиачная селитра (id 1), so only Суперфосфат (id 2) is left. The double-click
    // then removes that last line.
    QCOMPARE(c.dir.dump(QStringLiteral("SELECT id_udobra FROM t_rachet")), QStringLiteral("2"));
    ref_test::doubleClickCell(c.get<DBGrid>("dxDBGrid2"), 0, 0);
    QCOMPARE(c.count("t_rachet"), 0);
}

void tst_CalculatorWindow::clearEmptiesAtOnce() {
    Answers answers;
    // Answers is created before the window, so every message box the window shows is recorded.
    // Three lines make the test show that clearing more than one line still asks nothing.
    Calculator c;
    for (const char* name : {"Аммиачная селитра", "Суперфосфат", "Вода"}) c.add(QString::fromUtf8(name));
    ref_test::press(c.get<QPushButton>("Button3"));
    QCOMPARE(c.count("t_rachet"), 0);
    QVERIFY(ref_test::columnTexts(c.get<DBGrid>("dxDBGrid2"), 0).isEmpty());
    QVERIFY(answers.asked.isEmpty());  // no question first
}

void tst_CalculatorWindow::searchFiltersBothLists() {
    Calculator c;
    TForm2* reference = c.program->form2();
    // The upper-case "СЕЛИТ" matches the lower-case "селитра" in both names, so the filter ignores
    // case. The same text also filters the reference window's list in form2, and both count labels
    // read 2.
    ref_test::typeText(c.get<QLineEdit>("Edit1"), QStringLiteral("СЕЛИТ"));
    const QStringList found{QStringLiteral("Аммиачная селитра"), QStringLiteral("Калиевая селитра")};
    QCOMPARE(ref_test::columnTexts(c.get<DBGrid>("dxDBGrid1"), 0), found);
    QCOMPARE(ref_test::columnTexts(child<DBGrid>(reference, "dxDBGrid2"), 0), found);
    QCOMPARE(c.get<QLabel>("Label6")->text(), QStringLiteral("2"));
    QCOMPARE(child<QLabel>(reference, "Label2")->text(), QStringLiteral("2"));

    // The working solution still names what the filter hides.
    c.add(QStringLiteral("Калиевая селитра"));
    // A filter that matches nothing brings the count label to 0, yet the working solution still
    // shows the fertilizer added earlier.
    ref_test::typeText(c.get<QLineEdit>("Edit1"), QStringLiteral("xyz"));
    QCOMPARE(c.get<QLabel>("Label6")->text(), QStringLiteral("0"));
    QCOMPARE(ref_test::columnTexts(c.get<DBGrid>("dxDBGrid2"), 0),
             QStringList{QStringLiteral("Калиевая селитра")});

    // Clearing the search box lifts the filter in both windows, and the counts go back to all five
    // fertilizers.
    c.get<QLineEdit>("Edit1")->clear();
    QCOMPARE(c.get<QLabel>("Label6")->text(), QStringLiteral("5"));
    QCOMPARE(child<QLabel>(reference, "Label2")->text(), QStringLiteral("5"));
}

void tst_CalculatorWindow::headerClicksSortDescendingThenAscending() {
    Calculator c;
    DBGrid* list = c.get<DBGrid>("dxDBGrid1");
    // The list opens with the Down mark. After the second header click the rows equal the
    // collator-sorted names, so Down goes with that ascending order.
    QCOMPARE(list->sortMark(0), SortMark::Down);
    QStringList names = ref_test::columnTexts(list, 0);
    QCollator collator;
    std::sort(names.begin(), names.end(), collator);

    // The first click turns the mark to Up and shows the names in exactly the reverse of the
    // collator order. The second click restores both the mark and the order.
    ref_test::clickHeader(list, 0);
    QCOMPARE(list->sortMark(0), SortMark::Up);
    QStringList descending = names;
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(ref_test::columnTexts(list, 0), descending);

    ref_test::clickHeader(list, 0);
    QCOMPARE(list->sortMark(0), SortMark::Down);
    QCOMPARE(ref_test::columnTexts(list, 0), names);
}

// --- the calculation -------------------------------------------------------------------------

void tst_CalculatorWindow::calculationShowsResults() {
    Calculator c;
    c.add(QStringLiteral("Аммиачная селитра"));
    c.add(QStringLiteral("Суперфосфат"));
    c.add(QStringLiteral("Калиевая селитра"));
    c.dose(0, QStringLiteral("2"));
    c.dose(1, QStringLiteral("1"));
    c.dose(2, QStringLiteral("0,5"));
    // The last dose is still being edited when the button is pressed; the calculation posts it.
    c.calculate();

    // N: 2 × 10 × 10 + 0.5 × 5 × 10; P: 1 × 20 × 10 × 0.5; K: 0.5 × 1 × 10; Ca: nothing.
    QCOMPARE(c.results(), QStringLiteral("1|225.0\n2|100.0\n4|5.0\n5|0.0"));
    // Results show in the dxDBGrid3 grid as whole numbers when they have no fraction. The N row is
    // first and still carries its target of 200 next to the computed value of 225.
    DBGrid* grid = c.get<DBGrid>("dxDBGrid3");
    QCOMPARE(c.shown(grid, 0, "dxDBGrid3rachet"), QStringLiteral("225"));
    QCOMPARE(c.shown(grid, 0, "dxDBGrid3name_el"), QStringLiteral("N"));
    QCOMPARE(c.shown(grid, 0, "dxDBGrid3vega"), QStringLiteral("200"));
    // The crop stays where it was.
    QCOMPARE(c.tables().ADOTable3.asString(QStringLiteral("name_kult")), QStringLiteral("Томат"));

    // Another crop chosen in the grid gets its own results.
    ref_test::clickCell(c.get<DBGrid>("dxDBGrid6"), 1,
                        c.col(c.get<DBGrid>("dxDBGrid6"), "dxDBGrid6name_kult"));
    // Clicking the cucumber first creates its empty target rows, as cropsGetTheirTargets shows.
    // The working solution is unchanged, so the cucumber gets exactly the tomato's numbers under
    // id_kult 2.
    c.calculate();
    QCOMPARE(
        c.dir.dump(QStringLiteral("SELECT id_el, rachet FROM t_konc WHERE id_kult = 2 ORDER BY id_konc")),
        QStringLiteral("1|225.0\n2|100.0\n4|5.0\n5|0.0"));
}

void tst_CalculatorWindow::failedCalculationKeepsEarlierResults() {
    Answers answers;
    // The write of the third result fails, as a full disk would make it.
    Calculator c(Edition::v1_0(), QStringLiteral(R"sql(
CREATE TRIGGER full_disk BEFORE UPDATE OF rachet ON t_konc WHEN NEW.id_konc = 3 AND NEW.rachet <> 7
BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;)sql"));
    c.add(QStringLiteral("Калиевая селитра"));
    c.dose(0, QStringLiteral("2"));
    c.calculate();

    // Exactly one message comes. It says the results were not saved and does not name the table.
    QCOMPARE(answers.asked.size(), 1);
    QVERIFY2(answers.asked.first().text.contains(QStringLiteral("not saved")) &&
                 !answers.asked.first().text.contains(QStringLiteral("t_konc")),
             qPrintable(answers.asked.first().text));
    // The N and P rows come before K in id_konc order, yet they still read 7, so none of the
    // calculation's writes remain, not even those made before the failing one.
    QCOMPARE(c.results(), QStringLiteral("1|7.0\n2|7.0\n4|7.0\n5|7.0"));
    QCOMPARE(c.shown(c.get<DBGrid>("dxDBGrid3"), 0, "dxDBGrid3rachet"), QStringLiteral("7"));
    // The dose typed before the failure is kept, and the window goes on working.
    QCOMPARE(c.dir.dump(QStringLiteral("SELECT kol FROM t_rachet")), QStringLiteral("2.0"));
    c.dir.exec(QStringLiteral("DROP TRIGGER full_disk"));
    c.calculate();
    // Once the trigger is gone, the kept dose of 2 of Калиевая селитра (5 % N, 1 % K) gives N = 2
    // × 5 × 10 = 100 and K = 2 × 1 × 10 = 20. P and Ca get 0.
    QCOMPARE(c.results(), QStringLiteral("1|100.0\n2|0.0\n4|20.0\n5|0.0"));
}

// --- crops, targets and strength -------------------------------------------------------------

void tst_CalculatorWindow::cropsGetTheirTargets() {
    Calculator c;
    const QString cucumber =
        QStringLiteral("SELECT id_el, vega, cvet, rachet FROM t_konc WHERE id_kult = 2 ORDER BY id_konc");
    DBGrid* crops = c.get<DBGrid>("dxDBGrid6");
    const int name = c.col(crops, "dxDBGrid6name_kult");

    // A click on a crop without targets: one empty row per plain element, in the element order.
    ref_test::clickCell(crops, 1, name);
    // Only elements whose kof is 0 get rows. P2O5, with kof 1, gets none, which leaves four rows
    // with NULL targets and NULL rachet, in element order N, P, K, Ca.
    QCOMPARE(c.dir.dump(cucumber), QStringLiteral("1|NULL|NULL|NULL\n2|NULL|NULL|NULL\n4|NULL|NULL|NULL\n"
                                                  "5|NULL|NULL|NULL"));
    QCOMPARE(ref_test::columnTexts(c.get<DBGrid>("dxDBGrid3"),
                                   c.col(c.get<DBGrid>("dxDBGrid3"), "dxDBGrid3name_el")),
             (QStringList{"N", "P", "K", "Ca"}));
    // A second click on the same crop adds nothing, so the rows are created only where they are
    // missing.
    ref_test::clickCell(crops, 1, name);
    QCOMPARE(c.dir.scalar(QStringLiteral("SELECT count(*) FROM t_konc WHERE id_kult = 2")).toInt(), 4);

    // A new plain element, and a deleted target row: just those rows come (back), empty.
    schema::Tables& t = c.tables();
    t.T_Element.append();
    t.T_Element.setValue(QStringLiteral("Smallname_element"), QStringLiteral("Mg"));
    // kof false makes Mg a plain element with id_element 6. The next click on the tomato appends a
    // row for it.
    t.T_Element.setValue(QStringLiteral("kof"), false);
    t.T_Element.post();
    ref_test::clickCell(crops, 0, name);
    t.ADOTable2.moveTo(1);
    // The row removed here is the tomato's P row. The following click recreates it with a new
    // id_konc after the Mg row, which is why 2 comes last in the dump. The rows that already
    // existed keep their rachet of 7.
    t.ADOTable2.remove();
    ref_test::clickCell(crops, 0, name);
    QCOMPARE(c.results(), QStringLiteral("1|7.0\n4|7.0\n5|7.0\n6|NULL\n2|NULL"));
    // The targets already stored for N (200 and 150) are untouched by the rows being filled in.
    QCOMPARE(c.dir.dump(QStringLiteral("SELECT vega, cvet FROM t_konc WHERE id_konc = 1")),
             QStringLiteral("200.0|150.0"));

    // A crop added through the navigators gets its rows when it is posted.
    ref_test::press(c.get<DBNavigator>("DBNavigator1")->button(DBNavigator::Button::Insert));
    ref_test::typeIntoCell(crops, QStringLiteral("Салат"));
    QTest::keyClick(crops->indexWidget(crops->currentIndex()), Qt::Key_Return);
    ref_test::press(c.get<DBNavigator>("DBNavigator3")->button(DBNavigator::Button::Post));
    QCOMPARE(c.dir.dump(QStringLiteral("SELECT k.name_kult, count(t.id_konc) FROM T_kult k "
                                       "JOIN t_konc t ON t.id_kult = k.id_kult WHERE k.id_kult > 2")),
             QStringLiteral("Салат|5"));
}

void tst_CalculatorWindow::cropDeleteAsksFirst() {
    Answers answers;
    Calculator c;
    QAbstractButton* remove = c.get<DBNavigator>("DBNavigator2")->button(DBNavigator::Button::Delete);
    QCOMPARE(remove->toolTip(), QStringLiteral("Delete record"));
    // The first question is answered Cancel, so the crop count stays at 2. The second press gets
    // no scripted answer and goes through, taking the tomato and all of its t_konc rows with it.
    answers.script << QMessageBox::Cancel;
    ref_test::press(remove);
    QCOMPARE(answers.asked.size(), 1);
    QCOMPARE(answers.asked.first().text, QStringLiteral("Delete record?"));
    QCOMPARE(answers.asked.first().buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(c.count("T_kult"), 2);

    ref_test::press(remove);  // answered OK: the tomato goes with its targets
    QCOMPARE(c.dir.dump(QStringLiteral("SELECT name_kult FROM T_kult")), QStringLiteral("Огурец"));
    QCOMPARE(c.dir.scalar(QStringLiteral("SELECT count(*) FROM t_konc WHERE id_kult = 1")).toInt(), 0);
}

void tst_CalculatorWindow::strength_data() {
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QStringList>("vega");  // N, P, K, Ca under "В…%"
    QTest::addColumn<QStringList>("cvet");
    // At position 7 (70 %), each target is multiplied by 0.7. N gives 200 → 140 and 150 → 105, P
    // gives 123.456 → 86.4192, shown "86,42", and 0.125 → 0.0875, shown "0,09". K's NULL vega
    // shows "0", and Ca gives 10 → 7.
    QTest::newRow("1.0 at 70 %") << Edition::v1_0() << 7 << "70" << QStringList{"140", "86,42", "0", "7"}
                                 << QStringList{"105", "0,09", "42", "14"};
    // At position 0 every computed column is 0, including the NULL one, and the captions read В0%
    // and Ц0%.
    QTest::newRow("1.0 at 0 %") << Edition::v1_0() << 0 << "0" << QStringList{"0", "0", "0", "0"}
                                << QStringList{"0", "0", "0", "0"};
    // At 100 % the values are the targets rounded to two decimals: 123.456 shows as "123,46" and
    // 0.125 as "0,13".
    QTest::newRow("1.0 at 100 %") << Edition::v1_0() << 10 << "100" << QStringList{"200", "123,46", "0", "10"}
                                  << QStringList{"150", "0,13", "60", "20"};
    QTest::newRow("0.8 at 70 %") << Edition::v0_8() << 7 << "70" << QStringList{"140", "86,42", "0", "7"}
                                 << QStringList{"105", "0,09", "42", "14"};
    QTest::newRow("0.8 at 100 %") << Edition::v0_8() << 10 << "100" << QStringList{"200", "123,46", "0", "10"}
                                  << QStringList{"150", "0,13", "60", "20"};
    QTest::newRow("0.7 at 100 %") << Edition::v0_7() << 10 << "100" << QStringList{"200", "123,46", "0", "10"}
                                  << QStringList{"150", "0,13", "60", "20"};
}

void tst_CalculatorWindow::strength() {
    QFETCH(Edition, edition);
    QFETCH(int, position);
    QFETCH(QString, percent);
    QFETCH(QStringList, vega);
    QFETCH(QStringList, cvet);
    Calculator c(edition);
    QSlider* slider = c.get<QSlider>("RxSlider1");
    // The slider opens at 10, which is 100 %. One step of the slider equals ten percent in the
    // captions.
    QCOMPARE(slider->value(), 10);
    // Setting a QSlider to the value it already has emits no change, so for 100 % the slider first
    // goes to 9 and then back to 10, which makes the window redraw its captions. For the other
    // positions the second call does nothing.
    slider->setValue(position == 10 ? 9 : position);
    slider->setValue(position);

    DBGrid* grid = c.get<DBGrid>("dxDBGrid3");
    QCOMPARE(grid->columnCaption(QStringLiteral("dxDBGrid3vaga_calc")), QStringLiteral("В") + percent + u'%');
    QCOMPARE(grid->columnCaption(QStringLiteral("dxDBGrid3cvet_calc")), QStringLiteral("Ц") + percent + u'%');
    QCOMPARE(ref_test::columnTexts(grid, c.col(grid, "dxDBGrid3vaga_calc")), vega);
    QCOMPARE(ref_test::columnTexts(grid, c.col(grid, "dxDBGrid3cvet_calc")), cvet);
    // Editions with strengthLabels show the percentage in Label4 beside the slider under a fixed
    // group title. The others hide Label4 and put the percentage into the GroupBox8 title instead.
    if (edition.strengthLabels) {
        QCOMPARE(c.get<QLabel>("Label4")->text(), percent);
        QVERIFY(c.get<QLabel>("Label4")->isVisible());
        QCOMPARE(c.get<QGroupBox>("GroupBox8")->title(), QStringLiteral("Концентрация:"));
        // The number and "%" sit whole beside the slider, inside the box, and leave its handle free.
        QCoreApplication::processEvents();
        const QRect inside = c.get<QGroupBox>("GroupBox8")->contentsRect();
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = option.sliderValue = slider->value();
        option.tickPosition = slider->tickPosition();
        option.tickInterval = slider->tickInterval();
        option.subControls = QStyle::SC_SliderHandle;
        // The handle rectangle comes from the style for the slider's current value and is moved
        // into the group box's coordinates. Then it, the slider and both labels can be checked
        // against contentsRect.
        const QRect handle = slider->style()
                                 ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
                                 .translated(slider->pos());
        const auto where = [](const QRect& r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        QVERIFY2(inside.contains(slider->geometry()),
                 qPrintable(where(slider->geometry()) + u' ' + where(inside)));
        QVERIFY2(inside.contains(handle), qPrintable(where(handle)));
        for (QLabel* label : {c.get<QLabel>("Label4"), c.get<QLabel>("Label3")}) {
            const QRect at = label->geometry();
            const QString info = label->objectName() + u' ' + where(at) + QStringLiteral(" slider ") +
                                 where(slider->geometry()) + QStringLiteral(" box ") + where(inside);
            QVERIFY2(inside.contains(at), qPrintable(info));
            QVERIFY2(!at.intersects(slider->geometry()), qPrintable(info));
            // A label narrower than its sizeHint would cut off the number or the "%", so each
            // label must be at least as wide as its hint.
            QVERIFY2(at.width() >= label->sizeHint().width(), qPrintable(info));
        }
    } else {
        QVERIFY(!c.get<QLabel>("Label4")->isVisible());
        QCOMPARE(c.get<QGroupBox>("GroupBox8")->title(),
                 QStringLiteral("Концентрация ") + percent + QStringLiteral(" %"));
    }
    // The slider shows; it never writes.
    QCOMPARE(c.results(), QStringLiteral("1|7.0\n2|7.0\n4|7.0\n5|7.0"));
}

void tst_CalculatorWindow::mixingOrderHint() {
    Calculator c;
    QWidget* panel = c.get<QWidget>("Panel11");
    // The hint has 16 lines. Each of the first 15 ends in exactly one space and the last ends in
    // none, and no carriage return is left in the text.
    const QStringList lines = panel->toolTip().split(u'\n');
    QCOMPARE(lines.size(), 16);
    QCOMPARE(lines.first(), QStringLiteral("Для того, чтобы ничего не выпадало в осадок, всегда "));
    QCOMPARE(lines.at(4), QStringLiteral("1. Кальциевая селитра "));
    QCOMPARE(lines.last(), QStringLiteral("6. Сульфат магния"));
    for (int i = 0; i < 15; ++i)
        QVERIFY2(lines.at(i).endsWith(u' ') && !lines.at(i).endsWith(QStringLiteral("  ")),
                 qPrintable(lines.at(i)));
    QVERIFY(!panel->toolTip().contains(QChar(13)));

    // Hovering shows the hint line by line: as tall as its 16 lines, as wide as the first, longest.
    const QPoint at = panel->rect().center();
    // A ToolTip help event sent straight to the panel shows the tooltip the way hovering does,
    // without moving the real mouse.
    QHelpEvent hover(QEvent::ToolTip, at, panel->mapToGlobal(at));
    QApplication::sendEvent(panel, &hover);
    // The visible tooltip is found among the top-level widgets by Qt's tooltip label class.
    // QTRY_VERIFY then waits until it appears.
    const auto shownTip = []() -> QLabel* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible()) return qobject_cast<QLabel*>(w);
        return nullptr;
    };
    QTRY_VERIFY(shownTip());
    const QLabel* tip = shownTip();
    const QFontMetrics metrics(tip->font());
    // The height must hold all 16 lines at the font's line spacing, and the width must hold the
    // first line without its trailing space.
    QVERIFY2(tip->height() >= 16 * metrics.lineSpacing(), qPrintable(QString::number(tip->height())));
    QVERIFY2(tip->width() >= metrics.horizontalAdvance(lines.first().trimmed()),
             qPrintable(QString::number(tip->width())));
    // Hiding the tooltip keeps it from lingering over later tests.
    QToolTip::hideText();
}

// --- saved solutions -------------------------------------------------------------------------

void tst_CalculatorWindow::saveRenameAndCancel() {
    Calculator c;
    const QString heads = QStringLiteral("SELECT name_rar, id_konc FROM t_head_rar ORDER BY id_head_rar");

    // An empty working solution saves a header without lines.
    c.saveAs(QStringLiteral("Пустой"));
    // Each save adds a header that stores id_konc 1. An empty working solution adds no t_save_rar
    // lines.
    QCOMPARE(c.dir.dump(heads), QStringLiteral("Пустой|1"));
    QCOMPARE(c.count("t_save_rar"), 0);

    // A line without a dose is saved as 0; the same name twice gives two solutions.
    c.add(QStringLiteral("Аммиачная селитра"));
    c.add(QStringLiteral("Суперфосфат"));
    c.dose(0, QStringLiteral("1,5"));
    ref_test::clickCell(c.get<DBGrid>("dxDBGrid2"), 1,
                        0);  // a click in the grid posts the dose
    c.saveAs(QStringLiteral("Весна"));
    c.saveAs(QStringLiteral("Весна"));
    // Headers 2 and 3 each get their own copy of both lines, so saving the same name twice
    // duplicates and does not overwrite.
    QCOMPARE(c.dir.dump(heads), QStringLiteral("Пустой|1\nВесна|1\nВесна|1"));
    QCOMPARE(
        c.dir.dump(QStringLiteral("SELECT id_head_rar, id_udobra, kol FROM t_save_rar ORDER BY id_save_rar")),
        QStringLiteral("2|1|1.5\n2|2|0.0\n3|1|1.5\n3|2|0.0"));
    QCOMPARE(ref_test::columnTexts(c.get<DBGrid>("dxDBGrid5"), 0).size(), 3);

    // Rename: the dialog starts with the current name; Escape keeps it, Enter takes the new one.
    ref_test::clickCell(c.get<DBGrid>("dxDBGrid5"), 0, 0);
    // N1 opens the same name dialog already filled with the chosen header's name. Escape leaves
    // the header as it was.
    c.trigger("N1");
    QCOMPARE(child<QLineEdit>(c.program->form5(), "Edit1")->text(), QStringLiteral("Пустой"));
    c.nameDialog(QStringLiteral("Отменено"), Qt::Key_Escape);
    QCOMPARE(c.dir.scalar(QStringLiteral("SELECT name_rar FROM t_head_rar WHERE id_head_rar = 1")).toString(),
             QStringLiteral("Пустой"));
    // "Сохранить" after a cancelled rename saves a new solution, it renames nothing.
    c.saveAs(QStringLiteral("Лето"));
    QCOMPARE(c.count("t_head_rar"), 4);
    QCOMPARE(c.dir.scalar(QStringLiteral("SELECT name_rar FROM t_head_rar WHERE id_head_rar = 1")).toString(),
             QStringLiteral("Пустой"));

    ref_test::clickCell(c.get<DBGrid>("dxDBGrid5"), 0, 0);
    c.trigger("N1");
    // Return with an empty field stores an empty name on header 1; no message or refusal stops it.
    c.nameDialog(QString(), Qt::Key_Return);  // an empty name is a name too
    QCOMPARE(c.dir.scalar(QStringLiteral("SELECT name_rar FROM t_head_rar WHERE id_head_rar = 1")).toString(),
             QString());

    // "удалить р-р" deletes the header and its lines.
    const int row =
        int(ref_test::columnTexts(c.get<DBGrid>("dxDBGrid5"), 0).indexOf(QStringLiteral("Весна")));
    ref_test::clickCell(c.get<DBGrid>("dxDBGrid5"), row, 0);
    c.trigger("N5");
    QCOMPARE(c.count("t_head_rar"), 3);
    QCOMPARE(c.dir.scalar(QStringLiteral("SELECT count(*) FROM t_save_rar WHERE id_head_rar = 2")).toInt(),
             0);
}

void tst_CalculatorWindow::overlongNameRefused() {
    Answers answers;
    Calculator c;
    c.add(QStringLiteral("Аммиачная селитра"));
    ref_test::press(c.get<QPushButton>("Button5"));
    // The text is set directly at 51 characters, one over the limit named in the message, and
    // accepted with the dialog's Button1.
    child<QLineEdit>(c.program->form5(), "Edit1")->setText(QString(51, u'ж'));
    ref_test::press(child<QPushButton>(c.program->form5(), "Button1"));
    QCOMPARE(answers.asked.size(), 1);
    QVERIFY2(answers.asked.first().text.contains(QStringLiteral("50")),
             qPrintable(answers.asked.first().text));
    // Nothing is written when the name is refused, neither the header nor the line for the
    // fertilizer already added.
    QCOMPARE(c.count("t_head_rar"), 0);
    QCOMPARE(c.count("t_save_rar"), 0);
    // The dialog stays open with the text, so it can be shortened.
    QVERIFY(c.program->form5()->isVisible());
    // Fifty characters are accepted on the same still-open dialog, and the first header appears.
    c.nameDialog(QString(50, u'ж'), Qt::Key_Return);
    QCOMPARE(c.count("t_head_rar"), 1);
}

void tst_CalculatorWindow::evaluateSavedSolution() {
    Calculator c;
    // Clicking the empty names grid evaluates nothing into every result.
    QTest::mouseClick(c.get<DBGrid>("dxDBGrid5")->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(c.results(), QStringLiteral("1|0.0\n2|0.0\n4|0.0\n5|0.0"));

    c.add(QStringLiteral("Аммиачная селитра"));
    c.add(QStringLiteral("Фосфат кальция"));
    c.dose(0, QStringLiteral("2"));
    c.dose(1, QStringLiteral("0,25"));
    c.calculate();
    const QString calculated = c.results();
    // 2 of Аммиачная селитра gives N = 2 × 10 × 10 = 200. 0.25 of Фосфат кальция gives P = 0.25 ×
    // 30 × 10 × 0.5 = 37.5 from its P2O5, and Ca = 0.25 × 1 × 10 = 2.5.
    QCOMPARE(calculated, QStringLiteral("1|200.0\n2|37.5\n4|0.0\n5|2.5"));
    c.saveAs(QStringLiteral("Рост"));

    // Evaluating the saved copy gives the same results, on a click and on a key in the names grid.
    ref_test::press(c.get<QPushButton>("Button3"));
    c.calculate();
    QCOMPARE(c.results(), QStringLiteral("1|0.0\n2|0.0\n4|0.0\n5|0.0"));
    ref_test::clickCell(c.get<DBGrid>("dxDBGrid5"), 0, 0);
    QCOMPARE(c.results(), calculated);
    // The results are overwritten with 1 and the table refreshed. Down in a grid with a single
    // name stays on that row and still re-evaluates it back to the saved numbers.
    c.dir.exec(QStringLiteral("UPDATE t_konc SET rachet = 1"));
    c.tables().ADOTable2.refresh();
    QTest::keyClick(c.get<DBGrid>("dxDBGrid5"), Qt::Key_Down);
    QCOMPARE(c.results(), calculated);

    // A line added with "Добавить удобрение" counts in the next evaluation by "Рассчитать".
    ref_test::clickCell(c.get<DBGrid>("dxDBGrid1"), 2, 0);  // Калиевая селитра
    // N2 adds the current fertilizer of dxDBGrid1 to the saved solution as a third line. Its dose
    // is typed into dxDBGrid4kol and posted by clicking row 0 before N4 evaluates.
    c.trigger("N2");
    QCOMPARE(ref_test::columnTexts(c.get<DBGrid>("dxDBGrid4"), 0).size(), 3);
    DBGrid* lines = c.get<DBGrid>("dxDBGrid4");
    ref_test::editCell(lines, 2, c.col(lines, "dxDBGrid4kol"), QStringLiteral("1"));
    ref_test::clickCell(lines, 0, 0);
    c.trigger("N4");
    // The added 1 of Калиевая селитра adds N 1 × 5 × 10 = 50, making 250, and K 1 × 1 × 10 = 10. P
    // and Ca stay as saved.
    QCOMPARE(c.results(), QStringLiteral("1|250.0\n2|37.5\n4|10.0\n5|2.5"));
    // "Удалить удобрение" takes it out again.
    ref_test::clickCell(lines, 2, 0);
    // N3 removes the line added with N2, bringing the saved solution back to its two lines.
    c.trigger("N3");
    QCOMPARE(c.count("t_save_rar"), 2);
}

void tst_CalculatorWindow::litresScaleTheDoses_data() {
    QTest::addColumn<QString>("typed");      // over the box's "1"; empty: the box emptied with Backspace
    QTest::addColumn<QStringList>("steps");  // the litres in the caption after each key ("": as designed)
    QTest::addColumn<QString>("doseTyped");  // the saved 2 g/l for those litres
    QTest::addColumn<Qt::Key>("leaveBy");    // Enter, or Tab to the next control
    QTest::addColumn<QString>("left");       // the box afterwards
    QTest::addColumn<QString>("doseLeft");
    QTest::addColumn<QString>("message");
    // Both the comma and the dot give 2,5. The caption keeps 2 while "2," is incomplete, and the
    // shown dose is 2 g × 2.5 l = 5.
    QTest::newRow("comma, Enter") << "2,5" << QStringList{"2", "2", "2,5"} << "5" << Qt::Key_Return << "2,5"
                                  << "5"
                                  << "";
    QTest::newRow("dot, Enter") << "2.5" << QStringList{"2", "2", "2,5"} << "5" << Qt::Key_Return << "2,5"
                                << "5"
                                << "";
    // The caption already shows 0 after the first key, 0 after "0," and 0,2 after "0,2". The shown
    // dose is 2 × 0.25 = 0.5.
    QTest::newRow("a quarter") << "0,25" << QStringList{"0", "0", "0,2", "0,25"} << "0,5" << Qt::Key_Tab
                               << "0,25"
                               << "0,5"
                               << "";
    // Typing "1" over the selected "1" leaves the value unchanged, so the caption keeps its
    // designed text. The three decimals are kept, and 2 × 12.345 = 24.69.
    QTest::newRow("three decimals") << "12,345" << QStringList{"", "12", "12", "12,3", "12,34", "12,345"}
                                    << "24,69" << Qt::Key_Tab << "12,345"
                                    << "24,69"
                                    << "";
    // While typing, 150 is shown and scales the dose to 300. Leaving by Tab or Enter brings it
    // down to 100 and the dose to 200.
    QTest::newRow("beyond the range")
        << "150" << QStringList{"", "15", "150"} << "300" << Qt::Key_Tab << "100"
        << "200"
        << "";
    QTest::newRow("beyond the range, Enter")
        << "150" << QStringList{"", "15", "150"} << "300" << Qt::Key_Return << "100"
        << "200"
        << "";
    // The single Backspace shows 0 l and a dose of 0. On leaving, the box goes back to 1 and the
    // dose to 2.
    QTest::newRow("emptied") << "" << QStringList{"0"} << "0" << Qt::Key_Tab << "1"
                             << "2"
                             << "";
    // Letters never change the caption or the dose. On leaving, the box returns to 1 and exactly
    // one message with the quoted text appears.
    QTest::newRow("letters") << "abc" << QStringList{"", "", ""} << "2" << Qt::Key_Tab << "1"
                             << "2"
                             << "'abc' is not a valid floating point value";
}

void tst_CalculatorWindow::litresScaleTheDoses() {
    QFETCH(QString, typed);
    QFETCH(QStringList, steps);
    QFETCH(QString, doseTyped);
    QFETCH(Qt::Key, leaveBy);
    QFETCH(QString, left);
    QFETCH(QString, doseLeft);
    QFETCH(QString, message);
    Answers answers;
    Calculator c;
    c.add(QStringLiteral("Аммиачная селитра"));
    c.dose(0, QStringLiteral("2"));
    c.saveAs(QStringLiteral("Рост"));
    DBGrid* lines = c.get<DBGrid>("dxDBGrid4");
    const QString designed = QStringLiteral("Кол-во г/1л.");
    const auto caption = [&] { return lines->columnCaption(QStringLiteral("dxDBGrid4Column3")); };
    const auto captionFor = [&](const QString& litres) {
        return litres.isEmpty() ? designed : QStringLiteral("Кол-во, г/%1 л.").arg(litres);
    };
    QCOMPARE(caption(), designed);
    QCOMPARE(c.shown(lines, 0, "dxDBGrid4Column3"), QStringLiteral("2"));

    // Typed over the box's text as a person types: the caption follows every key.
    platform::ui::DecimalSpinBox* litres = c.get<platform::ui::DecimalSpinBox>("RxSpinEdit1");
    QCOMPARE(litres->text(), QStringLiteral("1"));
    QVERIFY(ref_test::activate(c.form));
    // The box needs real focus before keys go to it. selectAll makes the first key replace the "1"
    // the box starts with.
    litres->setFocus();
    QTRY_VERIFY(litres->hasFocus());
    litres->selectAll();
    const QStringList keys =
        typed.isEmpty() ? QStringList{QString()} : typed.split(QString(), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i].isEmpty())
            QTest::keyClick(litres, Qt::Key_Backspace);
        else
            ref_test::typeText(litres, keys[i]);
        // The caption is checked after every key against the matching entry of steps, so steps has
        // exactly as many entries as keys.
        QCOMPARE(caption(), captionFor(steps.at(i)));
    }
    QCOMPARE(litres->text(), typed);
    QCOMPARE(c.shown(lines, 0, "dxDBGrid4Column3"), doseTyped);

    // Leaving the box brings the number into the range, or refuses the text.
    QTest::keyClick(litres, leaveBy);
    if (leaveBy == Qt::Key_Tab) QVERIFY(!litres->hasFocus());
    QCOMPARE(litres->text(), left);
    // The value is compared exactly with the parsed text, so text and value agree after leaving.
    // The failure output prints the value with 17 digits.
    QVERIFY2(litres->value() == platform::text::textToFloat(left),
             qPrintable(QString::number(litres->value(), 'g', 17)));
    QCOMPARE(caption(), captionFor(left));
    QCOMPARE(c.shown(lines, 0, "dxDBGrid4Column3"), doseLeft);
    QCOMPARE(answers.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // Litres only scale what is shown: the saved dose stays.
    QCOMPARE(c.shown(lines, 0, "dxDBGrid4kol"), QStringLiteral("2"));
    QCOMPARE(c.dir.dump(QStringLiteral("SELECT kol FROM t_save_rar")), QStringLiteral("2.0"));
}

void tst_CalculatorWindow::exportWritesBothFiles() {
    Answers answers;
    Calculator c;
    c.add(QStringLiteral("Аммиачная селитра"));
    c.add(QStringLiteral("Фосфат кальция"));
    c.dose(0, QStringLiteral("2"));
    c.dose(1, QStringLiteral("0,25"));
    c.calculate();
    c.saveAs(QStringLiteral("Рост"));
    // The litres are set to 10 before the saved solution is chosen. That is why the export's third
    // column reads g/10 л and holds 20 and 2.5.
    c.get<platform::ui::DecimalSpinBox>("RxSpinEdit1")->setValue(10);
    ref_test::clickCell(c.get<DBGrid>("dxDBGrid5"), 0, 0);

    // Each export round shows exactly one info message, so after two rounds two are recorded. The
    // files are read only after the second round.
    for (int round = 0; round < 2; ++round) {  // the second export replaces the files
        c.trigger("EXCEL1");
        QCOMPARE(answers.asked.size(), round + 1);
        QCOMPARE(answers.asked.last().text, QStringLiteral("Выгруженно."));
        QCOMPARE(answers.asked.last().caption, QStringLiteral("Инфо"));
    }

    const QJsonObject lines = xls_probe::probe(c.dir.file(QStringLiteral("Состав р-ра.xls")));
    VERIFY_CLEAN(lines);
    // Each cell is listed by row, column, a kind field and a value. The header cells and the names
    // have kind 1, and the numeric doses have kind 2.
    const QJsonArray want{
        QJsonArray{0, 0, 1, QStringLiteral("Название")},
        QJsonArray{0, 1, 1, QStringLiteral("Кол-во г/л.")},
        QJsonArray{0, 2, 1, QStringLiteral("Кол-во, г/10 л.")},
        QJsonArray{1, 0, 1, QStringLiteral("Аммиачная селитра")},
        QJsonArray{1, 1, 2, 2.0},
        QJsonArray{1, 2, 2, 20.0},
        QJsonArray{2, 0, 1, QStringLiteral("Фосфат кальция")},
        QJsonArray{2, 1, 2, 0.25},
        QJsonArray{2, 2, 2, 2.5},
    };
    QCOMPARE(lines.value(QStringLiteral("cells")).toArray(), want);

    // The concentrations, read by a second reader: visible columns under their captions, every row.
    const QList<QStringList> csv =
        libreoffice_csv::convertToCsv(c.dir.file(QStringLiteral("Концентрация р-ра.xls")), c.dir.path());
    // The P row keeps 123.456 as stored under Вега but shows 123.46 under В100%. K's NULL vega
    // becomes an empty cell, and Расчёт holds the results of the calculation.
    const QList<QStringList> expected{
        {"Элемент", "Вега", "Цвет", "Расчёт", "В100%", "Ц100%"},
        {"N", "200", "150", "200", "200", "150"},
        {"P", "123.456", "0.125", "37.5", "123.46", "0.13"},
        {"K", "", "60", "0", "0", "60"},
        {"Ca", "10", "20", "2.5", "10", "20"},
    };
    QCOMPARE(csv, expected);
}

void tst_CalculatorWindow::failedExportStopsAtTheFirstFile() {
    Answers answers;
    Calculator c;
    // A directory with the first file's name makes writing that file fail before anything else is
    // written.
    QVERIFY(QDir(c.dir.path()).mkdir(QStringLiteral("Состав р-ра.xls")));
    c.trigger("EXCEL1");
    QCOMPARE(answers.asked.size(), 1);
    // The only message names the file that failed instead of reporting success. The second file is
    // never created, and the window stays open.
    QVERIFY(answers.asked.first().text != QStringLiteral("Выгруженно."));
    QVERIFY2(answers.asked.first().text.contains(QStringLiteral("Состав р-ра.xls")),
             qPrintable(answers.asked.first().text));
    QVERIFY(!QFile::exists(c.dir.file(QStringLiteral("Концентрация р-ра.xls"))));
    QVERIFY(c.form->isVisible());
}

// --- editions ---------------------------------------------------------------------------------

void tst_CalculatorWindow::savedNamesHeaderClick_data() { everyEdition(); }

void tst_CalculatorWindow::savedNamesHeaderClick() {
    QFETCH(Edition, edition);
    // Three headers store id_konc 1 and one stores 2. Only the three with 1 appear in the names
    // grid, in stored order.
    Calculator c(edition, QStringLiteral("INSERT INTO t_head_rar (name_rar, id_konc) VALUES "
                                         "('Бета', 1), ('Альфа', 1), ('Гамма', 1), ('Чужой', 2);"));
    DBGrid* names = c.get<DBGrid>("dxDBGrid5");
    const QStringList stored{"Бета", "Альфа", "Гамма"};
    QCOMPARE(ref_test::columnTexts(names, 0), stored);
    ref_test::clickHeader(names, 0);
    const QStringList first = ref_test::columnTexts(names, 0);
    ref_test::clickHeader(names, 0);
    const QStringList second = ref_test::columnTexts(names, 0);
    // Editions with sortSavedNames sort descending on the first click and ascending on the second,
    // ending with the Down mark. The others ignore the clicks and show no mark.
    if (edition.sortSavedNames) {
        QCOMPARE(first, (QStringList{"Гамма", "Бета", "Альфа"}));
        QCOMPARE(second, (QStringList{"Альфа", "Бета", "Гамма"}));
        QCOMPARE(names->sortMark(0), SortMark::Down);
    } else {
        QCOMPARE(first, stored);
        QCOMPARE(second, stored);
        QCOMPARE(names->sortMark(0), SortMark::None);
    }
}

void tst_CalculatorWindow::fixedPanes_data() { everyEdition(); }

void tst_CalculatorWindow::fixedPanes() {
    QFETCH(Edition, edition);
    Calculator c(edition);
    const auto splitters = c.form->findChildren<platform::ui::Splitter*>();
    const bool bold = c.get<QLabel>("Label6")->font().bold();
    // Editions with splitPanels have five Splitter children, a bold Label6 and a splitter position
    // of 577, and the rest of the test does not apply to them.
    if (edition.splitPanels) {
        QCOMPARE(splitters.size(), 5);
        QVERIFY(bold);
        QCOMPARE(c.form->splitterPosition(1), 577);
        return;
    }
    QVERIFY(splitters.isEmpty());
    QVERIFY(!bold);
    QVERIFY(!c.get<QLabel>("Label7")->font().bold());
    // Without splitters the panes have fixed sizes, and Label4 uses a 24-pixel bold font.
    QCOMPARE(c.get<QLabel>("Label4")->font().pixelSize(), 24);
    QVERIFY(c.get<QLabel>("Label4")->font().bold());
    QCOMPARE(c.get<QGroupBox>("GroupBox4")->parentWidget()->width(), 350);
    QCOMPARE(c.get<QGroupBox>("GroupBox9")->parentWidget()->height(), 187);
    QCOMPARE(c.get<QGroupBox>("GroupBox1")->parentWidget()->height(), 344);

    // Every resize halves "Готовые растворы:" around the litres box, and the search box follows.
    for (int width : {936, 1200, 700}) {
        c.form->resize(width, 700);
        QCoreApplication::processEvents();
        // half is half of what GroupBox3 has left beside GroupBox7. For example, widths of 900 and
        // 200 give 350, so Edit1 is 270 wide, and it never drops below 40.
        const int half =
            (c.get<QGroupBox>("GroupBox3")->width() - c.get<QGroupBox>("GroupBox7")->width()) / 2;
        QCOMPARE(c.get<QLineEdit>("Edit1")->width(), std::max(half - 80, 40));
        // The halves share what lies inside the group box's frame.
        const int inside =
            (c.get<QGroupBox>("GroupBox3")->contentsRect().width() - c.get<QGroupBox>("GroupBox7")->width()) /
            2;
        // The halves are measured inside the frame. A difference of one pixel is allowed for the
        // odd pixel lost when the remaining width is halved.
        QVERIFY2(std::abs(c.get<QGroupBox>("GroupBox5")->width() - inside) <= 1,
                 qPrintable(QString::number(width)));
        QVERIFY2(std::abs(c.get<QGroupBox>("GroupBox6")->width() - inside) <= 1,
                 qPrintable(QString::number(width)));
        QVERIFY(std::abs(c.get<QGroupBox>("GroupBox1")->width() - c.get<QGroupBox>("GroupBox2")->width()) <=
                1);
        // GroupBox7 must lie wholly to the right of GroupBox5 and to the left of GroupBox6, so the
        // litres box stays between the two halves.
        QVERIFY(c.get<QGroupBox>("GroupBox7")->x() >
                c.get<QGroupBox>("GroupBox5")->x() + c.get<QGroupBox>("GroupBox5")->width() - 1);
        QVERIFY(c.get<QGroupBox>("GroupBox6")->x() > c.get<QGroupBox>("GroupBox7")->x());
    }
    // The calculator works the same without split panels.
    c.add(QStringLiteral("Аммиачная селитра"));
    c.dose(0, QStringLiteral("2"));
    c.calculate();
    // The same calculation as in the split-panel editions: 2 × 10 × 10 = 200 for N, and 0 for the
    // rest.
    QCOMPARE(c.results(), QStringLiteral("1|200.0\n2|0.0\n4|0.0\n5|0.0"));
}

VELMORA_GUI_TEST_MAIN(tst_CalculatorWindow)
#include "tst_CalculatorWindow.moc"
