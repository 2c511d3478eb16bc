// Outer sizes of windows. The offscreen platform frames a shown window with 2 pixels on each side
// and reports it at once; a hidden window has no frame to report, as under a window manager.
#include <QWindow>
#include <QtTest>

#include "platform/ui/WindowGeometry.h"

using namespace platform::ui;

namespace {

QSize outer(const QWidget& w) { return {outerWidth(&w), outerHeight(&w)}; }
QSize onScreen(const QWidget& w) { return w.windowHandle()->frameGeometry().size(); }

// As the layout file gives them: height first, then width.
void setOuter(QWidget& w, const QSize& s) {
    setOuterHeight(&w, s.height());
    setOuterWidth(&w, s.width());
}

}  // namespace

class tst_WindowGeometry : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void hiddenWindowKeepsItsFrame();
    void maximizedWindowStaysMaximized_data();
    void maximizedWindowStaysMaximized();
};

void tst_WindowGeometry::hiddenWindowKeepsItsFrame() {
    QWidget w;
    setOuter(w, {500, 400});
    QCOMPARE(outer(w), QSize(500, 400));  // never shown: reads back as given
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_COMPARE(onScreen(w), QSize(500, 400));
    w.hide();
    // Measured and sized with the frame it had on screen, though hidden windows have none.
    QCOMPARE(outer(w), QSize(500, 400));
    setOuter(w, {600, 450});
    QCOMPARE(outer(w), QSize(600, 450));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(onScreen(w), QSize(600, 450));
    QCOMPARE(outer(w), QSize(600, 450));
}

void tst_WindowGeometry::maximizedWindowStaysMaximized_data() {
    QTest::addColumn<bool>("hidden");
    QTest::newRow("shown") << false;
    QTest::newRow("hidden") << true;
}

void tst_WindowGeometry::maximizedWindowStaysMaximized() {
    QFETCH(bool, hidden);
    QWidget w;
    setOuter(w, {500, 400});
    w.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.isMaximized());
    const QRect maximized = w.geometry();
    const QSize maximizedOuter = outer(w);
    if (hidden) w.hide();

    // The size given is the one it takes when restored; until then it stays as it is.
    setOuter(w, {350, 300});
    QVERIFY(w.isMaximized());
    QCOMPARE(w.geometry(), maximized);
    QCOMPARE(outer(w), hidden ? QSize(350, 300) : maximizedOuter);
    if (hidden) {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.isMaximized());
        QCOMPARE(w.geometry(), maximized);
    }
    w.showNormal();
    QTRY_VERIFY(!w.isMaximized());
    QTRY_COMPARE(onScreen(w), QSize(350, 300));
}

QTEST_MAIN(tst_WindowGeometry)
#include "tst_WindowGeometry.moc"
