// Reading and writing size.ini, without windows.
#include <QtTest>

#include "platform/Errors.h"
#include "shell/LayoutFile.h"
#include "tests/support/TestDir.h"

using testing_support::TestDir;
using namespace shell;

namespace {

// Stands in for the windows and records each call as a short token: "max" plus the window index,
// "h" or "w" plus the index and the value, or "s" plus the slot and the position. A test can then
// compare the whole applied sequence as one string; setOuterHeight(window 0, 630) records
// "h0=630".
struct Recorder : LayoutTarget {
    QStringList calls;
    void maximize(WorkWindow w) override { calls << QStringLiteral("max%1").arg(int(w)); }
    void setOuterHeight(WorkWindow w, int h) override {
        calls << QStringLiteral("h%1=%2").arg(int(w)).arg(h);
    }
    void setOuterWidth(WorkWindow w, int v) override { calls << QStringLiteral("w%1=%2").arg(int(w)).arg(v); }
    void setSplitterPosition(SplitterSlot s, int p) override {
        calls << QStringLiteral("s%1=%2").arg(int(s)).arg(p);
    }
};

// Writes the bytes exactly as given, with no line-ending translation, so each test controls the
// file's content. The file is closed when f goes out of scope.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Joins the lines with CRLF and adds a trailing CRLF, the form the writer produces: {"1", "0"}
// gives "1\r\n0\r\n". Latin-1 keeps one byte per character.
QByteArray lines(const QStringList& l) {
    return (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

}  // namespace

class tst_LayoutFile : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void missingFileCreatesDefaults();
    void flags_data();
    void flags();
    void longValuesReadWhole();
    void badLineStopsThere_data();
    void badLineStopsThere();
    void lfOnlyAndHugeLines();
    void writeRoundTrip();
    void unwritable();
};

void tst_LayoutFile::missingFileCreatesDefaults() {
    TestDir dir(TestDir::Base::None);
    Recorder r;
    readAndApplyLayout(kLayoutFileName, r);
    QFile f(dir.file(kLayoutFileName));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("0\r\n0\r\n0\r\n630\r\n465\r\n603\r\n627\r\n738\r\n936\r\n230\r\n577\r\n"
                                     "355\r\n258\r\n307\r\n416\r\n"));
    QCOMPARE(r.calls.join(QLatin1Char(' ')),
             QStringLiteral(
                 "h0=630 w0=465 h1=603 w1=627 h2=738 w2=936 s0=230 s1=577 s2=355 s3=258 s4=307 s5=416"));
}

// Only the exact text "1" means maximized. A trailing blank, a leading zero, "0" and an empty line
// all read as not maximized.
void tst_LayoutFile::flags_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("maximized");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("1 with a blank") << "1 " << false;
    QTest::newRow("01") << "01" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_LayoutFile::flags() {
    QFETCH(QString, line);
    QFETCH(bool, maximized);
    TestDir dir(TestDir::Base::None);
    QStringList l = defaultLayoutLines();
    l[0] = line;
    l[2] = line;
    writeFile(dir.file(kLayoutFileName), lines(l));
    Recorder r;
    readAndApplyLayout(kLayoutFileName, r);
    QCOMPARE(r.calls.contains(QStringLiteral("max0")), maximized);
    QCOMPARE(r.calls.contains(QStringLiteral("max2")), maximized);
    QVERIFY(!r.calls.contains(QStringLiteral("max1")));
}

void tst_LayoutFile::longValuesReadWhole() {
    TestDir dir(TestDir::Base::None);
    QStringList l = defaultLayoutLines();
    l[4] = QStringLiteral("12345");
    l[9] = QStringLiteral("-1500");
    l[10] = QStringLiteral("10000");
    writeFile(dir.file(kLayoutFileName), lines(l));
    Recorder r;
    readAndApplyLayout(kLayoutFileName, r);
    QVERIFY(r.calls.contains(QStringLiteral("w0=12345")));
    QVERIFY(r.calls.contains(QStringLiteral("s0=-1500")));
    QVERIFY(r.calls.contains(QStringLiteral("s1=10000")));
}

void tst_LayoutFile::badLineStopsThere_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("lastApplied");
    QTest::addColumn<QString>("firstMissing");
    QTest::newRow("letters in a width") << lines({"1", "0", "0", "630", "abc", "603"}) << "h0=630"
                                        << "w0=";
    QTest::newRow("short file") << lines({"0", "0", "0", "630", "465", "603", "627"}) << "w1=627"
                                << "h2=";
    QTest::newRow("empty file") << QByteArray() << ""
                                << "h0=";
    QTest::newRow("binary garbage") << QByteArray("\x01\x02\xff\xfe\r\n\x00\x00", 8) << ""
                                    << "h0=";
}

// The reader applies every line before the bad or missing one and then throws ConversionError. The
// last() check is guarded because calls may be empty. The byte comparison at the end shows that a
// failed read neither rewrites the file nor resets it to defaults.
void tst_LayoutFile::badLineStopsThere() {
    QFETCH(QByteArray, content);
    QFETCH(QString, lastApplied);
    QFETCH(QString, firstMissing);
    TestDir dir(TestDir::Base::None);
    writeFile(dir.file(kLayoutFileName), content);
    Recorder r;
    QVERIFY_THROWS_EXCEPTION(platform::ConversionError, readAndApplyLayout(kLayoutFileName, r));
    if (!lastApplied.isEmpty()) QCOMPARE(r.calls.last(), lastApplied);
    for (const QString& c : r.calls) QVERIFY(!c.startsWith(firstMissing));
    // The file is left as it was.
    QFile f(dir.file(kLayoutFileName));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), content);
}

// LF-only endings read like CRLF: 6 sizes plus 6 splitter positions give 12 calls. In the second
// file the first line is 8 << 20 = 8,388,608 digits. It is not "1", so it gives no max0. The last
// line has no line ending and is still read.
void tst_LayoutFile::lfOnlyAndHugeLines() {
    TestDir dir(TestDir::Base::None);
    QByteArray data = defaultLayoutLines().join(QStringLiteral("\n")).toLatin1() + "\n";
    writeFile(dir.file(kLayoutFileName), data);
    Recorder r;
    readAndApplyLayout(kLayoutFileName, r);
    QCOMPARE(r.calls.size(), 12);

    // A first line of several megabytes is no flag and costs no memory to skip.
    QByteArray huge(8 << 20, '7');
    writeFile(dir.file(kLayoutFileName),
              huge + "\r\n" + defaultLayoutLines().mid(1).join(QStringLiteral("\r\n")).toLatin1());
    Recorder r2;
    readAndApplyLayout(kLayoutFileName, r2);
    QVERIFY(!r2.calls.contains(QStringLiteral("max0")));
    QCOMPARE(r2.calls.size(), 12);
}

// The flags are written as 0 or 1, then each window's height followed by its width, then the six
// splitter positions. Every line ends in CRLF, and -416 keeps its sign.
void tst_LayoutFile::writeRoundTrip() {
    TestDir dir(TestDir::Base::None);
    Layout l;
    l.maximized = {false, false, true};
    l.height = {630, 603, 800};
    l.width = {465, 627, 1000};
    l.splitter = {230, 577, 355, 258, 307, -416};
    writeLayout(kLayoutFileName, l);
    QFile f(dir.file(kLayoutFileName));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("0\r\n0\r\n1\r\n630\r\n465\r\n603\r\n627\r\n800\r\n1000\r\n230\r\n577\r"
                                     "\n355\r\n258\r\n307\r\n-416\r\n"));
}

// A folder at the file's path makes both writing and reading throw IoError. The read applies
// nothing before it throws.
void tst_LayoutFile::unwritable() {
    TestDir dir(TestDir::Base::None);
    QDir().mkdir(kLayoutFileName);  // a folder where the file should be
    QVERIFY_THROWS_EXCEPTION(platform::IoError, writeLayout(kLayoutFileName, Layout{}));
    Recorder r;
    QVERIFY_THROWS_EXCEPTION(platform::IoError, readAndApplyLayout(kLayoutFileName, r));
    QVERIFY(r.calls.isEmpty());
}

// No GUI application is needed, because Recorder stands in for every window.
QTEST_GUILESS_MAIN(tst_LayoutFile)
#include "tst_LayoutFile.moc"
