// Sales returns re-costed with their element rows, on a real company
// database with the run's queue and query bank: the share of a sold line
// (targets and the rounding difference), the returns of a delivery of the
// month (SalesReturnCost: the walk in layer-key order, the completing
// return, returns beyond the delivery, a missing delivery line) and the
// returns of earlier sales (Step 3a, through FifoMonthEndCost with SYS162
// "Y"). Item P, month 202405, unit-cost decimals 4, amount decimals 2.
// Element codes: M1, M2 kind '1'; L1 kind '2'; O1 kind '4'; S9 kind '3'.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "costing/TdmMCOST7.h"
#include "costing/fifo/FifoCostCall.h"
#include "costing/fifo/FifoReturnTargets.h"
#include "costing/statements/QueryAssemble.h"
#include "tests/costing/CompanyRows.h"
#include "tests/costing/CostingTestSetup.h"
#include "tests/costing/FifoCallFixture.h"

using namespace mcost;

namespace {

// ---- The share of a sold line ----------------------------------------------------

struct ShareCase {
  const char* name;
  double q;
  SoldLine sold;
  WholeReturn rule;
  double total;
  CostElements elements;
};

SoldLine Sold(double qty, double price, double amount, CostElements elements) {
  SoldLine s;
  s.LA011 = qty;
  s.LA012 = price;
  s.LA013 = amount;
  s.Elements = elements;
  return s;
}

TEST(FifoReturnShareTest, TargetsAndTheColumnThatTakesTheDifference) {
  const ShareCase cases[] = {
      // 1 of 3 at 33.3333 (50 + 50): T = 33.33; E1 = E2 = 16.67; D = -0.01
      // goes on E1, the earlier column of a tie.
      {"tie on the earlier column",
       1,
       Sold(3, 33.3333, 100, {50, 50, 0, 0}),
       WholeReturn::AsTheyStand,
       33.33,
       {16.66, 16.67, 0, 0}},
      // 1 of 3 at 33.3333 (30 + 70): E1 = 10, E2 = 23.33, T = 33.33: D = 0.
      {"no difference", 1, Sold(3, 33.3333, 100, {30, 70, 0, 0}), WholeReturn::AsTheyStand, 33.33, {10, 23.33, 0, 0}},
      // 2 of 3 at 33.3333 (20 + 80 on E3): E1 = 13.33, E3 = 53.33, T = 66.67:
      // D = 0.01 goes on E3, the largest.
      {"the largest column",
       2,
       Sold(3, 33.3333, 100, {20, 0, 80, 0}),
       WholeReturn::AsTheyStand,
       66.67,
       {13.33, 0, 53.34, 0}},
      // Only E4 holds an amount: it takes the difference.
      {"the fourth column",
       1,
       Sold(3, 33.3333, 100, {0, 0, 0, 100}),
       WholeReturn::AsTheyStand,
       33.33,
       {0, 0, 0, 33.33}},
      // No element: the difference is dropped, T = 0.
      {"no element", 1, Sold(3, 5, 15, {0, 0, 0, 0}), WholeReturn::AsTheyStand, 0, {0, 0, 0, 0}},
      // A sold quantity of 0: everything 0 (no division).
      {"sold quantity 0", 1, Sold(0, 5, 15, {15, 0, 0, 0}), WholeReturn::AsTheyStand, 0, {0, 0, 0, 0}},
      // The whole quantity takes amount and elements unrounded as they stand
      // (an amount that is not the elements' sum stays so) ...
      {"whole, as they stand",
       3,
       Sold(3, 33.3367, 100.011, {60.005, 40, 0, 0}),
       WholeReturn::AsTheyStand,
       100.011,
       {60.005, 40, 0, 0}},
      // ... or, for a delivery's return, with the difference moved (100.02 -
      // 100.01 onto E1): T = the elements' sum.
      {"whole, with the difference",
       3,
       Sold(3, 33.34, 100.02, {60.01, 40, 0, 0}),
       WholeReturn::WithDifference,
       100.02,
       {60.02, 40, 0, 0}},
  };
  for (const ShareCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ReturnShare share = ShareOfSoldLine(c.q, c.sold, 2, c.rule);
    EXPECT_NEAR(share.Total, c.total, 1e-9);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(share.Elements[k], c.elements[k], 1e-9) << "element " << k;
  }
}

// ---- The company database ------------------------------------------------------

class FifoReturnsElementTest : public FifoCallFixture {
 protected:
  FifoReturnsElementTest() : FifoCallFixture("fifo-returns-element", true) {}

  void SetUp() override {
    FifoCallFixture::SetUp();
    if (HasFatalFailure()) return;
    WarehouseRow("W1").Put(db());
    DocType("RC", "11", "1").Put(db());
    DocType("SD", "23", "2").Put(db());  // sales delivery
    DocType("RT", "24", "1").Put(db());  // sales return
    for (const auto& [code, kind] : {std::pair{"M1", "1"}, {"M2", "1"}, {"L1", "2"}, {"O1", "4"}, {"S9", "3"}}) {
      ElementCode(code, kind).Put(db());
    }
    ItemRow("P").Kind("3").Unit("").Put(db());
  }

  TestCompanyDb& db() { return inst.Db(); }

  // A sold line of P (LA005 -1) with its cost.
  void SoldLineOf(const std::string& type, const std::string& doc, const std::string& date, double qty, double price,
                  double amount, std::array<double, 4> e) {
    LedgerLine("P")
        .Doc(type, doc)
        .Date(date)
        .Issue(qty)
        .UnitCost(price)
        .Amount(amount)
        .Elements(e[0], e[1], e[2], e[3])
        .Put(db());
  }
  // An element row of a ledger line of P in INVLH (the month's) or INVLI.
  void ElementRowOf(const std::string& table, const std::string& type, const std::string& doc, int dir,
                    const std::string& code, double amount) {
    ElementRow row = table == "INVLH" ? ElementRow(type, doc, "0001", dir, code, amount)
                                      : ElementRow::Earlier(type, doc, "0001", dir, code, amount);
    row.Month("202405").Item("P").Put(db());
  }
  // A return line RT doc of qty on date with an old cost (which the
  // re-costing replaces) and an old element row, returning sale type-sale.
  void ReturnOf(const std::string& doc, const std::string& date, double qty, const std::string& saleType,
                const std::string& sale) {
    LedgerLine("P").Doc("RT", doc).Date(date).Receipt(qty).UnitCost(9).Amount(9).Elements(9).Put(db());
    ElementRowOf("INVLH", "RT", doc, 1, "O1", 9);
    SalesReturnLine("RT", doc).Of(saleType, sale).Put(db());
  }

  // A call of P standing on delivery SD doc (the current Issue), the
  // month's queue filled from the ledger (bank query 35).
  TFifoCostCall& CallOnDelivery(const std::string& doc) {
    TFifoCostCall& c = NewCall("P");
    SetIssue("SD", doc, 0, -1, "", "23", "", {});
    dm.QueryBank->Query(11).ExecSQL();  // the queue emptied
    TKvADOQuery& fill = dm.QueryBank->Query(35);
    fill.Close();
    fill.ParamByName("xItem").SetValue("P");
    fill.ParamByName("xYM").SetValue("202405");
    fill.ParamByName("xYM00").SetValue("20240500");
    fill.ParamByName("xNext00").SetValue("20240600");
    c.QueuedRowCount = fill.ExecSQL();
    return c;
  }

  Variant Cost() {
    Variant result;
    FifoMonthEndCost(dm, "P", "202405", "N", "", "N", "1", "Y", "4", "2", *dm.QueryBank, dm.TmpFiName, dm.TempTransName,
                     dm.TempPriceName, dm.TempAName, dm.TempBName, result);
    return result;
  }

  // LA007|LA012|LA013|LA017|LA018|LA019|LA020 of the return lines.
  Rows ReturnLines() {
    return Select(
        "SELECT LA007, LA012, LA013, LA017, LA018, LA019, LA020 FROM INVLA WHERE LA006 = 'RT' "
        "ORDER BY LA007");
  }
  // LH003|LH007|LH008 of the return lines' element rows.
  Rows ReturnRows() {
    return Select("SELECT LH003, LH007, LH008 FROM INVLH WHERE LH002 = 'RT' AND LH005 = 1 ORDER BY LH003, LH007");
  }
  // FI015|FI009|FI010|FI011|FI012|FI013|FIUpdate of the returns' queue rows.
  Rows ReturnLayers() {
    return Select("SELECT FI015, FI009, FI010, FI011, FI012, FI013, FIUpdate FROM " + dm.TmpFiName +
                  " WHERE FI014 = 'RT' ORDER BY FI015");
  }
  void OnTheFile(const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(inst.DbPath().c_str(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(raw);
    sqlite3_close(raw);
  }
};

// ---- Returns of a delivery of the month ------------------------------------------------

// A delivery of 3 units at 100.00 of kind '1' (LA012 33.33), returned by 1
// and 2 units. The walk goes by layer key (the return's date first):
//   1 unit first: 1 x 33.33 = 33.33 (row 1/3 x 100 = 33.33); the 2 units
//     complete: 100.00 - 33.33 = 66.67, LA012 ROUND(66.67 / 2, 4) = 33.335;
//   2 units first: T = 2 x 33.33 = 66.66, its row 2/3 x 100 = 66.67 takes the
//     kind's difference -0.01; the 1 unit completes: 100.00 - 66.66 = 33.34.
// The queue row inserted last comes first in the table, so a walk in the
// table's order would cost them the other way round.
TEST_F(FifoReturnsElementTest, TheWalkGoesByLayerKeyAndTheReturnThatMakesTheQuantityCompletes) {
  struct Case {
    const char* name;
    const char* oneUnitDate;
    const char* twoUnitDate;
    Rows lines;
    Rows rows;
  } cases[] = {
      {"one unit first",
       "20240511",
       "20240512",
       {"R1|33.33|33.33|33.33|0|0|0", "R2|33.335|66.67|66.67|0|0|0"},
       {"R1|M1|33.33", "R2|M1|66.67"}},
      {"two units first",
       "20240512",
       "20240511",
       {"R1|33.34|33.34|33.34|0|0|0", "R2|33.33|66.66|66.66|0|0|0"},
       {"R1|M1|33.34", "R2|M1|66.66"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* table : {"INVLA", "INVLH", "COPTJ"}) db().Exec(std::string("DELETE FROM ") + table);
    SoldLineOf("SD", "D1", "20240510", 3, 33.33, 100, {100, 0, 0, 0});
    ElementRowOf("INVLH", "SD", "D1", -1, "M1", 100);
    // The later return is written first.
    const bool oneFirst = std::string(c.oneUnitDate) < c.twoUnitDate;
    if (oneFirst) ReturnOf("R2", c.twoUnitDate, 2, "SD", "D1");
    ReturnOf("R1", c.oneUnitDate, 1, "SD", "D1");
    if (!oneFirst) ReturnOf("R2", c.twoUnitDate, 2, "SD", "D1");
    CallOnDelivery("D1").SalesReturnCost();
    EXPECT_EQ(ReturnLines(), c.lines);
    EXPECT_EQ(ReturnRows(), c.rows);
    Rows layers;
    for (const std::string& line : c.lines) {
      // The queue row takes the line's cost: R1|33.33|... -> R1|LA013|LA017..LA020|Y.
      const auto bar = line.find('|');
      const auto price = line.find('|', bar + 1);
      layers.push_back(line.substr(0, bar) + line.substr(price) + "|Y");
    }
    EXPECT_EQ(ReturnLayers(), layers);
  }
}

// A delivery of 3 units with 10.00 of kind '1' (M1 5.00, M2 5.00) and 5.00
// of kind '2' (L1), LA012 5. A return of 1 unit: T = 5.00, E1 = 3.33, E2 =
// 1.67 (no difference between columns). Its rows: M1 1.67, M2 1.67, L1 1.67;
// kind '1' holds 3.34 for a target of 3.33: -0.01 on its largest row, a tie
// of M1 and M2 that goes to the lower code M1 (1.66). Line: 5.00, LA012
// 1.66 + 1.67 + 1.67 = 5.00.
TEST_F(FifoReturnsElementTest, ElementDifferencesGoOnTheKindsLargestRowTheLowerCodeOnATie) {
  SoldLineOf("SD", "D1", "20240510", 3, 5, 15, {10, 5, 0, 0});
  ElementRowOf("INVLH", "SD", "D1", -1, "M2", 5);
  ElementRowOf("INVLH", "SD", "D1", -1, "M1", 5);
  ElementRowOf("INVLH", "SD", "D1", -1, "L1", 5);
  ReturnOf("R1", "20240511", 1, "SD", "D1");
  CallOnDelivery("D1").SalesReturnCost();
  EXPECT_EQ(ReturnRows(), (Rows{"R1|L1|1.67", "R1|M1|1.66", "R1|M2|1.67"}));
  EXPECT_EQ(ReturnLines(), Rows{"R1|5|5|3.33|1.67|0|0"});
  EXPECT_EQ(ReturnLayers(), Rows{"R1|5|3.33|1.67|0|0|Y"});
}

// One return of the whole 3 units takes the delivery's amounts exactly and a
// copy of each of its element rows (M1 60.01, L1 40.00, O1 0.03, S9 0.02):
// LA013 100.06, LA012 20.0033 + 13.3333 + 0.01 + 0.0067 = 33.3533. The
// delivery's zero row (M2 0) is not copied.
TEST_F(FifoReturnsElementTest, AReturnOfTheWholeQuantityTakesTheDeliveryExactly) {
  SoldLineOf("SD", "D1", "20240510", 3, 33.3533, 100.06, {60.01, 40, 0.03, 0.02});
  ElementRowOf("INVLH", "SD", "D1", -1, "M1", 60.01);
  ElementRowOf("INVLH", "SD", "D1", -1, "M2", 0);
  ElementRowOf("INVLH", "SD", "D1", -1, "L1", 40);
  ElementRowOf("INVLH", "SD", "D1", -1, "O1", 0.03);
  ElementRowOf("INVLH", "SD", "D1", -1, "S9", 0.02);
  ReturnOf("R1", "20240511", 3, "SD", "D1");
  CallOnDelivery("D1").SalesReturnCost();
  EXPECT_EQ(ReturnRows(), (Rows{"R1|L1|40", "R1|M1|60.01", "R1|O1|0.03", "R1|S9|0.02"}));
  EXPECT_EQ(ReturnLines(), Rows{"R1|33.3533|100.06|60.01|40|0.03|0.02"});
  EXPECT_EQ(ReturnLayers(), Rows{"R1|100.06|60.01|40|0.03|0.02|Y"});
}

// Returns of 1, 2 and 1 units of a delivery of 3 at 100.00 (kind '1'): R1
// 33.33 by proportion, R2 completes with 66.67, and R3, read after the
// completing return, is priced by proportion too (33.33), not left at 0.
TEST_F(FifoReturnsElementTest, ReturnsBeyondTheDeliveryArePricedInProportion) {
  SoldLineOf("SD", "D1", "20240510", 3, 33.33, 100, {100, 0, 0, 0});
  ElementRowOf("INVLH", "SD", "D1", -1, "M1", 100);
  ReturnOf("R1", "20240511", 1, "SD", "D1");
  ReturnOf("R2", "20240512", 2, "SD", "D1");
  ReturnOf("R3", "20240513", 1, "SD", "D1");
  CallOnDelivery("D1").SalesReturnCost();
  EXPECT_EQ(ReturnLines(),
            (Rows{"R1|33.33|33.33|33.33|0|0|0", "R2|33.335|66.67|66.67|0|0|0", "R3|33.33|33.33|33.33|0|0|0"}));
  EXPECT_EQ(ReturnRows(), (Rows{"R1|M1|33.33", "R2|M1|66.67", "R3|M1|33.33"}));
  EXPECT_EQ(ReturnLayers(), (Rows{"R1|33.33|33.33|0|0|0|Y", "R2|66.67|66.67|0|0|0|Y", "R3|33.33|33.33|0|0|0|Y"}));
}

// A delivery of 3 units: M1 90.00, L1 0.01 (LA013 90.01, LA012 30.0033).
// R1 of 1 unit: T = 30.00, E1 = 30.00, E2 = 0.00; its L1 row 0.01 / 3 =
// 0.00. R2 of 2 units completes: M1 90.00 - 30.00 = 60.00 and L1 0.01 - 0 =
// 0.01 (the code whose earlier amount was 0 is not lost): 60.01, and the
// two returns add up to the delivery.
TEST_F(FifoReturnsElementTest, TheCompletingReturnTakesEveryCodeOfTheDelivery) {
  SoldLineOf("SD", "D1", "20240510", 3, 30.0033, 90.01, {90, 0.01, 0, 0});
  ElementRowOf("INVLH", "SD", "D1", -1, "M1", 90);
  ElementRowOf("INVLH", "SD", "D1", -1, "L1", 0.01);
  ReturnOf("R1", "20240511", 1, "SD", "D1");
  ReturnOf("R2", "20240512", 2, "SD", "D1");
  CallOnDelivery("D1").SalesReturnCost();
  EXPECT_EQ(ReturnRows(), (Rows{"R1|L1|0", "R1|M1|30", "R2|L1|0.01", "R2|M1|60"}));
  EXPECT_EQ(ReturnLines(), (Rows{"R1|30|30|30|0|0|0", "R2|30.005|60.01|60|0.01|0|0"}));
  EXPECT_EQ(Select("SELECT SUM(LA013) FROM INVLA WHERE LA006 = 'RT'"), Rows{"90.01"});
}

// Zero quantities divide nothing: a delivery of 0 units (amount 5.00 on
// M1) gives its 1-unit return 0 on every row and column; a return of 0
// units of a 3-unit delivery gets 0 with a unit cost of 0.
TEST_F(FifoReturnsElementTest, ZeroQuantitiesGiveZeroCostsWithoutDividing) {
  SoldLineOf("SD", "D1", "20240510", 0, 0, 5, {5, 0, 0, 0});
  ElementRowOf("INVLH", "SD", "D1", -1, "M1", 5);
  ReturnOf("R1", "20240511", 1, "SD", "D1");
  SoldLineOf("SD", "D2", "20240510", 3, 5, 15, {15, 0, 0, 0});
  ElementRowOf("INVLH", "SD", "D2", -1, "M1", 15);
  ReturnOf("R2", "20240512", 0, "SD", "D2");
  CallOnDelivery("D1").SalesReturnCost();
  CallOnDelivery("D2").SalesReturnCost();
  EXPECT_EQ(ReturnLines(), (Rows{"R1|0|0|0|0|0|0", "R2|0|0|0|0|0|0"}));
  EXPECT_EQ(ReturnRows(), (Rows{"R1|M1|0", "R2|M1|0"}));
}

// Through the month's costing: a receipt of 3 units worth 100.00 (M1), a
// delivery of the 3 on 10 May (it takes the 100.00 with its element row)
// and its returns of 1 (11 May) and 2 units (12 May): R1 33.33, R2
// completes with 66.67; their layers go into INVLF with those amounts. A
// second run leaves the same rows.
TEST_F(FifoReturnsElementTest, TheMonthsCostingRecostsTheReturnsOfItsDeliveries) {
  LedgerLine("P").Doc("RC", "C1").Date("20240505").Receipt(3).UnitCost(33.3333).Amount(100).Elements(100).Put(db());
  ElementRowOf("INVLH", "RC", "C1", 1, "M1", 100);
  LedgerLine("P").Doc("SD", "D1").Date("20240510").Issue(3).Put(db());
  ReturnOf("R1", "20240511", 1, "SD", "D1");
  ReturnOf("R2", "20240512", 2, "SD", "D1");
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const Variant r = Cost();
    ASSERT_EQ(r[0].AsString(), "Y") << r[1].AsString();
    EXPECT_EQ(Select("SELECT LA013, LA017 FROM INVLA WHERE LA007 = 'D1'"), Rows{"100|100"});
    EXPECT_EQ(ReturnLines(), (Rows{"R1|33.33|33.33|33.33|0|0|0", "R2|33.335|66.67|66.67|0|0|0"}));
    EXPECT_EQ(ReturnRows(), (Rows{"R1|M1|33.33", "R2|M1|66.67"}));
    EXPECT_EQ(Select("SELECT LF015, LF008, LF009, LF010 FROM INVLF WHERE LF014 = 'RT' ORDER BY LF015"),
              (Rows{"R1|1|33.33|33.33", "R2|2|66.67|66.67"}));
  }
}

// The returns name a delivery without a ledger line: they keep their cost,
// their element rows and queue amounts, and the run log and the trace say
// so, naming the item and the delivery.
TEST_F(FifoReturnsElementTest, AMissingDeliveryLineLeavesTheReturnsAndIsReported) {
  ReturnOf("R1", "20240511", 1, "SD", "D9");
  CallOnDelivery("D9").SalesReturnCost();
  EXPECT_EQ(ReturnLines(), Rows{"R1|9|9|9|0|0|0"});
  EXPECT_EQ(ReturnRows(), Rows{"R1|O1|9"});
  EXPECT_EQ(ReturnLayers(), Rows{"R1|9|9|0|0|0|null"});
  const std::string text =
      "FIFO item P: the delivery SD-D9-0001 has no ledger line (INVLA, LA005 -1); its returns of "
      "202405 keep their cost";
  EXPECT_NE(RunLogText().find(text), std::string::npos) << RunLogText();
  const std::vector<std::string> traces = inst.TraceFiles();
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_NE(ReadTextFile(inst.ServerDir() + "/Log/" + traces[0]).find(text), std::string::npos);
}

// A failing statement raises, naming the item, the return and delivery, the
// step and the database's error.
TEST_F(FifoReturnsElementTest, AFailedStatementRaisesNamingItemReturnAndStep) {
  SoldLineOf("SD", "D1", "20240510", 3, 33.33, 100, {100, 0, 0, 0});
  ElementRowOf("INVLH", "SD", "D1", -1, "M1", 100);
  ReturnOf("R1", "20240511", 1, "SD", "D1");
  TFifoCostCall& c = CallOnDelivery("D1");
  OnTheFile("ALTER TABLE ACMMD RENAME TO ACMMD_X");
  try {
    c.SalesReturnCost();
    ADD_FAILURE() << "no raise";
  } catch (const std::runtime_error& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find("item P"), std::string::npos) << text;
    EXPECT_NE(text.find("return RT-R1-0001 of delivery SD-D1-0001"), std::string::npos) << text;
    EXPECT_NE(text.find("the element sums per kind failed"), std::string::npos) << text;
    EXPECT_NE(text.find("ACMMD"), std::string::npos) << text;
  }
  OnTheFile("ALTER TABLE ACMMD_X RENAME TO ACMMD");
}

// ---- Returns of earlier sales (Step 3a) -------------------------------------------------

// April's sales, returned in May, costed through FifoMonthEndCost twice:
//   S1 3 units, 100.01 (M1 60.01, L1 40.00), returned whole by R1: the
//     amounts unrounded, a copy of the INVLI rows; LA012 20.0033 + 13.3333;
//   S2 3 units at 33.3333, 100.00 (kind '1' 50.00: M1 25, M2 25; kind '2'
//     50.00: L1), returned by 1 unit (R2): T = 33.33, E1 = E2 = 16.67, D =
//     -0.01 on E1 (the earlier column of a tie): 16.66 / 16.67. Rows from
//     INVLI: M1 8.33, M2 8.33, L1 16.67; kind '1' matches 16.66. LA012
//     8.33 + 8.33 + 16.67 = 33.33.
// The old element rows of the returns are replaced; the second run leaves
// the same.
TEST_F(FifoReturnsElementTest, ReturnsOfEarlierSalesTakeTheSaleWithItsElementRows) {
  SoldLineOf("SD", "S1", "20240420", 3, 33.3367, 100.01, {60.01, 40, 0, 0});
  ElementRowOf("INVLI", "SD", "S1", -1, "M1", 60.01);
  ElementRowOf("INVLI", "SD", "S1", -1, "L1", 40);
  SoldLineOf("SD", "S2", "20240421", 3, 33.3333, 100, {50, 50, 0, 0});
  ElementRowOf("INVLI", "SD", "S2", -1, "M1", 25);
  ElementRowOf("INVLI", "SD", "S2", -1, "M2", 25);
  ElementRowOf("INVLI", "SD", "S2", -1, "L1", 50);
  ElementRowOf("INVLI", "SD", "S2", -1, "O1", 0);  // a zero row gives none
  ReturnOf("R1", "20240510", 3, "SD", "S1");
  ReturnOf("R2", "20240511", 1, "SD", "S2");
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const Variant r = Cost();
    ASSERT_EQ(r[0].AsString(), "Y") << r[1].AsString();
    EXPECT_EQ(ReturnLines(), (Rows{"R1|33.3366|100.01|60.01|40|0|0", "R2|33.33|33.33|16.66|16.67|0|0"}));
    EXPECT_EQ(ReturnRows(), (Rows{"R1|L1|40", "R1|M1|60.01", "R2|L1|16.67", "R2|M1|8.33", "R2|M2|8.33"}));
    EXPECT_EQ(Select("SELECT LF015, LF009, LF010, LF011 FROM INVLF WHERE LF014 = 'RT' ORDER BY LF015"),
              (Rows{"R1|100.01|60.01|40", "R2|33.33|16.66|16.67"}));
  }
}

// A partial return whose element rows do not meet their kind's target:
// S1 3 units at 5, 15.00 (kind '1' 10.00: M1 5.00, M2 5.00; kind '2' L1
// 5.00), returned by 1: targets E1 3.33, E2 1.67; rows M1 1.67, M2 1.67, L1
// 1.67; kind '1' -0.01 on the tie of M1 and M2, to the lower code M1.
TEST_F(FifoReturnsElementTest, AnEarlierSalesKindDifferenceGoesOnTheLowerCodeOfATie) {
  SoldLineOf("SD", "S1", "20240420", 3, 5, 15, {10, 5, 0, 0});
  ElementRowOf("INVLI", "SD", "S1", -1, "M2", 5);
  ElementRowOf("INVLI", "SD", "S1", -1, "M1", 5);
  ElementRowOf("INVLI", "SD", "S1", -1, "L1", 5);
  ReturnOf("R1", "20240510", 1, "SD", "S1");
  const Variant r = Cost();
  ASSERT_EQ(r[0].AsString(), "Y") << r[1].AsString();
  EXPECT_EQ(ReturnRows(), (Rows{"R1|L1|1.67", "R1|M1|1.66", "R1|M2|1.67"}));
  EXPECT_EQ(ReturnLines(), Rows{"R1|5|5|3.33|1.67|0|0"});
}

// ---- A kind without element rows, in both re-costings -----------------------------------

// A sold line whose element rows do not cover one of its kinds: 3 units,
// 15.00 (kind '1' 10.00, kind '2' 5.00), but only the row M1 10.00. A return
// of 1 unit: T = 5.00, E1 = 3.33, E2 = 1.67 (no difference between
// columns); its rows from the sale's: M1 ROUND(1/3 x 10) = 3.33, which meets
// kind '1'. Kind '2' has a target of 1.67 and no row: a row of its first
// code takes it, L0 (the lowest code of the kind, put in after L1), as the
// element split of a take does. The return line adds up to its queue row:
// LA013 5, LA017 3.33, LA018 1.67, LA012 3.33 + 1.67 = 5. Without a code of
// kind '2' the return is an error of the item naming return and kind.
struct UncoveredReturnCase {
  const char* name;
  bool earlierSale;  // Step 3a through the month's costing; else the delivery's returns
};

void PrintTo(const UncoveredReturnCase& c, std::ostream* os) { *os << c.name; }

class FifoReturnUncoveredKindTest : public FifoReturnsElementTest,
                                    public ::testing::WithParamInterface<UncoveredReturnCase> {
 protected:
  // The sale, its one element row and its return of 1 unit.
  void SaleAndReturn() {
    const bool earlier = GetParam().earlierSale;
    const char* sale = earlier ? "S1" : "D1";
    SoldLineOf("SD", sale, earlier ? "20240420" : "20240510", 3, 5, 15, {10, 5, 0, 0});
    ElementRowOf(earlier ? "INVLI" : "INVLH", "SD", sale, -1, "M1", 10);
    ReturnOf("R1", "20240511", 1, "SD", sale);
  }
  // Re-costs the return; the error's text, empty when none.
  std::string Recost() {
    if (GetParam().earlierSale) {
      const Variant r = Cost();
      return r[0].AsString() == "Y" ? std::string() : r[1].AsString();
    }
    try {
      CallOnDelivery("D1").SalesReturnCost();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return std::string();
  }
};

TEST_P(FifoReturnUncoveredKindTest, AKindWithoutRowsGoesOntoItsFirstCode) {
  ElementCode("L0", "2").Put(db());
  SaleAndReturn();
  ASSERT_EQ(Recost(), "");
  EXPECT_EQ(ReturnRows(), (Rows{"R1|L0|1.67", "R1|M1|3.33"}));
  EXPECT_EQ(ReturnLines(), Rows{"R1|5|5|3.33|1.67|0|0"});
  const Rows layer =
      GetParam().earlierSale
          ? Select("SELECT LF015, LF009, LF010, LF011, LF012, LF013 FROM INVLF WHERE LF014 = 'RT'")
          : Select("SELECT FI015, FI009, FI010, FI011, FI012, FI013 FROM " + dm.TmpFiName + " WHERE FI014 = 'RT'");
  EXPECT_EQ(layer, Rows{"R1|5|3.33|1.67|0|0"}) << "the queue row holds what the line holds";
}

TEST_P(FifoReturnUncoveredKindTest, AKindWithoutAnyCodeIsAnErrorOfTheItem) {
  db().Exec("DELETE FROM ACMMD WHERE MD003 = '2'");
  SaleAndReturn();
  const std::string error = Recost();
  for (const char* part : {"item P", "RT-R1-0001",
                           "the return line carries 1.67 of element kind '2', but the cost elements (ACMMD) have no "
                           "code of that kind"}) {
    EXPECT_TRUE(Holds(error, part)) << part << " in " << error;
  }
  if (GetParam().earlierSale) {
    EXPECT_EQ(ReturnLines(), Rows{"R1|9|9|9|0|0|0"}) << "rolled back";
  }
}

INSTANTIATE_TEST_SUITE_P(Routes, FifoReturnUncoveredKindTest,
                         ::testing::Values(UncoveredReturnCase{"EarlierSale", true},
                                           UncoveredReturnCase{"DeliveryOfTheMonth", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A failing statement of Step 3a is an error of the item: "N" with
// "Error: " and the step, everything rolled back.
TEST_F(FifoReturnsElementTest, AFailedStatementOfStepThreeARollsTheItemBack) {
  SoldLineOf("SD", "S1", "20240420", 3, 5, 15, {15, 0, 0, 0});
  ElementRowOf("INVLI", "SD", "S1", -1, "M1", 15);
  ReturnOf("R1", "20240510", 1, "SD", "S1");
  OnTheFile("ALTER TABLE INVLI RENAME TO INVLI_X");
  const Variant r = Cost();
  OnTheFile("ALTER TABLE INVLI_X RENAME TO INVLI");
  EXPECT_EQ(r[0].AsString(), "N");
  const std::string log = r[1].AsString();
  EXPECT_NE(log.find("Error: FIFO return of an earlier sale RT-R1-0001 (sale SD-S1-0001, Step 3a) of item P: the "
                     "return line's element rows from the sale's (INVLI) failed: "),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("INVLI"), std::string::npos) << log;
  EXPECT_EQ(ReturnLines(), Rows{"R1|9|9|9|0|0|0"}) << "rolled back";
  EXPECT_EQ(ReturnRows(), Rows{"R1|O1|9"}) << "rolled back";
}

}  // namespace
