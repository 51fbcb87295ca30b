// The line-by-line costing of one item on a real company database: the walk
// of its ledger lines with the running element balances and quantity, the
// fallbacks to the previous unit cost and to the standard costs, the
// packing-unit quantities, the document lines and totals, and a whole run of
// the line-by-line method. Unit-price decimals 4, amount decimals 2; the
// month is 202405.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <exception>
#include <string>
#include <vector>

#include "costing/TdmMCOST7.h"
#include "tests/costing/CompanyRows.h"
#include "tests/costing/CostingTestSetup.h"

using namespace mcost;

namespace {

class CostPerLineItemTest : public ::testing::Test {
 protected:
  void SetUp() override { AcceptCostingMonth(dm, db, "3", "202405"); }

  // Puts qryMain on the item's first row of the real item list of the path.
  void OnItem(const std::string& item) {
    if (!PutOnItem(dm, item)) FAIL() << "item " << item << " is not in the item list";
  }
  void Cost(const std::string& item) {
    dm.SetPerLineStatements();
    OnItem(item);
    dm.CostPerLineItem();
  }
  // LA012|LA013|LA017|LA018|LA019|LA020 of a line.
  std::string Priced(const std::string& doc) {
    return Row("SELECT LA012, LA013, LA017, LA018, LA019, LA020 FROM INVLA WHERE LA007='" + doc + "'");
  }
  std::string Row(const std::string& sql) { return FirstRowText(db, sql); }

  TestCompanyDb db{"per-line-item"};
  TdmMCOST7 dm;
};

// Opening 10 units worth 100 + 20. The receipt of the 3rd (5 units, 60 + 5)
// comes before the issue of that day: 15 units worth 160 + 25, so the issue
// of 4 costs 10.6667 + 1.6667 = 12.3334 a unit, 42.67 + 6.67 = 49.34. It
// leaves 11 units worth 117.33 + 18.33: the issue of 11 costs 10.6664 +
// 1.6664, 117.33 + 18.33, which brings the balance to exactly 0. The next
// issue of 2 keeps the previous unit costs: 21.33 + 3.33. A zero-quantity
// issue then takes the unit cost of the balance (-21.33 / -2 = 10.665,
// -3.33 / -2 = 1.665) and no amount. Lines of an uncosted warehouse, 'y'
// lines and lines before the month are left alone.
TEST_F(CostPerLineItemTest, IssuesTakeTheRunningAverageOfTheirMoment) {
  ItemRow("P1").Kind("2").Standard(9, 9).Put(db);
  MonthRow("P1", "202405").Qty(10).Opening(100, 20).Put(db);
  LedgerLine("P1").Doc("I1").Date("20240503").Issue(4).Code("N").Put(db);
  LedgerLine("P1").Doc("R1").Date("20240503").Receipt(5).Code("Y").Elements(60, 5).Put(db);
  LedgerLine("P1").Doc("I2").Date("20240510").Issue(11).Code("N").Put(db);
  LedgerLine("P1").Doc("I3").Date("20240511").Issue(2).Code("N").Put(db);
  LedgerLine("P1").Doc("I4").Date("20240512").Issue(0).Code("N").Put(db);
  LedgerLine("P1").Doc("X9").Date("20240504").Issue(3).Code("N").Warehouse("W9").Put(db);
  LedgerLine("P1").Doc("XY").Date("20240504").Receipt(3).Code("y").Elements(999).Put(db);
  LedgerLine("P1").Doc("XA").Date("20240430").Issue(3).Code("N").Put(db);
  Cost("P1");
  EXPECT_EQ(Priced("R1"), "0|0|60|5|0|0") << "a receipt keeps its amounts";
  EXPECT_EQ(Priced("I1"), "12.3334|49.34|42.67|6.67|0|0");
  EXPECT_EQ(Priced("I2"), "12.3328|135.66|117.33|18.33|0|0");
  EXPECT_EQ(Priced("I3"), "12.3328|24.66|21.33|3.33|0|0") << "a zero balance keeps the previous unit cost";
  EXPECT_EQ(Priced("I4"), "12.33|0|0|0|0|0") << "a zero-quantity issue: unit cost, no amounts";
  EXPECT_EQ(Priced("X9"), "0|0|0|0|0|0");
  EXPECT_EQ(Priced("XY"), "0|0|999|0|0|0");
  EXPECT_EQ(Priced("XA"), "0|0|0|0|0|0");
}

// Two issues of one day take their unit costs in the order of their ordering
// key (LA022), whatever order the ledger's rows were written in: 3 units worth
// 10 give the first issue 3.3333 a unit (3.33), and the 2 units worth 6.67
// left give the second 3.335. T1's lines are written in their order, T2's in
// the other.
TEST_F(CostPerLineItemTest, LinesOfOneDayAndKindTakeTheirOrderingKeysOrder) {
  for (const char* item : {"T1", "T2"}) {
    ItemRow(item).Kind("2").Put(db);
    MonthRow(item, "202405").Qty(3).Opening(10).Put(db);
  }
  auto line = [&](const std::string& item, const std::string& doc, const std::string& key) {
    LedgerLine(item).Doc(doc).Date("20240510").Issue(1).Code("N").OrderKey(key).Put(db);
  };
  line("T1", "T1A", "000000001");
  line("T1", "T1B", "000000002");
  line("T2", "T2B", "000000002");
  line("T2", "T2A", "000000001");
  Cost("T1");
  Cost("T2");
  for (const std::string& item : {std::string("T1"), std::string("T2")}) {
    SCOPED_TRACE(item);
    EXPECT_EQ(Priced(item + "A"), "3.3333|3.33|3.33|0|0|0");
    EXPECT_EQ(Priced(item + "B"), "3.335|3.34|3.34|0|0|0");
  }
}

// Without a month row the balance starts at 0: the first issue takes the
// standard costs 1, 2, 3, 4 (2 units: 2, 4, 6, 8). A receipt with amounts
// and no quantity then changes the amounts only: -2 + 10 = 8 over -2 units
// is -4 for element A. A later item whose own walk reaches a zero unit cost
// after a zero balance falls back to the standard costs too.
TEST_F(CostPerLineItemTest, AZeroStartOrAZeroUnitCostFallsBackToTheStandardCosts) {
  ItemRow("S1").Kind("2").Standard(1, 2, 3, 4).Put(db);
  LedgerLine("S1").Doc("I1").Date("20240502").Issue(2).Code("N").Put(db);
  LedgerLine("S1").Doc("R1").Date("20240503").Receipt(0).Code("Y").Elements(10).Put(db);
  LedgerLine("S1").Doc("I2").Date("20240504").Issue(1).Code("N").Put(db);
  Cost("S1");
  EXPECT_EQ(Priced("I1"), "10|20|2|4|6|8");
  EXPECT_EQ(Priced("R1"), "0|0|10|0|0|0");
  // Balances after I1: -2, -4, -6, -8 over -2 units; R1 adds 10 to A: 8.
  // I2: -4, 2, 3, 4 a unit (U = 5), one unit.
  EXPECT_EQ(Priced("I2"), "5|5|-4|2|3|4");

  ItemRow("S2").Kind("2").Standard(0.5).Put(db);
  LedgerLine("S2").Doc("S2R").Date("20240502").Receipt(2).Code("Y").Put(db);  // received at no cost
  LedgerLine("S2").Doc("S2I").Date("20240503").Issue(2).Code("N").Put(db);
  Cost("S2");
  EXPECT_EQ(Row("SELECT LA012, LA013, LA017 FROM INVLA WHERE LA007='S2I'"), "0.5|1|1");
}

// Under the packing rule (SYS024 not "1", ratio 1000 / 12) the opening 3.5
// counts as 3 + 0.5 × 12 = 9 units worth 90: 10 a unit; the issue of 1.25
// counts as 1 + 3 = 4 units: 40. Then 2.25 are left (2 + 3 = 5 units worth
// 50) and the issue of 0.25 (3 units) costs 30. Without the rule 3.5 units
// give 25.7143 a unit and 1.25 of them 32.14; the 2.25 left are worth 57.86,
// 25.7156 a unit, and 0.25 of them 6.43.
TEST_F(CostPerLineItemTest, PackingUnitQuantitiesCountThousandthsThroughTheRatio) {
  struct Case {
    const char* setting;
    const char* md003;
    const char* md004;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"", "1000", "12", "10|40|40", "10|30|30"},
      {"2", "1000", "12", "10|40|40", "10|30|30"},
      {"3", "1000", "12", "10|40|40", "10|30|30"},
      {"1", "1000", "12", "25.7143|32.14|32.14", "25.7156|6.43|6.43"},
      {"2", "0", "12", "25.7143|32.14|32.14", "25.7156|6.43|6.43"},
      {"2", "1000", "0", "25.7143|32.14|32.14", "25.7156|6.43|6.43"},
      {"2", "NULL", "12", "25.7143|32.14|32.14", "25.7156|6.43|6.43"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string item = "K" + std::to_string(++n);
    SCOPED_TRACE(item + ": SYS024 '" + c.setting + "', MD003 " + c.md003 + ", MD004 " + c.md004);
    ItemRow(item).Kind("2").Put(db);
    db.Insert("INVMD", {{"MD001", item}, {"MD002", "BOX"}});
    db.Exec(std::string("UPDATE INVMD SET MD003=") + c.md003 + ", MD004=" + c.md004 + " WHERE MD001='" + item + "'");
    MonthRow(item, "202405").Qty(3.5).Opening(90).Put(db);
    LedgerLine(item).Doc(item + "A").Date("20240510").Issue(1.25).Code("N").Put(db);
    LedgerLine(item).Doc(item + "B").Date("20240511").Issue(0.25).Code("N").Put(db);
    dm.QtyConvert = c.setting;
    Cost(item);
    EXPECT_EQ(Row("SELECT LA012, LA013, LA017 FROM INVLA WHERE LA007='" + item + "A'"), c.first);
    EXPECT_EQ(Row("SELECT LA012, LA013, LA017 FROM INVLA WHERE LA007='" + item + "B'"), c.second);
  }
}

// The transfer line of an issue takes its cost (and the cost per unit of
// its quantity), its header the sum of its lines; the same for an issue
// document. Other documents' lines and an issue of no document stay as
// they were, and so does the total of a header none of whose lines took a
// cost.
TEST_F(CostPerLineItemTest, TheDocumentLinesAndTotalsTakeTheIssueCost) {
  ItemRow("D1").Kind("2").Put(db);
  MonthRow("D1", "202405").Qty(10).Opening(25).Put(db);
  LedgerLine("D1").Doc("TR01").Date("20240510").Issue(4).Code("N").Put(db);   // a transfer line: 4 × 2.5 = 10
  LedgerLine("D1").Doc("IS01").Date("20240511").Issue(3).Code("N").Put(db);   // an issue document line: 7.5
  LedgerLine("D1").Doc("NODOC").Date("20240512").Issue(1).Code("N").Put(db);  // of no document: 2.5
  db.Insert("INVTA", {{"TA001", "T1"}, {"TA002", "TR01"}, {"TA012", 0}});
  db.Insert("INVTB", {{"TB001", "T1"}, {"TB002", "TR01"}, {"TB003", "0001"}, {"TB004", "D1"}, {"TB007", 4}});
  db.Insert("INVTB", {{"TB001", "T1"},
                      {"TB002", "TR01"},
                      {"TB003", "0002"},
                      {"TB004", "Z"},
                      {"TB007", 1},
                      {"TB010", 3},
                      {"TB011", 3}});
  db.Insert("INVTB", {{"TB001", "T1"},
                      {"TB002", "OTHER"},
                      {"TB003", "0001"},
                      {"TB004", "D1"},
                      {"TB007", 6},
                      {"TB010", 1},
                      {"TB011", 6}});
  // A header without the issue's line: its total is not written again.
  db.Insert("INVTA", {{"TA001", "T1"}, {"TA002", "NODOC"}, {"TA012", 5}});
  db.Insert("INVTL", {{"TL001", "T1"}, {"TL002", "IS01"}, {"TL021", 0}});
  db.Insert("INVTM", {{"TM001", "T1"}, {"TM002", "IS01"}, {"TM003", "0001"}, {"TM004", "D1"}, {"TM007", 3}});
  Cost("D1");
  EXPECT_EQ(Priced("TR01"), "2.5|10|10|0|0|0");
  EXPECT_EQ(Row("SELECT TB010, TB011 FROM INVTB WHERE TB002='TR01' AND TB003='0001'"), "2.5|10");
  EXPECT_EQ(Row("SELECT TB010, TB011 FROM INVTB WHERE TB002='TR01' AND TB003='0002'"), "3|3");
  EXPECT_EQ(Row("SELECT TA012 FROM INVTA WHERE TA002='TR01'"), "13");
  EXPECT_EQ(Row("SELECT TB010, TB011 FROM INVTB WHERE TB002='OTHER'"), "1|6");
  EXPECT_EQ(Row("SELECT TM012, TM013 FROM INVTM WHERE TM002='IS01'"), "2.5|7.5");
  EXPECT_EQ(Row("SELECT TL021 FROM INVTL WHERE TL002='IS01'"), "7.5");
  EXPECT_EQ(Priced("NODOC"), "2.5|2.5|2.5|0|0|0");
  EXPECT_EQ(Row("SELECT TA012 FROM INVTA WHERE TA002='NODOC'"), "5");
}

// A failing statement raises naming the item, the line and the step; inside
// the unit transaction the item's earlier line updates are rolled back.
TEST_F(CostPerLineItemTest, AFailingStatementNamesTheItemLineAndStepAndRollsTheItemBack) {
  ItemRow("F1").Kind("2").Standard(1).Put(db);
  LedgerLine("F1").Doc("I1").Date("20240510").Issue(2).Code("N").Put(db);
  LedgerLine("F1").Doc("I2").Date("20240511").Issue(1).Code("N").Put(db);
  {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.Path().c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TRIGGER LOCKED BEFORE UPDATE ON INVLA WHEN trim(NEW.LA007)='I2' "
                           "BEGIN SELECT RAISE(ABORT, 'line locked'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
  }
  dm.SetPerLineStatements();
  OnItem("F1");
  EXPECT_FALSE(dm.ExecuteUnitInTransaction());
  EXPECT_TRUE(Holds(dm.LastUnitError, "item \"F1\", line T1-I2-0001 of 20240511, ledger line update"))
      << dm.LastUnitError;
  EXPECT_TRUE(Holds(dm.LastUnitError, "line locked")) << dm.LastUnitError;
  EXPECT_EQ(Priced("I1"), "0|0|0|0|0|0") << "the item's first issue is rolled back with it";
}

// The whole batch with SYS014 "3": an item with two lots is walked once
// (the trace shows one ledger read for it), its issues are costed, and the
// month's issue document and its header carry the cost.
TEST(CostPerLineRun, TheBatchCostsEveryIssueAndWalksAnItemOnce) {
  CostingInstallation install{"per-line-run", "3"};
  TestCompanyDb& db = install.Db();
  WarehouseRow("W1").Put(db);
  ItemRow("L1").Kind("2").Unit("").Standard(1).Lots({"LOT1", "LOT2"}).Put(db);
  ItemRow("L2").Kind("2").Unit("").Standard(4).Put(db);
  MonthRow("L1", "202405").Qty(4).Opening(10).Put(db);
  LedgerLine("L1").Doc("R1").Date("20240502").Receipt(4).Code("Y").Elements(14).Put(db);  // 8 units worth 24: 3 a unit
  LedgerLine("L1").Doc("I1").Date("20240503").Issue(2).Code("N").Put(db);
  LedgerLine("L1").Doc("I2").Date("20240504").Issue(2).Code("N").Put(db);
  LedgerLine("L2").Doc("I3").Date("20240505").Issue(3).Code("N").Put(db);  // no balance: standard cost 4
  db.Insert("INVTL", {{"TL001", "T1"}, {"TL002", "I1"}});
  db.Insert("INVTM", {{"TM001", "T1"}, {"TM002", "I1"}, {"TM003", "0001"}, {"TM004", "L1"}, {"TM007", 2}});
  TdmMCOST7 dm;
  dm.RunBatch(CostingRunParams(CostingBatchParams("202405")));
  EXPECT_TRUE(dm.ValidateOk) << dm.Messages;
  EXPECT_FALSE(Holds(dm.Messages, "CostPerLineItem")) << dm.Messages;
  EXPECT_EQ(dm.RollbackCount, 0) << dm.Messages;
  const auto row = [&db](const std::string& sql) {
    const auto rows = db.Rows(sql);
    if (rows.empty()) return std::string("none");
    std::string text;
    for (const Variant& v : rows[0]) text += (text.empty() ? "" : "|") + v.AsString();
    return text;
  };
  EXPECT_EQ(row("SELECT LA012, LA013, LA017 FROM INVLA WHERE LA007='I1'"), "3|6|6");
  EXPECT_EQ(row("SELECT LA012, LA013, LA017 FROM INVLA WHERE LA007='I2'"), "3|6|6");
  EXPECT_EQ(row("SELECT LA012, LA013, LA017 FROM INVLA WHERE LA007='I3'"), "4|12|12");
  EXPECT_EQ(row("SELECT TM012, TM013 FROM INVTM WHERE TM002='I1'"), "3|6");
  EXPECT_EQ(row("SELECT TL021 FROM INVTL WHERE TL002='I1'"), "6");

  std::string trace;
  for (const std::string& f : install.TraceFiles()) trace += ReadTextFile(install.ServerDir() + "/Log/" + f);
  EXPECT_EQ(Occurrences(trace, " select * FROM INVLA WHERE LA001='L1'"), 1) << trace;
  EXPECT_EQ(Occurrences(trace, " select * FROM INVLA WHERE LA001='L2'"), 1) << trace;
}

}  // namespace
