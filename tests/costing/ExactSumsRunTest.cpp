// Costing runs through the host program and the edition 9 plug-in on months
// whose sums are exactly 0 on the database server, though their binary
// floating-point sums are not: what the run writes must be what the server's
// exact decimal sums make it write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/costing/CompanyRows.h"
#include "tests/costing/HostMonthTest.h"

using namespace mcost;

namespace {

class ExactSumsRunTest : public HostMonthTest {
 protected:
  ExactSumsRunTest() : HostMonthTest("exact-sums") {}  // its ledger lines are at location LOC1

  void SetUp() override {
    HostMonthTest::SetUp();
    DocType("T12", "12", "").Put(Db());
  }

  // Costs December 2026 through the host and the plug-in; the run's output.
  std::string Cost() {
    const ProgramRun run = RunCosting({"", "202612", "1", "", "Y", "note"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
  }
};

TEST_F(ExactSumsRunTest, ALotWhoseMovementsNetToZeroGetsNoLotStockRow) {
  // Lot L1 of a weighted-average item: 1.1 + 2.2 in, 3.3 out. In binary
  // floating point 1.1 + 2.2 - 3.3 is 4.4e-16, so the lot stock's HAVING
  // SUM(...) <> 0 would keep the lot and write an INVML row of 0 stock; the
  // server's sum is exactly 0 and writes none.
  ItemRow("A").Kind("2").Unit("PCS").Put(Db());
  LedgerLine("A")
      .Doc("R10", "R1")
      .Date("20261202")
      .Receipt(1.1)
      .Code("Y")
      .Elements(11)
      .Amount(11)
      .Lot("L1")
      .Location("LOC1")
      .Put(Db());
  LedgerLine("A")
      .Doc("R10", "R2")
      .Date("20261203")
      .Receipt(2.2)
      .Code("Y")
      .Elements(22)
      .Amount(22)
      .Lot("L1")
      .Location("LOC1")
      .Put(Db());
  LedgerLine("A").Doc("I20", "I1").Date("20261204").Issue(3.3).Code("N").Lot("L1").Location("LOC1").Put(Db());
  const std::string out = Cost();
  EXPECT_EQ(Rows("SELECT ML001, ML002, ML003, ML004, ML005 FROM INVML"), std::vector<std::string>{}) << out;
  // (0 + 11 + 22) / (1.1 + 2.2) = 10 a unit; 3.3 issued cost 33; nothing is left.
  EXPECT_EQ(Rows("SELECT LA012, LA013 FROM INVLA WHERE LA007='I1'"), std::vector<std::string>{"10|33"}) << out;
  EXPECT_EQ(Rows("SELECT MC001, MC002, MC007, MC008 FROM INVMC"), std::vector<std::string>{"A|W1|0|0"}) << out;
}

TEST_F(ExactSumsRunTest, ATransferLineOverLayersThatNetToZeroKeepsItsCost) {
  // FIFO item F: an opening layer of -0.3 (-25), receipts of 0.1 (10) and
  // 0.2 (20) and no issue, so the month's layers remain -0.3, 0.1 and 0.2. A transfer
  // line outside costing takes its unit cost from the layers only when their
  // quantities do not sum to 0: 0.1 + 0.2 - 0.3 is 2.8e-17 in binary floating
  // point (a unit cost of 5 / 2.8e-17 = 1.8e17), exactly 0 on the server, so
  // the line keeps the cost it had.
  ItemRow("F").Kind("3").Unit("PCS").Put(Db());
  LedgerLine("F")
      .Doc("R10", "R1")
      .Date("20261202")
      .Receipt(0.1)
      .Code("Y")
      .Elements(10)
      .Amount(10)
      .Location("LOC1")
      .Put(Db());
  LedgerLine("F")
      .Doc("R10", "R2")
      .Date("20261203")
      .Receipt(0.2)
      .Code("Y")
      .Elements(20)
      .Amount(20)
      .Location("LOC1")
      .Put(Db());
  FifoLayer("F", "202612", "20261101OPEN     0001")
      .Opening(-0.3, -25.0)
      .OpeningElements(-25.0)
      .Warehouse("W1")
      .ReceiptDoc("R10", "OPEN")
      .Received("20261101")
      .Put(Db());
  for (int dir : {-1, 1}) {
    LedgerLine("F")
        .Doc("T12", "T1")
        .Date("20261210")
        .Dir(dir)
        .Qty(1.0)
        .IssueType("4")
        .Code("N")
        .UnitCost(7.0)
        .Amount(7.0)
        .Elements(7.0)
        .Put(Db());
  }
  const std::string out = Cost();
  EXPECT_EQ(Rows("SELECT SUM(LF008) FROM INVLF WHERE LF001='F' AND LF002='202612'"), std::vector<std::string>{"0"})
      << out;
  EXPECT_EQ(Rows("SELECT LA005, LA012, LA013 FROM INVLA WHERE LA007='T1' ORDER BY LA005"),
            (std::vector<std::string>{"-1|7|7", "1|7|7"}))
      << out;
}

}  // namespace
