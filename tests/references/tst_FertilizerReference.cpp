// The fertilizer reference: search, sort, counts, the split view, posting a pending fertilizer
// from the composition side, and the earlier editions' layouts.
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitterHandle>
#include <QtTest>
#include <algorithm>

#include "calculator/Unit4.h"
#include "platform/ui/Splitter.h"
#include "references/U_converter.h"
#include "references/Unit2.h"
#include "shell/Unit1.h"
#include "tests/references/ReferenceFixture.h"
#include "tests/support/GuiTestMain.h"

using platform::db::Dataset;
using platform::ui::DBGrid;
using platform::ui::DBNavigator;
using platform::ui::SortMark;
using ref_test::Answers;
using ref_test::child;
using ref_test::Started;
using testing_support::TestDir;

namespace {

// Two elements and six fertilizers, of which only the first three have composition rows. The names
// mix letter case and include a percent sign and an underscore for the search tests.
const char* const kFertilizers = R"sql(
INSERT INTO T_element (id_element, Smallname_element, fullname_element, kof, id_kof) VALUES
  (1, 'N', 'Азот', 0, NULL), (2, 'K', 'Калий', 0, NULL);
INSERT INTO t_udobra (id_udobra, name_udobra) VALUES
  (1, 'Сульфат магния'), (2, 'Калиевая селитра'), (3, 'Аммиачная СЕЛИТРА'), (4, '100% гумат'),
  (5, 'Бор_хелат'), (6, 'Мочевина');
INSERT INTO T_sostav_udobra (id_element, id_udobra, kol_element) VALUES
  (2, 1, 10), (1, 2, 13.8), (2, 2, 38.3), (1, 3, 34.4);
)sql";

// The names in insertion order, which the grid shows before any sort is applied.
const QStringList kQueryOrder{"Сульфат магния", "Калиевая селитра", "Аммиачная СЕЛИТРА",
                              "100% гумат",     "Бор_хелат",        "Мочевина"};

// Opens the fertilizer reference through the main window's RzButton1 in the chosen edition (1.0 by
// default) and keeps form2 for the tests.
struct Fertilizers : Started {
    explicit Fertilizers(const editions::Edition& edition = editions::Edition::v1_0())
        : Started(TestDir::Base::Empty, QString::fromUtf8(kFertilizers), edition) {
        QTest::mouseClick(child<QPushButton>(program->form1(), "RzButton1"), Qt::LeftButton);
        form = program->form2();
        QCoreApplication::processEvents();  // the layout settles as it would before anyone clicks
    }
    // The texts of the name column, in the grid's current order.
    QStringList names() { return ref_test::columnTexts(child<DBGrid>(form, "dxDBGrid2"), 0); }
    // The calculator window's count label, which follows the fertilizer list's filter.
    QString calculatorCount() { return child<QLabel>(program->form4(), "Label6")->text(); }
    // Counts base rows with exactly this name, so a name that is typed but not posted counts 0.
    int namedInBase(const QString& name) {
        return dir.scalar(QStringLiteral("select count(*) from t_udobra where name_udobra = '%1'").arg(name))
            .toInt();
    }
    TForm2* form = nullptr;
};

// Selecting all and pressing Backspace once empties the box in a single change.
void clearText(QLineEdit* edit) {
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
}

// A new fertilizer row with a typed, not yet posted name.
void startFertilizer(Fertilizers& f, const QString& name) {
    // Insert on the fertilizer navigator opens a new row, and the name is typed into its current
    // cell; nothing is posted.
    ref_test::press(child<DBNavigator>(f.form, "DBNavigator2")->button(DBNavigator::Button::Insert));
    ref_test::typeIntoCell(child<DBGrid>(f.form, "dxDBGrid2"), name);
}

// Records the layout requests that reach the given widgets.
class LayoutRequests : public QObject {
  public:
    explicit LayoutRequests(std::vector<QWidget*> watched) : m_watched(std::move(watched)) {
        // The filter is installed on the whole application because layout requests are sent to the
        // widgets themselves; only widgets in watched are recorded.
        QCoreApplication::instance()->installEventFilter(this);
    }
    // The destructor removes the filter, so recording stops when the object leaves its scope;
    // newCountLeavesLayoutAlone uses this to bound each round.
    ~LayoutRequests() override { QCoreApplication::instance()->removeEventFilter(this); }
    // Copying is disabled, so each object installs its filter once in the constructor and removes
    // it once in the destructor.
    LayoutRequests(const LayoutRequests&) = delete;
    LayoutRequests& operator=(const LayoutRequests&) = delete;
    QStringList seen;  // objectNames of the widgets that got one

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest &&
            std::find(m_watched.begin(), m_watched.end(), watched) != m_watched.end())
            seen << watched->objectName();
        // Returning false lets every event go on to its target; the filter only observes.
        return false;
    }

  private:
    std::vector<QWidget*> m_watched;
};

QStringList layoutLines(const TestDir& dir) {
    QFile file(dir.file(QStringLiteral("size.ini")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The file is split on CRLF. A missing or unreadable file gives an empty list, so value(9)
    // then returns an empty string.
    return QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
}

}  // namespace

class tst_FertilizerReference : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void search_data();
    void search();
    void clearingShowsAll();
    void newCountLeavesLayoutAlone_data();
    void newCountLeavesLayoutAlone();
    void headerClicksToggleSort();
    void cycleKeepsFilterNotSort();
    void layoutFailureIsSaidAndTheWindowCloses();
    void searchBoxFollowsHalfWidth_data();
    void searchBoxFollowsHalfWidth();
    void splitPositionInLayoutFile();
    void compositionClickPostsName_data();
    void compositionClickPostsName();
    void compositionInsertPostsName_data();
    void compositionInsertPostsName();
    void earlierLayouts_data();
    void earlierLayouts();
    void secondNavigatorPostsName();
};

void tst_FertilizerReference::search_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");
    // Matching ignores case in Cyrillic text too.
    QTest::newRow("lower case finds upper")
        << "селитра" << QStringList{"Калиевая селитра", "Аммиачная СЕЛИТРА"};
    QTest::newRow("upper case finds lower")
        << "СЕЛИТРА" << QStringList{"Калиевая селитра", "Аммиачная СЕЛИТРА"};
    // % and _ match only themselves, not any text or any single character, so each finds the one
    // name that contains it.
    QTest::newRow("percent sign is literal") << "%" << QStringList{"100% гумат"};
    QTest::newRow("underscore is literal") << "_" << QStringList{"Бор_хелат"};
    // A single space matches the first four names, each of which contains a space.
    QTest::newRow("a blank filters too") << " " << kQueryOrder.mid(0, 4);
    // A quote matches nothing and raises no message.
    QTest::newRow("quote") << "'" << QStringList();
    QTest::newRow("nothing matches") << "хлорид" << QStringList();
}

void tst_FertilizerReference::search() {
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    Fertilizers f;
    // Both counts show 6 before the search.
    QCOMPARE(child<QLabel>(f.form, "Label2")->text(), QStringLiteral("6"));
    QCOMPARE(f.calculatorCount(), QStringLiteral("6"));
    Answers a;
    ref_test::typeText(child<QLineEdit>(f.form, "Edit1"), text);
    QCOMPARE(f.names(), shown);
    const QString count = QString::number(shown.size());
    QCOMPARE(child<QLabel>(f.form, "Label2")->text(), count);
    // The calculator's count follows the same filter as the list's own count.
    QCOMPARE(f.calculatorCount(), count);
    QCOMPARE(a.texts(), QStringList());
}

void tst_FertilizerReference::clearingShowsAll() {
    Fertilizers f;
    auto& list = f.tables().T_Udobra;
    ref_test::typeText(child<QLineEdit>(f.form, "Edit1"), QStringLiteral("селитра"));
    QCOMPARE(child<QLabel>(f.form, "Label2")->text(), QStringLiteral("2"));
    clearText(child<QLineEdit>(f.form, "Edit1"));
    QCOMPARE(f.names(), kQueryOrder);
    QCOMPARE(child<QLabel>(f.form, "Label2")->text(), QStringLiteral("6"));
    QCOMPARE(f.calculatorCount(), QStringLiteral("6"));
    // Only the switch goes off; the filter text waits for the next search.
    QVERIFY(!list.filtered());
    QCOMPARE(list.filter(), QStringLiteral("name_udobra like %селитра%"));
}

void tst_FertilizerReference::newCountLeavesLayoutAlone_data() {
    QTest::addColumn<QString>("edition");
    QTest::newRow("1.0") << "1.0";
    QTest::newRow("0.8") << "0.8";  // fixed panes: the calculator's count in normal type
}

// A search keystroke changes both counts; the rows that hold them must not be laid out again (on
// a large list that laid out both windows on every keystroke), and the widest count still fits.
void tst_FertilizerReference::newCountLeavesLayoutAlone() {
    QFETCH(QString, edition);
    // The 0.8 edition is used when that row asks for it; otherwise 1.0.
    Fertilizers f(edition == QStringLiteral("0.8") ? editions::Edition::v0_8() : editions::Edition::v1_0());
    // RzButton2 opens the calculator, form4, whose count label is watched along with the list's.
    QTest::mouseClick(child<QPushButton>(f.program->form1(), "RzButton2"), Qt::LeftButton);
    QLabel* counts[] = {child<QLabel>(f.form, "Label2"), child<QLabel>(f.program->form4(), "Label6")};
    // The watched widgets are the parents that hold each count label.
    const std::vector<QWidget*> rows{counts[0]->parentWidget(), counts[1]->parentWidget()};
    // The windows just shown are laid out over a few rounds of events.
    for (int round = 0; round < 20; ++round) {
        LayoutRequests settling(rows);
        QCoreApplication::processEvents();
        if (settling.seen.isEmpty()) break;
    }
    const QRect before[] = {counts[0]->geometry(), counts[1]->geometry()};
    {
        LayoutRequests requests(rows);
        QLineEdit* search = child<QLineEdit>(f.form, "Edit1");
        ref_test::typeText(search, QStringLiteral("селитра"));
        QCoreApplication::processEvents();
        QCOMPARE(counts[0]->text(), QStringLiteral("2"));
        clearText(search);
        QCoreApplication::processEvents();
        QCOMPARE(counts[1]->text(), QStringLiteral("6"));
        // Filtering and clearing change both counts without any layout request reaching the
        // parents.
        QCOMPARE(requests.seen, QStringList());
    }
    for (int i = 0; i < 2; ++i) {
        // Each count label keeps the geometry it had before typing.
        QCOMPARE(counts[i]->geometry(), before[i]);
        const QFontMetrics metrics(counts[i]->font());
        // Ten copies of each digit must fit within each label's contents rect, so a count of up to
        // ten digits shows in full without a resize.
        for (char16_t digit = u'0'; digit <= u'9'; ++digit)
            QVERIFY2(
                metrics.horizontalAdvance(QString(10, QChar(digit))) <= counts[i]->contentsRect().width(),
                qPrintable(counts[i]->objectName()));
    }
}

void tst_FertilizerReference::headerClicksToggleSort() {
    Fertilizers f;
    auto* grid = child<DBGrid>(f.form, "dxDBGrid2");
    // The name column starts marked Up, although the rows are still in query order.
    QCOMPARE(grid->sortMark(0), SortMark::Up);
    const QStringList ascending{"100% гумат",       "Аммиачная СЕЛИТРА", "Бор_хелат",
                                "Калиевая селитра", "Мочевина",          "Сульфат магния"};
    const QStringList descending(ascending.rbegin(), ascending.rend());

    // The first click sorts ascending and sets the mark to Down; each further click reverses both
    // the order and the mark.
    ref_test::clickHeader(grid, 0);
    QCOMPARE(f.names(), ascending);
    QCOMPARE(grid->sortMark(0), SortMark::Down);
    ref_test::clickHeader(grid, 0);
    QCOMPARE(f.names(), descending);
    QCOMPARE(grid->sortMark(0), SortMark::Up);
    ref_test::clickHeader(grid, 0);
    QCOMPARE(f.names(), ascending);
    // Sorting leaves the count at 6.
    QCOMPARE(child<QLabel>(f.form, "Label2")->text(), QStringLiteral("6"));
}

void tst_FertilizerReference::cycleKeepsFilterNotSort() {
    Fertilizers f;
    ref_test::typeText(child<QLineEdit>(f.form, "Edit1"), QStringLiteral("селитра"));
    ref_test::clickHeader(child<DBGrid>(f.form, "dxDBGrid2"), 0);
    // With the filter and an ascending sort together, two names show in ascending order.
    QCOMPARE(f.names(), (QStringList{"Аммиачная СЕЛИТРА", "Калиевая селитра"}));
    Answers a;
    // Closing the reference runs its close cycle without any message and leaves the dataset open.
    QVERIFY(f.form->close());
    QCOMPARE(a.texts(), QStringList());
    QVERIFY(f.tables().T_Udobra.isOpen());
    // Back in the query's order, still filtered, the mark as it was.
    QCOMPARE(f.names(), (QStringList{"Калиевая селитра", "Аммиачная СЕЛИТРА"}));
    QCOMPARE(child<DBGrid>(f.form, "dxDBGrid2")->sortMark(0), SortMark::Down);
    QCOMPARE(child<QLabel>(f.form, "Label2")->text(), QStringLiteral("2"));
    QCOMPARE(f.calculatorCount(), QStringLiteral("2"));
    // RzButton1 shows the same window again, with the search text kept.
    QTest::mouseClick(child<QPushButton>(f.program->form1(), "RzButton1"), Qt::LeftButton);
    QVERIFY(f.form->isVisible());
    QCOMPARE(child<QLineEdit>(f.form, "Edit1")->text(), QStringLiteral("селитра"));
    // The next click goes on from the kept mark.
    ref_test::clickHeader(child<DBGrid>(f.form, "dxDBGrid2"), 0);
    QCOMPARE(f.names(), (QStringList{"Калиевая селитра", "Аммиачная СЕЛИТРА"}));
    QCOMPARE(child<DBGrid>(f.form, "dxDBGrid2")->sortMark(0), SortMark::Up);
}

void tst_FertilizerReference::layoutFailureIsSaidAndTheWindowCloses() {
    Fertilizers f;
    // A header click first, so there is a sort state for the close to save.
    ref_test::clickHeader(child<DBGrid>(f.form, "dxDBGrid2"), 0);
    QVERIFY(QFile::remove(f.dir.file(QStringLiteral("size.ini"))));
    // A directory named size.ini makes writing the layout file fail.
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("size.ini")));
    Answers a;
    QVERIFY(f.form->close());
    QCOMPARE(a.asked.size(), 1);
    // The message names the file, and the window still hides.
    QVERIFY2(a.asked[0].text.contains(QStringLiteral("size.ini")), qPrintable(a.asked[0].text));
    QVERIFY(!f.form->isVisible());
}

void tst_FertilizerReference::searchBoxFollowsHalfWidth_data() {
    QTest::addColumn<int>("change");
    QTest::newRow("wider") << 250;
    QTest::newRow("narrower") << -40;
    QTest::newRow("one pixel more") << 1;
}

// Edit1's width is half of GroupBox1's width less 90; for example, a GroupBox1 400 wide gives 200
// − 90 = 110.
void tst_FertilizerReference::searchBoxFollowsHalfWidth() {
    QFETCH(int, change);
    Fertilizers f;
    TForm2* form = f.form;
    QCOMPARE(child<QLineEdit>(form, "Edit1")->width(), child<QGroupBox>(form, "GroupBox1")->width() / 2 - 90);
    QWidget* right = child<QFrame>(form, "RzPanel1");
    // The width of RzPanel1, the composition pane, is taken before the resize.
    const int rightBefore = right->width();
    const int leftBefore = child<QGroupBox>(form, "GroupBox3")->width();
    // Changes of 250, -40 and 1 pixel cover widening, narrowing and an odd width, where the
    // integer halving rounds down.
    form->resize(form->width() + change, form->height());
    QCoreApplication::processEvents();
    QCOMPARE(child<QLineEdit>(form, "Edit1")->width(), child<QGroupBox>(form, "GroupBox1")->width() / 2 - 90);
    // The composition pane keeps its width; the fertilizer pane takes the difference.
    QCOMPARE(right->width(), rightBefore);
    // The whole change in window width goes to GroupBox3, the fertilizer pane.
    QCOMPARE(child<QGroupBox>(form, "GroupBox3")->width() - leftBefore, change);
}

void tst_FertilizerReference::splitPositionInLayoutFile() {
    Fertilizers f;
    // size.ini was created with its defaults at start-up and applied when the window opened.
    QCOMPARE(layoutLines(f.dir).value(9), QStringLiteral("230"));
    QCOMPARE(child<QGroupBox>(f.form, "GroupBox3")->width(), 230);
    QCOMPARE(f.form->splitterPosition(), 230);

    // Handle 1 is the bar between the two panes.
    QSplitterHandle* bar = child<platform::ui::Splitter>(f.form, "RzSplitter1")->handle(1);
    const QPoint middle = bar->rect().center();
    // Dragging the bar 40 pixels to the right moves the split from 230 to 270.
    QTest::mousePress(bar, Qt::LeftButton, {}, middle);
    QTest::mouseMove(bar, middle + QPoint(40, 0));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, middle + QPoint(40, 0));
    QCOMPARE(f.form->splitterPosition(), 270);
    QVERIFY(f.form->close());
    // Closing the window writes the new position to the same line of the file.
    QCOMPARE(layoutLines(f.dir).value(9), QStringLiteral("270"));
}

void tst_FertilizerReference::compositionClickPostsName_data() {
    QTest::addColumn<bool>("newFertilizer");
    QTest::newRow("new fertilizer, empty composition") << true;
    QTest::newRow("renamed fertilizer, click on a composition row") << false;
}

void tst_FertilizerReference::compositionClickPostsName() {
    QFETCH(bool, newFertilizer);
    Fertilizers f;
    QVERIFY(ref_test::activate(f.form));
    const QString name = QStringLiteral("Нитрат кальция");
    if (newFertilizer)
        startFertilizer(f, name);
    else
        ref_test::typeIntoCell(child<DBGrid>(f.form, "dxDBGrid2"),
                               name);  // over "Сульфат магния", the current row
    // The typed name is not yet posted, so the base has no row with it.
    QCOMPARE(f.namedInBase(name), 0);

    auto* composition = child<DBGrid>(f.form, "dxDBGrid1");
    // syncNow brings the composition grid up to date with the fertilizer that is now current.
    composition->syncNow();
    if (newFertilizer) {
        QCOMPARE(composition->model()->rowCount(), 0);
        // A new fertilizer has no composition rows, so the click lands on empty viewport space; it
        // still posts the name.
        QTest::mouseClick(composition->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    } else {
        QCOMPARE(composition->model()->rowCount(), 1);
        // Сульфат магния has one composition row, and clicking its second cell posts the rename.
        ref_test::clickCell(composition, 0, 1);
    }
    QCOMPARE(f.namedInBase(name), 1);
    // Both paths end with the fertilizer dataset browsing and the name stored in the base.
    QCOMPARE(f.tables().T_Udobra.state(), Dataset::State::Browse);
    const int fertilizers = f.dir.scalar(QStringLiteral("select count(*) from t_udobra")).toInt();
    // A new fertilizer adds a seventh row, while a rename keeps six.
    QCOMPARE(fertilizers, newFertilizer ? 7 : 6);
}

void tst_FertilizerReference::compositionInsertPostsName_data() {
    QTest::addColumn<bool>("pending");
    QTest::newRow("a name pending") << true;
    QTest::newRow("nothing pending") << false;
}

void tst_FertilizerReference::compositionInsertPostsName() {
    QFETCH(bool, pending);
    Fertilizers f;
    QVERIFY(ref_test::activate(f.form));
    const QString name = QStringLiteral("Нитрат кальция");
    if (pending) startFertilizer(f, name);
    // Insert on the composition navigator, DBNavigator4, posts any pending fertilizer name before
    // the composition row opens.
    ref_test::press(child<DBNavigator>(f.form, "DBNavigator4")->button(DBNavigator::Button::Insert));
    QCOMPARE(f.namedInBase(name), pending ? 1 : 0);
    QCOMPARE(f.dir.scalar(QStringLiteral("select count(*) from t_udobra")).toInt(), pending ? 7 : 6);
    auto& list = f.tables().T_Udobra;
    auto& composition = f.tables().T_Sostav_Udobra;
    QCOMPARE(list.state(), Dataset::State::Browse);
    // The fertilizer dataset is back to browsing, and the composition dataset holds the new,
    // unposted row.
    QCOMPARE(composition.state(), Dataset::State::Insert);
    // The new composition row belongs to the fertilizer now current.
    QCOMPARE(composition.asInteger(QStringLiteral("id_udobra")), list.asInteger(QStringLiteral("id_udobra")));
}

void tst_FertilizerReference::earlierLayouts_data() {
    QTest::addColumn<QString>("edition");
    QTest::newRow("0.8") << "0.8";
    QTest::newRow("0.7") << "0.7";
}

void tst_FertilizerReference::earlierLayouts() {
    QFETCH(QString, edition);
    const bool v07 = edition == QStringLiteral("0.7");
    // Both earlier editions start from the same fertilizer data, each in its own layout.
    Fertilizers f(v07 ? editions::Edition::v0_7() : editions::Edition::v0_8());
    TForm2* form = f.form;
    QVERIFY(form->isVisible());
    // Fixed size 429×503 and no splitter, unlike 1.0.
    QCOMPARE(form->size(), QSize(429, 503));
    QVERIFY(!form->findChild<platform::ui::Splitter*>());
    // The two panes share the width equally, whatever it is.
    for (int width : {429, 700}) {
        form->resize(width, form->height());
        QCoreApplication::processEvents();
        // The two panes may differ by one pixel, since an odd width cannot be split evenly.
        QVERIFY(qAbs(child<QGroupBox>(form, "GroupBox3")->width() -
                     child<QFrame>(form, "RzPanel1")->width()) <= 1);
        QCOMPARE(child<QLineEdit>(form, "Edit1")->width(),
                 child<QGroupBox>(form, "GroupBox1")->width() / 2 - 90);
    }
    // Too narrow for half the width less 90: the search box keeps a usable width.
    form->resize(150, form->height());
    QCoreApplication::processEvents();
    // At width 150, half of GroupBox1's width less 90 is zero or less.
    QVERIFY(child<QGroupBox>(form, "GroupBox1")->width() / 2 - 90 <= 0);
    // In that case the search box keeps a width of 30.
    QCOMPARE(child<QLineEdit>(form, "Edit1")->width(), 30);
    // Button1 shows only in 0.8, and in either edition it is not in bold.
    QCOMPARE(child<QPushButton>(form, "Button1")->isVisible(), !v07);
    QVERIFY(!child<QPushButton>(form, "Button1")->font().bold());
    // DBNavigator3 shows only in 0.7, and only 0.7 has no converter window at all.
    QCOMPARE(child<DBNavigator>(form, "DBNavigator3")->isVisible(), v07);
    QCOMPARE(f.program->converter() == nullptr, v07);
}

void tst_FertilizerReference::secondNavigatorPostsName() {
    // Only the 0.7 edition shows DBNavigator3, the second composition navigator.
    Fertilizers f(editions::Edition::v0_7());
    QVERIFY(ref_test::activate(f.form));
    startFertilizer(f, QStringLiteral("Нитрат кальция"));
    // Its Insert posts the pending name, as DBNavigator4 does in 1.0, and opens a composition row.
    ref_test::press(child<DBNavigator>(f.form, "DBNavigator3")->button(DBNavigator::Button::Insert));
    QCOMPARE(f.namedInBase(QStringLiteral("Нитрат кальция")), 1);
    QCOMPARE(f.tables().T_Sostav_Udobra.state(), Dataset::State::Insert);
}

VELMORA_GUI_TEST_MAIN(tst_FertilizerReference)
#include "tst_FertilizerReference.moc"
