// The number conversions on any text and any double, under a comma and a dot locale.
// Input: a mode byte (bit 0: comma locale; bit 1: the rest is a double and a decimals count rather
// than text), then the text as UTF-8 or the double's eight bytes.
#include <QLocale>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fuzz/FuzzCheck.h"
#include "platform/Errors.h"
#include "platform/text/NumberText.h"

using namespace platform::text;

namespace {

// Fifteen digits read back as the same fifteen digits, for normal numbers up to the largest whose
// rounding stays within range (1,79769313486232E308 is above the largest double).
bool roundTrips(double v) { return v == 0 || (std::isnormal(v) && std::fabs(v) <= 1.79769313486231e308); }

void checkText(const QString& text) {
    double value = 0;
    const bool ok = tryTextToFloat(text, value);
    if (ok) FUZZ_CHECK(std::isfinite(value));
    try {
        const double same = textToFloat(text);
        FUZZ_CHECK(ok && same == value);
    } catch (const platform::ConversionError& e) {
        FUZZ_CHECK(!ok);
        FUZZ_CHECK(e.message().size() < 120);  // a long text is quoted short
    }
    if (ok && roundTrips(value)) {
        // What the grid shows of it reads back as the same 15 digits.
        const QString shown = formatGeneral(value);
        double back = 0;
        FUZZ_CHECK(tryTextToFloat(shown, back));
        FUZZ_CHECK(formatGeneral(back) == shown);
    }
}

void checkDouble(double value, int decimals) {
    const QString general = formatGeneral(value);
    if (!std::isfinite(value)) {
        FUZZ_CHECK(general == QLatin1String("NAN") || general == QLatin1String("INF") ||
                   general == QLatin1String("-INF"));
        return;
    }
    if (roundTrips(value)) {
        double back = 0;
        FUZZ_CHECK(tryTextToFloat(general, back));
        FUZZ_CHECK(formatGeneral(back) == general);
        // Fifteen digits: close to the value, whatever its size.
        FUZZ_CHECK(std::fabs(back - value) <= std::fabs(value) * 1e-14);
    }
    const QString fixed = formatFixed(value, decimals);
    double back = 0;
    FUZZ_CHECK(tryTextToFloat(fixed, back));
    const double step = std::pow(10.0, -std::max(decimals, 0));
    FUZZ_CHECK(std::fabs(back - value) <= step / 2 * (1 + 1e-9) + std::fabs(value) * 1e-15);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    QLocale::setDefault(mode & 1 ? QLocale(QLocale::Russian, QLocale::Russia)
                                 : QLocale(QLocale::English, QLocale::UnitedStates));
    ++data;
    --size;
    if (mode & 2) {
        if (size < 9) return 0;
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        checkDouble(value, int(int8_t(data[8])) % 24);
    } else {
        checkText(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    }
    return 0;
}
