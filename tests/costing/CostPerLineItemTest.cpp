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
#include "tests/costing/CostingTestSetup.h"

namespace {

class CostPerLineItemTest : public ::testing::Test {
 protected:
  void SetUp() override { AcceptCostingMonth(dm, db, "3", "202405"); }

  void Item(const std::string& item, double s1 = 0, double s2 = 0, double s3 = 0, double s4 = 0) {
    db.Insert("INVMB", {{"MB001", item}, {"MB019", "Y"}, {"MB109", "Y"}, {"MB442", "2"}, {"MB072", "BOX"},
                        {"MB057", s1}, {"MB058", s2}, {"MB059", s3}, {"MB060", s4}});
  }
  void MonthRow(const std::string& item, double qty, double a, double b = 0) {
    db.Insert("INVLB", {{"LB001", item}, {"LB002", "202405"}, {"LB003", qty}, {"LB006", a}, {"LB007", b}});
  }
  // A ledger line, identified by its document number (type T1, line 0001).
  void Line(const std::string& item, const std::string& doc, const std::string& date, int dir, double qty,
            const std::string& code, double la017 = 0, double la018 = 0, const std::string& warehouse = "W1") {
    db.Insert("INVLA", {{"LA001", item}, {"LA004", date}, {"LA005", dir}, {"LA006", "T1"}, {"LA007", doc},
                        {"LA008", "0001"}, {"LA009", warehouse}, {"LA011", qty}, {"LA015", code},
                        {"LA017", la017}, {"LA018", la018}});
  }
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
  Item("P1", 9, 9);
  MonthRow("P1", 10, 100, 20);
  Line("P1", "I1", "20240503", -1, 4, "N");
  Line("P1", "R1", "20240503", 1, 5, "Y", 60, 5);
  Line("P1", "I2", "20240510", -1, 11, "N");
  Line("P1", "I3", "20240511", -1, 2, "N");
  Line("P1", "I4", "20240512", -1, 0, "N");
  Line("P1", "X9", "20240504", -1, 3, "N", 0, 0, "W9");
  Line("P1", "XY", "20240504", 1, 3, "y", 999);
  Line("P1", "XA", "20240430", -1, 3, "N");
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

// Without a month row the balance starts at 0: the first issue takes the
// standard costs 1, 2, 3, 4 (2 units: 2, 4, 6, 8). A receipt with amounts
// and no quantity then changes the amounts only: -2 + 10 = 8 over -2 units
// is -4 for element A. A later item whose own walk reaches a zero unit cost
// after a zero balance falls back to the standard costs too.
TEST_F(CostPerLineItemTest, AZeroStartOrAZeroUnitCostFallsBackToTheStandardCosts) {
  Item("S1", 1, 2, 3, 4);
  Line("S1", "I1", "20240502", -1, 2, "N");
  Line("S1", "R1", "20240503", 1, 0, "Y", 10);
  Line("S1", "I2", "20240504", -1, 1, "N");
  Cost("S1");
  EXPECT_EQ(Priced("I1"), "10|20|2|4|6|8");
  EXPECT_EQ(Priced("R1"), "0|0|10|0|0|0");
  // Balances after I1: -2, -4, -6, -8 over -2 units; R1 adds 10 to A: 8.
  // I2: -4, 2, 3, 4 a unit (U = 5), one unit.
  EXPECT_EQ(Priced("I2"), "5|5|-4|2|3|4");

  Item("S2", 0.5);
  Line("S2", "S2R", "20240502", 1, 2, "Y", 0);  // received at no cost
  Line("S2", "S2I", "20240503", -1, 2, "N");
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
    Item(item);
    db.Insert("INVMD", {{"MD001", item}, {"MD002", "BOX"}});
    db.Exec(std::string("UPDATE INVMD SET MD003=") + c.md003 + ", MD004=" + c.md004 + " WHERE MD001='" + item + "'");
    MonthRow(item, 3.5, 90);
    Line(item, item + "A", "20240510", -1, 1.25, "N");
    Line(item, item + "B", "20240511", -1, 0.25, "N");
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
  Item("D1");
  MonthRow("D1", 10, 25);
  Line("D1", "TR01", "20240510", -1, 4, "N");   // a transfer line: 4 × 2.5 = 10
  Line("D1", "IS01", "20240511", -1, 3, "N");   // an issue document line: 7.5
  Line("D1", "NODOC", "20240512", -1, 1, "N");  // of no document: 2.5
  db.Insert("INVTA", {{"TA001", "T1"}, {"TA002", "TR01"}, {"TA012", 0}});
  db.Insert("INVTB", {{"TB001", "T1"}, {"TB002", "TR01"}, {"TB003", "0001"}, {"TB004", "D1"}, {"TB007", 4}});
  db.Insert("INVTB", {{"TB001", "T1"}, {"TB002", "TR01"}, {"TB003", "0002"}, {"TB004", "Z"}, {"TB007", 1},
                      {"TB010", 3}, {"TB011", 3}});
  db.Insert("INVTB", {{"TB001", "T1"}, {"TB002", "OTHER"}, {"TB003", "0001"}, {"TB004", "D1"}, {"TB007", 6},
                      {"TB010", 1}, {"TB011", 6}});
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
  Item("F1", 1);
  Line("F1", "I1", "20240510", -1, 2, "N");
  Line("F1", "I2", "20240511", -1, 1, "N");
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
  db.Insert("CMSMC", {{"MC001", "W1"}, {"MC004", "1"}});
  db.Insert("INVMB", {{"MB001", "L1"}, {"MB019", "Y"}, {"MB109", "Y"}, {"MB442", "2"}, {"MB057", 1}});
  db.Insert("INVME", {{"ME001", "L1"}, {"ME002", "LOT1"}});
  db.Insert("INVME", {{"ME001", "L1"}, {"ME002", "LOT2"}});
  db.Insert("INVMB", {{"MB001", "L2"}, {"MB019", "Y"}, {"MB109", "Y"}, {"MB442", "2"}, {"MB057", 4}});
  db.Insert("INVLB", {{"LB001", "L1"}, {"LB002", "202405"}, {"LB003", 4}, {"LB006", 10}});
  const auto line = [&db](const std::string& item, const std::string& doc, const std::string& date, int dir,
                          double qty, const std::string& code, double la017) {
    db.Insert("INVLA", {{"LA001", item}, {"LA004", date}, {"LA005", dir}, {"LA006", "T1"}, {"LA007", doc},
                        {"LA008", "0001"}, {"LA009", "W1"}, {"LA011", qty}, {"LA015", code}, {"LA017", la017}});
  };
  line("L1", "R1", "20240502", 1, 4, "Y", 14);  // 8 units worth 24: 3 a unit
  line("L1", "I1", "20240503", -1, 2, "N", 0);
  line("L1", "I2", "20240504", -1, 2, "N", 0);
  line("L2", "I3", "20240505", -1, 3, "N", 0);  // no balance: standard cost 4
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
