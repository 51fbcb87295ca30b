// Whole months costed by the edition 7 data module (TdmMcost7) on a real
// company database: the standard cost (method "1"), the weighted average
// (method "2") and the line-by-line costing (method "3"); the packing-unit
// rule of edition 7 (SYS024 anything but "1" converts) beside edition 9's
// (only "2" converts); an item of costing kind '5'; the range modes.
// Unit-price decimals 4, amount decimals 2; the month is 202405.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "costing7/TdmMcost7.h"
#include "tests/costing/CompanyRows.h"
#include "tests/costing/CostingTestSetup.h"

using namespace mcost;

namespace {

// An installation of the costing method with the counted warehouse W1 and
// the conversion switch sys024 given.
struct Month {
  Month(const std::string& hint, const std::string& method, const std::string& sys024) : install(hint, method) {
    install.SetSetting("sys024", sys024);
    WarehouseRow("W1").Put(db);
  }
  // The item's conversion unit BOX (MB072 of ItemRow) with the ratio MD003/MD004.
  void Ratio(const std::string& item, double md003, double md004) {
    db.Insert("INVMD", {{"MD001", item}, {"MD002", "BOX"}, {"MD003", md003}, {"MD004", md004}});
  }
  // Costs 202405 with dm, range mode range, logging on.
  template <class Module>
  void Run(Module& dm, const std::string& range = "1") {
    dm.RunBatch(CostingRunParams(CostingBatchParams("202405", Variant::ArrayOf({range}))));
  }
  // Costs 202405 with a new data module of Module and checks that no item
  // was rolled back.
  template <class Module>
  void Cost() {
    Module dm;
    Run(dm);
    EXPECT_TRUE(dm.RunOk) << dm.Messages;
    EXPECT_EQ(dm.RollbackCount, 0) << dm.Messages;
  }
  std::string Row(const std::string& sql) { return FirstRowText(db, sql); }

  CostingInstallation install;
  TestCompanyDb& db = install.Db();
};

// ---- Standard cost ------------------------------------------------------------

struct PackingCase {
  const char* sys024;
  bool edition7;
  const char* packedLine;  // LA012|LA013|LA017 of P's issue
};

void PrintTo(const PackingCase& c, std::ostream* os) {
  *os << (c.edition7 ? "edition 7" : "edition 9") << ", SYS024 \"" << c.sys024 << "\"";
}

class Mcost7StandardMonthTest : public ::testing::TestWithParam<PackingCase> {};

TEST_P(Mcost7StandardMonthTest, LedgerLinesAndMonthRowsTakeTheStandardCosts) {
  const PackingCase& c = GetParam();
  Month m("mcost7-standard", "1", c.sys024);
  // S: no ratio, standard 2 + 1; P: ratio 2/1, standard 3. The items are
  // outside edition 9's filter MB109 only where edition 7 costs them alone.
  ItemRow("S").Kind("2").Unit("").Standard(2, 1).Put(m.db);
  ItemRow("P").Kind("2").Standard(3).Put(m.db);
  m.Ratio("P", 2, 1);
  LedgerLine("S").Doc("I1").Date("20240510").Issue(4).Code("N").Put(m.db);
  LedgerLine("P").Doc("I2").Date("20240511").Issue(1.002).Code("N").Put(m.db);
  MonthRow("P", "202405").UnitCosts(9).Put(m.db);  // rewritten

  if (c.edition7) {
    m.Cost<TdmMcost7>();
  } else {
    m.Cost<TdmMCOST7>();
  }
  // S: 4 x 2 = 8, 4 x 1 = 4, LA013 12, unit cost 3; its month row is
  // inserted (it has lines in the month): LB010 3, LB011 2, LB012 1.
  EXPECT_EQ(m.Row("SELECT LA012, LA013, LA017, LA018 FROM INVLA WHERE LA001='S'"), "3|12|8|4");
  EXPECT_EQ(m.Row("SELECT LB010, LB011, LB012 FROM INVLB WHERE LB001='S' AND LB002='202405'"), "3|2|1");
  // P converted: 1.002 is 1 box + 2 thousandths x 1000 / 2 x 1 = 2 boxes,
  // 2 x 3 = 6; not converted: 1.002 x 3 = 3.006, rounded 3.01. Its month
  // row is updated to 3 either way.
  EXPECT_EQ(m.Row("SELECT LA012, LA013, LA017 FROM INVLA WHERE LA001='P'"), c.packedLine);
  EXPECT_EQ(m.Row("SELECT LB010, LB011 FROM INVLB WHERE LB001='P' AND LB002='202405'"), "3|3");
}

INSTANTIATE_TEST_SUITE_P(Sys024, Mcost7StandardMonthTest,
                         ::testing::Values(PackingCase{"", true, "3|6|6"}, PackingCase{"1", true, "3|3.01|3.01"},
                                           PackingCase{"", false, "3|3.01|3.01"}));

// ---- Weighted average ---------------------------------------------------------

struct AverageCase {
  const char* sys024;
  bool edition7;
  const char* unitCost;  // LB010|LB011 of A
  const char* issue;     // LA012|LA013 of A's issue
};

void PrintTo(const AverageCase& c, std::ostream* os) {
  *os << (c.edition7 ? "edition 7" : "edition 9") << ", SYS024 \"" << c.sys024 << "\"";
}

class Mcost7AverageMonthTest : public ::testing::TestWithParam<AverageCase> {};

TEST_P(Mcost7AverageMonthTest, ReceiptAndIssueQuantitiesFollowTheEditionsPackingRule) {
  const AverageCase& c = GetParam();
  Month m("mcost7-average", "2", c.sys024);
  ItemRow("A").Kind("2").Put(m.db);
  m.Ratio("A", 2, 1);
  LedgerLine("A").Doc("R1").Date("20240502").Receipt(4.002).Code("Y").Elements(50).Put(m.db);
  LedgerLine("A").Doc("I1").Date("20240503").Issue(1.002).Code("N").Put(m.db);

  if (c.edition7) {
    m.Cost<TdmMcost7>();
  } else {
    m.Cost<TdmMCOST7>();
  }
  // Converted: receipts 4 + 2 x 1000 / 2 = 5 boxes worth 50, unit cost 10;
  // the issue 1 + 2 x 1000 / 2 = 2 boxes, 2 x 10 = 20.
  // Not converted: 50 / 4.002 = 12.49375.. rounded to 4 places 12.4938;
  // the issue 1.002 x 12.4938 = 12.5188.., rounded 12.52.
  EXPECT_EQ(m.Row("SELECT LB010, LB011 FROM INVLB WHERE LB001='A' AND LB002='202405'"), c.unitCost);
  EXPECT_EQ(m.Row("SELECT LA012, LA013 FROM INVLA WHERE LA001='A' AND LA005=-1"), c.issue);
}

INSTANTIATE_TEST_SUITE_P(Sys024, Mcost7AverageMonthTest,
                         ::testing::Values(AverageCase{"", true, "10|10", "10|20"},
                                           AverageCase{"1", true, "12.4938|12.4938", "12.4938|12.52"},
                                           AverageCase{"", false, "12.4938|12.4938", "12.4938|12.52"}));

TEST(Mcost7ItemKinds, AnItemOfKindFiveReceivesNoCostAndNoMonthRow) {
  Month m("mcost7-kind5", "2", "1");
  ItemRow("A").Kind("2").Unit("").Put(m.db);
  ItemRow("K").Kind("5").Unit("").Lots({"L1"}).Put(m.db);
  for (const char* item : {"A", "K"}) {
    const std::string doc(item);
    LedgerLine(item).Doc("R" + doc).Date("20240502").Receipt(10).Code("Y").Elements(100).Lot("L1").Put(m.db);
    LedgerLine(item).Doc("I" + doc).Date("20240503").Issue(4).Code("N").Lot("L1").Put(m.db);
  }
  m.Cost<TdmMcost7>();
  // A: 100 / 10 = 10 a unit, the issue 4 x 10 = 40. K keeps its issue at 0
  // and has no month row.
  EXPECT_EQ(m.Row("SELECT LA012, LA013 FROM INVLA WHERE LA001='A' AND LA005=-1"), "10|40");
  EXPECT_EQ(m.Row("SELECT LA012, LA013 FROM INVLA WHERE LA001='K' AND LA005=-1"), "0|0");
  EXPECT_EQ(m.Row("SELECT COUNT(*) FROM INVLB WHERE LB001='K'"), "0");
}

// ---- Line by line ---------------------------------------------------------------

TEST(Mcost7LineByLineMonth, EveryIssueAndItsDocumentTakeTheRunningAverage) {
  Month m("mcost7-per-line", "3", "1");
  ItemRow("L1").Kind("2").Unit("").Put(m.db);
  MonthRow("L1", "202405").Qty(4).Opening(10).Put(m.db);
  LedgerLine("L1").Doc("R1").Date("20240502").Receipt(4).Code("Y").Elements(14).Put(m.db);
  LedgerLine("L1").Doc("I1").Date("20240503").Issue(2).Code("N").Put(m.db);
  LedgerLine("L1").Doc("I2").Date("20240504").Issue(3).Code("N").Put(m.db);
  m.db.Insert("INVTL", {{"TL001", "T1"}, {"TL002", "I1"}});
  m.db.Insert("INVTM", {{"TM001", "T1"}, {"TM002", "I1"}, {"TM003", "0001"}, {"TM004", "L1"}, {"TM007", 2}});
  m.Cost<TdmMcost7>();
  // 4 units worth 10 and 4 received worth 14: 8 units worth 24, 3 a unit;
  // I1 2 x 3 = 6, I2 3 x 3 = 9; the document line and its header 6.
  EXPECT_EQ(m.Row("SELECT LA012, LA013, LA017 FROM INVLA WHERE LA007='I1'"), "3|6|6");
  EXPECT_EQ(m.Row("SELECT LA012, LA013, LA017 FROM INVLA WHERE LA007='I2'"), "3|9|9");
  EXPECT_EQ(m.Row("SELECT TM012, TM013 FROM INVTM WHERE TM002='I1'"), "3|6");
  EXPECT_EQ(m.Row("SELECT TL021 FROM INVTL WHERE TL002='I1'"), "6");
}

// ---- Range modes ------------------------------------------------------------------

struct RangeCase {
  const char* range;
  const char* latestMonth;  // LatestLedgerMonth after the run
  int laterMonths;          // month-loop passes in the run log
  const char* juneIssue;    // LA012|LA013 of the issue of 202406
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << "range mode " << c.range; }

class Mcost7RangeModeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(Mcost7RangeModeTest, OnlyRangeModeTwoRunsTheLaterMonths) {
  const RangeCase& c = GetParam();
  Month m("mcost7-range", "2", "1");
  ItemRow("A").Kind("2").Unit("").Put(m.db);
  LedgerLine("A").Doc("R1").Date("20240502").Receipt(10).Code("Y").Elements(100).Put(m.db);
  LedgerLine("A").Doc("I1").Date("20240503").Issue(4).Code("N").Put(m.db);
  LedgerLine("A").Doc("I2").Date("20240610").Issue(2).Code("N").Put(m.db);
  LedgerLine("A").Doc("I3").Date("20240705").Issue(1).Code("N").Put(m.db);
  TdmMcost7 dm;
  m.Run(dm, c.range);
  ASSERT_TRUE(dm.RunOk) << dm.Messages;
  EXPECT_EQ(dm.LatestLedgerMonth, c.latestMonth);
  // 100 / 10 = 10 a unit: the May issue 4 x 10 = 40 in both modes; range
  // mode "2" prices the later issues too (June 2 x 10 = 20) and runs the
  // month loop for 202406 and 202407.
  EXPECT_EQ(m.Row("SELECT LA012, LA013 FROM INVLA WHERE LA007='I1'"), "10|40");
  EXPECT_EQ(m.Row("SELECT LA012, LA013 FROM INVLA WHERE LA007='I2'"), c.juneIssue);
  const std::string log = ReadTextFile(m.install.LogDirSetting() + "/Q001cost.htm");
  EXPECT_TRUE(Holds(log, "=2-1=")) << log;
  EXPECT_EQ(Occurrences(log, "=FIFO 2-1="), c.laterMonths) << log;
}

INSTANTIATE_TEST_SUITE_P(Ranges, Mcost7RangeModeTest,
                         ::testing::Values(RangeCase{"1", "", 0, "0|0"}, RangeCase{"2", "202407", 2, "10|20"}));

}  // namespace
