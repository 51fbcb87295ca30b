#include "platform/DecimalRound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace mcost::inline platform {

double NormaliseDecimal(double x) {
  if (!std::isfinite(x)) return x;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", x);
  return std::strtod(buf, nullptr);
}

namespace {

// A non-negative decimal number as digits by position: digit(p) is the
// digit of 10^p, for p from `low` to `low + digits.size() - 1`.
struct DecimalDigits {
  int low = 0;
  std::vector<int> digits;  // digits[i] is the digit of 10^(low + i)

  int At(int p) const {
    int i = p - low;
    return i >= 0 && i < static_cast<int>(digits.size()) ? digits[i] : 0;
  }
  void Extend(int lowP, int highP) {
    if (digits.empty()) {
      low = lowP;
      digits.assign(highP - lowP + 1, 0);
      return;
    }
    if (lowP < low) {
      digits.insert(digits.begin(), low - lowP, 0);
      low = lowP;
    }
    int high = low + static_cast<int>(digits.size()) - 1;
    if (highP > high) digits.insert(digits.end(), highP - high, 0);
  }
  // Adds one unit of 10^p, carrying upwards.
  void AddUnit(int p) {
    Extend(p, p);
    for (int i = p - low;; ++i) {
      if (i == static_cast<int>(digits.size())) digits.push_back(0);
      if (++digits[i] < 10) return;
      digits[i] = 0;
    }
  }
};

// The result without the decimal text, where it is plain: when x * 10^digits
// lies well away from a half, the normalising and the nudge of the rule
// (together far below 0.01 of the last digit in the range taken here) cannot
// change the nearest whole number k, and the double nearest k / 10^digits is
// what the decimal text reads back. False where the text must decide.
bool RoundPlain(double x, int digits, double& result) {
  static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  if (digits < 0 || digits > 8) return false;
  const double scale = kPow10[digits];
  const double scaled = x * scale;
  const double magnitude = std::fabs(scaled);
  if (!(magnitude < 1e11)) return false;
  const double whole = std::floor(magnitude);
  const double fraction = magnitude - whole;
  if (std::fabs(fraction - 0.5) <= 0.01) return false;
  const double k = fraction > 0.5 ? whole + 1 : whole;
  result = k == 0.0 ? 0.0 : (scaled < 0 ? -k : k) / scale;
  return true;
}

}  // namespace

// The C++ code's rule; SQL's ROUND follows the server's exact decimal rule
// instead (platform/SqliteRoundFunctions.cpp): two rules on purpose.
//
// The rule on the decimal value, computed exactly: the value is taken as its
// 15 significant digits, moved by 1e-12 away from zero (towards the negative
// side for 0) and rounded half away from zero at the `digits`-th decimal. In
// binary floating point the 1e-12 nudge is lost above a few thousand and exact
// halves would round to even, so the digits are worked as decimal digits.
double RoundHalfAway(double x, int digits) {
  if (!std::isfinite(x)) return x;
  double plain;
  if (RoundPlain(x, digits, plain)) return plain;
  if (digits > 300) digits = 300;
  if (digits < -300) digits = -300;
  const bool negative = !(x > 0);  // 0 is moved towards the negative side

  // 15 significant digits: d.dddddddddddddd e+XX
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
  DecimalDigits value;
  const char* e = std::strchr(buf, 'e');
  const int exp10 = std::atoi(e + 1);
  std::vector<int> mant;
  for (const char* c = buf; c < e; ++c)
    if (*c >= '0' && *c <= '9') mant.push_back(*c - '0');
  // mant[0] is the digit of 10^exp10, mant[k] of 10^(exp10-k)
  value.low = exp10 - static_cast<int>(mant.size()) + 1;
  value.digits.assign(mant.rbegin(), mant.rend());

  value.AddUnit(-12);  // the nudge away from zero

  // Half away from zero at 10^-digits: a digit of 5 or more just below it
  // rounds the magnitude up.
  const int keep = -digits;
  const bool up = value.At(keep - 1) >= 5;
  DecimalDigits rounded;
  const int high = value.low + static_cast<int>(value.digits.size()) - 1;
  if (high >= keep) {
    rounded.Extend(keep, high);
    for (int p = keep; p <= high; ++p) rounded.digits[p - keep] = value.At(p);
  }
  if (up) rounded.AddUnit(keep);

  // Back to text and to a double.
  std::string text;
  if (rounded.digits.empty()) return 0.0;
  const int top = rounded.low + static_cast<int>(rounded.digits.size()) - 1;
  for (int p = std::max(top, 0); p >= std::min(rounded.low, 0); --p) {
    if (p == -1) text += '.';
    text += static_cast<char>('0' + rounded.At(p));
  }
  double r = std::strtod(text.c_str(), nullptr);
  if (r == 0.0) return 0.0;  // no negative zero
  return negative ? -r : r;
}

}  // namespace mcost::inline platform
