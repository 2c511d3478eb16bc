// The concentration converter, typed into as a person does, in a comma locale.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "references/U_converter.h"
#include "references/Unit2.h"
#include "shell/Unit1.h"
#include "tests/references/ReferenceFixture.h"
#include "tests/support/GuiTestMain.h"

using ref_test::Answers;
using ref_test::child;
using ref_test::Started;
using testing_support::TestDir;

namespace {

// Opened the way a person gets there: the fertilizer reference, then its "КОНВЕРТЕР".
TF_Converter* showConverter(Started& p) {
    // Clicks the main window's RzButton1 to open the fertilizer reference (form2), then form2's
    // Button1 to open the converter. converter() returns that same window, so every test starts
    // from a shown converter.
    QTest::mouseClick(child<QPushButton>(p.program->form1(), "RzButton1"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(p.program->form2(), "Button1"), Qt::LeftButton);
    return p.program->converter();
}

// Walks the unit box to an item with the arrow keys, each step a pick.
void pickUnit(QComboBox* box, int index) {
    while (box->currentIndex() < index) QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index) QTest::keyClick(box, Qt::Key_Up);
}

// Types over the whole amount, key by key.
void typeAmount(QLineEdit* edit, const QString& text) {
    // Ctrl+A selects the old amount so the first typed key replaces it. typeText then sends one
    // key at a time, so each partial text is converted in turn and may raise its own message, such
    // as the "-" on the way to "-10".
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    ref_test::typeText(edit, text);
}

// The message the converter shows when a typed amount cannot be read as a number; the expected
// error lists are built from it so they match exactly.
QString conversionError(const QString& text) {
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}

}  // namespace

class tst_Converter : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initialState();
    void convert_data();
    void convert();
    void emptyAmount();
    void loneMinusKeepsResult();
    void typedUnitLeavesResult();
    void stateSurvivesHiding();
};

// Each test builds its own program over an empty base, so converter state never carries over from
// one test to the next.
void tst_Converter::initialState() {
    Started p(TestDir::Base::Empty);
    TF_Converter* c = showConverter(p);
    QVERIFY(c->isVisible());
    QCOMPARE(c->windowTitle(), QStringLiteral("Конвертер"));
    QCOMPARE(c->size(), QSize(216, 70));
    QCOMPARE(child<QLineEdit>(c, "Edit1")->text(), QStringLiteral("0"));
    QCOMPARE(child<QComboBox>(c, "ComboBox1")->currentText(), QStringLiteral("г./л."));
    // A fresh converter's result is "0" followed by two spaces; every converted result checked
    // below keeps that two-space tail.
    QCOMPARE(child<QLabel>(c, "Label4")->text(), QStringLiteral("0  "));
    QCOMPARE(child<QLabel>(c, "Label3")->text(), QStringLiteral("  Процентное содержание:"));
}

// unit is an index into the unit box: 0 мг./л., 1 г./л. (the starting item), 2 мл./л., and 3 to 5
// as the row names give them. Results use the comma as decimal separator, so 25 г./л. gives "2,5",
// that is 25 g per litre is 2.5 %.
void tst_Converter::convert_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("errors");  // what typing it key by key shows on the way
    QTest::newRow("25 г./л.") << "25" << 1 << "2,5  " << QStringList();
    QTest::newRow("5000 мг./л.") << "5000" << 0 << "0,5  " << QStringList();
    QTest::newRow("1 мл./дм3") << "1" << 5 << "0,1  " << QStringList();
    QTest::newRow("1 мл./л.") << "1" << 2 << "0,1  " << QStringList();
    QTest::newRow("1 мг./дм3") << "1" << 3 << "0,0001  " << QStringList();
    // 1 мг./л. still shows in plain form as 0,0001, while 0,1 мг./л., a tenth of that, shows as
    // 1E-5; this pair marks where the notation switches.
    QTest::newRow("1 мг./л.: plain down to 0,0001") << "1" << 0 << "0,0001  " << QStringList();
    QTest::newRow("0,1 мг./л.: scientific below") << "0,1" << 0 << "1E-5  " << QStringList();
    QTest::newRow("120 г./дм3") << "120" << 4 << "12  " << QStringList();
    // Typed key by key, "-10" first passes through a lone "-", which fails to convert and raises
    // one message. "-1" and then "-10" convert, ending at -1.
    QTest::newRow("-10 г./л.") << "-10" << 1 << "-1  " << QStringList{conversionError("-")};
}

void tst_Converter::convert() {
    QFETCH(QString, amount);
    QFETCH(int, unit);
    QFETCH(QString, result);
    QFETCH(QStringList, errors);
    Started p(TestDir::Base::Empty);
    TF_Converter* c = showConverter(p);
    // Answers is created after the converter opens, so it catches only the messages raised by
    // picking the unit and typing.
    Answers a;
    // The unit is picked before typing, so every amount keystroke is converted with the chosen
    // unit.
    pickUnit(child<QComboBox>(c, "ComboBox1"), unit);
    typeAmount(child<QLineEdit>(c, "Edit1"), amount);
    QCOMPARE(child<QLabel>(c, "Label4")->text(), result);
    QCOMPARE(a.texts(), errors);
}

void tst_Converter::emptyAmount() {
    Started p(TestDir::Base::Empty);
    TF_Converter* c = showConverter(p);
    typeAmount(child<QLineEdit>(c, "Edit1"), QStringLiteral("25"));
    QTest::keyClick(child<QLineEdit>(c, "Edit1"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(child<QLineEdit>(c, "Edit1"), Qt::Key_Backspace);
    // With the amount cleared, the result reads "0" with no trailing spaces, unlike a converted
    // zero.
    QCOMPARE(child<QLabel>(c, "Label4")->text(), QStringLiteral("0"));
    // The box starts on index 1, so this moves up one item; that counts as a new pick and
    // reconverts, restoring the "0  " form.
    pickUnit(child<QComboBox>(c, "ComboBox1"), 0);
    QCOMPARE(child<QLabel>(c, "Label4")->text(), QStringLiteral("0  "));
}

void tst_Converter::loneMinusKeepsResult() {
    Started p(TestDir::Base::Empty);
    TF_Converter* c = showConverter(p);
    typeAmount(child<QLineEdit>(c, "Edit1"), QStringLiteral("25"));
    QCOMPARE(child<QLabel>(c, "Label4")->text(), QStringLiteral("2,5  "));
    Answers a;
    // Ctrl+A and then "-" replace "25" with a lone minus, which cannot be converted.
    typeAmount(child<QLineEdit>(c, "Edit1"), QStringLiteral("-"));
    QCOMPARE(a.asked.size(), 1);
    QCOMPARE(a.asked[0].text, conversionError("-"));
    QCOMPARE(a.asked[0].caption, QStringLiteral("Velmora"));
    // The failed conversion leaves the last good result in place rather than clearing it.
    QCOMPARE(child<QLabel>(c, "Label4")->text(), QStringLiteral("2,5  "));
    // The next change tries again.
    ref_test::typeText(child<QLineEdit>(c, "Edit1"), QStringLiteral("4"));
    // "-4" in г./л. gives -0,4. No second message appears, because only a failed conversion raises
    // one.
    QCOMPARE(child<QLabel>(c, "Label4")->text(), QStringLiteral("-0,4  "));
    QCOMPARE(a.asked.size(), 1);
}

void tst_Converter::typedUnitLeavesResult() {
    Started p(TestDir::Base::Empty);
    TF_Converter* c = showConverter(p);
    typeAmount(child<QLineEdit>(c, "Edit1"), QStringLiteral("25"));
    Answers a;
    // The unit box is editable, and its line edit takes typed text directly.
    QLineEdit* unitText = child<QComboBox>(c, "ComboBox1")->lineEdit();
    QTest::keyClick(unitText, Qt::Key_End);
    ref_test::typeText(unitText, QStringLiteral("x"));
    // With "x" appended, the text matches no unit, and the result stays at the last good value.
    QCOMPARE(child<QComboBox>(c, "ComboBox1")->currentText(), QStringLiteral("г./л.x"));
    QCOMPARE(child<QLabel>(c, "Label4")->text(), QStringLiteral("2,5  "));
    // Without a unit the amount changes nothing either, until a unit is picked again.
    typeAmount(child<QLineEdit>(c, "Edit1"), QStringLiteral("50"));
    QCOMPARE(child<QLabel>(c, "Label4")->text(), QStringLiteral("2,5  "));
    // Key_Down picks the item after г./л., index 2. The 50 typed while no unit matched is then
    // converted: 50 мл./л. gives 5.
    QTest::keyClick(child<QComboBox>(c, "ComboBox1"), Qt::Key_Down);
    QCOMPARE(child<QComboBox>(c, "ComboBox1")->currentText(), QStringLiteral("мл./л."));
    QCOMPARE(child<QLabel>(c, "Label4")->text(), QStringLiteral("5  "));
    QCOMPARE(a.texts(), QStringList());
    // Typing never adds units.
    QTest::keyClick(unitText, Qt::Key_Return);
    QCOMPARE(child<QComboBox>(c, "ComboBox1")->count(), 6);
}

void tst_Converter::stateSurvivesHiding() {
    Started p(TestDir::Base::Empty);
    TF_Converter* c = showConverter(p);
    pickUnit(child<QComboBox>(c, "ComboBox1"), 0);
    typeAmount(child<QLineEdit>(c, "Edit1"), QStringLiteral("25"));
    // close() only hides the converter. form2's Button1 shows the same object again with its
    // amount, unit and result kept: 25 мг./л. gives 0,0025.
    QVERIFY(c->close());
    QVERIFY(!c->isVisible());
    QTest::mouseClick(child<QPushButton>(p.program->form2(), "Button1"), Qt::LeftButton);
    QVERIFY(c->isVisible());
    QCOMPARE(child<QLineEdit>(c, "Edit1")->text(), QStringLiteral("25"));
    QCOMPARE(child<QComboBox>(c, "ComboBox1")->currentText(), QStringLiteral("мг./л."));
    QCOMPARE(child<QLabel>(c, "Label4")->text(), QStringLiteral("0,0025  "));
}

VELMORA_GUI_TEST_MAIN(tst_Converter)
#include "tst_Converter.moc"
