// size.ini unwritable, a folder, empty, short, binary garbage, huge or holding huge values, through
// the program: the layout rules hold (a bad line is reported and applying stops there), nothing
// crashes, the windows show and the data opens.
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include "calculator/Unit4.h"
#include "platform/ui/WindowGeometry.h"
#include "references/Unit2.h"
#include "references/Unit3.h"
#include "shell/LayoutFile.h"
#include "shell/Unit1.h"
#include "tests/faults/FaultFixture.h"
#include "tests/support/GuiTestMain.h"

using namespace fault_test;
using ref_test::child;

namespace {

// Content writes the row's bytes with read and write rights for owner and others. ReadOnly writes
// them and makes the file read-only. Folder puts a directory named size.ini where the file goes.
enum class Kind { Content, ReadOnly, Folder };

// Every line, the last included, ends with CR LF: {"1", "2"} gives "1\r\n2\r\n".
QByteArray lines(const QStringList& l) {
    return (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

// The calculator 800 high and 1000 wide, everything else as the defaults.
QByteArray saved() {
    // Only the eighth and ninth lines change, so the read-only row can later check that the
    // calculator still opens at 800 by 1000.
    QStringList l = shell::defaultLayoutLines();
    l[7] = QStringLiteral("800");
    l[8] = QStringLiteral("1000");
    return lines(l);
}

// The fixed seed 11 gives the same 4096 bytes on every run, so a failure repeats.
QByteArray garbage() {
    QRandomGenerator random(11);
    QByteArray noise(4096, '\0');
    random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    return noise;
}

// True only for exactly 15 integer lines, each ended by CR LF. Splitting on LF then yields 16
// pieces, the last one empty; "1\r\n" alone yields 2 pieces and fails.
bool fifteenIntegers(const QByteArray& file) {
    const QList<QByteArray> l = file.split('\n');
    if (l.size() != 16 || !l.last().isEmpty()) return false;
    for (int i = 0; i < 15; ++i) {
        bool ok = false;
        if (!l[i].endsWith('\r')) return false;
        l[i].chopped(1).toInt(&ok);
        if (!ok) return false;
    }
    return true;
}

}  // namespace

class tst_LayoutFaults : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void badLayoutFile_data();
    void badLayoutFile();
};

void tst_LayoutFaults::badLayoutFile_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("atStart");  // what the start-up reports; empty: nothing
    QTest::addColumn<bool>("rewritten");   // closing the calculator writes a good file

    const QByteArray defaults = lines(shell::defaultLayoutLines());
    // The read-only file holds a good layout, so start-up says nothing; the failure shows only
    // when closing tries to write the file.
    QTest::newRow("read-only") << Kind::ReadOnly << saved() << "" << false;
    // A folder is reported at start-up, naming size.ini, and again at close, since it can never be
    // rewritten.
    QTest::newRow("a folder") << Kind::Folder << QByteArray() << "size.ini" << false;
    QTest::newRow("empty") << Kind::Content << QByteArray() << "'' is not a valid integer value" << true;
    // Twenty bytes of the defaults end before all 15 lines are there, and the expected message
    // quotes an empty value, as for the empty file.
    QTest::newRow("short") << Kind::Content << defaults.left(20) << "'' is not a valid integer value" << true;
    QTest::newRow("binary garbage") << Kind::Content << garbage() << "is not a valid integer value" << true;
    // 6 << 20 is 6,291,456 bytes of '9' after 15 good lines, and the row expects no message at
    // all.
    QTest::newRow("huge: megabytes after the 15 lines")
        << Kind::Content << saved() + QByteArray(6 << 20, '9') << "" << true;
    QTest::newRow("huge: one line of megabytes")
        << Kind::Content << QByteArray(6 << 20, '1') + "\r\n" + defaults << "" << true;
    QTest::newRow("huge values") << Kind::Content
                                 << lines({"1", "1", "1", "2147483647", "2147483647", "-2147483648",
                                           "-2147483648", "2147483647", "-2147483648", "2147483647",
                                           "-2147483648", "2147483647", "2147483647", "-2147483648", "0"})
                                 << "" << true;
    // The fourth line is beyond any integer, so the expected message quotes it whole.
    QTest::newRow("values beyond an integer")
        << Kind::Content << lines({"0", "0", "0", "99999999999999999999"}) + defaults.mid(16)
        << "'99999999999999999999' is not a valid integer value" << true;
}

void tst_LayoutFaults::badLayoutFile() {
    QFETCH(Kind, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, atStart);
    QFETCH(bool, rewritten);
    TestDir dir(TestDir::Base::Starter);
    const QString file = dir.file(shell::kLayoutFileName);
    if (kind == Kind::Folder)
        QVERIFY(QDir(dir.path()).mkdir(shell::kLayoutFileName));
    else
        writeFile(file, content);
    if (kind == Kind::ReadOnly) makeReadOnly(file);
    // The unprivileged user below must be able to rewrite these files, so others get the same read
    // and write rights as the owner.
    if (kind == Kind::Content)
        QVERIFY(QFile::setPermissions(
            file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther));
    // These are the database contents before the program runs. The last check requires that the
    // layout file's faults leave them unchanged.
    const QString data = contents(dir);

    // From here on, the program runs as an unprivileged user, because root could write the
    // read-only file. effective() confirms that the switch took hold.
    Unprivileged user(dir.path());
    QVERIFY(user.effective());
    Answers answers;
    Running run;
    // There is one start-up message exactly when atStart is set, and none otherwise.
    QCOMPARE(answers.texts().size(), atStart.isEmpty() ? 0 : 1);
    if (!atStart.isEmpty()) QVERIFY2(answers.texts()[0].contains(atStart), qPrintable(answers.texts()[0]));
    QVERIFY(run.allOpen());  // the data opens whatever the layout file holds

    // Every work window shows and paints.
    shell::Program& s = *run.program;
    for (auto* button :
         {child<QPushButton>(s.form1(), "RzButton1"), child<QPushButton>(s.form1(), "RzButton2"),
          child<QPushButton>(s.form1(), "RzButton3")})
        QTest::mouseClick(button, Qt::LeftButton);
    for (QWidget* w : {static_cast<QWidget*>(s.form2()), static_cast<QWidget*>(s.form3()),
                       static_cast<QWidget*>(s.form4())}) {
        QVERIFY(w->isVisible());
        w->repaint();
        // Every window must have a positive size no larger than 16384 on each side, whatever size
        // the huge values asked for.
        QVERIFY(w->width() > 0 && w->width() <= 16384 && w->height() > 0 && w->height() <= 16384);
    }
    if (kind == Kind::ReadOnly) {
        // The read-only file kept the saved layout, so the calculator must open at its 800 by
        // 1000.
        QCOMPARE(platform::ui::outerHeight(s.form4()), 800);
        QCOMPARE(platform::ui::outerWidth(s.form4()), 1000);
    }
    // The count is taken now, so any message from closing is measured apart from start-up's.
    const int reportedBefore = answers.asked.size();

    s.form4()->close();
    if (rewritten) {
        QVERIFY(!s.form4()->isVisible());
        QCOMPARE(answers.asked.size(), reportedBefore);
        QVERIFY2(fifteenIntegers(bytes(file)), bytes(file).left(200).constData());
    } else {
        // The layout cannot be written: said once, and the window closes all the same.
        QCOMPARE(answers.asked.size(), reportedBefore + 1);
        QVERIFY2(answers.asked.last().text.contains(QStringLiteral("size.ini")),
                 qPrintable(answers.asked.last().text));
        QVERIFY(!s.form4()->isVisible());
        // A read-only file must keep its bytes exactly.
        if (kind == Kind::ReadOnly) QCOMPARE(bytes(file), content);
    }
    QVERIFY(run.allOpen());
    QCOMPARE(contents(dir), data);
}

VELMORA_GUI_TEST_MAIN(tst_LayoutFaults)
#include "tst_LayoutFaults.moc"
