// Start-up, open-all, close-all, the connection cycle and the layout file, through the real windows.
#include <QPushButton>
#include <QtTest>

#include "calculator/Unit4.h"
#include "platform/Errors.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowGeometry.h"
#include "references/Unit2.h"
#include "references/Unit3.h"
#include "shell/LayoutFile.h"
#include "shell/Program.h"
#include "shell/Unit1.h"
#include "tests/support/GuiActions.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/TestDir.h"

using testing_support::child;
using testing_support::TestDir;

namespace {

// For its lifetime, each message box is recorded as "caption: text" and answered OK. The
// destructor sets an empty answerer.
struct Messages {
    QStringList seen;
    Messages() {
        platform::ui::Application::setAnswerer([this](const QString& text, const QString& caption, auto) {
            seen << caption + QStringLiteral(": ") + text;
            return QMessageBox::Ok;
        });
    }
    ~Messages() { platform::ui::Application::setAnswerer({}); }
};

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// Returns true only when every dataset from t.all() is open, and also when there are none.
bool allOpen(schema::Tables& t) {
    for (auto* d : t.all())
        if (!d->isOpen()) return false;
    return true;
}

}  // namespace

class tst_Shell : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    }
    void startUpOpensEverything();
    void mainWindowCentredWithFertilizersFirst();
    void missingDatabaseEndsStartUp();
    void cycleReturnsToFirstRows();
    void mainWindowCloseLeavesLayoutFile();
    void badLayoutLineStillOpensTables();
    void maximizedCalculatorComesBack();
    void unwritableLayoutIsSaidOnceAndTheWindowCloses();
    void editionWithoutLayoutFile();
};

// Constructing Program opens only T_Element and T_KOF. start() opens the rest and resets
// renameMode from 1 to 0. The starter folder has no size.ini, so start() creates it with 15 lines
// and applies it: the default window-2 size 738 × 936 reaches form4.
void tst_Shell::startUpOpensEverything() {
    TestDir dir(TestDir::Base::Starter);
    Messages m;
    shell::Program p(editions::Edition::v1_0());
    QCOMPARE(p.form1()->windowTitle(), QStringLiteral("Velmora v1.0"));
    QCOMPARE(platform::ui::Application::instance()->title(), QStringLiteral("Velmora"));
    // Before the main window shows, only the element reference's tables are open.
    QVERIFY(p.tables().T_Element.isOpen() && p.tables().T_KOF.isOpen());
    QVERIFY(!p.tables().ADOTable2.isOpen());
    p.session().renameMode = 1;
    p.start();
    QVERIFY(allOpen(p.tables()));
    QCOMPARE(p.session().renameMode, 0);
    QVERIFY(m.seen.isEmpty());
    // The layout file was created with its defaults and applied.
    QCOMPARE(readFile(dir.file(QStringLiteral("size.ini"))).count("\r\n"), 15);
    QCOMPARE(p.form4()->height(), 738);
    QCOMPARE(p.form4()->width(), 936);
    QCOMPARE(p.form4()->splitterPosition(1), 577);
    QCOMPARE(p.form2()->splitterPosition(), 230);
}

// The gaps on each side of the frame are compared inside the screen's available area. The
// tolerance is the frame's extra size plus one pixel. Four Tab presses from the first focus give
// RzButton1, 2, 3 and back to 1, so the tab order cycles through these three buttons.
void tst_Shell::mainWindowCentredWithFertilizersFirst() {
    TestDir dir(TestDir::Base::Starter);
    Messages m;
    shell::Program p(editions::Edition::v1_0());
    p.start();
    TForm1* main = p.form1();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    const QRect screen = main->screen()->availableGeometry();
    const QRect frame = main->frameGeometry();
    const int left = frame.left() - screen.left(), right = screen.right() - frame.right();
    const int top = frame.top() - screen.top(), bottom = screen.bottom() - frame.bottom();
    const QString margins = QStringLiteral("%1 %2 %3 %4").arg(left).arg(right).arg(top).arg(bottom);
    // Placed before the window frame existed: the frame may tip the balance by its own size.
    const QSize extra = platform::ui::frameExtra(main);
    QVERIFY2(std::abs(left - right) <= extra.width() + 1 && std::abs(top - bottom) <= extra.height() + 1,
             qPrintable(margins));

    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    QStringList order;
    for (int i = 0; i < 4; ++i) {
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        order << focused->objectName();
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    QCOMPARE(order, (QStringList{"RzButton1", "RzButton2", "RzButton3", "RzButton1"}));
}

// Building Program throws DatabaseError, and the message names base.mdb. No base.mdb is left
// behind.
void tst_Shell::missingDatabaseEndsStartUp() {
    TestDir dir(TestDir::Base::None);
    try {
        shell::Program p(editions::Edition::v1_0());
        QFAIL("start-up went on without a database");
    } catch (const platform::DatabaseError& e) {
        QVERIFY2(e.message().contains(QStringLiteral("base.mdb")), qPrintable(e.message()));
    }
    QVERIFY(!QFile::exists(dir.file(QStringLiteral("base.mdb"))));
}

// Moving two tables off row 0 and then closing form4 runs the cycle. Afterwards every table is
// open, each non-empty one is back at recNo 0, and size.ini has been written again with its 15
// lines.
void tst_Shell::cycleReturnsToFirstRows() {
    TestDir dir(TestDir::Base::Starter);
    Messages m;
    shell::Program p(editions::Edition::v1_0());
    p.start();
    child<QPushButton>(p.form1(), "RzButton2")->click();
    QVERIFY(p.form4()->isVisible());
    p.tables().ADOTable3.moveTo(2);
    p.tables().T_Udobra.moveTo(3);
    p.form4()->close();
    QVERIFY(!p.form4()->isVisible());
    QVERIFY(allOpen(p.tables()));
    for (auto* d : p.tables().all())
        if (!d->isEmpty()) QCOMPARE(d->recNo(), 0);
    QCOMPARE(readFile(dir.file(QStringLiteral("size.ini"))).count("\r\n"), 15);
    QVERIFY(m.seen.isEmpty());
}

// Closing the main window leaves size.ini byte for byte as it was, even though form4 was resized
// to 500 × 500. It also closes ADOTable2.
void tst_Shell::mainWindowCloseLeavesLayoutFile() {
    TestDir dir(TestDir::Base::Starter);
    Messages m;
    shell::Program p(editions::Edition::v1_0());
    p.start();
    const QByteArray before = readFile(dir.file(QStringLiteral("size.ini")));
    p.form4()->resize(500, 500);
    p.form1()->close();
    QCOMPARE(readFile(dir.file(QStringLiteral("size.ini"))), before);
    QVERIFY(!p.tables().ADOTable2.isOpen());
}

void tst_Shell::badLayoutLineStillOpensTables() {
    TestDir dir(TestDir::Base::Starter);
    QFile f(dir.file(QStringLiteral("size.ini")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(
        "0\r\n0\r\n0\r\n630\r\n465\r\n603\r\n627\r\n700\r\nwide\r\n230\r\n577\r\n355\r\n258\r\n307\r\n416\r"
        "\n");
    f.close();
    Messages m;
    shell::Program p(editions::Edition::v1_0());
    p.start();
    QCOMPARE(m.seen, QStringList{QStringLiteral("Velmora: 'wide' is not a valid integer value")});
    QVERIFY(allOpen(p.tables()));
    QCOMPARE(p.form4()->height(), 700);  // applied before the bad line
    QCOMPARE(p.form4()->width(), 936);   // not applied: the bad line and after
    // A main-window button reports it too and shows its window all the same.
    child<QPushButton>(p.form1(), "RzButton3")->click();
    QCOMPARE(m.seen.size(), 2);
    QVERIFY(p.form3()->isVisible());
}

// Closing form3 writes the layout, and form4's maximized state becomes the third line's "1". After
// showNormal, clicking RzButton2 applies the file again, and form4 comes back maximized.
void tst_Shell::maximizedCalculatorComesBack() {
    TestDir dir(TestDir::Base::Starter);
    Messages m;
    shell::Program p(editions::Edition::v1_0());
    p.start();
    child<QPushButton>(p.form1(), "RzButton2")->click();
    p.form4()->showMaximized();
    child<QPushButton>(p.form1(), "RzButton3")->click();
    p.form3()->close();  // writes the layout: the calculator is maximized
    QVERIFY(readFile(dir.file(QStringLiteral("size.ini"))).startsWith("0\r\n0\r\n1\r\n"));
    p.form4()->showNormal();
    QVERIFY(!p.form4()->isMaximized());
    child<QPushButton>(p.form1(), "RzButton2")->click();
    QVERIFY(p.form4()->isMaximized());
    QVERIFY(m.seen.isEmpty());
}

// The layout is not the user's data: a layout file that cannot be written is said once, and the
// window closes all the same, through the whole cycle.
void tst_Shell::unwritableLayoutIsSaidOnceAndTheWindowCloses() {
    TestDir dir(TestDir::Base::Starter);
    Messages m;
    shell::Program p(editions::Edition::v1_0());
    p.start();
    child<QPushButton>(p.form1(), "RzButton3")->click();
    QFile::remove(dir.file(QStringLiteral("size.ini")));
    QDir().mkdir(dir.file(QStringLiteral("size.ini")));
    p.tables().T_Element.moveTo(3);
    p.form3()->close();
    QCOMPARE(m.seen.size(), 1);  // not again for the reopening, which cannot make the file either
    QVERIFY(m.seen[0].contains(QStringLiteral("size.ini")));
    QVERIFY(!p.form3()->isVisible());
    QVERIFY(allOpen(p.tables()));
}

// The v0.9 edition neither reads nor writes size.ini. The file asks for every window maximized at
// 300 and every splitter at 100, yet form4 shows unmaximized at the defaults 738 and 577, and the
// file's bytes are unchanged after the close.
void tst_Shell::editionWithoutLayoutFile() {
    TestDir dir(TestDir::Base::Starter);
    QFile f(dir.file(QStringLiteral("size.ini")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(
        "1\r\n1\r\n1\r\n300\r\n300\r\n300\r\n300\r\n300\r\n300\r\n100\r\n100\r\n100\r\n100\r\n100\r\n100\r"
        "\n");
    f.close();
    const QByteArray before = readFile(dir.file(QStringLiteral("size.ini")));
    Messages m;
    shell::Program p(editions::Edition::v0_9());
    p.start();
    QCOMPARE(p.form1()->windowTitle(), QStringLiteral("Velmora v0.9"));
    child<QPushButton>(p.form1(), "RzButton2")->click();
    QVERIFY(!p.form4()->isMaximized());
    QCOMPARE(p.form4()->height(), 738);
    QCOMPARE(p.form4()->splitterPosition(1), 577);
    p.form4()->close();
    QCOMPARE(readFile(dir.file(QStringLiteral("size.ini"))), before);
    QVERIFY(allOpen(p.tables()));
}

// Runs under the program's Application object and shell::setUpApplication, so message boxes reach
// the answerer that Messages installs.
VELMORA_GUI_TEST_MAIN(tst_Shell)
#include "tst_Shell.moc"
