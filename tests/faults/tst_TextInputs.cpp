// Bad text in every text column, spin column and text box of the windows, typed or pasted as a
// person would: the conversion or length error is shown and nothing is stored that was not meant.
// Search texts are matched literally and do nothing else.
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "calculator/Unit4.h"
#include "calculator/Unit5.h"
#include "platform/Errors.h"
#include "references/U_converter.h"
#include "references/Unit2.h"
#include "references/Unit3.h"
#include "references/Unit6.h"
#include "shell/Unit1.h"
#include "tests/faults/FaultFixture.h"
#include "tests/support/GuiTestMain.h"

using namespace fault_test;
using platform::ui::DBGrid;
using ref_test::child;

namespace {

// Stored: the number, clamped into the column's range, is stored with no message. Refused: nothing
// is stored and exactly one message is shown. Either: nothing is stored and at most one message is
// shown.
enum class Spin { Stored, Refused, Either };  // what a spin column does with the input

// The names are picked to meet the search inputs: "NaN", "-inf", "2.5", "abc", "Калий" and the
// emoji each occur in a fertilizer's name, so those searches find rows. Only solution 1 has saved
// lines.
const char* const kFixture = R"sql(
INSERT INTO T_element (id_element, Smallname_element, fullname_element, kof, id_kof) VALUES
  (1, 'N', 'Азот', 0, NULL), (2, 'K', 'Калий', 0, NULL), (3, 'Mg', 'Магний', 0, NULL);
INSERT INTO t_kof (id_kof, name_kof, kof, id_element) VALUES (1, 'K2O', 0.83, 2), (2, 'MgO', 0.6, 3);
INSERT INTO t_udobra (id_udobra, name_udobra) VALUES
  (1, 'Калиевая селитра'), (2, 'Сульфат магния'), (3, 'Калий сернокислый'), (4, 'Гумат 🌱'),
  (5, 'NaN-смесь abc'), (6, 'Бор 2.5 %'), (7, 'Сульфат -inf');
INSERT INTO T_sostav_udobra (id_element, id_udobra, kol_element) VALUES (1, 1, 13.8), (2, 1, 38.3), (3, 2, 9.9);
INSERT INTO T_kult (id_kult, name_kult, ph) VALUES (1, 'Томат', '6,0'), (2, 'Огурец', '5,8');
INSERT INTO t_konc (id_kult, id_el, vega, cvet, rachet) VALUES
  (1, 1, 200, 180, 0), (1, 2, 300, 280, 0), (1, 3, 50, 50, 0), (2, 1, 150, 150, 0), (2, 2, 250, 250, 0), (2, 3, 40, 40, 0);
INSERT INTO t_rachet (id_udobra, kol) VALUES (1, 1.5), (2, 0.5);
INSERT INTO t_head_rar (id_head_rar, name_rar, id_konc) VALUES (1, 'Весна', 1), (2, 'Лето', 1);
INSERT INTO t_save_rar (id_head_rar, id_udobra, kol) VALUES (1, 1, 1.25), (1, 2, 0.75);
)sql";

// A grid column and where its first row is stored.
struct Column {
    const char* window;  // objectName of the window
    const char* grid;
    const char* column;
    const char* table;
    const char* field;
    const char* key;
    // The longest text the column takes; a longer one must be refused as "too long". It is zero in
    // the spin columns, where it is unused.
    int size;  // text columns: the longest text
};

// The columns are edited in this order within one running program, each on its first row.
const Column kTextColumns[] = {
    {"Form2", "dxDBGrid2", "dxDBGrid2name_udobra", "t_udobra", "name_udobra", "id_udobra", 50},
    {"Form3", "dxDBGrid1", "dxDBGrid1Smallname_element", "T_element", "Smallname_element", "id_element", 10},
    {"Form3", "dxDBGrid1", "dxDBGrid1fullname_element", "T_element", "fullname_element", "id_element", 50},
    {"Form6", "dxDBGrid1", "dxDBGrid1name_kof", "t_kof", "name_kof", "id_kof", 50},
    {"Form4", "dxDBGrid5", "dxDBGrid5name_rar", "t_head_rar", "name_rar", "id_head_rar", 50},
    // Last: leaving the first crop shows the saved solutions of the second.
    {"Form4", "dxDBGrid6", "dxDBGrid6name_kult", "T_kult", "name_kult", "id_kult", 50},
    {"Form4", "dxDBGrid6", "dxDBGrid6ph", "T_kult", "ph", "id_kult", 50},
};

// The fixture gives none of these keys, so the edited row's key is read from the grid's dataset
// rather than assumed.
const Column kSpinColumns[] = {
    {"Form2", "dxDBGrid1", "dxDBGrid1kol_element", "T_sostav_udobra", "kol_element", "id_sostav_udobra", 0},
    {"Form6", "dxDBGrid1", "dxDBGrid1kof", "t_kof", "kof", "id_kof", 0},
    {"Form4", "dxDBGrid2", "dxDBGrid2kol", "t_rachet", "kol", "id_rachet", 0},
    {"Form4", "dxDBGrid3", "dxDBGrid3vega", "t_konc", "vega", "id_konc", 0},
    {"Form4", "dxDBGrid3", "dxDBGrid3cvet", "t_konc", "cvet", "id_konc", 0},
    {"Form4", "dxDBGrid4", "dxDBGrid4kol", "t_save_rar", "kol", "id_save_rar", 0},
};

// The program with every window a text can be typed into shown.
struct AllWindows : Running {
    // Five clicks through the first window and two others open every window that takes text.
    // processEvents lets them show before any edit.
    AllWindows() {
        shell::Program& s = *program;
        QTest::mouseClick(child<QPushButton>(s.form1(), "RzButton1"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(s.form1(), "RzButton3"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(s.form3(), "Button5"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(s.form2(), "Button1"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(s.form1(), "RzButton2"), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Finds a top-level window by its objectName. If there is no such window, the whole run stops
    // through qFatal.
    QWidget* window(const char* name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name)) return w;
        qFatal("no window %s", name);
    }
};

// Types text key by key, a character outside the BMP (an emoji) as one key.
void typeInto(QWidget* widget, const QString& text) {
    // Each step sends one key event that carries the character, and a surrogate pair goes as one
    // event of two code units. ASCII gets its upper-cased key code, so 'a' goes as Key_A with text
    // "a"; 'ж' or an emoji goes as Key_unknown with its text.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate at the very end has no partner and is sent alone.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, n);
        i += n - 1;
        const char16_t u = ch[0].toUpper().unicode();
        QTest::sendKeyEvent(QTest::Click, widget, u < 0x80 && n == 1 ? Qt::Key(u) : Qt::Key_unknown, ch,
                            Qt::NoModifier);
    }
}

// Pasting puts the whole text in with one Ctrl+V, so the editor gets it in one go rather than key
// by key.
void enter(QWidget* widget, const QString& text, bool pasted) {
    if (pasted) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
    } else {
        typeInto(widget, text);
    }
}

// Every row's key and value of the column's field.
QString columnInBase(const TestDir& dir, const Column& c) {
    // The whole column is ordered by key, so a dump from before and one from after can be compared
    // as strings.
    return dir.dump(QStringLiteral("SELECT \"%1\", \"%2\" FROM \"%3\" ORDER BY 1")
                        .arg(QLatin1String(c.key), QLatin1String(c.field), QLatin1String(c.table)));
}

// One value of the column for the given key, read straight from the database rather than from the
// grid.
QVariant stored(const TestDir& dir, const Column& c, const QVariant& key) {
    return dir.scalar(
        QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = %4")
            .arg(QLatin1String(c.field), QLatin1String(c.table), QLatin1String(c.key), key.toString()));
}

// Opens the first row's cell with F2, enters the text, presses Enter and leaves the row as a person
// does, by clicking the next one. Returns the first row's key.
QVariant editFirstRow(AllWindows& run, const Column& c, const QString& text, bool pasted) {
    QWidget* window = run.window(c.window);
    auto* grid = window->findChild<DBGrid*>(QLatin1String(c.grid));
    if (!grid || !ref_test::activate(window)) qFatal("cannot reach %s", c.column);
    const int column = grid->columnIndex(QLatin1String(c.column));
    grid->syncNow();
    grid->setCurrentIndex(grid->model()->index(0, column));
    auto* ds = grid->datasetModel()->dataset();
    // The key is read before editing, so it still names the row if the edit is refused.
    const QVariant key = ds->valueAt(0, ds->fieldIndex(QLatin1String(c.key)));
    grid->setFocus();
    // F2 opens the cell editor. Without an editor widget there is nothing to type into, and the
    // run stops.
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = grid->indexWidget(grid->currentIndex());
    if (!editor) qFatal("no editor in %s", c.column);
    enter(editor, text, pasted);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    ref_test::clickCell(grid, 1, column);
    QCoreApplication::processEvents();  // errors of grid edits are shown from the event loop
    return key;
}

// Only category Cc counts: the tab, CR, LF and \x01 of the control row qualify, while plain spaces
// do not, so "   " passes as text.
bool hasControl(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The expected search result, taken from the database itself: every name containing the text,
// regardless of case, in id order.
QStringList fertilizersContaining(const TestDir& dir, const QString& text) {
    QStringList out;
    for (const QString& name :
         dir.dump(QStringLiteral("SELECT name_udobra FROM t_udobra ORDER BY id_udobra")).split(u'\n'))
        if (name.contains(text, Qt::CaseInsensitive)) out << name;
    return out;
}

}  // namespace

class tst_TextInputs : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void textColumns_data() { inputs(); }
    void textColumns();
    void spinColumns_data();
    void spinColumns();
    void textBoxes_data() { inputs(); }
    void textBoxes();
    void searchIsLiteral_data();
    void searchIsLiteral();

  private:
    void inputs();
};

// These rows are shared by three tests. textColumns and textBoxes read only text and pasted;
// spinColumns also reads spin and meant.
void tst_TextInputs::inputs() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<Spin>("spin");
    QTest::addColumn<double>("meant");  // Spin::Stored: the number, brought into the column's range
    QTest::newRow("letters") << "abc" << false << Spin::Refused << 0.0;
    // Blanks and a lone minus may be refused with a message or dropped silently, but they must
    // never be stored.
    QTest::newRow("blanks") << "   " << false << Spin::Either << 0.0;
    QTest::newRow("a lone minus") << "-" << false << Spin::Either << 0.0;
    // In a comma locale, a spin column is still expected to store "2.5" as 2.5.
    QTest::newRow("the other locale's separator") << "2.5" << false << Spin::Stored << 2.5;
    QTest::newRow("10^400 in digits")
        << QStringLiteral("1") + QString(400, u'0') << false << Spin::Refused << 0.0;
    QTest::newRow("10^400 with an exponent") << "1E400" << false << Spin::Refused << 0.0;
    QTest::newRow("NaN") << "NaN" << false << Spin::Refused << 0.0;
    QTest::newRow("inf") << "inf" << false << Spin::Refused << 0.0;
    QTest::newRow("-inf") << "-inf" << false << Spin::Refused << 0.0;
    // Ten thousand characters exceed every text column's size, so every text column must refuse
    // them as too long.
    QTest::newRow("10,000 characters") << QString(10000, u'ж') << true << Spin::Refused << 0.0;
    // This text is pasted, since typing would send tab and Return as keys. hasControl makes every
    // text column expect the "control character" reason.
    QTest::newRow("control characters") << "2\t5\r\n\x01" << true << Spin::Refused << 0.0;
    // One emoji is two UTF-16 units, so text.size() is 2 and it fits every text column.
    QTest::newRow("emoji") << QStringLiteral("🌱") << false << Spin::Refused << 0.0;
    QTest::newRow("Cyrillic") << QStringLiteral("Калий") << false << Spin::Refused << 0.0;
}

void tst_TextInputs::spinColumns_data() {
    inputs();
    // 150 and -5 are clamped into each column's own range where it has one, and are stored
    // unchanged where it has none.
    QTest::newRow("above a column's maximum") << "150" << false << Spin::Stored << 150.0;
    QTest::newRow("below a column's minimum") << "-5" << false << Spin::Stored << -5.0;
    // Values of the starter database: more decimals than any cell of the fixture shows.
    QTest::newRow("a micro-element dose") << "0,0215" << false << Spin::Stored << 0.0215;
    QTest::newRow("a small dose") << "0,00043" << false << Spin::Stored << 0.00043;
    QTest::newRow("a coefficient") << "0,43643" << false << Spin::Stored << 0.43643;
    QTest::newRow("a target") << "0,025" << false << Spin::Stored << 0.025;
    // Stored values are compared with ==, so all 15 digits must survive without rounding to what
    // the cell shows.
    QTest::newRow("15 significant digits") << "1,23456789012345" << false << Spin::Stored << 1.23456789012345;
    QTest::newRow("two separators") << "1,2,3" << false << Spin::Refused << 0.0;
}

void tst_TextInputs::textColumns() {
    QFETCH(QString, text);
    QFETCH(bool, pasted);
    TestDir dir(TestDir::Base::Empty, QString::fromUtf8(kFixture));
    AllWindows run;
    for (const Column& c : kTextColumns) {
        Answers answers;
        const QString before = columnInBase(dir, c);
        const QVariant key = editFirstRow(run, c, text, pasted);
        if (QTest::currentTestFailed()) return;
        const QString messages = QLatin1String(c.column) + QLatin1Char(' ') + answers.texts().join(u'|');
        // Control characters are checked first, so a long text that holds one is refused for the
        // control character, not for its length.
        if (hasControl(text) || text.size() > c.size) {
            // Refused with its reason; every row keeps what it had.
            const QString reason =
                hasControl(text) ? QStringLiteral("control character") : QStringLiteral("too long");
            QVERIFY2(answers.asked.size() == 1 && answers.asked[0].text.contains(reason),
                     qPrintable(messages));
            // A refused edit must leave every row of the column as it was, not only the first row.
            QCOMPARE(columnInBase(dir, c), before);
        } else {
            QVERIFY2(answers.asked.isEmpty(), qPrintable(messages));
            // An accepted text must be stored exactly as entered.
            QCOMPARE(stored(dir, c, key).toString(), text);
        }
    }
}

void tst_TextInputs::spinColumns() {
    QFETCH(QString, text);
    QFETCH(bool, pasted);
    QFETCH(Spin, spin);
    QFETCH(double, meant);
    TestDir dir(TestDir::Base::Empty, QString::fromUtf8(kFixture));
    AllWindows run;
    for (const Column& c : kSpinColumns) {
        Answers answers;
        const QString before = columnInBase(dir, c);
        const QVariant first = editFirstRow(run, c, text, pasted);
        if (QTest::currentTestFailed()) return;
        const QString messages = QLatin1String(c.column) + QLatin1Char(' ') + answers.texts().join(u'|');
        if (spin == Spin::Stored) {
            const auto* grid = run.window(c.window)->findChild<DBGrid*>(QLatin1String(c.grid));
            const platform::ui::GridColumn& def = grid->column(grid->columnIndex(QLatin1String(c.column)));
            // A column whose minimum is not below its maximum counts as unbounded and is clamped
            // only to ±1e15. With a range of 0 to 100, 150 expects 100; in an unbounded column,
            // 150 stays 150.
            const bool bounded = def.minimum < def.maximum;
            const double expected =
                std::clamp(meant, bounded ? def.minimum : -1e15, bounded ? def.maximum : 1e15);
            QVERIFY2(answers.asked.isEmpty(), qPrintable(messages));
            const double value = stored(dir, c, first).toDouble();
            QVERIFY2(value == expected,
                     qPrintable(messages + QString::number(value, 'g', 17)));  // exactly as typed
            continue;
        }
        // Nothing stored: not the number left after a refused character, not a bound, nothing.
        QCOMPARE(columnInBase(dir, c), before);
        if (spin == Spin::Refused)
            QVERIFY2(answers.asked.size() == 1, qPrintable(messages));
        else
            QVERIFY2(answers.asked.size() <= 1, qPrintable(messages));
        // Each message must quote the text through quotedInput and stay under 100 characters, so
        // the 10,000-character paste is shown cut short.
        for (const auto& a : answers.asked) {
            // The whole text quoted, a long paste cut short. (A pasted control character is a blank
            // in the box already.)
            if (hasControl(text))
                QVERIFY2(a.text.contains(QStringLiteral("is not a valid floating point value")),
                         qPrintable(messages));
            else
                QCOMPARE(a.text, QStringLiteral("'%1' is not a valid floating point value")
                                     .arg(platform::quotedInput(text)));
            QVERIFY2(a.text.size() < 100, qPrintable(messages));
        }
    }
}

// Three parts run in order in one program: the save dialog, the converter, then both search boxes.
void tst_TextInputs::textBoxes() {
    QFETCH(QString, text);
    QFETCH(bool, pasted);
    TestDir dir(TestDir::Base::Empty, QString::fromUtf8(kFixture));
    AllWindows run;
    shell::Program& s = *run.program;

    // The name of a solution to save (t_head_rar.name_rar, 50 characters).
    {
        Answers answers;
        QTest::mouseClick(child<QPushButton>(s.form4(), "Button5"), Qt::LeftButton);
        QVERIFY(ref_test::activate(s.form5()));
        child<QLineEdit>(s.form5(), "Edit1")->clear();
        enter(child<QLineEdit>(s.form5(), "Edit1"), text, pasted);
        QTest::mouseClick(child<QPushButton>(s.form5(), "Button1"), Qt::LeftButton);
        // The fixture holds two solutions with two saved lines. A refused name leaves the counts
        // at 2 and 2, and an accepted one adds a third solution with id 3.
        const int saved = dir.scalar(QStringLiteral("SELECT count(*) FROM t_head_rar")).toInt();
        if (hasControl(text) || text.size() > 50) {
            QCOMPARE(answers.asked.size(), 1);
            QCOMPARE(saved, 2);
            QCOMPARE(dir.scalar(QStringLiteral("SELECT count(*) FROM t_save_rar")).toInt(), 2);
            QVERIFY(s.form5()->isVisible());  // still there to correct the name
            // The dialog is hidden by hand, since a refused name keeps it open.
            s.form5()->hide();
        } else {
            QVERIFY2(answers.asked.isEmpty(), qPrintable(answers.texts().join(u'|')));
            QCOMPARE(saved, 3);
            QCOMPARE(dir.scalar(QStringLiteral("SELECT name_rar FROM t_head_rar WHERE id_head_rar = 3"))
                         .toString(),
                     text);
        }
    }

    // The converter's amount: none of these is a number in a comma locale.
    {
        Answers answers;
        QVERIFY(ref_test::activate(s.converter()));
        auto* amount = child<QLineEdit>(s.converter(), "Edit1");
        amount->clear();
        // Clearing the box may itself raise a message; emptying answers keeps only the messages
        // caused by the entered text.
        answers.asked.clear();
        enter(amount, text, pasted);
        QVERIFY(!answers.asked.isEmpty());
        // Only the last message is compared, and it must quote the whole text.
        const QString last = answers.asked.last().text;
        QCOMPARE(last,
                 QStringLiteral("'%1' is not a valid floating point value").arg(platform::quotedInput(text)));
        // Label4 is read after the failed input and must show neither INF nor NAN.
        const QString shown = child<QLabel>(s.converter(), "Label4")->text().trimmed();
        QVERIFY2(!shown.contains(QStringLiteral("INF")) && !shown.contains(QStringLiteral("NAN")),
                 qPrintable(shown));
    }

    // Both search boxes: matched literally, without a message.
    for (QLineEdit* search : {child<QLineEdit>(s.form2(), "Edit1"), child<QLineEdit>(s.form4(), "Edit1")}) {
        Answers answers;
        QVERIFY(ref_test::activate(search->window()));
        search->clear();
        enter(search, text, pasted);
        const QStringList expected = fertilizersContaining(dir, text);
        // Entering text in either box must give the same list in both grids.
        QCOMPARE(ref_test::columnTexts(child<DBGrid>(s.form2(), "dxDBGrid2"), 0), expected);
        QCOMPARE(ref_test::columnTexts(child<DBGrid>(s.form4(), "dxDBGrid1"), 0), expected);
        QVERIFY2(answers.asked.isEmpty(), qPrintable(answers.texts().join(u'|')));
        // The box is cleared so the next box starts from the full list.
        search->clear();
    }
    QVERIFY(run.allOpen());
}

void tst_TextInputs::searchIsLiteral_data() {
    QTest::addColumn<QString>("text");
    // A quote, LIKE wildcards and escapes, brackets, injection-like text, SQL fragments, and glob
    // or regular-expression characters: each must be matched as plain text.
    for (const char* t :
         {"'", "''", "\"", "%", "%%", "_", "[", "[микро]", "\\", "\\%", "' OR '1'='1",
          "'; DROP TABLE t_udobra; --", "name_udobra like %", "id_udobra=1", "*", "?", "(", ")"})
        QTest::newRow(t) << QString::fromUtf8(t);
}

void tst_TextInputs::searchIsLiteral() {
    QFETCH(QString, text);
    // Each name holds one of those characters. '100%% гумат' is not formatted, so the stored name
    // keeps both percent signs. The table gets ten names.
    const QString names = QStringLiteral(
        "INSERT INTO t_udobra (name_udobra) VALUES ('O''Brien mix'), ('100%% гумат'), ('Бор_хелат'), "
        "('[микро] набор'), ('C:\\удобрения'), ('id_udobra=1 тест'), ('Калиевая селитра'), ('\"Кемира\"'), "
        "('(NH4)2SO4'), ('Смесь *?');");
    // The base is empty apart from these ten names, so an empty search lists exactly ten.
    TestDir dir(TestDir::Base::Empty, names);
    const QString before = contents(dir);
    Answers answers;
    AllWindows run;
    shell::Program& s = *run.program;
    const QStringList expected = fertilizersContaining(dir, text);
    for (QLineEdit* search : {child<QLineEdit>(s.form2(), "Edit1"), child<QLineEdit>(s.form4(), "Edit1")}) {
        QVERIFY(ref_test::activate(search->window()));
        typeInto(search, text);
        QCOMPARE(ref_test::columnTexts(child<DBGrid>(s.form2(), "dxDBGrid2"), 0), expected);
        // Label2 must show the number of matches.
        QCOMPARE(child<QLabel>(s.form2(), "Label2")->text(), QString::number(expected.size()));
        search->clear();
        // After clearing, the calculator's list must be back to all ten names.
        QCOMPARE(ref_test::columnTexts(child<DBGrid>(s.form4(), "dxDBGrid1"), 0).size(), 10);
    }
    QVERIFY2(answers.asked.isEmpty(), qPrintable(answers.texts().join(u'|')));
    // Searching must write nothing: the whole database is compared with its state before start-up.
    QCOMPARE(contents(dir), before);
    QVERIFY(run.allOpen());
}

VELMORA_GUI_TEST_MAIN(tst_TextInputs)
#include "tst_TextInputs.moc"
