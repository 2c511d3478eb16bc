#include "calculator/Rounding.h"

#include <cmath>

namespace calc {

double roundToPlaces(double value, int places) {
    static constexpr long double smallFactors[] = {1.0L, 10.0L, 100.0L, 1000.0L, 10000.0L};
    long double factor = 1.0L;
    if (places >= 0 && places <= 4) {
        factor = smallFactors[places];
    } else {
        for (int i = 0; i < places && std::isfinite(factor); ++i) factor *= 10.0L;
    }
    const long double scaled = static_cast<long double>(value) * factor;
    // So many places that the scale overflows: the double has no digit left to round away.
    if (!std::isfinite(scaled)) return value;
    return static_cast<double>(std::trunc(scaled + 0.5L) / factor);
}

}  // namespace calc
