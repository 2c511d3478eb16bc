// The stock-solutions window driven as a person drives it, from the calculator's button in edition
// 2.0 only; and the printed recipe, written as a PDF and read back with pdftotext.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include "calculator/Recipe.h"
#include "calculator/Unit4.h"
#include "calculator/Unit8.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DecimalSpinBox.h"
#include "platform/ui/TableGrid.h"
#include "shell/Unit1.h"
#include "tests/calculator/StockFixture.h"
#include "tests/references/ReferenceFixture.h"
#include "tests/support/GuiTestMain.h"

using editions::Edition;
using platform::ui::DecimalSpinBox;
using platform::ui::TableGrid;
using ref_test::Answers;
using ref_test::child;
using testing_support::TestDir;

Q_DECLARE_METATYPE(Edition)

namespace {

// Column indexes of the stock grid, in the order the captions are checked in
// opensWithTheWorkingSolution: name, tank letter, dose in g/l, grams per tank.
constexpr int kName = 0, kTank = 1, kDose = 2, kGrams = 3;

// The program on the stock fixture with its working solution, the calculator shown.
struct Stock : ref_test::Started {
    // Each test builds its own Stock, so every test starts on a fresh copy of the stock fixture.
    // An empty solution string leaves the working solution out of the fixture, which
    // emptySolutionPrintsNothing relies on.
    explicit Stock(const Edition& edition = Edition::v2_0(),
                   const QString& solution = stock_test::workingSolution())
        : Started(TestDir::Base::Empty, stock_test::fixture() + solution, edition) {
        // The calculator is reached through the main form's button, as a person reaches it.
        // form4() is read only after the click.
        QTest::mouseClick(child<QPushButton>(program->form1(), "RzButton2"), Qt::LeftButton);
        calculator = program->form4();
        QVERIFY(ref_test::activate(calculator));
    }

    // "Маточные растворы..." in the calculator.
    void open() {
        ref_test::press(child<QPushButton>(calculator, "Button8"));
        // form8() is null in editions before 2.0 (see onlyEdition20HasTheButton). QVERIFY stops
        // here before the grid lookup would touch a null form.
        form = program->form8();
        QVERIFY(form);
        // QTRY_VERIFY polls, because the window may become visible only after the event loop has
        // run.
        QTRY_VERIFY(form->isVisible());
        grid = child<TableGrid>(form, "dxDBGrid1");
    }
    QStringList column(int c) const {
        QStringList out;
        // Reads the displayed text, not model values, so numbers compare in the grid's own format
        // with a decimal comma ("62,5").
        for (int r = 0; r < grid->rowCount(); ++r) out << grid->text(r, c);
        return out;
    }
    QString ec() const { return child<QLabel>(form, "Label1")->text(); }
    void clickCell(int row, int column) {
        testing_support::clickCell(*grid, grid->model()->index(row, column));
        // Lets the slot that reacts to the click run before the test reads the grid again.
        QCoreApplication::processEvents();
    }
    void typeInto(DecimalSpinBox* box, const QString& text) {
        // selectAll makes the typed text replace the whole old value instead of being inserted
        // into it. Return commits the value, which fixes it into the range and triggers the
        // recount of grams.
        box->setFocus();
        box->selectAll();
        ref_test::typeText(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Index 0 is the working solution and 1 the saved one (see the item texts checked in
    // opensWithTheWorkingSolution). Setting the index in code emits the same change signal a
    // user's pick does.
    void pickSource(int index) { child<QComboBox>(form, "ComboBox1")->setCurrentIndex(index); }

    TForm4* calculator = nullptr;
    TForm8* form = nullptr;
    TableGrid* grid = nullptr;
};

// pdftotext's layout text of a PDF, or a skip when poppler-utils are missing.
QString pdfText(const QString& path, const QStringList& options = {QStringLiteral("-layout")}) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), options + QStringList{path, QStringLiteral("-")});
    // Any failure (not started, over 30 s, crash, non-zero exit) yields an empty string. Every
    // later contains() or regex check then fails and prints the empty text.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    // Returns -1 only on a timeout. When no "Pages:" line matches, captured(1) is empty and
    // toInt() gives 0, so a broken PDF never compares equal to 1 page.
    if (!p.waitForFinished(30000)) return -1;
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    return pages.match(QString::fromUtf8(p.readAllStandardOutput())).captured(1).toInt();
}

// Only pdftotext is looked up, although pdfPages also runs pdfinfo; both come from poppler-utils.
bool havePoppler() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

}  // namespace

class tst_StockWindow : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void onlyEdition20HasTheButton_data();
    void onlyEdition20HasTheButton();
    void opensWithTheWorkingSolution();
    void factorAndTankVolumeMakeTheGrams();
    void clickOnTankSwitchesIt();
    void savedSolutionMarksTheConflict();
    void followsTheCalculator();
    void pdfHoldsTheRecipe();
    void longRecipeStaysOnOnePage();
    void printOpensTheSystemDialog();
    void emptySolutionPrintsNothing();
};

// Only the 2.0 row expects the stock button and form8. All older editions expect neither.
void tst_StockWindow::onlyEdition20HasTheButton_data() {
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<bool>("stock");
    QTest::newRow("2.0") << Edition::v2_0() << true;
    QTest::newRow("1.0") << Edition::v1_0() << false;
    QTest::newRow("0.9") << Edition::v0_9() << false;
    QTest::newRow("0.8") << Edition::v0_8() << false;
    QTest::newRow("0.7") << Edition::v0_7() << false;
}

void tst_StockWindow::onlyEdition20HasTheButton() {
    QFETCH(Edition, edition);
    QFETCH(bool, stock);
    Stock s(edition);
    // findChild rather than child<>, because the button is expected to be absent in most rows.
    auto* button = s.calculator->findChild<QPushButton*>(QStringLiteral("Button8"));
    QCOMPARE(button != nullptr, stock);
    QCOMPARE(s.program->form8() != nullptr, stock);
    // In editions without the button, the checks below would dereference a null pointer, so they
    // stop here.
    if (!stock) return;
    QCOMPARE(button->text(), QStringLiteral("Маточные растворы..."));
    QVERIFY(!button->toolTip().isEmpty());
    // Beside "Подбор доз..." in the row under "Сохранить" and "Рассчитать >>".
    auto* solver = child<QPushButton>(s.calculator, "Button7");
    QCOMPARE(button->parentWidget(), solver->parentWidget());
    QCOMPARE(button->y(), solver->y());
    QVERIFY(button->x() > solver->x());
    // Button4 lies in an upper row, so a larger y proves the new button sits in the row beneath
    // it.
    QVERIFY(button->y() > child<QPushButton>(s.calculator, "Button4")->y());
}

void tst_StockWindow::opensWithTheWorkingSolution() {
    Stock s;
    s.open();
    QCOMPARE(s.form->windowTitle(), QStringLiteral("Маточные растворы"));
    auto* factor = child<DecimalSpinBox>(s.form, "SpinEdit1");
    auto* tank = child<DecimalSpinBox>(s.form, "SpinEdit2");
    // Defaults when the window opens: factor 100 (whole numbers, 10 to 500) and a tank of 10
    // litres (0.1 to 1000).
    QCOMPARE(factor->value(), 100.0);
    QCOMPARE(factor->minimum(), 10.0);
    QCOMPARE(factor->maximum(), 500.0);
    QVERIFY(factor->integersOnly());
    QCOMPARE(tank->value(), 10.0);
    QCOMPARE(tank->minimum(), 0.1);
    QCOMPARE(tank->maximum(), 1000.0);
    auto* source = child<QComboBox>(s.form, "ComboBox1");
    QCOMPARE(source->count(), 2);
    QCOMPARE(source->itemText(0), QStringLiteral("Рабочий раствор"));
    QCOMPARE(source->itemText(1), QStringLiteral("Готовый раствор"));
    QCOMPARE(source->currentIndex(), 0);
    QStringList captions;
    for (int c = 0; c < 4; ++c) captions << s.grid->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(captions, (QStringList{"Удобрение", "Бак", "г/л", "г на бак"}));
    QCOMPARE(child<QPushButton>(s.form, "Button1")->text(), QStringLiteral("Печать..."));
    QCOMPARE(child<QPushButton>(s.form, "Button2")->text(), QStringLiteral("PDF"));

    QCOMPARE(s.column(kName),
             (QStringList{"Кальциевая селитра", "Монофосфат калия", "Сульфат магния", "Калиевая селитра"}));
    QCOMPARE(s.column(kTank), (QStringList{"A", "B", "B", "B"}));
    QCOMPARE(s.column(kDose), (QStringList{"0,8", "0,2", "0,5", "0,3"}));
    // Grams are dose × factor × tank litres: 0.8 g/l × 100 × 10 l = 800.
    QCOMPARE(s.column(kGrams), (QStringList{"800", "200", "500", "300"}));
    QCOMPARE(s.ec(), QStringLiteral("EC ≈ 1,53 мСм/см"));
    QVERIFY(child<QLabel>(s.form, "Label1")->toolTip().contains(QStringLiteral("делённая на 10")));
}

void tst_StockWindow::factorAndTankVolumeMakeTheGrams() {
    Stock s;
    s.open();
    s.typeInto(child<DecimalSpinBox>(s.form, "SpinEdit1"), QStringLiteral("200"));
    // Factor 200, tank still 10 l: 0.8 × 200 × 10 = 1600 and 0.2 × 200 × 10 = 400.
    QCOMPARE(s.column(kGrams), (QStringList{"1600", "400", "1000", "600"}));
    // A decimal comma or point alike: 0.3 g/l x 200 x 2.5 l = 150 g.
    s.typeInto(child<DecimalSpinBox>(s.form, "SpinEdit2"), QStringLiteral("2,5"));
    QCOMPARE(s.column(kGrams), (QStringList{"400", "100", "250", "150"}));
    s.typeInto(child<DecimalSpinBox>(s.form, "SpinEdit2"), QStringLiteral("0.25"));
    // A point is accepted like the comma: 0.8 × 200 × 0.25 l = 40.
    QCOMPARE(s.column(kGrams), (QStringList{"40", "10", "25", "15"}));
    // Beyond the range: brought into it once the box is left.
    s.typeInto(child<DecimalSpinBox>(s.form, "SpinEdit1"), QStringLiteral("900"));
    // 900 lies above the maximum, so the value is brought back to 500.
    QCOMPARE(child<DecimalSpinBox>(s.form, "SpinEdit1")->value(), 500.0);
    // With factor 500 and the 0.25 l tank still set: 0.8 × 500 × 0.25 = 100, and 0.5 × 500 × 0.25
    // = 62.5, shown as "62,5".
    QCOMPARE(s.column(kGrams), (QStringList{"100", "25", "62,5", "37,5"}));
}

void tst_StockWindow::clickOnTankSwitchesIt() {
    Stock s;
    s.open();
    // A click on a tank cell flips that row between A and B. Row 0 starts as A, so it becomes B.
    s.clickCell(0, kTank);
    QCOMPARE(s.column(kTank), (QStringList{"B", "B", "B", "B"}));
    s.clickCell(3, kTank);
    QCOMPARE(s.column(kTank), (QStringList{"B", "B", "B", "A"}));
    // Elsewhere in the row, a click only selects it.
    s.clickCell(1, kName);
    s.clickCell(1, kGrams);
    QCOMPARE(s.column(kTank), (QStringList{"B", "B", "B", "A"}));
    // The choice stays while the window reads the solution again, and is stored nowhere.
    const QString before = s.dir.dump(QStringLiteral("SELECT * FROM t_rachet ORDER BY id_rachet"));
    s.pickSource(1);
    s.pickSource(0);
    QCOMPARE(s.column(kTank), (QStringList{"B", "B", "B", "A"}));
    QCOMPARE(s.dir.dump(QStringLiteral("SELECT * FROM t_rachet ORDER BY id_rachet")), before);
    s.clickCell(0, kTank);
    QCOMPARE(s.column(kTank), (QStringList{"A", "B", "B", "A"}));
}

void tst_StockWindow::savedSolutionMarksTheConflict() {
    Stock s;
    s.open();
    s.pickSource(1);
    // The saved solution holds a different set of lines from the working one, with its own default
    // tanks and EC.
    QCOMPARE(s.column(kName), (QStringList{"Калиевая селитра", "Гипс"}));
    QCOMPARE(s.column(kTank), (QStringList{"B", "A"}));
    QCOMPARE(s.column(kGrams), (QStringList{"300", "200"}));
    QCOMPARE(s.ec(), QStringLiteral("EC ≈ 0,53 мСм/см"));
    const QModelIndex gypsum = s.grid->model()->index(1, kName);
    // Only the conflicting line is painted red and given the dissolving hint as its tooltip.
    QCOMPARE(gypsum.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(gypsum.data(Qt::ToolTipRole).toString(), QStringLiteral("Ca вместе с P/S: растворять отдельно"));
    // An invalid foreground variant means the row without a conflict keeps the grid's default
    // colour.
    QVERIFY(!s.grid->model()->index(0, kName).data(Qt::ForegroundRole).isValid());
}

// While it is shown, the window follows a dose typed into the calculator and the lines it holds.
void tst_StockWindow::followsTheCalculator() {
    Stock s;
    s.open();
    auto* lines = child<platform::ui::DBGrid>(s.calculator, "dxDBGrid2");
    QVERIFY(ref_test::activate(s.calculator));
    // Sets the first line's dose in the calculator's own grid, through the column named
    // dxDBGrid2kol.
    ref_test::editCell(lines, 0, lines->columnIndex(QStringLiteral("dxDBGrid2kol")), QStringLiteral("0,4"));
    ref_test::clickCell(lines, 1, 0);  // leaving the row posts it
    // QTRY_ because the stock window learns of the change only after the posted row reaches it.
    // Grams: 0.4 × 100 × 10 = 400.
    QTRY_COMPARE(s.column(kGrams), (QStringList{"400", "200", "500", "300"}));
    QTRY_COMPARE(s.column(kDose).first(), QStringLiteral("0,4"));
    // Ca 67.888 mg/l instead of 135.776: 0.1 x (4.43700 + 3.38779 + 4.05702) = 1.19.
    QTRY_COMPARE(s.ec(), QStringLiteral("EC ≈ 1,19 мСм/см"));
    ref_test::press(child<QPushButton>(s.calculator, "Button3"));  // "X"
    // Pressing Button3 in the calculator clears its lines, and the stock window follows to zero
    // rows and the no-data EC text.
    QTRY_COMPARE(s.grid->rowCount(), 0);
    QTRY_COMPARE(s.ec(), QStringLiteral("EC: нет данных"));
}

// Button2 writes "Рецепт.pdf" into the working folder and says where; the page holds the crop, the
// grams of each fertilizer for the litres and per tank, the user's tanks, the EC and the date.
void tst_StockWindow::pdfHoldsTheRecipe() {
    if (!havePoppler()) QSKIP("pdftotext (poppler-utils) is not installed");
    Stock s;
    s.open();
    // Row 3 is moved to tank A, so the PDF must show the user's tanks rather than the defaults.
    s.clickCell(3, kTank);  // Калиевая селитра to A
    // Declared before the press, so it records the message box the press shows.
    Answers answers;
    ref_test::press(child<QPushButton>(s.form, "Button2"));
    const QString path = QDir(s.dir.path()).absoluteFilePath(QStringLiteral("Рецепт.pdf"));
    QVERIFY(QFile::exists(path));
    // Exactly one box: an info box whose text includes the full path of the written file and which
    // has only an OK button.
    QCOMPARE(answers.asked.size(), 1);
    QCOMPARE(answers.asked[0].caption, QStringLiteral("Инфо"));
    QVERIFY2(answers.asked[0].text.contains(path), qPrintable(answers.asked[0].text));
    QCOMPARE(answers.asked[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    QCOMPARE(pdfPages(path), 1);
    const QString text = pdfText(path);
    const auto has = [&](const QString& pattern) {
        // MultilineOption lets ^ and $ match at each line of the layout text, so a pattern must
        // match one whole table row.
        return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text).hasMatch();
    };
    QVERIFY2(text.contains(QStringLiteral("Томат")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("рабочий раствор")));
    QVERIFY(text.contains(QStringLiteral("100 %")));
    // For the litres box (1 l): the doses themselves; per 10-litre tank at 100x: dose x 1000.
    const char* names[] = {"Кальциевая селитра", "Монофосфат калия", "Сульфат магния", "Калиевая селитра"};
    const char* doses[] = {"0,8", "0,2", "0,5", "0,3"};
    const char* tanks[] = {"A", "B", "B", "A"};
    const char* grams[] = {"800", "200", "500", "300"};
    for (int i = 0; i < 4; ++i) {
        const QString name = QString::fromUtf8(names[i]);
        // The 1-litre table row: the name followed by the dose twice.
        QVERIFY2(has(QStringLiteral("^\\s*%1\\s+%2\\s+%2\\s*$").arg(name, QLatin1String(doses[i]))),
                 qPrintable(name + QStringLiteral(" for 1 l in:\n") + text));
        // The per-tank table row: tank letter, name, dose, grams. It uses the changed tank for
        // Калиевая селитра.
        QVERIFY2(
            has(QStringLiteral("^\\s*%1\\s+%2\\s+%3\\s+%4\\s*$")
                    .arg(QLatin1String(tanks[i]), name, QLatin1String(doses[i]), QLatin1String(grams[i]))),
            qPrintable(name + QStringLiteral(" per tank in:\n") + text));
    }
    QVERIFY(text.contains(QStringLiteral("концентрация 100×, баки по 10 л")));
    QVERIFY(has(QStringLiteral("^\\s*K\\s+173,478\\s+200\\s+300\\s*$")));
    QVERIFY(text.contains(QStringLiteral("EC ≈ 1,53 мСм/см")));
    QVERIFY(text.contains(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));

    // Again: the file is replaced.
    s.clickCell(3, kTank);
    ref_test::press(child<QPushButton>(s.form, "Button2"));
    QVERIFY(pdfText(path).contains(QRegularExpression(QStringLiteral("B\\s+Калиевая селитра"))));
}

// A solution of many fertilizers is drawn smaller, never onto a second page.
void tst_StockWindow::longRecipeStaysOnOnePage() {
    if (!havePoppler()) QSKIP("pdftotext (poppler-utils) is not installed");
    // Needs no base: writeRecipePdf is called directly with a plan built in code, without the
    // window.
    TestDir dir(TestDir::Base::None);
    calc::StockPlan plan;
    plan.crop = QStringLiteral("Длинная культура");
    // 45 lines with doses 0.01 to 0.45. Every seventh is marked as a conflict, and odd numbers go
    // to tank A, even ones to tank B.
    for (int i = 1; i <= 45; ++i) {
        calc::StockLine line;
        line.fertilizer = i;
        line.name = QStringLiteral("Удобрение номер %1").arg(i);
        line.dose = i / 100.0;
        line.rule.conflict = i % 7 == 0;
        line.tank = i % 2 ? calc::Tank::A : calc::Tank::B;
        plan.lines.push_back(line);
    }
    for (const char* e : {"N", "P", "K", "Ca", "Mg", "S", "Fe", "Mn", "Zn", "Cu", "B", "Mo"})
        plan.elements.push_back({QString::fromLatin1(e), 10, 20, 5});
    const QString path = dir.file(QStringLiteral("long.pdf"));
    // A fixed date instead of today, so the dd.MM.yyyy text checked below is known in advance.
    calc::writeRecipePdf(plan, path, QDate(2026, 12, 13));
    // A single page although 45 lines are drawn; the last line and the last element must still be
    // on it.
    QCOMPARE(pdfPages(path), 1);
    // Empty options: plain reading order without -layout, since only whole words are searched.
    const QString text = pdfText(path, {});
    QVERIFY(text.contains(QStringLiteral("Удобрение номер 45")));
    QVERIFY(text.contains(QStringLiteral("Mo")));
    QVERIFY(text.contains(QStringLiteral("EC: нет данных")));
    QVERIFY(text.contains(QStringLiteral("13.12.2026")));
}

// "Печать..." opens the system's print dialog over the window; cancelled, nothing is printed.
void tst_StockWindow::printOpensTheSystemDialog() {
    Stock s;
    s.open();
    // The dialog's exec() blocks inside press(), so a 20 ms timer, running in the dialog's event
    // loop, finds and cancels it. Stopping the timer first keeps later ticks from acting on other
    // windows.
    QWidget* over = nullptr;  // the print dialog's parent, once it was seen
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            over = dialog->parentWidget();
            watch.stop();
            dialog->reject();
        }
    });
    watch.start(20);
    Answers answers;
    ref_test::press(child<QPushButton>(s.form, "Button1"));
    // The dialog's parent must be the stock window itself.
    QCOMPARE(over, s.form);
    // Cancelling shows no box and writes no PDF.
    QVERIFY(answers.asked.isEmpty());
    QVERIFY(!QFile::exists(s.dir.file(QStringLiteral("Рецепт.pdf"))));
}

void tst_StockWindow::emptySolutionPrintsNothing() {
    // No working solution is given, so the grid opens empty.
    Stock s(Edition::v2_0(), QString());
    s.open();
    QCOMPARE(s.grid->rowCount(), 0);
    QCOMPARE(s.ec(), QStringLiteral("EC: нет данных"));
    Answers answers;
    ref_test::press(child<QPushButton>(s.form, "Button2"));
    // The PDF button then shows a single box, captioned "Velmora" rather than the info caption,
    // saying the working solution is empty, and writes no file.
    QCOMPARE(answers.asked.size(), 1);
    QVERIFY2(answers.asked[0].text.contains(QStringLiteral("Рабочий раствор пуст")),
             qPrintable(answers.asked[0].text));
    QCOMPARE(answers.asked[0].caption, QStringLiteral("Velmora"));
    QVERIFY(!QFile::exists(s.dir.file(QStringLiteral("Рецепт.pdf"))));
}

VELMORA_GUI_TEST_MAIN(tst_StockWindow)
#include "tst_StockWindow.moc"
