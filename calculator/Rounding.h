#pragma once

namespace calc {

// Rounds to `places` decimals by adding half a unit of the last place and dropping the fraction
// towards zero: positive values round half up, negative ones move towards zero (-0.24 at one place
// gives -0.1). A negative count rounds to units. The steps run in extended precision, so 0.125
// keeps its exact half, while 2.675, stored as 2.67499999..., rounds down.
double roundToPlaces(double value, int places);

}  // namespace calc
