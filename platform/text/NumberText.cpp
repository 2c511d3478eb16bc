#include "platform/text/NumberText.h"

#include <QByteArray>
#include <QLocale>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Errors.h"

namespace platform::text {

namespace {

// The number options are set on each instance: a locale made default elsewhere carries its own.
QLocale numberLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

// Qt's parser trims every kind of white space, tabs and line breaks included; only plain blanks
// around the number are allowed here, so the rest is screened out before Qt sees the text.
QStringView stripBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ') ++begin;
    while (end > begin && text[end - 1] == u' ') --end;
    return text.sliced(begin, end - begin);
}

bool hasSpaceOrControl(QStringView text) {
    for (QChar c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Control) return true;
    }
    return false;
}

QString withSeparator(std::string_view ascii, const QString& decimalPoint) {
    QString result = QString::fromLatin1(ascii.data(), qsizetype(ascii.size()));
    result.replace(u'.', decimalPoint);
    return result;
}

QString nonFinite(double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

}  // namespace

bool tryTextToFloat(const QString& text, double& out) {
    const QStringView number = stripBlanks(text);
    if (number.isEmpty() || hasSpaceOrControl(number)) return false;
    bool ok = false;
    const double value = numberLocale().toDouble(number, &ok);
    // Qt reads "nan" and "inf"; neither is a number anyone may enter.
    if (!ok || !std::isfinite(value)) return false;
    out = value;
    return true;
}

double textToFloat(const QString& text) {
    double value = 0;
    if (!tryTextToFloat(text, value))
        throw ConversionError(
            QStringLiteral("'%1' is not a valid floating point value").arg(quotedInput(text)));
    return value;
}

QString formatGeneral(double value) {
    if (!std::isfinite(value)) return nonFinite(value);
    if (value == 0) return QStringLiteral("0");  // -0 too: a minus before zero only puzzles

    // Rounding to 15 digits first and classifying afterwards: 9.99999999999999999E-5 is 0,0001.
    std::array<char, 32> buffer{};
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific, 14);
    Q_ASSERT(ec == std::errc());
    const std::string_view rounded(buffer.data(),
                                   std::size_t(end - buffer.data()));  // -d.ddddddddddddddde±xx

    const bool negative = rounded.front() == '-';
    const std::size_t ePos = rounded.find('e');
    const int exponent = std::atoi(rounded.data() + ePos + 1);
    std::string digits;
    for (char c : rounded.substr(0, ePos))
        if (c >= '0' && c <= '9') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out;
    if (negative) out += '-';
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            out += "0.";
            out.append(std::size_t(-exponent - 1), '0');
            out += digits;
        } else if (digits.size() <= std::size_t(exponent) + 1) {
            out += digits;
            out.append(std::size_t(exponent) + 1 - digits.size(), '0');
        } else {
            out += digits.substr(0, std::size_t(exponent) + 1);
            out += '.';
            out += digits.substr(std::size_t(exponent) + 1);
        }
    } else {
        out += digits.front();
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
    }
    return withSeparator(out, numberLocale().decimalPoint());
}

QString formatFixed(double value, int decimals) {
    if (!std::isfinite(value)) return nonFinite(value);
    // Qt's C rendering rounds exact halves away from zero, as a QDoubleSpinBox shows them.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    const QByteArray ascii = c.toString(value, 'f', std::max(decimals, 0)).toLatin1();
    std::string_view text(ascii.constData(), std::size_t(ascii.size()));
    // A value that rounds to zero shows without a minus: -0,001 at two decimals is 0,00.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string_view::npos) text.remove_prefix(1);
    return withSeparator(text, numberLocale().decimalPoint());
}

}  // namespace platform::text
