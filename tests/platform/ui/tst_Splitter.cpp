/*
 * Tests a splitter whose position can be set before its window gives it a real size. The position
 * is kept until the window is shown, and then it is applied. setFixedPane chooses which pane keeps
 * its size when the splitter grows. With a bar of 6 in a 400-pixel window and a position of 150,
 * the panes start at 150 and 244. When the window grows to 500, a fixed first pane stays at 150,
 * while a fixed second pane stays at 244, which moves the position to 500 - 6 - 244 = 250.
 */
#include <QVBoxLayout>
#include <QtTest>

#include "platform/ui/Splitter.h"
#include "tests/platform/ui/UiFixture.h"

using platform::ui::Splitter;

class TestSplitter : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void positionSetWhileHiddenIsKeptAndApplied_data();
    void positionSetWhileHiddenIsKeptAndApplied();
    void positionSetOnScreen();
};

void TestSplitter::positionSetWhileHiddenIsKeptAndApplied_data() {
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<Splitter::Pane>("fixed");
    QTest::addColumn<int>("positionAfterGrowing");  // by 100 pixels
    QTest::newRow("left pane fixed") << Qt::Horizontal << Splitter::Pane::First << 150;
    QTest::newRow("right pane fixed") << Qt::Horizontal << Splitter::Pane::Second << 250;
    QTest::newRow("top pane fixed") << Qt::Vertical << Splitter::Pane::First << 150;
    QTest::newRow("bottom pane fixed") << Qt::Vertical << Splitter::Pane::Second << 250;
}

void TestSplitter::positionSetWhileHiddenIsKeptAndApplied() {
    QFETCH(Qt::Orientation, orientation);
    QFETCH(Splitter::Pane, fixed);
    QFETCH(int, positionAfterGrowing);
    // As in a window: the splitter gets its size from the layout only when the window is shown.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The splitter is created without a parent and is given one when the layout is added to the
    // window.
    auto* splitter = new Splitter(orientation);
    splitter->setObjectName(QStringLiteral("RzSplitter1"));
    splitter->addWidget(new QWidget);
    splitter->addWidget(new QWidget);
    splitter->setBarWidth(6);
    splitter->setFixedPane(fixed);
    layout->addWidget(splitter);
    window.resize(400, 400);

    // Set while hidden, the position reads back at once, before any size is known.
    splitter->setPosition(150);
    QCOMPARE(splitter->position(), 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(splitter->position(), 150);
    QCOMPARE(splitter->sizes(), (QList<int>{150, 400 - 6 - 150}));

    // The window grows by 100 only along the splitter's orientation.
    window.resize(orientation == Qt::Horizontal ? QSize(500, 400) : QSize(400, 500));
    QTRY_COMPARE(splitter->position(), positionAfterGrowing);
    QCOMPARE(splitter->sizes().at(1), 500 - 6 - positionAfterGrowing);

    // Hidden again and set again: kept until shown, whatever size the window comes back with.
    window.hide();
    // While hidden, the new position waits to be applied. After the resize to 600, the panes come
    // back as 120 and 600 - 6 - 120 = 474.
    splitter->setPosition(120);
    QCOMPARE(splitter->position(), 120);
    window.resize(600, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(splitter->sizes().at(0), 120);
    QCOMPARE(splitter->sizes().at(1), 600 - 6 - 120);
}

void TestSplitter::positionSetOnScreen() {
    QWidget window;
    auto* splitter = new Splitter(&window);
    splitter->addWidget(new QWidget);
    splitter->addWidget(new QWidget);
    // This splitter is not in a layout, so its size is fixed here before it is shown.
    splitter->setGeometry(0, 0, 300, 100);
    window.resize(300, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // On a shown splitter the position applies at once, with no waiting.
    splitter->setPosition(40);
    QCOMPARE(splitter->position(), 40);
    QCOMPARE(splitter->sizes().at(0), 40);
}

VELMORA_GUI_TEST_MAIN_WITH(TestSplitter, testing_support::useCommaLocale)
#include "tst_Splitter.moc"
