/*
 * Tests a navigator bar with insert, delete and post buttons bound to the t_rachet data source.
 * Message boxes are answered from Answers: its script gives the reply and asked records each
 * question. The tests check that delete asks for confirmation and acts only on OK, and that
 * clicked is emitted after the button's action has run. They also check that the enabled buttons
 * follow the dataset state, that the buttons split the bar evenly, and that post saves a value
 * still being typed in a grid cell.
 */
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "tests/platform/ui/UiFixture.h"

using platform::db::Dataset;
using platform::ui::DBNavigator;
using ui_test::Answers;
using ui_test::Db;
using Button = DBNavigator::Button;

namespace {

// Buttons are looked up by their object names "insert", "delete" and "post".
QAbstractButton* find(DBNavigator& nav, const char* name) {
    return nav.findChild<QAbstractButton*>(QString::fromLatin1(name));
}

void press(DBNavigator& nav, const char* name) {
    QAbstractButton* b = find(nav, name);
    QVERIFY(b);
    // The click goes to the button's centre, so it lands inside the button whatever its size.
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

// Names are joined in a fixed order, so the result can be compared as a string. It is empty when
// no button is enabled.
QString enabledButtons(DBNavigator& nav) {
    QStringList on;
    for (const char* name : {"insert", "delete", "post"})
        if (find(nav, name)->isEnabled()) on << QString::fromLatin1(name);
    return on.join(QLatin1Char(','));
}

}  // namespace

class TestDBNavigator : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void deleteAsksAndDeletesOnlyOnOk_data();
    void deleteAsksAndDeletesOnlyOnOk();
    void insertStartsARowBeforeClickedIsEmitted();
    void postIsEnabledOnlyWhileEditing();
    void buttonsFollowTheDataset_data();
    void buttonsFollowTheDataset();
    void buttonsFillTheNavigator_data();
    void buttonsFillTheNavigator();
    void postTakesWhatIsTypedInAGridCell();
};

// With 3 rows at the start, OK leaves 2 and Cancel keeps all 3.
void TestDBNavigator::deleteAsksAndDeletesOnlyOnOk_data() {
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<int>("rows");
    QTest::newRow("OK") << QMessageBox::Ok << 2;
    QTest::newRow("Cancel") << QMessageBox::Cancel << 3;
}

void TestDBNavigator::deleteAsksAndDeletesOnlyOnOk() {
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(int, rows);
    Db db;
    Answers answers;
    answers.script << answer;
    DBNavigator nav;
    nav.setObjectName(QStringLiteral("DBNavigator2"));
    nav.setDataSource(&db.rachetSource);
    // 108 x 18 is the same size used for three buttons in buttonsFillTheNavigator.
    nav.resize(108, 18);
    nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nav));
    db.rachet.moveTo(1);
    QList<std::pair<Button, int>> seen;  // button, rows at the time
    // The row count is recorded when clicked arrives. For OK it reads 2, so the signal comes after
    // the delete. For Cancel it reads 3, and the signal is still emitted.
    connect(&nav, &DBNavigator::clicked, &nav, [&](Button b) {
        seen << std::pair{b, db.rachet.recordCount()};
    });

    press(nav, "delete");
    QCOMPARE(answers.asked.size(), 1);
    QCOMPARE(answers.asked.first().text, QStringLiteral("Delete record?"));
    QCOMPARE(answers.asked.first().caption, QStringLiteral("Confirm"));
    // Exactly one question is asked, with OK and Cancel as its only buttons.
    QCOMPARE(answers.asked.first().buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(db.rachet.recordCount(), rows);
    QCOMPARE(db.dir.scalar(QStringLiteral("SELECT count(*) FROM t_rachet")).toInt(), rows);
    QCOMPARE(db.dir.scalar(QStringLiteral("SELECT count(*) FROM t_rachet WHERE id_rachet = 2")).toInt(),
             rows - 2);
    QCOMPARE(seen, (QList<std::pair<Button, int>>{{Button::Delete, rows}}));
}

void TestDBNavigator::insertStartsARowBeforeClickedIsEmitted() {
    Db db;
    Answers answers;
    DBNavigator nav;
    nav.setDataSource(&db.rachetSource);
    nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nav));
    QList<Dataset::State> stateAtClick;
    // The handler runs inside the click, so it sees the dataset as insert left it.
    connect(&nav, &DBNavigator::clicked, &nav, [&](Button b) {
        QCOMPARE(b, Button::Insert);
        stateAtClick << db.rachet.state();
    });
    press(nav, "insert");
    // The state is Insert at the moment of the click, so insert runs before clicked is emitted.
    QCOMPARE(stateAtClick, QList<Dataset::State>{Dataset::State::Insert});
    // The 3 fixture rows plus the new one make 4.
    QCOMPARE(db.rachet.recordCount(), 4);
    QVERIFY(find(nav, "post")->isEnabled());
    QVERIFY(answers.asked.isEmpty());
}

void TestDBNavigator::postIsEnabledOnlyWhileEditing() {
    Db db;
    DBNavigator nav;
    nav.setDataSource(&db.rachetSource);
    nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nav));
    QVERIFY(!find(nav, "post")->isEnabled());

    db.rachet.edit();
    db.rachet.setValue(QStringLiteral("kol"), 7.5);
    // QTRY is used because the button may be enabled only after later events are processed.
    QTRY_VERIFY(find(nav, "post")->isEnabled());
    QSignalSpy clicked(&nav, &DBNavigator::clicked);
    press(nav, "post");
    QCOMPARE(db.dir.scalar(QStringLiteral("SELECT kol FROM t_rachet WHERE id_rachet = 1")), QVariant(7.5));
    QCOMPARE(db.rachet.state(), Dataset::State::Browse);
    QVERIFY(!find(nav, "post")->isEnabled());
    QCOMPARE(clicked.count(), 1);
    // Post emits clicked once, carrying Button::Post. By then the value is saved and the dataset
    // is back in Browse.
    QCOMPARE(clicked.first().first().value<Button>(), Button::Post);
}

// Delete needs a current row, post needs edit or insert mode, and a closed dataset enables
// nothing.
void TestDBNavigator::buttonsFollowTheDataset_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("enabled");
    QTest::newRow("rows") << "rows"
                          << "insert,delete";
    QTest::newRow("editing") << "editing"
                             << "insert,delete,post";
    QTest::newRow("inserting") << "inserting"
                               << "insert,delete,post";
    QTest::newRow("nothing to show") << "empty"
                                     << "insert";
    QTest::newRow("closed") << "closed"
                            << "";
}

void TestDBNavigator::buttonsFollowTheDataset() {
    QFETCH(QString, situation);
    QFETCH(QString, enabled);
    Db db;
    DBNavigator nav;
    nav.setDataSource(&db.rachetSource);
    if (situation == QLatin1String("editing")) db.rachet.edit();
    if (situation == QLatin1String("inserting")) db.rachet.insert();
    if (situation == QLatin1String("empty")) {
        // No row has id_rachet 999, so the open dataset shows nothing.
        db.rachet.setFilter(QStringLiteral("id_rachet=999"));
        db.rachet.setFiltered(true);
    }
    if (situation == QLatin1String("closed")) db.rachet.close();
    // The widget is never shown and no events are processed, so syncNow is what applies the
    // dataset state to the buttons.
    nav.syncNow();
    QCOMPARE(enabledButtons(nav), enabled);
}

void TestDBNavigator::buttonsFillTheNavigator_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<Button>>("buttons");
    QTest::addColumn<QStringList>("hints");
    // Each button's share of the width: 108 / 3 = 36, 44 / 1 = 44, 60 / 2 = 30.
    QTest::newRow("three in 108 x 18")
        << QSize(108, 18) << QList<Button>{Button::Insert, Button::Delete, Button::Post}
        << QStringList{"Insert record", "Delete record", "Post edit"};
    QTest::newRow("post alone in 44 x 25")
        << QSize(44, 25) << QList<Button>{Button::Post} << QStringList{"Post edit"};
    QTest::newRow("two in 60 x 20") << QSize(60, 20) << QList<Button>{Button::Insert, Button::Delete}
                                    << QStringList{"Insert record", "Delete record"};
}

void TestDBNavigator::buttonsFillTheNavigator() {
    QFETCH(QSize, size);
    QFETCH(QList<Button>, buttons);
    QFETCH(QStringList, hints);
    QWidget window;
    DBNavigator nav(&window);
    nav.setButtons(buttons);
    nav.setGeometry(QRect(QPoint(5, 5), size));
    window.resize(200, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // x adds up the button widths. Each button must start where the one before it ended, and
    // together they must fill the width exactly.
    int x = 0;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QAbstractButton* b = nav.button(buttons[i]);
        QVERIFY(b);
        QCOMPARE(b->toolTip(), hints[i]);
        QCOMPARE(b->geometry().left(), x);
        QCOMPARE(b->height(), size.height());
        // An uneven width may leave a one-pixel remainder on some buttons.
        QVERIFY(std::abs(b->width() - size.width() / int(buttons.size())) <= 1);
        x += b->width();
    }
    QCOMPARE(x, size.width());
    // Only the listed buttons are created, with no hidden extras.
    QCOMPARE(nav.findChildren<QAbstractButton*>().size(), buttons.size());
}

void TestDBNavigator::postTakesWhatIsTypedInAGridCell() {
    Db db;
    Answers answers;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new platform::ui::DBGrid(&window);
    grid->setColumns({platform::ui::GridColumn(QStringLiteral("kol"), QStringLiteral("kol"),
                                               QStringLiteral("Кол-во"), 100)});
    grid->setDataSource(&db.rachetSource);
    auto* nav = new DBNavigator(&window);
    nav->setDataSource(&db.rachetSource);
    nav->setFixedSize(108, 18);
    layout->addWidget(grid);
    layout->addWidget(nav);
    window.resize(300, 250);
    window.show();
    // The window must be active for the editor to get keyboard focus.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    auto* editor = ui_test::openEditor<QLineEdit>(*grid, grid->model()->index(0, 0));
    QVERIFY(editor);
    QTRY_COMPARE(QApplication::focusWidget(), editor);
    editor->selectAll();
    // The comma locale reads "33,5" as 33.5.
    QTest::keyClicks(editor, QStringLiteral("33,5"));
    // Typing alone puts the row into edit mode: the post button is offered.
    QAbstractButton* post = find(*nav, "post");
    QTRY_VERIFY(post->isEnabled());
    QCOMPARE(db.rachet.state(), Dataset::State::Edit);
    // No Enter: the click on the button is what ends the edit.
    QTest::mouseClick(post, Qt::LeftButton, {}, post->rect().center());
    QTRY_COMPARE(db.dir.scalar(QStringLiteral("SELECT kol FROM t_rachet WHERE id_rachet = 1")),
                 QVariant(33.5));
    QCOMPARE(db.rachet.state(), Dataset::State::Browse);
    QVERIFY(answers.asked.isEmpty());
}

VELMORA_GUI_TEST_MAIN_WITH(TestDBNavigator, testing_support::useCommaLocale)
#include "tst_DBNavigator.moc"
