#include "platform/DecimalValue.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace mcost::inline platform {

namespace {

using u128 = unsigned __int128;
using u64 = std::uint64_t;

constexpr int kMaxDigits = DecimalValue::kMaxDigits;

constexpr std::array<u128, 39> MakePow10() {
  std::array<u128, 39> table{};
  u128 v = 1;
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i] = v;
    if (i + 1 < table.size()) v *= 10;
  }
  return table;
}
constexpr std::array<u128, 39> kPow10 = MakePow10();  // 10^0 .. 10^38
constexpr u64 kPow19 = 10000000000000000000ULL;
constexpr double kPow10Double[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr u64 kTwoTo53 = 1ULL << 53;
// Values beyond this many decimal places or powers of ten are far outside a
// double: exponents are kept within it so that no int arithmetic overflows.
constexpr int kExponentLimit = 100000;

int BitLength(u128 c) {
  const u64 hi = static_cast<u64>(c >> 64);
  if (hi != 0) return 128 - __builtin_clzll(hi);
  const u64 lo = static_cast<u64>(c);
  return lo == 0 ? 0 : 64 - __builtin_clzll(lo);
}

// The number of decimal digits of c (0 for 0); c < 10^39.
int DigitCount(u128 c) {
  if (c == 0) return 0;
  const int estimate = (BitLength(c) * 1233) >> 12;  // floor(bits * log10(2)), at most one short
  if (estimate >= 38) return c >= kPow10[38] ? 39 : 38;
  return estimate + (c >= kPow10[estimate] ? 1 : 0);
}

// The decimal digits of c > 0, c < 10^38, written at `out` (most
// significant first, as characters '0'..'9'); returns their number.
int WriteDigits(u128 c, char* out) {
  if (c <= UINT64_MAX) return static_cast<int>(std::to_chars(out, out + 20, static_cast<u64>(c)).ptr - out);
  const u64 hi = static_cast<u64>(c / kPow19);
  u64 lo = static_cast<u64>(c % kPow19);
  const int n = static_cast<int>(std::to_chars(out, out + 20, hi).ptr - out);
  for (int i = n + 18; i >= n; --i) {
    out[i] = static_cast<char>('0' + lo % 10);
    lo /= 10;
  }
  return n + 19;
}

// Rounds c (< 2^128) half away from zero to at most `maxDigits` digits,
// raising the exponent by the digits dropped.
void RoundCoefficient(u128& c, int& exponent, int maxDigits) {
  const int digits = DigitCount(c);
  if (digits <= maxDigits) return;
  const int drop = digits - maxDigits;
  const u128 unit = kPow10[drop];
  const u128 rest = c % unit;
  c /= unit;
  if (rest >= kPow10[drop - 1] * 5) ++c;
  exponent += drop;
  if (c == kPow10[maxDigits]) {
    c = kPow10[maxDigits - 1];
    ++exponent;
  }
}

int ClampExponent(long long e) {
  return static_cast<int>(std::clamp<long long>(e, -4LL * kExponentLimit, 4LL * kExponentLimit));
}

// A run of decimal digits, most significant first: digit i is the digit of
// 10^(top - i). Holds the exact results that do not fit a coefficient.
struct DigitRun {
  static constexpr int kCapacity = 96;
  int top = 0;
  int count = 0;
  unsigned char digits[kCapacity] = {};

  // Adds the digits of c * 10^exponent (c < 10^38) into the run.
  void Place(u128 c, int exponent) {
    char text[40];
    const int n = WriteDigits(c, text);
    const int first = top - (exponent + n - 1);
    for (int i = 0; i < n; ++i) digits[first + i] = static_cast<unsigned char>(text[i] - '0');
  }
};

}  // namespace

DecimalValue DecimalValue::FromParts(bool negative, Coefficient coefficient, int exponent) {
  DecimalValue v;
  if (coefficient == 0) return v;
  RoundCoefficient(coefficient, exponent, kMaxDigits);
  v.coefficient_ = coefficient;
  v.exponent_ = ClampExponent(exponent);
  v.negative_ = negative;
  return v;
}

DecimalValue DecimalValue::FromInt64(std::int64_t value) { return FromScaled(value, 0); }

DecimalValue DecimalValue::FromScaled(std::int64_t units, int exponent) {
  const u64 magnitude = units < 0 ? 0 - static_cast<u64>(units) : static_cast<u64>(units);
  return FromParts(units < 0, magnitude, exponent);
}

namespace {

// The value of a trimmed text of the given form, or nothing.
std::optional<DecimalValue> ParseTrimmed(const char* p, const char* end, DecimalValue::TextForm form) {
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  u128 c = 0;
  int taken = 0;           // significant digits in c
  long long exponent = 0;  // of the last digit taken
  int firstDropped = -1;   // the first significant digit beyond 38
  bool anyDigit = false;
  auto digit = [&](int d, bool fraction) {
    anyDigit = true;
    if (c == 0 && d == 0) {
      if (fraction) --exponent;
    } else if (taken < kMaxDigits) {
      c = c * 10 + static_cast<unsigned>(d);
      ++taken;
      if (fraction) --exponent;
    } else {
      if (firstDropped < 0) firstDropped = d;
      if (!fraction) ++exponent;
    }
  };
  while (p < end && *p >= '0' && *p <= '9') digit(*p++ - '0', false);
  if (p < end && *p == '.' && form != DecimalValue::TextForm::Whole) {
    ++p;
    while (p < end && *p >= '0' && *p <= '9') digit(*p++ - '0', true);
  }
  if (!anyDigit) return std::nullopt;
  if (p < end && (*p == 'e' || *p == 'E') && form == DecimalValue::TextForm::Float) {
    ++p;
    bool negativeExponent = false;
    if (p < end && (*p == '+' || *p == '-')) {
      negativeExponent = *p == '-';
      ++p;
    }
    if (p == end || *p < '0' || *p > '9') return std::nullopt;
    long long e = 0;
    while (p < end && *p >= '0' && *p <= '9') {
      if (e < kExponentLimit) e = e * 10 + (*p - '0');
      ++p;
    }
    exponent += negativeExponent ? -e : e;
  }
  if (p != end) return std::nullopt;
  int e = ClampExponent(exponent);
  if (firstDropped >= 5) {
    ++c;
    RoundCoefficient(c, e, kMaxDigits);
  }
  return DecimalValue::FromParts(negative, c, e);
}

}  // namespace

namespace {

// For a double of binary exponent e (2^e <= |v| < 2^(e+1)), the most
// decimals d for which no two values of d decimals share a double there:
// 10^d < 2^(52 - e), the spacing of the doubles being 2^(e - 52). The double
// nearest to k / 10^d then has the shortest text k * 10^-d, since a shorter
// text would be another value of at most d decimals. -1 where there is none.
constexpr int kFirstExponent = -22;
constexpr int kLastExponent = 51;

constexpr std::array<int, kLastExponent - kFirstExponent + 1> MakeDecimalsHeld() {
  std::array<int, kLastExponent - kFirstExponent + 1> table{};
  for (int e = kFirstExponent; e <= kLastExponent; ++e) {
    double limit = 1;  // 2^(52 - e), exact
    for (int i = 0; i < 52 - e; ++i) limit *= 2;
    int d = -1;
    double power = 1;  // 10^(d + 1), exact up to 10^22
    while (d < 22 && power < limit) {
      ++d;
      power *= 10;
    }
    table[static_cast<std::size_t>(e - kFirstExponent)] = d;
  }
  return table;
}
constexpr auto kDecimalsHeld = MakeDecimalsHeld();

}  // namespace

bool DecimalValue::ShortDecimalOf(double value, std::int64_t& units, int& exponent) {
  // Below 2^26 at 8 decimals first: the common case of the company's values.
  if (UnitsOf8Decimals(value, units)) {
    exponent = -8;
    return true;
  }
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const int e = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  if (e < kFirstExponent || e > kLastExponent) return false;
  const int d = kDecimalsHeld[static_cast<std::size_t>(e - kFirstExponent)];
  if (d < 0) return false;
  const double scale = kPow10Double[d];
  const std::int64_t k = NearestWhole(value * scale);  // below 2^53, as 10^d * 2^(e+1) <= 2^53
  if (static_cast<double>(k) / scale != value) return false;
  units = k;
  exponent = -d;
  return true;
}

DecimalValue DecimalValue::FromDouble(double value) {
  if (!std::isfinite(value)) throw EDecimalOverflow("Arithmetic overflow error: the value is not a finite number");
  std::int64_t units;
  int exponent;
  if (ShortDecimalOf(value, units, exponent)) return FromScaled(units, exponent);
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return *ParseTrimmed(text, result.ptr, TextForm::Float);
}

std::optional<DecimalValue> DecimalValue::FromText(std::string_view text, TextForm form) {
  const char* b = text.data();
  const char* e = b + text.size();
  while (b < e && *b == ' ') ++b;
  while (e > b && e[-1] == ' ') --e;
  return ParseTrimmed(b, e, form);
}

int DecimalValue::WholeDigits() const { return std::max(DigitCount(coefficient_) + exponent_, 0); }

bool DecimalValue::IsWhole() const {
  if (coefficient_ == 0 || exponent_ >= 0) return true;
  if (-exponent_ > kMaxDigits) return false;
  return coefficient_ % kPow10[-exponent_] == 0;
}

DecimalValue DecimalValue::Negated() const {
  DecimalValue v = *this;
  if (v.coefficient_ != 0) v.negative_ = !v.negative_;
  return v;
}

DecimalValue DecimalValue::Abs() const {
  DecimalValue v = *this;
  v.negative_ = false;
  return v;
}

DecimalValue DecimalValue::RoundedAt(int decimals) const {
  decimals = std::clamp(decimals, -2 * kExponentLimit, 2 * kExponentLimit);
  const long long drop = -static_cast<long long>(decimals) - exponent_;
  if (coefficient_ == 0 || drop <= 0) return *this;
  const int digits = DigitCount(coefficient_);
  if (drop > digits) return DecimalValue();
  const u128 unit = kPow10[drop];
  u128 q = coefficient_ / unit;
  if (coefficient_ % unit >= kPow10[drop - 1] * 5) ++q;
  return FromParts(negative_, q, -decimals);
}

DecimalValue DecimalValue::TruncatedAt(int decimals) const {
  decimals = std::clamp(decimals, -2 * kExponentLimit, 2 * kExponentLimit);
  const long long drop = -static_cast<long long>(decimals) - exponent_;
  if (coefficient_ == 0 || drop <= 0) return *this;
  if (drop > DigitCount(coefficient_)) return DecimalValue();
  return FromParts(negative_, coefficient_ / kPow10[drop], -decimals);
}

namespace {

// The position of the most significant digit of a non-zero value.
int TopPosition(const DecimalValue& v) { return v.Exponent() + DigitCount(v.CoefficientValue()) - 1; }

// The exact digits of a run rounded half away from zero to 38 significant
// digits.
DecimalValue FromRun(bool negative, const DigitRun& run) {
  int i = 0;
  while (i < run.count && run.digits[i] == 0) ++i;
  if (i == run.count) return DecimalValue();
  u128 c = 0;
  const int last = std::min(run.count, i + kMaxDigits);
  for (int k = i; k < last; ++k) c = c * 10 + run.digits[k];
  int exponent = run.top - (last - 1);
  if (last < run.count && run.digits[last] >= 5) {
    ++c;
    RoundCoefficient(c, exponent, kMaxDigits);
  }
  return DecimalValue::FromParts(negative, c, exponent);
}

// a + b where the aligned coefficients do not fit: worked digit by digit.
DecimalValue AddWide(const DecimalValue& a, const DecimalValue& b) {
  const int topA = TopPosition(a);
  const int topB = TopPosition(b);
  // A value more than 40 places below the other's first digit changes
  // nothing of its 38 significant digits, even by rounding.
  if (topA - topB > 40) return a;
  if (topB - topA > 40) return b;
  DigitRun x, y;
  x.top = y.top = std::max(topA, topB) + 1;
  const int low = std::min(a.Exponent(), b.Exponent());
  x.count = y.count = x.top - low + 1;
  x.Place(a.CoefficientValue(), a.Exponent());
  y.Place(b.CoefficientValue(), b.Exponent());
  if (a.IsNegative() == b.IsNegative()) {
    int carry = 0;
    for (int i = x.count - 1; i >= 0; --i) {
      const int s = x.digits[i] + y.digits[i] + carry;
      x.digits[i] = static_cast<unsigned char>(s % 10);
      carry = s / 10;
    }
    return FromRun(a.IsNegative(), x);
  }
  const int order = std::memcmp(x.digits, y.digits, static_cast<std::size_t>(x.count));
  if (order == 0) return DecimalValue();
  DigitRun& big = order > 0 ? x : y;
  const DigitRun& small = order > 0 ? y : x;
  int borrow = 0;
  for (int i = big.count - 1; i >= 0; --i) {
    int d = big.digits[i] - small.digits[i] - borrow;
    borrow = d < 0 ? 1 : 0;
    big.digits[i] = static_cast<unsigned char>(d + 10 * borrow);
  }
  return FromRun(order > 0 ? a.IsNegative() : b.IsNegative(), big);
}

// 10 * r = q * d + remainder for r < d < 2^127, without overflow: returns q
// (< 10) and leaves the remainder in r.
unsigned TimesTenDivMod(u128& r, u128 d) {
  unsigned q = 0;
  u128 x = r;
  const u128 r0 = r;
  auto twice = [&] {
    q *= 2;
    x += x;  // x < d < 2^127
    if (x >= d) {
      x -= d;
      ++q;
    }
  };
  twice();  // 2r
  twice();  // 4r
  x += r0;  // 5r
  if (x >= d) {
    x -= d;
    ++q;
  }
  twice();  // 10r
  r = x;
  return q;
}

}  // namespace

DecimalValue DecimalValue::Add(const DecimalValue& a, const DecimalValue& b) {
  if (a.coefficient_ == 0) return b;
  if (b.coefficient_ == 0) return a;
  const DecimalValue& x = a.exponent_ >= b.exponent_ ? a : b;  // the larger exponent
  const DecimalValue& y = a.exponent_ >= b.exponent_ ? b : a;
  const long long shift = static_cast<long long>(x.exponent_) - y.exponent_;
  if (shift > kMaxDigits || DigitCount(x.coefficient_) + shift > kMaxDigits) return AddWide(a, b);
  const u128 cx = x.coefficient_ * kPow10[shift];
  if (x.negative_ == y.negative_) return FromParts(x.negative_, cx + y.coefficient_, y.exponent_);
  if (cx >= y.coefficient_) return FromParts(x.negative_, cx - y.coefficient_, y.exponent_);
  return FromParts(y.negative_, y.coefficient_ - cx, y.exponent_);
}

DecimalValue DecimalValue::Subtract(const DecimalValue& a, const DecimalValue& b) { return Add(a, b.Negated()); }

DecimalValue DecimalValue::Multiply(const DecimalValue& a, const DecimalValue& b) {
  if (a.coefficient_ == 0 || b.coefficient_ == 0) return DecimalValue();
  const bool negative = a.negative_ != b.negative_;
  const int exponent = ClampExponent(static_cast<long long>(a.exponent_) + b.exponent_);
  if (a.coefficient_ <= UINT64_MAX && b.coefficient_ <= UINT64_MAX) {
    return FromParts(negative, static_cast<u128>(static_cast<u64>(a.coefficient_)) * static_cast<u64>(b.coefficient_),
                     exponent);
  }
  // Limbs of 19 digits: each partial product stays below 2 * 10^38.
  const u128 a1 = a.coefficient_ / kPow19, a0 = a.coefficient_ % kPow19;
  const u128 b1 = b.coefficient_ / kPow19, b0 = b.coefficient_ % kPow19;
  const u128 p0 = a0 * b0;
  const u128 p1 = a1 * b0 + a0 * b1;
  const u128 p2 = a1 * b1;
  u64 limbs[4];
  limbs[0] = static_cast<u64>(p0 % kPow19);
  u128 t = p1 + p0 / kPow19;
  limbs[1] = static_cast<u64>(t % kPow19);
  t = p2 + t / kPow19;
  limbs[2] = static_cast<u64>(t % kPow19);
  limbs[3] = static_cast<u64>(t / kPow19);
  DigitRun run;
  run.count = 76;
  run.top = exponent + 75;
  for (int limb = 0; limb < 4; ++limb) {
    u64 v = limbs[limb];
    for (int k = 0; k < 19; ++k) {
      run.digits[75 - limb * 19 - k] = static_cast<unsigned char>(v % 10);
      v /= 10;
    }
  }
  return FromRun(negative, run);
}

DecimalValue DecimalValue::Divide(const DecimalValue& a, const DecimalValue& b, int digits) {
  if (b.coefficient_ == 0) throw EDecimalDivideByZero();
  if (a.coefficient_ == 0) return DecimalValue();
  digits = std::clamp(digits, 1, kMaxQuotientDigits);
  const bool negative = a.negative_ != b.negative_;
  const u128 d = b.coefficient_;
  const int divisorDigits = DigitCount(d);
  long long exponent = static_cast<long long>(a.exponent_) - b.exponent_;
  u128 q = a.coefficient_ / d;
  u128 r = a.coefficient_ % d;
  int qDigits = DigitCount(q);
  const int wanted = digits + 1;  // one more to round on
  while (r != 0 && qDigits < wanted) {
    // r < d, so r * 10^step fits while d * 10^step stays below 10^38.
    const int step = std::min(wanted - qDigits, kMaxDigits - divisorDigits);
    if (step > 0) {
      const u128 t = r * kPow10[step];
      q = q * kPow10[step] + t / d;
      r = t % d;
      exponent -= step;
    } else {
      const unsigned next = TimesTenDivMod(r, d);
      q = q * 10 + next;
      exponent -= 1;
    }
    qDigits = DigitCount(q);
  }
  int e = ClampExponent(exponent);
  // The digits beyond `digits` (with what r leaves, less than one unit of
  // the last of them) decide the rounding: half away from zero.
  RoundCoefficient(q, e, digits);
  return FromParts(negative, q, e);
}

DecimalValue DecimalValue::Remainder(const DecimalValue& a, const DecimalValue& b) {
  if (b.coefficient_ == 0) throw EDecimalDivideByZero();
  if (a.coefficient_ == 0 || Compare(a.Abs(), b.Abs()) < 0) return a;
  if (a.exponent_ < b.exponent_) {
    // |a| >= |b|, so b's coefficient at a's exponent is at most a's.
    const u128 d = b.coefficient_ * kPow10[b.exponent_ - a.exponent_];
    return FromParts(a.negative_, a.coefficient_ % d, a.exponent_);
  }
  // a's coefficient * 10^shift modulo b's coefficient, a few digits at a time.
  const u128 d = b.coefficient_;
  const int room = kMaxDigits - DigitCount(d);
  u128 r = a.coefficient_ % d;
  long long shift = static_cast<long long>(a.exponent_) - b.exponent_;
  while (shift > 0 && r != 0) {
    if (room > 0) {
      const int step = static_cast<int>(std::min<long long>(shift, room));
      r = r * kPow10[step] % d;
      shift -= step;
    } else {
      TimesTenDivMod(r, d);
      shift -= 1;
    }
  }
  return FromParts(a.negative_, r, b.exponent_);
}

int DecimalValue::Compare(const DecimalValue& a, const DecimalValue& b) {
  const int signA = a.coefficient_ == 0 ? 0 : (a.negative_ ? -1 : 1);
  const int signB = b.coefficient_ == 0 ? 0 : (b.negative_ ? -1 : 1);
  if (signA != signB || signA == 0) return signA < signB ? -1 : (signA > signB ? 1 : 0);
  int magnitude;
  const int topA = TopPosition(a), topB = TopPosition(b);
  if (topA != topB) {
    magnitude = topA < topB ? -1 : 1;
  } else {
    // Same first position: the shift is below 38 digits and fits.
    u128 ca = a.coefficient_, cb = b.coefficient_;
    if (a.exponent_ > b.exponent_) ca *= kPow10[a.exponent_ - b.exponent_];
    if (b.exponent_ > a.exponent_) cb *= kPow10[b.exponent_ - a.exponent_];
    magnitude = ca < cb ? -1 : (ca > cb ? 1 : 0);
  }
  return signA * magnitude;
}

namespace {

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
// Powers of ten up to 10^27, exact in the 64-bit mantissa of long double.
struct LongPowers {
  long double p[28];
  LongPowers() {
    long double v = 1;
    for (long double& x : p) {
      x = v;
      v *= 10;
    }
  }
};

// c * 10^e in long double: with c below 2^64 (exact in the 64-bit mantissa)
// it is within half a unit of the mantissa of the exact value, otherwise
// (c rounded first) within two. Unless that lies next to a midpoint between
// two doubles, it rounds to the same double as the exact value does.
bool NearestByLongDouble(u128 c, int e, double& out) {
  if (e < -27 || e > 27) return false;
  static const LongPowers powers;
  const long double x = static_cast<long double>(c);
  const long double q = e < 0 ? x / powers.p[-e] : x * powers.p[e];
  u64 mantissa;
  std::memcpy(&mantissa, &q, sizeof mantissa);
  const unsigned low = static_cast<unsigned>(mantissa & 0x7FF);  // the bits a double drops; 0x400 is a midpoint
  const unsigned margin = c <= UINT64_MAX ? 1 : 2;
  if (low + margin >= 0x400 && low <= 0x400 + margin) return false;
  out = static_cast<double>(q);
  return true;
}
#else
bool NearestByLongDouble(u128, int, double&) { return false; }
#endif

double NearestOfMagnitude(u128 c, int e) {
  if (c <= kTwoTo53 && e >= -22 && e <= 22) {
    const double x = static_cast<double>(static_cast<u64>(c));
    return e < 0 ? x / kPow10Double[-e] : x * kPow10Double[e];
  }
  double out;
  if (NearestByLongDouble(c, e, out)) return out;
  char text[64];
  int n = WriteDigits(c, text);
  text[n++] = 'e';
  n = static_cast<int>(std::to_chars(text + n, text + sizeof text - 1, e).ptr - text);
  text[n] = '\0';
  const double v = std::strtod(text, nullptr);  // correctly rounded; no decimal point, so no locale
  if (std::isinf(v)) throw EDecimalOverflow("Arithmetic overflow error: the value is beyond the range of a float");
  return v;
}

}  // namespace

double DecimalValue::ToDouble() const {
  if (coefficient_ == 0) return 0.0;
  const double v = NearestOfMagnitude(coefficient_, exponent_);
  return negative_ ? -v : v;
}

double DecimalValue::NearestDouble(std::int64_t units, int exponent) {
  if (units == 0) return 0.0;
  const u64 magnitude = units < 0 ? 0 - static_cast<u64>(units) : static_cast<u64>(units);
  const double v = NearestOfMagnitude(magnitude, exponent);
  return units < 0 ? -v : v;
}

std::optional<std::int64_t> DecimalValue::ToInt64() const {
  if (!IsWhole()) return std::nullopt;
  if (coefficient_ == 0) return 0;
  u128 magnitude = coefficient_;
  if (exponent_ < 0) {
    magnitude /= kPow10[-exponent_];
  } else if (exponent_ > 0) {
    if (DigitCount(magnitude) + exponent_ > 19) return std::nullopt;
    magnitude *= kPow10[exponent_];
  }
  const u128 limit = negative_ ? (static_cast<u128>(1) << 63) : (static_cast<u128>(1) << 63) - 1;
  if (magnitude > limit) return std::nullopt;
  return negative_ ? static_cast<std::int64_t>(0 - static_cast<u64>(magnitude)) : static_cast<std::int64_t>(magnitude);
}

std::string DecimalValue::ToText() const {
  if (coefficient_ == 0) return "0";
  u128 c = coefficient_;
  int e = exponent_;
  while (c % 10 == 0) {
    c /= 10;
    ++e;
  }
  char digits[40];
  const int n = WriteDigits(c, digits);
  std::string text;
  text.reserve(static_cast<std::size_t>(n + std::abs(e) + 3));
  if (negative_) text += '-';
  if (e >= 0) {
    text.append(digits, static_cast<std::size_t>(n));
    text.append(static_cast<std::size_t>(e), '0');
  } else if (-e >= n) {
    text += "0.";
    text.append(static_cast<std::size_t>(-e - n), '0');
    text.append(digits, static_cast<std::size_t>(n));
  } else {
    text.append(digits, static_cast<std::size_t>(n + e));
    text += '.';
    text.append(digits + n + e, static_cast<std::size_t>(-e));
  }
  return text;
}

}  // namespace mcost::inline platform
