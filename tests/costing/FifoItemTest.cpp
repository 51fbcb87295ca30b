// FifoItem on a real company database after the real preparation: the
// month row from the FIFO ending costs (kind "3") or from the layers of all
// lots (kind "4"), the packing-unit layer quantity, the three fallbacks, the
// reports of a shortage, of a refused item and of a failure, and the commit
// and rollback counts. The FIFO month-end costing itself is replaced by a
// stand-in that hands back a chosen result (and may change rows first), so
// that these tests show FifoItem's own work. Month 202405.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "costing/TdmMCOST7.h"
#include "tests/costing/CompanyRows.h"
#include "tests/costing/PrepareTestSetup.h"

using namespace mcost;

namespace {

// What the stand-in of the FIFO costing does and saw.
struct FifoStandIn {
  Variant result;
  std::function<void()> before;  // runs first (rows the FIFO costing would write)
  bool raise = false;
  std::vector<std::vector<std::string>> calls;
};
FifoStandIn* standIn = nullptr;

void StandInFifoCost(TdmMCOST7&, const std::string& item, const std::string& ym, const std::string& flagA,
                     const std::string& lot, const std::string& flagB, const std::string& sys024,
                     const std::string& sys162, const std::string& priceDecimals, const std::string& amountDecimals,
                     TQueryAssemble&, const std::string& queue, const std::string& transfer, const std::string& price,
                     const std::string& elemA, const std::string& elemB, Variant& result) {
  standIn->calls.push_back({item, ym, flagA, lot, flagB, sys024, sys162, priceDecimals, amountDecimals, queue, transfer,
                            price, elemA, elemB});
  if (standIn->before) standIn->before();
  if (standIn->raise) throw std::runtime_error("the item look-up failed");
  result = standIn->result;
}

Variant Costed(double a, double b = 0, double c = 0, double d = 0) {
  return Variant::ArrayOf({"Y", "Step1: ...\r\n       参数和设置检查完成。", a, b, c, d});
}

class FifoItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standIn = &fifo;
    WarehouseRow("W1").Put(m.db);
  }
  void TearDown() override { standIn = nullptr; }

  // Prepares the run and costs the item (and lot) row of the first-pass list.
  void Cost(const std::string& item, const std::string& kind, const std::string& lot = "") {
    if (!prepared) {
      m.Accept("2");
      m.dm.PrepareBatch();
      m.dm.ApplyOwnerPrefix("All");  // as the run does after the preparation
      ASSERT_EQ(m.dm.Messages, "");
      m.dm.CurrentPeriod = "202405";
      m.dm.PriceDecimals = 4;
      m.dm.AmountDecimals = 2;
      m.dm.RunOk = true;
      m.dm.FifoCost = &StandInFifoCost;
      prepared = true;
    }
    m.dm.qryMain->Close();
    m.dm.qryMain->Open();
    for (m.dm.qryMain->First(); !m.dm.qryMain->Eof(); m.dm.qryMain->Next()) {
      if (m.dm.qryMain->FieldByName("MB001").AsString() == item &&
          (lot.empty() || m.dm.qryMain->FieldByName("ME002").AsString() == lot)) {
        m.dm.FifoItem(kind);
        return;
      }
    }
    FAIL() << "item " << item << " lot " << lot << " is not in the item list";
  }
  // LB010|LB011|LB012|LB013|LB014 of the item's month row, "none" without one.
  std::string Month(const std::string& item) {
    const auto rows =
        m.db.Rows("SELECT LB010, LB011, LB012, LB013, LB014 FROM INVLB WHERE LB001='" + item + "' AND LB002='202405'");
    if (rows.empty()) return "none";
    std::string text;
    for (const Variant& v : rows[0]) text += (text.empty() ? "" : "|") + v.AsString();
    return text;
  }
  int FallbackTables() {
    int n = 0;
    for (const std::string& name : m.TempTables()) n += Holds(name, "TempAFIFO") ? 1 : 0;
    return n;
  }

  PreparedModule m{"fifo-item"};
  FifoStandIn fifo;
  bool prepared = false;
};

// Ending costs 2, 0, 0, 0 of an item with a ledger line in the month: the
// month row gets LB011 2 and LB010 2; one commit, and the FIFO costing got
// the run's arguments.
TEST_F(FifoItemTest, KindThreeTakesTheEndingCostsOfTheFifoCosting) {
  ItemRow("F3").Kind("3").Put(m.db);
  LedgerLine("F3").Doc("I1").Date("20240510").Issue(1).Put(m.db);
  fifo.result = Costed(2);
  Cost("F3", "3");
  EXPECT_EQ(Month("F3"), "2|2|0|0|0");
  EXPECT_EQ(m.dm.CommitCount, 1);
  EXPECT_EQ(m.dm.RollbackCount, 0);
  EXPECT_EQ(m.dm.Messages, "");
  ASSERT_EQ(fifo.calls.size(), 1u);
  const std::vector<std::string> expected = {"F3",
                                             "202405",
                                             "Y",
                                             "",
                                             "Y",
                                             m.dm.GetSysSetting("SYS024"),
                                             "N",
                                             "4",
                                             "2",
                                             m.dm.TmpFiName,
                                             m.dm.TempTransName,
                                             m.dm.TempPriceName,
                                             m.dm.TempAName,
                                             m.dm.TempBName};
  EXPECT_EQ(fifo.calls[0], expected);
  EXPECT_FALSE(m.dm.TmpFiName.empty());
}

// All ending costs 0: the receipt documents behind the month's write-offs
// (R1: 4 units worth 8) and layers (R2: 6 units worth 22 + 6) give
// 30 / 10 = 3 and 6 / 10 = 0.6; another month's layer (R3) counts for
// nothing. The local table is gone afterwards.
TEST_F(FifoItemTest, ZeroEndingCostsTakeTheReceiptDocumentsOfTheMonth) {
  ItemRow("F3").Kind("3").Put(m.db);
  LedgerLine("F3").Doc("R1").Date("20240502").Receipt(4).Elements(8).Put(m.db);
  LedgerLine("F3").Doc("R2").Date("20240503").Receipt(6).Elements(22, 6).Put(m.db);
  LedgerLine("F3").Doc("R3").Date("20240403").Receipt(100).Elements(1000).Put(m.db);
  m.db.Insert("INVLG", {{"LG001", "F3"},
                        {"LG002", "202405"},
                        {"LG003", "K"},
                        {"LG009", "L1"},
                        {"LG012", "T1"},
                        {"LG013", "R1"},
                        {"LG014", "0001"}});
  FifoLayer("F3", "202405", "L2").ReceiptDoc("T1", "R2").Put(m.db);
  FifoLayer("F3", "202404", "L3").Remaining(5).RemainingElements(50).ReceiptDoc("T1", "R3").Put(m.db);
  fifo.result = Costed(0);
  Cost("F3", "3");
  EXPECT_EQ(Month("F3"), "3.6|3|0.6|0|0");
  EXPECT_EQ(FallbackTables(), 0);
  EXPECT_EQ(m.dm.CommitCount, 1);
  EXPECT_EQ(m.dm.Messages, "");
}

// Without cost from the FIFO costing nor from receipt documents: the last
// earlier month with a cost (a month of cost 0 and a later month do not
// count), else the standard costs; no month row without a ledger line.
struct FallbackCase {
  const char* name;
  bool earlier;
  bool ledgerLine;
  const char* expected;
};

TEST_F(FifoItemTest, WithoutAnyCostTheEarlierMonthAndThenTheStandardCostsAreUsed) {
  const FallbackCase cases[] = {
      {"earlier month", true, true, "3|1|2|0|0"},
      {"standard costs", false, true, "10|1|2|3|4"},
      {"no ledger line in the month", false, false, "none"},
  };
  int n = 0;
  for (const FallbackCase& c : cases) {
    const std::string item = "S" + std::to_string(++n);
    ItemRow(item).Kind("3").Standard(1, 2, 3, 4).Put(m.db);
    if (c.earlier) {
      MonthRow(item, "202402").UnitCosts(9, 9, 9, 9).Put(m.db);
      MonthRow(item, "202403").UnitCosts(1, 2).Put(m.db);
    }
    MonthRow(item, "202404").Put(m.db);
    MonthRow(item, "202406").UnitCosts(7, 7, 7, 7).Put(m.db);
    if (c.ledgerLine) LedgerLine(item).Doc(item + "I").Date("20240510").Issue(1).Put(m.db);
  }
  fifo.result = Costed(0);
  n = 0;
  for (const FallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string item = "S" + std::to_string(++n);
    Cost(item, "3");
    EXPECT_EQ(Month(item), c.expected);
  }
  EXPECT_EQ(m.dm.CommitCount, 3);
  EXPECT_EQ(m.dm.Messages, "");
}

// Kind "4": after each lot the month row is written again from the layers
// of all lots: 4 units worth 12 and 6 worth 18 give 3; when lot B's costing
// leaves 6 units worth 28, 40 / 10 = 4.
TEST_F(FifoItemTest, KindFourAveragesTheLayersOfAllLotsAfterEachLot) {
  ItemRow("F4").Kind("4").Put(m.db);
  m.db.Insert("INVME", {{"ME001", "F4"}, {"ME002", "A"}});
  m.db.Insert("INVME", {{"ME001", "F4"}, {"ME002", "B"}});
  LedgerLine("F4").Doc("I1").Date("20240510").Issue(1).Put(m.db);
  FifoLayer("F4", "202405", "KA").Lot("A").Remaining(4).RemainingElements(12).ReceiptDoc("T1", "").Put(m.db);
  FifoLayer("F4", "202405", "KB").Lot("B").Remaining(6).RemainingElements(18).ReceiptDoc("T1", "").Put(m.db);
  // another month
  FifoLayer("F4", "202404", "KZ").Lot("A").Remaining(100).RemainingElements(1).ReceiptDoc("T1", "").Put(m.db);
  fifo.result = Costed(99);  // the ending costs of one lot are not used
  Cost("F4", "4", "A");
  EXPECT_EQ(Month("F4"), "3|3|0|0|0");
  fifo.before = [&] { m.db.Exec("UPDATE INVLF SET LF010=28 WHERE LF005='KB'"); };
  Cost("F4", "4", "B");
  EXPECT_EQ(Month("F4"), "4|4|0|0|0");
  ASSERT_EQ(fifo.calls.size(), 2u);
  EXPECT_EQ(fifo.calls[0][3], "A");
  EXPECT_EQ(fifo.calls[1][3], "B");
  EXPECT_EQ(m.dm.CommitCount, 2);
}

// The layer quantity in packing units: 2.006 with a box of 12 is
// 2 + 0.006 * 1000 / 12 = 2.5 units, -2.006 is -2.5; without the switch
// 2.006 units stay as they are.
struct LayerQtyCase {
  const char* name;
  const char* setting;
  double qty;
  double amount;
  const char* expected;
};

TEST_F(FifoItemTest, KindFourCountsTheLayerQuantityInPackingUnits) {
  const LayerQtyCase cases[] = {
      {"converted", "2", 2.006, 5, "2|2|0|0|0"},
      {"converted, negative", "2", -2.006, -5, "2|2|0|0|0"},
      {"not converted", "1", 2.006, 5, "2.49252243|2.49252243|0|0|0"},
  };
  int n = 0;
  for (const LayerQtyCase& c : cases) {
    const std::string item = "C" + std::to_string(++n);
    ItemRow(item).Kind("4").Put(m.db);
    m.db.Insert("INVME", {{"ME001", item}, {"ME002", "A"}});
    m.db.Insert("INVMD", {{"MD001", item}, {"MD002", "BOX"}, {"MD003", 12}, {"MD004", 1}});
    LedgerLine(item).Doc(item + "I").Date("20240510").Issue(1).Put(m.db);
    FifoLayer(item, "202405", "K1")
        .Lot("A")
        .Remaining(c.qty)
        .RemainingElements(c.amount)
        .ReceiptDoc("T1", "")
        .Put(m.db);
  }
  fifo.result = Costed(0);
  n = 0;
  for (const LayerQtyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string item = "C" + std::to_string(++n);
    m.dm.QtyConvert = c.setting;
    Cost(item, "4", "A");
    EXPECT_EQ(Month(item), c.expected);
  }
}

// A shortage: no month row, one commit, and the result texts name the item,
// the lot, the period, the issue of the lot's shortage row with its note and
// the log's error; the run stays writable.
TEST_F(FifoItemTest, AShortageIsReportedWithTheIssueAndTheQuantityNotCovered) {
  ItemRow("F4").Kind("4").Put(m.db);
  m.db.Insert("INVME", {{"ME001", "F4"}, {"ME002", "A"}});
  m.db.Insert("INVME", {{"ME001", "F4"}, {"ME002", "B"}});
  LedgerLine("F4").Doc("I1").Date("20240510").Issue(1).Put(m.db);
  const auto shortage = [&](const char* issue, const char* lot, const char* note) {
    m.db.Insert("INVLG", {{"LG001", "F4"},
                          {"LG002", "202405"},
                          {"LG003", std::string("20240510") + issue},
                          {"LG004", "I20"},
                          {"LG005", issue},
                          {"LG006", "0001"},
                          {"LG007", "20240510"},
                          {"LG009", "00000000"},
                          {"LG011", lot},
                          {"LG019", note}});
  };
  fifo.before = [&] {
    shortage("IB", "B", "所有入库队列核销完毕,本笔出库无法完成核销,未核销数量:[9.00]");
    shortage("IA", "A", "所有入库队列核销完毕,本笔出库无法完成核销,未核销数量:[2.50]");
  };
  fifo.result =
      Variant::ArrayOf({"E",
                        "Step4: 计算本期出库成本……\r\n       出库序号：I20-IA-0001\r\n"
                        "       Error41: 所有入库队列核销完毕，本笔出库无法完成核销，无法计算本笔出库成本！"});
  Cost("F4", "4", "A");
  EXPECT_EQ(Month("F4"), "none");
  EXPECT_EQ(m.dm.CommitCount, 1);
  EXPECT_EQ(m.dm.RollbackCount, 0);
  EXPECT_TRUE(m.dm.RunOk);
  EXPECT_TRUE(m.dm.ItemsNotCosted.empty()) << "what was written off stays committed";
  const std::string& text = m.dm.Messages;
  for (const char* part : {"item 'F4'", "lot 'A'", "period 202405", "issue I20-IA-0001", "未核销数量:[2.50]",
                           "Error41: 所有入库队列核销完毕"}) {
    EXPECT_TRUE(Holds(text, part)) << part << " in " << text;
  }
  EXPECT_FALSE(Holds(text, "IB")) << text;
}

// A refused item (status "N") or a failed transfer-line statement ("E"
// without a shortage): the FIFO costing rolled the item's work back, so no
// month row is written, the item counts one rollback, goes into the items
// not costed (the write-back leaves its stock rows) and is reported with the
// item, the period, the FIFO step and the log's error; the run stays
// writable for every other item.
struct NotCostedCase {
  const char* name;
  const char* status;
  const char* log;
  const char* step;   // the step named in the report
  const char* error;  // the error named in the report
};

TEST_F(FifoItemTest, AnItemTheFifoCostingRolledBackIsReportedWithItsStepAndLeftOut) {
  const NotCostedCase cases[] = {
      {"refused", "N", "Step1: 参数和设置检查……\r\n       Error12: 品号成本计价方式设置错误！",
       "FIFO Step1: 参数和设置检查……", "Error12: 品号成本计价方式设置错误！"},
      {"transfer lines", "E",
       "Step1: 参数和设置检查……\r\n       参数和设置检查完成。\r\nStep8: 更新调拨单的成本……\r\n"
       "       Error: 8-1,取出最后一笔出库单的单位成本失败！ (no such table: INVLA)",
       "FIFO Step8: 更新调拨单的成本……", "取出最后一笔出库单的单位成本失败！ (no such table: INVLA)"},
  };
  for (int n = 1; n <= 2; ++n) {
    const std::string item = "N" + std::to_string(n);
    ItemRow(item).Kind("3").Put(m.db);
    LedgerLine(item).Doc(item + "I").Date("20240510").Issue(1).Put(m.db);
    MonthRow(item, "202405").UnitCosts(5).Put(m.db);
  }
  int n = 0;
  for (const NotCostedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string item = "N" + std::to_string(++n);
    m.dm.Messages.clear();
    fifo.result = Variant::ArrayOf({c.status, c.log});
    Cost(item, "3");
    EXPECT_EQ(Month(item), "5|5|0|0|0") << "the month row stays as it was";
    EXPECT_EQ(m.dm.CommitCount, 0);
    EXPECT_EQ(m.dm.RollbackCount, n);
    EXPECT_TRUE(m.dm.RunOk) << "the other items are written back";
    EXPECT_EQ(m.dm.ItemsNotCosted.count(item), 1u);
    for (const std::string& part : {"item '" + item + "', period 202405: not costed", std::string(c.step),
                                    std::string(c.error), std::string("stock rows are not written back")}) {
      EXPECT_TRUE(Holds(m.dm.Messages, part)) << part << " in " << m.dm.Messages;
    }
    EXPECT_EQ(m.dm.dbBatch->TransactionLevel(), 0);
  }
  EXPECT_EQ(m.dm.ItemsNotCosted.size(), 2u);
}

// Failures: the FIFO costing raises (nothing of the item written: the item
// is left out of the write-back), or the receipt-document fallback fails
// (the FIFO work stays and is written back). Either way one rollback, no
// month row, the report, the run stays writable and no local table is left.
TEST_F(FifoItemTest, FailuresRollBackAndAreReported) {
  ItemRow("F3").Kind("3").Put(m.db);
  LedgerLine("F3").Doc("I1").Date("20240510").Issue(1).Put(m.db);
  fifo.raise = true;
  Cost("F3", "3");
  EXPECT_EQ(m.dm.RollbackCount, 1);
  EXPECT_EQ(m.dm.CommitCount, 0);
  EXPECT_TRUE(m.dm.RunOk);
  EXPECT_EQ(m.dm.ItemsNotCosted.count("F3"), 1u);
  EXPECT_TRUE(Holds(m.dm.Messages, "item 'F3', period 202405: the item look-up failed; not costed")) << m.dm.Messages;

  m.dm.ItemsNotCosted.clear();

  m.dm.RunOk = true;
  m.dm.Messages.clear();
  fifo.raise = false;
  fifo.result = Costed(0);
  m.db.Exec("DROP TABLE INVLG");
  Cost("F3", "3");
  EXPECT_EQ(m.dm.RollbackCount, 2);
  EXPECT_EQ(m.dm.CommitCount, 0);
  EXPECT_TRUE(m.dm.RunOk);
  EXPECT_TRUE(m.dm.ItemsNotCosted.empty()) << "the FIFO work stays committed";
  EXPECT_EQ(Month("F3"), "none");
  EXPECT_TRUE(Holds(m.dm.Messages, "item 'F3', period 202405: (向临时表批量插入数据时出错!)")) << m.dm.Messages;
  EXPECT_EQ(FallbackTables(), 0);
  EXPECT_EQ(m.dm.dbBatch->TransactionLevel(), 0);
}

}  // namespace
