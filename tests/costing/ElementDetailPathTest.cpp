// The element-detail costing path on a real company database: the two item
// passes (order, kinds, one transaction per item around its costing and its
// close, the failure rule), the element-detail roll-up's numbers and the
// range of range mode "2". The item routines are replaced by a probe that
// records each call and writes a row, so that a rollback shows.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "costing/TdmMCOST7.h"
#include "costing/detail/ElementDetailStatements.h"
#include "tests/costing/CompanyRows.h"
#include "tests/costing/CostingTestSetup.h"

using namespace mcost;

namespace {

// How a probe routine fails for the item named in failures.
enum class Failure { None, Raises, AnswersFalse };

class PathProbe : public TdmMCOST7 {
 public:
  std::vector<std::string> calls;
  // "avg <item>", "lot <item>" or "close <item>" -> how it fails.
  std::map<std::string, Failure> failures;

  bool RunElementAvgCost(const std::string& item) override { return Work("avg " + item); }
  bool RunLotElementCost(const std::string& item) override { return Work("lot " + item); }
  bool RunCloseItemCost(const std::string& item, const std::string& kind) override {
    return Work("close " + item + " " + kind, "close " + item);
  }
  // "<item> <lot>" -> what the FIFO costing answers (else "Y").
  std::map<std::string, FifoAnswer> fifoAnswers;

  FifoAnswer RunFifoItem(const std::string& item, const std::string& ym, const std::string& flagA,
                         const std::string& lot, const std::string& flagB) override {
    calls.push_back("fifo " + item + " " + ym + " " + flagA + " " + lot + " " + flagB);
    Mark("fifo " + item + " " + lot);
    const auto found = fifoAnswers.find(item + " " + lot);
    return found == fifoAnswers.end() ? FifoAnswer{"Y", "done"} : found->second;
  }

 private:
  // Records the call and writes a mark row of it (INVLH of document WORK),
  // then fails as asked.
  bool Work(const std::string& call, const std::string& key = std::string()) {
    calls.push_back(call);
    Mark(call);
    const auto found = failures.find(key.empty() ? call : key);
    const Failure failure = found == failures.end() ? Failure::None : found->second;
    if (failure == Failure::Raises) throw std::runtime_error("bank query 99 (the probe): database error on " + call);
    return failure != Failure::AnswersFalse;
  }
  void Mark(const std::string& call) {
    TKvADOQuery mark;
    mark.SetConnection(dbBatch);
    mark.SQL().SetText(
        "INSERT INTO INVLH (LH001, LH002, LH003, LH004, LH005, LH007) VALUES ('202405', 'WORK', :LH003, "
        "'0001', 1, 'E1')");
    mark.ParamByName("LH003").SetString(call.substr(0, 11));
    mark.ExecSQL();
  }
};

class ElementDetailPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConnectToCompanyDb(dm, db.Path());
    dm.DatabaseName = "CO01";
    dm.CompanyID = "C01";
    dm.UserID = "U01";
    dm.ValidateOk = true;
    dm.CostMethod = "2";
    dm.ElementDetail = true;
    dm.DBDialect = 0;
    dm.PeriodYM = std::string("202405");
    dm.RangeMode = std::string("1");
    dm.PriceDecimals = 4;
    dm.AmountDecimals = 2;
    dm.RunOk = true;
    WarehouseRow("W1").Put(db);
    WarehouseRow("W9").NotCounted().Put(db);  // not costed
    DocType("BOM", "42", "").Put(db);
    for (const auto& [code, kind] : std::vector<std::pair<std::string, std::string>>{
             {"E1", "1"}, {"E3", "3"}, {"E4", "4"}, {"L1", "2"}, {"L2", "2"}}) {
      db.Insert("ACMMD", {{"MD001", code}, {"MD003", kind}});
    }
  }

  // A counted bill-of-materials row of product dated date.
  void BomRow(const std::string& number, const std::string& product, const std::string& date, double extra = 0) {
    db.Insert("BOMTD", {{"TD001", "BOM"},
                        {"TD002", number},
                        {"TD003", date},
                        {"TD004", product},
                        {"TD007", 5},
                        {"TD008", extra},
                        {"TD012", "Y"}});
  }
  // An element row of a ledger line of document BOM number.
  void ElementRow(const std::string& number, const std::string& line, const std::string& element, double amount,
                  const std::string& date = "20240510", int direction = -1) {
    db.Insert("INVLH", {{"LH001", date.substr(0, 6)},
                        {"LH002", "BOM"},
                        {"LH003", number},
                        {"LH004", line},
                        {"LH005", direction},
                        {"LH006", "RAW"},
                        {"LH007", element},
                        {"LH008", amount},
                        {"LH009", date}});
  }
  void LabourElement(const std::string& product, const std::string& element) {
    db.Insert("ACMMJ", {{"MJ001", "1"}, {"MJ002", product}, {"MJ003", element}, {"MJ004", "Y"}});
  }

  // The header element rows of a document as "element=amount ...".
  std::string HeaderRows(const std::string& number) {
    std::string text;
    for (const auto& row : db.Rows("SELECT LH007, LH008, LH006, LH001 FROM INVLH WHERE LH002='BOM' AND LH003='" +
                                   number + "' AND LH004='0000' ORDER BY LH007")) {
      text += (text.empty() ? "" : " ") + row[0].AsString() + "=" + row[1].AsString() + "/" + row[2].AsString();
    }
    return text;
  }
  // LA012|LA013|LA017|LA018|LA019|LA020 of the document's header line.
  std::string HeaderLine(const std::string& number) {
    return FirstRowText(db, "SELECT LA012, LA013, LA017, LA018, LA019, LA020 FROM INVLA WHERE LA006='BOM' AND LA007='" +
                                number + "' AND LA008='0000'");
  }
  int Marks() { return static_cast<int>(db.Rows("SELECT LH003 FROM INVLH WHERE LH002='WORK'").size()); }

  TestCompanyDb db{"element-detail-path"};
  PathProbe dm;
};

TEST_F(ElementDetailPathTest, PassesCostEachItemByKindInItemOrderAndCloseItAfterItsCosting) {
  ItemRow("B").Kind("2").Put(db);
  ItemRow("A").Kind("5").Put(db);
  ItemRow("C").Kind("1").Put(db);
  ItemRow("X").Kind("2").Costed("N").Put(db);  // not costed: in no list
  ItemRow("P").Kind("2").Put(db);
  ItemRow("Q").Kind("2").Put(db);
  // P is the product of a document with two rows: in pass 4/4, once.
  BomRow("D1", "P", "20240510");
  BomRow("D1", "P", "20240510");
  // Q's document lies in the next month: with range mode "1" it is no
  // product of the period.
  BomRow("D2", "Q", "20240602");
  dm.CostWithElementDetail();
  EXPECT_EQ(dm.calls, (std::vector<std::string>{"lot A", "close A 5", "avg B", "close B 2", "avg Q", "close Q 2",
                                                "avg P", "close P 2"}));
  // A, B, C (kind 1: an empty transaction), Q and P, and the roll-up's
  // delete: 5 + 1.
  EXPECT_EQ(dm.CommitCount, 6);
  EXPECT_EQ(dm.RollbackCount, 0);
  EXPECT_TRUE(dm.RunOk) << dm.Messages;
  EXPECT_TRUE(dm.ItemsNotCosted.empty());
  // Two marks each for A, B, Q and P, all committed.
  EXPECT_EQ(Marks(), 8);
  EXPECT_EQ(dm.dbBatch->TransactionLevel(), 0);
}

TEST_F(ElementDetailPathTest, RangeModeTwoTakesTheLaterMonthsProductsIntoPassFour) {
  ItemRow("Q").Kind("2").Put(db);
  ItemRow("R").Kind("2").Put(db);
  BomRow("D2", "Q", "20240602");  // a later month
  BomRow("D3", "R", "20240430");  // an earlier month: never a product here
  dm.RangeMode = std::string("2");
  dm.CostWithElementDetail();
  EXPECT_EQ(dm.calls, (std::vector<std::string>{"avg R", "close R 2", "avg Q", "close Q 2"}));
}

// F (kind 3) and every lot of G (kind 4) run in their item's transaction
// and are closed after it. A lot that answers "N" rolls its item back whole
// (the other lot's work too) and names the lot, the FIFO step and the error;
// a shortage ("E") is reported with its issue, keeps what was written and
// the item is still closed and committed.
TEST_F(ElementDetailPathTest, FifoItemsRunInTheirItemsTransactionAndAFailedLotRollsTheItemBack) {
  ItemRow("F").Kind("3").Put(db);
  ItemRow("G").Kind("4").Lots({"L1", "L2"}).Put(db);
  ItemRow("H").Kind("3").Put(db);
  dm.fifoAnswers["G L2"] = {"N", "Step1: checks\r\nStep4: issues\r\nError: bank query 134 failed: disk I/O"};
  dm.fifoAnswers["H "] = {"E", "Step4: issues\r\n       Error41: the queue ran out"};
  dm.CostWithElementDetail();
  EXPECT_EQ(dm.calls, (std::vector<std::string>{"fifo F 202405 N  N", "close F 3", "fifo G 202405 N L1 N",
                                                "fifo G 202405 N L2 N", "fifo H 202405 N  N", "close H 3"}));
  EXPECT_EQ(dm.ItemsNotCosted, (std::unordered_set<std::string>{"G"}));
  EXPECT_TRUE(Holds(dm.Messages,
                    "item 'G', step FifoMonthEndCost of each lot: FIFO costing of lot 'L2', Step4: "
                    "issues (status \"N\"): Error: bank query 134 failed: disk I/O; the item was "
                    "rolled back"))
      << dm.Messages;
  EXPECT_TRUE(Holds(dm.Messages,
                    "element-detail FIFO item 'H', period 202405: the receipt layers do not cover "
                    "every issue of the month; Error41: the queue ran out"))
      << dm.Messages;
  // F's and H's marks and closes stay; nothing of G (its lot L1 neither).
  EXPECT_EQ(Marks(), 4);
  EXPECT_EQ(dm.CommitCount, 3);  // F, H and the roll-up's delete
  EXPECT_EQ(dm.RollbackCount, 1);
  EXPECT_EQ(dm.dbBatch->TransactionLevel(), 0);
}

struct FailureCase {
  const char* name;
  const char* failing;  // the probe call that fails
  Failure failure;
  std::vector<std::string> callsOfB;
  const char* step;
  const char* error;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ElementDetailItemFailureTest : public ElementDetailPathTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ElementDetailItemFailureTest, AFailedItemIsRolledBackWholeAndNamedAndTheOthersGoOn) {
  const FailureCase& c = GetParam();
  ItemRow("A").Kind("2").Put(db);
  ItemRow("B").Kind("2").Put(db);
  ItemRow("C").Kind("5").Put(db);
  dm.failures[c.failing] = c.failure;
  dm.CostWithElementDetail();
  std::vector<std::string> expected{"avg A", "close A 2"};
  expected.insert(expected.end(), c.callsOfB.begin(), c.callsOfB.end());
  expected.insert(expected.end(), {"lot C", "close C 5"});
  EXPECT_EQ(dm.calls, expected);
  // A and C keep their two marks each; B's marks are rolled back, whether
  // its costing or its close failed.
  EXPECT_EQ(Marks(), 4);
  // A, C and the roll-up's delete.
  EXPECT_EQ(dm.CommitCount, 3);
  EXPECT_EQ(dm.RollbackCount, 1);
  EXPECT_EQ(dm.ItemsNotCosted, (std::unordered_set<std::string>{"B"}));
  EXPECT_TRUE(Holds(dm.Messages, std::string("pass 2/4 (period 202405), item 'B', step ") + c.step + ": " + c.error))
      << dm.Messages;
  EXPECT_EQ(dm.dbBatch->TransactionLevel(), 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, ElementDetailItemFailureTest,
                         ::testing::Values(FailureCase{"CostingRaises",
                                                       "avg B",
                                                       Failure::Raises,
                                                       {"avg B"},
                                                       "AvgCostItem",
                                                       "bank query 99 (the probe): database error on avg B"},
                                           FailureCase{"CostingAnswersFalse",
                                                       "avg B",
                                                       Failure::AnswersFalse,
                                                       {"avg B"},
                                                       "AvgCostItem",
                                                       "the routine answered that it failed"},
                                           FailureCase{"CloseRaises",
                                                       "close B",
                                                       Failure::Raises,
                                                       {"avg B", "close B 2"},
                                                       "CloseItemCost",
                                                       "bank query 99 (the probe): database error on close B 2"},
                                           FailureCase{"CloseAnswersFalse",
                                                       "close B",
                                                       Failure::AnswersFalse,
                                                       {"avg B", "close B 2"},
                                                       "CloseItemCost",
                                                       "the routine answered that it failed"}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ElementDetailPathTest, ARunWithoutItsPreparedStatementsNamesEachItemAndCostsNothing) {
  // The real routines behind the passes: without the preparation there is
  // no query bank, so each item fails by name and is rolled back alone.
  TdmMCOST7 plain;
  ConnectToCompanyDb(plain, db.Path());
  plain.PeriodYM = std::string("202405");
  plain.RangeMode = std::string("1");
  plain.RunOk = true;
  ItemRow("A").Kind("2").Put(db);
  ItemRow("B").Kind("5").Put(db);
  plain.CostWithElementDetail();
  // A failed item is left out, named; the run itself goes on.
  EXPECT_TRUE(plain.RunOk);
  EXPECT_TRUE(Holds(plain.Messages, "AvgCostItem: item \"A\": the query bank is not prepared")) << plain.Messages;
  EXPECT_TRUE(Holds(plain.Messages, "LotAvgCostItem: item \"B\": the lot-level statements are not prepared"))
      << plain.Messages;
  EXPECT_EQ(plain.ItemsNotCosted, (std::unordered_set<std::string>{"A", "B"}));
  EXPECT_EQ(plain.RollbackCount, 2);
  EXPECT_EQ(plain.dbBatch->TransactionLevel(), 0);
}

TEST_F(ElementDetailPathTest, AFailureOfTheListStopsThePathWithTheConnectionOpen) {
  ItemRow("A").Kind("2").Put(db);
  db.Exec("DROP TABLE BOMTD");
  dm.CostWithElementDetail();
  EXPECT_TRUE(dm.calls.empty());
  EXPECT_FALSE(dm.RunOk);
  EXPECT_TRUE(Holds(dm.Messages, "MCOST7 element-detail pass 2/4: ")) << dm.Messages;
  EXPECT_TRUE(Holds(dm.Messages, "the element-detail costing stopped")) << dm.Messages;
  // Neither the roll-up nor pass 4/4 ran after it.
  EXPECT_FALSE(Holds(dm.Messages, "roll-up")) << dm.Messages;
  EXPECT_TRUE(dm.dbBatch->Connected());
  EXPECT_EQ(dm.dbBatch->TransactionLevel(), 0);
}

// A document with two BOMTD rows of its product P, two labour elements of P
// and component lines in a costed and an uncosted warehouse.
class ElementDetailRollUpTest : public ElementDetailPathTest {
 protected:
  void Document(double headerQty) {
    ItemRow("P").Kind("2").Put(db);
    BomRow("D1", "P", "20240510", 6);
    BomRow("D1", "P", "20240510", 4);
    LabourElement("P", "L1");
    LabourElement("P", "L2");
    LedgerLine("P").Doc("BOM", "D1").Seq("0000").Date("20240510").Receipt(headerQty).Put(db);
    LedgerLine("RAW").Doc("BOM", "D1").Seq("0001").Date("20240510").Issue(1).Put(db);
    LedgerLine("RAW").Doc("BOM", "D1").Seq("0002").Date("20240510").Issue(1).Put(db);
    LedgerLine("RAW").Doc("BOM", "D1").Seq("0003").Date("20240510").Issue(1).Warehouse("W9").Put(db);
    ElementRow("D1", "0001", "E1", 100);
    ElementRow("D1", "0001", "E3", 7);
    ElementRow("D1", "0002", "E1", 50);
    ElementRow("D1", "0002", "E4", 3);
    ElementRow("D1", "0003", "E1", 1000);  // uncosted warehouse
    // A header row of an earlier roll-up, replaced.
    ElementRow("D1", "0000", "L2", 99, "20240510", 1);
  }
};

TEST_F(ElementDetailRollUpTest, ComponentRowsAndTheAdditionalCostCountOnceWhateverTheRowsAndElements) {
  Document(5);
  ASSERT_TRUE(dm.RollUpBomCostDetail()) << dm.Messages;
  // E1: 100 + 50 (the W9 line left out), each once though D1 has two BOMTD
  // rows; E3 7; E4 3; the additional cost 6 + 4 = 10 once, on the first
  // labour element L1 (not 10 on L1 and on L2); the old L2 row is gone.
  EXPECT_EQ(HeaderRows("D1"), "E1=150/P E3=7/P E4=3/P L1=10/P");
  // LA017 kind 1 = 150, LA018 kind 2 = 10, LA019 kind 4 = 3, LA020 kind 3 =
  // 7; LA013 = 150 + 10 + 7 + 3 = 170 (the sum of the header's element
  // rows); LA012 = 170 / 5 = 34.
  EXPECT_EQ(HeaderLine("D1"), "34|170|150|10|3|7");
  EXPECT_EQ(dm.CommitCount, 1);  // the delete's commit only
  // A second roll-up of the same month leaves the same rows.
  ASSERT_TRUE(dm.RollUpBomCostDetail()) << dm.Messages;
  EXPECT_EQ(HeaderRows("D1"), "E1=150/P E3=7/P E4=3/P L1=10/P");
  EXPECT_EQ(HeaderLine("D1"), "34|170|150|10|3|7");
}

TEST_F(ElementDetailRollUpTest, AHeaderWithoutQuantityGetsNoUnitCost) {
  Document(0);
  ASSERT_TRUE(dm.RollUpBomCostDetail()) << dm.Messages;
  // LA012 = 0 for LA011 = 0; LA013 = 170.
  EXPECT_EQ(HeaderLine("D1"), "0|170|150|10|3|7");
}

TEST_F(ElementDetailRollUpTest, RangeModeTwoRollsUpTheLaterMonthsAndModeOneOnlyTheMonth) {
  Document(5);
  // A document of June: one component row E1 40, no additional cost.
  BomRow("D9", "P", "20240605");
  LedgerLine("P").Doc("BOM", "D9").Seq("0000").Date("20240605").Receipt(2).Put(db);
  LedgerLine("RAW").Doc("BOM", "D9").Seq("0001").Date("20240605").Issue(1).Put(db);
  ElementRow("D9", "0001", "E1", 40, "20240605");
  ASSERT_TRUE(dm.RollUpBomCostDetail()) << dm.Messages;
  EXPECT_EQ(HeaderRows("D9"), "");
  dm.RangeMode = std::string("2");
  ASSERT_TRUE(dm.RollUpBomCostDetail()) << dm.Messages;
  // 40 / 2 = 20.
  EXPECT_EQ(HeaderRows("D9"), "E1=40/P");
  EXPECT_EQ(HeaderLine("D9"), "20|40|40|0|0|0");
  EXPECT_EQ(HeaderLine("D1"), "34|170|150|10|3|7");
}

TEST_F(ElementDetailRollUpTest, AFailedStatementIsRolledBackNamedAndStopsThePath) {
  Document(5);
  ItemRow("B").Kind("2").Put(db);
  db.Exec("DROP TABLE ACMMJ");
  dm.CostWithElementDetail();
  // Pass 2/4 ran (B); the insert failed, so pass 4/4 (P) did not run.
  EXPECT_EQ(dm.calls, (std::vector<std::string>{"avg B", "close B 2"}));
  EXPECT_FALSE(dm.RunOk);
  EXPECT_TRUE(Holds(dm.Messages, "roll-up 3/4 (period 202405), statement 2 (the header element rows inserted): "))
      << dm.Messages;
  // The delete committed in its own transaction; the insert's work is gone.
  EXPECT_EQ(HeaderRows("D1"), "");
  EXPECT_EQ(dm.RollbackCount, 1);
}

TEST_F(ElementDetailPathTest, TheLotsOfAFifoPerLotItemAreCostedInLotOrder) {
  ItemRow("G").Kind("4").Lots({"L2", "L1"}).Put(db);
  ItemRow("H").Kind("4").Put(db);
  dm.SetQuerySQL(*dm.qryOnBatchEnter5, kDetailItemLotsSQL);
  dm.ApplyOwnerPrefix("qryOnBatchEnter5");
  dm.RunFifoItemLots("G");
  dm.RunFifoItemLots("H");  // no lots: nothing
  EXPECT_EQ(dm.calls, (std::vector<std::string>{"fifo G 202405 N L1 N", "fifo G 202405 N L2 N"}));
}

}  // namespace
