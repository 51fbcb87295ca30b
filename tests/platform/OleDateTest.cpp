/*
 * Checks dates kept as one double: whole days counted from 1899-12-30, with the time of day as the
 * fraction. Parts go through EncodeDate or EncodeDateTime to the number and back through
 * DecodeDateTime, then are compared field by field; the text functions are held against the same
 * encoders. The first tests pin day counts and the range 0001-01-01 to 9999-12-31, on which later
 * expectations lean. The tests share no changing state.
 */
#include "platform/OleDate.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

using namespace mcost;

namespace {

constexpr double kMsPerDay = 86400000.0;

void ExpectParts(const DateParts& p, const DateParts& q) {
  EXPECT_EQ(p.year, q.year);
  EXPECT_EQ(p.month, q.month);
  EXPECT_EQ(p.day, q.day);
  EXPECT_EQ(p.hour, q.hour);
  EXPECT_EQ(p.minute, q.minute);
  EXPECT_EQ(p.second, q.second);
  EXPECT_EQ(p.msec, q.msec);
}

}  // namespace

// Whole day counts are small enough for a double to hold exactly, so both directions are compared
// without a tolerance. A whole number must decode to midnight.
TEST(OleDate, KnownDayCounts) {
  struct Case {
    int year, month, day;
    double oleDate;
  } cases[] = {
      {1899, 12, 30, 0},    {1899, 12, 31, 1},    {1900, 1, 1, 2},         {1900, 2, 28, 60},
      {1900, 3, 1, 61},  // 1900 has no 29 February
      {1899, 12, 29, -1},   {1800, 1, 1, -36522}, {2000, 1, 1, 36526},     {2004, 2, 29, 38046},
      {100, 1, 1, -657434}, {1, 1, 1, -693593},   {9999, 12, 31, 2958465},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
    EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.oleDate);
    const DateParts p = DecodeDateTime(c.oleDate);
    ExpectParts(p, {c.year, c.month, c.day, 0, 0, 0, 0});
  }
}

// A year divisible by 100 is a leap year only when 400 divides it too: 2000 has a 29 February,
// 1900 and 2100 have none. Years run from 1 to 9999, so -4 is refused although 4 divides it.
TEST(OleDate, ValidDatesAndMonthLengths) {
  struct Case {
    int year, month, day;
    bool valid;
  } cases[] = {
      {1900, 2, 29, false}, {2000, 2, 29, true},  {2004, 2, 29, true},  {2100, 2, 29, false}, {2003, 2, 29, false},
      {2003, 2, 28, true},  {2004, 4, 31, false}, {2004, 4, 30, true},  {2004, 12, 31, true}, {2004, 0, 1, false},
      {2004, 13, 1, false}, {2004, 1, 0, false},  {2004, 1, 32, false}, {0, 1, 1, false},     {1, 1, 1, true},
      {9999, 12, 31, true}, {10000, 1, 1, false}, {-4, 2, 29, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
    EXPECT_EQ(IsValidDate(c.year, c.month, c.day), c.valid);
    if (!c.valid) {
      EXPECT_THROW(EncodeDate(c.year, c.month, c.day), std::invalid_argument);
    }
  }

  const int lengths2003[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(DaysInMonth(2003, m), lengths2003[m - 1]) << m;
  EXPECT_EQ(DaysInMonth(2004, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(2004, 0), 0);
  EXPECT_EQ(DaysInMonth(2004, 13), 0);
}

TEST(OleDate, InvalidDateMessageNamesTheDate) {
  try {
    EncodeDate(2003, 2, 29);
    FAIL() << "no error raised";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Invalid date: 2003-02-29");
  }
}

// Walks every day of two centuries around 1900 and 2000: each day is one
// more than the one before and decodes to itself, so month ends and leap
// days are all where they belong.
TEST(OleDate, EveryDayRoundTripsOverLeapYearsAndMonthEnds) {
  double previous = EncodeDate(1895, 12, 31);
  for (int year = 1896; year <= 2104; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= DaysInMonth(year, month); ++day) {
        const double d = EncodeDate(year, month, day);
        // A month that DaysInMonth makes one day too short would show here as a step of 2 at the
        // first of the next month. ASSERT ends the walk of some 76,000 days at the first break.
        ASSERT_EQ(d, previous + 1) << year << "-" << month << "-" << day;
        const DateParts p = DecodeDateTime(d);
        ASSERT_TRUE(p.year == year && p.month == month && p.day == day) << year << "-" << month << "-" << day;
        previous = d;
      }
    }
  }
}

TEST(OleDate, TimesRoundTripToTheMillisecond) {
  // Days on both sides of day 0 and at the far end of the range. Near 2958465 neighbouring doubles
  // lie about 0.04 ms apart, still fine enough for rounding to find the encoded millisecond.
  const DateParts days[] = {{1899, 12, 30}, {1899, 12, 29}, {1800, 3, 1},  {1900, 2, 28},
                            {2000, 2, 29},  {2004, 12, 31}, {9999, 12, 31}};
  const int times[][4] = {{0, 0, 0, 1},    {0, 0, 0, 999},  {6, 0, 0, 0},      {12, 0, 0, 0},
                          {13, 5, 9, 123}, {23, 59, 59, 0}, {23, 59, 59, 998}, {23, 59, 59, 999}};
  for (const DateParts& d : days) {
    for (const auto& t : times) {
      const DateParts parts{d.year, d.month, d.day, t[0], t[1], t[2], t[3]};
      SCOPED_TRACE(FormatOleDate("yyyy-mm-dd", EncodeDate(d.year, d.month, d.day)) + " " + std::to_string(t[0]) + ":" +
                   std::to_string(t[1]) + ":" + std::to_string(t[2]) + "." + std::to_string(t[3]));
      ExpectParts(DecodeDateTime(EncodeDateTime(parts)), parts);
    }
  }
}

// Before 1899-12-30 the day count is negative but the fraction still counts
// forward from the start of the day.
TEST(OleDate, NegativeDatesCountTheTimeForward) {
  // The whole part picks the day and the fraction is added away from zero: day -1 at 06:00 is -(1
  // + 0.25). So 18:00 is the smaller number, and raw values before day 0 do not sort by time.
  EXPECT_EQ(EncodeDateTime({1899, 12, 29, 6, 0, 0, 0}), -1.25);
  EXPECT_EQ(EncodeDateTime({1899, 12, 29, 18, 0, 0, 0}), -1.75);
  ExpectParts(DecodeDateTime(-1.25), {1899, 12, 29, 6, 0, 0, 0});
  ExpectParts(DecodeDateTime(-2.5), {1899, 12, 28, 12, 0, 0, 0});
  // Between -1 and 0 it is still 1899-12-30.
  ExpectParts(DecodeDateTime(-0.25), {1899, 12, 30, 6, 0, 0, 0});
}

TEST(OleDate, DecodeRoundsToTheNearestMillisecond) {
  const double day = EncodeDate(2004, 2, 28);
  ExpectParts(DecodeDateTime(day + 1000.4 / kMsPerDay), {2004, 2, 28, 0, 0, 1, 0});
  ExpectParts(DecodeDateTime(day + 1000.6 / kMsPerDay), {2004, 2, 28, 0, 0, 1, 1});
  // Within half a millisecond of midnight it is the next day, and the month
  // and year roll over with it.
  ExpectParts(DecodeDateTime(day + 1 - 0.3 / kMsPerDay), {2004, 2, 29, 0, 0, 0, 0});
  ExpectParts(DecodeDateTime(EncodeDate(2004, 12, 31) + 1 - 0.3 / kMsPerDay), {2005, 1, 1, 0, 0, 0, 0});
  // This value is just above -2. Rounding the number itself would give -2, which is 1899-12-28;
  // the carry has to go forward in time, from the end of 1899-12-29 to 1899-12-30.
  ExpectParts(DecodeDateTime(-1.0 - (kMsPerDay - 0.3) / kMsPerDay), {1899, 12, 30, 0, 0, 0, 0});
}

TEST(OleDate, OutOfRangeValuesAndTimes) {
  // 2958466 is the day after 9999-12-31 and -693594 the day before 0001-01-01. NaN compares false
  // with every bound, so a range check must be written to fail for it.
  const double bad[] = {1e20, -1e20, 2958466.0, -693594.0, std::nan(""), INFINITY};
  for (double v : bad) {
    SCOPED_TRACE(v);
    EXPECT_FALSE(IsValidOleDate(v));
    EXPECT_THROW(DecodeDateTime(v), std::invalid_argument);
    EXPECT_THROW(FormatOleDate("yyyy", v), std::invalid_argument);
  }
  EXPECT_TRUE(IsValidOleDate(2958465.99));
  // Numerically below -693593, yet valid: the fraction counts forward, so this is late on
  // 0001-01-01 itself.
  EXPECT_TRUE(IsValidOleDate(-693593.99));
  EXPECT_FALSE(IsValidOleDate(2958466.0 - 0.1 / kMsPerDay));  // rounds past 9999-12-31

  // Each row has a valid date and one time field just outside its range, so only that field can
  // cause the error.
  const DateParts badTimes[] = {{2004, 1, 1, 24, 0, 0, 0},
                                {2004, 1, 1, 0, 60, 0, 0},
                                {2004, 1, 1, 0, 0, 60, 0},
                                {2004, 1, 1, 0, 0, 0, 1000},
                                {2004, 1, 1, -1, 0, 0, 0}};
  for (const DateParts& p : badTimes) EXPECT_THROW(EncodeDateTime(p), std::invalid_argument);
}

TEST(OleDateFormat, Letters) {
  const double d = EncodeDateTime({2004, 2, 9, 7, 5, 3, 45});
  struct Case {
    const char* pattern;
    const char* text;
  } cases[] = {
      {"yyyymmddhhnnsszzz", "20040209070503045"},
      {"yyyy/mm/dd hh:nn:ss:zzz", "2004/02/09 07:05:03:045"},
      {"yyyy-mm-dd hh:nn:ss.zzz", "2004-02-09 07:05:03.045"},
      {"yymmdd", "040209"},
      {"YYYYMMDD", "20040209"},
      {"hh:mm", "07:02"},  // mm is always the month
      {"Alert_yyyymm.log", "Alert_200402.log"},
      {"yyy m d h", "04y m d h"},
      {"", ""},
  };
  // Letters that do not fill a code are copied as they are: yyy gives the two-digit year and a
  // left-over y, and a lone m, d or h stays text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(FormatOleDate(c.pattern, d), c.text);
  }
}

TEST(OleDateFormat, RunStampOfTheLastMillisecond) {
  // 23:59:59.999 must stay on its day, not round to the next one.
  EXPECT_EQ(FormatOleDate("yyyymmddhhnnsszzz", EncodeDateTime({2004, 2, 29, 23, 59, 59, 999})), "20040229235959999");
  EXPECT_EQ(FormatOleDate("yyyymmddhhnnsszzz", EncodeDateTime({1899, 12, 29, 23, 59, 59, 999})), "18991229235959999");
}

TEST(OleDateNow, IsTheLocalTimeWithMilliseconds) {
  // The same clock as NowOleDate: time() may read a coarser one that is
  // still in the last second.
  const auto seconds = [] { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); };
  // Read before and after the call, since the second may turn in between.
  const std::time_t before = seconds();
  const double now = NowOleDate();
  const std::time_t after = seconds();
  std::tm lb{}, la{};
  localtime_r(&before, &lb);
  localtime_r(&after, &la);
  // time_t has no milliseconds, so the lower bound takes 0 and the upper 999. tm_year counts from
  // 1900 and tm_mon from 0. tm_sec may be 60 in a leap second, which EncodeDateTime refuses, hence
  // the cap at 59.
  const double lowest = EncodeDateTime(
      {lb.tm_year + 1900, lb.tm_mon + 1, lb.tm_mday, lb.tm_hour, lb.tm_min, lb.tm_sec > 59 ? 59 : lb.tm_sec, 0});
  const double highest = EncodeDateTime(
      {la.tm_year + 1900, la.tm_mon + 1, la.tm_mday, la.tm_hour, la.tm_min, la.tm_sec > 59 ? 59 : la.tm_sec, 999});
  EXPECT_GE(now, lowest);
  EXPECT_LE(now, highest);

  const std::string stamp = FormatOleDate("yyyymmddhhnnsszzz", now);
  ASSERT_EQ(stamp.size(), 17u);
  for (char c : stamp) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << stamp;

  // The milliseconds are the clock's, not always zero.
  bool sawMilliseconds = false;
  // A single reading can fall on millisecond 0 by chance; the loop stops at the first other value
  // and gives up after 20 readings at least 3 ms apart.
  for (int i = 0; i < 20 && !sawMilliseconds; ++i) {
    sawMilliseconds = DecodeDateTime(NowOleDate()).msec != 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  EXPECT_TRUE(sawMilliseconds);
}

TEST(OleDateText, DatabaseDateTexts) {
  const double feb29 = EncodeDate(2004, 2, 29);
  struct Case {
    const char* text;
    // nullopt marks a text that must be refused. Digits past the millisecond are rounded: .1234567
    // gives 123, while .9996 gives 1000 and carries 2004-02-29 to 2004-03-01. The same carry on
    // 9999-12-31 leaves the range and is refused. A short fraction is still a fraction: .5 is 500
    // ms.
    std::optional<double> value;
  } cases[] = {
      {"2004-02-29", feb29},
      {"2004/02/29", feb29},
      {"20040229", feb29},
      {"  2004-02-29 ", feb29},
      {"2004-02-29 13:05:09", EncodeDateTime({2004, 2, 29, 13, 5, 9, 0})},
      {"2004/02/29 13:05:09", EncodeDateTime({2004, 2, 29, 13, 5, 9, 0})},
      {"2004-02-29 13:05:09.123", EncodeDateTime({2004, 2, 29, 13, 5, 9, 123})},
      {"2004-02-29 13:05:09.5", EncodeDateTime({2004, 2, 29, 13, 5, 9, 500})},
      {"2004-02-29 13:05:09.1234567", EncodeDateTime({2004, 2, 29, 13, 5, 9, 123})},
      {"2004-02-29 23:59:59.9996", EncodeDate(2004, 3, 1)},
      {"1899-12-29 06:00:00", -1.25},
      {"2004-02-30", std::nullopt},
      {"1900-02-29", std::nullopt},
      {"20040230", std::nullopt},
      {"2004-2-29", std::nullopt},
      {"2004-02/29", std::nullopt},
      {"2004-02-29T13:05:09", std::nullopt},
      {"2004-02-29 13:05", std::nullopt},
      {"2004-02-29 24:00:00", std::nullopt},
      {"2004-02-29 13:60:00", std::nullopt},
      {"2004-02-29 13:05:09.", std::nullopt},
      {"2004-02-29 13:05:09.12x", std::nullopt},
      {"9999-12-31 23:59:59.9999", std::nullopt},
      {"2004022", std::nullopt},
      {"", std::nullopt},
      {"abcdefgh", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    // No case expects -999, so a parse that reports success without setting out fails the
    // comparison below.
    double out = -999;
    EXPECT_EQ(ParseDateText(c.text, out), c.value.has_value());
    if (c.value) {
      EXPECT_EQ(out, *c.value);
    }
  }
}
