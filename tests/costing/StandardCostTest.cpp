// The standard-cost method on a real company database: the record-mode walk
// of the standard-cost item list writes the standard element costs into the
// item's ledger lines of the period and its month cost row. Amount decimals
// 2; the month is 202405.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "costing/TdmMCOST7.h"
#include "costing/lot/QueryPNYJQ.h"
#include "costing/statements/QueryAssemble.h"
#include "tests/costing/CompanyRows.h"
#include "tests/costing/PrepareTestSetup.h"

using namespace mcost;

namespace {

class StandardCostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WarehouseRow("W1").Put(module.db);
    WarehouseRow("W9").NotCounted().Put(module.db);  // not costed
  }

  // The ratio of the item's conversion unit; md003 and md004 as SQL
  // literals ("NULL" for none).
  void Ratio(const std::string& item, const std::string& md003, const std::string& md004) {
    db.Insert("INVMD", {{"MD001", item}, {"MD002", "BOX"}});
    db.Exec("UPDATE INVMD SET MD003=" + md003 + ", MD004=" + md004 + " WHERE MD001='" + item + "'");
  }
  // A ledger line with the old costs 7 that the standard costs replace.
  static LedgerLine WithOldCosts(const std::string& item) {
    return LedgerLine(item).UnitCost(7).Amount(7).Elements(7, 7, 7, 7);
  }
  // Prepares a run of the standard cost and walks its item list as record
  // mode does: each row checked, then processed in the row transaction.
  // The preparation runs once per test (its temporary tables are named
  // after the time); later walks reuse it.
  void Walk(const std::string& range = "1", const std::string& conversion = "1") {
    if (!prepared) {
      module.Accept("1");
      module.dm.PrepareBatch();
      ASSERT_TRUE(module.dm.QueryBank && module.dm.LotQueries) << module.dm.Messages;
      module.dm.ApplyOwnerPrefix("All");
      module.dm.RunLog.SetEnabled(true);
      module.dm.RunLog.WriteHeader("B1", "U01");
      prepared = true;
    }
    module.dm.RangeMode = range;
    module.dm.QtyConvert = conversion;
    module.dm.AmountDecimals = 2;
    module.dm.PriceDecimals = 4;
    TKvADOQuery& main = *module.dm.qryMain;
    main.Open();
    for (main.First(); !main.Eof(); main.Next()) {
      if (module.dm.CheckRecord()) module.dm.ProcessRecordInTransaction();
    }
    main.Close();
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
  std::string Row(const std::string& sql) {
    const auto rows = db.Rows(sql);
    if (rows.empty()) return "none";
    std::string text;
    for (const Variant& v : rows[0]) text += (text.empty() ? "" : "|") + (v.IsNull() ? "null" : v.AsString());
    return text;
  }

  std::string RunLogText() const {
    std::string text;
    for (const std::string& line : module.dm.RunLog.Lines()) text += line + "\n";
    return text;
  }

  bool prepared = false;
  PreparedModule module{"standard-cost"};
  TestCompanyDb& db = module.db;
};

// Standard costs 1.5, 2.25, 0.125, 0.3333: U = 4.2083. Three units give
// 4.5, 6.75, 0.375 = 0.38 and 0.9999 = 1.00 (half away from zero), so LA013
// is their sum 12.63; receipts and issues alike, a negative quantity keeps
// its sign. Lines outside the costed warehouses, 'y' lines and lines of
// other months keep their costs.
TEST_F(StandardCostTest, LedgerLinesOfThePeriodTakeTheStandardCosts) {
  ItemRow("S1").Standard(1.5, 2.25, 0.125, 0.3333).Put(db);
  WithOldCosts("S1").Doc("I1").Date("20240510").Issue(3).Code("N").Put(db);
  WithOldCosts("S1").Doc("R1").Date("20240502").Receipt(3).Code("Y").Put(db);
  WithOldCosts("S1").Doc("N1").Date("20240511").Issue(-3).Code("N").Put(db);
  WithOldCosts("S1").Doc("X9").Date("20240512").Issue(3).Code("N").Warehouse("W9").Put(db);
  WithOldCosts("S1").Doc("XY").Date("20240513").Receipt(3).Code("y").Put(db);
  WithOldCosts("S1").Doc("XA").Date("20240430").Issue(3).Code("N").Put(db);
  WithOldCosts("S1").Doc("XJ").Date("20240601").Issue(3).Code("N").Put(db);
  Walk();
  EXPECT_EQ(Priced("I1"), "4.2083|12.63|4.5|6.75|0.38|1");
  EXPECT_EQ(Priced("R1"), "4.2083|12.63|4.5|6.75|0.38|1");
  EXPECT_EQ(Priced("N1"), "4.2083|-12.63|-4.5|-6.75|-0.38|-1");
  for (const char* untouched : {"X9", "XY", "XA", "XJ"}) {
    EXPECT_EQ(Priced(untouched), "7|7|7|7|7|7") << untouched;
  }
  EXPECT_EQ(Month("S1", "202405"), "0|4.2083|1.5|2.25|0.125|0.3333") << "inserted: the item has lines in the month";
  EXPECT_EQ(module.dm.CommitCount, 1) << module.dm.Messages;
}

// The month row: updated when it exists, lines or not; inserted when the
// item has any line in the month, even one of an uncosted warehouse or a 'y'
// line; otherwise none.
TEST_F(StandardCostTest, TheMonthRowIsUpdatedOrInsertedOnlyWhereItShould) {
  ItemRow("E1").Standard(1, 2).Put(db);  // existing row, no lines
  MonthRow("E1", "202405").Qty(5).UnitCosts(9).Put(db);
  ItemRow("N1").Standard(1, 2).Put(db);  // no row, no line of the month
  WithOldCosts("N1").Doc("NA").Date("20240430").Issue(1).Code("N").Put(db);
  ItemRow("U1").Standard(1, 2).Put(db);  // no row, only a line of an uncosted warehouse
  WithOldCosts("U1").Doc("U9").Date("20240510").Issue(1).Code("N").Warehouse("W9").Put(db);
  ItemRow("Y1").Standard(1, 2).Put(db);  // no row, only a 'y' line
  WithOldCosts("Y1").Doc("YY").Date("20240510").Receipt(1).Code("y").Put(db);
  Walk();
  EXPECT_EQ(Month("E1", "202405"), "5|3|1|2|0|0") << "the quantity of the existing row stays";
  EXPECT_EQ(Month("N1", "202405"), "none");
  EXPECT_EQ(Month("U1", "202405"), "0|3|1|2|0|0");
  EXPECT_EQ(Priced("U9"), "7|7|7|7|7|7");
  EXPECT_EQ(Month("Y1", "202405"), "0|3|1|2|0|0");
  EXPECT_EQ(Priced("YY"), "7|7|7|7|7|7");
}

// Range mode "2" prices the month and every later date, never an earlier
// one, and writes the month row of the costing month only.
TEST_F(StandardCostTest, RangeModeTwoPricesLaterLinesButWritesTheCostingMonthOnly) {
  ItemRow("M1").Standard(2).Put(db);
  WithOldCosts("M1").Doc("I1").Date("20240510").Issue(1).Code("N").Put(db);
  WithOldCosts("M1").Doc("IJ").Date("20240601").Issue(2).Code("N").Put(db);
  WithOldCosts("M1").Doc("IK").Date("20250101").Issue(3).Code("N").Put(db);
  WithOldCosts("M1").Doc("IA").Date("20240430").Issue(1).Code("N").Put(db);
  Walk("2");
  EXPECT_EQ(Priced("I1"), "2|2|2|0|0|0");
  EXPECT_EQ(Priced("IJ"), "2|4|4|0|0|0");
  EXPECT_EQ(Priced("IK"), "2|6|6|0|0|0");
  EXPECT_EQ(Priced("IA"), "7|7|7|7|7|7");
  EXPECT_EQ(Month("M1", "202405"), "0|2|2|0|0|0");
  EXPECT_EQ(Month("M1", "202406"), "none");
  EXPECT_EQ(Month("M1", "202501"), "none");
}

// Element cost 1.25 and 0.5. With SYS024 "2" and the ratio 1000/12 the
// quantity 2.5 counts as 2 + 0.5 × 1000 / 1000 × 12 = 8 units: 10 and 4;
// -2.5 as -8. Any other case prices 2.5 itself: 3.125 = 3.13 and 1.25. The
// items of one walk alternate between the two forms.
TEST_F(StandardCostTest, ThePackingUnitFormIsUsedOnlyWithSwitchTwoAndAFullRatio) {
  struct Case {
    const char* item;
    const char* setting;
    const char* md003;
    const char* md004;
    bool ratioRow;
    double qty;
    const char* expected;
  };
  const Case cases[] = {
      {"C1", "2", "1000", "12", true, 2.5, "1.75|14|10|4|0|0"},
      {"C2", "2", "0", "12", true, 2.5, "1.75|4.38|3.13|1.25|0|0"},
      {"C3", "2", "1000", "12", true, -2.5, "1.75|-14|-10|-4|0|0"},
      {"C4", "2", "1000", "0", true, 2.5, "1.75|4.38|3.13|1.25|0|0"},
      {"C5", "2", "NULL", "12", true, 2.5, "1.75|4.38|3.13|1.25|0|0"},
      {"C6", "2", "NULL", "NULL", false, 2.5, "1.75|4.38|3.13|1.25|0|0"},
      {"C7", "2", "1000", "12", true, 2.5, "1.75|14|10|4|0|0"},
      {"D1", "1", "1000", "12", true, 2.5, "1.75|4.38|3.13|1.25|0|0"},
      {"D2", "", "1000", "12", true, 2.5, "1.75|4.38|3.13|1.25|0|0"},
  };
  for (const Case& c : cases) {
    ItemRow(c.item).Standard(1.25, 0.5).Put(db);
    if (c.ratioRow) Ratio(c.item, c.md003, c.md004);
    WithOldCosts(c.item).Doc(std::string(c.item) + "L").Date("20240510").Issue(c.qty).Code("N").Put(db);
  }
  for (const char* setting : {"2", "1", ""}) {
    Walk("1", setting);
    for (const Case& c : cases) {
      if (std::string(c.setting) != setting) continue;
      SCOPED_TRACE(std::string(c.item) + " with SYS024 '" + setting + "'");
      EXPECT_EQ(Priced(std::string(c.item) + "L"), c.expected);
    }
  }
}

// Standard costs with 8 decimals: the unit cost is their sum at 8 decimals
// in LA012 and LB010, each element amount is priced with the element cost
// at its 8 decimals (3 × 0.33333333 = 0.99999999, so 1.00 and not 0.99; the
// 0.00000001 of element D survives), and LB011..LB014 keep them as they are.
TEST_F(StandardCostTest, TheUnitCostIsTheSumRoundedToEightDecimals) {
  ItemRow("R1").Standard(0.1, 0.2, 0.33333333, 0.00000001).Put(db);
  WithOldCosts("R1").Doc("I1").Date("20240510").Issue(3).Code("N").Put(db);
  Walk();
  EXPECT_EQ(Priced("I1"), "0.63333334|1.9|0.3|0.6|1|0");
  EXPECT_EQ(Month("R1", "202405"), "0|0.63333334|0.1|0.2|0.33333333|0.00000001");
  EXPECT_EQ(db.Scalar("SELECT LA012 FROM INVLA WHERE LA007='I1'").AsDouble(), 0.63333334);
}

// A failing statement rolls the item's row back (ledger lines included),
// says which item and step, and the walk goes on with the next item.
TEST_F(StandardCostTest, AFailingItemIsRolledBackAndNamedWhileTheOthersAreCosted) {
  ItemRow("B1").Standard(1).Put(db);
  WithOldCosts("B1").Doc("I1").Date("20240510").Issue(2).Code("N").Put(db);
  ItemRow("G1").Standard(3).Put(db);
  WithOldCosts("G1").Doc("I2").Date("20240510").Issue(2).Code("N").Put(db);
  {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.Path().c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TRIGGER LOCKED BEFORE INSERT ON INVLB WHEN trim(NEW.LB001)='B1' "
                           "BEGIN SELECT RAISE(ABORT, 'month row locked'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
  }
  Walk();
  EXPECT_EQ(Priced("I1"), "7|7|7|7|7|7") << "the ledger update of the failed item is rolled back";
  EXPECT_EQ(Month("B1", "202405"), "none");
  EXPECT_EQ(Priced("I2"), "3|6|6|0|0|0");
  EXPECT_EQ(Month("G1", "202405"), "0|3|3|0|0|0");
  EXPECT_EQ(module.dm.RollbackCount, 1);
  const std::string log = RunLogText();
  EXPECT_TRUE(Holds(log, "RollBack !!")) << log;
  EXPECT_TRUE(Holds(log, "B1")) << log;
  EXPECT_TRUE(Holds(log, "month row insert")) << log;
  EXPECT_TRUE(Holds(log, "month row locked")) << log;
}

// Without a passed check or the query objects no row is taken.
TEST_F(StandardCostTest, NoRowIsTakenWithoutACheckOrTheQueryObjects) {
  ItemRow("S1").Standard(1).Put(db);
  WithOldCosts("S1").Doc("I1").Date("20240510").Issue(2).Code("N").Put(db);
  module.Accept("1");
  module.dm.PrepareBatch();
  module.dm.ApplyOwnerPrefix("All");
  module.dm.qryMain->Open();
  module.dm.ValidateOk = false;
  EXPECT_FALSE(module.dm.CheckRecord());
  module.dm.ProcessRecord();
  module.dm.ValidateOk = true;
  module.dm.QueryBank.reset();
  EXPECT_FALSE(module.dm.CheckRecord());
  EXPECT_EQ(Priced("I1"), "7|7|7|7|7|7");
  EXPECT_EQ(Month("S1", "202405"), "none");
}

// The whole batch with SYS014 "1": the record-mode run costs every item
// row, commits each and leaves the ledger and the month rows written.
TEST(StandardCostRun, TheBatchCostsTheLedgerWithTheStandardCosts) {
  CostingInstallation install{"standard-run", "1"};
  TestCompanyDb& db = install.Db();
  WarehouseRow("W1").Put(db);
  db.Insert("INVMB", {{"MB001", "A1"}, {"MB019", "Y"}, {"MB109", "Y"}, {"MB057", 2.5}, {"MB058", 0.25}});
  db.Insert("INVMB", {{"MB001", "A2"}, {"MB019", "Y"}, {"MB109", "Y"}, {"MB057", 4}});
  db.Insert("INVLA", {{"LA001", "A1"},
                      {"LA004", "20240510"},
                      {"LA005", -1},
                      {"LA006", "T1"},
                      {"LA007", "I1"},
                      {"LA008", "0001"},
                      {"LA009", "W1"},
                      {"LA011", 3},
                      {"LA015", "N"}});
  db.Insert("INVLA", {{"LA001", "A2"},
                      {"LA004", "20240511"},
                      {"LA005", 1},
                      {"LA006", "T1"},
                      {"LA007", "R1"},
                      {"LA008", "0001"},
                      {"LA009", "W1"},
                      {"LA011", 1.5},
                      {"LA015", "Y"}});
  TdmMCOST7 dm;
  dm.RunBatch(CostingRunParams(CostingBatchParams("202405")));
  EXPECT_TRUE(dm.ValidateOk) << dm.Messages;
  EXPECT_EQ(dm.CommitCount, 2) << dm.Messages;
  EXPECT_EQ(dm.RollbackCount, 0) << dm.Messages;
  EXPECT_FALSE(Holds(dm.Messages, "not built")) << dm.Messages;
  const auto row = [&db](const std::string& sql) {
    const auto rows = db.Rows(sql);
    if (rows.empty()) return std::string("none");
    std::string text;
    for (const Variant& v : rows[0]) text += (text.empty() ? "" : "|") + v.AsString();
    return text;
  };
  EXPECT_EQ(row("SELECT LA012, LA013, LA017, LA018 FROM INVLA WHERE LA007='I1'"), "2.75|8.25|7.5|0.75");
  EXPECT_EQ(row("SELECT LA012, LA013, LA017, LA018 FROM INVLA WHERE LA007='R1'"), "4|6|6|0");
  EXPECT_EQ(row("SELECT LB010, LB011, LB012 FROM INVLB WHERE LB001='A1' AND LB002='202405'"), "2.75|2.5|0.25");
  EXPECT_EQ(row("SELECT LB010, LB011, LB012 FROM INVLB WHERE LB001='A2' AND LB002='202405'"), "4|4|0");
}

}  // namespace
