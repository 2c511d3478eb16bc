#pragma once
// Conversions between reals and the text a user types or reads. They follow the default locale
// (QLocale()): its decimal separator, never a group separator.
#include <QString>

namespace platform::text {

// The text as a real. Blanks around the number are allowed; anything else that is not a finite
// number in the locale's notation throws platform::ConversionError.
double textToFloat(const QString& text);

// As textToFloat, but reports failure by returning false (out is then left unchanged).
bool tryTextToFloat(const QString& text, double& out);

// The general format: 15 significant digits without trailing zeros; plain notation for zero and
// magnitudes from 0.0001 up to below 1E15, scientific (1,5E20, 1E-5) otherwise.
QString formatGeneral(double value);

// A fixed number of decimals (none for a negative count), halves rounded away from zero, the
// locale's separator, no group separator.
QString formatFixed(double value, int decimals);

}  // namespace platform::text
