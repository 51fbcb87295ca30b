/*
 * Pins down how many columns a text takes on screen and how a table pads its cells by that
 * measure, comparing the rendered table as one whole string so that gaps and trailing spaces
 * count.
 */
#include "schema/TextTable.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace mcost;

namespace {

TEST(TextTableTest, DisplayWidthCountsWideCharactersTwice) {
  const struct {
    const char* text;
    std::size_t width;
  } cases[] = {
      {"", 0},
      {"A01", 3},
      {"钢板", 4},
      {"A01钢板", 7},
      {"，", 2},           // full-width comma
      {"e\xCC\x81", 1},    // e with a combining acute accent
      {"caf\xC3\xA9", 4},  // precomposed é
      {"\xE4\xB8", 2},     // a broken sequence counts byte by byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DisplayWidth(c.text), c.width);
  }
}

TEST(TextTableTest, AlignsColumnsByDisplayWidth) {
  TextTable table({"item", "name", "qty"});
  table.AlignRight(2);
  table.AddRow({"A01", "钢板", "5"});
  table.AddRow({"A02", "screw", "100"});
  table.AddRow({"P01"});  // missing cells are empty
  // The name column is 5 wide and 钢板 takes 4, so one space of padding, the gap of two and two more
  // to right-align the 5 in a column of 3 make five spaces.
  EXPECT_EQ(table.Render(),
            "item  name   qty\n"
            "----  -----  ---\n"
            "A01   钢板     5\n"
            "A02   screw  100\n"
            "P01\n");
}

TEST(TextTableTest, RefusesARowWiderThanTheHeadings) {
  TextTable table({"a"});
  EXPECT_THROW(table.AddRow({"1", "2"}), std::invalid_argument);
  EXPECT_THROW(table.AlignRight(1), std::out_of_range);
}

}  // namespace
