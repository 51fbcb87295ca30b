#pragma once

namespace mcost::inline platform {

// The rounding rule of the system's C++ code (RoundTo and the general
// routines): half away from zero on the value normalised to 15 significant
// digits and nudged by 1e-12.
//
// There are two rules on purpose: this C++ routine keeps its own rule, as the
// C++ code has it; SQL on the embedded database (ROUND, STORE_ROUND in
// platform/SqliteFunctions.h) follows the database server's exact decimal
// rule, with no nudge and no normalisation.

// The value as its shortest general decimal text of 15 significant digits,
// read back: 2.675 stored as 2.67499999... becomes the double nearest 2.675.
double NormaliseDecimal(double x);

// Rounds x to `digits` decimals, half away from zero: the normalised value is
// nudged by 1e-12 away from zero and written with exactly `digits` decimals.
// A negative `digits` rounds to tens, hundreds, ... Non-finite values are
// returned unchanged.
double RoundHalfAway(double x, int digits);

}  // namespace mcost::inline platform
