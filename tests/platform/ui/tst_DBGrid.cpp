/*
 * Tests DBGrid, a grid widget bound to datasets. Three builders set up grids: one whose columns
 * match a working solution window, one fertilizer list and one element list, each bound to a data
 * source of a Db object. Each test slot drives a grid with QtTest mouse and key events, or moves
 * the dataset directly. It then checks three things: what the model displays, where the dataset's
 * cursor stands, and what SQL queries read back from the stored tables. Helpers find cells by
 * column name, so the tests never depend on column positions. The main macro at the end runs every
 * slot under a comma decimal locale, which texts such as "210,1476" rely on.
 */
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>
#include <cmath>
#include <memory>

#include "platform/Errors.h"
#include "platform/ui/DBGrid.h"
#include "tests/platform/ui/UiFixture.h"

using platform::db::Dataset;
using platform::ui::DBGrid;
using platform::ui::GridColumn;
using platform::ui::SortMark;
using ui_test::Answers;
using ui_test::Db;
using ui_test::typeText;

namespace {

// The working solution as its window shows it: a hidden key, the fertilizer's name picked from a
// list, the amount and the fertilizer's code.
GridColumn column(const QString& name, const QString& field, const QString& caption, int width,
                  GridColumn::Editor editor = GridColumn::Editor::Text) {
    // The editor defaults to Text, so most callers pass only name, field, caption and width.
    GridColumn c(name, field, caption, width);
    c.editor = editor;
    return c;
}

// Columns in order: hidden key, lookup name, amount, code. The export test depends on this order:
// after it moves the amount column to the front, it expects the captions in the order amount,
// name, code.
std::unique_ptr<DBGrid> solutionGrid(Db& db, GridColumn::Editor amountEditor = GridColumn::Editor::Text,
                                     GridColumn::Editor codeEditor = GridColumn::Editor::Text) {
    auto grid = std::make_unique<DBGrid>();
    // Object and column names follow one pattern, and the tests look columns up by these names
    // through columnIndex.
    grid->setObjectName(QStringLiteral("dxDBGrid1"));
    GridColumn key =
        column(QStringLiteral("dxDBGrid1id_rachet"), QStringLiteral("id_rachet"), QStringLiteral("№"), 40);
    key.visible = false;
    GridColumn name = column(QStringLiteral("dxDBGrid1name_udobra"), QStringLiteral("name_udobra"),
                             QStringLiteral("Удобрение"), 160, GridColumn::Editor::Lookup);
    // lookupColumnSetsTheKeyField checks that the combo box shows this many rows, through
    // maxVisibleItems.
    name.dropDownRows = 5;
    GridColumn amount = column(QStringLiteral("dxDBGrid1kol"), QStringLiteral("kol"),
                               QStringLiteral("Кол-во"), 80, amountEditor);
    // The bounds and step are set only for a spin editor. The spin test relies on them: typing
    // 5000 stores 1000 and typing -5 stores 0, both with no message.
    if (amountEditor == GridColumn::Editor::Spin) {
        amount.minimum = 0;
        amount.maximum = 1000;
        amount.step = 0.1;
    }
    grid->setColumns({key, name, amount,
                      column(QStringLiteral("dxDBGrid1id_udobra"), QStringLiteral("id_udobra"),
                             QStringLiteral("Код"), 50, codeEditor)});
    grid->setDataSource(&db.rachetSource);
    // newRowsArePaintedWithTheirScrollBar relies on this height: the starting rows fit without a
    // vertical scroll bar, and thirty more rows need one.
    grid->resize(420, 200);
    return grid;
}

// A single text column over the fertilizer names. Text edits, over-long text and pending edits are
// tested on it.
std::unique_ptr<DBGrid> fertilizerGrid(Db& db) {
    auto grid = std::make_unique<DBGrid>();
    grid->setColumns({column(QStringLiteral("dxDBGrid2name_udobra"), QStringLiteral("name_udobra"),
                             QStringLiteral("Название"), 200)});
    grid->setDataSource(&db.udobraSource);
    grid->resize(300, 200);
    return grid;
}

// Element grid whose second column uses a check box editor, so a flag is shown as a check state
// rather than text.
std::unique_ptr<DBGrid> elementGrid(Db& db) {
    auto grid = std::make_unique<DBGrid>();
    grid->setColumns({column(QStringLiteral("dxDBGrid3Smallname"), QStringLiteral("Smallname_element"),
                             QStringLiteral("Элемент"), 80),
                      column(QStringLiteral("dxDBGrid3kof"), QStringLiteral("kof"), QStringLiteral("Коэф."),
                             60, GridColumn::Editor::Check)});
    grid->setDataSource(&db.elementSource);
    grid->resize(300, 200);
    return grid;
}

// Key clicks and editors need an active window. A failing QVERIFY here returns from this helper
// only; QtTest still records the failure for the calling test.
void showActive(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// The model's row numbers match the dataset's record numbers. The tests rely on this when they
// compare a clicked row with recNo().
QModelIndex cell(const DBGrid& grid, int row, const QString& column) {
    return grid.model()->index(row, grid.columnIndex(column));
}

void clickCell(DBGrid& grid, int row, const QString& column) {
    ui_test::clickCell(grid, cell(grid, row, column));
}

// The editor type must match the column's editor, for example QLineEdit for text, QDoubleSpinBox
// for spin and QComboBox for lookup. The tests check the returned pointer before using it.
template <typename Editor>
Editor* openEditor(DBGrid& grid, int row, const QString& column) {
    return ui_test::openEditor<Editor>(grid, cell(grid, row, column));
}

// Whether the vertical scroll bar was shown at each paint of a grid's cells.
class CellPaints : public QObject {
  public:
    // The filter goes on the viewport, because cell paint events arrive there and not at the grid
    // widget itself.
    explicit CellPaints(DBGrid& grid) : m_grid(grid) { grid.viewport()->installEventFilter(this); }
    // Removing the filter stops the recording when the object goes out of scope, while the grid
    // still exists.
    ~CellPaints() override { m_grid.viewport()->removeEventFilter(this); }
    CellPaints(const CellPaints&) = delete;
    CellPaints& operator=(const CellPaints&) = delete;
    // One entry per paint event in arrival order: whether the vertical scroll bar was visible at
    // that moment.
    QList<bool> withScrollBar;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Visibility is read when the paint arrives. Returning false lets the viewport paint as
        // usual.
        if (event->type() == QEvent::Paint) withScrollBar << m_grid.verticalScrollBar()->isVisible();
        return false;
    }

  private:
    DBGrid& m_grid;
};

// The display text as the grid formats it. Under the comma locale a stored 210.1476 reads
// "210,1476", and a null value reads as an empty string.
QString shown(const DBGrid& grid, int row, const QString& column) {
    return cell(grid, row, column).data(Qt::DisplayRole).toString();
}

// The width of a column that shows a text whole: the text, the style's text margin at either side
// of it, the grid line.
int wholeWidth(const DBGrid& grid, const QString& text) {
    // Worked example: a text advance of 40.3 pixels with a style margin of 2 gives 41 + 2*(2+1) +
    // 1 = 48 pixels when grid lines are shown. The "+1" adds one pixel beyond the style's focus
    // frame margin on each side.
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    return int(std::ceil(QFontMetricsF(grid.font()).horizontalAdvance(text))) + 2 * margin +
           (grid.showGrid() ? 1 : 0);
}

// The tooltip a widget shows for the mouse resting at a point, as Qt asks for it; empty for none.
QString tooltipAt(QWidget* widget, const QPoint& at) {
    // Any tooltip left over from an earlier call must disappear first, or its text would be read
    // as this answer. If it never disappears, the marker string fails every comparison.
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return QStringLiteral("(stuck tooltip)");
    // The help event carries both the local point and its global position, as Qt's own tooltip
    // events do. sendEvent delivers it synchronously, so the tooltip is already shown or absent
    // when the call returns.
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

}  // namespace

// Needed so SortMark can be a QtTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(platform::ui::SortMark)

class TestDBGrid : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Each slot ending in _data fills the rows for the slot of the same name. QtTest runs that
    // slot once per row, with a fresh Db and grid each time.
    void showsValuesAsTheGridWritesThem_data();
    void showsValuesAsTheGridWritesThem();
    void columnLayoutSurvivesReopening();
    void captionsChangeAtRunTime();
    void clickMovesTheDatasetBeforeClickedIsEmitted();
    void doubleClickAndKeySignals();
    void datasetMovesTheView_data();
    void datasetMovesTheView();
    void editingPostsWhenTheRowIsLeft_data();
    void editingPostsWhenTheRowIsLeft();
    void badEditIsReportedAndNothingStored_data();
    void badEditIsReportedAndNothingStored();
    void pendingEditIsPostedToItsOwnRow_data();
    void pendingEditIsPostedToItsOwnRow();
    void spinEditorTakesTheNumberAsTyped_data();
    void spinEditorTakesTheNumberAsTyped();
    void checkBoxTogglesTheFlag_data();
    void checkBoxTogglesTheFlag();
    void lookupColumnSetsTheKeyField();
    void headerClickReportsAndNeitherSortsNorFlips();
    void sortMarkIsShownInTheHeader_data();
    void sortMarkIsShownInTheHeader();
    void keyboardInsertAndDelete_data();
    void keyboardInsertAndDelete();
    void proportionalWidthsShareTheGrid_data();
    void proportionalWidthsShareTheGrid();
    void loopOverTheDatasetCostsTheGridNothingPerRow_data();
    void loopOverTheDatasetCostsTheGridNothingPerRow();
    void newRowsArePaintedWithTheirScrollBar();
    void exportGivesEveryRowInDisplayOrder();
    void cutCellShowsWholeInItsTooltip_data();
    void cutCellShowsWholeInItsTooltip();
    void cutCaptionShowsWholeInItsTooltip_data();
    void cutCaptionShowsWholeInItsTooltip();
};

// Expected texts are written for the comma locale. The empty real shows nothing rather than 0. Row
// 2's code is 99, as the header click test shows, and it matches none of the three fertilizers, so
// its looked-up name is empty.
void TestDBGrid::showsValuesAsTheGridWritesThem_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::newRow("real in the general format") << 0 << "dxDBGrid1kol"
                                                << "210,1476";
    QTest::newRow("real with one decimal") << 1 << "dxDBGrid1kol"
                                           << "0,5";
    QTest::newRow("empty real") << 2 << "dxDBGrid1kol"
                                << "";
    QTest::newRow("integer") << 1 << "dxDBGrid1id_udobra"
                             << "2";
    QTest::newRow("looked-up name") << 0 << "dxDBGrid1name_udobra"
                                    << "Калиевая селитра";
    QTest::newRow("key without a row") << 2 << "dxDBGrid1name_udobra"
                                       << "";
}

void TestDBGrid::showsValuesAsTheGridWritesThem() {
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(QString, text);
    Db db;
    auto grid = solutionGrid(db);
    // Checking the row count first means a missing row fails here, not as a confusing text
    // mismatch.
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(shown(*grid, row, column), text);
}

void TestDBGrid::columnLayoutSurvivesReopening() {
    Db db;
    auto grid = solutionGrid(db);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    // A failing check inside the lambda returns only from the lambda. The same checks run once
    // before the dataset is reopened and once after.
    const auto check = [&] {
        QVERIFY(grid->isColumnHidden(grid->columnIndex(QStringLiteral("dxDBGrid1id_rachet"))));
        QVERIFY(!grid->isColumnHidden(grid->columnIndex(QStringLiteral("dxDBGrid1kol"))));
        QCOMPARE(grid->columnWidth(grid->columnIndex(QStringLiteral("dxDBGrid1name_udobra"))), 160);
        QCOMPARE(grid->model()
                     ->headerData(grid->columnIndex(QStringLiteral("dxDBGrid1kol")), Qt::Horizontal)
                     .toString(),
                 QStringLiteral("Кол-во"));
    };
    check();
    // Closing and reopening the dataset rebuilds the model. syncNow makes the grid catch up at
    // once instead of in the event loop, so the hidden flag, width and caption must come from the
    // column definitions again.
    db.rachet.close();
    db.rachet.open();
    grid->syncNow();
    check();
    QCOMPARE(grid->model()->rowCount(), 3);
}

void TestDBGrid::captionsChangeAtRunTime() {
    Db db;
    auto grid = solutionGrid(db);
    // Exactly one headerDataChanged signal is expected per caption change.
    QSignalSpy headerSpy(grid->model(), &QAbstractItemModel::headerDataChanged);
    grid->setColumnCaption(QStringLiteral("dxDBGrid1kol"), QStringLiteral("Масса, г"));
    QCOMPARE(grid->columnCaption(QStringLiteral("dxDBGrid1kol")), QStringLiteral("Масса, г"));
    QCOMPARE(grid->model()
                 ->headerData(grid->columnIndex(QStringLiteral("dxDBGrid1kol")), Qt::Horizontal)
                 .toString(),
             QStringLiteral("Масса, г"));
    QCOMPARE(headerSpy.count(), 1);
    // An unknown column name throws platform::Error rather than being ignored.
    QVERIFY_THROWS_EXCEPTION(platform::Error,
                             grid->setColumnCaption(QStringLiteral("dxDBGrid1nothing"), QString()));
}

void TestDBGrid::clickMovesTheDatasetBeforeClickedIsEmitted() {
    Db db;
    auto grid = solutionGrid(db);
    showActive(*grid);
    QList<int> rowAtClick;
    // Connected with the grid as context. The slot records where the dataset's cursor stands at
    // the moment clicked fires, which shows whether the dataset had already moved.
    connect(grid.get(), &DBGrid::clicked, grid.get(), [&] { rowAtClick << db.rachet.recNo(); });
    clickCell(*grid, 2, QStringLiteral("dxDBGrid1kol"));
    QCOMPARE(db.rachet.recNo(), 2);
    // The recorded record number equals the clicked row, so the dataset was moved before the
    // signal was emitted.
    QCOMPARE(rowAtClick, QList<int>{2});
    clickCell(*grid, 1, QStringLiteral("dxDBGrid1id_udobra"));
    QCOMPARE(db.rachet.recNo(), 1);
    QCOMPARE(rowAtClick, (QList<int>{2, 1}));
}

void TestDBGrid::doubleClickAndKeySignals() {
    Db db;
    auto grid = solutionGrid(db);
    // Editing is off for this test; the double click and the key press must still signal and move
    // the dataset.
    grid->setEditingEnabled(false);
    showActive(*grid);
    QSignalSpy doubleSpy(grid.get(), &DBGrid::doubleClicked);
    QSignalSpy keySpy(grid.get(), &DBGrid::keyReleased);
    // A double click arrives as a click followed by the double-click event.
    const QPoint at = grid->visualRect(cell(*grid, 1, QStringLiteral("dxDBGrid1kol"))).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(doubleSpy.count(), 1);
    QCOMPARE(db.rachet.recNo(), 1);
    // Down moves the dataset from record 1 to record 2. keyReleased fires once, carrying the key
    // code as its first argument.
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QCOMPARE(db.rachet.recNo(), 2);
    QCOMPARE(keySpy.count(), 1);
    QCOMPARE(keySpy.first().first().toInt(), int(Qt::Key_Down));
}

void TestDBGrid::datasetMovesTheView_data() {
    QTest::addColumn<bool>("hidden");
    QTest::newRow("grid on screen") << false;
    QTest::newRow("grid hidden meanwhile") << true;
}

void TestDBGrid::datasetMovesTheView() {
    QFETCH(bool, hidden);
    Db db;
    auto grid = solutionGrid(db);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    // In the hidden case, everything below happens while the grid is off screen, and the grid must
    // show the result once it is shown again.
    if (hidden) grid->hide();

    // Two next() calls from record 0 reach the last of the three rows. The append then adds a
    // fourth row, which becomes current at model row 3.
    db.rachet.next();
    db.rachet.next();
    // Rows written meanwhile through the dataset appear too.
    db.rachet.append();
    db.rachet.setValue(QStringLiteral("kol"), 4.25);
    db.rachet.post();
    // The grid picks up dataset changes from the event loop, so events are processed before the
    // model is inspected.
    QCoreApplication::processEvents();
    if (hidden) {
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    }
    QCOMPARE(grid->model()->rowCount(), 4);
    QCOMPARE(grid->currentIndex().row(), 3);
    QVERIFY(grid->selectionModel()->isRowSelected(3, {}));
    QCOMPARE(shown(*grid, 3, QStringLiteral("dxDBGrid1kol")), QStringLiteral("4,25"));

    db.rachet.first();
    // syncNow applies the cursor move to first() without waiting for events, so the current row
    // reads 0 right away.
    grid->syncNow();
    QCOMPARE(grid->currentIndex().row(), 0);
}

void TestDBGrid::editingPostsWhenTheRowIsLeft_data() {
    QTest::addColumn<bool>("fertilizers");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<QVariant>("after");
    // id_rachet 1 is shown in grid row 0, which the test edits.
    const QString kol = QStringLiteral("SELECT kol FROM t_rachet WHERE id_rachet = 1");
    QTest::newRow("real with a comma") << false << "dxDBGrid1kol"
                                       << "12,5" << kol << QVariant(210.1476) << QVariant(12.5);
    QTest::newRow("real emptied") << false << "dxDBGrid1kol"
                                  << "" << kol << QVariant(210.1476) << QVariant();
    QTest::newRow("integer") << false << "dxDBGrid1id_udobra"
                             << "3"
                             << "SELECT id_udobra FROM t_rachet WHERE id_rachet = 1" << QVariant(1LL)
                             << QVariant(3LL);
    // The text case uses the fertilizer grid, so it reads back from the t_udobra table instead.
    QTest::newRow("text") << true << "dxDBGrid2name_udobra"
                          << "Нитрат кальция"
                          << "SELECT name_udobra FROM t_udobra WHERE id_udobra = 1"
                          << QVariant(QStringLiteral("Калиевая селитра"))
                          << QVariant(QStringLiteral("Нитрат кальция"));
}

void TestDBGrid::editingPostsWhenTheRowIsLeft() {
    QFETCH(bool, fertilizers);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, query);
    QFETCH(QVariant, before);
    QFETCH(QVariant, after);
    Db db;
    Answers answers;
    auto grid = fertilizers ? fertilizerGrid(db) : solutionGrid(db);
    Dataset& ds = fertilizers ? db.udobra : db.rachet;
    showActive(*grid);

    // The editor opens on row 0. selectAll makes the typed text replace the old value.
    auto* editor = openEditor<QLineEdit>(*grid, 0, column);
    QVERIFY(editor);
    editor->selectAll();
    typeText(editor, typed);
    // With nothing typed the old text is still selected, so Delete clears it and an empty value is
    // stored as null.
    if (typed.isEmpty()) QTest::keyClick(editor, Qt::Key_Delete);
    // Return closes the editor and puts the value into the dataset, which stays in Edit state. The
    // table still holds the old value until the row is left.
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(ds.modified());
    QCOMPARE(ds.state(), Dataset::State::Edit);
    QCOMPARE(db.dir.scalar(query), before);  // not posted while the row is current

    // Clicking another row moves the dataset, and that move posts the pending edit to the stored
    // row.
    clickCell(*grid, 1, column);
    QCOMPARE(ds.recNo(), 1);
    QCOMPARE(db.dir.scalar(query), after);
    // The Answers object's asked list stays empty, so no message box was raised.
    QVERIFY(answers.asked.isEmpty());
}

// What a window's close does before the tables are read again: an open editor, or a confirmed
// value waiting in its row, is stored in that row. An editor left open while the table is read
// again in another order writes nowhere.
void TestDBGrid::pendingEditIsPostedToItsOwnRow_data() {
    QTest::addColumn<bool>("confirmed");  // Enter pressed: the value waits in the row
    QTest::addColumn<bool>("reread");     // the table read again, sorted Z-A, before the post
    QTest::addColumn<QString>("names");   // the names afterwards, by key
    QTest::newRow("open editor") << false << false << "Нитрат кальция|Сульфат магния|Монофосфат калия";
    QTest::newRow("confirmed value") << true << false << "Нитрат кальция|Сульфат магния|Монофосфат калия";
    QTest::newRow("editor outlives a re-reading")
        << false << true << "Калиевая селитра|Сульфат магния|Монофосфат калия";
}

void TestDBGrid::pendingEditIsPostedToItsOwnRow() {
    QFETCH(bool, confirmed);
    QFETCH(bool, reread);
    QFETCH(QString, names);
    Db db;
    Answers answers;
    auto grid = fertilizerGrid(db);
    showActive(*grid);
    auto* editor = openEditor<QLineEdit>(*grid, 0, QStringLiteral("dxDBGrid2name_udobra"));
    QVERIFY(editor);
    editor->selectAll();
    typeText(editor, QStringLiteral("Нитрат кальция"));
    if (confirmed) {
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(db.udobra.modified());
    }
    if (reread) {
        db.udobra.close();
        db.udobra.open();
        // The re-read order puts the rows in reverse, so the grid's row 0 no longer belongs to the
        // record the editor was opened on. The last data row expects the first name to stay
        // unchanged.
        db.udobra.setSort(QStringLiteral("name_udobra DESC"));  // the grid has not caught up yet
    }
    // Whichever case applies, the editor is closed or hidden afterwards and the dataset is left in
    // Browse state.
    grid->postPendingEdit();
    QVERIFY(!grid->viewport()->findChild<QLineEdit*>() ||
            !grid->viewport()->findChild<QLineEdit*>()->isVisible());
    QCOMPARE(db.udobra.state(), Dataset::State::Browse);
    // The dump gives one name per line, ordered by key, and is compared with the expected names
    // split at '|'.
    QCOMPARE(db.dir.dump(QStringLiteral("SELECT name_udobra FROM t_udobra ORDER BY id_udobra")).split(u'\n'),
             names.split(u'|'));
    QVERIFY(answers.asked.isEmpty());
}

void TestDBGrid::badEditIsReportedAndNothingStored_data() {
    QTest::addColumn<bool>("fertilizers");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QVariant>("stored");
    // Four refusals are tested: text longer than the field, a number with letters, a dot where the
    // comma locale expects a comma, and a fraction in an integer field.
    QTest::newRow("text longer than the field") << true << "dxDBGrid2name_udobra"
                                                << "Калиевая селитра, гранулированная"
                                                << "SELECT name_udobra FROM t_udobra WHERE id_udobra = 1"
                                                << QVariant(QStringLiteral("Калиевая селитра"));
    QTest::newRow("not a number") << false << "dxDBGrid1kol"
                                  << "12,5кг"
                                  << "SELECT kol FROM t_rachet WHERE id_rachet = 1" << QVariant(210.1476);
    QTest::newRow("dot in a comma locale")
        << false << "dxDBGrid1kol"
        << "12.5"
        << "SELECT kol FROM t_rachet WHERE id_rachet = 1" << QVariant(210.1476);
    QTest::newRow("not an integer") << false << "dxDBGrid1id_udobra"
                                    << "2,5"
                                    << "SELECT id_udobra FROM t_rachet WHERE id_rachet = 1" << QVariant(1LL);
}

void TestDBGrid::badEditIsReportedAndNothingStored() {
    QFETCH(bool, fertilizers);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, query);
    QFETCH(QVariant, stored);
    Db db;
    Answers answers;
    auto grid = fertilizers ? fertilizerGrid(db) : solutionGrid(db);
    Dataset& ds = fertilizers ? db.udobra : db.rachet;
    showActive(*grid);
    const QString shownBefore = shown(*grid, 0, column);

    auto* editor = openEditor<QLineEdit>(*grid, 0, column);
    QVERIFY(editor);
    editor->selectAll();
    typeText(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);
    // Exactly one message is expected, naming the typed text or saying the text is too long.
    QTRY_COMPARE(answers.asked.size(), 1);
    QVERIFY(answers.asked.first().text.contains(typed) ||
            answers.asked.first().text.contains(QStringLiteral("too long")));
    // A refused value is not written into the dataset, so the dataset is not modified.
    QVERIFY(!ds.modified());
    QCoreApplication::processEvents();
    // After the event loop runs, the cell shows the value it had before, not the refused text.
    QCOMPARE(shown(*grid, 0, column), shownBefore);

    clickCell(*grid, 1, column);
    QCOMPARE(ds.recNo(), 1);
    QCOMPARE(db.dir.scalar(query), stored);
    // Leaving the row does not ask again, and the stored value is unchanged.
    QCOMPARE(answers.asked.size(), 1);
}

// Record 5 stores 0.30000000000000004, the double 0.1 + 0.2. The cell shows it as "0,3", but if
// left untouched all 17 digits must survive. Record 3's amount is empty and opens as "0".
void TestDBGrid::spinEditorTakesTheNumberAsTyped_data() {
    QTest::addColumn<int>("id");          // id_rachet of the row edited
    QTest::addColumn<QString>("column");  // kol (0 to 1000) or the integer id_udobra (unbounded)
    QTest::addColumn<QString>("typed");   // empty: leave the cell as it was opened
    QTest::addColumn<QString>("openedText");
    QTest::addColumn<double>("stored");    // exactly, afterwards
    QTest::addColumn<QString>("message");  // the one message shown, if any
    QTest::addColumn<bool>("byClick");     // the edit ends with a click on another row, not Enter
    const QString kol = QStringLiteral("dxDBGrid1kol");
    const QString code = QStringLiteral("dxDBGrid1id_udobra");
    QTest::newRow("opened and left") << 1 << kol << ""
                                     << "210,1476" << 210.1476 << "" << false;
    QTest::newRow("opened and left, 17 digits") << 5 << kol << ""
                                                << "0,3" << 0.1 + 0.2 << "" << false;
    QTest::newRow("more decimals than the cell shows") << 4 << kol << "0,0215"
                                                       << "0,865" << 0.0215 << "" << false;
    QTest::newRow("the other separator") << 4 << kol << "0.0215"
                                         << "0,865" << 0.0215 << "" << false;
    QTest::newRow("an empty cell") << 3 << kol << "0,00043"
                                   << "0" << 0.00043 << "" << false;
    QTest::newRow("five decimals") << 1 << kol << "0,43643"
                                   << "210,1476" << 0.43643 << "" << false;
    QTest::newRow("15 significant digits") << 1 << kol << "123,456789012345"
                                           << "210,1476" << 123.456789012345 << "" << false;
    // Small values are shown in exponent form, so that text must be accepted back, and 2,5E-5
    // stores 0.000025.
    QTest::newRow("as the grid shows a small value") << 1 << kol << "2,5E-5"
                                                     << "210,1476" << 2.5e-5 << "" << false;
    // Values outside 0 to 1000 are clamped to the nearest bound without a message. Text that is
    // not a number gives exactly one message and keeps the stored value.
    QTest::newRow("above the maximum") << 1 << kol << "5000"
                                       << "210,1476" << 1000.0 << "" << false;
    QTest::newRow("below the minimum") << 1 << kol << "-5"
                                       << "210,1476" << 0.0 << "" << false;
    QTest::newRow("letters") << 1 << kol << "abc"
                             << "210,1476" << 210.1476 << "'abc' is not a valid floating point value"
                             << false;
    QTest::newRow("two separators") << 1 << kol << "1,2,3"
                                    << "210,1476" << 210.1476 << "'1,2,3' is not a valid floating point value"
                                    << false;
    QTest::newRow("beyond a double") << 1 << kol << "1E400"
                                     << "210,1476" << 210.1476
                                     << "'1E400' is not a valid floating point value" << false;
    QTest::newRow("a digit after letters")
        << 1 << kol << "a5"
        << "210,1476" << 210.1476 << "'a5' is not a valid floating point value" << false;
    // The "by a click" rows skip Return and end the edit by clicking another row, so the same
    // parsing must happen on that path.
    QTest::newRow("more decimals, by a click") << 4 << kol << "0,0215"
                                               << "0,865" << 0.0215 << "" << true;
    QTest::newRow("letters, by a click")
        << 1 << kol << "abc"
        << "210,1476" << 210.1476 << "'abc' is not a valid floating point value" << true;
    QTest::newRow("above the maximum, by a click") << 1 << kol << "5000"
                                                   << "210,1476" << 1000.0 << "" << true;
    // The code column also gets a spin editor, but it is an integer field with no bounds. A
    // fraction there is refused with its own message.
    QTest::newRow("integer") << 1 << code << "3"
                             << "1" << 3.0 << "" << false;
    QTest::newRow("fraction in an integer field")
        << 1 << code << "2,5"
        << "1" << 1.0 << "'2,5' is not a valid integer value" << false;
}

void TestDBGrid::spinEditorTakesTheNumberAsTyped() {
    QFETCH(int, id);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, openedText);
    QFETCH(double, stored);
    QFETCH(QString, message);
    QFETCH(bool, byClick);
    // This SQL adds records 4 (amount 0.865) and 5 (amount 0.30000000000000004), which the grid
    // shows as rows 3 and 4.
    Db db(
        QStringLiteral("INSERT INTO t_rachet (id_rachet, id_udobra, kol) VALUES (4, 3, 0.865), "
                       "(5, 3, 0.30000000000000004);"));
    Answers answers;
    auto grid = solutionGrid(db, GridColumn::Editor::Spin, GridColumn::Editor::Spin);
    showActive(*grid);
    // Records 1 to 5 appear in grid rows 0 to 4, so the row is the key minus one.
    const int row = id - 1;
    const QString field =
        column == QLatin1String("dxDBGrid1kol") ? QStringLiteral("kol") : QStringLiteral("id_udobra");
    const QString query = QStringLiteral("SELECT %1 FROM t_rachet WHERE id_rachet = %2").arg(field).arg(id);

    auto* spin = openEditor<QDoubleSpinBox>(*grid, row, column);
    QVERIFY(spin);
    // The spy starts after the editor is open. When nothing is typed, no state change at all may
    // follow, not even entering Edit.
    QSignalSpy states(&db.rachet, &Dataset::stateChanged);
    QCOMPARE(spin->text(), openedText);
    if (!typed.isEmpty()) {
        spin->selectAll();
        QTest::keyClicks(spin, typed);
        // Comparing the text with what was typed shows the spin box dropped no keystroke, letters
        // included, so the refusal comes from the grid's own parsing.
        QCOMPARE(spin->text(), typed);  // no keystroke dropped on the way
        if (!byClick) {
            QTest::keyClick(spin, Qt::Key_Return);
            // Return must close the spin editor before the row is left.
            QTRY_VERIFY(!grid->viewport()->findChild<QDoubleSpinBox*>());
        }
    }
    // Row 0 moves to row 1; any other row moves to row 0. Either way the edited row is left, which
    // posts the value.
    clickCell(*grid, row == 0 ? 1 : 0, column);
    // The refusal message is shown from the event loop, so events are processed before the
    // messages are counted.
    QCoreApplication::processEvents();  // a refusal is shown from the event loop
    QCOMPARE(db.rachet.recNo(), row == 0 ? 1 : 0);
    if (typed.isEmpty()) QCOMPARE(states.count(), 0);  // not even put into edit mode
    const QVariant value = db.dir.scalar(query);
    // The comparison is exact. On failure the stored value is printed with 17 significant digits,
    // so a rounding difference is visible.
    QVERIFY2(value.toDouble() == stored, qPrintable(QString::number(value.toDouble(), 'g', 17)));
    // An integer column must still store an integer, not a double coming from the spin box.
    if (field == QLatin1String("id_udobra")) QCOMPARE(value.typeId(), QMetaType::LongLong);
    // Either no message at all or exactly the one expected message.
    QCOMPARE(answers.texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestDBGrid::checkBoxTogglesTheFlag_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("flags");  // kof of both rows in the database afterwards
    // The flags start as 0 for row 0 and 1 for row 1. A click on the check box toggles it even
    // when that click also moves to the row: row 1's 1 becomes 0. With editing off or the column
    // read-only, both flags stay as they were.
    QTest::newRow("current row") << 0 << true << false << "1|1";
    QTest::newRow("another row") << 1 << true << false << "0|0";
    QTest::newRow("editing off") << 0 << false << false << "0|1";
    QTest::newRow("read-only column") << 1 << true << true << "0|1";
}

void TestDBGrid::checkBoxTogglesTheFlag() {
    QFETCH(int, row);
    QFETCH(bool, editing);
    QFETCH(bool, readOnly);
    QFETCH(QString, flags);
    Db db;
    Answers answers;
    auto grid = elementGrid(db);
    if (readOnly) {
        // The columns are copied, the flag column is made read-only, and all columns are set
        // again.
        std::vector<GridColumn> columns{grid->column(0), grid->column(1)};
        columns[1].readOnly = true;
        grid->setColumns(columns);
    }
    grid->setEditingEnabled(editing);
    showActive(*grid);
    const QString kof = QStringLiteral("dxDBGrid3kof");
    // The flag is shown as a check state with no text beside it.
    QCOMPARE(cell(*grid, 1, kof).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(shown(*grid, 1, kof).isEmpty());

    clickCell(*grid, row, kof);
    QCOMPARE(db.element.recNo(), row);
    // Clicking the name in the other row leaves the clicked row, which posts the toggled flag.
    clickCell(*grid, 1 - row, QStringLiteral("dxDBGrid3Smallname"));  // leaving posts
    QCOMPARE(db.dir.dump(QStringLiteral("SELECT kof FROM T_element ORDER BY id_element")).replace('\n', '|'),
             flags);
    QVERIFY(answers.asked.isEmpty());
}

void TestDBGrid::lookupColumnSetsTheKeyField() {
    Db db;
    Answers answers;
    // The fertilizer list is searched down to one row: the drop-down still offers all of them.
    db.udobra.setFilter(QStringLiteral("id_udobra=1"));
    db.udobra.setFiltered(true);
    auto grid = solutionGrid(db);
    showActive(*grid);
    const QString column = QStringLiteral("dxDBGrid1name_udobra");

    auto* combo = openEditor<QComboBox>(*grid, 0, column);
    QVERIFY(combo);
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->maxVisibleItems(), 5);
    QCOMPARE(combo->currentText(), QStringLiteral("Калиевая селитра"));
    // Picking a name writes its key into the dataset at once, and the cell shows the new name. The
    // table still holds key 1 until the row is left.
    QTest::keyClick(combo, Qt::Key_Down);  // the next name, picked
    QTRY_COMPARE(db.rachet.value(QStringLiteral("id_udobra")), QVariant(2LL));
    QTRY_COMPARE(shown(*grid, 0, column), QStringLiteral("Сульфат магния"));
    QCOMPARE(db.dir.scalar(QStringLiteral("SELECT id_udobra FROM t_rachet WHERE id_rachet = 1")),
             QVariant(1LL));

    clickCell(*grid, 1, column);
    QCOMPARE(db.dir.scalar(QStringLiteral("SELECT id_udobra FROM t_rachet WHERE id_rachet = 1")),
             QVariant(2LL));
    QVERIFY(answers.asked.isEmpty());
}

void TestDBGrid::headerClickReportsAndNeitherSortsNorFlips() {
    Db db;
    auto grid = solutionGrid(db);
    showActive(*grid);
    const int kol = grid->columnIndex(QStringLiteral("dxDBGrid1kol"));
    const int name = grid->columnIndex(QStringLiteral("dxDBGrid1name_udobra"));
    // The amount column is marked Down before the clicks, and no click may change that mark.
    grid->setSortMark(kol, SortMark::Down);
    QSignalSpy spy(grid.get(), &DBGrid::headerClicked);
    QHeaderView* header = grid->horizontalHeader();
    // Clicks the middle of a section in the header viewport's coordinates, so moved or scrolled
    // sections are still hit.
    const auto clickHeader = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                 header->height() / 2));
    };

    // Neither a click on another column nor on the marked one moves or turns the mark.
    for (int column : {name, kol, kol}) {
        clickHeader(column);
        // Each click emits headerClicked once, carrying the clicked column's index.
        QCOMPARE(spy.takeFirst().first().toInt(), column);
        QCOMPARE(grid->sortMark(kol), SortMark::Down);
        QCOMPARE(grid->sortMark(name), SortMark::None);
        QCOMPARE(header->sortIndicatorSection(), kol);
        // Down is shown by Qt's ascending indicator, and it stays on the amount column.
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    }
    // The rows keep their order, because row 0 still shows 210,1476 and row 2 code 99. The
    // dataset's cursor stays at record 0.
    QCOMPARE(shown(*grid, 0, QStringLiteral("dxDBGrid1kol")), QStringLiteral("210,1476"));
    QCOMPARE(shown(*grid, 2, QStringLiteral("dxDBGrid1id_udobra")), QStringLiteral("99"));
    QCOMPARE(db.rachet.recNo(), 0);
}

void TestDBGrid::sortMarkIsShownInTheHeader_data() {
    QTest::addColumn<SortMark>("mark");
    QTest::addColumn<bool>("indicatorShown");
    // Up maps to descending. None hides the indicator altogether.
    QTest::addColumn<Qt::SortOrder>("order");  // Qt draws the downward arrow for ascending
    QTest::newRow("down") << SortMark::Down << true << Qt::AscendingOrder;
    QTest::newRow("up") << SortMark::Up << true << Qt::DescendingOrder;
    QTest::newRow("none") << SortMark::None << false << Qt::AscendingOrder;
}

void TestDBGrid::sortMarkIsShownInTheHeader() {
    QFETCH(SortMark, mark);
    QFETCH(bool, indicatorShown);
    QFETCH(Qt::SortOrder, order);
    Db db;
    auto grid = solutionGrid(db);
    const int kol = grid->columnIndex(QStringLiteral("dxDBGrid1kol"));
    const int code = grid->columnIndex(QStringLiteral("dxDBGrid1id_udobra"));
    // The code column is marked and then cleared first. This checks that a cleared mark leaves
    // nothing behind and that marking another column does not touch it.
    grid->setSortMark(code, SortMark::Up);
    grid->setSortMark(code, SortMark::None);
    grid->setSortMark(kol, mark);
    QCOMPARE(grid->sortMark(kol), mark);
    QCOMPARE(grid->sortMark(code), SortMark::None);
    QHeaderView* header = grid->horizontalHeader();
    QCOMPARE(header->isSortIndicatorShown(), indicatorShown);
    if (indicatorShown) {
        QCOMPARE(header->sortIndicatorSection(), kol);
        QCOMPARE(header->sortIndicatorOrder(), order);
    }
    // A reopened dataset resets the model, not the mark.
    db.rachet.close();
    db.rachet.open();
    grid->syncNow();
    QCOMPARE(header->isSortIndicatorShown(), indicatorShown);
    if (indicatorShown) QCOMPARE(header->sortIndicatorSection(), kol);
}

void TestDBGrid::keyboardInsertAndDelete_data() {
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("rowsShown");
    QTest::addColumn<qlonglong>("rowsStored");
    const Qt::KeyboardModifiers none;
    // Insert adds a new row to the dataset and the grid, making four shown rows, but stores
    // nothing while the row is not posted.
    QTest::newRow("insert") << true << int(Qt::Key_Insert) << none << QMessageBox::Ok << 0 << 4 << 3LL;
    QTest::newRow("insert not allowed")
        << false << int(Qt::Key_Insert) << none << QMessageBox::Ok << 0 << 3 << 3LL;
    // Only Ctrl+Delete deletes. It asks "Delete record?" with OK and Cancel: OK removes the
    // clicked record from the table, while Cancel keeps it. Delete without Ctrl, or with the keys
    // not allowed, asks nothing and changes nothing.
    QTest::newRow("delete, OK") << true << int(Qt::Key_Delete) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << QMessageBox::Ok << 1 << 2 << 2LL;
    QTest::newRow("delete, Cancel") << true << int(Qt::Key_Delete)
                                    << Qt::KeyboardModifiers(Qt::ControlModifier) << QMessageBox::Cancel << 1
                                    << 3 << 3LL;
    QTest::newRow("delete without Ctrl")
        << true << int(Qt::Key_Delete) << none << QMessageBox::Ok << 0 << 3 << 3LL;
    QTest::newRow("delete not allowed")
        << false << int(Qt::Key_Delete) << Qt::KeyboardModifiers(Qt::ControlModifier) << QMessageBox::Ok << 0
        << 3 << 3LL;
}

void TestDBGrid::keyboardInsertAndDelete() {
    QFETCH(bool, allowed);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(int, questions);
    QFETCH(int, rowsShown);
    QFETCH(qlonglong, rowsStored);
    Db db;
    Answers answers;
    // The scripted answer is used only by the delete question. Rows that ask nothing leave it
    // unused.
    answers.script << answer;
    auto grid = solutionGrid(db);
    grid->setEditingEnabled(false);
    grid->setKeyboardInsertDelete(allowed);
    showActive(*grid);
    // Clicking row 1 makes record 1, whose key is 2, the current record for the key press.
    clickCell(*grid, 1, QStringLiteral("dxDBGrid1kol"));

    QTest::keyClick(grid.get(), Qt::Key(key), modifiers);
    QCOMPARE(answers.asked.size(), questions);
    if (questions) {
        QCOMPARE(answers.asked.first().text, QStringLiteral("Delete record?"));
        QCOMPARE(answers.asked.first().buttons, QMessageBox::Ok | QMessageBox::Cancel);
    }
    QCOMPARE(db.rachet.recordCount(), rowsShown);
    QCOMPARE(grid->model()->rowCount(), rowsShown);
    // After an insert or a delete, the grid's current row still follows the dataset's cursor.
    QCOMPARE(grid->currentIndex().row(), db.rachet.recNo());
    QCOMPARE(db.dir.scalar(QStringLiteral("SELECT count(*) FROM t_rachet")).toLongLong(), rowsStored);
    // After a delete, only key 2, the clicked record, may be gone.
    if (rowsStored == 2)
        QCOMPARE(
            db.dir.scalar(QStringLiteral("SELECT count(*) FROM t_rachet WHERE id_rachet = 2")).toLongLong(),
            0LL);
}

void TestDBGrid::proportionalWidthsShareTheGrid_data() {
    QTest::addColumn<bool>("proportional");
    QTest::newRow("proportional") << true;
    QTest::newRow("fixed") << false;
}

void TestDBGrid::proportionalWidthsShareTheGrid() {
    QFETCH(bool, proportional);
    Db db;
    DBGrid grid;
    // The hidden column's width of 500 must not count. The visible widths 100 and 300 share the
    // grid 1:3.
    GridColumn hidden = column(QStringLiteral("hidden"), QStringLiteral("kol"), QString(), 500);
    hidden.visible = false;
    grid.setColumns({column(QStringLiteral("a"), QStringLiteral("id_udobra"), QString(), 100), hidden,
                     column(QStringLiteral("b"), QStringLiteral("name_udobra"), QString(), 300)});
    grid.setScrollBars(platform::ui::ScrollBars::Vertical);
    grid.setProportionalWidths(proportional);
    grid.setDataSource(&db.rachetSource);
    grid.resize(600, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    for (int width : {600, 900}) {
        grid.resize(width, 200);
        QCoreApplication::processEvents();
        const int a = grid.columnWidth(0), b = grid.columnWidth(2);
        if (proportional) {
            // Proportional: the two visible columns fill the viewport exactly, with b about three
            // times a, within 3 pixels for rounding. For example, a 580-pixel viewport gives 145
            // and 435.
            QCOMPARE(a + b, grid.viewport()->width());
            QVERIFY2(std::abs(b - 3 * a) <= 3, qPrintable(QStringLiteral("%1 %2").arg(a).arg(b)));
        } else {
            // Fixed: the widths stay as set, whatever the window's width.
            QCOMPARE(a, 100);
            QCOMPARE(b, 300);
        }
    }
}

void TestDBGrid::loopOverTheDatasetCostsTheGridNothingPerRow_data() {
    QTest::addColumn<bool>("appending");
    QTest::newRow("editing every row") << false;
    QTest::newRow("appending rows") << true;
}

void TestDBGrid::loopOverTheDatasetCostsTheGridNothingPerRow() {
    QFETCH(bool, appending);
    // Adds keys 1 to 4997 with amount i*0.25, which with the rows already there makes the 5000
    // rows checked below. The last row holds 4997*0.25 = 1249.25, and after the +1 loop it shows
    // 1250,25.
    Db db(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4997) "
                       "INSERT INTO t_rachet (id_udobra, kol) SELECT 1 + i % 3, i * 0.25 FROM n;"));
    auto grid = solutionGrid(db);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    QCOMPARE(grid->model()->rowCount(), 5000);
    // The spies start after the grid has its 5000 rows, so they count only what the loop causes.
    QSignalSpy resets(grid->model(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(grid->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserts(grid->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy moves(grid->selectionModel(), &QItemSelectionModel::currentRowChanged);

    // The whole loop runs inside one transaction, which is committed before the event loop gets a
    // turn.
    platform::db::Transaction transaction(db.connection);
    if (appending) {
        for (int i = 0; i < 5000; ++i) {
            db.rachet.append();
            db.rachet.setValue(QStringLiteral("kol"), i);
            db.rachet.post();
        }
    } else {
        db.rachet.first();
        // Editing every row leaves the cursor at the last row, because next() stops at eof.
        while (!db.rachet.eof()) {
            db.rachet.edit();
            db.rachet.setValue(QStringLiteral("kol"), db.rachet.asFloat(QStringLiteral("kol")) + 1);
            db.rachet.post();
            db.rachet.next();
        }
    }
    transaction.commit();
    // Nothing happened in the view while the loop ran...
    QCOMPARE(resets.count() + changes.count() + inserts.count() + moves.count(), 0);

    // ...and one update brings it up to date.
    QCoreApplication::processEvents();
    // Appending 5000 rows gives one model reset, while editing gives one dataChanged. Either way,
    // one current-row change brings the view to the last row: 4999 when appending, 1250,25 when
    // editing.
    QCOMPARE(resets.count(), appending ? 1 : 0);
    QCOMPARE(changes.count(), appending ? 0 : 1);
    QCOMPARE(moves.count(), 1);
    const int rows = appending ? 10000 : 5000;
    QCOMPARE(grid->model()->rowCount(), rows);
    QCOMPARE(grid->currentIndex().row(), rows - 1);
    QCOMPARE(shown(*grid, rows - 1, QStringLiteral("dxDBGrid1kol")),
             appending ? QStringLiteral("4999") : QStringLiteral("1250,25"));
}

// Rows added past the grid's height bring the scroll bar; the cells are painted once, with it,
// not first without it and again once it came (target completion adds rows to an empty grid).
void TestDBGrid::newRowsArePaintedWithTheirScrollBar() {
    Db db;
    auto grid = solutionGrid(db);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    // A short wait lets the first paints finish, so that CellPaints records only paints caused by
    // the new rows.
    QTest::qWait(50);
    QVERIFY(!grid->verticalScrollBar()->isVisible());
    CellPaints paints(*grid);
    {
        // Thirty rows are appended inside one transaction, making 33 in all, which is more than
        // the 200-pixel grid can show.
        platform::db::Transaction transaction(db.connection);
        for (int i = 0; i < 30; ++i) {
            db.rachet.append();
            db.rachet.setValue(QStringLiteral("kol"), i);
            db.rachet.post();
        }
        transaction.commit();
    }
    // Reopening the dataset makes the grid load all rows again, as a fresh read of the table
    // would.
    db.rachet.close();
    db.rachet.open();
    // The window painted as soon as the events are processed once (on a busy machine Qt's paint
    // timer can come before the queued steps of the layout).
    QCoreApplication::processEvents();
    // The update request is sent directly, so the pending paint happens now and not when Qt's
    // timer fires.
    QEvent paintNow(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(grid.get(), &paintNow);
    QTest::qWait(50);
    QVERIFY(grid->verticalScrollBar()->isVisible());
    // Exactly one paint of the cells happened after the rows came, and the scroll bar was already
    // visible at that paint.
    QCOMPARE(paints.withScrollBar, QList<bool>{true});
}

void TestDBGrid::exportGivesEveryRowInDisplayOrder() {
    Db db;
    auto grid = solutionGrid(db);
    // Moving the amount section to the front changes only the display order. The export must
    // follow that order and must leave out the hidden key column.
    grid->horizontalHeader()->moveSection(
        grid->horizontalHeader()->visualIndex(grid->columnIndex(QStringLiteral("dxDBGrid1kol"))), 0);
    // Export must not move the dataset's cursor; it is still at record 1 afterwards.
    db.rachet.moveTo(1);

    const platform::ui::GridExport out = grid->exportData();
    QCOMPARE(out.captions,
             (QStringList{QStringLiteral("Кол-во"), QStringLiteral("Удобрение"), QStringLiteral("Код")}));
    QCOMPARE(out.rows.size(), 3);
    // Rows carry raw values, not display texts: a double, a QString and a long long. Row 2 gives
    // null for the empty amount and for the name without a match.
    QCOMPARE(out.rows[0], (QVariantList{210.1476, QStringLiteral("Калиевая селитра"), 1LL}));
    QCOMPARE(out.rows[1], (QVariantList{0.5, QStringLiteral("Сульфат магния"), 2LL}));
    QCOMPARE(out.rows[0][0].typeId(), int(QMetaType::Double));
    QCOMPARE(out.rows[0][1].typeId(), int(QMetaType::QString));
    QVERIFY(out.rows[2][0].isNull());
    QVERIFY(out.rows[2][1].isNull());
    QCOMPARE(db.rachet.recNo(), 1);
}

void TestDBGrid::cutCellShowsWholeInItsTooltip_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    // With spare 0 the column is exactly wide enough for the whole text, and -1 cuts the text by
    // one pixel. An empty cell never gets a tooltip, however narrow it is.
    QTest::addColumn<int>("spare");  // pixels beyond the width that shows the text whole
    QTest::addColumn<bool>("tip");
    QTest::newRow("number with room to spare") << 0 << "dxDBGrid1kol" << 20 << false;
    QTest::newRow("number that just fits") << 0 << "dxDBGrid1kol" << 0 << false;
    QTest::newRow("number a pixel too wide") << 0 << "dxDBGrid1kol" << -1 << true;
    QTest::newRow("name that just fits") << 0 << "dxDBGrid1name_udobra" << 0 << false;
    QTest::newRow("name far too long") << 0 << "dxDBGrid1name_udobra" << -60 << true;
    QTest::newRow("empty cell") << 2 << "dxDBGrid1kol" << -5 << false;
}

void TestDBGrid::cutCellShowsWholeInItsTooltip() {
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(int, spare);
    QFETCH(bool, tip);
    Db db;
    auto grid = solutionGrid(db);
    const QString text = shown(*grid, row, column);
    // The width is set before the grid is shown, so the first layout already uses it.
    grid->setColumnWidth(grid->columnIndex(column), wholeWidth(*grid, text) + spare);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    const QRect rect = grid->visualRect(cell(*grid, row, column));
    // A cut cell's tooltip is its whole display text. A cell whose text fits shows no tooltip.
    QCOMPARE(tooltipAt(grid->viewport(), rect.center()), tip ? text : QString());
    // A point of the grid without a cell shows none.
    QCOMPARE(
        tooltipAt(grid->viewport(), QPoint(grid->viewport()->width() - 2, grid->viewport()->height() - 2)),
        QString());
}

void TestDBGrid::cutCaptionShowsWholeInItsTooltip_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("tip");
    QTest::newRow("wide column") << 200 << false;
    // A 20-pixel column cuts the caption, so the header's tooltip shows it whole. A 200-pixel
    // column shows no tooltip.
    QTest::newRow("narrow column") << 20 << true;
}

void TestDBGrid::cutCaptionShowsWholeInItsTooltip() {
    QFETCH(int, width);
    QFETCH(bool, tip);
    Db db;
    auto grid = solutionGrid(db);
    const int kol = grid->columnIndex(QStringLiteral("dxDBGrid1kol"));
    grid->setColumnWidth(kol, width);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    QHeaderView* header = grid->horizontalHeader();
    // The point is the middle of the amount section, in the header viewport's coordinates.
    const QPoint at(header->sectionViewportPosition(kol) + width / 2, header->height() / 2);
    QCOMPARE(tooltipAt(header->viewport(), at), tip ? QStringLiteral("Кол-во") : QString());
}

// The test main runs with a comma decimal locale, which the expected texts and the "dot in a comma
// locale" refusal depend on.
VELMORA_GUI_TEST_MAIN_WITH(TestDBGrid, testing_support::useCommaLocale)
#include "tst_DBGrid.moc"
