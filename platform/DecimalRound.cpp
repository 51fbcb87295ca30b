#include "platform/DecimalRound.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

double NormaliseDecimal(double x) {
  if (!std::isfinite(x)) return x;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", x);
  return std::strtod(buf, nullptr);
}

double RoundHalfAway(double x, int digits) {
  if (!std::isfinite(x)) return x;
  double v = NormaliseDecimal(x);
  if (digits < 0) {
    const double scale = std::pow(10.0, -digits);
    return RoundHalfAway(v / scale, 0) * scale;
  }
  v += v > 0 ? 1e-12 : -1e-12;
  if (digits > 30) digits = 30;
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  double r = std::strtod(buf, nullptr);
  return r == 0.0 ? 0.0 : r;  // no negative zero
}
