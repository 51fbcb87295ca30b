#include "common/DateRoutines.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/OleDate.h"

using namespace mcost;

namespace {

TEST(Date8ToDateTime, ReadsValidDatesOnly) {
  struct Case {
    const char* text;
    int year, month, day;  // 0: no date
  };
  const Case cases[] = {
      {"20040131", 2004, 1, 31},
      {"20000229", 2000, 2, 29},
      {"99991231", 9999, 12, 31},
      {"00010101", 1, 1, 1},
      {"2004 1 5", 2004, 1, 5},  // each part read as the integer reading does: leading blanks
      {"2004013", 0, 0, 0},      // 7 characters
      {"200401311", 0, 0, 0},    // 9 characters
      {"", 0, 0, 0},
      {"20041301", 0, 0, 0},  // month 13
      {"20040100", 0, 0, 0},  // day 0
      {"20040001", 0, 0, 0},  // month 0
      {"00000101", 0, 0, 0},  // year 0
      {"20040230", 0, 0, 0},  // 30 February
      {"19000229", 0, 0, 0},  // 1900 is no leap year
      {"2004ab01", 0, 0, 0},  // not digits
      {"2004-1-5", 0, 0, 0},  // month -1
      {"2004/1/5", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const double expected = c.year ? EncodeDate(c.year, c.month, c.day) : 0.0;
    EXPECT_EQ(Date8ToDateTime(c.text), expected);
  }
}

TEST(AddToDate8, MovesTextDates) {
  struct Case {
    const char* date;
    const char* kind;
    int n;
    const char* expected;
  };
  const Case cases[] = {
      {"20040131", "M", 1, "20040229"},  // day lowered to the end of February (leap year)
      {"20030131", "M", 1, "20030228"},
      {"20040331", "M", 1, "20040430"},
      {"20041231", "M", 1, "20050131"},
      {"20040115", "M", -1, "20031215"},
      {"20040115", "M", 11, "20041215"},  // month count remainder 0: December of the year before
      {"20040115", "M", -1 - 12, "20021215"},
      {"20041215", "M", -12, "20031215"},
      {"20040115", "M", 0, "20040115"},
      {"20040115", "M", 120, "20140115"},
      {"20040115", "m", 1, "20040215"},  // kind compared ignoring case
      {"20041231", "D", 1, "20050101"},  // across a year end
      {"20050101", "D", -1, "20041231"},
      {"20040228", "D", 1, "20040229"},
      {"20040115", "d", 365, "20050114"},
      {"20040115", "D", 0, "20040115"},
      {"20040115", "Y", 1, "20050115"},
      {"20040229", "Y", 1, "20050228"},  // no 29 February: its month's last day, as "M" 12 does
      {"20040229", "y", -1, "20030228"},
      {"20040229", "Y", 4, "20080229"},
      {"20040230", "M", 1, ""},  // no such date
      {"2004013", "D", 1, ""},
      {"00000000", "D", 1, ""},
      {"20040115", "W", 1, ""},
      {"20040115", "", 1, ""},
      {"20040115", "MM", 1, ""},
      {"99991231", "D", 1, ""},  // beyond the last date
      {"00010101", "D", -1, ""},
      {"99991215", "M", 1, ""},
      {"00010115", "M", -1, ""},
      {"99990101", "Y", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " + c.kind + " " + std::to_string(c.n));
    EXPECT_EQ(AddToDate8(Variant(c.date), c.kind, c.n), c.expected);
  }
}

TEST(AddToDate8, MovesDateValues) {
  struct Case {
    Variant date;
    const char* kind;
    int n;
    const char* expected;
  };
  const Case cases[] = {
      {Variant::Date(EncodeDate(2004, 1, 31) + 0.75), "M", 1, "20040229"},  // the time is left out
      {Variant::Date(EncodeDate(2004, 12, 31) + 0.99), "D", 1, "20050101"},
      {Variant::Date(-1.25), "D", 1, "18991230"},  // 1899-12-29 06:00
      {Variant::Date(-1.75), "D", 0, "18991229"},
      {Variant::Date(0.5), "D", 0, "18991230"},  // not 0: noon of day 0
      {Variant::Date(0), "D", 1, ""},            // 0 is no date
      {Variant(20040131), "D", 1, ""},           // other types are not read
      {Variant(38017.0), "D", 1, ""},
      {Variant(), "D", 1, ""},
      {Variant::Null(), "D", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date.AsString() + " " + c.kind + " " + std::to_string(c.n));
    EXPECT_EQ(AddToDate8(c.date, c.kind, c.n), c.expected);
  }
}

}  // namespace
