// "Выгрузить в EXCEL" onto targets that cannot take it: a folder, a read-only file, a file another
// program holds open. The error is shown and the success message is not; no file is left half
// written, and when the first file fails the second is not written.
#include <QAction>
#include <QPushButton>
#include <QtTest>
#include <optional>

#include "calculator/Unit4.h"
#include "shell/Unit1.h"
#include "tests/faults/FaultFixture.h"
#include "tests/support/GuiTestMain.h"

using namespace fault_test;
using ref_test::child;

namespace {

enum class Target { FirstIsFolder, SecondIsFolder, FirstReadOnly, FirstHeldOpen };

const QString kFirst = QStringLiteral("Состав р-ра.xls");
const QString kSecond = QStringLiteral("Концентрация р-ра.xls");
const QString kDone = QStringLiteral("Выгруженно.");

bool isWorkbook(const QByteArray& file) {
    return file.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")) && file.size() >= 4096 &&
           file.size() % 512 == 0;
}

}  // namespace

class tst_ExportFaults : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void exportTarget_data();
    void exportTarget();
};

void tst_ExportFaults::exportTarget_data() {
    QTest::addColumn<Target>("target");
    QTest::addColumn<QString>("reason");  // in the message; empty: the export succeeds
    QTest::newRow("the first file is a folder") << Target::FirstIsFolder << "directory";
    QTest::newRow("the second file is a folder") << Target::SecondIsFolder << "directory";
    QTest::newRow("the first file is read-only") << Target::FirstReadOnly << "not writable";
    QTest::newRow("the first file is held open") << Target::FirstHeldOpen << "";
}

void tst_ExportFaults::exportTarget() {
    QFETCH(Target, target);
    QFETCH(QString, reason);
    TestDir dir(TestDir::Base::Starter);
    const QString first = dir.file(kFirst), second = dir.file(kSecond);
    const QByteArray old("an earlier export");
    switch (target) {
        case Target::FirstIsFolder:
            QVERIFY(QDir().mkdir(first));
            break;
        case Target::SecondIsFolder:
            QVERIFY(QDir().mkdir(second));
            break;
        case Target::FirstReadOnly:
            writeFile(first, old);
            makeReadOnly(first);
            break;
        case Target::FirstHeldOpen:
            writeFile(first, old);
            break;
    }
    QFile holder(first);
    if (target == Target::FirstHeldOpen) QVERIFY(holder.open(QIODevice::ReadOnly));

    // Root writes read-only files too: that case runs as an unprivileged user.
    std::optional<Unprivileged> user;
    if (target == Target::FirstReadOnly) {
        user.emplace(dir.path());
        QVERIFY(user->effective());
    }
    Answers answers;
    Running run;
    QTest::mouseClick(child<QPushButton>(run.program->form1(), "RzButton2"), Qt::LeftButton);
    const QStringList filesBefore = listing(dir.path());
    child<QAction>(run.program->form4(), "EXCEL1")->trigger();

    const QStringList files = listing(dir.path());
    if (reason.isEmpty()) {
        QCOMPARE(answers.texts(), QStringList{kDone});
        QVERIFY(isWorkbook(bytes(first)));
        QVERIFY(isWorkbook(bytes(second)));
        QCOMPARE(holder.readAll(), old);  // the other program still reads its whole copy
        return;
    }
    QCOMPARE(answers.asked.size(), 1);
    const QString text = answers.asked[0].text;
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY2(text.contains(target == Target::SecondIsFolder ? kSecond : kFirst), qPrintable(text));
    QVERIFY(!answers.texts().contains(kDone));
    // Nothing beside the two names: no temporary file left behind.
    QStringList expected = filesBefore;
    if (target == Target::SecondIsFolder) expected << kFirst;
    expected.removeDuplicates();
    expected.sort();
    QStringList sorted = files;
    sorted.sort();
    QCOMPARE(sorted, expected);
    switch (target) {
        case Target::FirstIsFolder:
            QVERIFY(QFileInfo(first).isDir());
            break;
        case Target::SecondIsFolder:
            QVERIFY(isWorkbook(bytes(first)));
            QVERIFY(QFileInfo(second).isDir());
            break;
        case Target::FirstReadOnly:
            QCOMPARE(bytes(first), old);
            break;
        case Target::FirstHeldOpen:
            break;
    }
    if (target != Target::SecondIsFolder) QVERIFY(!QFileInfo::exists(second));  // the second is not written
}

VELMORA_GUI_TEST_MAIN(tst_ExportFaults)
#include "tst_ExportFaults.moc"
