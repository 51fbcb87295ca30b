// The item passes of the custom-run costing methods on a real company
// database: the pass order and the repeat skip of an item's lot rows, the
// failure rule, the bill-of-materials roll-up's numbers and its own
// transaction, and the month loop of range mode "2" across December. The
// item routines are replaced by a probe that records each call.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "costing/TdmMCOST7.h"
#include "tests/costing/CompanyRows.h"
#include "tests/costing/CostingTestSetup.h"

using namespace mcost;

namespace {

// Records every item routine call as "<routine> <item> <period>" and fails
// the chosen item.
class PassProbe : public TdmMCOST7 {
 public:
  std::vector<std::string> calls;
  std::string failItem;    // this item's routine raises
  std::string failPeriod;  // ... in this period only (empty: any)
  bool lotAnswer = true;
  bool writeMonthRow = false;  // each unit writes its item's INVLB row first

  void ExecuteUnit() override {
    if (writeMonthRow) {
      TKvADOQuery write;
      write.SetConnection(dbBatch);
      write.SQL().SetText("INSERT INTO INVLB (LB001, LB002) VALUES (:LB001, :LB002)");
      write.ParamByName("LB001").SetString(qryMain->FieldByName("MB001").AsString());
      write.ParamByName("LB002").SetString(CurrentPeriod);
      write.ExecSQL();
    }
    Record("unit");
  }
  void FifoItem(const std::string& kind) override {
    std::string lot = qryMain->FieldByName("ME002").AsString();
    Record("fifo" + kind + (kind == "4" ? "/" + lot : std::string()));
  }
  bool RunLotAvgCostItem(const std::string& item) override {
    calls.push_back("lot " + item + " " + CurrentPeriod);
    return lotAnswer;
  }

 private:
  void Record(const std::string& routine) {
    const std::string item = qryMain->FieldByName("MB001").AsString();
    calls.push_back(routine + " " + item + " " + CurrentPeriod);
    if (item == failItem && (failPeriod.empty() || failPeriod == CurrentPeriod)) {
      throw std::runtime_error("no stock row for " + item);
    }
  }
};

class ItemPassesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConnectToCompanyDb(dm, db.Path());
    dm.DatabaseName = "CO01";
    dm.CompanyID = "C01";
    dm.UserID = "U01";
    WarehouseRow("W1").Put(db);
    WarehouseRow("W9").NotCounted().Put(db);  // not costed
    DocType("BOM", "42", "").Put(db);
  }

  // The state a passed check, a completed preparation and BatchStart leave.
  void Accept(const std::string& method, const std::string& period, const std::string& range,
              const std::string& latest) {
    dm.ValidateOk = true;
    dm.CostMethod = method;
    dm.DBDialect = 0;
    dm.PeriodYM = period;
    dm.RangeMode = range;
    dm.PriceDecimals = 4;
    dm.AmountDecimals = 2;
    dm.QtyConvert = "1";
    dm.RunOk = true;
    dm.LatestLedgerMonth = latest;
    dm.SetFirstPassItemList();
    dm.ApplyOwnerPrefix("qryMain");
  }

  // A counted document of product dated date, with its product line.
  void Bom(const std::string& number, const std::string& product, const std::string& date, double qty,
           double extra = 0) {
    db.Insert("BOMTD", {{"TD001", "BOM"},
                        {"TD002", number},
                        {"TD003", date},
                        {"TD004", product},
                        {"TD007", qty},
                        {"TD008", extra},
                        {"TD012", "Y"}});
    LedgerLine(product).Doc("BOM", number).Seq("0000").Date(date).Receipt(qty).Put(db);
  }

  void Component(const std::string& number, const std::string& line, const std::string& date, std::vector<double> costs,
                 const std::string& warehouse = "W1") {
    LedgerLine("RAW")
        .Doc("BOM", number)
        .Seq(line)
        .Date(date)
        .Issue(1)
        .Elements(costs[0], costs[1], costs[2], costs[3])
        .Warehouse(warehouse)
        .Put(db);
  }

  // LA012|LA013|LA017|LA018|LA019|LA020 of the document's product line.
  std::string ProductLine(const std::string& number) {
    const auto rows = db.Rows(
        "SELECT LA012, LA013, LA017, LA018, LA019, LA020 FROM INVLA WHERE LA006='BOM' AND "
        "LA007='" +
        number + "' AND LA008='0000'");
    if (rows.size() != 1) return "rows: " + std::to_string(rows.size());
    std::string text;
    for (const Variant& v : rows[0]) text += (text.empty() ? "" : "|") + Variant(v.AsDouble()).AsString();
    return text;
  }

  TestCompanyDb db{"item-passes"};
  PassProbe dm;
};

using Calls = std::vector<std::string>;

TEST_F(ItemPassesTest, ByKindRunsEachKindsRoutineAndSkipsAnItemsRepeatedLotRows) {
  ItemRow("A").Kind("2").Lots({"L1", "L2"}).Put(db);
  ItemRow("B").Kind("3").Lots({"L1", "L2", "L3"}).Put(db);
  ItemRow("C").Kind("4").Lots({"L1", "L2", "L3"}).Put(db);
  ItemRow("D").Kind("5").Lots({"L1", "L2"}).Put(db);
  ItemRow("E").Kind("1").Put(db);
  ItemRow("P").Kind("3").Lots({"L1", "L2"}).Put(db);  // the product of a counted document of the period
  ItemRow("Q").Kind("2").Put(db);                     // the product of a document that does not count
  Bom("0001", "P", "20261115", 1);
  db.Insert("BOMTD", {{"TD001", "BOM"}, {"TD002", "0002"}, {"TD003", "20261116"}, {"TD004", "Q"}, {"TD012", "N"}});
  Accept("2", "202611", "1", "202611");

  dm.CostByItemKind();

  EXPECT_EQ(dm.calls, (Calls{"unit A 202611", "fifo3 B 202611", "fifo4/L1 C 202611", "fifo4/L2 C 202611",
                             "fifo4/L3 C 202611", "lot D 202611", "lot D 202611", "unit Q 202611",
                             // the second pass: the product, once for its two lot rows
                             "fifo3 P 202611"}));
  EXPECT_TRUE(dm.RunOk) << dm.Messages;
  EXPECT_EQ(dm.CommitCount, 2 + 2) << "two units and two lot-average calls";
  EXPECT_EQ(dm.RollbackCount, 0);
}

TEST_F(ItemPassesTest, LotAverageThatFailsCountsARollbackAndTheRunGoesOn) {
  ItemRow("D").Kind("5").Lots({"L1", "L2"}).Put(db);
  ItemRow("F").Kind("3").Put(db);
  Accept("2", "202611", "1", "202611");
  dm.lotAnswer = false;

  dm.CostByItemKind();

  EXPECT_EQ(dm.calls, (Calls{"lot D 202611", "lot D 202611", "fifo3 F 202611"}));
  EXPECT_EQ(dm.RollbackCount, 2);
  EXPECT_EQ(dm.CommitCount, 0);
}

TEST_F(ItemPassesTest, PerLineRunsEveryRowInTheUnitTransactionAndSetsTheSixStatements) {
  ItemRow("A").Kind("2").Lots({"L1", "L2"}).Put(db);  // two rows: both run on the line-by-line path
  ItemRow("P").Kind("1").Put(db);
  Bom("0001", "P", "20261210", 1);  // a later month's product: left to the second pass
  Accept("3", "202611", "1", "202612");

  dm.CostPerLine();

  EXPECT_EQ(dm.calls, (Calls{"unit A 202611", "unit A 202611", "unit P 202611"}));
  EXPECT_TRUE(dm.RunOk) << dm.Messages;
  EXPECT_EQ(dm.TempValues.HighBound() - dm.TempValues.LowBound() + 1, 1);
  EXPECT_EQ(dm.OtherValues.HighBound() - dm.OtherValues.LowBound() + 1, 10);
  EXPECT_EQ(dm.Batch1Values.HighBound() - dm.Batch1Values.LowBound() + 1, 11);
  EXPECT_EQ(dm.Batch2Values.HighBound() - dm.Batch2Values.LowBound() + 1, 2);
  EXPECT_EQ(dm.Batch3Values.HighBound() - dm.Batch3Values.LowBound() + 1, 11);
  EXPECT_EQ(dm.Batch4Values.HighBound() - dm.Batch4Values.LowBound() + 1, 2);
}

// A failed item ends the costing at once: nothing after it, no roll-up, no
// later pass or month; the run-ok flag is cleared, the result texts say
// which pass, item and why, and the run's temporary tables survive.
TEST_F(ItemPassesTest, AFailedItemEndsTheCostingAndSaysWhichPassItemAndWhy) {
  struct Case {
    const char* method;
    const char* range;
    const char* failPeriod;
    Calls calls;
    const char* pass;
  };
  const Case cases[] = {
      {"2", "1", "202611", {"fifo3 A 202611", "unit B 202611"}, "item pass 2-1 (period 202611), item 'B'"},
      {"3", "1", "202611", {"unit A 202611", "unit B 202611"}, "item pass 4-1 (period 202611), item 'B'"},
      // A failed later month ends the month loop: 202701 is not costed on it.
      {"2",
       "2",
       "202612",
       {"fifo3 A 202611", "fifo3 B 202611", "fifo3 C 202611", "fifo3 A 202612", "fifo3 B 202612"},
       "item pass FIFO 2-1 (period 202612), item 'B'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.failPeriod);
    TestCompanyDb fresh{"item-pass-failure"};
    PassProbe probe;
    ConnectToCompanyDb(probe, fresh.Path());
    probe.DatabaseName = "CO01";
    WarehouseRow("W1").Put(fresh);
    DocType("BOM", "", "").Put(fresh);
    // B is a unit of kind 2 in the period; in the month loop, whose lists
    // hold FIFO items only, it is of kind 3.
    for (const char* item : {"A", "B", "C"}) {
      const std::string kind = std::string(item) == "B" && std::string(c.range) == "1" ? "2" : "3";
      ItemRow(item).Kind(kind).Unit("").Put(fresh);
    }
    // A document whose roll-up would write its product line.
    fresh.Insert(
        "BOMTD",
        {{"TD001", "BOM"}, {"TD002", "0001"}, {"TD003", "20261120"}, {"TD004", "Z"}, {"TD007", 1}, {"TD012", "Y"}});
    ItemRow("Z").Kind("1").Unit("").Put(fresh);
    LedgerLine("Z").Doc("BOM", "0001").Seq("0000").Date("20261120").Put(fresh);
    LedgerLine("RAW").Doc("BOM", "0001").Date("20261120").Dir(-1).Elements(5).Put(fresh);
    probe.ValidateOk = true;
    probe.CostMethod = c.method;
    probe.PeriodYM = std::string("202611");
    probe.RangeMode = std::string(c.range);
    probe.RunOk = true;
    probe.LatestLedgerMonth = "202701";
    probe.SetFirstPassItemList();
    probe.ApplyOwnerPrefix("qryMain");
    probe.failItem = "B";
    probe.failPeriod = c.failPeriod;
    probe.qryTemp->SQL().SetText("CREATE TABLE ##TMPFI_RUN (FI001 CHAR(20))");
    probe.qryTemp->ExecSQL();

    if (std::string(c.method) == "2") {
      probe.CostByItemKind();
    } else {
      probe.CostPerLine();
    }

    EXPECT_EQ(probe.calls, c.calls);
    EXPECT_FALSE(probe.RunOk);
    EXPECT_FALSE(probe.InMonthLoop);
    EXPECT_TRUE(Holds(probe.Messages, c.pass)) << probe.Messages;
    EXPECT_TRUE(Holds(probe.Messages, "no stock row for B")) << probe.Messages;
    EXPECT_FALSE(probe.qryMain->Active());
    ASSERT_TRUE(probe.dbBatch->Connected());
    EXPECT_EQ(probe.dbBatch->TransactionLevel(), 0);
    TKvADOQuery temp;
    temp.SetConnection(probe.dbBatch);
    temp.SQL().SetText("SELECT COUNT(*) AS N FROM ##TMPFI_RUN");
    EXPECT_NO_THROW(temp.Open()) << "the run's temporary tables are lost";
    if (std::string(c.range) == "1") {
      EXPECT_EQ(fresh.Scalar("SELECT LA017 FROM INVLA WHERE LA008='0000'").AsDouble(), 0.0)
          << "the roll-up ran after the failed pass";
    }
  }
}

// What an item committed stays committed when a later item of the pass
// fails (the items of a pass commit together), and the failed item's own work is
// rolled back; a second connection sees exactly that.
TEST_F(ItemPassesTest, ItemsBeforeAFailedOneStayCommittedAndTheFailedOneIsRolledBack) {
  for (const char* item : {"A", "B", "C"}) ItemRow(item).Kind("2").Put(db);
  Accept("3", "202611", "1", "202611");
  dm.writeMonthRow = true;
  dm.failItem = "B";

  dm.CostPerLine();

  EXPECT_EQ(dm.calls, (Calls{"unit A 202611", "unit B 202611"}));
  EXPECT_EQ(dm.dbBatch->TransactionLevel(), 0);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM INVLB WHERE LB001='A' AND LB002='202611'").AsInteger(), 1)
      << "the item before the failed one lost its work";
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM INVLB WHERE LB001='B'").AsInteger(), 0)
      << "the failed item's work was kept";
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM INVLB WHERE LB001='C'").AsInteger(), 0);
  EXPECT_EQ(dm.CommitCount, 1);
  EXPECT_EQ(dm.RollbackCount, 1);
}

// The roll-up's numbers, worked out by hand: element sums of the component
// lines in costed warehouses, the additional cost on the labour element and
// the total, the unit cost per (converted) product quantity.
TEST_F(ItemPassesTest, RollUpGivesEachProductLineItsComponentsAndTheAdditionalCost) {
  ItemRow("P").Kind("3").Put(db);
  Bom("0001", "P", "20261110", 4, 100);
  Component("0001", "0001", "20261110", {4, 20, 10, 40});
  Component("0001", "0002", "20261111", {6, 0, 20, 0});
  Component("0001", "0003", "20261111", {1000, 1000, 1000, 1000}, "W9");  // warehouse not costed
  Bom("0002", "P", "20261112", 0);                                        // no quantity: unit cost 0
  Component("0002", "0001", "20261112", {1, 2, 3, 4});
  Bom("0003", "P", "20261201", 1);  // the next month: not rolled up in range mode "1"
  Component("0003", "0001", "20261201", {7, 7, 7, 7});
  Accept("2", "202611", "1", "202612");

  ASSERT_TRUE(dm.RollUpBomCost()) << dm.Messages;

  // 10+20+30+40 + 100 = 200 over 4 = 50
  EXPECT_EQ(ProductLine("0001"), "50|200|10|120|30|40");
  EXPECT_EQ(ProductLine("0002"), "0|10|1|2|3|4");
  EXPECT_EQ(ProductLine("0003"), "0|0|0|0|0|0");
  EXPECT_EQ(dm.CommitCount + dm.RollbackCount, 0) << "the roll-up is not counted";
  EXPECT_EQ(dm.dbBatch->TransactionLevel(), 0);
}

TEST_F(ItemPassesTest, RollUpDividesByThePackingQuantityUnderTheConversionSwitch) {
  ItemRow("P").Kind("3").Put(db);
  db.Insert("INVMD", {{"MD001", "P"}, {"MD002", "BOX"}, {"MD003", 500}, {"MD004", 1}});
  Bom("0001", "P", "20261110", 2.5, 0);  // 2 boxes and 500 of 500 pieces: 3
  Component("0001", "0001", "20261110", {100, 0, 0, 0});
  Accept("2", "202611", "1", "202611");
  dm.QtyConvert = "2";

  ASSERT_TRUE(dm.RollUpBomCost()) << dm.Messages;

  EXPECT_EQ(ProductLine("0001"), "33.3333|100|100|0|0|0");
}

// A document that cannot be written rolls the whole roll-up back: the
// document written before it keeps its old values.
TEST_F(ItemPassesTest, AFailedRollUpRollsBackEveryDocumentAndSaysWhich) {
  ItemRow("P").Kind("3").Put(db);
  Bom("0001", "P", "20261110", 1);
  Component("0001", "0001", "20261110", {1, 1, 1, 1});
  Bom("0002", "P", "20261111", 1);
  Component("0002", "0001", "20261111", {2, 2, 2, 2});
  {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.Path().c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TRIGGER LOCKED BEFORE UPDATE ON INVLA WHEN trim(NEW.LA007)='0002' "
                           "BEGIN SELECT RAISE(ABORT, 'document locked'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
  }
  Accept("2", "202611", "1", "202611");

  EXPECT_FALSE(dm.RollUpBomCost());

  EXPECT_EQ(ProductLine("0001"), "0|0|0|0|0|0");
  EXPECT_FALSE(dm.RunOk);
  EXPECT_TRUE(Holds(dm.Messages, "roll-up (period 202611), document BOM-0002")) << dm.Messages;
  EXPECT_TRUE(Holds(dm.Messages, "document locked")) << dm.Messages;
  EXPECT_EQ(dm.dbBatch->TransactionLevel(), 0);
}

// The month loop of range mode "2" costs every later month up to the
// latest ledger month, in order, across the turn of the year; each month's
// products are those of its own documents.
TEST_F(ItemPassesTest, MonthLoopCostsTheLaterMonthsAcrossDecember) {
  struct Case {
    const char* range;
    const char* latest;
    bool loops;
  };
  const Case cases[] = {
      {"2", "202701", true},
      {"2", "202611", false},  // the latest month is the period: no loop
      {"1", "202701", false},  // that month only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.range) + " " + c.latest);
    dm.calls.clear();
    db.Exec("DELETE FROM INVMB");
    db.Exec("DELETE FROM INVME");
    db.Exec("DELETE FROM BOMTD");
    db.Exec("DELETE FROM INVLA");
    ItemRow("F").Kind("3").Put(db);
    ItemRow("G").Kind("4").Lots({"L1"}).Put(db);
    ItemRow("L").Kind("5").Put(db);  // kind 5: nothing in the later months
    ItemRow("W").Kind("2").Put(db);  // kind 2: not in the later months' lists
    ItemRow("P").Kind("3").Put(db);
    Bom("0001", "P", "20261205", 1);  // P is a product in December only
    Component("0001", "0001", "20261205", {3, 0, 0, 0});
    Accept("2", "202611", c.range, c.latest);

    dm.CostByItemKind();

    Calls expected{"fifo3 F 202611", "fifo4/L1 G 202611", "lot L 202611", "fifo3 P 202611", "unit W 202611"};
    // Each later month: FIFO 2-1 (P left out in December), then FIFO 2-3.
    if (c.loops) {
      expected.insert(expected.end(), {"fifo3 F 202612", "fifo4/L1 G 202612", "fifo3 P 202612", "fifo3 F 202701",
                                       "fifo4/L1 G 202701", "fifo3 P 202701"});
    }
    EXPECT_EQ(dm.calls, expected);
    EXPECT_TRUE(dm.RunOk) << dm.Messages;
    EXPECT_FALSE(dm.InMonthLoop);
    // The December roll-up (and, in range mode "2", the first one) wrote P's line.
    EXPECT_EQ(ProductLine("0001"), std::string(c.range) == "2" ? "3|3|3|0|0|0" : "0|0|0|0|0|0");
  }
}

}  // namespace
