// The close of one item (CloseItemCost) on a real company database with the
// run's element tables and query bank: a FIFO item's element unit costs of
// the month from the receipts behind its write-offs and layers, its INVLB
// prices from INVLJ, its ending stock in INVMC, INVML and INVMB; the steps by
// costing kind; a second close leaving the same rows; the failures named and
// rolled back. Month 202405, unit-cost decimals 4; warehouses W1 (costed),
// W9 (not costed) and W7 (no CMSMC row).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "costing/detail/CloseItemCall.h"
#include "costing/statements/QueryAssemble.h"
#include "platform/KvADOConnection.h"
#include "platform/TransactionScope.h"
#include "tests/costing/CompanyRows.h"
#include "tests/costing/PrepareTestSetup.h"

using namespace mcost;

namespace {

using Rows = std::vector<std::string>;

class CloseItemCostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m.Accept("2");
    m.dm.PrepareBatch();
    ASSERT_EQ(m.dm.Messages, "");
    ASSERT_TRUE(m.dm.QueryBank);
    WarehouseRow("W1").Put(m.db);
    WarehouseRow("W9").NotCounted().Put(m.db);
    // One element of each kind: E1 kind 1, E2 kind 2, E3 kind 3, E4 kind 4.
    for (const char* kind : {"1", "2", "3", "4"}) {
      m.db.Insert("ACMMD", {{"MD001", std::string("E") + kind}, {"MD003", kind}});
    }
  }

  bool Close(const std::string& item, const std::string& kind, const std::string& unitDecimals = "4") {
    failures.clear();
    TCloseItemCall call(m.dm, *m.dm.QueryBank);
    const bool ok = call.CloseItemCost(item, "202405", "2", unitDecimals, kind, &failures);
    EXPECT_FALSE(m.dm.dbBatch->InTransaction()) << "the close ends its own transaction";
    return ok;
  }

  // Rows read on the test's own connection: only committed work shows.
  Rows Committed(const std::string& sql) { return RowTexts(m.db, sql); }
  Rows ElementCosts(const std::string& item) {
    return Committed("SELECT LJ003, LJ004, LJ005 FROM INVLJ WHERE LJ001='" + item +
                     "' AND LJ002='202405' ORDER BY LJ003");
  }
  Rows MonthCosts(const std::string& item) {
    return Committed(
        "SELECT LB003, LB004, LB005, LB006, LB009, LB010, LB011, LB012, LB013, LB014, LB015 FROM INVLB "
        "WHERE LB001='" +
        item + "' AND LB002='202405'");
  }
  Rows StockRows(const std::string& item) {
    return Committed("SELECT MC002, MC007, MC008, MC014 FROM INVMC WHERE MC001='" + item + "' ORDER BY MC002");
  }
  Rows LotRows(const std::string& item) {
    return Committed("SELECT ML002, ML003, ML004, ML005, ML006 FROM INVML WHERE ML001='" + item +
                     "' ORDER BY ML002, ML003, ML004");
  }
  Rows ItemTotals(const std::string& item) {
    return Committed("SELECT MB064, MB065, MB089 FROM INVMB WHERE MB001='" + item + "'");
  }
  Rows Everything(const std::string& item) {
    Rows all;
    for (const Rows& part : {ElementCosts(item), MonthCosts(item), StockRows(item), LotRows(item), ItemTotals(item)}) {
      all.insert(all.end(), part.begin(), part.end());
      all.push_back("--");
    }
    return all;
  }

  void ElementRow(const char* table, const std::string& type, const std::string& number, const std::string& element,
                  double amount) {
    const std::string p = table == std::string("INVLH") ? "LH" : "LI";
    m.db.Insert(table, {{p + "001", "202405"},
                        {p + "002", type},
                        {p + "003", number},
                        {p + "004", "0001"},
                        {p + "005", 1},
                        {p + "006", "F1"},
                        {p + "007", element},
                        {p + "008", amount}});
  }

  // The FIFO item F1 of the month:
  //   R0: receipt of April (RC 0000, 5 units), written off in May (INVLG);
  //       its element amounts of earlier months in INVLI: E1 20, E4 5;
  //   R1: receipt of May (RC 0001, 10 units, cost 40) in W1, a layer of May
  //       (INVLF) and written off in May too; its element amounts in INVLH:
  //       E1 30, E2 10;
  //   decoys the month split must leave out: an INVLH row of R0 (E1 1000)
  //   and an INVLI row of R1 (E2 1000);
  //   INVLJ rows of May before the close: E1 1 and E3 9.99;
  //   stock: INVLC of May in W1 2 units cost 8; an issue of May in W1 of 3
  //   units cost 12; a receipt of May in W9 of 4 units cost 16 at location
  //   L1, lot A, 2 packs; a receipt of May in W7 (no CMSMC row); an INVMC row
  //   for W1 (quantity 100, cost 1) and a stale lot row of W9.
  void PutFifoItem() {
    ItemRow("F1").Kind("3").Unit("").Put(m.db);
    LedgerLine("F1").Doc("RC", "0000").Date("20240410").Receipt(5).Amount(25).Put(m.db);
    LedgerLine("F1").Doc("RC", "0001").Date("20240503").Receipt(10).Amount(40).Packs(1).Put(m.db);
    m.db.Insert("INVLG", {{"LG001", "F1"},
                          {"LG002", "202405"},
                          {"LG003", "K1"},
                          {"LG009", "L0"},
                          {"LG012", "RC"},
                          {"LG013", "0000"},
                          {"LG014", "0001"}});
    m.db.Insert("INVLG", {{"LG001", "F1"},
                          {"LG002", "202405"},
                          {"LG003", "K2"},
                          {"LG009", "L1"},
                          {"LG012", "RC"},
                          {"LG013", "0001"},
                          {"LG014", "0001"}});
    FifoLayer("F1", "202405", "L1").ReceiptDoc("RC", "0001").Put(m.db);
    ElementRow("INVLI", "RC", "0000", "E1", 20);
    ElementRow("INVLI", "RC", "0000", "E4", 5);
    ElementRow("INVLH", "RC", "0001", "E1", 30);
    ElementRow("INVLH", "RC", "0001", "E2", 10);
    ElementRow("INVLH", "RC", "0000", "E1", 1000);  // decoy
    ElementRow("INVLI", "RC", "0001", "E2", 1000);  // decoy
    m.db.Insert("INVLJ", {{"LJ001", "F1"}, {"LJ002", "202405"}, {"LJ003", "E1"}, {"LJ005", 1}});
    m.db.Insert("INVLJ", {{"LJ001", "F1"}, {"LJ002", "202405"}, {"LJ003", "E3"}, {"LJ005", 9.99}});
    m.db.Insert("INVLC", {{"LC001", "F1"}, {"LC002", "202405"}, {"LC003", "W1"}, {"LC004", 2}, {"LC005", 8}});
    LedgerLine("F1").Doc("S1", "0002").Date("20240520").Issue(3).Amount(12).Put(m.db);
    LedgerLine("F1")
        .Doc("RC", "0003")
        .Date("20240521")
        .Receipt(4)
        .Amount(16)
        .Warehouse("W9")
        .Location("L1")
        .Lot("A")
        .Packs(2)
        .Put(m.db);
    LedgerLine("F1").Doc("RC", "0004").Date("20240522").Receipt(7).Amount(70).Warehouse("W7").Put(m.db);
    m.db.Insert("INVMC", {{"MC001", "F1"}, {"MC002", "W1"}, {"MC007", 100}, {"MC008", 1}});
    m.db.Insert("INVML", {{"ML001", "F1"}, {"ML002", "W9"}, {"ML003", "OLD"}, {"ML004", "X"}, {"ML005", 9}});
  }

  PreparedModule m{"close-item"};
  std::vector<std::string> failures;
};

// The worked FIFO close of F1.
TEST_F(CloseItemCostTest, FifoItemTakesItsElementCostsFromTheMonthsReceipts) {
  PutFifoItem();
  ASSERT_TRUE(Close("F1", "3")) << testing::PrintToString(failures);
  EXPECT_TRUE(failures.empty());

  // Table A: R0 (April, 5) and R1 (May, 10, in both INVLG and INVLF: once).
  // Quantity 15. E1 = (30 of R1's INVLH + 20 of R0's INVLI) / 15 =
  // 3.33333333; E2 = 10 / 15 = 0.66666667; E4 = 5 / 15 = 0.33333333 (to 8
  // places as LJ005 stores them); E3 has no receipt: 0. The decoys would
  // give E1 1050 / 15 and E2 1010 / 15.
  EXPECT_EQ(ElementCosts("F1"), (Rows{"E1|0|3.33333333", "E2|0|0.66666667", "E3|0|0", "E4|0|0.33333333"}));

  // INVLB, each kind rounded to 4 places: M 3.3333, L 0.6667, S (kind 3) 0,
  // O (kind 4) 0.3333; LB011 M, LB012 L, LB013 O, LB014 S; LB010 =
  // 3.3333 + 0.6667 + 0 + 0.3333 = 4.3333; the other columns 0 and ''.
  EXPECT_EQ(MonthCosts("F1"), (Rows{"0|0||0|0|4.3333|3.3333|0.6667|0.3333|0|0"}));

  // W1: 2 + 10 - 3 = 9 units, 8 + 40 - 12 = 36; the existing INVMC row gets
  // its cost only (quantity 100 stays). W9: 4 units, 16, 2 packs, a new
  // INVMC row and its lot rows rebuilt (the stale one gone). W7 has no
  // CMSMC row; R0 lies before the month.
  EXPECT_EQ(StockRows("F1"), (Rows{"W1|100|36|0", "W9|4|16|2"}));
  EXPECT_EQ(LotRows("F1"), (Rows{"W9|L1|A|4|2"}));
  // Totals over the costed W1 only: 9 units, 36, 1 pack.
  EXPECT_EQ(ItemTotals("F1"), (Rows{"9|36|1"}));
}

TEST_F(CloseItemCostTest, ASecondCloseOfTheMonthLeavesTheSameRows) {
  PutFifoItem();
  ASSERT_TRUE(Close("F1", "3")) << testing::PrintToString(failures);
  const Rows first = Everything("F1");
  ASSERT_TRUE(Close("F1", "3")) << testing::PrintToString(failures);
  EXPECT_EQ(Everything("F1"), first);
}

// Which steps each costing kind runs, seen on an item that each step would
// change: FIFO step LJ005 of E1 (1 -> 0, no receipts), INVLB (a row from
// LJ005), ending stock (INVMC row of W1 from a receipt of 2 units, 6).
TEST_F(CloseItemCostTest, TheCostingKindChoosesTheSteps) {
  struct Case {
    const char* kind;
    const char* lj005;
    Rows monthRow;
    Rows stock;
  } cases[] = {
      {"1", "1", {}, {}},
      {"2", "1", {"0|0||0|0|1|1|0|0|0|0"}, {"W1|2|6|0"}},
      {"3", "0", {"0|0||0|0|0|0|0|0|0|0"}, {"W1|2|6|0"}},
      {"4", "0", {"0|0||0|0|0|0|0|0|0|0"}, {"W1|2|6|0"}},
      {"5", "1", {}, {"W1|2|6|0"}},
      {"9", "1", {"0|0||0|0|1|1|0|0|0|0"}, {"W1|2|6|0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("kind ") + c.kind);
    const std::string item = std::string("K") + c.kind;
    ItemRow(item).Kind(c.kind).Unit("").Put(m.db);
    m.db.Insert("INVLJ", {{"LJ001", item}, {"LJ002", "202405"}, {"LJ003", "E1"}, {"LJ005", 1}});
    LedgerLine(item).Doc("RC", item).Date("20240502").Receipt(2).Amount(6).Put(m.db);
    ASSERT_TRUE(Close(item, c.kind)) << testing::PrintToString(failures);
    EXPECT_EQ(ElementCosts(item), (Rows{std::string("E1|0|") + c.lj005}));
    EXPECT_EQ(MonthCosts(item), c.monthRow);
    EXPECT_EQ(StockRows(item), c.stock);
  }
}

// An item without INVLJ rows of the month gets no INVLB row, and its
// existing INVLB row stays as it was.
TEST_F(CloseItemCostTest, WithoutElementCostsNoMonthRowIsWritten) {
  ItemRow("A1").Kind("2").Unit("").Put(m.db);
  ItemRow("A2").Kind("2").Unit("").Put(m.db);
  MonthRow("A2", "202405").UnitCosts(1, 2, 3, 4).Put(m.db);
  ASSERT_TRUE(Close("A1", "2")) << testing::PrintToString(failures);
  ASSERT_TRUE(Close("A2", "2")) << testing::PrintToString(failures);
  EXPECT_EQ(MonthCosts("A1"), Rows{});
  // 1 + 2 + 3 + 4 = 10.
  EXPECT_EQ(MonthCosts("A2"), (Rows{"0|0||0|0|10|1|2|3|4|0"}));
}

// A failing step rolls the whole close back and is named: here the unit-cost
// decimals of WriteItemElementCost, after FifoEndElementCost had set LJ005;
// the ending stock still runs (and is rolled back too).
TEST_F(CloseItemCostTest, AFailedStepRollsTheWholeCloseBackAndIsNamed) {
  PutFifoItem();
  const Rows before = Everything("F1");
  EXPECT_FALSE(Close("F1", "3", "x"));
  ASSERT_EQ(failures.size(), 1u) << testing::PrintToString(failures);
  EXPECT_TRUE(Holds(failures[0], "CloseItemCost: item \"F1\", WriteItemElementCost")) << failures[0];
  EXPECT_TRUE(Holds(failures[0], "bank query 62")) << failures[0];
  EXPECT_TRUE(Holds(failures[0], "'x'")) << failures[0];
  EXPECT_EQ(Everything("F1"), before);
}

// A database error names the step, the warehouse, what was done and the
// database's message; the later steps' work is rolled back with it.
TEST_F(CloseItemCostTest, ADatabaseErrorNamesTheWarehouseAndTheStatement) {
  PutFifoItem();
  m.db.Exec("DROP TABLE INVML");
  EXPECT_FALSE(Close("F1", "3"));
  ASSERT_EQ(failures.size(), 1u) << testing::PrintToString(failures);
  EXPECT_TRUE(Holds(failures[0], "item \"F1\", WriteEndingStock, warehouse W9, deleting the INVML lot rows"))
      << failures[0];
  EXPECT_TRUE(Holds(failures[0], "INVML")) << failures[0];
  // FifoEndElementCost and WriteItemElementCost succeeded, and were rolled back.
  EXPECT_EQ(ElementCosts("F1"), (Rows{"E1|0|1", "E3|0|9.99"}));
  EXPECT_EQ(MonthCosts("F1"), Rows{});
}

// Without a failures list the report goes to the result texts.
TEST_F(CloseItemCostTest, TheEntryReportsToTheResultTexts) {
  PutFifoItem();
  EXPECT_FALSE(CloseItemCost(m.dm, "F1", "202405", "2", "99", "3", *m.dm.QueryBank));
  EXPECT_FALSE(m.dm.dbBatch->InTransaction());
  EXPECT_TRUE(Holds(m.dm.Messages, "CloseItemCost: item \"F1\", WriteItemElementCost")) << m.dm.Messages;
  EXPECT_TRUE(CloseItemCost(m.dm, "F1", "202405", "2", "4", "3", *m.dm.QueryBank));
  EXPECT_EQ(MonthCosts("F1"), (Rows{"0|0||0|0|4.3333|3.3333|0.6667|0.3333|0|0"}));
}

// Close works inside the caller's transaction: it neither commits nor rolls
// back, and the caller's rollback takes its work away.
TEST_F(CloseItemCostTest, CloseRunsInTheCallersTransaction) {
  PutFifoItem();
  const Rows before = Everything("F1");
  TCloseItemCall call(m.dm, *m.dm.QueryBank);
  {
    TransactionScope item(*m.dm.dbBatch);
    ASSERT_TRUE(call.Close("F1", "202405", "2", "4", "3", &failures)) << testing::PrintToString(failures);
    EXPECT_TRUE(m.dm.dbBatch->InTransaction());
    EXPECT_EQ(m.Rows("SELECT MC008 FROM INVMC WHERE MC001='F1' AND MC002='W1'"), Rows{"36"});
  }  // rolled back
  EXPECT_EQ(Everything("F1"), before);
  {
    TransactionScope item(*m.dm.dbBatch);
    ASSERT_TRUE(call.Close("F1", "202405", "2", "4", "3", &failures)) << testing::PrintToString(failures);
    item.Commit();
  }
  EXPECT_EQ(ItemTotals("F1"), (Rows{"9|36|1"}));
}

}  // namespace
