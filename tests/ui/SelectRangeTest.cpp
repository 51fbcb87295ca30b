/*
 * Checks how range texts become date numbers and how texts become integers and floats. A table
 * runs ReadRangeDate through full, shortened and malformed dates in several orders of year, month
 * and day; the other checks call the number and trimming helpers directly. Unusable text gives
 * zero for a date and the caller's default for a number.
 */
#include "ui/SelectRange.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/OleDate.h"

using namespace mcost;

namespace {

TEST(SelectRangeTest, ReadsRangeDatesByDateType) {
  using D = TDateType;
  struct Case {
    std::string text;
    D type;
    int year, month, day;  // 0: date zero
  };
  const Case cases[] = {
      {"2004/02/15", D::dt_YYYYMMDD, 2004, 2, 15},
      {"2004/03", D::dt_YYYYMMDD, 2004, 3, 1},  // the day is completed
      {"03/2004", D::dt_MMDDYYYY, 2004, 3, 1},
      {"02/15/2004", D::dt_MMDDYYYY, 2004, 2, 15},
      {"03/2004", D::dt_DDMMYYYY, 2004, 3, 1},
      {"15/02/2004", D::dt_DDMMYYYY, 2004, 2, 15},
      {"93/01/01", D::dt_YYMMDD, 2004, 1, 1},  // ROC year 93
      {"093/01", D::dt_YYYMMDD, 2004, 1, 1},
      {" 2004 / 2 / 3 ", D::dt_YYYYMMDD, 2004, 2, 3},
      {"2004", D::dt_YYYYMMDD, 0, 0, 0},           // no separator
      {"2004/01/02/03", D::dt_YYYYMMDD, 0, 0, 0},  // three
      {"2004/xx/01", D::dt_YYYYMMDD, 0, 0, 0},
      {"2004/02/30", D::dt_YYYYMMDD, 0, 0, 0},
      {"", D::dt_YYYYMMDD, 0, 0, 0},
      {"    /  /  ", D::dt_YYYYMMDD, 0, 0, 0},  // the empty-mask text
  };
  for (const Case& c : cases) {
    // Year 0 marks a text that must be rejected, so EncodeDate is skipped and plain zero expected.
    const double expected = c.year == 0 ? 0 : EncodeDate(c.year, c.month, c.day);
    EXPECT_EQ(ReadRangeDate(c.text, "/", c.type, "    /  /  "), expected) << c.text;
  }
}

TEST(SelectRangeTest, NumbersOfTexts) {
  EXPECT_EQ(TextToIntDef(" 12", 0), 12);
  EXPECT_EQ(TextToIntDef("-7 ", 0), -7);
  // The whole text has to be an integer: 1.5 is not cut to 1 but gives the default 0.
  EXPECT_EQ(TextToIntDef("1.5", 0), 0);
  EXPECT_EQ(TextToIntDef("", 3), 3);
  EXPECT_EQ(TextToFloatDef("1.05", 0), 1.05);
  EXPECT_EQ(TextToFloatDef(" .5 ", 0), 0.5);
  EXPECT_EQ(TextToFloatDef("1,5", -1), -1);
  EXPECT_EQ(TrimText("  a b \t"), "a b");
}

}  // namespace
