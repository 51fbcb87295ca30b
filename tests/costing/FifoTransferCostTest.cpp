// The FIFO transfer lines outside costing (LA014 '4', LA015 'N') in the
// element form, on a real company database with the run's tables and query
// bank from the preparation: the element prices from the month's last
// cost-taking issue or the latest receipt behind the layers (INVLH of the
// month, INVLI of an earlier one), the lines' element rows and costs, their
// transfer document lines and totals, the lines without a price source, the
// two directions of one transfer and the failures named. Item P1, month
// 202405, unit-cost decimals 4, amount decimals 2.
//
// Element codes: M1 kind '1' (LA017), L1 kind '2' (LA018), O1 kind '4'
// (LA019), S1 kind '3' (LA020).
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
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

const std::string kUnpriced = "the lines are left without a cost";

class FifoTransferCostTest : public FifoCallFixture {
 protected:
  FifoTransferCostTest() : FifoCallFixture("fifo-transfer-cost", true) {}

  void SetUp() override {
    FifoCallFixture::SetUp();
    if (HasFatalFailure()) return;
    TestCompanyDb& db = inst.Db();
    WarehouseRow("W1").Put(db);
    WarehouseRow("W9").NotCounted().Put(db);
    DocType("I20", "20", "2").Put(db);  // issue that takes cost
    DocType("RC", "11", "1").Put(db);   // receipt
    DocType("T12", "12", "3").Put(db);  // transfer
    ElementCode("M1", "1").Put(db);
    ElementCode("L1", "2").Put(db);
    ElementCode("O1", "4").Put(db);
    ElementCode("S1", "3").Put(db);
  }

  // One ledger line of a transfer outside costing, with an old cost and an
  // old element row that the step must replace.
  void TransferLine(const std::string& doc, const std::string& seq, int dir, double qty,
                    const std::string& warehouse = "W1", const std::string& lot = "") {
    LedgerLine("P1")
        .Doc("T12", doc)
        .Seq(seq)
        .Date("20240520")
        .Dir(dir)
        .Qty(qty)
        .IssueType("4")
        .Code("N")
        .Warehouse(warehouse)
        .Lot(lot)
        .UnitCost(7)
        .Amount(77)
        .Elements(70, 7)
        .Put(inst.Db());
    ElementRow("T12", doc, seq, dir, "L1", 5).Put(inst.Db());
  }
  // Both lines of a transfer at W1 and its document line (an old cost on it).
  void Transfer(const std::string& doc, const std::string& seq, double qty, const std::string& unit = "") {
    TransferLine(doc, seq, -1, qty);
    TransferLine(doc, seq, 1, qty);
    DocLine(doc, seq, qty, unit);
  }
  void DocLine(const std::string& doc, const std::string& seq, double qty, const std::string& unit = "") {
    inst.Db().Insert("INVTB", {{"TB001", "T12"},
                               {"TB002", doc},
                               {"TB003", seq},
                               {"TB004", "P1"},
                               {"TB007", qty},
                               {"TB008", unit},
                               {"TB010", 9},
                               {"TB011", 99}});
  }
  void Header(const std::string& doc) { inst.Db().Insert("INVTA", {{"TA001", "T12"}, {"TA002", doc}, {"TA012", 0}}); }
  // A cost-taking issue of the month with its element rows (code, amount).
  void IssueWithRows(const std::string& doc, const std::string& date, double qty, double amount,
                     std::vector<std::pair<std::string, double>> rows) {
    LedgerLine("P1").Doc("I20", doc).Date(date).Issue(qty).ElementsAndAmount(amount).Put(inst.Db());
    for (const auto& [code, value] : rows) ElementRow("I20", doc, "0001", -1, code, value).Put(inst.Db());
  }

  // LA012|LA013|LA017|LA018|LA019|LA020 of a transfer line.
  std::string Cost(const std::string& doc, int dir, const std::string& seq = "0001") {
    return One("SELECT LA012, LA013, LA017, LA018, LA019, LA020 FROM INVLA WHERE LA006='T12' AND LA007='" + doc +
               "' AND LA008='" + seq + "' AND LA005=" + std::to_string(dir));
  }
  // LH007=LH008 of a transfer line's element rows, by code; with LH001,
  // LH006 and LH009 once they are right.
  std::string ElementRows(const std::string& doc, int dir, const std::string& seq = "0001") {
    std::string text;
    for (const std::string& row :
         Select("SELECT LH007, LH008, LH001, LH006, LH009 FROM INVLH WHERE LH002='T12' AND LH003='" + doc +
                "' AND LH004='" + seq + "' AND LH005=" + std::to_string(dir) + " ORDER BY LH007")) {
      const std::size_t bar = row.find('|');
      const std::size_t rest = row.find('|', bar + 1);
      if (row.substr(rest + 1) != "202405|P1|20240520") return "wrong keys: " + row;
      text += (text.empty() ? "" : " ") + row.substr(0, bar) + "=" + row.substr(bar + 1, rest - bar - 1);
    }
    return text;
  }
  // TB010|TB011 of a document line.
  std::string Doc(const std::string& doc, const std::string& seq = "0001") {
    return One("SELECT TB010, TB011 FROM INVTB WHERE TB002='" + doc + "' AND TB003='" + seq + "'");
  }
  std::string Total(const std::string& doc) { return One("SELECT TA012 FROM INVTA WHERE TA002='" + doc + "'"); }
  std::string TraceText() const {
    std::string text;
    for (const std::string& f : inst.TraceFiles()) text += ReadTextFile(inst.ServerDir() + "/Log/" + f);
    return text;
  }
  // Every row the step writes, for comparing two runs.
  Rows Written() {
    Rows rows;
    for (const char* sql : {"SELECT LH002, LH003, LH004, LH005, LH007, LH008, LH001, LH006, LH009 FROM INVLH "
                            "ORDER BY LH002, LH003, LH004, LH005, LH007",
                            "SELECT LA006, LA007, LA008, LA005, LA012, LA013, LA017, LA018, LA019, LA020 FROM INVLA "
                            "ORDER BY LA006, LA007, LA008, LA005",
                            "SELECT TB002, TB003, TB010, TB011 FROM INVTB ORDER BY TB002, TB003",
                            "SELECT TA002, TA012 FROM INVTA ORDER BY TA002"}) {
      for (const std::string& row : Select(sql)) rows.push_back(row);
    }
    return rows;
  }
};

// The last issue I2 (20240510, 3 units) has the element rows M1 10 and O1 1:
// prices 10 / 3 = 3.33333333 and 1 / 3 = 0.33333333. A transfer of 3 units
// gets LH008 ROUND(3 x 3.33333333, 2) = 10 and ROUND(3 x 0.33333333, 2) = 1,
// on both of its lines: LA017 10 (kind '1'), LA019 1 (kind '4'), LA013 11;
// LA012 is the sum of the rounded per-kind unit prices ROUND(10 / 3, 4) +
// ROUND(1 / 3, 4) = 3.3333 + 0.3333 = 3.6666, while the document line's
// TB010 is ROUND(11 / 3, 4) = 3.6667 (not the unrounded 3.66666667). A line
// of quantity 0 gets rows of amount 0 and costs 0. The header total adds its
// document's lines once each (11 + another item's 7 = 18), however many
// ledger lines a transfer has.
TEST_F(FifoTransferCostTest, TheLastIssuesElementRowsPriceTheLines) {
  IssueWithRows("I1", "20240503", 2, 8, {{"M1", 8}});               // an earlier issue
  IssueWithRows("I2", "20240510", 3, 11, {{"M1", 10}, {"O1", 1}});  // the last one
  IssueWithRows("I3", "20240515", 2, 0, {{"M1", 50}});              // later, but without an amount
  IssueWithRows("I4", "20240611", 1, 5, {{"M1", 5}});               // next month
  LedgerLine("P1").Doc("I20", "I5").Date("20240516").Issue(1).ElementsAndAmount(4).Warehouse("W9").Put(inst.Db());
  ElementRow("I20", "I5", "0001", -1, "M1", 4).Put(inst.Db());  // later, at a warehouse not counted
  Header("TR1");
  Transfer("TR1", "0001", 3);
  inst.Db().Insert("INVTB", {{"TB001", "T12"}, {"TB002", "TR1"}, {"TB003", "0002"}, {"TB004", "Q9"}, {"TB011", 7}});
  Header("TR2");
  Transfer("TR2", "0001", 0);

  ASSERT_NO_THROW(call->TransferCost());
  for (int dir : {-1, 1}) {
    SCOPED_TRACE(dir);
    EXPECT_EQ(ElementRows("TR1", dir), "M1=10 O1=1") << "the old L1 row is gone";
    EXPECT_EQ(Cost("TR1", dir), "3.6666|11|10|0|1|0");
    EXPECT_EQ(ElementRows("TR2", dir), "M1=0 O1=0");
    EXPECT_EQ(Cost("TR2", dir), "0|0|0|0|0|0");
  }
  EXPECT_EQ(Doc("TR1"), "3.6667|11");
  EXPECT_EQ(Doc("TR1", "0002"), "0|7") << "another item's line";
  EXPECT_EQ(Total("TR1"), "18");
  EXPECT_EQ(Doc("TR2"), "0|0") << "a zero quantity gives a unit cost of 0";
  EXPECT_EQ(Total("TR2"), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM " + dm.TempPriceName), "2");
  EXPECT_EQ(One("SELECT COUNT(*) FROM " + dm.TempTransName), "4");
  EXPECT_FALSE(Holds(RunLogText(), kUnpriced)) << RunLogText();
}

// Without a cost-taking issue the latest receipt behind the item's layers
// prices the lines. Of this month (R1, 20240505, 4 units, INVLH rows M1 6
// and S1 2: prices 1.5 and 0.5): a line of 3 units gets M1 4.5 and S1 1.5,
// LA020 holding kind '3', LA013 6, LA012 1.5 + 0.5 = 2. An earlier receipt
// R0 (20240502) and a receipt without an amount (R2, 20240508) are passed
// over.
TEST_F(FifoTransferCostTest, WithoutAnIssueTheMonthsLatestReceiptPricesFromItsElementRows) {
  TestCompanyDb& db = inst.Db();
  LedgerLine("P1").Doc("RC", "R0").Date("20240502").Receipt(1).ElementsAndAmount(9).Put(db);
  ElementRow("RC", "R0", "0001", 1, "M1", 9).Put(db);
  LedgerLine("P1").Doc("RC", "R1").Date("20240505").Receipt(4).ElementsAndAmount(6, 0, 0, 2).Put(db);
  ElementRow("RC", "R1", "0001", 1, "M1", 6).Put(db);
  ElementRow("RC", "R1", "0001", 1, "S1", 2).Put(db);
  ElementRow::Earlier("RC", "R1", "0001", 1, "M1", 99).Put(db);  // not of this month's line
  LedgerLine("P1").Doc("RC", "R2").Date("20240508").Receipt(2).Put(db);
  ElementRow("RC", "R2", "0001", 1, "M1", 3).Put(db);
  FifoLayer("P1", "202405", "202405020000000000001").ReceiptDoc("RC", "R0").Put(db);
  FifoLayer("P1", "202405", "202405050000000000001").ReceiptDoc("RC", "R1").Put(db);
  FifoLayer("P1", "202405", "202405080000000000001").ReceiptDoc("RC", "R2").Put(db);
  FifoLayer("P1", "202406", "202406010000000000001").ReceiptDoc("RC", "R3").Put(db);  // a later month
  LedgerLine("P1").Doc("RC", "R3").Date("20240601").Receipt(1).ElementsAndAmount(1).Put(db);
  ElementRow("RC", "R3", "0001", 1, "M1", 1).Put(db);
  Header("TR1");
  Transfer("TR1", "0001", 3);

  ASSERT_NO_THROW(call->TransferCost());
  EXPECT_EQ(ElementRows("TR1", -1), "M1=4.5 S1=1.5");
  EXPECT_EQ(Cost("TR1", -1), "2|6|4.5|0|0|1.5");
  EXPECT_EQ(Cost("TR1", 1), "2|6|4.5|0|0|1.5");
  EXPECT_EQ(Doc("TR1"), "2|6");
  EXPECT_EQ(Total("TR1"), "6");
}

// A receipt of an earlier month (R9, 20240415, 2 units) found through a
// write-off of the item prices from its INVLI rows (M1 4, L1 1: prices 2
// and 0.5), not from INVLH rows it may still have: a line of 1 unit gets M1
// 2 and L1 0.5, LA013 2.5, LA012 2.5. Its layer key breaks the tie with an
// older layer of the same date (R8, the larger key).
TEST_F(FifoTransferCostTest, AnEarlierMonthsReceiptPricesFromItsEarlierElementRows) {
  TestCompanyDb& db = inst.Db();
  LedgerLine("P1").Doc("RC", "R9").Date("20240415").Receipt(2).ElementsAndAmount(4, 1).Put(db);
  ElementRow::Earlier("RC", "R9", "0001", 1, "M1", 4).Put(db);
  ElementRow::Earlier("RC", "R9", "0001", 1, "L1", 1).Put(db);
  ElementRow("RC", "R9", "0001", 1, "M1", 99).Put(db);
  LedgerLine("P1").Doc("RC", "R8").Date("20240415").Receipt(1).ElementsAndAmount(7).Put(db);
  ElementRow::Earlier("RC", "R8", "0001", 1, "M1", 7).Put(db);
  db.Insert("INVLG", {{"LG001", "P1"},
                      {"LG002", "202404"},
                      {"LG003", "202404200000000000001"},
                      {"LG009", "202404150000000010001"},
                      {"LG012", "RC"},
                      {"LG013", "R9"},
                      {"LG014", "0001"}});
  FifoLayer("P1", "202405", "202404150000000020001").ReceiptDoc("RC", "R8").Put(db);
  Header("TR1");
  Transfer("TR1", "0001", 1);

  ASSERT_NO_THROW(call->TransferCost());
  EXPECT_EQ(ElementRows("TR1", 1), "L1=0.5 M1=2");
  EXPECT_EQ(Cost("TR1", 1), "2.5|2.5|2|0.5|0|0");
  EXPECT_EQ(Doc("TR1"), "2.5|2.5");
}

// A month without transfer lines empties the two work tables and stops: the
// later statements would fail on the missing tables. Lines of the next
// month, at a warehouse not counted or costed ('Y') are no transfer lines
// of the month.
TEST_F(FifoTransferCostTest, AMonthWithoutTransferLinesOnlyEmptiesTheWorkTables) {
  IssueWithRows("I2", "20240510", 3, 11, {{"M1", 10}});
  LedgerLine("P1").Doc("T12", "TA").Date("20240610").Issue(1).IssueType("4").Code("N").Amount(77).Put(inst.Db());
  TransferLine("TB", "0001", -1, 1, "W9");
  LedgerLine("P1").Doc("T12", "TC").Date("20240510").Issue(1).IssueType("4").Code("Y").Amount(77).Put(inst.Db());
  TKvADOQuery fill;
  fill.SetConnection(dm.dbBatch);
  fill.SQL().SetText("INSERT INTO " + dm.TempTransName +
                     " (Temp_YM, LA006, LA007, LA008, LA005) VALUES ('202404', "
                     "'T12', 'OLD', '0001', 1)");
  fill.ExecSQL();
  fill.SQL().SetText("INSERT INTO " + dm.TempPriceName + " (Temp_CstEleCode, Temp_CstElePrice) VALUES ('M1', 5)");
  fill.ExecSQL();
  inst.Db().Exec("DROP TABLE INVLH");
  inst.Db().Exec("DROP TABLE INVTB");

  ASSERT_NO_THROW(call->TransferCost());
  EXPECT_EQ(One("SELECT COUNT(*) FROM " + dm.TempTransName), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM " + dm.TempPriceName), "0");
  EXPECT_EQ(One("SELECT LA013 FROM INVLA WHERE LA007='TB'"), "77");
  EXPECT_FALSE(Holds(RunLogText(), kUnpriced)) << RunLogText();
}

// The document line's quantity counts in packing units when the company
// converts so (MA024 '2') and the item's conversion unit BOX has a ratio:
// 2.006 is 2 boxes and 6 of 12 pieces, 2.5. Prices M1 3.33333333 and O1
// 0.33333333 give ROUND(2.006 x 3.33333333, 2) = 6.69 and ROUND(2.006 x
// 0.33333333, 2) = 0.67, LA013 7.36, LA012 ROUND(6.69 / 2.006, 4) +
// ROUND(0.67 / 2.006, 4) = 3.335 + 0.334 (the ledger quantity as stored);
// TB010 ROUND(7.36 / 2.5, 4) = 2.944.
TEST_F(FifoTransferCostTest, TheDocumentLinesUnitCostCountsItsPackingUnits) {
  TestCompanyDb& db = inst.Db();
  db.Insert("CMSMA", {{"MA001", "C01"}, {"MA024", "2"}});
  ItemRow("P1").Kind("3").Unit("BOX").Put(db);
  db.Insert("INVMD", {{"MD001", "P1"}, {"MD002", "BOX"}, {"MD003", 12}, {"MD004", 1}});
  IssueWithRows("I2", "20240510", 3, 11, {{"M1", 10}, {"O1", 1}});
  Header("TR1");
  Transfer("TR1", "0001", 2.006, "PCS");

  ASSERT_NO_THROW(call->TransferCost());
  EXPECT_EQ(Cost("TR1", -1), "3.669|7.36|6.69|0|0.67|0");
  EXPECT_EQ(Doc("TR1"), "2.944|7.36");
}

// Without a last issue with element rows and without a receipt behind the
// layers the price table stays empty: the lines' old element rows and costs
// are cleared all the same (a second run then leaves the same rows), their
// document lines take cost 0, and one line in the run log and the trace
// names the item, the month and the lines left without a cost; the step
// does not fail.
TEST_F(FifoTransferCostTest, LinesWithoutAPriceSourceAreClearedAndReported) {
  IssueWithRows("I2", "20240510", 3, 11, {});  // an issue without element rows
  Header("TR1");
  Transfer("TR1", "0001", 2);
  TransferLine("TR2", "0001", -1, 1);  // no document line

  ASSERT_NO_THROW(call->TransferCost());
  for (int dir : {-1, 1}) {
    EXPECT_EQ(ElementRows("TR1", dir), "");
    EXPECT_EQ(Cost("TR1", dir), "0|0|0|0|0|0");
  }
  EXPECT_EQ(Cost("TR2", -1), "0|0|0|0|0|0");
  EXPECT_EQ(Doc("TR1"), "0|0");
  EXPECT_EQ(Total("TR1"), "0");
  const std::string expected =
      "FIFO transfer lines of item P1, month 202405: no last issue with element rows and no receipt to price "
      "from; the lines are left without a cost: T12-TR1-0001, T12-TR2-0001";
  EXPECT_EQ(Occurrences(RunLogText(), expected), 1) << RunLogText();
  EXPECT_EQ(Occurrences(TraceText(), expected), 1) << TraceText();
}

// The two directions of one transfer (issue price: M1 10 / 3 per unit).
// Each document line takes the cost of the line of its transfer that the
// transfer-line table holds, its issue line (-1) when it holds both: a line
// at a warehouse not counted keeps its old cost (77) and never prices the
// document, whatever order the rows come in.
struct DirectionCase {
  const char* name;
  const char* issueWarehouse;
  double issueQty;
  const char* receiptWarehouse;
  double receiptQty;
  const char* issueCost;    // LA012|LA013|LA017 of the -1 line
  const char* receiptCost;  // the same of the +1 line
  const char* doc;          // TB010|TB011
};

void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.name; }

class FifoTransferDirectionTest : public FifoTransferCostTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(FifoTransferDirectionTest, TheDocumentLineTakesTheCostOfOneLineOfItsTransfer) {
  const DirectionCase& c = GetParam();
  IssueWithRows("I2", "20240510", 3, 10, {{"M1", 10}});
  Header("TR1");
  TransferLine("TR1", "0001", -1, c.issueQty, c.issueWarehouse);
  TransferLine("TR1", "0001", 1, c.receiptQty, c.receiptWarehouse);
  DocLine("TR1", "0001", c.issueQty);

  ASSERT_NO_THROW(call->TransferCost());
  EXPECT_EQ(One("SELECT LA012, LA013, LA017 FROM INVLA WHERE LA007='TR1' AND LA005=-1"), c.issueCost);
  EXPECT_EQ(One("SELECT LA012, LA013, LA017 FROM INVLA WHERE LA007='TR1' AND LA005=1"), c.receiptCost);
  EXPECT_EQ(Doc("TR1"), c.doc);
  EXPECT_EQ(Total("TR1"), std::string(c.doc).substr(std::string(c.doc).find('|') + 1));
}

// 3 units: ROUND(3 x 3.33333333, 2) = 10, unit price 3.3333, TB010 10 / 3
// = 3.3333; 6 units: 20, TB010 20 / 3 = 6.6667 over the document's 3 units.
const DirectionCase kDirectionCases[] = {
    {"BothCountedTheIssueLinePrices", "W1", 3, "W1", 6, "3.3333|10|10", "3.3333|20|20", "3.3333|10"},
    {"OnlyTheIssueLineCounted", "W1", 3, "W9", 6, "3.3333|10|10", "7|77|70", "3.3333|10"},
    {"OnlyTheReceiptLineCounted", "W9", 3, "W1", 6, "7|77|70", "3.3333|20|20", "6.6667|20"},
};
INSTANTIATE_TEST_SUITE_P(Directions, FifoTransferDirectionTest, ::testing::ValuesIn(kDirectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Costing the month again leaves the same rows: the lines' element rows are
// made again, not added to, and the prices do not come from rows the first
// run wrote.
TEST_F(FifoTransferCostTest, ASecondRunLeavesTheSameRows) {
  IssueWithRows("I2", "20240510", 3, 11, {{"M1", 10}, {"O1", 1}});
  Header("TR1");
  Transfer("TR1", "0001", 2);
  Header("TR2");
  Transfer("TR2", "0001", 1.5);

  ASSERT_NO_THROW(call->TransferCost());
  const Rows first = Written();
  ASSERT_NO_THROW(call->TransferCost());
  EXPECT_EQ(Written(), first);
  EXPECT_EQ(ElementRows("TR1", 1), "M1=6.67 O1=0.67");
}

// The lot form takes the lot's lines and the lot's last issue only.
TEST_F(FifoTransferCostTest, TheLotFormTakesTheLotsLinesAndIssue) {
  LedgerLine("P1").Doc("I20", "I1").Date("20240510").Issue(2).ElementsAndAmount(8).Lot("A").Put(inst.Db());
  ElementRow("I20", "I1", "0001", -1, "M1", 8).Put(inst.Db());
  LedgerLine("P1").Doc("I20", "I2").Date("20240512").Issue(1).ElementsAndAmount(9).Lot("B").Put(inst.Db());
  ElementRow("I20", "I2", "0001", -1, "M1", 9).Put(inst.Db());
  TransferLine("TR1", "0001", -1, 1, "W1", "A");
  TransferLine("TR2", "0001", -1, 1, "W1", "B");
  call->Lot = "A";

  ASSERT_NO_THROW(call->TransferCost());
  EXPECT_EQ(Cost("TR1", -1), "4|4|4|0|0|0");
  EXPECT_EQ(Cost("TR2", -1), "7|77|70|7|0|0") << "another lot's line";
}

// A failing statement raises, naming the item, the month, the step and the
// statement with the database's error.
struct FailureCase {
  const char* name;
  const char* dropped;  // the company table taken away
  bool issue;           // with a last issue (else the fallback runs)
  const char* named;    // what the message names
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FifoTransferFailureTest : public FifoTransferCostTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FifoTransferFailureTest, AFailingStatementIsNamed) {
  const FailureCase& c = GetParam();
  if (c.issue) IssueWithRows("I2", "20240510", 3, 11, {{"M1", 10}});
  Header("TR1");
  Transfer("TR1", "0001", 2);
  inst.Db().Exec(std::string("DROP TABLE ") + c.dropped);
  try {
    call->TransferCost();
    FAIL() << "no failure";
  } catch (const std::runtime_error& e) {
    const std::string text = e.what();
    EXPECT_EQ(text.rfind("FIFO transfer lines of item P1, month 202405: ", 0), 0u) << text;
    EXPECT_TRUE(Holds(text, c.named)) << text;
    EXPECT_TRUE(Holds(text, c.dropped)) << "the database's error: " << text;
  }
}

const FailureCase kFailureCases[] = {
    {"LastIssue", "CMSMQ", true, "reading the month's last cost-taking issue (qryFifoTransLastIssue) failed"},
    {"LatestReceipt", "INVLG", false, "(qryFifoTransReceipt) failed"},
    {"IssuePrices", "INVLH", true, "the element prices of the last issue's element rows (bank query 23) failed"},
    {"LineCosts", "ACMMD", true, "summing the transfer lines' costs from their element rows (bank query 27) failed"},
    {"DocLines", "INVTB", true, "(qryFifoTransDocLines) failed"},
    {"DocTotals", "INVTA", true, "the transfer documents' totals (INVTA) (bank query 29) failed"},
};
INSTANTIATE_TEST_SUITE_P(Statements, FifoTransferFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Through the month-end costing ---------------------------------------------

// FifoMonthEndCost with SYS162 "Y" on a month without issues: the month's
// receipt R1 (4 units, INVLH rows M1 6 and S1 2) becomes a layer of the
// month, and Step 8 prices the transfer (3 units, a document type that is
// neither receipt nor issue) from it: M1 4.5, S1 1.5, LA013 6, LA012 2. A
// second costing of the month leaves the same rows.
TEST_F(FifoTransferCostTest, TheMonthEndCostingPricesItsTransferLinesFromTheLayers) {
  TestCompanyDb& db = inst.Db();
  ItemRow("P1").Kind("3").Unit("").Put(db);
  DocType("TX", "12", "").Put(db);
  LedgerLine("P1").Doc("RC", "R1").Date("20240505").Receipt(4).ElementsAndAmount(6, 0, 0, 2).Put(db);
  ElementRow("RC", "R1", "0001", 1, "M1", 6).Put(db);
  ElementRow("RC", "R1", "0001", 1, "S1", 2).Put(db);
  db.Insert("INVTA", {{"TA001", "TX"}, {"TA002", "TR1"}});
  for (int dir : {-1, 1}) {
    LedgerLine("P1").Doc("TX", "TR1").Date("20240520").Dir(dir).Qty(3).IssueType("4").Code("N").Amount(77).Put(db);
  }
  db.Insert("INVTB", {{"TB001", "TX"}, {"TB002", "TR1"}, {"TB003", "0001"}, {"TB004", "P1"}, {"TB007", 3}});
  const auto cost = [&] {
    Variant result;
    FifoMonthEndCost(dm, "P1", "202405", "N", "", "N", "1", "Y", "4", "2", *dm.QueryBank, dm.TmpFiName,
                     dm.TempTransName, dm.TempPriceName, dm.TempAName, dm.TempBName, result);
    return result;
  };
  const auto committed = [&](const std::string& sql) {
    std::string text;
    for (const auto& row : db.Rows(sql)) {
      for (std::size_t i = 0; i < row.size(); ++i) text += (i ? "|" : "") + row[i].AsString();
      text += ";";
    }
    return text;
  };
  const std::string lines = "SELECT LA005, LA012, LA013, LA017, LA020 FROM INVLA WHERE LA007='TR1' ORDER BY LA005";
  const std::string rows = "SELECT LH005, LH007, LH008 FROM INVLH WHERE LH003='TR1' ORDER BY LH005, LH007";

  const Variant first = cost();
  ASSERT_EQ(first[0].AsString(), "Y") << first[1].AsString();
  EXPECT_EQ(committed(lines), "-1|2|6|4.5|1.5;1|2|6|4.5|1.5;");
  EXPECT_EQ(committed(rows), "-1|M1|4.5;-1|S1|1.5;1|M1|4.5;1|S1|1.5;");
  EXPECT_EQ(committed("SELECT TB010, TB011 FROM INVTB WHERE TB002='TR1'"), "2|6;");
  EXPECT_EQ(committed("SELECT TA012 FROM INVTA WHERE TA002='TR1'"), "6;");
  const Variant second = cost();
  ASSERT_EQ(second[0].AsString(), "Y") << second[1].AsString();
  EXPECT_EQ(committed(lines), "-1|2|6|4.5|1.5;1|2|6|4.5|1.5;");
  EXPECT_EQ(committed(rows), "-1|M1|4.5;-1|S1|1.5;1|M1|4.5;1|S1|1.5;");

  // A failing statement of Step 8 is an error of the item: "N" with the
  // statement named, and the item's work rolled back.
  db.Exec("UPDATE INVLA SET LA013=77 WHERE LA007='TR1'");
  db.Exec("DROP TABLE ACMMD");
  const Variant failed = cost();
  EXPECT_EQ(failed[0].AsString(), "N");
  EXPECT_TRUE(Holds(failed[1].AsString(),
                    "Error: FIFO transfer lines of item P1, month 202405: summing the transfer lines' costs from "
                    "their element rows (bank query 27) failed: "))
      << failed[1].AsString();
  EXPECT_EQ(committed("SELECT LA013 FROM INVLA WHERE LA007='TR1'"), "77;77;") << "rolled back";
  EXPECT_EQ(committed(rows), "-1|M1|4.5;-1|S1|1.5;1|M1|4.5;1|S1|1.5;") << "rolled back";
}

}  // namespace
