// Writes that fail: base.mdb read-only, locked by another program writing to it, or the disk filling
// up during a multi-row operation. The failure is shown, nothing is half-written, and the program
// goes on.
#include <sqlite3.h>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include "calculator/Unit4.h"
#include "calculator/Unit5.h"
#include "references/Unit2.h"
#include "shell/Unit1.h"
#include "tests/faults/FaultFixture.h"
#include "tests/support/GuiTestMain.h"

using namespace fault_test;
using platform::ui::DBGrid;
using platform::ui::DBNavigator;
using ref_test::child;

namespace {

enum class Operation { TypedName, Calculation, Evaluation, Saving, Completion };

constexpr int kElements = 700;
const QString kNewName = QStringLiteral("Нитрат кальция");

// Big enough that every multi-row operation needs new pages of the file: kElements plain
// elements; fertilizer i holds 10,123 % of element i; the working solution has 1,2345 g/l of each;
// crop 1 wants every element and keeps the results of an earlier calculation (100); crop 2 wants
// nothing yet; crop 1's saved solution holds every fertilizer at 2,5 g/l.
QString fixture() {
    QString sql = QStringLiteral(
        "BEGIN;\n"
        "INSERT INTO T_kult (id_kult, name_kult, ph) VALUES (1, 'Томат', '6'), (2, 'Огурец', '6');\n"
        "INSERT INTO t_head_rar (id_head_rar, name_rar, id_konc) VALUES (1, 'Весна', 1);\n");
    for (int i = 1; i <= kElements; ++i)
        sql +=
            QStringLiteral(
                "INSERT INTO T_element (id_element, Smallname_element, kof) VALUES (%1, 'E%1', 0);\n"
                "INSERT INTO t_udobra (id_udobra, name_udobra) VALUES (%1, 'F%1');\n"
                "INSERT INTO T_sostav_udobra (id_element, id_udobra, kol_element) VALUES (%1, %1, 10.123);\n"
                "INSERT INTO t_konc (id_kult, id_el, vega, cvet, rachet) VALUES (1, %1, 100, 150, 100);\n"
                "INSERT INTO t_rachet (id_udobra, kol) VALUES (%1, 1.2345);\n"
                "INSERT INTO t_save_rar (id_head_rar, id_udobra, kol) VALUES (1, %1, 2.5);\n")
                .arg(i);
    return sql + QStringLiteral("COMMIT;\n");
}

const char* const kSmallFixture = R"sql(
INSERT INTO T_kult (id_kult, name_kult, ph) VALUES (1, 'Томат', '6');
INSERT INTO T_element (id_element, Smallname_element, kof) VALUES (1, 'N', 0), (2, 'K', 0);
INSERT INTO t_udobra (id_udobra, name_udobra) VALUES (1, 'Калиевая селитра');
INSERT INTO T_sostav_udobra (id_element, id_udobra, kol_element) VALUES (1, 1, 13.8), (2, 1, 38.3);
INSERT INTO t_konc (id_kult, id_el, vega, cvet, rachet) VALUES (1, 1, 200, 180, 5), (1, 2, 300, 280, 7);
INSERT INTO t_rachet (id_udobra, kol) VALUES (1, 1);
)sql";

void openWindow(Running& run, Operation op) {
    auto* main = run.program->form1();
    QTest::mouseClick(op == Operation::TypedName ? child<QPushButton>(main, "RzButton1")
                                                 : child<QPushButton>(main, "RzButton2"),
                      Qt::LeftButton);
    QCoreApplication::processEvents();
}

// Everything a person does before the step that writes: the window, a typed name, the dialog.
void prepare(Running& run, Operation op) {
    openWindow(run, op);
    if (op == Operation::TypedName) {
        TForm2* form = run.program->form2();
        ref_test::press(child<DBNavigator>(form, "DBNavigator2")->button(DBNavigator::Button::Insert));
        ref_test::typeIntoCell(child<DBGrid>(form, "dxDBGrid2"), kNewName);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else if (op == Operation::Saving) {
        QTest::mouseClick(child<QPushButton>(run.program->form4(), "Button5"), Qt::LeftButton);
        ref_test::typeText(child<QLineEdit>(run.program->form5(), "Edit1"), QStringLiteral("Лето"));
    }
}

// The step that writes; it may be repeated after a failure.
void act(Running& run, Operation op) {
    TForm4* calc = run.program->form4();
    switch (op) {
        case Operation::TypedName:
            ref_test::press(
                child<DBNavigator>(run.program->form2(), "DBNavigator2")->button(DBNavigator::Button::Post));
            break;
        case Operation::Calculation:
            QTest::mouseClick(child<QPushButton>(calc, "Button4"), Qt::LeftButton);
            break;
        case Operation::Evaluation:
            ref_test::clickCell(child<DBGrid>(calc, "dxDBGrid5"), 0, 0);
            break;
        case Operation::Saving:
            QTest::mouseClick(child<QPushButton>(run.program->form5(), "Button1"), Qt::LeftButton);
            break;
        case Operation::Completion:
            ref_test::clickCell(child<DBGrid>(calc, "dxDBGrid6"), 1, 1);
            break;
    }
    QCoreApplication::processEvents();  // errors of grid edits are shown from the event loop
}

QString crop1Results(const TestDir& dir) {
    return dir.dump(QStringLiteral("SELECT DISTINCT rachet FROM t_konc WHERE id_kult = 1"));
}

void setPageLimit(Running& run, const QString& limit) {
    sqlite3* db = run.tables().ADOConnection1.handle();
    sqlite3_stmt* st = nullptr;
    QVERIFY(sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &st, nullptr) == SQLITE_OK);
    QVERIFY(sqlite3_step(st) == SQLITE_ROW);
    const int pages = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    // No page beyond those the file has now: the next write that needs one finds the disk full.
    run.tables().ADOConnection1.execute(
        QStringLiteral("PRAGMA max_page_count = %1").arg(limit.isEmpty() ? QString::number(pages) : limit));
}

}  // namespace

class tst_WriteFaults : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void readOnlyBase_data();
    void readOnlyBase();
    void lockedByAnotherWriter_data();
    void lockedByAnotherWriter();
    void diskFills_data();
    void diskFills();
};

void tst_WriteFaults::readOnlyBase_data() {
    QTest::addColumn<Operation>("op");
    QTest::newRow("a typed fertilizer name") << Operation::TypedName;
    QTest::newRow("a calculation") << Operation::Calculation;
    QTest::newRow("saving a solution") << Operation::Saving;
}

void tst_WriteFaults::readOnlyBase() {
    QFETCH(Operation, op);
    TestDir dir(TestDir::Base::Empty, QString::fromUtf8(kSmallFixture));
    makeReadOnly(dir.basePath());
    Unprivileged user(dir.path());
    QVERIFY2(user.effective(), "cannot run as an unprivileged user: read-only files would be writable");
    Answers answers;
    Running run;
    QVERIFY(run.allOpen());  // reading needs no rights to write
    const QString before = contents(dir);
    prepare(run, op);
    act(run, op);

    QCOMPARE(answers.asked.size(), 1);
    QVERIFY2(answers.asked[0].text.contains(QStringLiteral("read-only")), qPrintable(answers.asked[0].text));
    QCOMPARE(answers.asked[0].caption, QStringLiteral("Velmora"));
    QCOMPARE(contents(dir), before);

    // The program goes on, and says it once: a refused edit goes back to what the file holds, so
    // closing the window does not try (and refuse) it again.
    QWidget* window =
        op == Operation::TypedName ? static_cast<QWidget*>(run.program->form2()) : run.program->form4();
    run.program->form5()->hide();
    window->close();
    QVERIFY(!window->isVisible());
    QVERIFY(run.allOpen());
    QCOMPARE(answers.asked.size(), 1);
    QCOMPARE(contents(dir), before);
}

void tst_WriteFaults::lockedByAnotherWriter_data() {
    QTest::addColumn<Operation>("op");
    QTest::newRow("a typed fertilizer name") << Operation::TypedName;
    QTest::newRow("a calculation") << Operation::Calculation;
}

void tst_WriteFaults::lockedByAnotherWriter() {
    QFETCH(Operation, op);
    TestDir dir(TestDir::Base::Empty, QString::fromUtf8(kSmallFixture));
    Answers answers;
    Running run;
    prepare(run, op);
    const QString before = contents(dir);

    QProcess other;
    other.setWorkingDirectory(dir.path());
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    other.start(QStringLiteral(FAULT_WORKER), {QStringLiteral("lock")});
    QVERIFY(other.waitForReadyRead(-1));
    QCOMPARE(other.readLine().trimmed(), QByteArray("locked"));

    act(run, op);  // waits for the lock as long as the busy timeout, then gives up
    QCOMPARE(answers.asked.size(), 1);
    QVERIFY2(answers.asked[0].text.contains(QStringLiteral("another program")),
             qPrintable(answers.asked[0].text));
    QCOMPARE(contents(dir), before);

    // The other program finishes; the same step now goes through.
    other.write("commit\n");
    QVERIFY(other.waitForFinished(-1));
    QCOMPARE(other.exitCode(), 0);
    act(run, op);
    QCOMPARE(answers.asked.size(), 1);
    QCOMPARE(
        dir.scalar(QStringLiteral("SELECT count(*) FROM t_udobra WHERE name_udobra = 'written elsewhere'"))
            .toInt(),
        1);
    if (op == Operation::TypedName)
        QCOMPARE(
            dir.scalar(QStringLiteral("SELECT count(*) FROM t_udobra WHERE name_udobra = '%1'").arg(kNewName))
                .toInt(),
            1);
    else
        QCOMPARE(dir.dump(QStringLiteral("SELECT rachet FROM t_konc ORDER BY id_el")),
                 QStringLiteral("138.0\n383.0"));
}

void tst_WriteFaults::diskFills_data() {
    QTest::addColumn<Operation>("op");
    QTest::newRow("a calculation") << Operation::Calculation;
    QTest::newRow("an evaluation") << Operation::Evaluation;
    QTest::newRow("saving a solution") << Operation::Saving;
    QTest::newRow("a target completion") << Operation::Completion;
}

void tst_WriteFaults::diskFills() {
    QFETCH(Operation, op);
    TestDir dir(TestDir::Base::Empty, fixture());
    Answers answers;
    Running run;
    prepare(run, op);
    auto* resultsGrid = child<DBGrid>(run.program->form4(), "dxDBGrid3");
    const int resultColumn = resultsGrid->columnIndex(QStringLiteral("dxDBGrid3rachet"));
    const QStringList earlierResults(kElements, QStringLiteral("100"));
    QCOMPARE(ref_test::columnTexts(resultsGrid, resultColumn), earlierResults);
    const QString before = contents(dir);

    setPageLimit(run, {});
    act(run, op);
    QCOMPARE(answers.asked.size(), 1);
    QVERIFY2(answers.asked[0].text.contains(QStringLiteral("full")), qPrintable(answers.asked[0].text));
    QCOMPARE(contents(dir), before);  // rolled back whole
    if (op == Operation::Saving)
        QVERIFY(run.program->form5()->isVisible());  // the name is still there to retry
    if (op != Operation::Completion) {
        // The window shows the results the database still holds.
        QCOMPARE(ref_test::columnTexts(resultsGrid, resultColumn), earlierResults);
    }

    // Room again: the same step completes.
    setPageLimit(run, QStringLiteral("1073741823"));
    act(run, op);
    QCOMPARE(answers.asked.size(), 1);
    switch (op) {
        case Operation::Calculation:
            QCOMPARE(crop1Results(dir), QStringLiteral("124.9684"));
            break;
        case Operation::Evaluation:
            QCOMPARE(crop1Results(dir), QStringLiteral("253.075"));
            break;
        case Operation::Saving:
            QCOMPARE(dir.scalar(QStringLiteral("SELECT count(*) FROM t_save_rar s JOIN t_head_rar h ON "
                                               "h.id_head_rar = s.id_head_rar WHERE h.name_rar = 'Лето'"))
                         .toInt(),
                     kElements);
            break;
        case Operation::Completion:
            QCOMPARE(dir.scalar(QStringLiteral("SELECT count(*) FROM t_konc WHERE id_kult = 2")).toInt(),
                     kElements);
            break;
        case Operation::TypedName:
            break;
    }
}

VELMORA_GUI_TEST_MAIN(tst_WriteFaults)
#include "tst_WriteFaults.moc"
