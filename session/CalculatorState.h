#pragma once

namespace calc {

// What the calculated fields read from the calculator window: the strength in percent (10 × the
// slider's position) and the litres of the saved-solution box. The session keeps it; the window
// sets it and the calculation's field handlers read it.
struct CalculatorState {
    int strength = 100;
    double litres = 1.0;
};

}  // namespace calc
