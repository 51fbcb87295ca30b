// The FIFO costing through a whole costing run (TdmBatch::RunBatch) on a
// real company database, with months worked out by hand: the issue costs,
// the layers left in the month and carried into the next, the month rows
// of INVLB for kind "3" and kind "4", the month loop of range mode "2",
// the transfer lines outside costing, and a re-run that leaves the same rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "costing/TdmMCOST7.h"
#include "tests/costing/CompanyRows.h"
#include "tests/costing/CostingTestSetup.h"

using namespace mcost;

namespace {

class FifoEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WarehouseRow("W1").Put(db);
    DocType("R10", "10", "1").Put(db);
    DocType("I20", "20", "2").Put(db);
    // Transfers move stock between counted warehouses: no role in the costing.
    DocType("T12", "12", "").Put(db);
  }

  void Run(const std::string& period, const std::string& range = "1") {
    TdmMCOST7 dm;
    dm.RunBatch(CostingRunParams(CostingBatchParams(period, Variant::ArrayOf({range}))));
    messages = dm.Messages;
    commits = dm.CommitCount;
    rollbacks = dm.RollbackCount;
  }
  std::vector<std::string> Rows(const std::string& sql) {
    std::vector<std::string> out;
    for (const auto& row : db.Rows(sql)) {
      std::string text;
      for (const Variant& v : row) text += (text.empty() ? "" : "|") + (v.IsNull() ? "null" : v.AsString());
      out.push_back(text);
    }
    return out;
  }
  // LA012|LA013|LA017|LA018 of a document's line.
  std::string Issue(const std::string& doc) {
    const auto rows = Rows("SELECT LA012, LA013, LA017, LA018 FROM INVLA WHERE LA007='" + doc + "'");
    return rows.empty() ? "none" : rows[0];
  }
  // LB010|LB011|LB012 of the month row.
  std::string Month(const std::string& item, const std::string& ym) {
    const auto rows = Rows("SELECT LB010, LB011, LB012 FROM INVLB WHERE LB001='" + item + "' AND LB002='" + ym + "'");
    return rows.empty() ? "none" : rows[0];
  }
  // The layers of a month: LF005|LF003|LF004|LF008|LF009|LF010|LF011|LF020|LF021, by key.
  std::vector<std::string> Layers(const std::string& item, const std::string& ym) {
    return Rows("SELECT RTRIM(LF005), LF003, LF004, LF008, LF009, LF010, LF011, LF020, LF021 FROM INVLF WHERE LF001='" +
                item + "' AND LF002='" + ym + "' ORDER BY LF005");
  }
  // Everything the costing writes, for the re-run comparison.
  std::vector<std::string> Everything() {
    std::vector<std::string> all;
    for (const char* sql :
         {"SELECT LA001, LA007, LA005, LA012, LA013, LA017, LA018, LA019, LA020 FROM INVLA ORDER BY LA006, LA007, "
          "LA008, LA005",
          "SELECT * FROM INVLF ORDER BY LF001, LF002, LF005",
          "SELECT LG001, LG002, LG003, LG009, LG017, LG018, LG019 FROM INVLG ORDER BY LG001, LG002, LG003, LG009",
          "SELECT LB001, LB002, LB010, LB011, LB012, LB013, LB014 FROM INVLB ORDER BY LB001, LB002",
          "SELECT * FROM INVTB ORDER BY TB001, TB002, TB003", "SELECT * FROM INVTA ORDER BY TA001, TA002"}) {
      for (const std::string& row : Rows(sql)) all.push_back(row);
    }
    return all;
  }

  // May: an opening layer of 10 units worth 50 (5 each), receipts R1 of 5
  // units worth 30 (6 each) and R2 of 10 units worth 80 + 20 (10 each);
  // issues I1 8 units = 8 x 5 = 40; I2 4 units = 2 x 5 + 2 x 6 = 22;
  // I3 6 units = 3 x 6 + 3 x 10 = 48 (42 + 6). Left: 7 of R2 worth 56 + 14,
  // so the ending unit costs are 8 and 2 (10).
  void May(const std::string& item = "F3") {
    ItemRow(item).Kind("3").Unit("PCS").Put(db);
    FifoLayer(item, "202405", "20240420         0001")
        .Opening(10, 50)
        .OpeningElements(50)
        .Warehouse("W1")
        .ReceiptDoc("R10", "OPEN")
        .Received("20240420")
        .Put(db);
    LedgerLine(item).Doc("R10", item + "R1").Date("20240505").Receipt(5).Code("Y").ElementsAndAmount(30).Put(db);
    LedgerLine(item).Doc("R10", item + "R2").Date("20240515").Receipt(10).Code("Y").ElementsAndAmount(80, 20).Put(db);
    LedgerLine(item).Doc("I20", item + "I1").Date("20240508").Issue(8).Code("N").Put(db);
    LedgerLine(item).Doc("I20", item + "I2").Date("20240512").Issue(4).Code("N").Put(db);
    LedgerLine(item).Doc("I20", item + "I3").Date("20240520").Issue(6).Code("N").Put(db);
  }

  // Kind "4", lots A and B: lot A opens with 2 units worth 6 and receives 3
  // worth 12; its issue of 4 takes 2 x 3 + 2 x 4 = 14, leaving 1 worth 4.
  // Lot B receives 5 worth 25 and issues 1 = 5, leaving 4 worth 20.
  void LotMonth() {
    ItemRow("L4").Kind("4").Unit("PCS").Lots({"A", "B"}).Put(db);
    FifoLayer("L4", "202405", "20240420         0001")
        .Opening(2, 6)
        .OpeningElements(6)
        .Warehouse("W1")
        .Lot("A")
        .ReceiptDoc("R10", "OPEN")
        .Received("20240420")
        .Put(db);
    LedgerLine("L4").Doc("R10", "L4RA").Date("20240503").Receipt(3).Code("Y").ElementsAndAmount(12).Lot("A").Put(db);
    LedgerLine("L4").Doc("R10", "L4RB").Date("20240504").Receipt(5).Code("Y").ElementsAndAmount(25).Lot("B").Put(db);
    LedgerLine("L4").Doc("I20", "L4IA").Date("20240510").Issue(4).Code("N").Lot("A").Put(db);
    LedgerLine("L4").Doc("I20", "L4IB").Date("20240511").Issue(1).Code("N").Lot("B").Put(db);
  }

  CostingInstallation install{"fifo-e2e", "2", "202401"};
  TestCompanyDb& db = install.Db();
  std::string messages;
  int commits = 0;
  int rollbacks = 0;
};

TEST_F(FifoEndToEndTest, AMonthAcrossLayersCostsTheIssuesAndCarriesTheRestForward) {
  May();
  Run("202405");
  EXPECT_EQ(rollbacks, 0) << messages;
  EXPECT_EQ(Issue("F3I1"), "5|40|40|0");
  EXPECT_EQ(Issue("F3I2"), "5.5|22|22|0");
  EXPECT_EQ(Issue("F3I3"), "8|48|42|6");
  EXPECT_EQ(Issue("F3R2"), "0|100|80|20") << "a receipt keeps its amounts";
  EXPECT_EQ(Month("F3", "202405"), "10|8|2");
  // The opening layer stays with nothing left; R1, used up, is not stored;
  // R2 is stored with its remainder.
  EXPECT_EQ(Layers("F3", "202405"), (std::vector<std::string>{"20240420         0001|10|50|0|0|0|0|50|0",
                                                              "20240515         0001|0|0|7|70|56|14|0|0"}));
  // The next month opens with R2's remainder.
  EXPECT_EQ(Layers("F3", "202406"), (std::vector<std::string>{"20240515         0001|7|70|0|0|0|0|56|14"}));
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM INVLG WHERE LG001='F3' AND LG002='202405'"), (std::vector<std::string>{"5"}));
}

// Both kinds, over two months of the month loop.
TEST_F(FifoEndToEndTest, ARerunOfTheMonthsLeavesTheSameRows) {
  May();
  LotMonth();
  LedgerLine("F3").Doc("I20", "F3I4").Date("20240610").Issue(2).Code("N").Put(db);
  Run("202405", "2");
  const std::vector<std::string> first = Everything();
  ASSERT_EQ(Issue("F3I4"), "10|20|16|4") << messages;
  Run("202405", "2");
  EXPECT_EQ(Everything(), first) << messages;
}

// Range mode "2" costs June on May's carried layers: I4 of 2 units takes
// 2 x 10 = 20 (16 + 4) from R2; 5 units worth 40 + 10 are left for July.
TEST_F(FifoEndToEndTest, TheMonthLoopCostsTheNextMonthOnTheCarriedLayers) {
  May();
  LedgerLine("F3").Doc("I20", "F3I4").Date("20240610").Issue(2).Code("N").Put(db);
  Run("202405", "2");
  EXPECT_EQ(rollbacks, 0) << messages;
  EXPECT_EQ(Issue("F3I3"), "8|48|42|6");
  EXPECT_EQ(Issue("F3I4"), "10|20|16|4");
  EXPECT_EQ(Month("F3", "202405"), "10|8|2");
  EXPECT_EQ(Month("F3", "202406"), "10|8|2");
  EXPECT_EQ(Layers("F3", "202406"), (std::vector<std::string>{"20240515         0001|7|70|5|50|40|10|56|14"}));
  EXPECT_EQ(Layers("F3", "202407"), (std::vector<std::string>{"20240515         0001|5|50|0|0|0|0|40|10"}));
}

// Kind "4" (LotMonth): each lot is costed on its own layers; the month row
// averages the layers of both lots: 24 / 5 = 4.8.
TEST_F(FifoEndToEndTest, KindFourCostsEachLotAndAveragesTheLayersOfAllLots) {
  LotMonth();
  Run("202405");
  EXPECT_EQ(rollbacks, 0) << messages;
  EXPECT_EQ(Issue("L4IA"), "3.5|14|14|0");
  EXPECT_EQ(Issue("L4IB"), "5|5|5|0");
  EXPECT_EQ(Month("L4", "202405"), "4.8|4.8|0");
  EXPECT_EQ(Rows("SELECT RTRIM(LF007), LF003, LF004 FROM INVLF WHERE LF001='L4' AND LF002='202406' ORDER BY LF007"),
            (std::vector<std::string>{"A|1|4", "B|4|20"}));
}

// A transfer line outside costing takes the unit cost of the month's last
// issue (I3: 8 a unit, 7 + 1): 2 units cost 16, the document line and header
// take it.
TEST_F(FifoEndToEndTest, TheMonthsTransferLinesTakeTheLastIssuesUnitCost) {
  May();
  for (int dir : {-1, 1}) {
    db.Insert("INVLA", {{"LA001", "F3"},
                        {"LA004", "20240525"},
                        {"LA005", dir},
                        {"LA006", "T12"},
                        {"LA007", "F3T1"},
                        {"LA008", "0001"},
                        {"LA009", "W1"},
                        {"LA011", 2},
                        {"LA014", "4"},
                        {"LA015", "N"}});
  }
  db.Insert("INVTA", {{"TA001", "T12"}, {"TA002", "F3T1"}, {"TA006", "Y"}});
  db.Insert("INVTB", {{"TB001", "T12"}, {"TB002", "F3T1"}, {"TB003", "0001"}, {"TB004", "F3"}, {"TB007", 2}});
  Run("202405");
  EXPECT_EQ(rollbacks, 0) << messages;
  EXPECT_EQ(Issue("F3T1"), "8|16|14|2");
  EXPECT_EQ(Rows("SELECT TB010, TB011 FROM INVTB WHERE TB002='F3T1'"), (std::vector<std::string>{"8|16"}));
  EXPECT_EQ(Rows("SELECT TA012 FROM INVTA WHERE TA002='F3T1'"), (std::vector<std::string>{"16"}));
}

// An issue the layers cannot cover: the issues before it stay costed, the
// run reports the item, the period, the issue and the quantity not covered,
// and no month row is written.
TEST_F(FifoEndToEndTest, AShortageIsReportedWithTheIssueAndNoMonthRowIsWritten) {
  May();
  LedgerLine("F3").Doc("I20", "F3I9").Date("20240528").Issue(9).Code("N").Put(db);  // 7 are left
  Run("202405");
  EXPECT_EQ(Issue("F3I3"), "8|48|42|6");
  EXPECT_EQ(Month("F3", "202405"), "none");
  for (const char* part : {"item 'F3'", "period 202405", "I20-F3I9-0001", "[2.00]"}) {
    EXPECT_TRUE(Holds(messages, part)) << part << " in " << messages;
  }
}

}  // namespace
