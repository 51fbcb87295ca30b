// The FIFO transfer lines outside costing (LA014 '4', LA015 'N'), amount
// form, on a real company database through the bank's own statements: the
// cost from the month's last cost-taking issue or from the lot's layers,
// the transfer documents' lines and totals, and the failures of each
// statement. Month 202405, unit-price decimals 4.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "costing/TdmMCOST7.h"
#include "costing/fifo/FifoCostCall.h"
#include "costing/statements/QueryAssemble.h"
#include "costing/statements/QueryBankStatements.h"
#include "tests/costing/CompanyRows.h"
#include "tests/costing/CostingTestSetup.h"

using namespace mcost;

namespace {

class FifoTransferLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConnectToCompanyDb(dm, db.Path());
    dm.DatabaseName = "CO01";
    bankHolder = std::make_unique<TQueryAssemble>(dm, FifoTransferBankStatements());
    bankHolder->PrepareQueries("##TMPFI1", "##TEMPTRANS1", "##TEMPPRICE1", "##TEMPA1", "##TEMPB1", "##TEMPA_1");
    callHolder = std::make_unique<TFifoCostCall>(dm, *bankHolder);
    Call().Item = "P1";
    Call().YM = "202405";
    Call().NextYM = "202406";
    Call().PriceDecimals = 4;
    Call().AmountDecimals = 2;
    WarehouseRow("W1").Put(db);
    WarehouseRow("W9").NotCounted().Put(db);  // not counted
    DocType("I20", "20", "2").Put(db);
    DocType("X30", "30", "3").Put(db);
    DocType("M58", "58", "1").Put(db);
    DocType("T12", "12", "3").Put(db);
  }

  // A transfer line outside costing (both directions of the move) and its
  // document line.
  void Transfer(const std::string& doc, const std::string& seq, const std::string& date, double qty,
                const std::string& lot = "", const std::string& unit = "") {
    for (int dir : {-1, 1}) {
      LedgerLine("P1")
          .Doc("T12", doc)
          .Seq(seq)
          .Date(date)
          .Dir(dir)
          .Qty(qty)
          .IssueType("4")
          .Code("N")
          .Lot(lot)
          .UnitCost(7)
          .Amount(77)
          .Put(db);
    }
    db.Insert("INVTB", {{"TB001", "T12"},
                        {"TB002", doc},
                        {"TB003", seq},
                        {"TB004", "P1"},
                        {"TB007", qty},
                        {"TB010", 9},
                        {"TB011", 99},
                        {"TB014", lot},
                        {"TB020", unit}});
  }
  void Header(const std::string& doc, double total = 0) {
    db.Insert("INVTA", {{"TA001", "T12"}, {"TA002", doc}, {"TA012", total}});
  }
  std::string Row(const std::string& sql) {
    const auto rows = db.Rows(sql);
    if (rows.empty()) return "none";
    std::string text;
    for (const Variant& v : rows[0]) text += (text.empty() ? "" : "|") + (v.IsNull() ? "null" : v.AsString());
    return text;
  }
  // LA012|LA013|LA017|LA018|LA019|LA020 of a ledger line.
  std::string Cost(const std::string& doc, const std::string& seq = "0001", int dir = 1) {
    return Row("SELECT LA012, LA013, LA017, LA018, LA019, LA020 FROM INVLA WHERE LA007='" + doc + "' AND LA008='" +
               seq + "' AND LA005=" + std::to_string(dir));
  }
  // TB010|TB011 of a document line.
  std::string DocLine(const std::string& doc, const std::string& seq = "0001") {
    return Row("SELECT TB010, TB011 FROM INVTB WHERE TB002='" + doc + "' AND TB003='" + seq + "'");
  }
  std::string Total(const std::string& doc) { return Row("SELECT TA012 FROM INVTA WHERE TA002='" + doc + "'"); }
  void RawSql(const std::string& sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.Path().c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(raw);
  }

  TestCompanyDb db{"fifo-transfer"};
  TdmMCOST7 dm;
  std::unique_ptr<TQueryAssemble> bankHolder;
  std::unique_ptr<TFifoCostCall> callHolder;
  // The call under test, made in SetUp once the module is connected.
  TFifoCostCall& Call() { return *callHolder; }
};

// Without a transfer line of the month the step ends after its first
// statement: the later ones would fail on the missing document table.
TEST_F(FifoTransferLinesTest, WithoutTransferLinesNothingElseRuns) {
  LedgerLine("P1").Doc("I20", "I1").Date("20240503").Issue(2).ElementsAndAmount(8).Put(db);
  Transfer("TA", "0001", "20240610", 1);  // next month
  db.Insert("INVLA", {{"LA001", "P1"},
                      {"LA004", "20240510"},
                      {"LA005", -1},
                      {"LA006", "T12"},
                      {"LA007", "TY"},
                      {"LA008", "0001"},
                      {"LA009", "W1"},
                      {"LA011", 1},
                      {"LA014", "4"},
                      {"LA015", "Y"}});
  db.Insert("INVLA", {{"LA001", "P1"},
                      {"LA004", "20240510"},
                      {"LA005", -1},
                      {"LA006", "T12"},
                      {"LA007", "TW"},
                      {"LA008", "0001"},
                      {"LA009", "W9"},
                      {"LA011", 1},
                      {"LA014", "4"},
                      {"LA015", "N"}});
  db.Exec("DROP TABLE INVTB");
  EXPECT_TRUE(Call().TransferLinesInline()) << Call().Log;
  EXPECT_EQ(Call().Status, "");
  EXPECT_EQ(Call().Log, "");
  EXPECT_EQ(Cost("TA"), "7|77|0|0|0|0");
}

// The last issue (20240510, 3 units worth 10 + 0 + 0 + 2) gives u = 4 with
// elements 3.3333.. and 0.6666..: a line of 1.5 units costs 6 = 5 + 1; the
// unit cost is stored unrounded, the document line's unit cost to four
// decimals; a packing-unit line of 2.006 (2 + 6/12 = 2.5 units) costs
// 8.02, TB010 8.02 / 2.5 = 3.208; a line of quantity 0 costs 0. The header
// total adds every line of the document, another item's line too.
TEST_F(FifoTransferLinesTest, TheLastIssueCostsTheLinesAndTheirDocuments) {
  LedgerLine("P1").Doc("I20", "I1").Date("20240503").Issue(2).ElementsAndAmount(8, 2).Put(db);
  LedgerLine("P1").Doc("I20", "I2").Date("20240510").Issue(3).ElementsAndAmount(10, 0, 0, 2).Put(db);
  LedgerLine("P1").Doc("I20", "I3").Date("20240611").Issue(3).ElementsAndAmount(99).Put(db);  // next month
  Header("TR1");
  Transfer("TR1", "0001", "20240520", 1.5);
  db.Insert("INVTB", {{"TB001", "T12"}, {"TB002", "TR1"}, {"TB003", "0002"}, {"TB004", "Q9"}, {"TB011", 7}});
  Header("TR2");
  Transfer("TR2", "0001", "20240521", 2.006, "", "BOX");
  Transfer("TR2", "0002", "20240521", 0);
  db.Insert("INVMD", {{"MD001", "P1"}, {"MD002", "BOX"}, {"MD003", 12}, {"MD004", 1}});
  Header("TR3", 55);  // no line of the item's transfers
  db.Insert("INVTB", {{"TB001", "T12"}, {"TB002", "TR3"}, {"TB003", "0001"}, {"TB004", "P1"}, {"TB011", 5}});

  ASSERT_TRUE(Call().TransferLinesInline()) << Call().Log;
  EXPECT_EQ(Cost("TR1", "0001", 1), "4|6|5|0|0|1");
  EXPECT_EQ(Cost("TR1", "0001", -1), "4|6|5|0|0|1") << "both directions of the move";
  EXPECT_EQ(DocLine("TR1"), "4|6");
  EXPECT_EQ(DocLine("TR1", "0002"), "0|7") << "another item's line";
  EXPECT_EQ(Total("TR1"), "13");
  // 4 * 2.006 = 8.024, stored as 8.02.
  EXPECT_EQ(Cost("TR2"), "4|8.02|6.69|0|0|1.34");
  EXPECT_EQ(DocLine("TR2"), "3.208|8.02");
  EXPECT_EQ(Cost("TR2", "0002"), "4|0|0|0|0|0");
  EXPECT_EQ(DocLine("TR2", "0002"), "0|0") << "a zero quantity gives a unit cost of 0";
  EXPECT_EQ(Total("TR2"), "8.02");
  EXPECT_EQ(Total("TR3"), "55");
  EXPECT_EQ(Call().Status, "");
}

// An issue of 3 units worth 10: u = 3.33333333 (eight decimals in INVLA);
// the document line rounds to four decimals: 10 / 3 = 3.3333.
TEST_F(FifoTransferLinesTest, TheLineKeepsTheUnroundedUnitCostAndTheDocumentRoundsIt) {
  LedgerLine("P1").Doc("I20", "I1").Date("20240503").Issue(3).ElementsAndAmount(10).Put(db);
  Header("TR1");
  Transfer("TR1", "0001", "20240520", 3);
  ASSERT_TRUE(Call().TransferLinesInline()) << Call().Log;
  EXPECT_EQ(Cost("TR1"), "3.33333333|10|10|0|0|0");
  EXPECT_EQ(DocLine("TR1"), "3.3333|10");
  Call().PriceDecimals = 2;
  ASSERT_TRUE(Call().TransferLinesInline()) << Call().Log;
  EXPECT_EQ(DocLine("TR1"), "3.33|10");
}

// Which issue is the last one: a base issue of lot A on 20240503 (unit
// cost 4) and a later candidate on 20240520 (unit cost 10).
struct LastIssueCase {
  const char* name;
  const char* type;
  int dir;
  double qty;
  const char* lot;
  const char* warehouse;
  const char* callLot;
  const char* expected;  // LA012 of the transfer line
};

TEST_F(FifoTransferLinesTest, OnlyACostTakingIssueOfTheMonthIsTheLastIssue) {
  const LastIssueCase cases[] = {
      {"an issue that takes cost", "I20", -1, 2, "A", "W1", "", "10"},
      {"category 58 with LA005 -1", "M58", -1, 2, "A", "W1", "", "10"},
      {"category 58 with LA005 1", "M58", 1, 2, "A", "W1", "", "4"},
      {"MQ062 3", "X30", -1, 2, "A", "W1", "", "4"},
      {"quantity 0", "I20", -1, 0, "A", "W1", "", "4"},
      {"uncounted warehouse", "I20", -1, 2, "A", "W9", "", "4"},
      {"another lot, whole item", "I20", -1, 2, "B", "W1", "", "10"},
      {"another lot, by lot", "I20", -1, 2, "B", "W1", "A", "4"},
      {"the same lot, by lot", "I20", -1, 2, "A", "W1", "A", "10"},
  };
  int n = 0;
  for (const LastIssueCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string doc = "C" + std::to_string(++n);
    db.Exec("DELETE FROM INVLA");
    LedgerLine("P1").Doc("I20", "BASE").Date("20240503").Issue(2).ElementsAndAmount(8).Lot("A").Put(db);
    LedgerLine("P1")
        .Doc(c.type, doc)
        .Date("20240520")
        .Dir(c.dir)
        .Qty(c.qty)
        .ElementsAndAmount(c.qty * 10)
        .Lot(c.lot)
        .Warehouse(c.warehouse)
        .Put(db);
    Transfer("TR" + doc, "0001", "20240525", 1, "A");
    Call().Lot = c.callLot;
    ASSERT_TRUE(Call().TransferLinesInline()) << Call().Log;
    EXPECT_EQ(Row("SELECT LA012 FROM INVLA WHERE LA007='TR" + doc + "' AND LA005=1"), c.expected);
  }
}

// Without a last issue each line takes its lot's layer average of the
// month: lot A 10 units worth 20 + 4 gives 2.4 (a line of 5 units: 12 =
// 10 + 2); lot B's layers sum to quantity 0 and lot C has none: their lines
// keep their cost. Another month's and another item's layers count for
// nothing.
TEST_F(FifoTransferLinesTest, WithoutALastIssueTheLotLayersAverageCostsTheLines) {
  FifoLayer("P1", "202405", "K1").Lot("A").Remaining(4).RemainingElements(8, 4).Put(db);
  FifoLayer("P1", "202405", "K2").Lot("A").Remaining(6).RemainingElements(12).Put(db);
  FifoLayer("P1", "202404", "K3").Lot("A").Remaining(100).RemainingElements(1000).Put(db);
  FifoLayer("P2", "202405", "K4").Lot("A").Remaining(100).RemainingElements(1000).Put(db);
  FifoLayer("P1", "202405", "K5").Lot("B").Remaining(2).RemainingElements(5).Put(db);
  FifoLayer("P1", "202405", "K6").Lot("B").Remaining(-2).Put(db);
  LedgerLine("P1").Doc("X30", "X1").Date("20240503").Issue(2).ElementsAndAmount(8).Lot("A").Put(db);  // takes no cost
  Header("TR1");
  Transfer("TR1", "0001", "20240520", 5, "A");
  Transfer("TR1", "0002", "20240520", 1, "B");
  Transfer("TR1", "0003", "20240520", 1, "C");
  ASSERT_TRUE(Call().TransferLinesInline()) << Call().Log;
  EXPECT_EQ(Cost("TR1", "0001"), "2.4|12|10|2|0|0");
  EXPECT_EQ(Cost("TR1", "0002"), "7|77|0|0|0|0") << "a lot whose layers sum to 0 keeps its cost";
  EXPECT_EQ(Cost("TR1", "0003"), "7|77|0|0|0|0") << "a lot without layers keeps its cost";
  EXPECT_EQ(DocLine("TR1", "0001"), "2.4|12");
  EXPECT_EQ(DocLine("TR1", "0002"), "77|77") << "the document line takes the line's kept cost";
  EXPECT_EQ(Total("TR1"), "166");
}

// The by-lot form costs the lot's lines only.
TEST_F(FifoTransferLinesTest, TheLotFormCostsOnlyTheLotsLines) {
  FifoLayer("P1", "202405", "K1").Lot("A").Remaining(10).RemainingElements(20, 4).Put(db);
  FifoLayer("P1", "202405", "K2").Lot("D").Remaining(1).RemainingElements(3).Put(db);
  Header("TR1");
  Transfer("TR1", "0001", "20240520", 5, "A");
  Transfer("TR1", "0002", "20240520", 1, "D");
  Call().Lot = "A";
  ASSERT_TRUE(Call().TransferLinesInline()) << Call().Log;
  EXPECT_EQ(Cost("TR1", "0001"), "2.4|12|10|2|0|0");
  EXPECT_EQ(Cost("TR1", "0002"), "7|77|0|0|0|0");
  EXPECT_EQ(DocLine("TR1", "0002"), "9|99");
  EXPECT_EQ(Total("TR1"), "111");
}

// Each failing statement: status "E", false, and its own text followed by
// the database's error in the log.
struct FailureCase {
  const char* name;
  const char* breakSql;  // run on a connection of its own
  bool withIssue;
  const char* text;
};

TEST_F(FifoTransferLinesTest, AFailingStatementGivesStatusEAndItsText) {
  const FailureCase cases[] = {
      {"transfer lines", "DROP TABLE CMSMC", true,
       "       Error: 8-1,查找影响成本码为N，且核算出库类型为4.不参与核算的调拨单失败！"},
      {"last issue", "DROP TABLE CMSMQ", true, "       Error: 8-1,取出最后一笔出库单的单位成本失败！"},
      {"cost from the issue",
       "CREATE TRIGGER LOCKED BEFORE UPDATE ON INVLA BEGIN SELECT RAISE(ABORT, 'ledger locked'); END", true,
       "       Error: 更新影响成本码为N，且核算出库类型为4.不参与核算的调拨单失败！ (ledger locked"},
      {"cost from the layers", "DROP TABLE INVLF", false,
       "       Error: 更新影响成本码为N，且核算出库类型为4.不参与核算的调拨单失败！"},
      {"document lines", "CREATE TRIGGER LOCKED BEFORE UPDATE ON INVTB BEGIN SELECT RAISE(ABORT, 'lines locked'); END",
       true, "       Error: 更新影响成本码为N，且核算出库类型为4.不参与核算的调拨单_INVTB失败！ (lines locked"},
      {"document totals",
       "CREATE TRIGGER LOCKED BEFORE UPDATE ON INVTA BEGIN SELECT RAISE(ABORT, 'header locked'); END", true,
       "       Error: 更新影响成本码为N，且核算出库类型为4.不参与核算的调拨单_INVTA失败！ (header locked"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestCompanyDb fresh{"fifo-transfer-fail"};
    TdmMCOST7 module;
    ConnectToCompanyDb(module, fresh.Path());
    module.DatabaseName = "CO01";
    TQueryAssemble freshBank{module, FifoTransferBankStatements()};
    freshBank.PrepareQueries("##TMPFI1", "##TEMPTRANS1", "##TEMPPRICE1", "##TEMPA1", "##TEMPB1", "##TEMPA_1");
    TFifoCostCall failing{module, freshBank};
    failing.Item = "P1";
    failing.YM = "202405";
    failing.NextYM = "202406";
    failing.Log = "Step8: 更新调拨单的成本……";
    WarehouseRow("W1").Put(fresh);
    DocType("I20", "20", "2").Put(fresh);
    if (c.withIssue) {
      fresh.Insert("INVLA", {{"LA001", "P1"},
                             {"LA004", "20240503"},
                             {"LA005", -1},
                             {"LA006", "I20"},
                             {"LA007", "I1"},
                             {"LA008", "0001"},
                             {"LA009", "W1"},
                             {"LA011", 2},
                             {"LA017", 8}});
    }
    fresh.Insert("INVLA", {{"LA001", "P1"},
                           {"LA004", "20240520"},
                           {"LA005", 1},
                           {"LA006", "T12"},
                           {"LA007", "TR1"},
                           {"LA008", "0001"},
                           {"LA009", "W1"},
                           {"LA011", 1},
                           {"LA014", "4"},
                           {"LA015", "N"}});
    fresh.Insert("INVTB", {{"TB001", "T12"}, {"TB002", "TR1"}, {"TB003", "0001"}, {"TB004", "P1"}, {"TB007", 1}});
    fresh.Insert("INVTA", {{"TA001", "T12"}, {"TA002", "TR1"}});
    {
      sqlite3* raw = nullptr;
      ASSERT_EQ(sqlite3_open(fresh.Path().c_str(), &raw), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(raw, c.breakSql, nullptr, nullptr, nullptr), SQLITE_OK) << c.breakSql;
      sqlite3_close(raw);
    }
    EXPECT_FALSE(failing.TransferLinesInline());
    EXPECT_EQ(failing.Status, "E");
    const std::string head = "Step8: 更新调拨单的成本……\r\n" + std::string(c.text);
    EXPECT_EQ(failing.Log.substr(0, head.size()), head) << failing.Log;
    EXPECT_EQ(Occurrences(failing.Log, "Error:"), 1) << failing.Log;
  }
}

}  // namespace
