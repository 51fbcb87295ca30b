#pragma once

namespace mcost::inline common {

// Decimal rounding and float comparison as the system does them on amounts,
// quantities and unit costs.

// x rounded to digits decimals, half away from zero on its decimal value
// (2.675 gives 2.68 and -2.675 gives -2.68, however the double falls): the
// system's one rounding rule, the same as the embedded database's ROUND.
double RoundTo(int digits, double x);

// 0 when a and b, each taken as its 15-significant-digit decimal value, differ
// by less than 1e-10; otherwise 1 when a > b and -1 when a < b.
int CompareFloat(double a, double b);

}  // namespace mcost::inline common
