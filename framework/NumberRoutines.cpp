/*
 * Rounds and compares doubles; values whose normalised forms differ by less than 1e-10 compare as
 * equal.
 */
#include "framework/NumberRoutines.h"

#include <cmath>

#include "platform/DecimalRound.h"

double RoundTo(int digits, double x) { return RoundHalfAway(x, digits); }

int CompareFloat(double a, double b) {
  const double x = NormaliseDecimal(a);
  const double y = NormaliseDecimal(b);
  if (std::fabs(x - y) < 1e-10) return 0;
  return x > y ? 1 : -1;
}
