// Costing months written as tables in tests/costing/months/*.month: each
// file's items, opening rows and ledger lines go into a real company
// database, the item-level costing of the file's method runs on each item,
// and every ledger line and month row must hold the costs written beside
// it. Also the month file's parser, which refuses a malformed file with the
// number of the offending line.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "costing/TdmMCOST7.h"
#include "tests/costing/CostingTestSetup.h"
#include "tests/costing/MonthFile.h"

using namespace mcost;

#ifndef MCOST_COSTING_MONTHS_DIR
#error "MCOST_COSTING_MONTHS_DIR names the folder of the month files"
#endif

namespace {

// Runs one month file per parameter. Since dm is declared after db, it is destroyed before the
// database.
class MonthFileCostingTest : public ::testing::TestWithParam<const char*> {
 protected:
  // Costs each item of the month the way the run of its method does.
  void CostItems(const MonthFile& month) {
    // Items are costed in file order. The fatal assertions used here require a void function and
    // return from this function only, not from the test that called it. Methods other than "2" and
    // "3" fail by name, so a month file for another method needs a branch here first.
    for (const MonthFile::Item& item : month.items) {
      if (month.method == "3") dm.SetPerLineStatements();
      ASSERT_TRUE(PutOnItem(dm, item.item)) << "item " << item.item << " is not in the item list";
      if (month.method == "2") {
        dm.WeightedAverageItem();
      } else if (month.method == "3") {
        dm.CostPerLineItem();
      } else {
        FAIL() << month.name << ": no item-level costing for method " << month.method;
      }
    }
  }

  // Numbers of the database as the costing rounded them: equal to what the
  // file says within 1e-9.
  static void ExpectFigure(const Variant& actual, double expected, const std::string& where) {
    // Null is ruled out before the number is read, so a figure that was never written cannot be
    // taken for an expected 0.
    ASSERT_FALSE(actual.IsNull()) << where;
    EXPECT_NEAR(actual.AsDouble(), expected, 1e-9) << where;
  }

  TestCompanyDb db{"month-file"};
  TdmMCOST7 dm;
};

TEST_P(MonthFileCostingTest, EveryLineAndMonthRowTakesTheCostsWrittenBesideIt) {
  const MonthFile month = LoadMonthFile(std::string(MCOST_COSTING_MONTHS_DIR) + "/" + GetParam());
  // With no ledger line the comparison loop below would run zero times and the test would pass
  // without checking a line.
  ASSERT_FALSE(month.lines.empty()) << month.name << " has no ledger line to compare";
  AcceptCostingMonth(dm, db, month.method, month.period);
  PutMonth(month, db);
  // The rows must be in the database before this call, and the comparisons read them back
  // afterwards.
  CostItems(month);
  for (const MonthFile::Line& line : month.lines) {
    // The lookup uses the document number alone, so each doc may appear only once in a month file;
    // a repeated one gives two rows and fails the size check.
    const auto rows = db.Rows("SELECT LA012, LA013, LA017, LA018 FROM INVLA WHERE LA007='" + line.doc + "'");
    const std::string where = month.name + ":" + std::to_string(line.lineNo) + " (" + line.doc + ")";
    ASSERT_EQ(rows.size(), 1u) << where;
    ExpectFigure(rows[0][0], line.expected.unit, where + " unit");
    ExpectFigure(rows[0][1], line.expected.amount, where + " amount");
    ExpectFigure(rows[0][2], line.expected.a, where + " A");
    ExpectFigure(rows[0][3], line.expected.b, where + " B");
  }
  for (const MonthFile::MonthCost& cost : month.months) {
    // Exactly one row may exist for the item and period. Where [opening] already put one there,
    // the costing has to update it; a second row would fail the size check.
    const auto rows = db.Rows("SELECT LB003, LB010, LB011, LB012 FROM INVLB WHERE LB001='" + cost.item +
                              "' AND LB002='" + month.period + "'");
    const std::string where = month.name + ":" + std::to_string(cost.lineNo) + " (month row of " + cost.item + ")";
    ASSERT_EQ(rows.size(), 1u) << where;
    ExpectFigure(rows[0][0], cost.qty, where + " qty");
    ExpectFigure(rows[0][1], cost.unit, where + " unit");
    ExpectFigure(rows[0][2], cost.a, where + " A");
    ExpectFigure(rows[0][3], cost.b, where + " B");
  }
}

// The folder is not searched: a new month file is run only after its name is added to this list.
INSTANTIATE_TEST_SUITE_P(Months, MonthFileCostingTest,
                         ::testing::Values("wavg-two-receipts.month", "per-line-running-average.month"));

// A well-formed month: what the parser makes of each section.
TEST(MonthFileParserTest, ReadsEachSectionIntoItsRows) {
  // The figures agree with each other, 4 at 9 giving 36, split into 30 and 6, but the parser does
  // not check arithmetic; it only has to carry each value to its own field.
  const MonthFile month = ParseMonthFile(
      "# comment\n[costing]\nmethod period\n2 202405\n[items]\nitem kind std.A std.B\nP1 2 1.5 0\n"
      "[opening]\nitem qty A B  # trailing comment\nP1 10 100 20\n[lines]\n"
      "doc item date dir wh qty code A B | unit amount A B\n"
      "I1 P1 20240510 -1 W9 4 N 0 0 | 9 36 30 6\n[month]\nitem qty unit A B\nP1 10 9 7.5 1.5\n",
      "t.month");
  EXPECT_EQ(month.method, "2");
  EXPECT_EQ(month.period, "202405");
  ASSERT_EQ(month.items.size(), 1u);
  EXPECT_EQ(month.items[0].standardA, 1.5);
  ASSERT_EQ(month.openings.size(), 1u);
  EXPECT_EQ(month.openings[0].b, 20);
  ASSERT_EQ(month.lines.size(), 1u);
  EXPECT_EQ(month.lines[0].lineNo, 13);
  EXPECT_EQ(month.lines[0].dir, -1);
  EXPECT_EQ(month.lines[0].warehouse, "W9");
  EXPECT_EQ(month.lines[0].expected.amount, 36);
  EXPECT_EQ(month.lines[0].expected.b, 6);
  ASSERT_EQ(month.months.size(), 1u);
  EXPECT_EQ(month.months[0].a, 7.5);
}

TEST(MonthFileParserTest, RefusesAMalformedLineWithItsLineNumber) {
  const std::string costing = "[costing]\nmethod period\n2 202405\n";
  const std::string lines = "[lines]\ndoc item date dir wh qty code A B | unit amount A B\n";
  const struct {
    const char* name;
    std::string text;
    std::string message;
  } cases[] = {
      {"row outside a section", "2 202405\n", "m.month:1: a row outside a section"},
      {"unknown section", costing + "[stock]\n", "m.month:4: unknown section [stock]"},
      {"wrong header", costing + "[items]\nitem kind std.A\n", "m.month:5: the header of [items] must be"},
      {"too few columns", costing + "[opening]\nitem qty A B\nP1 10 100\n",
       "m.month:6: [opening] rows have 4 columns, this one 3"},
      {"too many columns", costing + lines + "I1 P1 20240510 -1 W1 4 N 0 0 | 9 36 30 6 7\n",
       "m.month:6: [lines] rows have 14 columns, this one 15"},
      {"not a number", costing + lines + "I1 P1 20240510 -1 W1 4x N 0 0 | 9 36 30 6\n",
       "m.month:6: column qty: '4x' is not a number"},
      {"not a direction", costing + lines + "I1 P1 20240510 2 W1 4 N 0 0 | 9 36 30 6\n",
       "m.month:6: column dir: '2' is not +1 or -1"},
      {"no separator", costing + lines + "I1 P1 20240510 -1 W1 4 N 0 0 x 9 36 30 6\n",
       "m.month:6: column 10 of [lines] must be '|'"},
      {"two costing rows", costing + "3 202406\n", "m.month:4: [costing] has one row"},
      {"no costing", "[items]\nitem kind std.A std.B\n", "m.month: no [costing] row"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ParseMonthFile(c.text, "m.month");
      // Reached only when nothing was thrown. This failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      // rfind with start position 0 can match only at the beginning, so this is a starts-with
      // test; the rest of the message is free to change.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

// The path is matched only in part, since the folder in front of it depends on the build.
TEST(MonthFileParserTest, AMissingFileIsReportedByItsPath) {
  try {
    LoadMonthFile(std::string(MCOST_COSTING_MONTHS_DIR) + "/no-such.month");
    ADD_FAILURE() << "loaded";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no-such.month"), std::string::npos) << e.what();
  }
}

}  // namespace
