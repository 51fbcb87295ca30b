// The edition 7 FIFO month-end costing of one item on a real company
// database: the unrounded takes, the no-cost issue, the categories counted
// by the sign of LA005, the returns re-costed with the 3-place rounding,
// the shortage, the re-run, the carry-forward switch, the per-lot transfer
// lines and the run's own receipt queue.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "costing7/LibTally.h"
#include "costing7/TdmMcost7.h"
#include "tests/costing/CompanyRows.h"
#include "tests/costing/CostingTestSetup.h"

using namespace mcost;

namespace {

using Rows = std::vector<std::string>;

class Fifo7MonthEndCostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConnectToCompanyDb(dm, db.Path());
    dm.DatabaseName = "CO01";
    WarehouseRow("W1").Put(db);
    DocType("RC", "11", "1").Put(db);  // receipt
    DocType("S1", "23", "2").Put(db);  // sales delivery, takes cost
    DocType("RT", "24", "1").Put(db);  // sales return
    DocType("N1", "11", "3").Put(db);  // issue without cost
    DocType("AD", "58", "3").Put(db);  // adjustment: counts by LA005
    DocType("TR", "12", "").Put(db);   // transfer outside costing
    ItemRow("P1").Kind("3").Unit("").Put(db);
  }

  Variant Cost(const std::string& item = "P1", const std::string& lot = "", const std::string& flagB = "Y",
               const std::string& sys024 = "1") {
    Variant r;
    FifoMonthEndCost(dm, item, "202405", "Y", lot, flagB, sys024, r);
    EXPECT_FALSE(dm.dbBatch->InTransaction()) << "every way out ends the call's transaction";
    return r;
  }
  Rows Committed(const std::string& sql) { return RowTexts(db, sql); }
  std::string One(const std::string& sql) {
    const Rows rows = Committed(sql);
    return rows.empty() ? "none" : rows[0];
  }

  TestCompanyDb db{"fifo7-month-end"};
  TdmMcost7 dm;
};

// Receipt 9 units worth 100.00 (90 + 10), delivery of 3: the take is
// unrounded, 100 x 3 / 9 = 33.333333..., stored 33.33 in LG018 and LA013
// (edition 9 rounds each element to the amount decimals first: 30 + 3.33).
// The unit cost LA012 = 33.333333... / 3 = 11.11111111 (8 places). The
// layer keeps 6 units and 100 - 33.33 = 66.67; Step 6: 66.67 / 6.
TEST_F(Fifo7MonthEndCostTest, ACostTakingIssueTakesUnroundedAmountsAndWritesItsWriteOffRow) {
  LedgerLine("P1").Doc("RC", "R1").Date("20240502").Receipt(9).Amount(100).Elements(90, 10).Put(db);
  LedgerLine("P1").Doc("S1", "D1").Date("20240510").Issue(3).Put(db);
  const Variant r = Cost();
  ASSERT_EQ(r[0].AsString(), "Y") << r[1].AsString();
  EXPECT_EQ(Committed("SELECT LG009, LG012, LG013, LG017, LG018 FROM INVLG WHERE LG001='P1'"),
            Rows{"20240502         0001|RC|R1|3|33.33"});
  EXPECT_EQ(One("SELECT LA012, LA013, LA017, LA018 FROM INVLA WHERE LA007='D1'"), "11.11111111|33.33|30|3.33");
  EXPECT_EQ(One("SELECT LF008, LF009, LF010, LF011 FROM INVLF WHERE LF002='202405'"), "6|66.67|60|6.67");
  EXPECT_NEAR(r[2].AsDouble() + r[3].AsDouble(), 66.67 / 6, 1e-9);
  // Carried into June: 6 units and 66.67 as opening values.
  EXPECT_EQ(One("SELECT LF003, LF004, LF020, LF021 FROM INVLF WHERE LF002='202406'"), "6|66.67|60|6.67");
}

// A no-cost issue (MQ062 '3') of 2 units and 20 removes both from the layer
// and keeps its own cost; an adjustment of category '58' counts by LA005:
// -1 is an issue (its type's MQ062 '3': no cost), +1 a receipt.
TEST_F(Fifo7MonthEndCostTest, NoCostIssuesAndSignCountedCategoriesConsumeWithoutTakingCost) {
  LedgerLine("P1").Doc("RC", "R1").Date("20240502").Receipt(10).Amount(100).Elements(100).Put(db);
  LedgerLine("P1").Doc("N1", "N1").Date("20240505").Issue(2).Amount(20).Elements(20).Put(db);
  LedgerLine("P1").Doc("AD", "A1").Date("20240506").Issue(1).Amount(7).Elements(7).Put(db);
  LedgerLine("P1").Doc("AD", "A2").Date("20240507").Receipt(4).Amount(44).Elements(44).Put(db);
  const Variant r = Cost();
  ASSERT_EQ(r[0].AsString(), "Y") << r[1].AsString();
  // Layer R1: 10 - 2 - 1 = 7 units, 100 - 20 - 7 = 73; A2 a new layer of 4 and 44.
  EXPECT_EQ(Committed("SELECT LF005, LF008, LF009 FROM INVLF WHERE LF002='202405' ORDER BY LF005"),
            (Rows{"20240502         0001|7|73", "20240507         0001|4|44"}));
  EXPECT_EQ(One("SELECT LA013 FROM INVLA WHERE LA007='N1'"), "20");
  EXPECT_EQ(One("SELECT LA013 FROM INVLA WHERE LA007='A1'"), "7");
  EXPECT_EQ(One("SELECT COUNT(*) FROM INVLG WHERE LG001='P1'"), "2");
}

// A return (RT R9) of a sale of April: 1 unit at the sale's unit cost 10.001
// with elements in the sale's proportions 7 : 3 of 30.003 (3 units):
// FI009 10.00 (2 places), elements 7 x 10.001 / 30.003 x 30.003 / 3 ... =
// 7.0007 -> 7.00 and 3.0003 -> 3.00; difference 0. The line: LA013 = 10.001
// x 1 stored 10.00, elements 7.00, 3.00. With the sale of 3 units worth
// 30.00 in elements 10.005 / 19.995 the stored elements are 3.34 and 6.67
// (3.335 and 6.665 rounded) against 10.00: -0.01 goes onto LA018 (6.66),
// the largest.
TEST_F(Fifo7MonthEndCostTest, AReturnOfAnEarlierSaleTakesTheSaleCostWithTheRoundingOnTheLargestElement) {
  LedgerLine("P1").Doc("S1", "D0").Date("20240420").Issue(3).UnitCost(10).Amount(30).Elements(10.005, 19.995).Put(db);
  LedgerLine("P1").Doc("RT", "R9").Date("20240503").Receipt(1).Amount(1).Elements(1).Put(db);
  SalesReturnLine("RT", "R9").Of("S1", "D0").Put(db);
  const Variant r = Cost();
  ASSERT_EQ(r[0].AsString(), "Y") << r[1].AsString();
  EXPECT_EQ(One("SELECT LA012, LA013, LA017, LA018 FROM INVLA WHERE LA007='R9'"), "10|10|3.34|6.66");
  EXPECT_EQ(One("SELECT LF009, LF010, LF011 FROM INVLF WHERE LF002='202405'"), "10|3.34|6.66");
}

// A return of a delivery of the same month is re-costed when the delivery is
// written off: delivery 2 of the layer 6 units worth 10.00 takes 10 x 2 / 6
// = 3.333333..., stored 3.33, a unit cost of 1.666666...; the return of 1
// unit (queued at its own 1.00) takes 1.67 on its line and its queue row.
TEST_F(Fifo7MonthEndCostTest, AReturnOfASaleOfTheMonthIsRecostedAtTheDelivery) {
  LedgerLine("P1").Doc("RC", "R1").Date("20240501").Receipt(6).Amount(10).Elements(10).Put(db);
  LedgerLine("P1").Doc("S1", "D1").Date("20240502").Issue(2).Put(db);
  LedgerLine("P1").Doc("RT", "R9").Date("20240520").Receipt(1).Amount(1).Elements(1).Put(db);
  SalesReturnLine("RT", "R9").Of("S1", "D1").Put(db);
  const Variant r = Cost();
  ASSERT_EQ(r[0].AsString(), "Y") << r[1].AsString();
  EXPECT_EQ(One("SELECT LA013 FROM INVLA WHERE LA007='D1'"), "3.33");
  EXPECT_EQ(One("SELECT LA012, LA013, LA017 FROM INVLA WHERE LA007='R9'"), "1.66666667|1.67|1.67");
  EXPECT_EQ(One("SELECT LF009, LF010 FROM INVLF WHERE LF005 LIKE '20240520%' AND LF002='202405'"), "1.67|1.67");
}

// 5 units in, 3 then 4 out: the second issue is short by 2. Status "E",
// Error41, the shortage row, the first issue kept; a re-run gives the same.
TEST_F(Fifo7MonthEndCostTest, AShortageStopsTheItemAndKeepsTheEarlierIssues) {
  LedgerLine("P1").Doc("RC", "R1").Date("20240501").Receipt(5).Amount(50).Elements(50).Put(db);
  LedgerLine("P1").Doc("S1", "D1").Date("20240502").Issue(3).Put(db);
  LedgerLine("P1").Doc("S1", "D2").Date("20240503").Issue(4).Put(db);
  for (int run = 0; run < 2; ++run) {
    const Variant r = Cost();
    EXPECT_EQ(r[0].AsString(), "E");
    EXPECT_TRUE(Holds(r[1].AsString(), "Error41")) << r[1].AsString();
    EXPECT_EQ(One("SELECT LA013 FROM INVLA WHERE LA007='D1'"), "30");
    EXPECT_EQ(Committed("SELECT LG004, LG005, LG009, LG017, LG019 FROM INVLG ORDER BY LG005, LG009"),
              (Rows{"S1|D1|20240501         0001|3|",
                    "S1|D2|00000000|0|所有入库队列核销完毕,本笔出库无法完成核销,未核销数量:[2.00]",
                    "S1|D2|20240501         0001|2|"}));
  }
}

// Costing twice gives the same layers; FlagB "N" writes no June layer.
TEST_F(Fifo7MonthEndCostTest, ARerunGivesTheSameLayersAndFlagBOtherThanYCarriesNothing) {
  FifoLayer("P1", "202405", "20240420         0001").Opening(4, 40).OpeningElements(40).Received("20240420").Put(db);
  LedgerLine("P1").Doc("RC", "R1").Date("20240502").Receipt(5).Amount(60).Elements(60).Put(db);
  LedgerLine("P1").Doc("S1", "D1").Date("20240510").Issue(6).Put(db);
  ASSERT_EQ(Cost()[0].AsString(), "Y");
  const Rows first = Committed("SELECT LF002, LF005, LF003, LF004, LF008, LF009 FROM INVLF ORDER BY LF002, LF005");
  // 4 x 10 + 2 x 12 = 64 for the issue; left 3 x 12 = 36.
  EXPECT_EQ(One("SELECT LA013 FROM INVLA WHERE LA007='D1'"), "64");
  ASSERT_EQ(Cost()[0].AsString(), "Y");
  EXPECT_EQ(Committed("SELECT LF002, LF005, LF003, LF004, LF008, LF009 FROM INVLF ORDER BY LF002, LF005"), first);
  EXPECT_EQ(One("SELECT COUNT(*) FROM INVLG"), "2");
  ASSERT_EQ(Cost("P1", "", "N")[0].AsString(), "Y");
  EXPECT_EQ(One("SELECT COUNT(*) FROM INVLF WHERE LF002='202406'"), "0");
}

// A per-lot item without a cost-taking issue: each transfer line takes its
// own lot's layer average (L1 30 / 3 = 10, L2 50 / 2 = 25), not the first
// lot's.
TEST_F(Fifo7MonthEndCostTest, AMultiLotTransferIsPricedFromEachLotsOwnLayers) {
  ItemRow("P4").Kind("4").Unit("").Put(db);
  LedgerLine("P4").Doc("RC", "R1").Date("20240502").Receipt(3).Amount(30).Elements(30).Lot("L1").Put(db);
  LedgerLine("P4").Doc("RC", "R2").Date("20240503").Receipt(2).Amount(50).Elements(50).Lot("L2").Put(db);
  LedgerLine("P4").Doc("TR", "T1").Date("20240510").Issue(1).Lot("L1").IssueType("4").Code("N").Put(db);
  LedgerLine("P4").Doc("TR", "T2").Date("20240510").Issue(1).Lot("L2").IssueType("4").Code("N").Put(db);
  ASSERT_EQ(Cost("P4", "L1")[0].AsString(), "Y");
  const Variant second = Cost("P4", "L2");
  ASSERT_EQ(second[0].AsString(), "Y") << second[1].AsString();
  EXPECT_EQ(Committed("SELECT LA007, LA012, LA013 FROM INVLA WHERE LA006='TR' ORDER BY LA007"),
            (Rows{"T1|10|10", "T2|25|25"}));
}

// The queue is the connection's own: a second run's connection sees no
// ##TMPFI of the first (each costs its own item).
TEST_F(Fifo7MonthEndCostTest, TheReceiptQueueIsPrivateToTheRun) {
  LedgerLine("P1").Doc("RC", "R1").Date("20240502").Receipt(2).Amount(20).Elements(20).Put(db);
  ASSERT_EQ(Cost()[0].AsString(), "Y");
  TdmMcost7 other;
  ConnectToCompanyDb(other, db.Path());
  TKvADOQuery q;
  q.SetConnection(other.dbBatch);
  q.SQL().SetText("SELECT COUNT(*) FROM ##TMPFI");
  EXPECT_THROW(q.Open(), std::exception) << "the other connection has no queue";
  TKvADOQuery mine;
  mine.SetConnection(dm.dbBatch);
  mine.SQL().SetText("SELECT COUNT(*) AS N FROM ##TMPFI");
  mine.Open();
  EXPECT_EQ(mine.Fields(0).AsInteger(), 1);
}

// Packing units: 12 small units to the box (MD003 12, MD004 1). The opening
// layer of 3.006 stored (3 boxes and 6 small units, 3.5 boxes) worth 70.00
// gives an issue of 1 box 70 x 1 / 3.5 = 20.00 and keeps 2.006 stored
// (2.5 boxes) and 50.00: ending unit cost 50 / 2.5 = 20. With SYS024 "1"
// the quantities count as stored: 70 x 1 / 3.006 = 23.2868... (23.29
// stored), 46.71 left over 2.006 units = 23.2851...
TEST_F(Fifo7MonthEndCostTest, WithPackingUnitsTheTakesAndTheEndingUnitCostsCountConvertedQuantities) {
  ItemRow("U1").Kind("3").Unit("BOX").Put(db);
  db.Insert("INVMD", {{"MD001", "U1"}, {"MD002", "BOX"}, {"MD003", 12}, {"MD004", 1}});
  struct Case {
    const char* sys024;
    const char* take;   // LG017, LG018 of the issue
    const char* layer;  // LF008, LF009 after it
    double cost;        // the ending unit cost of the first element
  } cases[] = {{"2", "1|20", "2.006|50", 50 / 2.5}, {"1", "1|23.29", "2.006|46.71", 46.71 / 2.006}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sys024);
    db.Exec("DELETE FROM INVLF");
    db.Exec("DELETE FROM INVLA");
    FifoLayer("U1", "202405", "20240420         0001")
        .Opening(3.006, 70)
        .OpeningElements(70)
        .Received("20240420")
        .Put(db);
    LedgerLine("U1").Doc("S1", "D1").Date("20240510").Issue(1).Put(db);
    const Variant r = Cost("U1", "", "N", c.sys024);
    ASSERT_EQ(r[0].AsString(), "Y") << r[1].AsString();
    EXPECT_EQ(One("SELECT LG017, LG018 FROM INVLG WHERE LG005='D1'"), c.take);
    EXPECT_EQ(One("SELECT LF008, LF009 FROM INVLF WHERE LF002='202405'"), c.layer);
    EXPECT_NEAR(r[2].AsDouble(), c.cost, 1e-9);
  }
}

// With packing units the delivery's unit cost is per box: 1 box of the
// layer 3.006 (3.5 boxes) worth 70.00 costs 70 x 1 / 3.5 = 20.00. Its
// return of 0.006 stored (6 small units, half a box) takes 20 x 0.5 =
// 10.00 on its line and its layer (as stored, 20 x 0.006 would be 0.12).
TEST_F(Fifo7MonthEndCostTest, WithPackingUnitsAReturnIsPricedPerConvertedUnit) {
  ItemRow("U1").Kind("3").Unit("BOX").Put(db);
  db.Insert("INVMD", {{"MD001", "U1"}, {"MD002", "BOX"}, {"MD003", 12}, {"MD004", 1}});
  FifoLayer("U1", "202405", "20240420         0001")
      .Opening(3.006, 70)
      .OpeningElements(70)
      .Received("20240420")
      .Put(db);
  LedgerLine("U1").Doc("S1", "D1").Date("20240510").Issue(1).Put(db);
  LedgerLine("U1").Doc("RT", "R9").Date("20240520").Receipt(0.006).Amount(1).Elements(1).Put(db);
  SalesReturnLine("RT", "R9").Of("S1", "D1").Put(db);
  const Variant r = Cost("U1", "", "N", "2");
  ASSERT_EQ(r[0].AsString(), "Y") << r[1].AsString();
  EXPECT_EQ(One("SELECT LA012, LA013 FROM INVLA WHERE LA007='D1'"), "20|20");
  EXPECT_EQ(One("SELECT LA012, LA013, LA017 FROM INVLA WHERE LA007='R9'"), "20|10|10");
  EXPECT_EQ(One("SELECT LF008, LF009, LF010 FROM INVLF WHERE LF014='RT'"), "0.006|10|10");
}

// Layer A holds no quantity but 5.00 of its amounts (its element sum is not
// 0): the delivery of 2 passes it by in quantity and takes the 5.00 whole
// with quantity 0, then 2 of layer B's 4 units worth 40: 40 x 2 / 4 = 20.
// Cost 5 + 20 = 25, unit cost 25 / 2 = 12.5; A is left with nothing.
TEST_F(Fifo7MonthEndCostTest, ALayerWithoutQuantityButWithAnAmountLeftIsTakenWholeByTheNextIssue) {
  FifoLayer("P1", "202405", "20240410         0001").Opening(0, 5).OpeningElements(5).Received("20240410").Put(db);
  FifoLayer("P1", "202405", "20240420         0001").Opening(4, 40).OpeningElements(40).Received("20240420").Put(db);
  LedgerLine("P1").Doc("S1", "D1").Date("20240510").Issue(2).Put(db);
  const Variant r = Cost();
  ASSERT_EQ(r[0].AsString(), "Y") << r[1].AsString();
  EXPECT_EQ(Committed("SELECT LG009, LG017, LG018 FROM INVLG ORDER BY LG009"),
            (Rows{"20240410         0001|0|5", "20240420         0001|2|20"}));
  EXPECT_EQ(One("SELECT LA012, LA013 FROM INVLA WHERE LA007='D1'"), "12.5|25");
  EXPECT_EQ(Committed("SELECT LF005, LF008, LF009 FROM INVLF WHERE LF002='202405' ORDER BY LF005"),
            (Rows{"20240410         0001|0|0", "20240420         0001|2|20"}));
}

// A no-cost issue of 2 units and 30.00 against A (2 units, 10.00), B (5
// units, 50.00) and C (1 unit, 10.00): A gives 2 units and 10.00, so the
// quantity is written off with 20.00 still open; B gives quantity 0 and
// 20.00; then both are written off and C gets no write-off row. Left: A
// 0 and 0, B 5 and 30, C 1 and 10; the issue keeps its own 30.00.
TEST_F(Fifo7MonthEndCostTest, ANoCostIssueWhoseQuantityIsWrittenOffFirstKeepsTakingItsAmounts) {
  const struct {
    const char *doc, *date;
    double qty, amount;
  } layers[] = {{"RA", "20240501", 2, 10}, {"RB", "20240502", 5, 50}, {"RC", "20240503", 1, 10}};
  for (const auto& l : layers) {
    LedgerLine("P1").Doc("RC", l.doc).Date(l.date).Receipt(l.qty).Amount(l.amount).Elements(l.amount).Put(db);
  }
  LedgerLine("P1").Doc("N1", "N1").Date("20240510").Issue(2).Amount(30).Elements(30).Put(db);
  const Variant r = Cost();
  ASSERT_EQ(r[0].AsString(), "Y") << r[1].AsString();
  EXPECT_EQ(Committed("SELECT LG013, LG017, LG018 FROM INVLG ORDER BY LG009"), (Rows{"RA|2|10", "RB|0|20"}));
  EXPECT_EQ(Committed("SELECT LF014, LF015, LF008, LF009 FROM INVLF WHERE LF002='202405' ORDER BY LF005"),
            (Rows{"RC|RB|5|30", "RC|RC|1|10"}));
  EXPECT_EQ(One("SELECT LA013, LA017 FROM INVLA WHERE LA007='N1'"), "30|30");
}

// A statement that fails in Step 4 (a trigger refuses the write-off row, or
// the issue's cost on its ledger line) is an error of the item: status "N",
// "Error: " with the item, the step, the statement and the database's
// message, and everything rolled back: the June layer that Step 2 deleted
// is there again, the layer of May keeps its remaining values, the
// delivery its cost 0 and INVLG has no row.
TEST_F(Fifo7MonthEndCostTest, AFailingStatementRollsTheItemBackAndAnswersN) {
  struct Case {
    const char* trigger;
    const char* statement;
  } cases[] = {
      {"CREATE TRIGGER REFUSE BEFORE INSERT ON INVLG BEGIN SELECT RAISE(ABORT, 'write-offs locked'); END",
       "statement qryFifo7WriteOff: "},
      {"CREATE TRIGGER REFUSE BEFORE UPDATE ON INVLA BEGIN SELECT RAISE(ABORT, 'ledger locked'); END",
       "statement qryFifo7IssueCost: "},
  };
  FifoLayer("P1", "202405", "20240420         0001")
      .Opening(4, 40)
      .OpeningElements(40)
      .Remaining(1)
      .RemainingAmount(10)
      .RemainingElements(10)
      .Received("20240420")
      .Put(db);
  FifoLayer("P1", "202406", "20240420         0001").Opening(1, 10).OpeningElements(10).Received("20240420").Put(db);
  LedgerLine("P1").Doc("S1", "D1").Date("20240510").Issue(2).Put(db);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.Path().c_str(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, c.trigger, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    const Variant r = Cost();
    EXPECT_EQ(sqlite3_exec(raw, "DROP TRIGGER REFUSE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    EXPECT_EQ(r[0].AsString(), "N");
    const std::string log = r[1].AsString();
    EXPECT_TRUE(Holds(log, "Error: item 'P1', Step4, ")) << log;
    EXPECT_TRUE(Holds(log, c.statement)) << log;
    EXPECT_TRUE(Holds(log, "locked")) << log;
    EXPECT_TRUE(r[2].IsEmpty());
    EXPECT_EQ(Committed("SELECT LF002, LF008, LF009 FROM INVLF ORDER BY LF002"), (Rows{"202405|1|10", "202406|0|0"}));
    EXPECT_EQ(One("SELECT COUNT(*) FROM INVLG"), "0");
    EXPECT_EQ(One("SELECT LA013 FROM INVLA WHERE LA007='D1'"), "0");
  }
}

// Refusals: status "N" before any work.
TEST_F(Fifo7MonthEndCostTest, ParametersAndSettingsAreCheckedFirst) {
  ItemRow("K1").Kind("1").Unit("").Put(db);
  ItemRow("K4").Kind("4").Unit("").Put(db);
  EXPECT_TRUE(Holds(Cost("")[1].AsString(), "Error11"));
  EXPECT_TRUE(Holds(Cost("NOPE")[1].AsString(), "Error11"));
  EXPECT_TRUE(Holds(Cost("K4")[1].AsString(), "Error11"));
  const Variant r = Cost("K1");
  EXPECT_EQ(r[0].AsString(), "N");
  EXPECT_TRUE(Holds(r[1].AsString(), "Error12"));
}

}  // namespace
