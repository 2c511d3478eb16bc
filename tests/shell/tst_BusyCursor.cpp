// The wait cursor shows while the actions that take long on a large database run, is gone
// afterwards (also after a failure), and never covers a message box.
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <algorithm>

#include "platform/ui/Application.h"
#include "references/Unit2.h"
#include "shell/Program.h"
#include "shell/Unit1.h"
#include "tests/references/ReferenceFixture.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/TestDir.h"

using platform::ui::DBGrid;
using ref_test::child;
using testing_support::TestDir;

namespace {

// Runs a whole shell::Program on a starter base and records the application's override cursor at
// the moments that matter. CursorLog appends the cursor shape each time a watched Dataset signal
// fires. Boxes replaces the message-box answerer to record each box's text and cursor, and it
// always answers Ok. Each test checks that every recorded moment showed the wait cursor, that no
// override remains afterwards, and that boxes appeared with no override. kNoOverride is -1, which
// is not a Qt::CursorShape value.
constexpr int kNoOverride = -1;

// The override cursor's shape at this moment, or kNoOverride.
int cursorNow() {
    const QCursor* c = QApplication::overrideCursor();
    return c ? int(c->shape()) : kNoOverride;
}

// The cursor at every moment a watched signal fires.
struct CursorLog {
    QList<int> seen;
    // The lambdas use context as their receiver, so they are disconnected before the captured this
    // could outlive the log.
    QObject context;  // disconnects the watches when the log goes
    template <typename Signal>
    void watch(platform::db::Dataset* d, Signal signal) {
        QObject::connect(d, signal, &context, [this] { seen << cursorNow(); });
    }
    void watchOpenClose(schema::Tables& t) {
        for (auto* d : t.all()) {
            watch(d, &platform::db::Dataset::opened);
            watch(d, &platform::db::Dataset::closed);
        }
    }
    bool allWait() const {
        // An empty log counts as failure, so a test also fails when no watched signal fired at
        // all.
        return !seen.isEmpty() &&
               std::all_of(seen.begin(), seen.end(), [](int c) { return c == Qt::WaitCursor; });
    }
};

// Message boxes with the cursor they appeared under.
struct Boxes {
    QStringList texts;
    QList<int> cursors;
    Boxes() {
        platform::ui::Application::setAnswerer([this](const QString& text, const QString&, auto) {
            texts << text;
            cursors << cursorNow();
            return QMessageBox::Ok;
        });
    }
    // The answerer is cleared so later tests do not write into a destroyed Boxes.
    ~Boxes() { platform::ui::Application::setAnswerer({}); }
};

}  // namespace

class tst_BusyCursor : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        // Every test must leave no override cursor, whether it passed or failed part-way.
        QCOMPARE(cursorNow(), kNoOverride);
    }
    void openAllAndConnectionCycle();
    void fertilizerSearchAndSort();
    void layoutErrorBoxNotUnderWaitCursor();
    void failedReopenBoxNotUnderWaitCursor();
};

void tst_BusyCursor::openAllAndConnectionCycle() {
    TestDir dir(TestDir::Base::Starter);
    Boxes boxes;
    shell::Program p(editions::Edition::v1_0());
    shell::Program& s = p;
    CursorLog log;
    log.watchOpenClose(s.tables());

    p.start();  // open-all
    QVERIFY(log.allWait());
    QCOMPARE(cursorNow(), kNoOverride);

    log.seen.clear();
    child<QPushButton>(s.form1(), "RzButton1")->click();
    // Opening the fertilizer window and closing it again closes and reopens the datasets.
    s.form2()->close();  // the connection cycle
    QVERIFY(log.allWait());
    QCOMPARE(cursorNow(), kNoOverride);

    log.seen.clear();
    s.form1()->close();  // close-all
    QVERIFY(log.allWait());
    QCOMPARE(cursorNow(), kNoOverride);
    QVERIFY(boxes.texts.isEmpty());
}

void tst_BusyCursor::fertilizerSearchAndSort() {
    TestDir dir(TestDir::Base::Starter);
    testing_support::useCommaLocale();
    Boxes boxes;
    shell::Program p(editions::Edition::v1_0());
    p.start();
    shell::Program& s = p;
    child<QPushButton>(s.form1(), "RzButton1")->click();
    CursorLog log;
    log.watch(&s.tables().T_Udobra, &platform::db::Dataset::changed);

    // Typing filters the fertilizer list, and each change is recorded under the cursor it fired
    // with.
    ref_test::typeText(child<QLineEdit>(s.form2(), "Edit1"), QStringLiteral("сел"));
    QVERIFY(log.allWait());
    QCOMPARE(cursorNow(), kNoOverride);
    QCOMPARE(s.tables().T_Udobra.recordCount(), 6);  // the six saltpetres of the starter list

    log.seen.clear();
    child<QLineEdit>(s.form2(), "Edit1")->clear();
    QVERIFY(log.allWait());

    log.seen.clear();
    // Clicking the first column header sorts the list, which also reloads it.
    ref_test::clickHeader(child<DBGrid>(s.form2(), "dxDBGrid2"), 0);
    QVERIFY(log.allWait());
    QCOMPARE(cursorNow(), kNoOverride);
    QVERIFY(boxes.texts.isEmpty());
}

void tst_BusyCursor::layoutErrorBoxNotUnderWaitCursor() {
    TestDir dir(TestDir::Base::Starter);
    QFile f(dir.file(QStringLiteral("size.ini")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A size.ini whose third line cannot be used produces exactly one error box during start.
    f.write("0\r\n0\r\nmaybe\r\n");
    f.close();
    Boxes boxes;
    shell::Program p(editions::Edition::v1_0());
    p.start();
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.cursors, QList<int>{kNoOverride});
}

void tst_BusyCursor::failedReopenBoxNotUnderWaitCursor() {
    TestDir dir(TestDir::Base::Starter);
    Boxes boxes;
    shell::Program p(editions::Edition::v1_0());
    p.start();
    shell::Program& s = p;
    child<QPushButton>(s.form1(), "RzButton1")->click();
    // Another program takes a table away while Velmora runs: reopening fails part-way.
    dir.exec(QStringLiteral("DROP TABLE t_konc;"));
    // Closing the window reopens the tables, and the reopen meets the missing table.
    s.form2()->close();
    QCOMPARE(boxes.texts.size(), 1);
    // The box names the file rather than the missing table, as in the connection refusal.
    QVERIFY2(boxes.texts[0].contains(QStringLiteral("base.mdb")) &&
                 !boxes.texts[0].contains(QStringLiteral("t_konc")),
             qPrintable(boxes.texts[0]));
    QCOMPARE(boxes.cursors, QList<int>{kNoOverride});
    QCOMPARE(cursorNow(), kNoOverride);
}

VELMORA_GUI_TEST_MAIN(tst_BusyCursor)
#include "tst_BusyCursor.moc"
