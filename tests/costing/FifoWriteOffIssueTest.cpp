// The FIFO issue write-off on a real company database with the run's
// receipt queue and query bank from the preparation: the takes from the
// layers (whole, proportional, rounded), the write-off rows, the issue's
// cost and its document lines, the exhausted queue, the no-cost form, the
// re-pricing of a sales delivery's queued returns and the guarded
// statements' alert-log lines. Item P1, month 202405, amount decimals 2,
// unit-cost decimals 4.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "costing/TdmMCOST7.h"
#include "costing/fifo/FifoCostCall.h"
#include "costing/statements/QueryAssemble.h"
#include "tests/costing/CompanyRows.h"
#include "tests/costing/CostingTestSetup.h"
#include "tests/costing/FifoCallFixture.h"

using namespace mcost;

namespace {

class FifoWriteOffIssueTest : public FifoCallFixture {
 protected:
  FifoWriteOffIssueTest() : FifoCallFixture("fifo-writeoff") {}

  // The amount form of the write-off.
  void SetUp() override {
    FifoCallFixture::SetUp();
    if (HasFatalFailure()) return;
    call->FlagA = "Y";
    call->FlagB = "Y";
    call->Sys162 = "N";
  }

  // A layer of the queue, its amount the sum of its elements; the receipt
  // document is T9-<key>-0001 unless given.
  void Layer(const std::string& key, double qty, double e1, double e2 = 0, double e3 = 0, double e4 = 0,
             const std::string& docType = "T9", const std::string& docNo = "", const std::string& docSeq = "0001") {
    QueueLayer(key, qty, {e1, e2, e3, e4}, docType, docNo.empty() ? key : docNo, docSeq, "note " + key);
  }

  // The current issue: its state and its ledger line (with an old cost that
  // the pricing must replace).
  void Issue(const std::string& doc, double qty, const std::string& mq003 = "11",
             std::array<double, 4> elements = {0, 0, 0, 0}, const std::string& type = "T1", int dir = -1) {
    SetIssue(type, doc, qty, dir, la022, mq003, "2", elements);
    LedgerLine("P1")
        .Doc(type, doc)
        .Date("20240510")
        .Dir(dir)
        .Qty(qty)
        .UnitCost(9.5)
        .Amount(99 + elements[0])
        .Elements(elements[0], 99)
        .OrderKey(la022)
        .Put(inst.Db());
  }

  // FI005|FI008|FI009|FI010|FI011|FI012|FI013|FIUpdate of every layer.
  Rows Layers() {
    return Select("SELECT FI005, FI008, FI009, FI010, FI011, FI012, FI013, FIUpdate FROM " + dm.TmpFiName +
                  " ORDER BY FI005");
  }
  // FI005 of the layers bank query 133 still reads.
  Rows OpenLayers() {
    TKvADOQuery& q = dm.QueryBank->Query(133);
    q.Close();
    q.Open();
    Rows keys;
    for (; !q.Eof(); q.Next()) keys.push_back(q.FieldByName("FI005").AsString());
    q.Close();
    return keys;
  }
  // LG003|LG005|LG009|LG017|LG018 of every write-off row.
  Rows WriteOffs() { return Select("SELECT LG003, LG005, LG009, LG017, LG018 FROM INVLG ORDER BY LG005, LG009"); }
  // LA012|LA013|LA017|LA018|LA019|LA020 of the issue line of doc.
  std::string Priced(const std::string& doc, int dir = -1) {
    const Rows rows = Select("SELECT LA012, LA013, LA017, LA018, LA019, LA020 FROM INVLA WHERE LA007='" + doc +
                             "' AND LA005=" + std::to_string(dir));
    return rows.empty() ? "none" : rows[0];
  }
  // The packing-unit rule is in when 3 units and 5 of 12 small units count
  // as 3 5/12.
  bool PackingUnitsConvert() {
    call->Sys024 = "2";
    call->MD002 = "BOX";
    call->MD003 = 12;
    call->MD004 = 1;
    return call->Converts() && std::abs(static_cast<double>(call->Converted(3.005L)) - (3 + 5.0 / 12)) < 1e-9;
  }

  std::string la022 = "000000001";  // of the next Issue
};

// Layer keys: receipt date + LA022 + line, as the queue fill writes them.
const std::string kL1 = "202405010000000010001";
const std::string kL2 = "202405020000000010001";
const std::string kL3 = "202405030000000010001";
const std::string kL4 = "202405040000000010001";
// The issue key of every issue of these tests (20240510, 000000001, 0001).
const std::string kIssueKey = "202405100000000010001";

// 4 units out of a layer of 4 take its whole amounts and close it; the next
// layer is not touched. The issue line gets the cost, its unit cost
// 43.34 / 4 unrounded.
TEST_F(FifoWriteOffIssueTest, IssueEqualToTheFirstLayerTakesItWholeAndClosesIt) {
  Layer(kL1, 4, 40.01, 3.33);
  Layer(kL2, 5, 50);
  Issue("I1", 4);
  ASSERT_TRUE(call->WriteOffIssue());
  EXPECT_EQ(Layers(), (Rows{kL1 + "|0|0|0|0|0|0|Y", kL2 + "|5|50|50|0|0|0|null"}));
  EXPECT_EQ(OpenLayers(), Rows{kL2});
  EXPECT_EQ(WriteOffs(), Rows{kIssueKey + "|I1|" + kL1 + "|4|43.34"});
  EXPECT_EQ(Priced("I1"), "10.835|43.34|40.01|3.33|0|0");
  EXPECT_EQ(static_cast<double>(call->RemainingQty), 0);
}

// 7 units over layers of 2, 3 and 3: the first two give their whole
// amounts, the third 2/3 of each element rounded (7 x 2/3 = 4.67, 3 x 2/3 =
// 2.00). Total 36.67, unit cost 36.67 / 7 = 5.23857143 on store. The next
// issue starts at the third layer and takes what is left of it whole.
TEST_F(FifoWriteOffIssueTest, IssueAcrossThreeLayersRoundsTheProportionOfTheLast) {
  Layer(kL1, 2, 10);
  Layer(kL2, 3, 15, 5);
  Layer(kL3, 3, 7, 3);
  Layer(kL4, 6, 60);
  Issue("I1", 7);
  ASSERT_TRUE(call->WriteOffIssue());
  EXPECT_EQ(WriteOffs(), (Rows{kIssueKey + "|I1|" + kL1 + "|2|10", kIssueKey + "|I1|" + kL2 + "|3|20",
                               kIssueKey + "|I1|" + kL3 + "|2|6.67"}));
  EXPECT_EQ(Layers(), (Rows{kL1 + "|0|0|0|0|0|0|Y", kL2 + "|0|0|0|0|0|0|Y", kL3 + "|1|3.33|2.33|1|0|0|Y",
                            kL4 + "|6|60|60|0|0|0|null"}));
  EXPECT_EQ(Priced("I1"), "5.23857143|36.67|29.67|7|0|0");

  la022 = "000000002";
  Issue("I2", 1);
  ASSERT_TRUE(call->WriteOffIssue());
  EXPECT_EQ(Select("SELECT LG009, LG017, LG018 FROM INVLG WHERE LG005='I2'"), Rows{kL3 + "|1|3.33"});
  EXPECT_EQ(Priced("I2"), "3.33|3.33|2.33|1|0|0");
  EXPECT_EQ(OpenLayers(), Rows{kL4});
}

// A layer with no quantity but an amount left stays open; the issue that
// reaches it takes the whole amount with quantity 0, then goes on.
TEST_F(FifoWriteOffIssueTest, LayerWithAnAmountButNoQuantityGivesItsAmount) {
  Layer(kL1, 0, 5);
  Layer(kL2, 4, 40);
  EXPECT_EQ(OpenLayers(), (Rows{kL1, kL2}));
  Issue("I1", 2);
  ASSERT_TRUE(call->WriteOffIssue());
  EXPECT_EQ(WriteOffs(), (Rows{kIssueKey + "|I1|" + kL1 + "|0|5", kIssueKey + "|I1|" + kL2 + "|2|20"}));
  EXPECT_EQ(Priced("I1"), "12.5|25|25|0|0|0");
  EXPECT_EQ(OpenLayers(), Rows{kL2});
}

// Quantities within 1e-10 of the layer's count as equal, from either side:
// the issue is covered and the layer is emptied with its whole amount.
TEST_F(FifoWriteOffIssueTest, QuantitiesWithinTheToleranceCountAsEqual) {
  for (double qty : {3 - 4e-11, 3 + 4e-11}) {
    SCOPED_TRACE(qty);
    Exec("DELETE FROM " + dm.TmpFiName);
    Exec("DELETE FROM INVLG");
    Exec("DELETE FROM INVLA");
    call->QueuedRowCount = 0;
    Layer(kL1, 3, 31);
    Layer(kL2, 3, 30);
    Issue("I1", qty);
    ASSERT_TRUE(call->WriteOffIssue());
    EXPECT_EQ(Layers(), (Rows{kL1 + "|0|0|0|0|0|0|Y", kL2 + "|3|30|30|0|0|0|null"}));
    EXPECT_EQ(Select("SELECT LG009, LG017, LG018 FROM INVLG"), Rows{kL1 + "|3|31"});
    EXPECT_EQ(Select("SELECT LA013 FROM INVLA WHERE LA007='I1'"), Rows{"31"});
  }
}

// Packing units, 12 small units a unit: a layer of 3.005 (3 units and 5
// small ones) counts as 3 5/12 units. One unit takes 41 x 12/41 = 12 and
// leaves 2.005; 1.006 (1 1/2 units) takes 18 and leaves 1.011.
TEST_F(FifoWriteOffIssueTest, PackingUnitQuantitiesAreTakenInConvertedUnitsAndStoredBack) {
  if (!PackingUnitsConvert()) GTEST_SKIP() << "the packing-unit conversion of the month-end costing is not in yet";
  struct Case {
    double issue;
    const char* left;
    const char* writeOff;
  };
  for (const Case& c : {Case{1, "2.005|29", "1|12"}, Case{1.006, "1.011|23", "1.006|18"}}) {
    SCOPED_TRACE(c.issue);
    Exec("DELETE FROM " + dm.TmpFiName);
    Exec("DELETE FROM INVLG");
    Exec("DELETE FROM INVLA");
    call->QueuedRowCount = 0;
    Layer(kL1, 3.005, 41);
    Issue("I1", c.issue);
    ASSERT_TRUE(call->WriteOffIssue());
    EXPECT_EQ(Select("SELECT FI008, FI009 FROM " + dm.TmpFiName), Rows{c.left});
    EXPECT_EQ(Select("SELECT LG017, LG018 FROM INVLG"), Rows{c.writeOff});
  }
}

// An issue of quantity 0 takes nothing (not even the amount of a layer
// without quantity), is priced 0 and still updates its documents.
TEST_F(FifoWriteOffIssueTest, ZeroQuantityIssueIsPricedZeroWithoutAWriteOffRow) {
  Layer(kL1, 0, 5);
  Layer(kL2, 4, 40);
  Issue("I1", 0);
  inst.Db().Insert("INVTA", {{"TA001", "T1"}, {"TA002", "I1"}, {"TA012", 104}});
  inst.Db().Insert("INVTB", {{"TB001", "T1"},
                             {"TB002", "I1"},
                             {"TB003", "0001"},
                             {"TB004", "P1"},
                             {"TB007", 0},
                             {"TB010", 9.5},
                             {"TB011", 99}});
  inst.Db().Insert(
      "INVTB",
      {{"TB001", "T1"}, {"TB002", "I1"}, {"TB003", "0002"}, {"TB004", "P1"}, {"TB007", 1}, {"TB010", 5}, {"TB011", 5}});
  ASSERT_TRUE(call->WriteOffIssue());
  EXPECT_EQ(Priced("I1"), "0|0|0|0|0|0");
  EXPECT_EQ(WriteOffs(), Rows{});
  EXPECT_EQ(Layers(), (Rows{kL1 + "|0|5|5|0|0|0|null", kL2 + "|4|40|40|0|0|0|null"}));
  EXPECT_EQ(Select("SELECT TB003, TB010, TB011 FROM INVTB ORDER BY TB003"), (Rows{"0001|0|0", "0002|5|5"}));
  EXPECT_EQ(Select("SELECT TA012 FROM INVTA"), Rows{"5"});
}

// The queue cannot cover the issue: nothing queued, every layer used up,
// or used up halfway. The answer is false with the quantity still open; the
// takes made stay, and the issue line is not priced.
TEST_F(FifoWriteOffIssueTest, ExhaustedQueueAnswersFalseWithTheQuantityLeft) {
  struct Case {
    const char* what;
    bool queue;
    double layerQty;
    double layerAmount;
    double left;
    Rows writeOffs;
  };
  const Case cases[] = {
      {"nothing queued", false, 0, 0, 5, {}},
      {"all used up", true, 0, 0, 5, {}},
      {"used up halfway", true, 3, 30, 2, {kIssueKey + "|I1|" + kL1 + "|3|30"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Exec("DELETE FROM " + dm.TmpFiName);
    Exec("DELETE FROM INVLG");
    Exec("DELETE FROM INVLA");
    call->QueuedRowCount = 0;
    if (c.queue) Layer(kL1, c.layerQty, c.layerAmount);
    Issue("I1", 5);
    EXPECT_FALSE(call->WriteOffIssue());
    EXPECT_EQ(static_cast<double>(call->RemainingQty), c.left);
    EXPECT_EQ(WriteOffs(), c.writeOffs);
    EXPECT_EQ(Priced("I1"), "9.5|99|0|99|0|0");
    EXPECT_EQ(OpenLayers(), Rows{});
  }
}

// The no-cost form takes quantity and amounts independently: 5 units and
// 100 against (3 units, 60) and (10 units, 150) take 3 and 60, then 2 and
// 40; the second layer keeps 8 and 110. The issue line keeps its amounts.
TEST_F(FifoWriteOffIssueTest, NoCostIssueTakesItsOwnAmountsBesideItsQuantity) {
  Layer(kL1, 3, 60);
  Layer(kL2, 10, 150);
  Issue("I1", 5, "11", {100, 0, 0, 0});
  ASSERT_TRUE(call->WriteOffIssueNoCost());
  EXPECT_EQ(WriteOffs(), (Rows{kIssueKey + "|I1|" + kL1 + "|3|60", kIssueKey + "|I1|" + kL2 + "|2|40"}));
  EXPECT_EQ(Layers(), (Rows{kL1 + "|0|0|0|0|0|0|Y", kL2 + "|8|110|110|0|0|0|Y"}));
  EXPECT_EQ(Priced("I1"), "9.5|199|100|99|0|0");
  EXPECT_EQ(static_cast<double>(call->RemainingQty), 0);
  EXPECT_EQ(static_cast<double>(call->RemainingAmount), 0);
}

// The no-cost form answers false when the layers end with the quantity
// covered but an amount still open, and hands that amount on. Every element
// column comes off on its own.
TEST_F(FifoWriteOffIssueTest, NoCostIssueWithAnAmountLeftAnswersFalse) {
  Layer(kL1, 2, 30, 0, 4);
  Layer(kL2, 1, 30, 2, 0, 1);
  Issue("I1", 3, "11", {100, 1, 3, 0});
  EXPECT_FALSE(call->WriteOffIssueNoCost());
  EXPECT_EQ(static_cast<double>(call->RemainingQty), 0);
  EXPECT_DOUBLE_EQ(static_cast<double>(call->RemainingAmount), 40);
  EXPECT_EQ(Layers(), (Rows{kL1 + "|0|1|0|0|1|0|Y", kL2 + "|0|2|0|1|0|1|Y"}));
  EXPECT_EQ(WriteOffs(), (Rows{kIssueKey + "|I1|" + kL1 + "|2|33", kIssueKey + "|I1|" + kL2 + "|1|31"}));
}

// Nothing to write off: the no-cost form is done without a layer.
TEST_F(FifoWriteOffIssueTest, NoCostIssueWithNothingToTakeIsDone) {
  Issue("I1", 0);
  EXPECT_TRUE(call->WriteOffIssueNoCost());
  EXPECT_EQ(WriteOffs(), Rows{});
}

// A sales delivery (category 23) priced at 48 / 4 = 12 a unit: the queued
// layers of its returns get 12 x quantity in the old element proportions
// (a layer without an old amount puts it all in the first column); every
// receipt line of its returns, queued or not, the same. Returns of another
// delivery stay as they are.
TEST_F(FifoWriteOffIssueTest, SalesDeliveryRepricesItsQueuedReturns) {
  Layer(kL1, 4, 36, 12);
  Layer(kL2, 2, 20, 10, 0, 0, "R1", "RET1");
  Layer(kL3, 1, 0, 0, 0, 0, "R1", "RET4");
  Layer(kL4, 1, 7, 0, 0, 0, "R1", "RET3");
  Issue("D1", 4, "23", {0, 0, 0, 0}, "S1");
  inst.Db().Insert("COPTH", {{"TH001", "S1"}, {"TH002", "D1"}, {"TH003", "0001"}});
  inst.Db().Insert("COPTH", {{"TH001", "S1"}, {"TH002", "D2"}, {"TH003", "0001"}});
  for (const char* ret : {"RET1", "RET2", "RET4"}) {
    SalesReturnLine("R1", ret).Of("S1", "D1").Put(inst.Db());
  }
  SalesReturnLine("R1", "RET3").Of("S1", "D2").Put(inst.Db());
  // A return line of no warehouse, its unit cost its amount over its quantity.
  auto returnLine = [&](const char* doc, const char* date, double qty, double a, double b) {
    LedgerLine("P1")
        .Doc("R1", doc)
        .Date(date)
        .Receipt(qty)
        .UnitCost((a + b) / qty)
        .ElementsAndAmount(a, b)
        .Without("LA009")
        .Put(inst.Db());
  };
  returnLine("RET1", "20240502", 2, 20, 10);
  returnLine("RET2", "20240315", 1, 0, 0);
  returnLine("RET3", "20240504", 1, 7, 0);
  ASSERT_TRUE(call->WriteOffIssue());
  EXPECT_EQ(Priced("D1"), "12|48|36|12|0|0");
  EXPECT_EQ(Layers(), (Rows{kL1 + "|0|0|0|0|0|0|Y", kL2 + "|2|24|16|8|0|0|Y", kL3 + "|1|12|12|0|0|0|Y",
                            kL4 + "|1|7|7|0|0|0|null"}));
  EXPECT_EQ(Priced("RET1", 1), "12|24|16|8|0|0");
  EXPECT_EQ(Priced("RET2", 1), "12|12|12|0|0|0");
  EXPECT_EQ(Priced("RET3", 1), "7|7|7|0|0|0");
}

// Under packing units (12 small units to a unit) the delivery's unit cost is
// per converted unit, and so are the returns priced: a delivery of 1.006
// (1.5 units) taking 30 costs 20 a unit, and a returned 0.006 (0.5 unit,
// stored so in the queue and on its line) is worth 10, not 20 x 0.006.
TEST_F(FifoWriteOffIssueTest, SalesDeliveryUnderPackingUnitsPricesItsReturnsPerConvertedUnit) {
  ASSERT_TRUE(PackingUnitsConvert());
  Layer(kL1, 1.006, 30, 0);
  Layer(kL2, 0.006, 4, 0, 0, 0, "R1", "RET1");
  Issue("D1", 1.006, "23", {0, 0, 0, 0}, "S1");
  inst.Db().Insert("COPTH", {{"TH001", "S1"}, {"TH002", "D1"}, {"TH003", "0001"}});
  SalesReturnLine("R1", "RET1").Of("S1", "D1").Put(inst.Db());
  inst.Db().Insert("INVLA", {{"LA001", "P1"},
                             {"LA004", "20240502"},
                             {"LA005", 1},
                             {"LA006", "R1"},
                             {"LA007", "RET1"},
                             {"LA008", "0001"},
                             {"LA011", 0.006},
                             {"LA012", 8},
                             {"LA013", 4},
                             {"LA017", 4}});
  ASSERT_TRUE(call->WriteOffIssue());
  EXPECT_EQ(Priced("D1"), "20|30|30|0|0|0");
  EXPECT_EQ(Layers(), (Rows{kL1 + "|0|0|0|0|0|0|Y", kL2 + "|0.006|10|10|0|0|0|Y"}));
  EXPECT_EQ(Priced("RET1", 1), "20|10|10|0|0|0");
}

// A delivery of quantity 0 has no unit cost: its returns keep their costs.
TEST_F(FifoWriteOffIssueTest, SalesDeliveryOfNoQuantityLeavesItsReturns) {
  Layer(kL2, 2, 20, 10, 0, 0, "R1", "RET1");
  Issue("D1", 0, "23", {0, 0, 0, 0}, "S1");
  inst.Db().Insert("COPTH", {{"TH001", "S1"}, {"TH002", "D1"}, {"TH003", "0001"}});
  SalesReturnLine("R1", "RET1").Of("S1", "D1").Put(inst.Db());
  ASSERT_TRUE(call->WriteOffIssue());
  EXPECT_EQ(Layers(), Rows{kL2 + "|2|30|20|10|0|0|null"});
}

// The transfer and issue document lines of the issue take the issue line's
// cost (not that of the document's other direction) and a unit cost per
// packing-unit quantity where the line's unit has a ratio; the documents'
// totals follow their lines.
TEST_F(FifoWriteOffIssueTest, DocumentLinesTakeTheIssueCostWithAndWithoutPackingUnits) {
  struct Case {
    const char* what;
    double qty;
    const char* unit;
    const char* unitCost;
  };
  const Case cases[] = {
      {"no ratio", 3, "", "10"},
      {"ratio 12 small units a BOX: 3.005 is 3 5/12", 3.005, "BOX", "8.7805"},
      {"ratio with MD003 0: the plain quantity", 3.005, "PCS", "9.9834"},
      {"no quantity", 0, "BOX", "0"},
  };
  inst.Db().Insert("INVMD", {{"MD001", "P1"}, {"MD002", "BOX"}, {"MD003", 12}, {"MD004", 1}});
  inst.Db().Insert("INVMD", {{"MD001", "P1"}, {"MD002", "PCS"}, {"MD003", 0}, {"MD004", 1}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* t : {"INVLA", "INVLG", "INVTA", "INVTB", "INVTL", "INVTM"}) Exec(std::string("DELETE FROM ") + t);
    Exec("DELETE FROM " + dm.TmpFiName);
    call->QueuedRowCount = 0;
    Layer(kL1, 6, 60);
    Issue("X1", 3);
    // The receiving direction of the same transfer line, with a cost of its own.
    inst.Db().Insert("INVLA", {{"LA001", "P1"},
                               {"LA004", "20240510"},
                               {"LA005", 1},
                               {"LA006", "T1"},
                               {"LA007", "X1"},
                               {"LA008", "0001"},
                               {"LA011", 3},
                               {"LA013", 777}});
    inst.Db().Insert("INVTA", {{"TA001", "T1"}, {"TA002", "X1"}});
    inst.Db().Insert(
        "INVTB",
        {{"TB001", "T1"}, {"TB002", "X1"}, {"TB003", "0001"}, {"TB004", "P1"}, {"TB007", c.qty}, {"TB020", c.unit}});
    inst.Db().Insert(
        "INVTB", {{"TB001", "T1"}, {"TB002", "X1"}, {"TB003", "0002"}, {"TB004", "P1"}, {"TB007", 1}, {"TB011", 10}});
    inst.Db().Insert("INVTL", {{"TL001", "T1"}, {"TL002", "X1"}});
    inst.Db().Insert(
        "INVTM",
        {{"TM001", "T1"}, {"TM002", "X1"}, {"TM003", "0001"}, {"TM004", "P1"}, {"TM007", c.qty}, {"TM025", c.unit}});
    ASSERT_TRUE(call->WriteOffIssue());
    EXPECT_EQ(Select("SELECT TB010, TB011 FROM INVTB WHERE TB003='0001'"), Rows{std::string(c.unitCost) + "|30"});
    EXPECT_EQ(Select("SELECT TA012 FROM INVTA"), Rows{"40"});
    EXPECT_EQ(Select("SELECT TM012, TM013 FROM INVTM"), Rows{std::string(c.unitCost) + "|30"});
    EXPECT_EQ(Select("SELECT TL021 FROM INVTL"), Rows{"30"});
  }
}

// A guarded statement that fails writes its two alert-log lines (error
// label with the database's message, text label with the statement) and
// stops the item with an error naming it, the issue and the step; the take
// made stays for the caller's rollback.
struct GuardedCase {
  const char* drop;        // the table dropped to make the statement fail
  const char* mq003;       // the issue's category
  const char* errorLabel;  // the first alert-log line's label
  const char* textLabel;   // the second line's label
  const char* statement;   // a part of the failing statement's text
  const char* step;        // named in the error
};

class FifoWriteOffGuardedTest : public FifoWriteOffIssueTest, public ::testing::WithParamInterface<GuardedCase> {};

TEST_P(FifoWriteOffGuardedTest, FailingStatementLogsTwoLinesAndRaisesNamingTheIssue) {
  const GuardedCase& c = GetParam();
  Layer(kL1, 6, 60);
  Issue("I1", 3, c.mq003);
  Exec(std::string("DROP TABLE ") + c.drop);
  try {
    call->WriteOffIssue();
    ADD_FAILURE() << "no error raised";
  } catch (const std::runtime_error& e) {
    const std::string text = e.what();
    EXPECT_TRUE(Holds(text, "P1")) << text;
    EXPECT_TRUE(Holds(text, "T1-I1-0001")) << text;
    EXPECT_TRUE(Holds(text, c.step)) << text;
    EXPECT_TRUE(Holds(text, c.drop)) << text << ": the database's message names the table";
  }
  const Rows lines = AlertLines("FIFO_P1");
  ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
  EXPECT_TRUE(Holds(lines[0], c.errorLabel)) << lines[0];
  EXPECT_TRUE(Holds(lines[0], c.drop)) << lines[0];
  EXPECT_TRUE(Holds(lines[1], c.textLabel)) << lines[1];
  EXPECT_TRUE(Holds(lines[1], c.statement)) << lines[1];
  EXPECT_EQ(Layers(), Rows{kL1 + "|3|30|30|0|0|0|Y"});
}

INSTANTIATE_TEST_SUITE_P(Steps, FifoWriteOffGuardedTest,
                         ::testing::Values(GuardedCase{"INVLA", "11", "UPDATE INVLA ERROR ", "UPDATE INVLA SQL.TEXT ",
                                                       "LA012=:pLA012", "issue cost update"},
                                           GuardedCase{"COPTJ", "23", "SELECT FTMPFI ERROR ", "SELECT FTMPFI SQL.TEXT ",
                                                       "TOP 1 FI005", "look-up of queued returns"}),
                         [](const ::testing::TestParamInfo<GuardedCase>& info) {
                           return std::string(info.param.drop);
                         });

// The element-detail form splits every take by cost element code: without
// a code of the take's kind (no ACMMD rows here) its first take fails as an
// error of the item before the layer or a write-off row is written. (The
// split itself: FifoElementSplitTest.)
TEST_F(FifoWriteOffIssueTest, ElementDetailFormWithoutElementCodesFailsBeforeTheFirstTake) {
  Layer(kL1, 6, 60);
  Issue("I1", 3);
  call->Sys162 = "Y";
  call->SplitTable = dm.TmpFaName;
  try {
    call->WriteOffIssue();
    ADD_FAILURE() << "no error raised";
  } catch (const std::runtime_error& e) {
    EXPECT_TRUE(Holds(e.what(), "T1-I1-0001")) << e.what();
    EXPECT_TRUE(Holds(e.what(), "kind '1'")) << e.what();
  }
  EXPECT_EQ(Layers(), Rows{kL1 + "|6|60|60|0|0|0|null"});
  EXPECT_EQ(WriteOffs(), Rows{});
}

}  // namespace
