// The published statements of the edition 7 data module (TdmMcost7) and
// what its end of run writes: the statements hold their texts from
// PrepareBatch and the reused routines run on them, "Last1" copies the
// ledger's costs into the document lines unconverted (edition 9 divides by
// the converted line quantity), and a run with logging switched off writes
// no banner, trace text or commit note anywhere. Unit-price decimals 4,
// amount decimals 2; the month is 202405.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "costing7/TdmMcost7.h"
#include "tests/costing/CompanyRows.h"
#include "tests/costing/CostingTestSetup.h"

using namespace mcost;

namespace {

std::string TextOf(const TdmMcost7& dm, const std::string& name) {
  const auto* query = dynamic_cast<const TKvADOQuery*>(dm.FindComponent(name));
  return query == nullptr ? std::string("missing") : query->SQL().Text();
}

// Two weighted-average items A and B, 10 in worth 100 and 4 out each; B
// has its month row already, opening with 10 units worth 200.
void TwoAverageItems(TestCompanyDb& db) {
  WarehouseRow("W1").Put(db);
  for (const std::string item : {"A", "B"}) {
    ItemRow(item).Kind("2").Unit("").Put(db);
    LedgerLine(item).Doc("R" + item).Date("20240502").Receipt(10).Code("Y").Elements(100).Put(db);
    LedgerLine(item).Doc("I" + item).Date("20240503").Issue(4).Code("N").Put(db);
  }
  MonthRow("B", "202405").Qty(10).Opening(200).Put(db);
}

TEST(Mcost7PublishedQueries, TheWeightedAverageRunsOnTheStatementsOfPrepareBatch) {
  CostingInstallation install{"mcost7-published", "2"};
  TwoAverageItems(install.Db());
  TdmMcost7 dm;
  dm.RunBatch(CostingRunParams(CostingBatchParams("202405")));
  ASSERT_TRUE(dm.RunOk) << dm.Messages;
  // A: 100 / 10 = 10 a unit, the issue 4 x 10 = 40, its month row
  // inserted. B: (200 + 100) / (10 + 10) = 15, the issue 4 x 15 = 60, its
  // month row updated.
  EXPECT_EQ(RowTexts(install.Db(), "SELECT LA001, LA013 FROM INVLA WHERE LA005=-1 ORDER BY LA001"),
            (std::vector<std::string>{"A|40", "B|60"}));
  EXPECT_EQ(RowTexts(install.Db(), "SELECT LB001, LB010, LB011 FROM INVLB WHERE LB002='202405' ORDER BY LB001"),
            (std::vector<std::string>{"A|10|10", "B|15|15"}));
  // The published statements keep their texts (owner prefix "CO01..") and
  // the routine set none of its own.
  EXPECT_TRUE(Holds(TextOf(dm, "qryCOST"), "FROM CO01..INVLA INVLA")) << TextOf(dm, "qryCOST");
  EXPECT_TRUE(Holds(TextOf(dm, "qryUPDINVLA3"), " AND LA004 LIKE :LA004")) << TextOf(dm, "qryUPDINVLA3");
  EXPECT_TRUE(Holds(TextOf(dm, "qryUPDINVLA4"), "*1000/:MD003")) << TextOf(dm, "qryUPDINVLA4");
  EXPECT_TRUE(Holds(TextOf(dm, "qryINTINVLB"), "INSERT INTO CO01..INVLB")) << TextOf(dm, "qryINTINVLB");
  EXPECT_FALSE(Holds(TextOf(dm, "qryINTINVLB"), "LB015")) << TextOf(dm, "qryINTINVLB");
  EXPECT_TRUE(Holds(TextOf(dm, "qryINVLF"), "SUM(LF010)")) << TextOf(dm, "qryINVLF");
  EXPECT_EQ(dm.qryUPDINVLA3->RowsAffected(), 1) << "the last item's issue update ran on it";
  for (const char* own : {"qryWavgReceipts", "qryWavgIssues", "qryWavgMonthInsert"}) {
    EXPECT_EQ(dm.FindComponent(own), nullptr) << own;
  }
}

TEST(Mcost7PublishedQueries, TheStandardCostRunsOnItsTwoPreparedUpdates) {
  for (const std::string range : {"1", "2"}) {
    CostingInstallation install{"mcost7-published-std", "1"};
    WarehouseRow("W1").Put(install.Db());
    ItemRow("S").Kind("2").Unit("").Standard(2).Put(install.Db());
    LedgerLine("S").Doc("I1").Date("20240510").Issue(4).Code("N").Put(install.Db());
    LedgerLine("S").Doc("I2").Date("20240610").Issue(1).Code("N").Put(install.Db());
    TdmMcost7 dm;
    dm.RunBatch(CostingRunParams(CostingBatchParams("202405", Variant::ArrayOf({range}))));
    ASSERT_TRUE(dm.RunOk) << dm.Messages;
    // 4 x 2 = 8 in May; the June line 1 x 2 = 2 only in range mode "2".
    EXPECT_EQ(FirstRowText(install.Db(), "SELECT LA013 FROM INVLA WHERE LA007='I1'"), "8") << range;
    EXPECT_EQ(FirstRowText(install.Db(), "SELECT LA013 FROM INVLA WHERE LA007='I2'"), range == "1" ? "0" : "2");
    const std::string plain = TextOf(dm, "qryUPDINVLA1");
    EXPECT_TRUE(Holds(plain, range == "1" ? " AND LA004 LIKE :LA004" : " AND LA004>= :LA004")) << plain;
    EXPECT_TRUE(Holds(TextOf(dm, "qryUPDINVLA2"), "*1000/:MD003")) << TextOf(dm, "qryUPDINVLA2");
    // The last ledger update ran on qryUPDINVLA1: S's one line of May, or
    // its lines from May on.
    EXPECT_EQ(dm.qryUPDINVLA1->RowsAffected(), range == "1" ? 1 : 2);
  }
}

// ---- Last1 ------------------------------------------------------------------------

// A posted transfer T1-0001 of item A: 2.5 stored on the line, the company
// converting packing units (MA024 "2", 1 BOX = 1000 / 12 stored units).
template <class Module>
std::string TransferLineAfterRun(const std::string& hint) {
  CostingInstallation install{hint, "2"};
  TestCompanyDb& db = install.Db();
  WarehouseRow("W1").Put(db);
  db.Insert("CMSMA", {{"MA001", "C01"}, {"MA024", "2"}});
  ItemRow("A").Kind("2").StockUnit("PCS").Put(db);
  db.Insert("INVMD", {{"MD001", "A"}, {"MD002", "BOX"}, {"MD003", 1000.0}, {"MD004", 12.0}});
  LedgerLine("A").Doc("R1").Date("20240502").Receipt(10).Code("Y").Elements(100).Put(db);
  LedgerLine("A").Doc("T1", "0001").Seq("0001").Date("20240503").Issue(2.5).Code("N").Put(db);
  db.Insert("INVTA", {{"TA001", "T1"}, {"TA002", "0001"}, {"TA006", "Y"}, {"TA012", 0.0}});
  db.Insert("INVTB",
            {{"TB001", "T1"}, {"TB002", "0001"}, {"TB003", "0001"}, {"TB004", "A"}, {"TB007", 2.5}, {"TB008", "PCS"}});
  Module dm;
  dm.RunBatch(CostingRunParams(CostingBatchParams("202405")));
  EXPECT_TRUE(dm.RunOk) << dm.Messages;
  return FirstRowText(db, "SELECT TB010, TB011 FROM INVTB") + " " + FirstRowText(db, "SELECT TA012 FROM INVTA");
}

TEST(Mcost7Last1, TheDocumentLineTakesTheLedgerCostsUnconverted) {
  // SYS024 "1": the average itself is not converted. 100 / 10 = 10 a unit,
  // the transfer 2.5 x 10 = 25. Edition 7 copies LA012 10 and LA013 25;
  // edition 9 converts the line's 2.5 into 2 + 500 x 12 / 1000 = 8 and
  // writes 25 / 8 = 3.125. The header total is 25 in both.
  EXPECT_EQ(TransferLineAfterRun<TdmMcost7>("mcost7-last1"), "10|25 25");
  EXPECT_EQ(TransferLineAfterRun<TdmMCOST7>("mcost9-last1"), "3.125|25 25");
}

// ---- Logging switched off -------------------------------------------------------------

// Every file under dir, read as one text.
std::string EveryFile(const std::string& dir) {
  std::string all;
  if (!std::filesystem::exists(dir)) return all;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) all += ReadTextFile(entry.path().string());
  }
  return all;
}

TEST(Mcost7Logging, WithLoggingOffTheRunWritesNoBannerTraceOrCommitNote) {
  for (const std::string log : {"Y", "N"}) {
    CostingInstallation install{"mcost7-log-" + log, "2"};
    TwoAverageItems(install.Db());
    TdmMcost7 dm;
    dm.RunBatch(CostingRunParams(CostingBatchParams("202405", Variant::ArrayOf({"1"}), log)));
    ASSERT_TRUE(dm.RunOk) << dm.Messages;
    // Costed either way: 4 x 10 = 40 for A, 4 x 15 = 60 for B.
    EXPECT_EQ(FirstRowText(install.Db(), "SELECT SUM(LA013) FROM INVLA WHERE LA005=-1"), "100") << log;
    const std::string written = EveryFile(install.ServerDir());
    const bool logged = log == "Y";
    for (const char* text : {"=2-1=", "  2-5-1", "Commit !!"}) {
      EXPECT_EQ(Holds(written, text), logged) << log << " " << text;
    }
    EXPECT_TRUE(install.TraceFiles().empty()) << "edition 7 has no trace file";
    EXPECT_FALSE(Holds(dm.Messages, "2-5-1")) << dm.Messages;
  }
}

}  // namespace
