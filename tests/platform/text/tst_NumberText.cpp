// Number text in a comma locale and in a dot locale: what the user types and what the grids show.
#include <QLocale>
#include <QTest>
#include <cmath>
#include <limits>

#include "platform/Errors.h"
#include "platform/text/NumberText.h"

using namespace platform::text;

namespace {

// Picks the decimal separator of the default locale for a row; each row name carries its
// separator, so a failure shows which locale was pinned.
enum class Sep { Comma, Dot };

// Sets the process-wide default locale, which the conversions under test read. Russian writes a
// comma as the decimal separator and US English writes a dot. The setting stays until cleanup
// resets it.
void pin(Sep sep) {
    QLocale::setDefault(sep == Sep::Comma ? QLocale(QLocale::Russian, QLocale::Russia)
                                          : QLocale(QLocale::English, QLocale::UnitedStates));
}

}  // namespace

// Registers Sep with the meta-type system so that addColumn<Sep> and QFETCH can carry it in the
// test data.
Q_DECLARE_METATYPE(Sep)

class TestNumberText : public QObject {
    Q_OBJECT

  private slots:
    // Runs after each test and restores the C locale, so a locale pinned by one row never leaks
    // into the next one, nor into tests that set the default themselves.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void textToFloat_acceptsLocaleNotation_data();
    void textToFloat_acceptsLocaleNotation();
    void textToFloat_rejectsWithMessage_data();
    void textToFloat_rejectsWithMessage();
    void textToFloat_ignoresOptionsOfDefaultLocale();

    void formatGeneral_data();
    void formatGeneral();
    void formatGeneral_nonFinite();

    void formatFixed_data();
    void formatFixed();
};

void TestNumberText::textToFloat_acceptsLocaleNotation_data() {
    QTest::addColumn<Sep>("sep");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    // Each row runs in the locale named by its first column. Exponents are accepted in either
    // letter case and without a plus sign.
    QTest::newRow("comma: decimal") << Sep::Comma << "2,5" << 2.5;
    QTest::newRow("comma: integer") << Sep::Comma << "210" << 210.0;
    QTest::newRow("comma: negative") << Sep::Comma << "-0,25" << -0.25;
    // Plain spaces around the number are skipped, but tabs, line breaks and no-break spaces are
    // not, as the rejected rows show.
    QTest::newRow("comma: blanks around") << Sep::Comma << "  2,5   " << 2.5;
    QTest::newRow("comma: exponent") << Sep::Comma << "1E5" << 1e5;
    QTest::newRow("comma: fraction with negative exponent") << Sep::Comma << "1,5E-3" << 1.5e-3;
    QTest::newRow("comma: lower-case exponent") << Sep::Comma << "2,5e2" << 250.0;
    QTest::newRow("comma: as the general format writes it") << Sep::Comma << "1E-5" << 1e-5;
    // Fifteen significant digits, the same count formatGeneral writes, so a rounded grid value
    // reads back.
    QTest::newRow("comma: fifteen digits") << Sep::Comma << "123456789,123457" << 123456789.123457;
    // A tiny but representable value is accepted, unlike 1E400, which overflows and is rejected.
    QTest::newRow("comma: far below one, still a double") << Sep::Comma << "1E-300" << 1e-300;

    QTest::newRow("dot: decimal") << Sep::Dot << "2.5" << 2.5;
    QTest::newRow("dot: negative with blanks") << Sep::Dot << " -7.25 " << -7.25;
    QTest::newRow("dot: fraction with exponent") << Sep::Dot << "1.5E-3" << 1.5e-3;
    QTest::newRow("dot: large exponent") << Sep::Dot << "1.5E20" << 1.5e20;
}

void TestNumberText::textToFloat_acceptsLocaleNotation() {
    QFETCH(Sep, sep);
    QFETCH(QString, text);
    QFETCH(double, expected);
    pin(sep);

    // The throwing and the non-throwing conversions must agree. out starts at -1, so a success
    // that never wrote it fails the second compare.
    QCOMPARE(textToFloat(text), expected);
    double out = -1;
    QVERIFY(tryTextToFloat(text, out));
    QCOMPARE(out, expected);
}

void TestNumberText::textToFloat_rejectsWithMessage_data() {
    QTest::addColumn<Sep>("sep");
    QTest::addColumn<QString>("text");

    // Every row must throw ConversionError and leave tryTextToFloat's output untouched. The rows
    // cover partial numbers, the other locale's separator, grouping, non-finite words, overflow
    // and any blank that is not a plain space.
    QTest::newRow("comma: empty") << Sep::Comma << "";
    QTest::newRow("comma: blanks only") << Sep::Comma << "   ";
    QTest::newRow("comma: letters") << Sep::Comma << "abc";
    QTest::newRow("comma: number then letters") << Sep::Comma << "2,5kg";
    QTest::newRow("comma: lone minus") << Sep::Comma << "-";
    QTest::newRow("comma: dot as separator") << Sep::Comma << "1.5";
    QTest::newRow("comma: two separators") << Sep::Comma << "1,,5";
    QTest::newRow("comma: group separator") << Sep::Comma << QStringView(u"1\u00A0234,5").toString();
    QTest::newRow("comma: blank inside") << Sep::Comma << "1 234";
    QTest::newRow("comma: exponent without digits") << Sep::Comma << "1,5E";
    QTest::newRow("comma: hexadecimal") << Sep::Comma << "0x10";
    QTest::newRow("comma: nan") << Sep::Comma << "nan";
    QTest::newRow("comma: NaN") << Sep::Comma << "NaN";
    QTest::newRow("comma: inf") << Sep::Comma << "inf";
    QTest::newRow("comma: minus inf") << Sep::Comma << "-inf";
    QTest::newRow("comma: overflow") << Sep::Comma << "1E400";
    QTest::newRow("comma: negative overflow") << Sep::Comma << "-1E400";
    QTest::newRow("comma: leading tab") << Sep::Comma << "\t1,5";
    QTest::newRow("comma: trailing line break") << Sep::Comma << "1,5\n";
    QTest::newRow("comma: control character") << Sep::Comma << QStringView(u"1\u00015").toString();
    QTest::newRow("comma: leading no-break space") << Sep::Comma << QStringView(u"\u00A01,5").toString();

    QTest::newRow("dot: comma as separator") << Sep::Dot << "1,5";
    QTest::newRow("dot: group separator") << Sep::Dot << "1,234.5";
    QTest::newRow("dot: comma with blanks") << Sep::Dot << " 2,5 ";
    QTest::newRow("dot: empty") << Sep::Dot << "";
    QTest::newRow("dot: inf") << Sep::Dot << "inf";
    QTest::newRow("dot: overflow") << Sep::Dot << "1E400";
}

void TestNumberText::textToFloat_rejectsWithMessage() {
    QFETCH(Sep, sep);
    QFETCH(QString, text);
    pin(sep);

    // The message quotes the text exactly as given, blanks and control characters included, so the
    // expected string is built from the fetched text verbatim.
    try {
        const double value = textToFloat(text);
        // Reaching this line means nothing was thrown; QFAIL reports the parsed value and returns
        // from the test.
        QFAIL(qPrintable(QStringLiteral("accepted as %1").arg(value)));
    } catch (const platform::ConversionError& e) {
        QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid floating point value").arg(text));
    }
    // Seeded with 42 so the check can prove that a failed conversion leaves the output as it was.
    double out = 42;
    QVERIFY(!tryTextToFloat(text, out));
    QCOMPARE(out, 42.0);
}

// Windows may make a locale default with group separators switched on; the conversions must not
// inherit that.
void TestNumberText::textToFloat_ignoresOptionsOfDefaultLocale() {
    QLocale grouping(QLocale::Russian, QLocale::Russia);
    // DefaultNumberOptions leaves group separators switched on for this locale, so a plain
    // QLocale::toString would group 1234567,5.
    grouping.setNumberOptions(QLocale::DefaultNumberOptions);
    QLocale::setDefault(grouping);

    // Grouped text is still rejected, and both formatters still write no separators, which shows
    // the conversions take no number options from the default locale.
    QVERIFY_THROWS_EXCEPTION(platform::ConversionError, textToFloat(QStringView(u"1\u00A0234,5").toString()));
    QCOMPARE(platform::text::formatGeneral(1234567.5), QStringLiteral("1234567,5"));
    QCOMPARE(platform::text::formatFixed(1234567.5, 2), QStringLiteral("1234567,50"));
}

void TestNumberText::formatGeneral_data() {
    QTest::addColumn<Sep>("sep");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // The converter's figures.
    QTest::newRow("25/10") << Sep::Comma << 25.0 / 10 << "2,5";
    QTest::newRow("5000/10000") << Sep::Comma << 5000.0 / 10000 << "0,5";
    QTest::newRow("1/10") << Sep::Comma << 1.0 / 10 << "0,1";
    QTest::newRow("1/10000") << Sep::Comma << 1.0 / 10000 << "0,0001";
    QTest::newRow("0.1/10000") << Sep::Comma << 0.1 / 10000 << "1E-5";
    QTest::newRow("-10/10") << Sep::Comma << -10.0 / 10 << "-1";

    // General format uses 15 significant digits and drops trailing zeros. It writes plain notation
    // when the rounded magnitude lies in [1E-4, 1E15) and scientific otherwise, with an upper-case
    // E and no plus sign or leading zeros. For example, 0.1/10000 is below 1E-4 and becomes 1E-5.
    QTest::newRow("zero") << Sep::Comma << 0.0 << "0";
    // Negative zero prints without a minus.
    QTest::newRow("negative zero") << Sep::Comma << -0.0 << "0";
    // The output is not capped at six significant digits as printf's %g is, so 210.1476 keeps all
    // four decimals.
    QTest::newRow("four decimals, not six digits") << Sep::Comma << 210.1476 << "210,1476";
    // 0.1+0.2 is stored as 0.30000000000000004; at 15 digits it rounds to 0.300000000000000, and
    // the trailing zeros are dropped.
    QTest::newRow("binary noise dropped") << Sep::Comma << 0.1 + 0.2 << "0,3";
    QTest::newRow("rounded to 15 digits") << Sep::Comma << 123456789.123456789 << "123456789,123457";
    QTest::newRow("no group separator") << Sep::Comma << 1234567.0 << "1234567";
    QTest::newRow("largest plain") << Sep::Comma << 999999999999999.0 << "999999999999999";
    QTest::newRow("smallest plain") << Sep::Comma << 0.0001 << "0,0001";
    QTest::newRow("plain with zeros before digits") << Sep::Comma << 0.000123 << "0,000123";
    QTest::newRow("1E15") << Sep::Comma << 1e15 << "1E15";
    QTest::newRow("scientific with fraction") << Sep::Comma << 1.5e20 << "1,5E20";
    QTest::newRow("negative scientific") << Sep::Comma << -2.25e-7 << "-2,25E-7";
    QTest::newRow("three-digit exponent") << Sep::Comma << 1e100 << "1E100";
    // Rounds to 1.79769313486232E308, which lies above the largest double, so the read-back check
    // in formatGeneral skips this row.
    QTest::newRow("largest double") << Sep::Comma << std::numeric_limits<double>::max()
                                    << "1,79769313486232E308";
    QTest::newRow("smallest subnormal")
        << Sep::Comma << std::numeric_limits<double>::denorm_min() << "4,94065645841247E-324";
    // Classified by the rounded value: these cross a power of ten at 15 digits.
    QTest::newRow("rounds up to 1E14, plain") << Sep::Comma << 99999999999999.99 << "100000000000000";
    // Rounding comes before the notation is chosen. 99999999999999.99 becomes 100000000000000,
    // still below 1E15 and so plain, while the double just under 1E15 rounds to 1E15 itself and
    // turns scientific.
    QTest::newRow("rounds up to 1E15, scientific") << Sep::Comma << std::nextafter(1e15, 0.0) << "1E15";
    QTest::newRow("rounds up to 0.0001, plain") << Sep::Comma << std::nextafter(1e-4, 0.0) << "0,0001";
    QTest::newRow("rounds up to 1E-5") << Sep::Comma << std::nextafter(1e-5, 0.0) << "1E-5";
    // The literal already parses to 10.0, its nearest double.
    QTest::newRow("rounds up to 10") << Sep::Comma << 9.9999999999999999 << "10";

    // The dot rows check only the separator; the notation rules are the same.
    QTest::newRow("dot: decimal") << Sep::Dot << 2.5 << "2.5";
    QTest::newRow("dot: 0.1/10000") << Sep::Dot << 0.1 / 10000 << "1E-5";
    QTest::newRow("dot: scientific with fraction") << Sep::Dot << 1.5e20 << "1.5E20";
    QTest::newRow("dot: fifteen digits") << Sep::Dot << 123456789.123456789 << "123456789.123457";
    QTest::newRow("dot: no group separator") << Sep::Dot << -1234567.25 << "-1234567.25";
}

void TestNumberText::formatGeneral() {
    QFETCH(Sep, sep);
    QFETCH(double, value);
    QFETCH(QString, expected);
    pin(sep);

    const QString text = platform::text::formatGeneral(value);
    QCOMPARE(text, expected);
    // What a grid shows can be typed back; only the largest doubles round past the range at 15 digits.
    if (std::abs(value) < 1e308) QCOMPARE(textToFloat(text), value);
}

void TestNumberText::formatGeneral_nonFinite() {
    pin(Sep::Comma);
    // Non-finite values skip the digit rules and are written as upper-case words, with a minus
    // only for negative infinity.
    QCOMPARE(platform::text::formatGeneral(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NAN"));
    QCOMPARE(platform::text::formatGeneral(std::numeric_limits<double>::infinity()), QStringLiteral("INF"));
    QCOMPARE(platform::text::formatGeneral(-std::numeric_limits<double>::infinity()), QStringLiteral("-INF"));
}

void TestNumberText::formatFixed_data() {
    QTest::addColumn<Sep>("sep");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    // Fixed format writes exactly the given number of decimals, padding with zeros and adding no
    // grouping. Halves round away from zero, judged on the stored binary value.
    QTest::newRow("comma: padded") << Sep::Comma << 2.5 << 2 << "2,50";
    QTest::newRow("comma: no group separator") << Sep::Comma << 1234567.891 << 2 << "1234567,89";
    QTest::newRow("comma: exact half away from zero") << Sep::Comma << 0.125 << 2 << "0,13";
    QTest::newRow("comma: negative half away from zero") << Sep::Comma << -0.125 << 2 << "-0,13";
    // 2.675 is stored as 2.67499999..., just below the half, so it rounds down to 2,67, while the
    // exactly stored 0,125 rounds up.
    QTest::newRow("comma: stored just below the half") << Sep::Comma << 2.675 << 2 << "2,67";
    // -0.001 rounds to 0,00 and is written without a minus, the same as negative zero.
    QTest::newRow("comma: rounds to zero without minus") << Sep::Comma << -0.001 << 2 << "0,00";
    QTest::newRow("comma: negative zero") << Sep::Comma << -0.0 << 2 << "0,00";
    QTest::newRow("comma: no decimals") << Sep::Comma << 2.5 << 0 << "3";
    // A negative count acts as zero decimals, so 7.4 becomes 7.
    QTest::newRow("comma: negative count as none") << Sep::Comma << 7.4 << -3 << "7";
    QTest::newRow("dot: padded") << Sep::Dot << -3.0 << 2 << "-3.00";
    QTest::newRow("dot: no group separator") << Sep::Dot << 1234567.891 << 2 << "1234567.89";
}

void TestNumberText::formatFixed() {
    QFETCH(Sep, sep);
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    pin(sep);

    QCOMPARE(platform::text::formatFixed(value, decimals), expected);
}

// Creates only a QCoreApplication, since these tests need no widgets.
QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_NumberText.moc"
