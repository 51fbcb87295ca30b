// The element-detail form (SYS162 "Y") of the FIFO issue write-off on a real
// company database with the run's queue, split table and query bank from the
// preparation: every take split by element code from its receipt's element
// rows (INVLH for a receipt of the month, INVLI for an earlier one), the
// rounding difference of a kind on its largest row (a tie: the lowest code),
// a kind the receipt's rows do not cover on the kind's first code, the
// issue's INVLH rows, INVLA cost and INVLM rows, the no-cost form, the
// failures, and a month costed twice through FifoMonthEndCost.
//
// Item P1, month 202405, amount decimals 2, unit-cost decimals 4. Element
// codes: M1, M2 kind '1' (LA017), L1 kind '2' (LA018), O1 kind '4' (LA019),
// S1 kind '3' (LA020).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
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

// Layer keys: receipt date + LA022 + line, as the queue fill writes them.
const std::string kApril = "202404150000000010001";  // a receipt of April (earlier month)
const std::string kMay2 = "202405020000000010001";
const std::string kMay3 = "202405030000000010001";

class FifoElementSplitTest : public FifoCallFixture {
 protected:
  FifoElementSplitTest() : FifoCallFixture("fifo-element-split") {}

  void SetUp() override {
    FifoCallFixture::SetUp();
    if (HasFatalFailure()) return;
    DocType("RC", "11", "1").Put(inst.Db());  // receipt
    DocType("T1", "11", "2").Put(inst.Db());  // issue that takes cost
    DocType("N1", "11", "3").Put(inst.Db());  // issue without cost
  }

  void Code(const std::string& code, const std::string& kind) { ElementCode(code, kind).Put(inst.Db()); }
  void AllCodes() {
    Code("M1", "1");
    Code("M2", "1");
    Code("L1", "2");
    Code("O1", "4");
    Code("S1", "3");
  }
  // An element row of the receipt line RC-<doc>-0001 (direction 1) in INVLH
  // (a line of the month) or INVLI (of an earlier month).
  void ElementOf(const char* table, const std::string& doc, const std::string& code, double amount) {
    if (std::string(table) == "INVLH") {
      ElementRow("RC", doc, "0001", 1, code, amount).Put(inst.Db());
    } else {
      ElementRow::Earlier("RC", doc, "0001", 1, code, amount).Put(inst.Db());
    }
  }
  // The receipt line RC-<doc>-0001 of a layer.
  void ReceiptLine(const std::string& doc, const std::string& date, double amount) {
    LedgerLine("P1").Doc("RC", doc).Date(date).Receipt(1).Amount(amount).Put(inst.Db());
  }

  // A layer of the queue (amount the sum of its elements) from the receipt
  // RC-<doc>-0001.
  void Layer(const std::string& key, const std::string& doc, double qty, std::array<double, 4> e,
             const std::string& docType = "RC") {
    QueueLayer(key, qty, e, docType, doc, "0001", "note");
  }

  // The current issue <type>-<doc>-0001 of 10 May, and its ledger line with
  // an old cost and an old element row that the write-off must replace.
  void Issue(const std::string& doc, double qty, const std::string& type = "T1", std::array<double, 4> given = {}) {
    SetIssue(type, doc, qty, -1, "000000001", "11", type == "N1" ? "3" : "2", given);
    LedgerLine("P1")
        .Doc(type, doc)
        .Date("20240510")
        .Issue(qty)
        .UnitCost(9.5)
        .Elements(given[0] == 0 ? 99 : given[0], given[1], given[2], given[3])
        .Amount(given[0] == 0 ? 99 : given[0] + given[1] + given[2] + given[3])
        .OrderKey("000000001")
        .Put(inst.Db());
    ElementRow(type, doc, "0001", -1, "OLD", 99).Month("202405").Item("P1").Put(inst.Db());
  }

  // LH007|LH008 of the issue line's element rows.
  Rows IssueRows(const std::string& doc, const std::string& type = "T1") {
    return Select("SELECT LH007, LH008 FROM INVLH WHERE LH002='" + type + "' AND LH003='" + doc +
                  "' AND LH004='0001' AND LH005=-1 ORDER BY LH007");
  }
  // LM011|LM008|LM009 of the issue's element write-off rows.
  Rows WriteOffRows(const std::string& doc) {
    return Select("SELECT LM011, LM008, LM009 FROM INVLM WHERE LM003='" + doc + "' ORDER BY LM011, LM008");
  }
  // LA012|LA013|LA017|LA018|LA019|LA020 of the issue line.
  std::string Priced(const std::string& doc) {
    const Rows rows =
        Select("SELECT LA012, LA013, LA017, LA018, LA019, LA020 FROM INVLA WHERE LA007='" + doc + "' AND LA005=-1");
    return rows.empty() ? "none" : rows[0];
  }
  int SplitRowsLeft() { return std::stoi(Select("SELECT COUNT(*) FROM " + dm.TmpFaName)[0]); }
  // The two layers of the main example: an April receipt RC-RA (INVLI rows
  // M1 35, M2 35, L1 20 of its 90) with 3 left worth (23.33, 6.67), and a
  // May receipt RC-RB (INVLH rows M1 50, M2 10, L1 10, O1 30 of its 100)
  // with 7 left worth (60, 10, 30). Decoys: INVLH rows of the April receipt
  // and INVLI rows of the May one, which the split must not read.
  void TwoReceipts() {
    AllCodes();
    ReceiptLine("RA", "20240415", 90);
    ElementOf("INVLI", "RA", "M1", 35);
    ElementOf("INVLI", "RA", "M2", 35);
    ElementOf("INVLI", "RA", "L1", 20);
    ElementOf("INVLH", "RA", "S1", 1000);  // decoy
    ReceiptLine("RB", "20240502", 100);
    ElementOf("INVLH", "RB", "M1", 50);
    ElementOf("INVLH", "RB", "M2", 10);
    ElementOf("INVLH", "RB", "L1", 10);
    ElementOf("INVLH", "RB", "O1", 30);
    ElementOf("INVLI", "RB", "S1", 1000);  // decoy
    Layer(kApril, "RA", 3, {23.33, 6.67, 0, 0});
    Layer(kMay2, "RB", 7, {60, 10, 30, 0});
  }
};

// An issue of 6 across the two layers.
// Take 1, the April layer whole (3 of 3): (23.33, 6.67, 0, 0), S = 30, split
// from INVLI: M1 = M2 = ROUND(35/90*30) = 11.67, L1 = ROUND(20/90*30) = 6.67;
// kind 1 sums 23.34 against 23.33: -0.01 on its largest row, M1 and M2 tie,
// the lower code M1 takes it: 11.66.
// Take 2, 3 of the May layer's 7: RoundTo(60*3/7) = 25.71, 10*3/7 = 4.29,
// 30*3/7 = 12.86, S = 42.86, split from INVLH: M1 = ROUND(.5*42.86) = 21.43,
// M2 = ROUND(.1*42.86) = 4.29, L1 = 4.29, O1 = ROUND(.3*42.86) = 12.86; kind
// 1 sums 25.72 against 25.71: -0.01 on its largest row M1: 21.42.
// The issue: M1 11.66+21.42 = 33.08, M2 11.67+4.29 = 15.96, L1 6.67+4.29 =
// 10.96, O1 12.86; LA017 = 49.04, LA018 = 10.96, LA019 = 12.86, LA013 =
// 72.86; LA012 = ROUND(49.04/6) + ROUND(10.96/6) + ROUND(12.86/6) = 8.1733 +
// 1.8267 + 2.1433 = 12.1433. Its old element row OLD is gone.
TEST_F(FifoElementSplitTest, IssueAcrossTwoReceiptsSplitsEachTakeAndAddsUp) {
  TwoReceipts();
  Issue("I1", 6);
  ASSERT_TRUE(call->WriteOffIssue());
  EXPECT_EQ(WriteOffRows("I1"), (Rows{"RA|L1|6.67", "RA|M1|11.66", "RA|M2|11.67", "RB|L1|4.29", "RB|M1|21.42",
                                      "RB|M2|4.29", "RB|O1|12.86"}));
  EXPECT_EQ(IssueRows("I1"), (Rows{"L1|10.96", "M1|33.08", "M2|15.96", "O1|12.86"}));
  EXPECT_EQ(Priced("I1"), "12.1433|72.86|49.04|10.96|12.86|0");
  EXPECT_EQ(Select("SELECT SUM(LG018) FROM INVLG"), Rows{"72.86"}) << "the write-off rows carry the same cost";
  EXPECT_EQ(Select("SELECT LH001, LH006, LH009 FROM INVLH WHERE LH003='I1' AND LH007='M1'"),
            Rows{"202405|P1|20240510"});
  EXPECT_EQ(Select("SELECT LM001, LM002, LM004, LM005, LM006, LM007, LM010, LM012, LM013 FROM INVLM "
                   "WHERE LM011='RB' AND LM008='O1'"),
            Rows{"202405|T1|0001|-1|P1|20240510|RC|0001|1"});
  EXPECT_EQ(SplitRowsLeft(), 0) << "the split table is emptied after the issue";
}

// A tie for a kind's largest row goes to the lowest code (the receipt's rows
// are put in with the higher codes first). A layer of 9 worth 10 of kind 1,
// its receipt of 9 with INVLH rows Z9 3, M5 3, A1 3.
// I1 takes 3 of 9: RoundTo(10*3/9) = 3.33; each row ROUND(3/9*3.33) = 1.11,
// 3.33 in all: no difference.
// I2 takes the other 6, the layer's last 6.67: each row ROUND(3/9*6.67) =
// 2.22, 6.66 in all: +0.01 on one of three equal rows, the lowest code A1.
// LA012 = ROUND(6.67/6) = 1.1117.
TEST_F(FifoElementSplitTest, TieForTheLargestRowGoesToTheLowestCode) {
  Code("Z9", "1");
  Code("A1", "1");
  Code("M5", "1");
  ReceiptLine("RT", "20240503", 9);
  ElementOf("INVLH", "RT", "Z9", 3);
  ElementOf("INVLH", "RT", "M5", 3);
  ElementOf("INVLH", "RT", "A1", 3);
  Layer(kMay3, "RT", 9, {10, 0, 0, 0});
  Issue("I1", 3);
  ASSERT_TRUE(call->WriteOffIssue());
  EXPECT_EQ(IssueRows("I1"), (Rows{"A1|1.11", "M5|1.11", "Z9|1.11"}));
  Issue("I2", 6);
  call->Issue.LA022 = "000000002";  // a write-off key of its own
  ASSERT_TRUE(call->WriteOffIssue());
  EXPECT_EQ(IssueRows("I2"), (Rows{"A1|2.23", "M5|2.22", "Z9|2.22"}));
  EXPECT_EQ(Priced("I2"), "1.1117|6.67|6.67|0|0|0");
}

// An issue of no quantity takes nothing: its line has no split rows and
// gets 0 in all six cost columns; its old element rows are gone.
TEST_F(FifoElementSplitTest, IssueOfNoQuantityIsPricedZeroWithoutElementRows) {
  TwoReceipts();
  Issue("I0", 0);
  ASSERT_TRUE(call->WriteOffIssue());
  EXPECT_EQ(Priced("I0"), "0|0|0|0|0|0");
  EXPECT_EQ(IssueRows("I0"), Rows{});
  EXPECT_EQ(WriteOffRows("I0"), Rows{});
}

// The split never loses value: a kind of the take that the receipt's rows
// do not cover goes onto the kind's first code (the lowest MD001 of the
// kind) with the whole amount, so the issue's rows still add up to its
// cost. One take of 2 of a layer of 4 worth (20, 10, 0, 6): (10, 5, 0, 3).
struct UncoveredCase {
  const char* what;
  const char* receiptDate;  // empty: no receipt line
  double receiptAmount;
  bool elementRows;  // INVLH rows M2 10, L1 5 (no kind '3' row)
  Rows issueRows;
};

void PrintTo(const UncoveredCase& c, std::ostream* os) { *os << c.what; }

class FifoElementSplitUncoveredTest : public FifoElementSplitTest,
                                      public ::testing::WithParamInterface<UncoveredCase> {};

TEST_P(FifoElementSplitUncoveredTest, KindWithoutRowsGoesOntoItsFirstCode) {
  const UncoveredCase& c = GetParam();
  AllCodes();
  Code("S0", "3");  // the first code of kind 3
  if (c.receiptDate[0] != '\0') ReceiptLine("RX", c.receiptDate, c.receiptAmount);
  if (c.elementRows) {
    ElementOf("INVLH", "RX", "M2", 10);
    ElementOf("INVLH", "RX", "L1", 5);
  }
  Layer(kMay3, "RX", 4, {20, 10, 0, 6});
  Issue("I1", 2);
  ASSERT_TRUE(call->WriteOffIssue());
  EXPECT_EQ(IssueRows("I1"), c.issueRows);
  // 10 + 5 + 3 = 18 over 2: 5 + 2.5 + 1.5.
  EXPECT_EQ(Priced("I1"), "9|18|10|5|0|3");
  EXPECT_EQ(SplitRowsLeft(), 0);
}

INSTANTIATE_TEST_SUITE_P(Receipts, FifoElementSplitUncoveredTest,
                         ::testing::Values(
                             // M2 = ROUND(10/20*18) = 9 against kind 1's 10: +1 on M2; L1 =
                             // ROUND(5/20*18) = 4.5 against 5: +0.5; kind 3 has no row: S0 3.
                             UncoveredCase{"rows without kind 3", "20240503", 20, true, {"L1|5", "M2|10", "S0|3"}},
                             UncoveredCase{"no element rows", "20240503", 20, false, {"L1|5", "M1|10", "S0|3"}},
                             UncoveredCase{"no receipt line", "", 0, true, {"L1|5", "M1|10", "S0|3"}},
                             // LA013 0: every proportional row is 0, the kinds' largest (0) rows
                             // take the whole amounts.
                             UncoveredCase{"receipt amount 0", "20240503", 0, true, {"L1|5", "M2|10", "S0|3"}}),
                         [](const ::testing::TestParamInfo<UncoveredCase>& info) {
                           std::string name = info.param.what;
                           for (char& ch : name) {
                             if (ch == ' ') ch = '_';
                           }
                           return name;
                         });

// A kind of the take that no cost element code has is an error of the item,
// naming item, issue, receipt and kind; nothing of the issue is written.
TEST_F(FifoElementSplitTest, KindWithoutAnyCodeIsAnErrorOfTheItem) {
  Code("M1", "1");
  ReceiptLine("RX", "20240503", 20);
  Layer(kMay3, "RX", 4, {20, 0, 0, 6});
  Issue("I1", 2);
  try {
    call->WriteOffIssue();
    ADD_FAILURE() << "no error raised";
  } catch (const std::runtime_error& e) {
    const std::string text = e.what();
    for (const char* part : {"P1", "T1-I1-0001", "RC-RX-0001", "kind '3'", "ACMMD"}) {
      EXPECT_TRUE(Holds(text, part)) << part << " in " << text;
    }
  }
  EXPECT_EQ(Select("SELECT COUNT(*) FROM INVLG"), Rows{"0"});
  EXPECT_EQ(Select("SELECT COUNT(*) FROM INVLM"), Rows{"0"});
}

// The no-cost form: its takes' element rows become the issue's INVLH and
// INVLM rows; its ledger line keeps its given cost and its documents stay.
// The layers of the main example (RA: 3 units, 23.33, 6.67; RB: 7 units, 60,
// 10, 30); the issue of 5 takes its own amounts of kind 1 only.
// First with 100 of kind 1: RA gives 3 units and 23.33, RB 2 units and 60;
// 16.67 is left over, so the answer is false and no element row is written.
// Then with 83.33: the same takes, written off in full.
// Split RA from INVLI, S = 23.33: M1 = M2 = ROUND(35/90*23.33) = 9.07, 18.14
// against 23.33: +5.19 on the tie's lower code M1 = 14.26; L1 =
// ROUND(20/90*23.33) = 5.18 against 0 taken of kind 2: L1 = 0.
// Split RB from INVLH, S = 60: M1 = 30, M2 = 6, L1 = 6, O1 = 18; kind 1: 36
// against 60: +24 on M1 = 54; L1 6 and O1 18 against 0: both 0.
TEST_F(FifoElementSplitTest, NoCostIssueWritesElementRowsAndLeavesItsLine) {
  TwoReceipts();
  Issue("N9", 5, "N1", {100, 0, 0, 0});
  inst.Db().Insert("INVTA", {{"TA001", "N1"}, {"TA002", "N9"}, {"TA012", 7}});
  const std::string before = Priced("N9");
  EXPECT_FALSE(call->WriteOffIssueNoCost()) << "16.67 of kind 1 is left over";
  EXPECT_EQ(SplitRowsLeft(), 0) << "an issue not written off in full leaves no split rows";
  EXPECT_EQ(IssueRows("N9", "N1"), Rows{"OLD|99"}) << "nor element rows";

  Exec("DELETE FROM INVLG");
  Exec("DELETE FROM " + dm.TmpFiName);
  call->QueuedRowCount = 0;
  Layer(kApril, "RA", 3, {23.33, 6.67, 0, 0});
  Layer(kMay2, "RB", 7, {60, 10, 30, 0});
  call->Issue.Elements = {83.33, 0, 0, 0};
  ASSERT_TRUE(call->WriteOffIssueNoCost());
  EXPECT_EQ(WriteOffRows("N9"),
            (Rows{"RA|L1|0", "RA|M1|14.26", "RA|M2|9.07", "RB|L1|0", "RB|M1|54", "RB|M2|6", "RB|O1|0"}));
  EXPECT_EQ(IssueRows("N9", "N1"), (Rows{"L1|0", "M1|68.26", "M2|15.07", "O1|0"}));
  EXPECT_EQ(Priced("N9"), before) << "the line keeps its given cost";
  EXPECT_EQ(Select("SELECT TA012 FROM INVTA"), Rows{"7"});
  EXPECT_EQ(SplitRowsLeft(), 0);
}

// A cost-taking issue the queue cannot cover gets no cost and leaves no
// split rows behind (its shortage is committed with the item).
TEST_F(FifoElementSplitTest, IssueNotCoveredLeavesNoSplitRows) {
  TwoReceipts();
  Issue("I1", 12);
  EXPECT_FALSE(call->WriteOffIssue());
  EXPECT_EQ(SplitRowsLeft(), 0);
  EXPECT_EQ(IssueRows("I1"), Rows{"OLD|99"});
  EXPECT_EQ(Select("SELECT COUNT(*) FROM INVLM"), Rows{"0"});
}

// A failing element statement is an error of the item naming item, issue,
// step and the database's message; the INVLM insert also writes its two
// alert-log lines to the form's log.
struct FailureCase {
  const char* drop;      // the table dropped to make the statement fail
  bool noCost;           // the no-cost form
  const char* step;      // named in the error
  const char* alertLog;  // "" for none
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.drop << (c.noCost ? " no-cost" : " cost-taking"); }

class FifoElementSplitFailureTest : public FifoElementSplitTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FifoElementSplitFailureTest, FailingStatementRaisesNamingTheStep) {
  const FailureCase& c = GetParam();
  TwoReceipts();
  if (c.noCost) {
    Issue("I1", 6, "N1", {40, 0, 0, 0});
  } else {
    Issue("I1", 6);
  }
  Exec(std::string("DROP TABLE ") + c.drop);
  try {
    if (c.noCost) {
      call->WriteOffIssueNoCost();
    } else {
      call->WriteOffIssue();
    }
    ADD_FAILURE() << "no error raised";
  } catch (const std::runtime_error& e) {
    const std::string text = e.what();
    EXPECT_TRUE(Holds(text, "item P1")) << text;
    EXPECT_TRUE(Holds(text, "-I1-0001")) << text;
    EXPECT_TRUE(Holds(text, c.step)) << text;
    EXPECT_TRUE(Holds(text, c.drop)) << text << ": the database's message names the table";
  }
  for (const char* log : {"FIFO_P1", "FIFO_P2"}) {
    const Rows lines = AlertLines(log);
    if (std::string(c.alertLog) != log) {
      EXPECT_EQ(lines, Rows{}) << log;
      continue;
    }
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Holds(lines[0], "INSERT INTO INVLM ERROR ")) << lines[0];
    EXPECT_TRUE(Holds(lines[0], c.drop)) << lines[0];
    EXPECT_TRUE(Holds(lines[1], "INSERT INTO INVLM SQL.TEXT ")) << lines[1];
    EXPECT_TRUE(Holds(lines[1], "FA_SourOrderType")) << lines[1];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FifoElementSplitFailureTest,
    ::testing::Values(FailureCase{"INVLM", false, "element write-off rows (INVLM)", "FIFO_P1"},
                      FailureCase{"INVLM", true, "element write-off rows (INVLM)", "FIFO_P2"},
                      FailureCase{"INVLI", false, "element split of the take from receipt RC-RA-0001", ""},
                      FailureCase{"INVLH", false, "element split of the take from receipt RC-RB-0001", ""}),
    [](const ::testing::TestParamInfo<FailureCase>& info) {
      return std::string(info.param.drop) + (info.param.noCost ? "_NoCost" : "_Cost");
    });

// ---- Through FifoMonthEndCost --------------------------------------------------

// A month of the element form costed twice leaves the same rows: the
// April layer carried in (INVLF) and a May receipt, two issues (one across
// both layers), no returns of sales and no transfer lines.
TEST_F(FifoElementSplitTest, MonthCostedTwiceLeavesTheSameRows) {
  AllCodes();
  WarehouseRow("W1").Put(inst.Db());
  ItemRow("P1").Kind("3").Unit("").Put(inst.Db());
  ReceiptLine("RA", "20240415", 90);
  ElementOf("INVLI", "RA", "M1", 35);
  ElementOf("INVLI", "RA", "M2", 35);
  ElementOf("INVLI", "RA", "L1", 20);
  FifoLayer("P1", "202405", kApril)
      .Opening(3, 30)
      .OpeningElements(23.33, 6.67)
      .Warehouse("W1")
      .ReceiptDoc("RC", "RA")
      .Received("20240415")
      .Put(inst.Db());
  LedgerLine("P1").Doc("RC", "RB").Date("20240502").Receipt(7).ElementsAndAmount(60, 10, 30).Put(inst.Db());
  ElementOf("INVLH", "RB", "M1", 50);
  ElementOf("INVLH", "RB", "M2", 10);
  ElementOf("INVLH", "RB", "L1", 10);
  ElementOf("INVLH", "RB", "O1", 30);
  LedgerLine("P1").Doc("T1", "I1").Date("20240510").Issue(6).OrderKey("000000001").Put(inst.Db());
  LedgerLine("P1").Doc("T1", "I2").Date("20240520").Issue(2).OrderKey("000000001").Put(inst.Db());

  auto cost = [&] {
    Variant result;
    FifoMonthEndCost(dm, "P1", "202405", "N", "", "N", "1", "Y", "4", "2", *dm.QueryBank, dm.TmpFiName,
                     dm.TempTransName, dm.TempPriceName, dm.TempAName, dm.TempBName, result);
    EXPECT_EQ(result[0].AsString(), "Y") << result[1].AsString();
  };
  auto snapshot = [&] {
    Rows all;
    for (const char* sql :
         {"SELECT LF005, LF008, LF009, LF010, LF011, LF012, LF013 FROM INVLF ORDER BY LF005",
          "SELECT LG005, LG009, LG017, LG018 FROM INVLG ORDER BY LG005, LG009",
          "SELECT LM003, LM011, LM008, LM009 FROM INVLM ORDER BY LM003, LM011, LM008",
          "SELECT LH003, LH007, LH008 FROM INVLH WHERE LH005=-1 ORDER BY LH003, LH007",
          "SELECT LA007, LA012, LA013, LA017, LA018, LA019, LA020 FROM INVLA WHERE LA005=-1 ORDER BY LA007"}) {
      for (const std::string& row : Select(sql)) all.push_back(row);
      all.push_back("--");
    }
    return all;
  };
  cost();
  const Rows first = snapshot();
  // I1 as in the two-layer example above.
  EXPECT_EQ(Select("SELECT LH007, LH008 FROM INVLH WHERE LH003='I1' ORDER BY LH007"),
            (Rows{"L1|10.96", "M1|33.08", "M2|15.96", "O1|12.86"}));
  EXPECT_EQ(Priced("I1"), "12.1433|72.86|49.04|10.96|12.86|0");
  cost();
  EXPECT_EQ(snapshot(), first);
}

}  // namespace
