// The FIFO month-end costing of one item on a real company database with the
// run's temporary tables and query bank: the checks, the next year-month,
// the re-run clean-up, the queue from the opening layers and the month's
// receipts, the layers stored back and carried forward, the ending unit
// costs, the returns of earlier sales, the shortage row and the failure
// paths with their rollback. Unit-cost decimals 4, amount decimals 2.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "costing/fifo/FifoCostCall.h"
#include "costing/statements/QueryAssemble.h"
#include "tests/costing/CompanyRows.h"
#include "tests/costing/PrepareTestSetup.h"

using namespace mcost;

namespace {

using Rows = std::vector<std::string>;

const std::string kLog1 = "Step1: 参数和设置检查……";
const std::string kError11 = "       Error11: 参数传入错误！";
const std::string kError12 = "       Error12: 品号成本计价方式设置错误！";
const std::string kError41 = "       Error41: 所有入库队列核销完毕，本笔出库无法完成核销，无法计算本笔出库成本！";
const std::string kShortageNote = "所有入库队列核销完毕,本笔出库无法完成核销,未核销数量:[";
const std::string kShortageAmount = "未核销金额:[";
const std::string kClosed = "先进先出月底成本计价完成。";

class FifoMonthEndCostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m.Accept("2");
    m.dm.PrepareBatch();
    ASSERT_EQ(m.dm.Messages, "");
    ASSERT_TRUE(m.dm.QueryBank);
    WarehouseRow("W1").Put(m.db);
    WarehouseRow("W9").NotCounted().Put(m.db);  // not counted
    DocType("RC", "11", "1").Put(m.db);         // receipt
    DocType("S1", "23", "2").Put(m.db);         // sales delivery, takes cost
    DocType("RT", "24", "1").Put(m.db);         // sales return
    DocType("N1", "11", "3").Put(m.db);         // issue without cost
    DocType("XX", "11", "").Put(m.db);          // neither
  }

  // An INVLF layer with the remaining values that a former run left (the
  // clean-up resets them), received on 20 April by RC OLD.
  static FifoLayer LeftLayer(const std::string& item, const std::string& ym, const std::string& key) {
    return FifoLayer(item, ym, key)
        .Warehouse("W1")
        .Remaining(0.5)
        .RemainingAmount(1)
        .RemainingElements(1, 0)
        .ReceiptDoc("RC", "OLD")
        .Received("20240420");
  }
  Variant Cost(const std::string& item, const std::string& ym = "202405", const std::string& lot = "",
               const std::string& flagB = "Y", const std::string& sys024 = "1", const std::string& sys162 = "N",
               const std::string& priceDecimals = "4") {
    Variant result;
    FifoMonthEndCost(m.dm, item, ym, "Y", lot, flagB, sys024, sys162, priceDecimals, "2", *m.dm.QueryBank,
                     m.dm.TmpFiName, m.dm.TempTransName, m.dm.TempPriceName, m.dm.TempAName, m.dm.TempBName, result);
    EXPECT_FALSE(m.dm.dbBatch->InTransaction()) << "every way out ends the call's transaction";
    return result;
  }

  // Rows read on the test's own connection: only committed work shows.
  Rows Committed(const std::string& sql) { return RowTexts(m.db, sql); }
  Rows Layers(const std::string& item) {
    return Committed(
        "SELECT LF002, LF005, LF003, LF004, LF007, LF008, LF009, LF010, LF011, LF017, LF018, LF020, LF021 "
        "FROM INVLF WHERE LF001 = '" +
        item + "' ORDER BY LF002, LF005");
  }
  Rows WriteOffs(const std::string& item) {
    return Committed(
        "SELECT LG002, LG003, LG004, LG005, LG006, LG007, LG009, LG011, LG017, LG018, LG019 FROM INVLG "
        "WHERE LG001 = '" +
        item + "' ORDER BY LG002, LG003, LG009");
  }

  PreparedModule m{"fifo-month-end"};
};

// ---- Step 1 ------------------------------------------------------------------

// Each refusal answers "N" with its text before any work: a later month's
// layer that the clean-up would delete is still there, and no transaction
// was started.
TEST_F(FifoMonthEndCostTest, ChecksRefuseParametersAndSettingsBeforeAnyWork) {
  ItemRow("K1").Kind("1").Unit("").Put(m.db);
  ItemRow("K2").Kind("2").Unit("").Put(m.db);
  ItemRow("KN").Kind("3").Costed("N").Unit("").Put(m.db);
  ItemRow("K4").Kind("4").Unit("").Put(m.db);
  ItemRow("K3").Kind("3").Unit("").Put(m.db);
  struct Case {
    const char* item;
    const char* ym;
    const char* lot;
    const char* sys162;
    std::string text;
  } cases[] = {
      {"", "202405", "", "N", kError11},
      {"K3", "", "", "N", kError11},
      {"NOPE", "202405", "", "N", kError11},
      {"K4", "202405", "", "N", kError11},
      {"K1", "202405", "", "N", kError12},
      {"K2", "202405", "", "N", kError12},
      {"KN", "202405", "", "N", kError12},
      // The element-detail form on a data module without the run's split table.
      {"K3", "202405", "", "Y", "Error: the run has no element split table (##TMPFA)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + c.ym + " SYS162 " + c.sys162);
    const std::string probe = std::string(c.item).empty() ? "K3" : c.item;
    m.db.Exec("DELETE FROM INVLF");
    LeftLayer(probe, "202407", "LATER").Opening(1, 1).OpeningElements(1).Put(m.db);
    const std::string splitTable = m.dm.TmpFaName;
    if (std::string(c.sys162) == "Y") m.dm.TmpFaName.clear();
    const Variant r = Cost(c.item, c.ym, c.lot, "Y", "1", c.sys162);
    m.dm.TmpFaName = splitTable;
    EXPECT_EQ(r[0].AsString(), "N");
    EXPECT_EQ(r[1].AsString().rfind(kLog1 + "\r\n", 0), 0u) << r[1].AsString();
    EXPECT_TRUE(Holds(r[1].AsString(), c.text)) << r[1].AsString();
    EXPECT_FALSE(Holds(r[1].AsString(), "Step2")) << r[1].AsString();
    EXPECT_TRUE(r[2].IsEmpty());
    EXPECT_EQ(Layers(probe).size(), 1u) << "nothing is deleted";
  }
}

// Kind '5' is not refused, and kind '4' with a lot is accepted.
TEST_F(FifoMonthEndCostTest, KindFiveAndKindFourWithALotAreCosted) {
  ItemRow("K5").Kind("5").Unit("").Put(m.db);
  ItemRow("K4").Kind("4").Unit("").Put(m.db);
  EXPECT_EQ(Cost("K5")[0].AsString(), "Y");
  EXPECT_EQ(Cost("K4", "202405", "L1")[0].AsString(), "Y");
}

TEST_F(FifoMonthEndCostTest, ADecimalsTextOrYearMonthThatIsNoNumberRaisesBeforeAnyWork) {
  ItemRow("K3").Kind("3").Unit("").Put(m.db);
  EXPECT_THROW(Cost("K3", "2024x5"), std::invalid_argument);
  EXPECT_THROW(Cost("K3", "20245"), std::invalid_argument);
  EXPECT_THROW(Cost("K3", "202405", "", "Y", "1", "N", "four"), std::invalid_argument);
  EXPECT_FALSE(m.dm.dbBatch->InTransaction());
}

// ---- The queue, the layers and the carry-forward -------------------------------

// Opening layer 10 units worth 100 (80 + 20) and a receipt of 5 worth 60
// (50 + 10): both go back into INVLF (the opening layer reset from its
// opening columns, the receipt as a new row with the key LA004 + LA022 +
// LA008) and into June as opening layers. Costs 130 / 15 and 30 / 15.
// Lines of an uncounted warehouse, of other months, of a type that is
// neither receipt nor issue and of another item take no part; the former
// run's layers of the month's receipts and of later months are removed.
TEST_F(FifoMonthEndCostTest, WithoutIssuesTheLayersAreStoredAndCarriedIntoTheNextMonth) {
  ItemRow("P1").Kind("3").Unit("").Put(m.db);
  ItemRow("P2").Kind("3").Unit("").Put(m.db);
  LeftLayer("P1", "202405", "20240420         0001").Opening(10, 100).OpeningElements(80, 20).Put(m.db);
  LeftLayer("P1", "202405", "STALE-RECEIPT").Opening(9, 9).OpeningElements(9).Received("20240510").Put(m.db);
  LeftLayer("P1", "202406", "20240420         0001").Opening(7, 7).OpeningElements(7).Put(m.db);
  LeftLayer("P1", "202407", "LATER").Opening(1, 1).OpeningElements(1).Put(m.db);
  LedgerLine("P1")
      .Doc("RC", "R0001")
      .Date("20240503")
      .Receipt(5)
      .Amount(60)
      .Elements(50, 10)
      .OrderKey("X1")
      .Text("n-R0001")
      .Put(m.db);
  LedgerLine("P1")
      .Doc("RC", "R0002")
      .Date("20240504")
      .Receipt(4)
      .Amount(40)
      .Elements(40)
      .Warehouse("W9")
      .Text("n-R0002")
      .Put(m.db);
  LedgerLine("P1").Doc("RC", "R0003").Date("20240430").Receipt(4).Amount(40).Elements(40).Text("n-R0003").Put(m.db);
  LedgerLine("P1").Doc("RC", "R0004").Date("20240601").Receipt(4).Amount(40).Elements(40).Text("n-R0004").Put(m.db);
  LedgerLine("P1").Doc("XX", "R0005").Date("20240505").Receipt(4).Amount(40).Elements(40).Text("n-R0005").Put(m.db);
  LedgerLine("P2").Doc("RC", "R0006").Date("20240505").Receipt(4).Amount(40).Elements(40).Text("n-R0006").Put(m.db);

  const Variant r = Cost("P1");
  ASSERT_EQ(r[0].AsString(), "Y") << r[1].AsString();
  EXPECT_EQ(Layers("P1"), (Rows{
                              "202405|20240420         0001|10|100||10|100|80|20|20240420||80|20",
                              "202405|20240503X1       0001|0|0||5|60|50|10|20240503|X1|0|0",
                              "202406|20240420         0001|10|100||0|0|0|0|20240420||80|20",
                              "202406|20240503X1       0001|5|60||0|0|0|0|20240503|X1|50|10",
                          }));
  EXPECT_EQ(Committed("SELECT LF014, LF015, LF016, LF019 FROM INVLF WHERE LF001 = 'P1' AND LF002 = '202406' "
                      "AND LF005 = '20240503X1       0001'"),
            Rows{"RC|R0001|0001|n-R0001"});
  EXPECT_NEAR(r[2].AsDouble(), 130.0 / 15, 1e-9);
  EXPECT_NEAR(r[3].AsDouble(), 2.0, 1e-9);
  EXPECT_EQ(r[4].AsDouble(), 0.0);
  EXPECT_EQ(r[5].AsDouble(), 0.0);
  EXPECT_TRUE(Layers("P2").empty());

  const std::string log = r[1].AsString();
  for (const char* step :
       {"Step2: 成本计价初始化……", "Step3: 生成本期入库队列……", "Step4: 计算本期出库成本……",
        "       计算本期出库成本完成。", "Step5: 生成本期FIFO计算后的入库队列……", "Step6: 计算本期结存单位成本……",
        "Step7: 结转生成下月入库队列……", "Step8: 更新调拨单的成本完成。"}) {
    EXPECT_TRUE(Holds(log, step)) << step;
  }
  EXPECT_EQ(log.substr(log.rfind("\r\n") + 2), "品号: P1   年月: 202405    " + kClosed);
}

TEST_F(FifoMonthEndCostTest, WithFlagBOtherThanYNoLayerOfTheNextMonthIsWritten) {
  ItemRow("P1").Kind("3").Unit("").Put(m.db);
  LeftLayer("P1", "202405", "20240420         0001").Opening(10, 100).OpeningElements(80, 20).Put(m.db);
  LedgerLine("P1").Doc("RC", "R0001").Date("20240503").Receipt(5).Amount(60).Elements(60).Text("n-R0001").Put(m.db);
  const Variant r = Cost("P1", "202405", "", "N");
  ASSERT_EQ(r[0].AsString(), "Y") << r[1].AsString();
  EXPECT_EQ(Committed("SELECT LF002 FROM INVLF WHERE LF001 = 'P1' ORDER BY LF002, LF005"), (Rows{"202405", "202405"}));
  EXPECT_FALSE(Holds(r[1].AsString(), "Step7"));
}

// The month after December is January of the next year: a line dated
// 2025-01-01 is not December's, and the carried layer belongs to 202501.
TEST_F(FifoMonthEndCostTest, DecemberCarriesIntoJanuaryOfTheNextYear) {
  ItemRow("D1").Kind("3").Unit("").Put(m.db);
  LedgerLine("D1").Doc("RC", "R0001").Date("20241231").Receipt(2).Amount(8).Elements(8).Text("n-R0001").Put(m.db);
  LedgerLine("D1").Doc("RC", "R0002").Date("20250101").Receipt(3).Amount(9).Elements(9).Text("n-R0002").Put(m.db);
  const Variant r = Cost("D1", "202412");
  ASSERT_EQ(r[0].AsString(), "Y") << r[1].AsString();
  EXPECT_EQ(Committed("SELECT LF002, LF005, LF003, LF008 FROM INVLF WHERE LF001 = 'D1' ORDER BY LF002"),
            (Rows{"202412|20241231         0001|0|2", "202501|20241231         0001|2|0"}));
  EXPECT_NEAR(r[2].AsDouble(), 4.0, 1e-12);
}

// A receipt with nothing in it (quantity and amounts 0) is not stored; one
// with an amount but no quantity still is (an open layer).
TEST_F(FifoMonthEndCostTest, AReceiptWithNothingLeftIsNotStored) {
  ItemRow("Z1").Kind("3").Unit("").Put(m.db);
  LedgerLine("Z1").Doc("RC", "R0001").Date("20240503").Receipt(0).Text("n-R0001").Put(m.db);
  LedgerLine("Z1").Doc("RC", "R0002").Date("20240504").Receipt(0).Amount(5).Elements(0, 5).Text("n-R0002").Put(m.db);
  const Variant r = Cost("Z1", "202405", "", "N");
  ASSERT_EQ(r[0].AsString(), "Y") << r[1].AsString();
  EXPECT_EQ(Layers("Z1"), Rows{"202405|20240504         0001|0|0||0|5|0|5|20240504||0|0"});
  EXPECT_EQ(r[3].AsDouble(), 0.0) << "no quantity: the unit costs are 0";
}

// Which lines are receipts and which issues, and which issues take cost:
// each case is an item with one line and no layers, so an issue always
// runs out of queue and its shortage note shows which write-off ran (the
// no-cost one reports an amount).
TEST_F(FifoMonthEndCostTest, CategoriesOfSignedLinesCountByTheSignOfLA005) {
  DocType("A8", "58", "2").Put(m.db);
  DocType("B8", "58", "1").Put(m.db);
  DocType("A2", "42", "3").Put(m.db);
  DocType("A9", "29", "1").Put(m.db);
  DocType("B9", "29", "2").Put(m.db);
  DocType("A3", "43", "2").Put(m.db);
  DocType("A4", "28", "1").Put(m.db);
  enum Role { kLayer, kCostIssue, kNoCostIssue, kNone };
  struct Case {
    const char* type;
    int dir;
    const char* wh;
    Role role;
  } cases[] = {
      {"RC", 1, "W1", kLayer},        {"RC", -1, "W1", kLayer},     {"S1", -1, "W1", kCostIssue},
      {"N1", -1, "W1", kNoCostIssue}, {"A8", 1, "W1", kLayer},      {"B8", -1, "W1", kCostIssue},
      {"A2", -1, "W1", kCostIssue},   {"A3", -1, "W1", kCostIssue}, {"A4", -1, "W1", kCostIssue},
      {"A9", -1, "W1", kNoCostIssue}, {"B9", 1, "W1", kLayer},      {"A8", -1, "W1", kCostIssue},
      {"XX", -1, "W1", kNone},        {"RC", 1, "W9", kNone},       {"S1", -1, "W9", kNone},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string item = "C" + std::to_string(++n);
    SCOPED_TRACE(item + " " + c.type + " " + std::to_string(c.dir) + " " + c.wh);
    ItemRow(item).Kind("3").Unit("").Put(m.db);
    LedgerLine(item)
        .Doc(c.type, "D" + item)
        .Date("20240510")
        .Dir(c.dir)
        .Qty(2)
        .Amount(6)
        .Elements(6)
        .Warehouse(c.wh)
        .Text("n-D" + item)
        .Put(m.db);
    const Variant r = Cost(item, "202405", "", "N");
    const Rows layers = Layers(item);
    const Rows shortage = Committed("SELECT LG019 FROM INVLG WHERE LG001 = '" + item + "'");
    switch (c.role) {
      case kLayer:
        EXPECT_EQ(r[0].AsString(), "Y") << r[1].AsString();
        EXPECT_EQ(layers, Rows{"202405|20240510         0001|0|0||2|6|6|0|20240510||0|0"});
        break;
      case kNone:
        EXPECT_EQ(r[0].AsString(), "Y") << r[1].AsString();
        EXPECT_TRUE(layers.empty());
        EXPECT_TRUE(shortage.empty());
        break;
      case kCostIssue:
      case kNoCostIssue:
        EXPECT_EQ(r[0].AsString(), "E") << r[1].AsString();
        ASSERT_EQ(shortage.size(), 1u);
        EXPECT_EQ(shortage[0].rfind(kShortageNote, 0), 0u) << shortage[0];
        EXPECT_EQ(Holds(shortage[0], kShortageAmount), c.role == kNoCostIssue) << shortage[0];
        break;
    }
  }
}

// ---- Ending unit costs -----------------------------------------------------------

// 2.006 stored with 12 small units to the box (MD003 12, MD004 1) is 2 boxes
// and 6 small units: 2.5 boxes, so 50 / 2.5 = 20. Without the conversion (the
// setting, the unit or a ratio missing) the quantity is 2.006 as stored.
TEST_F(FifoMonthEndCostTest, EndingUnitCostsCountThePackingUnitQuantity) {
  struct Case {
    const char* item;
    const char* unit;
    double md003, md004;
    const char* sys024;
    double cost;
  } cases[] = {
      {"U1", "BOX", 12, 1, "2", 20.0},   {"U2", "BOX", 12, 1, "1", 50 / 2.006}, {"U3", "BOX", 0, 1, "2", 50 / 2.006},
      {"U4", "", 0, 0, "2", 50 / 2.006}, {"U5", "BOX", 12, 0, "2", 50 / 2.006},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ItemRow(c.item).Kind("3").Unit(c.unit).Put(m.db);
    if (std::string(c.unit) != "") {
      m.db.Insert("INVMD", {{"MD001", c.item}, {"MD002", c.unit}, {"MD003", c.md003}, {"MD004", c.md004}});
    }
    LeftLayer(c.item, "202405", "20240420         0001").Opening(2.006, 50).OpeningElements(50).Put(m.db);
    const Variant r = Cost(c.item, "202405", "", "N", c.sys024);
    ASSERT_EQ(r[0].AsString(), "Y") << r[1].AsString();
    EXPECT_NEAR(r[2].AsDouble(), c.cost, 1e-9);
  }
}

TEST_F(FifoMonthEndCostTest, ConvertedAndStoredQuantitiesFollowTheUnitRatio) {
  TFifoCostCall c(m.dm, *m.dm.QueryBank);
  c.Sys024 = "2";
  c.MD002 = "BOX";
  c.MD003 = 12;
  c.MD004 = 1;
  EXPECT_NEAR(static_cast<double>(c.Converted(2.006L)), 2.5, 1e-9);
  EXPECT_NEAR(static_cast<double>(c.Converted(-1.006L)), -1.5, 1e-9);
  EXPECT_NEAR(static_cast<double>(c.Stored(2.5L)), 2.006, 1e-9);
  EXPECT_NEAR(static_cast<double>(c.Stored(c.Converted(7.011L))), 7.011, 1e-9);
  c.MD004 = 0;
  EXPECT_FALSE(c.Converts());
  EXPECT_EQ(c.Converted(2.006L), 2.006L);
  EXPECT_EQ(c.Stored(2.5L), 2.5L);
}

// ---- Returns of earlier sales ------------------------------------------------------

// R1 returns 4 of a sale of 10 at 7.5 (75 = 60 + 15): 30 = 24 + 6 in the
// queue, in INVLF and on its ledger line. R2's sale lies at an uncounted
// warehouse: R2 keeps its own amounts. R3's sale has amount 0: its elements
// become 0, not empty. A second run gives the same.
TEST_F(FifoMonthEndCostTest, ReturnsOfEarlierSalesTakeTheSaleUnitCost) {
  ItemRow("R").Kind("3").Unit("").Put(m.db);
  LedgerLine("R").Doc("S1", "S0001").Date("20240420").Issue(10).Amount(75).Elements(60, 15).Text("n-S0001").Put(m.db);
  LedgerLine("R")
      .Doc("S1", "S0002")
      .Date("20240421")
      .Issue(10)
      .Amount(90)
      .Elements(90)
      .Warehouse("W9")
      .Text("n-S0002")
      .Put(m.db);
  LedgerLine("R").Doc("S1", "S0003").Date("20240422").Issue(5).Text("n-S0003").Put(m.db);
  m.db.Exec("UPDATE INVLA SET LA012 = 7.5 WHERE LA007 = 'S0001'");
  m.db.Exec("UPDATE INVLA SET LA012 = 9 WHERE LA007 = 'S0002'");
  LedgerLine("R").Doc("RT", "R0001").Date("20240510").Receipt(4).Amount(1).Elements(1).Text("n-R0001").Put(m.db);
  LedgerLine("R").Doc("RT", "R0002").Date("20240511").Receipt(2).Amount(3).Elements(3).Text("n-R0002").Put(m.db);
  LedgerLine("R").Doc("RT", "R0003").Date("20240512").Receipt(1).Amount(9).Elements(9).Text("n-R0003").Put(m.db);
  for (int i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    m.db.Insert("COPTJ", {{"TJ001", "RT"},
                          {"TJ002", "R000" + n},
                          {"TJ003", "0001"},
                          {"TJ015", "S1"},
                          {"TJ016", "S000" + n},
                          {"TJ017", "0001"}});
  }
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const Variant r = Cost("R", "202405", "", "N");
    ASSERT_EQ(r[0].AsString(), "Y") << r[1].AsString();
    EXPECT_EQ(Layers("R"), (Rows{
                               "202405|20240510         0001|0|0||4|30|24|6|20240510||0|0",
                               "202405|20240511         0001|0|0||2|3|3|0|20240511||0|0",
                               "202405|20240512         0001|0|0||1|0|0|0|20240512||0|0",
                           }));
    EXPECT_EQ(Committed("SELECT LA007, LA012, LA013, LA017, LA018 FROM INVLA WHERE LA006 = 'RT' ORDER BY LA007"),
              (Rows{"R0001|7.5|30|24|6", "R0002|0|3|3|0", "R0003|0|0|0|0"}));
    EXPECT_NEAR(r[2].AsDouble(), 27.0 / 7, 1e-9);
  }
}

// ---- The lot form --------------------------------------------------------------------

// Kind '4' costs one lot: only the lot's layers and receipts are queued,
// and the clean-up leaves the other lot's rows alone.
TEST_F(FifoMonthEndCostTest, TheLotFormWorksOnTheLotOnly) {
  ItemRow("L").Kind("4").Unit("").Put(m.db);
  LeftLayer("L", "202405", "20240420         0001").Opening(2, 20).OpeningElements(20).Lot("L1").Put(m.db);
  LeftLayer("L", "202405", "20240421         0001").Opening(3, 60).OpeningElements(60).Lot("L2").Put(m.db);
  LeftLayer("L", "202406", "20240421         0001").Opening(3, 60).Lot("L2").Put(m.db);
  LeftLayer("L", "202406", "STALE").Opening(1, 1).OpeningElements(1).Lot("L1").Put(m.db);
  LedgerLine("L")
      .Doc("RC", "R0001")
      .Date("20240503")
      .Receipt(2)
      .Amount(40)
      .Elements(40)
      .Lot("L1")
      .Text("n-R0001")
      .Put(m.db);
  LedgerLine("L")
      .Doc("RC", "R0002")
      .Date("20240504")
      .Receipt(5)
      .Amount(50)
      .Elements(50)
      .Lot("L2")
      .Text("n-R0002")
      .Put(m.db);
  const Variant r = Cost("L", "202405", "L1");
  ASSERT_EQ(r[0].AsString(), "Y") << r[1].AsString();
  EXPECT_EQ(Layers("L"), (Rows{
                             "202405|20240420         0001|2|20|L1|2|20|20|0|20240420||20|0",
                             "202405|20240421         0001|3|60|L2|0.5|1|1|0|20240420||60|0",
                             "202405|20240503         0001|0|0|L1|2|40|40|0|20240503||0|0",
                             "202406|20240420         0001|2|20|L1|0|0|0|0|20240420||20|0",
                             "202406|20240421         0001|3|60|L2|0.5|1|1|0|20240420||0|0",
                             "202406|20240503         0001|2|40|L1|0|0|0|0|20240503||40|0",
                         }));
  EXPECT_NEAR(r[2].AsDouble(), 60.0 / 4, 1e-9);
  const std::string log = r[1].AsString();
  EXPECT_EQ(log.substr(log.rfind("\r\n") + 2), "品号: L   年月: 202405    批号: L1  " + kClosed);
}

// ---- Shortage --------------------------------------------------------------------------

// Nothing in the queue: the first issue runs out. Its shortage row is written
// and committed, the later issue is not walked, Steps 5 to 8 still run and
// the status is "E". A second run leaves the one row; a shortage row of the
// issue that the clean-up does not reach is updated, not doubled.
TEST_F(FifoMonthEndCostTest, AShortageWritesOneRowCommitsAndAnswersE) {
  ItemRow("S").Kind("3").Unit("").Put(m.db);
  LedgerLine("S").Doc("S1", "I0001").Date("20240510").Issue(5).OrderKey("Q").Text("n-I0001").Put(m.db);
  LedgerLine("S").Doc("S1", "I0002").Date("20240520").Issue(1).Text("n-I0002").Put(m.db);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const Variant r = Cost("S");
    EXPECT_EQ(r[0].AsString(), "E");
    EXPECT_TRUE(r[2].IsEmpty());
    const std::string log = r[1].AsString();
    EXPECT_EQ(Occurrences(log, kError41), 1) << log;
    EXPECT_TRUE(Holds(log, "       出库序号：S1-I0001-0001"));
    EXPECT_FALSE(Holds(log, "I0002")) << "the later issue is not walked";
    EXPECT_FALSE(Holds(log, "       计算本期出库成本完成。"));
    EXPECT_TRUE(Holds(log, "Step5: ") && Holds(log, "Step6: ") && Holds(log, "Step7: ") &&
                Holds(log, "Step8: 更新调拨单的成本完成。"))
        << log;
    EXPECT_FALSE(Holds(log, kClosed));
    const Rows rows = WriteOffs("S");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].substr(0, rows[0].rfind('|') + 1),
              "202405|20240510Q        0001|S1|I0001|0001|20240510|00000000||0|0|");
    EXPECT_EQ(rows[0].substr(rows[0].rfind('|') + 1).rfind(kShortageNote, 0), 0u) << rows[0];
  }
  // A row of the issue's key dated before the month survives the clean-up:
  // the shortage updates it.
  m.db.Exec("UPDATE INVLG SET LG004 = 'OLD', LG007 = '20240401', LG019 = 'old note' WHERE LG001 = 'S'");
  EXPECT_EQ(Cost("S")[0].AsString(), "E");
  const Rows rows = WriteOffs("S");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(Holds(rows[0], "|S1|I0001|0001|20240510|00000000|")) << rows[0];
  EXPECT_TRUE(Holds(rows[0], kShortageNote)) << rows[0];
}

// ---- Re-run -------------------------------------------------------------------------------

// Costing the month again leaves what the first run left, and a run of an
// earlier month removes what the later month added.
TEST_F(FifoMonthEndCostTest, ARerunLeavesTheSameLayersAndWriteOffs) {
  ItemRow("P").Kind("3").Unit("").Put(m.db);
  LeftLayer("P", "202405", "20240420         0001").Opening(10, 100).OpeningElements(80, 20).Put(m.db);
  LedgerLine("P").Doc("RC", "R0001").Date("20240503").Receipt(5).Amount(60).Elements(50, 10).Text("n-R0001").Put(m.db);
  LedgerLine("P").Doc("RC", "R0002").Date("20240603").Receipt(1).Amount(6).Elements(6).Text("n-R0002").Put(m.db);
  // Write-offs of a former run: one of the month (removed with its element
  // rows), one of April (kept with its element rows).
  m.db.Insert("INVLG", {{"LG001", "P"},
                        {"LG002", "202405"},
                        {"LG003", "K5"},
                        {"LG004", "S1"},
                        {"LG005", "I5"},
                        {"LG006", "0001"},
                        {"LG007", "20240515"},
                        {"LG009", "20240420         0001"},
                        {"LG012", "RC"},
                        {"LG013", "R5"},
                        {"LG014", "0001"}});
  m.db.Insert("INVLG", {{"LG001", "P"},
                        {"LG002", "202404"},
                        {"LG003", "K4"},
                        {"LG004", "S1"},
                        {"LG005", "I4"},
                        {"LG006", "0001"},
                        {"LG007", "20240415"},
                        {"LG009", "20240410         0001"},
                        {"LG012", "RC"},
                        {"LG013", "R4"},
                        {"LG014", "0001"}});
  m.db.Insert("INVLM", {{"LM001", "202405"},
                        {"LM002", "S1"},
                        {"LM003", "I5"},
                        {"LM004", "0001"},
                        {"LM010", "RC"},
                        {"LM011", "R5"},
                        {"LM012", "0001"}});
  m.db.Insert("INVLM", {{"LM001", "202404"},
                        {"LM002", "S1"},
                        {"LM003", "I4"},
                        {"LM004", "0001"},
                        {"LM010", "RC"},
                        {"LM011", "R4"},
                        {"LM012", "0001"}});
  ASSERT_EQ(Cost("P")[0].AsString(), "Y");
  ASSERT_EQ(Cost("P", "202406")[0].AsString(), "Y");
  ASSERT_EQ(Cost("P")[0].AsString(), "Y");
  const Rows layers = Layers("P");
  const Rows writeOffs = WriteOffs("P");
  EXPECT_EQ(layers.size(), 4u) << "June's own receipt and July's layers are gone again";
  EXPECT_EQ(Committed("SELECT COUNT(*) FROM INVLF WHERE LF001 = 'P' AND LF002 = '202407'"), Rows{"0"});
  EXPECT_EQ(writeOffs.size(), 1u);
  EXPECT_EQ(Committed("SELECT LM003 FROM INVLM"), Rows{"I4"});
  const Variant again = Cost("P");
  ASSERT_EQ(again[0].AsString(), "Y");
  EXPECT_EQ(Layers("P"), layers);
  EXPECT_EQ(WriteOffs("P"), writeOffs);
}

// ---- Failures --------------------------------------------------------------------------------

// A failing statement ends the call with "N" and rolls back what the call
// did: the later month's layer that Step 2 deleted is back. The log names
// the step's text with the database's error.
TEST_F(FifoMonthEndCostTest, AFailedStepRollsTheCallBack) {
  // The database is broken and repaired on a session of its own, in SQLite's
  // text: renaming a table has no statement the system's SQL may write.
  struct Case {
    const char* name;
    const char* breakSql;
    const char* repairSql;
    std::string text;
    const char* status = "N";
    const char* dbError = "";  // the database's error the log carries
  } cases[] = {
      {"element write-offs", "ALTER TABLE INVLM RENAME TO INVLM_X", "ALTER TABLE INVLM_X RENAME TO INVLM",
       "       Error12: 删除成本要素出库核销明细档(INVLM)失败！ (", "N", "INVLM"},
      {"returns", "ALTER TABLE COPTJ RENAME TO COPTJ_X", "ALTER TABLE COPTJ_X RENAME TO COPTJ",
       "       Error: 获得入库队列中查找销货为之前期间的销退单失败！ (", "N", "COPTJ"},
      // Two receipts at one warehouse cannot both be stored under this index.
      {"layers stored", "CREATE UNIQUE INDEX FAIL_K ON INVLF (LF001, LF002, LF006)", "DROP INDEX FAIL_K",
       "Error: ", "N", "UNIQUE"},
      // The transfer documents' totals cannot be written.
      {"transfer lines", "ALTER TABLE INVTA RENAME TO INVTA_X", "ALTER TABLE INVTA_X RENAME TO INVTA",
       "Step8: 更新调拨单的成本……", "E", "INVTA"},
  };
  ItemRow("F").Kind("3").Unit("").Put(m.db);
  LedgerLine("F").Doc("RC", "R0001").Date("20240503").Receipt(5).Amount(60).Elements(60).Text("n-R0001").Put(m.db);
  LedgerLine("F").Doc("RC", "R0002").Date("20240504").Receipt(1).Amount(6).Elements(6).Text("n-R0002").Put(m.db);
  // A transfer line outside costing: Step 8 has work to do.
  LedgerLine("F").Doc("XX", "T0001").Date("20240506").Issue(1).Text("n-T0001").Put(m.db);
  m.db.Exec("UPDATE INVLA SET LA014 = '4', LA015 = 'N' WHERE LA007 = 'T0001'");
  LeftLayer("F", "202407", "LATER").Opening(1, 1).OpeningElements(1).Put(m.db);
  const Rows before = Layers("F");
  auto onTheFile = [&](const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(m.db.Path().c_str(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(raw);
    sqlite3_close(raw);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    onTheFile(c.breakSql);
    const Variant r = Cost("F");
    onTheFile(c.repairSql);
    EXPECT_EQ(r[0].AsString(), c.status);
    EXPECT_TRUE(Holds(r[1].AsString(), c.text)) << r[1].AsString();
    EXPECT_TRUE(Holds(r[1].AsString(), c.dbError)) << r[1].AsString();
    EXPECT_FALSE(Holds(r[1].AsString(), "Step8: 更新调拨单的成本完成。")) << r[1].AsString();
    EXPECT_TRUE(r[2].IsEmpty());
    EXPECT_EQ(Layers("F"), before) << "rolled back";
  }
  EXPECT_TRUE(Holds(Cost("F")[1].AsString(), kClosed)) << "the repaired database costs";
}

// ---- With the issue write-off ---------------------------------------------------------------

// Opening 2 units worth 20 and a receipt of 3 worth 30; the issue of 5
// takes both. The consumed opening layer stays with zero remaining values,
// the consumed receipt is not stored, nothing is carried forward.
TEST_F(FifoMonthEndCostTest, FullyConsumedLayers) {
  ItemRow("W").Kind("3").Unit("").Put(m.db);
  LeftLayer("W", "202405", "20240420         0001").Opening(2, 20).OpeningElements(20).Put(m.db);
  LedgerLine("W").Doc("RC", "R0001").Date("20240503").Receipt(3).Amount(30).Elements(30).Text("n-R0001").Put(m.db);
  LedgerLine("W").Doc("S1", "I0001").Date("20240510").Issue(5).Text("n-I0001").Put(m.db);
  const Variant r = Cost("W");
  ASSERT_EQ(r[0].AsString(), "Y") << r[1].AsString();
  EXPECT_EQ(Layers("W"), Rows{"202405|20240420         0001|2|20||0|0|0|0|20240420||20|0"});
  EXPECT_EQ(Committed("SELECT LG009, LG017, LG018 FROM INVLG WHERE LG001 = 'W' ORDER BY LG009"),
            (Rows{"20240420         0001|2|20", "20240503         0001|3|30"}));
  EXPECT_EQ(Committed("SELECT LA013, LA017 FROM INVLA WHERE LA007 = 'I0001'"), Rows{"50|50"});
  EXPECT_EQ(r[2].AsDouble(), 0.0);
}

// A receipt of 3 worth 30 and an issue of 5: the take of 3 and the shortage
// row of the 2 not covered are committed; the consumed receipt is not stored.
TEST_F(FifoMonthEndCostTest, AShortageAfterTakesKeepsTheTakes) {
  ItemRow("W").Kind("3").Unit("").Put(m.db);
  LedgerLine("W").Doc("RC", "R0001").Date("20240503").Receipt(3).Amount(30).Elements(30).Text("n-R0001").Put(m.db);
  LedgerLine("W").Doc("S1", "I0001").Date("20240510").Issue(5).Text("n-I0001").Put(m.db);
  const Variant r = Cost("W");
  EXPECT_EQ(r[0].AsString(), "E") << r[1].AsString();
  EXPECT_TRUE(Layers("W").empty());
  const Rows rows = Committed("SELECT LG009, LG017, LG019 FROM INVLG WHERE LG001 = 'W' ORDER BY LG009");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "00000000|0|" + kShortageNote + "2.00]");
  EXPECT_EQ(rows[1].substr(0, 24), "20240503         0001|3|");
}

TEST_F(FifoMonthEndCostTest, ARerunWithIssuesLeavesTheSameRows) {
  ItemRow("W").Kind("3").Unit("").Put(m.db);
  LeftLayer("W", "202405", "20240420         0001").Opening(4, 40).OpeningElements(40).Put(m.db);
  LedgerLine("W").Doc("RC", "R0001").Date("20240503").Receipt(3).Amount(36).Elements(36).Text("n-R0001").Put(m.db);
  LedgerLine("W").Doc("S1", "I0001").Date("20240510").Issue(5).Text("n-I0001").Put(m.db);
  LedgerLine("W").Doc("N1", "I0002").Date("20240511").Issue(1).Amount(12).Elements(12).Text("n-I0002").Put(m.db);
  const Variant first = Cost("W");
  ASSERT_EQ(first[0].AsString(), "Y") << first[1].AsString();
  const Rows layers = Layers("W");
  const Rows writeOffs = WriteOffs("W");
  const Rows issues = Committed("SELECT LA007, LA013, LA017 FROM INVLA WHERE LA005 = -1 ORDER BY LA007");
  const Variant second = Cost("W");
  ASSERT_EQ(second[0].AsString(), "Y") << second[1].AsString();
  EXPECT_EQ(Layers("W"), layers);
  EXPECT_EQ(WriteOffs("W"), writeOffs);
  EXPECT_EQ(Committed("SELECT LA007, LA013, LA017 FROM INVLA WHERE LA005 = -1 ORDER BY LA007"), issues);
  EXPECT_EQ(issues[0], "I0001|52|52") << "4 at 10 and 1 of 3 at 12";
  EXPECT_NEAR(second[2].AsDouble(), first[2].AsDouble(), 1e-12);
}

}  // namespace

namespace {

// Per item the call only binds values to statements whose texts stay the
// same: a second item of the same shape brings no new statement text.
TEST_F(FifoMonthEndCostTest, ASecondItemMakesNoStatementReadyAgain) {
  for (const char* item : {"A1", "A2"}) {
    ItemRow(item).Kind("3").Unit("").Put(m.db);
    LeftLayer(item, "202405", "20240420         0001").Opening(2, 20).OpeningElements(20).Put(m.db);
    LedgerLine(item)
        .Doc("RC", std::string("R") + item)
        .Date("20240503")
        .Receipt(3)
        .Amount(30)
        .Elements(30)
        .Text(std::string("n-R") + item)
        .Put(m.db);
    LedgerLine(item)
        .Doc("S1", std::string("I") + item)
        .Date("20240510")
        .Issue(4)
        .Text(std::string("n-I") + item)
        .Put(m.db);
    LedgerLine(item)
        .Doc("N1", std::string("N") + item)
        .Date("20240511")
        .Issue(1)
        .Amount(9)
        .Elements(9)
        .Text(std::string("n-N") + item)
        .Put(m.db);
  }
  ASSERT_EQ(Cost("A1")[0].AsString(), "Y");
  const auto prepared = m.dm.dbBatch->StatementPrepareCount();
  ASSERT_EQ(Cost("A2")[0].AsString(), "Y");
  EXPECT_EQ(m.dm.dbBatch->StatementPrepareCount(), prepared);
}

}  // namespace
