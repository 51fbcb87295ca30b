#pragma once
// The system's one rounding rule, shared by the C++ code and the SQL ROUND of
// the embedded database: half away from zero on the decimal value.

// The value as its shortest general decimal text of 15 significant digits,
// read back: 2.675 stored as 2.67499999... becomes the double nearest 2.675.
double NormaliseDecimal(double x);

// Rounds x to `digits` decimals, half away from zero: the normalised value is
// nudged by 1e-12 away from zero and written with exactly `digits` decimals.
// A negative `digits` rounds to tens, hundreds, ... Non-finite values are
// returned unchanged.
double RoundHalfAway(double x, int digits);
