/*
 * Checks how Variant values convert, print, compare and hold arrays, mostly through tables in
 * which each row is a labelled input with its expected outcome. The conversion tables go through
 * one shared runner, where a missing expectation means that the conversion must raise. The text
 * tests also tie FormatNumber and ParseNumber together by writing numbers and reading them back.
 * The array tests look at ownership, that is deep copies, moves and self-assignment, and at bounds
 * in one and two dimensions. The tests share no mutable state and can run in any order.
 */
#include "platform/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/OleDate.h"

using namespace mcost;

namespace {

// One conversion: the source value, and the result or nullopt when the
// conversion must raise EVariantError.
template <class T>
struct ConversionCase {
  // Shown by SCOPED_TRACE when a row fails; without it the report would give only the shared
  // EXPECT line in the runner.
  const char* label;
  Variant value;
  // For the types used here a plain T could not mark a failing row, because 0, false and 0.0 are
  // themselves valid results.
  std::optional<T> expected;
};

// Callers name T explicitly, since it can't be deduced from a braced list of rows. The conversion
// comes in as a lambda, so one runner serves all the As... methods that return a plain value.
template <class T, class Convert>
void RunConversionTable(const std::vector<ConversionCase<T>>& cases, Convert convert) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.expected) {
      // Compares with ==, also for doubles. An expected double must therefore be the exact value
      // the conversion yields, not one near it.
      EXPECT_EQ(convert(c.value), *c.expected);
    } else {
      EXPECT_THROW(convert(c.value), EVariantError);
    }
  }
}

// A one-element array, the smallest value that shows an array isn't converted through its only
// element: the tables expect it to raise although Variant(1) alone would convert.
Variant ArrayValue() { return Variant::ArrayOf({Variant(1)}); }

}  // namespace

// ---- conversions ------------------------------------------------------

TEST(VariantConversion, AsInteger) {
  // Fractions round to the nearest integer and ties go to the even neighbour, for doubles,
  // currency and numeric text alike. The range applies to the rounded result: 2147483647.5 lies
  // between 2147483647 and the even 2147483648, so it becomes too large, while -2147483648.5 goes
  // to the even -2147483648 and just fits. True gives -1, not 1. Empty counts as 0, but Null and
  // empty text raise.
  RunConversionTable<std::int32_t>(
      {
          {"empty", Variant(), 0},
          {"null", Variant::Null(), std::nullopt},
          {"integer", Variant(-17), -17},
          {"smallint", Variant::SmallInt(-300), -300},
          {"byte", Variant::Byte(255), 255},
          {"int64 in range", Variant(std::int64_t{2147483647}), 2147483647},
          {"int64 above range", Variant(std::int64_t{2147483648LL}), std::nullopt},
          {"int64 below range", Variant(std::int64_t{-2147483649LL}), std::nullopt},
          {"2.5 to even", Variant(2.5), 2},
          {"3.5 to even", Variant(3.5), 4},
          {"-2.5 to even", Variant(-2.5), -2},
          {"-3.5 to even", Variant(-3.5), -4},
          {"2.4999", Variant(2.4999), 2},
          {"2.5001", Variant(2.5001), 3},
          {"largest double rounding into range", Variant(2147483647.4), 2147483647},
          {"2147483647.5 rounds to even, out of range", Variant(2147483647.5), std::nullopt},
          {"-2147483648.5 rounds to even, in range", Variant(-2147483648.5), INT32_MIN},
          {"3e9", Variant(3e9), std::nullopt},
          {"nan", Variant(std::nan("")), std::nullopt},
          {"single 1.5", Variant::Single(1.5f), 2},
          {"currency 2.5 to even", Variant::Currency(2.5), 2},
          {"currency 3.5 to even", Variant::Currency(3.5), 4},
          {"currency -2.5 to even", Variant::Currency(-2.5), -2},
          {"currency 2.5001", Variant::Currency(2.5001), 3},
          {"currency -2.5001", Variant::Currency(-2.5001), -3},
          {"date rounds the time", Variant::Date(36526.75), 36527},
          {"true", Variant(true), -1},
          {"false", Variant(false), 0},
          {"text with blanks", Variant(" 12 "), 12},
          {"text 12.5 to even", Variant("12.5"), 12},
          {"text 13.5 to even", Variant("13.5"), 14},
          {"text with exponent", Variant("1e3"), 1000},
          {"text with sign", Variant("-7"), -7},
          {"text out of range", Variant("2147483648"), std::nullopt},
          {"text abc", Variant("abc"), std::nullopt},
          {"empty text", Variant(""), std::nullopt},
          {"text with comma", Variant("1,5"), std::nullopt},
          {"text True", Variant("True"), std::nullopt},
          {"array", ArrayValue(), std::nullopt},
          {"object", Variant::Object(std::make_shared<VariantObject>()), std::nullopt},
      },
      [](const Variant& v) { return v.AsInteger(); });
}

TEST(VariantConversion, AsInt64) {
  // The limits are uneven for doubles. INT64_MAX has no exact double and converts to 2^63, so a
  // check that accepts values up to that double would let 2^63 through; -2^63 is exact and must be
  // accepted. The currency row ends in .5 and goes to the even 900000000000000.
  RunConversionTable<std::int64_t>(
      {
          {"empty", Variant(), 0},
          {"null", Variant::Null(), std::nullopt},
          {"int64 max", Variant(INT64_MAX), INT64_MAX},
          {"int64 min", Variant(INT64_MIN), INT64_MIN},
          {"3e9", Variant(3e9), 3000000000LL},
          {"-2.5", Variant(-2.5), -2},
          {"2^63 out of range", Variant(9223372036854775808.0), std::nullopt},
          {"-2^63 in range", Variant(-9223372036854775808.0), INT64_MIN},
          {"large currency", Variant::Currency(900000000000000.5), 900000000000000LL},
          {"text", Variant("123456789012"), 123456789012LL},
          {"true", Variant(true), -1},
          {"text abc", Variant("abc"), std::nullopt},
      },
      [](const Variant& v) { return v.AsInt64(); });
}

TEST(VariantConversion, AsDouble) {
  // Currency is already rounded to four decimals when it is read: 1.23456 gives 1.2346, and
  // 0.00025 is 2.5 ten-thousandths, a tie that goes to the even 2. Text must be a complete decimal
  // number, so inf, nan and hex forms, which strtod would take, are refused, and so is 1e400,
  // which no double can hold.
  RunConversionTable<double>(
      {
          {"empty", Variant(), 0.0},
          {"null", Variant::Null(), std::nullopt},
          {"integer", Variant(42), 42.0},
          {"int64", Variant(std::int64_t{1} << 53), 9007199254740992.0},
          {"double", Variant(0.1), 0.1},
          {"single widens", Variant::Single(0.5f), 0.5},
          {"currency four decimals", Variant::Currency(1.23456), 1.2346},
          {"currency rounds half to even", Variant::Currency(0.00025), 0.0002},
          {"date", Variant::Date(36526.5), 36526.5},
          {"true", Variant(true), -1.0},
          {"false", Variant(false), 0.0},
          {"text", Variant(" -1.25e2 "), -125.0},
          {"text .5", Variant(".5"), 0.5},
          {"text abc", Variant("abc"), std::nullopt},
          {"text inf", Variant("inf"), std::nullopt},
          {"text nan", Variant("nan"), std::nullopt},
          {"text hex", Variant("0x10"), std::nullopt},
          {"text with trailing letters", Variant("12abc"), std::nullopt},
          {"blank text", Variant("   "), std::nullopt},
          {"text beyond a double", Variant("1e400"), std::nullopt},
          {"array", ArrayValue(), std::nullopt},
      },
      [](const Variant& v) { return v.AsDouble(); });
}

TEST(VariantConversion, AsBoolean) {
  // Text is accepted either as True or False in any letter case, with blanks around it, or as a
  // number that is then compared with zero; "yes" and empty text are neither. Currency is rounded
  // first, so 0.00001 becomes 0 and yields false, while the double 0.001 keeps its value and
  // yields true.
  RunConversionTable<bool>(
      {
          {"empty", Variant(), false},
          {"null", Variant::Null(), std::nullopt},
          {"zero", Variant(0), false},
          {"non-zero", Variant(-3), true},
          {"small double", Variant(0.001), true},
          {"currency zero", Variant::Currency(0.00001), false},
          {"currency", Variant::Currency(0.5), true},
          {"True", Variant("True"), true},
          {"false any case", Variant("fALSE"), false},
          {"TRUE with blanks", Variant(" TRUE "), true},
          {"numeric text zero", Variant("0"), false},
          {"numeric text", Variant("2.5"), true},
          {"yes", Variant("yes"), std::nullopt},
          {"empty text", Variant(""), std::nullopt},
          {"array", ArrayValue(), std::nullopt},
      },
      [](const Variant& v) { return v.AsBoolean(); });
}

TEST(VariantConversion, AsDate) {
  // Equals day count 38046, the same number the "integer day count" row uses: 2000-01-01 is 36526,
  // four years add 1461, and 29 February lies 59 days after 1 January.
  const double feb29 = EncodeDate(2004, 2, 29);
  // The milliseconds are there so that the text rows prove that ".123" is read and not dropped.
  const double withTime = EncodeDateTime({2004, 2, 29, 13, 5, 9, 123});
  // Numbers pass through as day counts, including negative ones, provided they stay within the
  // calendar. A Boolean raises here, although AsDouble turns it into -1. Text needs the year
  // first, and the day must exist: 1900 is divisible by 100 but not by 400, so it has no 29
  // February.
  RunConversionTable<double>(
      {
          {"empty", Variant(), 0.0},
          {"null", Variant::Null(), std::nullopt},
          {"date", Variant::Date(withTime), withTime},
          {"integer day count", Variant(38046), 38046.0},
          {"double day count", Variant(-1.25), -1.25},
          {"iso date", Variant("2004-02-29"), feb29},
          {"iso date and time", Variant("2004-02-29 13:05:09.123"), withTime},
          {"slash date and time", Variant("2004/02/29 13:05:09.123"), withTime},
          {"eight digits", Variant("20040229"), feb29},
          {"a day that does not exist", Variant("2004-02-30"), std::nullopt},
          {"eight digits, 1900-02-29", Variant("19000229"), std::nullopt},
          {"other text", Variant("29.02.2004"), std::nullopt},
          {"day count beyond 9999", Variant(1e20), std::nullopt},
          {"boolean", Variant(true), std::nullopt},
          {"array", ArrayValue(), std::nullopt},
      },
      [](const Variant& v) { return v.AsDate(); });
}

TEST(VariantConversion, AsObject) {
  auto object = std::make_shared<VariantObject>();
  // Comparing the shared pointers checks identity: the very same object must come back, not an
  // equal copy.
  EXPECT_EQ(Variant::Object(object).AsObject(), object);
  // Empty stands for 0 or false in the other conversions, but it does not become a null object.
  EXPECT_THROW(Variant().AsObject(), EVariantError);
  EXPECT_THROW(Variant("TallyS.Class1").AsObject(), EVariantError);
}

TEST(VariantConversion, ErrorsNameTheTypesAndTheValue) {
  // The conversions return different types, so each lambda turns its result into a string. That
  // lets captureless lambdas share one function pointer type and sit in a single table.
  struct Case {
    const char* label;
    std::string (*convert)();
    const char* message;
  } cases[] = {
      {"text to double", [] { return std::to_string(Variant("abc").AsDouble()); },
       "Could not convert variant of type (String) into type (Double): 'abc'"},
      {"null to integer", [] { return std::to_string(Variant::Null().AsInteger()); },
       "Could not convert variant of type (Null) into type (Integer)"},
      {"double out of integer range", [] { return std::to_string(Variant(3e9).AsInteger()); },
       "Could not convert variant of type (Double) into type (Integer): '3000000000' (out of range)"},
      {"array to text", [] { return ArrayValue().AsString(); },
       "Could not convert variant of type (Array) into type (String)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    try {
      c.convert();
      // ADD_FAILURE records the failure and goes on, so the remaining rows still run; FAIL would
      // leave the test at the first one.
      ADD_FAILURE() << "no error raised";
    } catch (const EVariantError& e) {
      // The whole message is compared, so a change in its wording breaks this test. The value is
      // quoted only when there is one to show, and a range failure adds "(out of range)": Null and
      // Array have neither part.
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(VariantConversion, ErrorCutsALongTextShort) {
  // Far longer than the 400 characters allowed below, so a message that quoted the text in full
  // would fail.
  const std::string longText(5000, 'x');
  try {
    Variant(longText).AsDouble();
    FAIL() << "no error raised";
  } catch (const EVariantError& e) {
    const std::string message = e.what();
    EXPECT_LT(message.size(), 400u);
    // The original length has to appear, so a reader of the message can tell that the quoted text
    // was cut.
    EXPECT_NE(message.find("(5000 bytes)"), std::string::npos) << message;
  }
}

TEST(VariantConversion, CurrencyOutsideItsRangeRaises) {
  // Currency raises when it is made, before any conversion. The tested values fit a signed 64-bit
  // count of ten-thousandths, which ends near 9.22e18: 9e14 * 10000 = 9e18 is inside, 1e15 * 10000
  // = 1e19 is not.
  EXPECT_THROW(Variant::Currency(1e15), EVariantError);
  EXPECT_THROW(Variant::Currency(std::nan("")), EVariantError);
  EXPECT_NO_THROW(Variant::Currency(-9e14));
}

// ---- text form --------------------------------------------------------

TEST(VariantText, Table) {
  // Doubles print with at most 15 significant digits, which turns 0.1 + 0.2 into 0.3, and singles
  // with 7. The exponent form is chosen after rounding: 999999999999999.9 rounds to 1E+15, while
  // 999999999999999 stays plain. Currency and integers keep all their digits. Dates drop the
  // milliseconds instead of rounding, so 23:59:59.999 doesn't slip into the next day. In -1.25 the
  // fraction counts forward from midnight of day -1: 1899/12/29 at 0.25 of a day, 06:00.
  struct Case {
    const char* label;
    Variant value;
    const char* text;
  } cases[] = {
      {"integer", Variant(-42), "-42"},
      {"int64 keeps every digit", Variant(std::int64_t{123456789012345678}), "123456789012345678"},
      {"int64 min", Variant(INT64_MIN), "-9223372036854775808"},
      {"byte", Variant::Byte(200), "200"},
      {"10.0", Variant(10.0), "10"},
      {"0.1", Variant(0.1), "0.1"},
      {"1/3", Variant(1.0 / 3.0), "0.333333333333333"},
      {"2/3 rounds the last digit", Variant(2.0 / 3.0), "0.666666666666667"},
      {"-2.5", Variant(-2.5), "-2.5"},
      {"0.1 + 0.2", Variant(0.1 + 0.2), "0.3"},
      {"-0.0", Variant(-0.0), "0"},
      {"1e20", Variant(1e20), "1E+20"},
      {"18 digits as a double", Variant(123456789012345678.0), "1.23456789012346E+17"},
      {"15 integer digits stay plain", Variant(999999999999999.0), "999999999999999"},
      {"16 integer digits", Variant(1e15), "1E+15"},
      {"rounding up to 16 integer digits", Variant(999999999999999.9), "1E+15"},
      {"1e300", Variant(1e300), "1E+300"},
      {"negative exponent form", Variant(-2.5e16), "-2.5E+16"},
      {"small value stays plain", Variant(0.00001), "0.00001"},
      {"small value with digits", Variant(-1.5e-10), "-0.00000000015"},
      {"digits on both sides", Variant(123456.789), "123456.789"},
      {"trailing zeros in the integer part", Variant(1200.0), "1200"},
      {"single has 7 digits", Variant::Single(0.1f), "0.1"},
      {"single 1/3", Variant::Single(1.0f / 3.0f), "0.3333333"},
      {"currency four decimals", Variant::Currency(1.23456), "1.2346"},
      {"currency whole", Variant::Currency(10), "10"},
      {"currency negative fraction", Variant::Currency(-0.5), "-0.5"},
      {"currency beyond 15 digits", Variant::Currency(123456789012.3456), "123456789012.3456"},
      {"currency rounding to zero", Variant::Currency(-0.00001), "0"},
      {"true", Variant(true), "True"},
      {"false", Variant(false), "False"},
      {"date at midnight", Variant::Date(EncodeDate(2004, 2, 29)), "2004/02/29"},
      {"date with time", Variant::Date(EncodeDateTime({2004, 2, 29, 13, 5, 9, 0})), "2004/02/29 13:05:09"},
      {"last millisecond of the day stays on its day", Variant::Date(EncodeDateTime({2004, 2, 29, 23, 59, 59, 999})),
       "2004/02/29 23:59:59"},
      {"date before 1899-12-30 with time", Variant::Date(-1.25), "1899/12/29 06:00:00"},
      {"text as it is", Variant(" a b "), " a b "},
      {"empty", Variant(), ""},
      {"null", Variant::Null(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Null prints as empty text, just like Empty, whereas the numeric conversions raise on it.
    EXPECT_EQ(c.value.AsString(), c.text);
  }
}

// The macro covers the whole expression, so the test passes whether the error comes from making
// the date or from printing it.
TEST(VariantText, DateOutsideTheCalendarRaises) { EXPECT_THROW(Variant::Date(1e20).AsString(), EVariantError); }

// Every digit position of the text form, plain and exponent, reads back to
// the value rounded to 15 significant digits.
TEST(VariantText, FormatNumberReadsBackAcrossMagnitudes) {
  // Chosen for different digit patterns: a single digit, endless fractions that must be rounded,
  // and values that use all 15 digits, such as 9.87654321012345 and -1.00000000000001, whose last
  // digit sits behind a row of zeros.
  const double mantissas[] = {1.0, 1.0 / 3.0, -2.0 / 7.0, 9.87654321012345, 1.5, -1.00000000000001};
  // The range lies on both sides of 1e15, where the exponent form starts, and reaches far enough
  // down to need long runs of leading zeros.
  for (int exponent = -25; exponent <= 25; ++exponent) {
    for (double m : mantissas) {
      const double x = m * std::pow(10.0, exponent);
      SCOPED_TRACE(x);
      const std::string text = FormatNumber(x);
      char expected[64];
      // An independent reference: the C library rounds x to 15 significant digits, and strtod
      // below turns that text into the double that must come back. Comparing with x itself would
      // fail for 1/3, whose digits go on past the fifteenth.
      std::snprintf(expected, sizeof expected, "%.15g", x);
      double back = 0;
      // ASSERT, because after a refused text back holds no parsed number and the comparison below
      // would mean nothing.
      ASSERT_TRUE(ParseNumber(text, back)) << text;
      EXPECT_EQ(back, std::strtod(expected, nullptr)) << text;
      // Checks both directions: an E must appear from 1e15 upwards and must not appear below,
      // however small the number. The limit is tested on the rounded value, since rounding alone
      // can lift a number to 1e15.
      EXPECT_EQ(text.find('E') != std::string::npos, std::fabs(std::strtod(expected, nullptr)) >= 1e15) << text;
    }
  }
}

TEST(VariantText, ParseNumberAcceptsOnlyDecimalTexts) {
  // Accepted are blanks around the number, one sign, digits with at most one point, and an
  // exponent with digits of its own. At least one digit must stand beside the point, so "5." and
  // "-.5" pass but "." doesn't. The two ends of the range differ: 1e-400 is too small and reads as
  // 0, while 1e400 is refused.
  struct Case {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"12", 12},
      {" 12 ", 12},
      {"\t-1.25e+2 ", -125},
      {"+1.5", 1.5},
      {"-.5", -0.5},
      {"5.", 5},
      {"1E-3", 0.001},
      {"007", 7},
      {"1e-400", 0},
      {"0", 0},
      {"", std::nullopt},
      {" ", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"e5", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"1,5", std::nullopt},
      {"0x10", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"- 5", std::nullopt},
      {"1 2", std::nullopt},
      {"++1", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1e400", std::nullopt},
      {"1d5", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    // A start value that no row expects. With 0 here, the "0" and "1e-400" rows would pass even if
    // ParseNumber never wrote its result.
    double out = -999;
    EXPECT_EQ(ParseNumber(c.text, out), c.value.has_value());
    // For refused texts only the return value is checked; what out holds then is left open.
    if (c.value) {
      EXPECT_EQ(out, *c.value);
    }
  }
}

// ---- arrays -----------------------------------------------------------

TEST(VariantArray, CopyOfNestedArraysIsDeep) {
  // Three levels deep, because a copy that duplicated just the outer array would still share the
  // inner ones. Each level gets a change through the copy, and each is then read back from the
  // original.
  Variant original = Variant::ArrayOf({Variant("a"), Variant::ArrayOf({Variant(1), Variant::ArrayOf({Variant(2)})})});
  Variant copy = original;
  copy[1][0] = Variant("changed");
  copy[1][1][0] = Variant(99);
  copy[0] = Variant(3.5);
  EXPECT_EQ(original[0], Variant("a"));
  EXPECT_EQ(original[1][0], Variant(1));
  EXPECT_EQ(original[1][1][0], Variant(2));

  // Starts as an integer, so the copy assignment also has to replace a value of another type. The
  // copy still holding 99 at the end shows that it shares nothing with this one either.
  Variant assigned = Variant(7);
  assigned = original;
  assigned[1][1][0] = Variant(100);
  EXPECT_EQ(original[1][1][0], Variant(2));
  EXPECT_EQ(copy[1][1][0], Variant(99));
}

TEST(VariantArray, MoveKeepsTheElementsAndEmptiesTheSource) {
  Variant source = Variant::ArrayOf({Variant("x"), Variant(2)});
  // The address serves as the proof: equal values would also result from a copy, but the same
  // address means that the storage itself changed hands.
  const Variant* element = &source[0];
  Variant moved = std::move(source);
  EXPECT_EQ(&moved[0], element);  // the elements were not copied
  EXPECT_TRUE(source.IsEmpty());  // NOLINT(bugprone-use-after-move)

  // Repeats the check for move assignment, where the target has an old value to give up first.
  Variant target = Variant("old");
  target = std::move(moved);
  EXPECT_EQ(&target[0], element);
}

TEST(VariantArray, AssigningAnElementToItsOwnArray) {
  Variant v = Variant::ArrayOf({Variant(1), Variant::ArrayOf({Variant("inner"), Variant(2)})});
  // The assignment has to secure the right-hand value before it releases the old array; freeing
  // first would leave it reading a destroyed element.
  v = v[1];  // the source lives inside the array being replaced
  // Stops here if the assignment went wrong, because the lines below index v.
  ASSERT_TRUE(v.IsArray());
  EXPECT_EQ(v[0], Variant("inner"));

  // The same hazard with a move: the element's content must be taken out before the array around
  // it is destroyed.
  v = std::move(v[0]);
  EXPECT_EQ(v, Variant("inner"));
}

TEST(VariantArray, BoundsOfOneDimension) {
  // The bounds are inclusive, so 1 to 3 makes three elements, and they start out Empty.
  Variant a = Variant::Array(1, 3);
  EXPECT_EQ(a.DimCount(), 1);
  EXPECT_EQ(a.LowBound(), 1);
  EXPECT_EQ(a.HighBound(), 3);
  EXPECT_EQ(a.ElementCount(), 3);
  EXPECT_TRUE(a[1].IsEmpty());
  a[3] = Variant(30);
  EXPECT_EQ(a[3], Variant(30));
  EXPECT_THROW(a[0], EVariantBoundsError);
  EXPECT_THROW(a[4], EVariantBoundsError);
  // The const reference selects the read-only index operator, which must check its bounds as well.
  const Variant& constant = a;
  EXPECT_THROW(constant[4], EVariantBoundsError);
  // Asking for a dimension that doesn't exist counts as a bounds error; giving two indexes to an
  // array of one dimension, as in the next check, is tested against EVariantError.
  EXPECT_THROW(a.LowBound(2), EVariantBoundsError);
  EXPECT_THROW(a.At(1, 1), EVariantError);
  try {
    a[-5];
    FAIL() << "no error raised";
  } catch (const EVariantBoundsError& e) {
    EXPECT_STREQ(e.what(), "Array index -5 out of bounds [1..3]");
  }
}

// A high bound one below the low bound is the valid way to write an empty array; anything lower
// raises. In the last check each dimension has 2^32 positions, so the cell count is 2^64, which
// wraps to 0 in 64-bit arithmetic and would pass for an empty array.
TEST(VariantArray, EmptyArrayAndInvalidBounds) {
  Variant empty = Variant::Array(0, -1);
  EXPECT_EQ(empty.ElementCount(), 0);
  EXPECT_EQ(empty.HighBound(), -1);
  EXPECT_THROW(empty[0], EVariantBoundsError);
  EXPECT_EQ(Variant::ArrayOf({}).ElementCount(), 0);
  EXPECT_EQ(Variant::Array(5, 4).ElementCount(), 0);

  EXPECT_THROW(Variant::Array(0, -2), EVariantError);
  EXPECT_THROW(Variant::Array2(0, 1, 3, 1), EVariantError);
  // A size that does not fit in memory arithmetic must not wrap round.
  EXPECT_THROW(Variant::Array2(INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX), EVariantError);
}

TEST(VariantArray, TwoDimensionsWithNonZeroLowBounds) {
  Variant a = Variant::Array2(1, 3, 5, 6);
  EXPECT_EQ(a.DimCount(), 2);
  EXPECT_EQ(a.LowBound(1), 1);
  EXPECT_EQ(a.HighBound(1), 3);
  EXPECT_EQ(a.LowBound(2), 5);
  EXPECT_EQ(a.HighBound(2), 6);
  for (int i = 1; i <= 3; ++i) {
    // Each cell gets a value that names its position, such as 26 for (2, 6), so two index pairs
    // that led to the same cell would show up. Reading starts only after all writes, or an
    // overwritten cell could go unnoticed.
    for (int j = 5; j <= 6; ++j) a.At(i, j) = Variant(i * 10 + j);
  }
  // Every cell is a cell of its own.
  for (int i = 1; i <= 3; ++i) {
    for (int j = 5; j <= 6; ++j) EXPECT_EQ(a.At(i, j), Variant(i * 10 + j)) << i << "," << j;
  }
  // Each dimension needs its own check. With cells stored row by row, At(1, 7) would have offset 2
  // and land on (2, 5), so a check of the offset alone would accept it.
  EXPECT_THROW(a.At(0, 5), EVariantBoundsError);
  EXPECT_THROW(a.At(4, 5), EVariantBoundsError);
  EXPECT_THROW(a.At(1, 4), EVariantBoundsError);
  EXPECT_THROW(a.At(1, 7), EVariantBoundsError);
  EXPECT_THROW(a.LowBound(3), EVariantBoundsError);
  // One index can't name a cell of two dimensions, and ElementCount likewise serves
  // one-dimensional arrays only; both raise instead of treating the cells as one flat list.
  EXPECT_THROW(a[1], EVariantError);
  EXPECT_THROW(a.ElementCount(), EVariantError);

  Variant copy = a;
  copy.At(2, 6) = Variant("x");
  EXPECT_EQ(a.At(2, 6), Variant(26));
  EXPECT_EQ(copy.At(3, 5), Variant(35));
}

TEST(VariantArray, ShapeOfANonArrayRaises) {
  // Text is among them because it must not be indexable by character, and Empty because it must
  // not pass for an array without elements.
  const Variant values[] = {Variant(), Variant::Null(), Variant(1), Variant("abc")};
  for (const Variant& v : values) {
    SCOPED_TRACE(VarTypeName(v.Type()));
    EXPECT_THROW(v.DimCount(), EVariantError);
    EXPECT_THROW(v.LowBound(), EVariantError);
    EXPECT_THROW(v[0], EVariantError);
    EXPECT_THROW(v.At(0, 0), EVariantError);
  }
}

// ---- equality ---------------------------------------------------------

TEST(VariantEquality, SameTypeAndValue) {
  auto object = std::make_shared<VariantObject>();
  // Equality needs the same type as well as the same value, so nothing is converted: Integer 1
  // differs from Double 1.0. Objects are equal only if they are the same object. Array bounds
  // count too: 0..1 and 1..2 both hold two Empty elements, yet they differ.
  struct Case {
    const char* label;
    Variant a, b;
    bool equal;
  } cases[] = {
      {"same integer", Variant(1), Variant(1), true},
      {"integer and double", Variant(1), Variant(1.0), false},
      {"integer and int64", Variant(1), Variant(std::int64_t{1}), false},
      {"double and date", Variant(2.0), Variant::Date(2.0), false},
      {"currency and double", Variant::Currency(1.5), Variant(1.5), false},
      {"texts", Variant("a"), Variant(std::string("a")), true},
      {"texts differ in case", Variant("a"), Variant("A"), false},
      {"empty and null", Variant(), Variant::Null(), false},
      {"empty and empty text", Variant(), Variant(""), false},
      {"same object", Variant::Object(object), Variant::Object(object), true},
      {"other object", Variant::Object(object), Variant::Object(std::make_shared<VariantObject>()), false},
      {"nested arrays", Variant::ArrayOf({Variant(1), Variant::ArrayOf({Variant("x")})}),
       Variant::ArrayOf({Variant(1), Variant::ArrayOf({Variant("x")})}), true},
      {"nested element differs", Variant::ArrayOf({Variant(1), Variant::ArrayOf({Variant("x")})}),
       Variant::ArrayOf({Variant(1), Variant::ArrayOf({Variant("y")})}), false},
      {"same elements, other bounds", Variant::Array(0, 1), Variant::Array(1, 2), false},
      {"one and two dimensions", Variant::Array(0, 1), Variant::Array2(0, 1, 0, 0), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.a == c.b, c.equal);
    // Tests != separately, so that the two operators can't drift apart.
    EXPECT_EQ(c.a != c.b, !c.equal);
  }
}

TEST(VariantTypes, TagsAndNumericTypes) {
  // Numeric is narrower than convertible: Date and Boolean have an AsDouble value but don't count
  // as numeric. A null char pointer still makes a String and a null object an Object, not Null.
  // The 1LL row is there because int64_t is long on 64-bit Linux, which makes long long a separate
  // type.
  struct Case {
    Variant value;
    VarType type;
    bool numeric;
  } cases[] = {
      {Variant(), VarType::Empty, false},
      {Variant::Null(), VarType::Null, false},
      {Variant::SmallInt(1), VarType::SmallInt, true},
      {Variant(1), VarType::Integer, true},
      {Variant(std::int64_t{1}), VarType::Int64, true},
      {Variant(1LL), VarType::Int64, true},
      {Variant::Byte(1), VarType::Byte, true},
      {Variant::Single(1), VarType::Single, true},
      {Variant(1.0), VarType::Double, true},
      {Variant::Currency(1), VarType::Currency, true},
      {Variant::Date(1), VarType::Date, false},
      {Variant(true), VarType::Boolean, false},
      {Variant("1"), VarType::String, false},
      {Variant(static_cast<const char*>(nullptr)), VarType::String, false},
      {Variant::Object(nullptr), VarType::Object, false},
      {Variant::Array(0, 0), VarType::Array, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(VarTypeName(c.type));
    EXPECT_EQ(c.value.Type(), c.type);
    EXPECT_EQ(c.value.IsNumeric(), c.numeric);
  }
}
