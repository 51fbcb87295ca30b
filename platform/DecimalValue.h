#pragma once
// An exact decimal number: a sign, a whole coefficient of at most 38 decimal
// digits and a power of ten (value = +-coefficient * 10^exponent). It is what
// the SQL functions of the embedded database compute with, so that decimal
// arithmetic gives what the database server gives: 1.1 + 2.2 - 3.3 is exactly
// 0, 0.1 * 3 is exactly 0.3, and rounding sees 2.675 as 2.675.
//
// The decimal value of a double is its shortest round-trip decimal text (what
// std::to_chars(double) writes): exact for every value of up to 15
// significant digits and for every value a company column holds.
//
// Exactness: sums, differences, products and remainders are exact while the
// exact result has at most 38 significant digits (always so for values of up
// to 19 digits each); a result with more digits is rounded half away from
// zero to 38 significant digits. A quotient is rounded half away from zero to
// the number of significant digits asked for (at most 37). The nearest double
// of a value is correctly rounded.
//
// Failures: a value beyond what a double (or an int64) can hold raises
// EDecimalOverflow, whose message starts "Arithmetic overflow error"; a
// division or remainder by zero raises EDecimalDivideByZero ("Divide by zero
// error encountered."). Texts that are not numbers are refused by FromText,
// which returns nothing.
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace mcost::inline platform {

#endif

class EDecimalOverflow : public std::overflow_error {
 public:
  using std::overflow_error::overflow_error;
};

class EDecimalDivideByZero : public std::domain_error {
 public:
  EDecimalDivideByZero() : std::domain_error("Divide by zero error encountered.") {}
};

class DecimalValue {
 public:
  using Coefficient = unsigned __int128;
  static constexpr int kMaxDigits = 38;
  static constexpr int kMaxQuotientDigits = 37;

  // The forms of text FromText accepts; each with blanks (spaces) around it
  // and an optional sign:
  //   Whole    digits                                   ("12", " -7 ")
  //   Decimal  digits[.digits], either side may be empty but not both
  //   Float    a Decimal with an optional (e|E)[+|-]digits exponent
  enum class TextForm { Whole, Decimal, Float };

  constexpr DecimalValue() = default;  // 0

  static DecimalValue FromInt64(std::int64_t value);
  // units * 10^exponent.
  static DecimalValue FromScaled(std::int64_t units, int exponent);
  static DecimalValue FromParts(bool negative, Coefficient coefficient, int exponent);
  // The shortest round-trip value of a finite double; a non-finite one raises
  // EDecimalOverflow.
  static DecimalValue FromDouble(double value);
  // The exact value of the text, or nothing when it is not of the form.
  // More than 38 significant digits are rounded half away from zero.
  static std::optional<DecimalValue> FromText(std::string_view text, TextForm form);

  bool IsZero() const { return coefficient_ == 0; }
  bool IsNegative() const { return negative_; }
  Coefficient CoefficientValue() const { return coefficient_; }
  int Exponent() const { return exponent_; }

  // Digits before the decimal point of the magnitude (0 for |x| < 1).
  int WholeDigits() const;
  // Whether the value has no decimals.
  bool IsWhole() const;

  DecimalValue Negated() const;
  DecimalValue Abs() const;
  // Rounded half away from zero to `decimals` decimals; a negative count
  // rounds to tens (-1), hundreds (-2) ...
  DecimalValue RoundedAt(int decimals) const;
  // Cut toward zero at `decimals` decimals (negative as for RoundedAt).
  DecimalValue TruncatedAt(int decimals) const;

  static DecimalValue Add(const DecimalValue& a, const DecimalValue& b);
  static DecimalValue Subtract(const DecimalValue& a, const DecimalValue& b);
  static DecimalValue Multiply(const DecimalValue& a, const DecimalValue& b);
  // a / b rounded half away from zero to `digits` significant digits (1 to
  // kMaxQuotientDigits). Raises EDecimalDivideByZero when b is 0.
  static DecimalValue Divide(const DecimalValue& a, const DecimalValue& b, int digits = kMaxQuotientDigits);
  // a - trunc(a / b) * b, with the sign of a (as the server's %). Raises
  // EDecimalDivideByZero when b is 0.
  static DecimalValue Remainder(const DecimalValue& a, const DecimalValue& b);
  // -1, 0 or 1 as a < b, a == b, a > b.
  static int Compare(const DecimalValue& a, const DecimalValue& b);

  // The nearest double (ties to even), 0 without sign for 0. Raises
  // EDecimalOverflow beyond the range of a double; a value below the
  // smallest double gives 0.
  double ToDouble() const;
  // The value when it is whole and within the int64 range.
  std::optional<std::int64_t> ToInt64() const;
  // Plain decimal text without exponent and trailing zeros: "-12.5",
  // "0.001", "1200".
  std::string ToText() const;

  // The fast path of every function: true when |value| < 2^26 and value is
  // the double nearest to units * 10^-8 (its decimal value then, since no two
  // values of 8 decimals share a double below 2^26).
  static bool UnitsOf8Decimals(double value, std::int64_t& units) {
    if (!(value > -67108864.0 && value < 67108864.0)) return false;
    const std::int64_t k = NearestWhole(value * 1e8);
    if (static_cast<double>(k) / 1e8 != value) return false;
    units = k;
    return true;
  }

  // A cheap look at the decimal value of a finite double: true when it is
  // units * 10^exponent with |units| < 2^53 and exponent in [-22, 0], found
  // without writing the text (the double is the nearest one to that value,
  // and in its binade no two values of that many decimals share a double).
  // False says nothing; FromDouble then writes the text.
  static bool ShortDecimalOf(double value, std::int64_t& units, int& exponent);

  // The double nearest to units * 10^exponent, correctly rounded, without
  // building the value (the fast paths of the SQL functions).
  static double NearestDouble(std::int64_t units, int exponent);

 private:
  // The whole number nearest to x, |x| < 2^62 (ties as the FPU rounds): one
  // instruction where there is one. A wrong neighbour is caught by the
  // callers' check that the value comes back.
  static std::int64_t NearestWhole(double x) {
#if defined(__SSE2__)
    return _mm_cvtsd_si64(_mm_set_sd(x));
#else
    return static_cast<std::int64_t>(std::nearbyint(x));
#endif
  }

  Coefficient coefficient_ = 0;
  int exponent_ = 0;
  bool negative_ = false;
};

inline bool operator==(const DecimalValue& a, const DecimalValue& b) { return DecimalValue::Compare(a, b) == 0; }

}  // namespace mcost::inline platform
