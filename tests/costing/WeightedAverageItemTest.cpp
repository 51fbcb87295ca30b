// The item-level weighted average on a real company database: the element
// unit costs from the opening balance and the receipts, the fallbacks to the
// last earlier cost and to the standard costs, the packing-unit quantities,
// the pricing of the issue lines, the month row, and WriteItemMonthCost.
// Unit-price decimals 4, amount decimals 2; the month is 202405.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "costing/TdmMCOST7.h"
#include "costing/average/WeightedAverage.h"
#include "tests/costing/CompanyRows.h"
#include "tests/costing/CostingTestSetup.h"

using namespace mcost;

namespace {

class WeightedAverageItemTest : public ::testing::Test {
 protected:
  void SetUp() override { AcceptCostingMonth(dm, db, "2", "202405"); }

  // Puts qryMain on the item's row of the real item list of the path.
  void OnItem(const std::string& item) {
    if (!PutOnItem(dm, item)) FAIL() << "item " << item << " is not in the item list";
  }
  void Cost(const std::string& item) {
    OnItem(item);
    dm.WeightedAverageItem();
  }
  // LA012|LA013|LA017|LA018|LA019|LA020 of a line.
  std::string Priced(const std::string& doc) {
    return Row("SELECT LA012, LA013, LA017, LA018, LA019, LA020 FROM INVLA WHERE LA007='" + doc + "'");
  }
  // LB003|LB010|LB011|LB012|LB013|LB014 of a month row, "none" without one.
  std::string Month(const std::string& item, const std::string& ym) {
    return Row("SELECT LB003, LB010, LB011, LB012, LB013, LB014 FROM INVLB WHERE LB001='" + item + "' AND LB002='" +
               ym + "'");
  }
  std::string Row(const std::string& sql) { return FirstRowText(db, sql); }

  TestCompanyDb db{"wavg-item"};
  TdmMCOST7 dm;
};

// Opening 10 units worth 100 + 20, receipts 'Y' 6 and 'R' 4 units worth
// 50 + 10: 20 units, A = 150/20 = 7.5, B = 30/20 = 1.5, U = 9. Lines of an
// uncosted warehouse, 'y' lines and lines of other months take no part.
TEST_F(WeightedAverageItemTest, OpeningAndReceiptsGiveTheElementCostsThatPriceTheIssues) {
  ItemRow("P1").Kind("2").Put(db);
  MonthRow("P1", "202405").Qty(10).Opening(100, 20).Put(db);
  LedgerLine("P1").Doc("R1").Date("20240503").Receipt(6).Code("Y").Elements(30, 4).Put(db);
  LedgerLine("P1").Doc("R2").Date("20240504").Receipt(4).Code("R").Elements(20, 6).Put(db);
  LedgerLine("P1")
      .Doc("R9")
      .Date("20240505")
      .Receipt(10)
      .Code("Y")
      .Elements(1000, 1000)
      .Warehouse("W9")
      .Put(db);                                                                            // uncosted warehouse
  LedgerLine("P1").Doc("Y1").Date("20240506").Receipt(5).Code("y").Elements(999).Put(db);  // outside costing
  LedgerLine("P1").Doc("I1").Date("20240510").Issue(4).Code("N").Put(db);
  LedgerLine("P1").Doc("I2").Date("20240511").Receipt(2).Code("r").Put(db);  // priced as an issue
  LedgerLine("P1").Doc("I9").Date("20240512").Issue(3).Code("N").Warehouse("W9").Put(db);
  LedgerLine("P1").Doc("IA").Date("20240430").Issue(1).Code("N").Put(db);
  LedgerLine("P1").Doc("IJ").Date("20240601").Issue(1).Code("N").Put(db);
  Cost("P1");
  EXPECT_EQ(Priced("I1"), "9|36|30|6|0|0");
  EXPECT_EQ(Priced("I2"), "9|18|15|3|0|0");
  EXPECT_EQ(Priced("I9"), "0|0|0|0|0|0") << "a line of an uncosted warehouse is not priced";
  EXPECT_EQ(Priced("Y1"), "0|0|999|0|0|0") << "a 'y' line is neither counted nor priced";
  EXPECT_EQ(Priced("R1"), "0|0|30|4|0|0") << "receipts keep their amounts";
  EXPECT_EQ(Priced("IA"), "0|0|0|0|0|0");
  EXPECT_EQ(Priced("IJ"), "0|0|0|0|0|0") << "range mode 1 prices the month only";
  EXPECT_EQ(Month("P1", "202405"), "10|9|7.5|1.5|0|0") << "the existing month row is updated";
}

// 3 units worth 10: A = 3.3333 (four decimals); 2 units give 6.6666 = 6.67,
// 1.5 units 4.99995 = 5.00 (half away from zero). Without a month row and
// with ledger lines in the month the row is inserted.
TEST_F(WeightedAverageItemTest, UnitCostsAndIssueAmountsRoundToTheirDecimals) {
  ItemRow("P2").Kind("2").Put(db);
  LedgerLine("P2").Doc("R1").Date("20240502").Receipt(3).Code("Y").Elements(10).Put(db);
  LedgerLine("P2").Doc("I1").Date("20240510").Issue(2).Code("N").Put(db);
  LedgerLine("P2").Doc("I2").Date("20240511").Issue(1.5).Code("N").Put(db);
  Cost("P2");
  EXPECT_EQ(Priced("I1"), "3.3333|6.67|6.67|0|0|0");
  EXPECT_EQ(Priced("I2"), "3.3333|5|5|0|0|0");
  EXPECT_EQ(Month("P2", "202405"), "0|3.3333|3.3333|0|0|0");
}

// No opening and no receipts: the latest earlier month whose element costs
// sum above 0 (not a later month, not a month of zeros), else the standard
// costs, which also show the element order LA017, LA018, LA019, LA020.
TEST_F(WeightedAverageItemTest, WithoutQuantityTheEarlierCostAndThenTheStandardCostsAreUsed) {
  ItemRow("E1").Kind("2").Standard(9, 9, 9, 9).Put(db);
  MonthRow("E1", "202401").Qty(0).UnitCosts(5, 5).Put(db);
  MonthRow("E1", "202403").Qty(0).UnitCosts(2, 1, 0, 0.5).Put(db);
  MonthRow("E1", "202404").Qty(0).Put(db);
  MonthRow("E1", "202406").Qty(0).UnitCosts(7, 7, 7, 7).Put(db);
  LedgerLine("E1").Doc("I1").Date("20240510").Issue(2).Code("N").Put(db);
  ItemRow("S1").Kind("2").Standard(1, 2, 3, 4).Put(db);
  LedgerLine("S1").Doc("I2").Date("20240510").Issue(1).Code("N").Put(db);
  ItemRow("Q1").Kind("2").Standard(1, 2, 3, 4).Put(db);  // no ledger line in the month
  MonthRow("Q1", "202402").Qty(0).UnitCosts(3).Put(db);

  Cost("E1");
  EXPECT_EQ(Priced("I1"), "3.5|7|4|2|0|1");
  EXPECT_EQ(Month("E1", "202405"), "0|3.5|2|1|0|0.5");
  Cost("S1");
  EXPECT_EQ(Priced("I2"), "10|10|1|2|3|4");
  EXPECT_EQ(Month("S1", "202405"), "0|10|1|2|3|4");
  Cost("Q1");
  EXPECT_EQ(Month("Q1", "202405"), "none") << "no month row for an item without ledger lines in the month";
}

// Receipt 2.006 (2 units and 6 thousandths of a box of 12) worth 25, issue
// 2.003 units; an opening of 1.006 worth 5 where given.
struct ConversionCase {
  const char* name;
  const char* setting;
  bool ratioRow;
  double md003, md004;
  bool opening;
  const char* month;  // LB010|LB011 of the month row
  const char* issue;  // LA012|LA017 of the issue line
};

TEST_F(WeightedAverageItemTest, PackingUnitQuantitiesCountThousandthsThroughTheRatio) {
  const ConversionCase cases[] = {
      // 2 + 6/12 = 2.5 units, A = 10; the issue 2 + 3/12 = 2.25 units.
      {"converted, no opening", "2", true, 12, 1, false, "10|10", "10|22.5"},
      // 1 + 2 + (0.006 + 0.006) * 1000 / 12 = 4 units worth 30: 7.5; 2.25 * 7.5 = 16.875.
      {"converted with opening", "2", true, 12, 1, true, "7.5|7.5", "7.5|16.88"},
      // 2.006 units unchanged: 25 / 2.006 = 12.4626; 2.003 * 12.4626 = 24.96.
      {"switch 1", "1", true, 12, 1, false, "12.4626|12.4626", "12.4626|24.96"},
      {"MD004 0", "2", true, 12, 0, false, "12.4626|12.4626", "12.4626|24.96"},
      {"no ratio row", "2", false, 0, 0, false, "12.4626|12.4626", "12.4626|24.96"},
  };
  int n = 0;
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string item = "K" + std::to_string(++n);
    ItemRow(item).Kind("2").Put(db);
    if (c.ratioRow) db.Insert("INVMD", {{"MD001", item}, {"MD002", "BOX"}, {"MD003", c.md003}, {"MD004", c.md004}});
    if (c.opening) MonthRow(item, "202405").Qty(1.006).Opening(5).Put(db);
    LedgerLine(item).Doc(item + "R").Date("20240502").Receipt(2.006).Code("Y").Elements(25).Put(db);
    LedgerLine(item).Doc(item + "I").Date("20240510").Issue(2.003).Code("N").Put(db);
    dm.QtyConvert = c.setting;
    Cost(item);
    EXPECT_EQ(Row("SELECT LB010, LB011 FROM INVLB WHERE LB001='" + item + "' AND LB002='202405'"), c.month);
    EXPECT_EQ(Row("SELECT LA012, LA017 FROM INVLA WHERE LA007='" + item + "I'"), c.issue);
  }
}

// Range mode 2 prices the later months' issues too, never an earlier one, and
// writes the month row of the costing month only; the same module first
// runs range mode 1, so its statements follow the change.
TEST_F(WeightedAverageItemTest, RangeModeTwoPricesTheLaterMonthsToo) {
  ItemRow("M1").Kind("2").Put(db);
  LedgerLine("M1").Doc("R1").Date("20240502").Receipt(4).Code("Y").Elements(10).Put(db);
  LedgerLine("M1").Doc("I1").Date("20240510").Issue(2).Code("N").Put(db);
  LedgerLine("M1").Doc("IJ").Date("20240601").Issue(2).Code("N").Put(db);
  LedgerLine("M1").Doc("IA").Date("20240430").Issue(2).Code("N").Put(db);
  Cost("M1");
  EXPECT_EQ(Priced("IJ"), "0|0|0|0|0|0");
  dm.RangeMode = std::string("2");
  Cost("M1");
  EXPECT_EQ(Priced("I1"), "2.5|5|5|0|0|0");
  EXPECT_EQ(Priced("IJ"), "2.5|5|5|0|0|0");
  EXPECT_EQ(Priced("IA"), "0|0|0|0|0|0");
  EXPECT_EQ(Month("M1", "202406"), "none");
  EXPECT_EQ(Month("M1", "202405"), "0|2.5|2.5|0|0|0");
}

// A failing statement raises naming the item and the step; in the unit
// transaction the item's issue prices are rolled back with it.
TEST_F(WeightedAverageItemTest, AFailingStatementNamesTheItemAndStepAndRollsTheItemBack) {
  ItemRow("F1").Kind("2").Put(db);
  LedgerLine("F1").Doc("R1").Date("20240502").Receipt(4).Code("Y").Elements(10).Put(db);
  LedgerLine("F1").Doc("I1").Date("20240510").Issue(2).Code("N").Put(db);
  OnItem("F1");
  // The item list read no month row; one written since makes the insert fail.
  MonthRow("F1", "202405").Qty(0).Put(db);
  EXPECT_FALSE(dm.ExecuteUnitInTransaction());
  EXPECT_TRUE(Holds(dm.LastUnitError, "item \"F1\"")) << dm.LastUnitError;
  EXPECT_TRUE(Holds(dm.LastUnitError, "2-7 (month row insert)")) << dm.LastUnitError;
  EXPECT_EQ(Priced("I1"), "0|0|0|0|0|0") << "the issue update is rolled back";

  db.Exec("DROP TABLE CMSMC");
  try {
    dm.WeightedAverageItem();
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_TRUE(Holds(e.what(), "item \"F1\", step 2-5-1 (receipts)")) << e.what();
  }
}

// ---- The receipts read ahead of a pass -----------------------------------
//
// Each item: a receipt of 4 units worth 40 (A = 40 / 4 = 10) and an issue of
// 1 unit, priced 10. A receipt worth 80 instead gives A = 20.

class WavgReadAheadTest : public WeightedAverageItemTest {
 protected:
  void SetUp() override {
    WeightedAverageItemTest::SetUp();
    for (const std::string item : {"P1", "P2"}) {
      ItemRow(item).Kind("2").Put(db);
      LedgerLine(item).Doc("R" + item).Date("20240503").Receipt(4).Code("Y").Elements(40).Put(db);
      LedgerLine(item).Doc("I" + item).Date("20240510").Issue(1).Code("N").Put(db);
    }
  }
};

// The reading session reads what was committed when it read its first item:
// a receipt committed after that (by another session) is not seen by the
// items read ahead, as it would not be by a pass that had begun.
TEST_F(WavgReadAheadTest, TheItemsTakeTheReceiptsCommittedWhenTheReadBegan) {
  dm.WeightedAverage().BeginPass({"P1", "P2"});
  Cost("P1");
  db.Exec("UPDATE INVLA SET LA017=80 WHERE LA007='RP2'");
  Cost("P2");
  dm.WeightedAverage().EndPass();
  EXPECT_EQ(Priced("IP1"), "10|10|10|0|0|0");
  EXPECT_EQ(Priced("IP2"), "10|10|10|0|0|0") << "read ahead before the change";
  Cost("P2");
  EXPECT_EQ(Priced("IP2"), "20|20|20|0|0|0") << "read by the item itself";
}

// Work of the costing's session not committed yet is read by the item
// itself: no reading session would see it.
TEST_F(WavgReadAheadTest, WorkNotCommittedOnTheCostingsSessionIsReadByTheItem) {
  dm.dbBatch->StartTransaction();
  dm.dbBatch->ExecuteSql("UPDATE INVLA SET LA017=80 WHERE LA007='RP1'");
  dm.WeightedAverage().BeginPass({"P1"});
  Cost("P1");
  dm.WeightedAverage().EndPass();
  TKvADOQuery priced;  // on the costing's session, which sees its own work
  priced.SetConnection(dm.dbBatch);
  priced.SQL().SetText("SELECT LA012 FROM INVLA WHERE LA007='IP1'");
  priced.Open();
  EXPECT_EQ(priced.Fields(0).AsString(), "20");
  priced.Close();
  dm.dbBatch->Rollback();
}

// Items costed in another order than read ahead take no other item's
// receipts: P1 (receipt 80) asked for first reads its own.
TEST_F(WavgReadAheadTest, AnItemAskedOutOfTheOrderReadsItsOwnReceipts) {
  db.Exec("UPDATE INVLA SET LA017=80 WHERE LA007='RP1'");
  dm.WeightedAverage().BeginPass({"P2", "P1"});
  Cost("P1");
  Cost("P2");
  dm.WeightedAverage().EndPass();
  EXPECT_EQ(Priced("IP1"), "20|20|20|0|0|0");
  EXPECT_EQ(Priced("IP2"), "10|10|10|0|0|0");
}

// A statement that fails on the reading session is run by the item, which
// reports the failure with its item and step as always.
TEST_F(WavgReadAheadTest, AReadThatFailsIsRunAndReportedByTheItem) {
  OnItem("P1");
  db.Exec("DROP TABLE CMSMC");
  dm.WeightedAverage().BeginPass({"P1"});
  try {
    dm.WeightedAverageItem();
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_TRUE(Holds(e.what(), "item \"P1\", step 2-5-1 (receipts)")) << e.what();
  }
  dm.WeightedAverage().EndPass();
}

struct MonthCostCase {
  const char* name;
  bool monthRow;
  bool ledgerLine;
  Variant costs;
  const char* expected;  // LB010|LB011|LB012|LB013|LB014 afterwards
};

TEST_F(WeightedAverageItemTest, WriteItemMonthCostUpdatesOrInsertsOnlyWhereItShould) {
  const MonthCostCase cases[] = {
      {"existing row", true, false, Variant::ArrayOf({1.25, 2, 0, 0.5}), "3.75|1.25|2|0|0.5"},
      {"ledger lines, no row", false, true, Variant::ArrayOf({1.25, 2, 0, 0.5}), "3.75|1.25|2|0|0.5"},
      {"nothing in the month", false, false, Variant::ArrayOf({0, 0, 0, 0}), "none"},
      {"three costs only", true, true, Variant::ArrayOf({1, 2, 3}), "0|0|0|0|0"},
  };
  int n = 0;
  for (const MonthCostCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string item = "W" + std::to_string(++n);
    ItemRow(item).Kind("2").Put(db);
    if (c.monthRow) MonthRow(item, "202405").Qty(7).Put(db);
    if (c.ledgerLine) LedgerLine(item).Doc(item + "I").Date("20240510").Issue(1).Code("N").Put(db);
    // Another month's line counts for nothing.
    LedgerLine(item).Doc(item + "A").Date("20240410").Issue(1).Code("N").Put(db);
    OnItem(item);
    dm.WriteItemMonthCost(c.costs);
    EXPECT_EQ(Row("SELECT LB010, LB011, LB012, LB013, LB014 FROM INVLB WHERE LB001='" + item + "' AND LB002='202405'"),
              c.expected);
    if (c.monthRow) {
      EXPECT_EQ(Row("SELECT LB003 FROM INVLB WHERE LB001='" + item + "' AND LB002='202405'"), "7");
    }
  }
  EXPECT_EQ(Row("SELECT LB003, LB006, LB015 FROM INVLB WHERE LB001='W2'"), "0|0|0") << "an inserted row starts at 0";
}

// With the log on, the trace shows the steps taken and the costs of each.
TEST(WeightedAverageItemTrace, TheTraceShowsTheStepsAndTheCosts) {
  CostingInstallation install{"wavg-trace"};
  TestCompanyDb& db = install.Db();
  WarehouseRow("W1").Put(db);
  db.Insert("INVMB", {{"MB001", "T1"}, {"MB019", "Y"}, {"MB109", "Y"}, {"MB057", 4}, {"MB058", 0.5}});
  db.Insert("INVLA", {{"LA001", "T1"},
                      {"LA004", "20240510"},
                      {"LA005", -1},
                      {"LA006", "T1"},
                      {"LA007", "I1"},
                      {"LA009", "W1"},
                      {"LA011", 1},
                      {"LA015", "N"}});
  TdmMCOST7 dm;
  ConnectToCompanyDb(dm, db.Path());
  dm.DatabaseName = "CO01";
  dm.CostMethod = "2";
  dm.PeriodYM = std::string("202405");
  dm.RangeMode = std::string("1");
  dm.PriceDecimals = 4;
  dm.AmountDecimals = 2;
  dm.RunStamp = "20240531000000000";
  dm.RunLog.SetEnabled(true);
  dm.SetFirstPassItemList();
  dm.ApplyOwnerPrefix("qryMain");
  dm.qryMain->Open();
  ASSERT_FALSE(dm.qryMain->Eof());
  dm.WeightedAverageItem();
  const std::vector<std::string> files = install.TraceFiles();
  ASSERT_EQ(files.size(), 1u) << dm.Messages;
  const std::string trace = ReadTextFile(install.ServerDir() + "/Log/" + files[0]);
  for (const char* part : {"  2-5-1", "  2-5-2", "  2-5-3", "  2-6", "  2-7", "  TOTQTY=0", "  UnitCostA=4",
                           "  UnitCostB=0.5", "  UnitCost=4.5", "  UPDATE INVLA WHERE LA001='T1' "}) {
    EXPECT_TRUE(Holds(trace, part)) << part << " in\n" << trace;
  }
  EXPECT_LT(trace.find("  2-5-2"), trace.find("  2-5-3"));
  EXPECT_LT(trace.find("  2-5-3"), trace.find("  UnitCost=4.5"));
  EXPECT_EQ(db.Scalar("SELECT LA013 FROM INVLA WHERE LA007='I1'").AsDouble(), 4.5);
}

}  // namespace
