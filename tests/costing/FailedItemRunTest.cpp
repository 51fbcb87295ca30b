// A costing run through the host program and the edition 9 plug-in in which
// some FIFO and lot-level items fail: each failed item is rolled back and
// named in the result texts with what failed, its ledger lines and stock
// rows stay as they were, and every other item is costed and written back.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "tests/costing/CompanyRows.h"
#include "tests/costing/HostMonthTest.h"

using namespace mcost;

namespace {

class FailedItemRunTest : public HostMonthTest {
 protected:
  FailedItemRunTest() : HostMonthTest("failed-item-run") {}

  void StockRow(const std::string& item, double cost) {
    Db().Insert("INVMC", {{"MC001", item}, {"MC002", "W1"}, {"MC007", 0}, {"MC008", cost}});
  }
  // Runs SQLite text on the company file: a trigger has no statement in the
  // system's SQL.
  void OnTheFile(const std::string& sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(Db().Path().c_str(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(raw);
    sqlite3_close(raw);
  }
};

TEST_F(FailedItemRunTest, FailedFifoAndLotItemsAreNamedAndLeftAsTheyWereWhileTheOthersAreWrittenBack) {
  // A: a weighted-average item, 10 units worth 100 in and 4 out at 10 a unit.
  ItemRow("A").Kind("2").Unit("PCS").Put(Db());
  LedgerLine("A").Doc("R10", "AR").Date("20261205").Receipt(10).Code("Y").Elements(100).Amount(100).Put(Db());
  LedgerLine("A").Doc("I20", "AI").Date("20261205").Issue(4).Code("N").Put(Db());
  // F4: a per-lot FIFO item without lots, which the FIFO costing refuses.
  ItemRow("F4").Kind("4").Unit("PCS").Put(Db());
  LedgerLine("F4").Doc("R10", "F4R").Date("20261205").Receipt(5).Code("Y").Elements(50).Amount(50).Put(Db());
  LedgerLine("F4").Doc("I20", "F4I").Date("20261205").Issue(1).Code("N").Elements(3).Amount(3).Put(Db());
  StockRow("F4", 999);
  // FX: a FIFO item whose layers cannot be stored.
  ItemRow("FX").Kind("3").Unit("PCS").Put(Db());
  LedgerLine("FX").Doc("R10", "FXR").Date("20261205").Receipt(3).Code("Y").Elements(30).Amount(30).Put(Db());
  LedgerLine("FX").Doc("I20", "FXI").Date("20261205").Issue(1).Code("N").Elements(4).Amount(4).Put(Db());
  StockRow("FX", 888);
  OnTheFile(
      "CREATE TRIGGER FAIL_FX BEFORE INSERT ON INVLF WHEN NEW.LF001 = 'FX' "
      "BEGIN SELECT RAISE(ABORT, 'layer refused by the test'); END");
  // LX: a lot-level item whose lot month row cannot be written.
  ItemRow("LX").Kind("5").Unit("PCS").Put(Db());
  Db().Insert("INVME", {{"ME001", "LX"}, {"ME002", "L1"}});
  LedgerLine("LX").Doc("R10", "LXR").Date("20261205").Receipt(2).Code("Y").Elements(20).Amount(20).Lot("L1").Put(Db());
  LedgerLine("LX").Doc("I20", "LXI").Date("20261205").Issue(1).Code("N").Elements(5).Amount(5).Lot("L1").Put(Db());
  StockRow("LX", 777);
  OnTheFile(
      "CREATE TRIGGER FAIL_LX BEFORE INSERT ON INVLN WHEN NEW.LN001 = 'LX' "
      "BEGIN SELECT RAISE(ABORT, 'lot row refused by the test'); END");

  const ProgramRun run = RunCosting({"", "202612", "1", "", "Y", "note"});
  // The run ends normally, with problems reported: the host's exit status 3.
  ASSERT_EQ(run.exitCode, 3) << run.err << run.out;
  const std::string& out = run.out;

  // Each failed item named with what failed.
  const std::vector<std::vector<std::string>> reports = {
      {"FIFO item 'F4', period 202612: not costed", "Step1", "Error11"},
      {"FIFO item 'FX', period 202612: not costed", "FIFO Step5", "layer refused by the test"},
      {"lot costing (period 202612), item 'LX'", "lot \"L1\"", "statement 27", "lot row refused by the test"},
  };
  for (const auto& parts : reports) {
    for (const std::string& part : parts) EXPECT_TRUE(Holds(out, part)) << part << " in " << out;
  }
  EXPECT_TRUE(Holds(out, "RollBacks: 3 Records")) << out;
  EXPECT_FALSE(Holds(out, "nothing is written back")) << out;

  // What each item's rows hold after the run: issue line LA012|LA013, the
  // W1 stock row's cost and the item total MB065.
  struct Expected {
    const char* item;
    const char* issue;
    const char* stock;
    const char* total;
  } expected[] = {
      {"A", "10|40", "60", "60"},  // costed and written back
      {"F4", "0|3", "999", "0"},   // refused: ledger and stock as they were
      {"FX", "0|4", "888", "0"},   // rolled back
      {"LX", "0|5", "777", "0"},   // rolled back
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.item);
    const std::string item = e.item;
    EXPECT_EQ(Row("SELECT LA012, LA013 FROM INVLA WHERE LA001='" + item + "' AND LA005=-1"), e.issue) << out;
    EXPECT_EQ(Row("SELECT MC008 FROM INVMC WHERE MC001='" + item + "' AND MC002='W1'"), e.stock) << out;
    EXPECT_EQ(Row("SELECT MB065 FROM INVMB WHERE MB001='" + item + "'"), e.total) << out;
  }
  EXPECT_EQ(Row("SELECT COUNT(*) FROM INVLF WHERE LF001='FX'"), "0") << out;
  EXPECT_EQ(Row("SELECT COUNT(*) FROM INVLB WHERE LB001 IN ('F4', 'FX', 'LX')"), "0") << out;
  EXPECT_EQ(Row("SELECT LB010 FROM INVLB WHERE LB001='A' AND LB002='202612'"), "10") << out;
}

}  // namespace
