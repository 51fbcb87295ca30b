// The exact decimal number behind the SQL functions of the embedded database.
#include "platform/DecimalValue.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <random>
#include <string>

using namespace mcost;

namespace {

using Form = DecimalValue::TextForm;

// Reads with the Float form so that the tables may use exponents, as in "1e-45". A text that is
// refused is reported without stopping the test, and the default value stands in so that an empty
// optional is not read.
DecimalValue Text(const char* text) {
  const auto v = DecimalValue::FromText(text, Form::Float);
  if (!v) ADD_FAILURE() << "not a number: " << text;
  return v.value_or(DecimalValue());
}

// Counts digits by dividing by ten until nothing is left, so a coefficient of 1230 gives 4 and
// zero gives 0. The 128-bit type is needed because a coefficient may have 38 digits.
int CoefficientDigits(const DecimalValue& v) {
  int n = 0;
  for (unsigned __int128 c = v.CoefficientValue(); c != 0; c /= 10) ++n;
  return n;
}

std::string Shortest(double v) {
  char text[32];
  // std::to_chars writes no terminating NUL, so the returned end pointer sets the length. Without
  // a format argument it writes the shortest text that reads back as the same double, which takes
  // at most 24 characters.
  return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

// The decimal value of a double is its shortest round-trip text, on the
// fast path (8 decimals below 2^26) and off it.
TEST(DecimalValueTest, ValueOfADoubleIsItsShortestRoundTripText) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {2.675, "2.675"},
      {-2.675, "-2.675"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1234567890.123456, "1234567890.123456"},
      {23.57973322, "23.57973322"},
      {67108863.99999999, "67108863.99999999"},  // the last 8-decimal values below 2^26
      {67108864.5, "67108864.5"},
      {0.000000015, "0.000000015"},  // 9 decimals
      {1e-9, "0.000000001"},         // below the 8-decimal unit
      {123456.123456789, "123456.123456789"},
      {1e20, "100000000000000000000"},
      {-0.0, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Shortest(c.value));
    EXPECT_EQ(DecimalValue::FromDouble(c.value).ToText(), c.text);
  }
  // The smallest positive double has its only digit at the 324th decimal place, hence 323 zeros
  // before the 5.
  EXPECT_EQ(DecimalValue::FromDouble(5e-324).ToText(), "0." + std::string(323, '0') + "5");
}

// Over random doubles of every kind the fast path must agree with the text
// std::to_chars writes.
TEST(DecimalValueTest, FastPathAgreesWithTheShortestText) {
  // The seed is fixed, so a failure comes back with the same values on the next run.
  std::mt19937_64 random(20261231);
  // Divided by 1e8 these units reach 67108863.99999999, the last 8-decimal value below 2^26, so
  // case 0 stays within the range of the fast path.
  std::uniform_int_distribution<std::int64_t> units(-6710886399999999, 6710886399999999);
  std::uniform_int_distribution<int> decimals(0, 10);
  std::uniform_real_distribution<double> any(-1e8, 1e8);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> magnitude(-8, 16);
  int mismatches = 0;
  // The loop gives up after five mismatches, so that a broken conversion does not fill the log
  // with thousands of failures.
  for (int i = 0; i < 400000 && mismatches < 5; ++i) {
    double v;
    switch (i % 4) {
      case 0: v = static_cast<double>(units(random)) / 1e8; break;
      case 1: v = std::round(any(random) * std::pow(10.0, decimals(random))) / std::pow(10.0, decimals(random)); break;
      case 2: {
        // A value of a few decimals at any magnitude (the cheap look beyond 2^26 and below 1).
        const double scale = std::pow(10.0, decimals(random) + 2);
        v = std::round(unit(random) * std::pow(10.0, magnitude(random)) * scale) / scale;
        break;
      }
      default: v = any(random) * std::pow(10.0, magnitude(random)); break;
    }
    const std::string shortest = Shortest(v);
    const auto expected = DecimalValue::FromText(shortest, Form::Float);
    ASSERT_TRUE(expected.has_value()) << shortest;
    if (!(DecimalValue::FromDouble(v) == *expected)) {
      ++mismatches;
      ADD_FAILURE() << shortest << " became " << DecimalValue::FromDouble(v).ToText();
    }
  }
}

TEST(DecimalValueTest, SumsAndProductsOfDecimalsAreExact) {
  const auto d = [](double v) { return DecimalValue::FromDouble(v); };
  // In doubles 1.1 + 2.2 is 3.3000000000000003, so subtracting 3.3 would leave a rest. Here each
  // operand is first turned into its short decimal text value, and the difference is exactly zero,
  // with no minus sign when it goes back to a double.
  const DecimalValue zero = DecimalValue::Subtract(DecimalValue::Add(d(1.1), d(2.2)), d(3.3));
  EXPECT_TRUE(zero.IsZero());
  EXPECT_EQ(zero.ToDouble(), 0.0);
  EXPECT_FALSE(std::signbit(zero.ToDouble()));
  EXPECT_EQ(DecimalValue::Multiply(d(0.1), DecimalValue::FromInt64(3)).ToDouble(), 0.3);
  EXPECT_TRUE(DecimalValue::Subtract(DecimalValue::Add(d(0.1), d(0.2)), d(0.3)).IsZero());
}

// Operands and result are texts, so no rounding to double can slip in between the table and the
// arithmetic.
struct ArithmeticCase {
  char op;  // + - * / %
  const char* a;
  const char* b;
  const char* result;  // ToText of the exact result
};

std::ostream& operator<<(std::ostream& out, const ArithmeticCase& c) { return out << c.a << " " << c.op << " " << c.b; }

class DecimalArithmeticTest : public ::testing::TestWithParam<ArithmeticCase> {};

TEST_P(DecimalArithmeticTest, GivesTheExactResult) {
  const ArithmeticCase& c = GetParam();
  const DecimalValue a = Text(c.a), b = Text(c.b);
  DecimalValue r;
  switch (c.op) {
    case '+': r = DecimalValue::Add(a, b); break;
    case '-': r = DecimalValue::Subtract(a, b); break;
    case '*': r = DecimalValue::Multiply(a, b); break;
    case '/': r = DecimalValue::Divide(a, b); break;
    default: r = DecimalValue::Remainder(a, b); break;
  }
  EXPECT_EQ(r.ToText(), c.result) << c.a << " " << c.op << " " << c.b;
}

// The remainder takes the sign of the dividend: -5.5 % 2 is -1.5, but 5.5 % -2 is 1.5. In the last
// case the divisor is 10^38 - 3, so 10^38 leaves 3, and 10^60 = 10^38 * 10^22 leaves 3 * 10^22. A
// sum that needs 39 digits is rounded half away from zero, which turns a final 8.5 into 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalArithmeticTest,
    ::testing::Values(
        ArithmeticCase{'+', "0.1", "0.2", "0.3"}, ArithmeticCase{'-', "1", "1", "0"},
        ArithmeticCase{'+', "-2.5", "2.25", "-0.25"},
        ArithmeticCase{'+', "99999999999999999999999999999999999999", "1", "100000000000000000000000000000000000000"},
        // Exponents 38 places apart: the exact sum has more than 38 digits.
        ArithmeticCase{'-', "1", "0.99999999999999999999999999999999999999",
                       "0.00000000000000000000000000000000000001"},
        ArithmeticCase{'-', "1", "1e-45", "1"},
        ArithmeticCase{'+', "1e40", "1e-20", "10000000000000000000000000000000000000000"},
        ArithmeticCase{'+', "12345678901234567890123456789012345678", "0.5", "12345678901234567890123456789012345679"},
        ArithmeticCase{'*', "123.456789", "45.12345678", "5570.79708263907942"},
        ArithmeticCase{'*', "-0.5", "0.5", "-0.25"},
        // Two 38-digit coefficients: the product rounded to 38 digits.
        ArithmeticCase{'*', "99999999999999999999999999999999999999", "99999999999999999999999999999999999999",
                       "9999999999999999999999999999999999999800000000000000000000000000000000000000"},
        ArithmeticCase{'/', "80562.21", "3416.587", "23.5797332249990999790141448176206255"},
        ArithmeticCase{'/', "1", "3", "0.3333333333333333333333333333333333333"},
        ArithmeticCase{'/', "-2", "3", "-0.6666666666666666666666666666666666667"},
        ArithmeticCase{'/', "1", "8", "0.125"},
        ArithmeticCase{'/', "1e30", "0.001", "1000000000000000000000000000000000"},
        ArithmeticCase{'/', "1", "99999999999999999999999999999999999999", "0.00000000000000000000000000000000000001"},
        ArithmeticCase{'%', "5.5", "2", "1.5"}, ArithmeticCase{'%', "-5.5", "2", "-1.5"},
        ArithmeticCase{'%', "5.5", "-2", "1.5"}, ArithmeticCase{'%', "0.3", "0.1", "0"},
        ArithmeticCase{'%', "1", "3", "1"}, ArithmeticCase{'%', "1e30", "7", "1"},
        ArithmeticCase{'%', "1e60", "99999999999999999999999999999999999997", "30000000000000000000000"}));

// A quotient rounded to 20 digits lies within half a unit of its last
// digit of the exact quotient, checked by multiplying back (exact there).
TEST(DecimalValueTest, QuotientIsWithinHalfAUnitOfItsLastDigit) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<std::int64_t> units(-99999999999999, 99999999999999);
  std::uniform_int_distribution<int> exponent(-10, 4);
  for (int i = 0; i < 20000; ++i) {
    const DecimalValue a = DecimalValue::FromScaled(units(random), exponent(random));
    // Setting the lowest bit makes the divisor's units odd, so they cannot be zero and Divide
    // cannot raise here.
    const DecimalValue b = DecimalValue::FromScaled(units(random) | 1, exponent(random));
    const DecimalValue q = DecimalValue::Divide(a, b, 20);
    // |q * b - a| <= |b| * half a unit of q's 20th significant digit.
    const DecimalValue error = DecimalValue::Subtract(DecimalValue::Multiply(q, b), a).Abs();
    // Finds the power of ten of the 20th significant digit even when the quotient has fewer
    // digits. For 0.125, held as 125 with exponent -3, it gives -3 + 3 - 20 = -20, and the 20th
    // digit after a first one at 10^-1 is indeed at 10^-20.
    const int unitExponent = q.Exponent() + CoefficientDigits(q) - 20;
    // Half of 10^n is 5 * 10^(n-1), which keeps the bound a decimal with a whole coefficient.
    const DecimalValue bound = DecimalValue::Multiply(b.Abs(), DecimalValue::FromScaled(5, unitExponent - 1));
    ASSERT_LE(DecimalValue::Compare(error, bound), 0) << a.ToText() << " / " << b.ToText() << " = " << q.ToText();
  }
}

TEST(DecimalValueTest, CompareOrdersByValue) {
  const struct {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"0", "-0", 0},
      {"1.50", "1.5", 0},
      {"-1", "1", -1},
      {"0.001", "0.0001", 1},
      {"100", "99.99", 1},
      {"-100", "-99.99", -1},
      {"1e10", "10000000000", 0},
      {"0", "1e-40", -1},
      {"123", "124", -1},
  };
  for (const auto& c : cases) {
    // Compare is held to exactly -1, 0 or 1, not just to a sign. The swapped call below must give
    // the opposite, which catches a comparison that treats its two sides differently.
    EXPECT_EQ(DecimalValue::Compare(Text(c.a), Text(c.b)), c.order) << c.a << " vs " << c.b;
    EXPECT_EQ(DecimalValue::Compare(Text(c.b), Text(c.a)), -c.order) << c.b << " vs " << c.a;
  }
}

struct RoundCase {
  double value;
  int decimals;
  const char* rounded;    // half away from zero
  const char* truncated;  // toward zero
};

std::ostream& operator<<(std::ostream& out, const RoundCase& c) {
  return out << Shortest(c.value) << " at " << c.decimals;
}

class DecimalRoundTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(DecimalRoundTest, RoundsHalfAwayFromZeroOnTheDecimalValue) {
  const RoundCase& c = GetParam();
  // The double becomes a decimal before it is rounded. The double nearest to 2.675 lies slightly
  // below it, so rounding the binary value at 2 decimals would give 2.67, while the decimal value
  // is a true half and gives 2.68.
  const DecimalValue v = DecimalValue::FromDouble(c.value);
  EXPECT_EQ(v.RoundedAt(c.decimals).ToText(), c.rounded) << Shortest(c.value) << " at " << c.decimals;
  EXPECT_EQ(v.TruncatedAt(c.decimals).ToText(), c.truncated) << Shortest(c.value) << " at " << c.decimals;
}

// A negative count of decimals rounds to the left of the point. At -21 the unit is 1e21 and its
// half 5e20, so 1e20 rounds to 0 and 5e20 to 1e21, while truncation gives 0 for both. The quotient
// 80562.21 / 3416.587 is 23.579733224..., and its ninth decimal, a 4, leaves the eighth as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalRoundTest,
    ::testing::Values(
        // No nudge: just below a half stays below.
        RoundCase{0.499999999999, 0, "0", "0"}, RoundCase{0.004999999999, 2, "0", "0"},
        RoundCase{2.675, 2, "2.68", "2.67"}, RoundCase{-2.675, 2, "-2.68", "-2.67"},
        RoundCase{0.285, 2, "0.29", "0.28"}, RoundCase{1.005, 2, "1.01", "1"}, RoundCase{-2.5, 0, "-3", "-2"},
        RoundCase{0.5, 0, "1", "0"}, RoundCase{2.679, 2, "2.68", "2.67"},
        // No normalisation to 15 digits: 16 digits keep their last one.
        RoundCase{1234567890.123456, 6, "1234567890.123456", "1234567890.123456"},
        RoundCase{80562.21 / 3416.587, 8, "23.57973322", "23.57973322"},
        // Halves at 16 and 17 significant digits.
        RoundCase{0.1234567890123455, 15, "0.123456789012346", "0.123456789012345"},
        RoundCase{1234567.890123455, 8, "1234567.89012346", "1234567.89012345"},
        RoundCase{12345678.123456785, 8, "12345678.12345679", "12345678.12345678"},
        RoundCase{1234567890.1234565, 6, "1234567890.123457", "1234567890.123456"},
        RoundCase{0.12345678901234565, 16, "0.1234567890123457", "0.1234567890123456"},
        RoundCase{9.999999999999995, 14, "10", "9.99999999999999"},
        // Negative digits: tens, hundreds ...
        RoundCase{1234.5, -1, "1230", "1230"}, RoundCase{1250, -2, "1300", "1200"},
        RoundCase{-1250, -2, "-1300", "-1200"}, RoundCase{49, -2, "0", "0"}, RoundCase{50, -2, "100", "0"},
        RoundCase{1e20, -21, "0", "0"}, RoundCase{5e20, -21, "1000000000000000000000", "0"},
        // Digits beyond the value change nothing.
        RoundCase{2.5, 10, "2.5", "2.5"}, RoundCase{1e-9, 8, "0", "0"}, RoundCase{5e-9, 8, "0.00000001", "0"}));

// The forms widen step by step: Whole refuses a point even in "1.0", Decimal takes a point but no
// exponent, and Float takes both. Spaces around the number are dropped, but a tab is refused. In
// the 40-digit case the first 38 digits end in 78 and the rest is 50, exactly a half, so they
// become 79 followed by two zeros.
TEST(DecimalValueTest, TextsAreReadStrictly) {
  const struct {
    const char* text;
    Form form;
    const char* value;  // nullptr: refused
  } cases[] = {
      {" 12 ", Form::Whole, "12"},
      {"-7", Form::Whole, "-7"},
      {"+007", Form::Whole, "7"},
      {"1.5", Form::Whole, nullptr},
      {"1.0", Form::Whole, nullptr},
      {"", Form::Whole, nullptr},
      {"   ", Form::Decimal, nullptr},
      {"+.5", Form::Decimal, "0.5"},
      {"5.", Form::Decimal, "5"},
      {".", Form::Decimal, nullptr},
      {"-0.000", Form::Decimal, "0"},
      {"1e5", Form::Decimal, nullptr},
      {"1e5", Form::Float, "100000"},
      {"2.5E-3", Form::Float, "0.0025"},
      {"1e", Form::Float, nullptr},
      {"e5", Form::Float, nullptr},
      {"abc", Form::Float, nullptr},
      {"1 2", Form::Decimal, nullptr},
      {"--1", Form::Decimal, nullptr},
      {"- 1", Form::Decimal, nullptr},
      {"\t1", Form::Decimal, nullptr},
      {"1,5", Form::Decimal, nullptr},
      {"0x10", Form::Decimal, nullptr},
      // Beyond 38 significant digits: rounded half away from zero.
      {"1234567890123456789012345678901234567850", Form::Decimal, "1234567890123456789012345678901234567900"},
      {"0.123456789012345678901234567890123456784", Form::Decimal, "0.12345678901234567890123456789012345678"},
  };
  for (const auto& c : cases) {
    const auto v = DecimalValue::FromText(c.text, c.form);
    if (c.value == nullptr) {
      // The message is only built when the check fails, which is when a value is present, so
      // reading it there is valid.
      EXPECT_FALSE(v.has_value()) << "'" << c.text << "' read as " << v->ToText();
    } else {
      ASSERT_TRUE(v.has_value()) << "'" << c.text << "' refused";
      EXPECT_EQ(v->ToText(), c.value) << c.text;
    }
  }
}

// The nearest double, correctly rounded on every path (plain, long double,
// text), against the C library's correctly rounded strtod.
TEST(DecimalValueTest, NearestDoubleIsCorrectlyRounded) {
  // 9007199254740993 is 2^53 + 1, midway between the doubles ending in 992 and 994, and the tie
  // goes to the one with the even mantissa, 992. Two lines down, a tiny decimal tail puts the
  // number above the midpoint, so it must go up to 994. A conversion that dropped the tail early
  // would miss this.
  EXPECT_EQ(Text("9007199254740993").ToDouble(), 9007199254740992.0);  // a tie: to even
  EXPECT_EQ(Text("9007199254740995").ToDouble(), 9007199254740996.0);
  EXPECT_EQ(Text("9007199254740993.0000000000000000001").ToDouble(), 9007199254740994.0);
  EXPECT_EQ(Text("-0.1").ToDouble(), -0.1);
  // A value too small for a double becomes zero without an error, whereas one too large raises, as
  // the last test checks.
  EXPECT_EQ(Text("1e-400").ToDouble(), 0.0);
  std::mt19937_64 random(99);
  std::uniform_int_distribution<std::uint64_t> coefficient(1, std::numeric_limits<std::uint64_t>::max());
  std::uniform_int_distribution<int> exponent(-40, 30);
  std::uniform_int_distribution<int> length(1, 38);
  int mismatches = 0;
  for (int i = 0; i < 200000 && mismatches < 5; ++i) {
    // Two random 64-bit numbers written one after the other give up to 40 digits, cut to a random
    // length of at most 38. A length beyond the text simply takes the whole of it. Starting the
    // range at 1 keeps a zero from leading the text.
    std::string digits = (std::to_string(coefficient(random)) + std::to_string(coefficient(random)))
                             .substr(0, static_cast<std::size_t>(length(random)));
    if (i % 4 == 0) digits += "5";  // more halves
    const std::string text = digits + "e" + std::to_string(exponent(random));
    const double expected = std::strtod(text.c_str(), nullptr);
    const double got = Text(text.c_str()).ToDouble();
    if (got != expected) {
      ++mismatches;
      ADD_FAILURE() << text << ": " << Shortest(got) << " instead of " << Shortest(expected);
    }
    // 18 digits fit in a signed 64-bit integer whatever they are, so std::stoll cannot overflow
    // and the units can be negated. This part tests the direct route from units and exponent, with
    // an exponent drawn anew and on the negative side.
    if (digits.size() <= 18) {
      const std::int64_t units = std::stoll(digits);
      const int e = exponent(random);
      const std::string scaled = "-" + digits + "e" + std::to_string(e);
      EXPECT_EQ(DecimalValue::NearestDouble(-units, e), std::strtod(scaled.c_str(), nullptr)) << scaled;
    }
  }
}

// WholeDigits counts the digits before the point, so 0.5 has none and 1e20 has 21, although its
// coefficient can be shorter. IsWhole goes by value, not by spelling: "1.000" is whole.
TEST(DecimalValueTest, WholeDigitsAndIntegers) {
  const struct {
    const char* text;
    int wholeDigits;
    bool whole;
  } cases[] = {
      {"0", 0, true},          {"0.5", 0, false}, {"12.5", 2, false}, {"100", 3, true},
      {"99999.999", 5, false}, {"-123", 3, true}, {"1e20", 21, true}, {"1.000", 1, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text(c.text).WholeDigits(), c.wholeDigits) << c.text;
    EXPECT_EQ(Text(c.text).IsWhole(), c.whole) << c.text;
  }
  // The negative end reaches one further than the positive one: 9223372036854775808 fits only with
  // a minus sign. Values out of range or with a fraction give an empty optional, not an exception.
  EXPECT_EQ(Text("-9223372036854775808").ToInt64(), INT64_MIN);
  EXPECT_EQ(Text("9223372036854775807").ToInt64(), INT64_MAX);
  EXPECT_FALSE(Text("9223372036854775808").ToInt64().has_value());
  EXPECT_FALSE(Text("1e19").ToInt64().has_value());
  EXPECT_FALSE(Text("1.5").ToInt64().has_value());
  EXPECT_EQ(Text("1.2e3").ToInt64(), 1200);
}

TEST(DecimalValueTest, WhatCannotBeHeldRaises) {
  EXPECT_THROW(DecimalValue::FromDouble(std::numeric_limits<double>::infinity()), EDecimalOverflow);
  EXPECT_THROW(DecimalValue::FromDouble(std::nan("")), EDecimalOverflow);
  EXPECT_THROW(Text("1e400").ToDouble(), EDecimalOverflow);
  EXPECT_THROW(DecimalValue::Multiply(Text("1e200"), Text("1e200")).ToDouble(), EDecimalOverflow);
  EXPECT_THROW(DecimalValue::Divide(Text("1"), Text("0")), EDecimalDivideByZero);
  EXPECT_THROW(DecimalValue::Remainder(Text("1"), Text("-0.0")), EDecimalDivideByZero);
  // EXPECT_THROW does not hand over the exception, so the call is repeated here to look at its
  // message. Should it not throw, the check above has already reported that.
  try {
    Text("1e400").ToDouble();
  } catch (const EDecimalOverflow& e) {
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // that the message begins with this text.
    EXPECT_EQ(std::string(e.what()).rfind("Arithmetic overflow error", 0), 0u) << e.what();
  }
}

}  // namespace
