// The end write-back run for real on a company database: the document line
// costs and totals of each costing method and range mode, the stock by item
// and warehouse, the item totals over costed warehouses, the lot stock, the
// unit conversion, and the rollback of everything on a failure.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "costing/reading/ReadingSession.h"
#include "costing/writeback/DocumentLinesReadAhead.h"
#include "costing/writeback/StockMonthScan.h"
#include "costing/writeback/StockReadAhead.h"
#include "costing/writeback/UnitConversion.h"
#include "costing/writeback/WriteBackStatements.h"
#include "tests/costing/CompanyRows.h"
#include "tests/costing/PrepareTestSetup.h"

using namespace mcost;

namespace {

using Rows = std::vector<std::string>;

class WriteBackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m.db.Insert("CMSMA", {{"MA001", "C01"}, {"MA024", "1"}});
    for (const auto& [wh, costed] : {std::pair{"WH1", "1"}, {"WH2", "1"}, {"WH9", "0"}}) {
      m.db.Insert("CMSMC", {{"MC001", wh}, {"MC004", costed}});
    }
  }
  // Prepares a run of the method as the framework would, then runs BatchEnd
  // with the run-ok flag given.
  void RunWriteBack(const std::string& method, const char* range, bool runOk = true) {
    Prepare(method, range);
    m.dm.RunOk = runOk;
    m.dm.BatchEnd();
  }
  // Prepares a run of the method as the framework would.
  void Prepare(const std::string& method, const char* range) {
    m.Accept(method);
    m.dm.RangeMode = Variant(range);
    m.dm.PrepareBatch();
    ASSERT_EQ(m.dm.Messages, "");
    m.dm.ApplyOwnerPrefix("All");
  }
  Rows Select(const std::string& sql) { return m.Rows(sql); }

  PreparedModule m{"writeback"};
};

// ---- Documents ----------------------------------------------------------------

class WriteBackDocumentsTest : public WriteBackTest {
 protected:
  void SetUp() override {
    WriteBackTest::SetUp();
    ItemRow("A").Kind("2").StockUnit("PCS").Unit("").Put(m.db);  // weighted average
    ItemRow("F").Kind("3").StockUnit("PCS").Unit("").Put(m.db);  // FIFO
    // Posted transfer T1-0001: a line of A (4 PCS), a line of A whose
    // quantity is 0, a line of the FIFO item F with a cost of its own.
    m.db.Insert("INVTA", {{"TA001", "T1"}, {"TA002", "0001"}, {"TA006", "Y"}, {"TA012", 0.0}});
    m.db.Insert(
        "INVTB",
        {{"TB001", "T1"}, {"TB002", "0001"}, {"TB003", "0001"}, {"TB004", "A"}, {"TB007", 4.0}, {"TB008", "PCS"}});
    m.db.Insert(
        "INVTB",
        {{"TB001", "T1"}, {"TB002", "0001"}, {"TB003", "0002"}, {"TB004", "A"}, {"TB007", 0.0}, {"TB008", "PCS"}});
    m.db.Insert("INVTB", {{"TB001", "T1"},
                          {"TB002", "0001"},
                          {"TB003", "0003"},
                          {"TB004", "F"},
                          {"TB007", 2.0},
                          {"TB008", "PCS"},
                          {"TB010", 3.5},
                          {"TB011", 7.0}});
    LedgerLine("A")
        .Doc("T1", "0001")
        .Date("20240510")
        .Issue(4)
        .Amount(10.0)
        .Code("N")
        .Warehouse("WH1")
        .Location("LOC1")
        .Lot("LOT1")
        .Put(m.db);
    LedgerLine("A")
        .Doc("T1", "0001")
        .Seq("0002")
        .Date("20240510")
        .Issue(0)
        .Amount(5.0)
        .Code("N")
        .Warehouse("WH1")
        .Location("LOC1")
        .Lot("LOT1")
        .Put(m.db);
    LedgerLine("F")
        .Doc("T1", "0001")
        .Seq("0003")
        .Date("20240510")
        .Issue(2)
        .Amount(99.0)
        .Code("N")
        .Warehouse("WH1")
        .Location("LOC1")
        .Lot("LOT1")
        .Put(m.db);
    // Posted transfer T1-0002 of June: written only when the range runs on.
    m.db.Insert("INVTA", {{"TA001", "T1"}, {"TA002", "0002"}, {"TA006", "Y"}});
    m.db.Insert(
        "INVTB",
        {{"TB001", "T1"}, {"TB002", "0002"}, {"TB003", "0001"}, {"TB004", "A"}, {"TB007", 2.0}, {"TB008", "PCS"}});
    LedgerLine("A")
        .Doc("T1", "0002")
        .Date("20240603")
        .Issue(2)
        .Amount(8.0)
        .Code("N")
        .Warehouse("WH1")
        .Location("LOC1")
        .Lot("LOT1")
        .Put(m.db);
    // An unposted transfer and a posted one of an uncosted warehouse.
    m.db.Insert("INVTA", {{"TA001", "T1"}, {"TA002", "0003"}, {"TA006", "N"}});
    m.db.Insert("INVTB", {{"TB001", "T1"}, {"TB002", "0003"}, {"TB003", "0001"}, {"TB004", "A"}, {"TB007", 1.0}});
    LedgerLine("A")
        .Doc("T1", "0003")
        .Date("20240511")
        .Issue(1)
        .Amount(3.0)
        .Code("N")
        .Warehouse("WH1")
        .Location("LOC1")
        .Lot("LOT1")
        .Put(m.db);
    m.db.Insert("INVTA", {{"TA001", "T1"}, {"TA002", "0004"}, {"TA006", "Y"}});
    m.db.Insert("INVTB", {{"TB001", "T1"}, {"TB002", "0004"}, {"TB003", "0001"}, {"TB004", "A"}, {"TB007", 1.0}});
    LedgerLine("A")
        .Doc("T1", "0004")
        .Date("20240511")
        .Issue(1)
        .Amount(3.0)
        .Code("N")
        .Warehouse("WH9")
        .Location("LOC1")
        .Lot("LOT1")
        .Put(m.db);
    // Posted issue M1-0001: a line of A (3 PCS) and a line without a ledger
    // line, whose cost stays and counts in the total.
    m.db.Insert("INVTL", {{"TL001", "M1"}, {"TL002", "0001"}, {"TL014", "Y"}});
    m.db.Insert(
        "INVTM",
        {{"TM001", "M1"}, {"TM002", "0001"}, {"TM003", "0001"}, {"TM004", "A"}, {"TM007", 3.0}, {"TM008", "PCS"}});
    m.db.Insert(
        "INVTM",
        {{"TM001", "M1"}, {"TM002", "0001"}, {"TM003", "0002"}, {"TM004", "A"}, {"TM007", 1.0}, {"TM013", 1.5}});
    LedgerLine("A")
        .Doc("M1", "0001")
        .Date("20240512")
        .Issue(3)
        .Amount(6.0)
        .Code("N")
        .Warehouse("WH2")
        .Location("LOC1")
        .Lot("LOT1")
        .Put(m.db);
  }
  Rows Lines() { return Select("SELECT TB002, TB003, TB010, TB011 FROM INVTB ORDER BY TB002, TB003"); }
  Rows Totals() { return Select("SELECT TA002, TA012 FROM INVTA ORDER BY TA002"); }
};

TEST_F(WriteBackDocumentsTest, LineCostsAndTotalsFollowTheMethodAndTheRange) {
  struct Case {
    const char* method;
    const char* range;
    Rows lines, totals, issueLines, issueTotal;
  };
  const Rows untouchedLines = {"0001|0001|0|0", "0001|0002|0|0", "0001|0003|3.5|7",
                               "0002|0001|0|0", "0003|0001|0|0", "0004|0001|0|0"};
  const std::vector<Case> cases = {
      // Average: A's lines get LA013 / converted quantity (0 for quantity 0),
      // F keeps its own cost; the header sums every line.
      {"2",
       "1",
       {"0001|0001|2.5|10", "0001|0002|0|5", "0001|0003|3.5|7", "0002|0001|0|0", "0003|0001|0|0", "0004|0001|0|0"},
       {"0001|22", "0002|0", "0003|0", "0004|0"},
       {"0001|2|6", "0002|0|1.5"},
       {"0001|7.5"}},
      {"2",
       "2",
       {"0001|0001|2.5|10", "0001|0002|0|5", "0001|0003|3.5|7", "0002|0001|4|8", "0003|0001|0|0", "0004|0001|0|0"},
       {"0001|22", "0002|8", "0003|0", "0004|0"},
       {"0001|2|6", "0002|0|1.5"},
       {"0001|7.5"}},
      // Standard cost: every line of a posted document, FIFO items too.
      {"1",
       "1",
       {"0001|0001|2.5|10", "0001|0002|0|5", "0001|0003|49.5|99", "0002|0001|0|0", "0003|0001|0|0", "0004|0001|0|0"},
       {"0001|114", "0002|0", "0003|0", "0004|0"},
       {"0001|2|6", "0002|0|1.5"},
       {"0001|7.5"}},
      // Line by line: the documents were written by the costing itself.
      {"3", "1", untouchedLines, {"0001|0", "0002|0", "0003|0", "0004|0"}, {"0001|0|0", "0002|0|1.5"}, {"0001|0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("SYS014 ") + c.method + " range " + c.range);
    m.db.Exec("UPDATE INVTB SET TB010=0, TB011=0 WHERE TB003<>'0003' OR TB002<>'0001'");
    m.db.Exec("UPDATE INVTB SET TB010=3.5, TB011=7 WHERE TB002='0001' AND TB003='0003'");
    m.db.Exec("UPDATE INVTA SET TA012=0");
    m.db.Exec("UPDATE INVTM SET TM012=0, TM013=0 WHERE TM003='0001'");
    m.db.Exec("UPDATE INVTL SET TL021=0");
    m.dm.ResetRun();
    m.dm.AddError("");
    RunWriteBack(c.method, c.range);
    EXPECT_EQ(m.dm.Messages, "");
    EXPECT_TRUE(m.dm.RunOk);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(Totals(), c.totals);
    EXPECT_EQ(Select("SELECT TM003, TM012, TM013 FROM INVTM ORDER BY TM003"), c.issueLines);
    EXPECT_EQ(Select("SELECT TL002, TL021 FROM INVTL"), c.issueTotal);
  }
}

TEST_F(WriteBackDocumentsTest, AClearRunOkFlagWritesNothing) {
  m.db.Insert("INVLC", {{"LC001", "A"}, {"LC002", "202405"}, {"LC003", "WH1"}, {"LC004", 1.0}, {"LC005", 9.0}});
  RunWriteBack("2", "1", false);
  EXPECT_EQ(Lines(), (Rows{"0001|0001|0|0", "0001|0002|0|0", "0001|0003|3.5|7", "0002|0001|0|0", "0003|0001|0|0",
                           "0004|0001|0|0"}));
  EXPECT_EQ(Select("SELECT COUNT(*) FROM INVMC"), Rows{"0"});
  EXPECT_EQ(Select("SELECT MB065 FROM INVMB WHERE MB001='A'"), Rows{"0"});
}

TEST_F(WriteBackDocumentsTest, AFailureRollsBackEveryDocumentAndStockRowAndSaysWhere) {
  // Stock whose lot row is added before the stock table fails.
  m.db.Insert(
      "INVLE",
      {{"LE001", "A"}, {"LE002", "202405"}, {"LE003", "WH1"}, {"LE004", "LOC1"}, {"LE005", "LOT1"}, {"LE006", 20.0}});
  m.db.Insert("INVLC", {{"LC001", "A"}, {"LC002", "202405"}, {"LC003", "WH1"}, {"LC004", 20.0}, {"LC005", 90.0}});
  m.db.Exec("DROP TABLE INVMC");
  RunWriteBack("2", "1");
  EXPECT_FALSE(m.dm.RunOk) << "the summary must not read the run as written";
  EXPECT_TRUE(Holds(m.dm.Messages, "write-back step Last2, item A warehouse WH1, counting the INVMC stock rows"))
      << m.dm.Messages;
  EXPECT_TRUE(Holds(m.dm.Messages, "rolled back")) << m.dm.Messages;
  EXPECT_EQ(Lines(), (Rows{"0001|0001|0|0", "0001|0002|0|0", "0001|0003|3.5|7", "0002|0001|0|0", "0003|0001|0|0",
                           "0004|0001|0|0"}));
  EXPECT_EQ(Totals(), (Rows{"0001|0", "0002|0", "0003|0", "0004|0"}));
  EXPECT_EQ(Select("SELECT COUNT(*) FROM INVML"), Rows{"0"}) << "the lot row is rolled back too";
  EXPECT_FALSE(m.dm.dbBatch->InTransaction());
}

// The stock and the document lines are read on reading sessions of their
// own only when everything the costing's session wrote is committed: with a
// transaction open they are read on the costing's session, so that what is
// not committed yet counts too. A's stock in WH1 from May on is its four
// issue lines, -(10 + 5 + 8 + 3) = -26; with the first line's amount made 110
// and not committed, -(110 + 5 + 8 + 3) = -126 (a reading session would see
// -26), and transfer line 0001 (4 units) takes 110 / 4 = 27.5 and 110, not
// 2.5 and 10.
TEST_F(WriteBackDocumentsTest, WorkNotCommittedOnTheCostingsSessionCountsInTheDocumentsAndTheStock) {
  RunWriteBack("2", "1");
  ASSERT_EQ(Select("SELECT MC008 FROM INVMC WHERE MC001='A' AND MC002='WH1'"), Rows{"-26"}) << m.dm.Messages;
  ASSERT_EQ(Lines()[0], "0001|0001|2.5|10");
  m.dm.ResetRun();
  m.dm.dbBatch->StartTransaction();
  m.dm.dbBatch->ExecuteSql("UPDATE INVLA SET LA013=110 WHERE LA006='T1' AND LA007='0001' AND LA008='0001'");
  RunWriteBack("2", "1");
  EXPECT_TRUE(m.dm.RunOk) << m.dm.Messages;
  EXPECT_EQ(Select("SELECT MC008 FROM INVMC WHERE MC001='A' AND MC002='WH1'"), Rows{"-126"}) << m.dm.Messages;
  EXPECT_EQ(Lines()[0], "0001|0001|27.5|110");
  m.dm.dbBatch->Rollback();
}

// Lines enough for two full statements of the work table's insert and three
// lines more (2 x 250 + 3, after the transfer lines): each of issue M2's
// lines takes its own ledger line's costs, line n with 1, 2, 4 or 8 units
// worth n + 0.5 each: unit cost n + 0.5, amount units x (n + 0.5). The
// document's total is their sum.
TEST_F(WriteBackDocumentsTest, ManyLinesAreEachWrittenWithTheirOwnCosts) {
  m.db.Insert("INVTL", {{"TL001", "M2"}, {"TL002", "0001"}, {"TL014", "Y"}});
  Rows expected;
  double total = 0;
  for (int n = 1; n <= 503; ++n) {
    char line[8];
    std::snprintf(line, sizeof line, "%04d", n);
    const double units = 1 << (n % 4);
    const double amount = units * (n + 0.5);
    total += amount;
    m.db.Insert(
        "INVTM",
        {{"TM001", "M2"}, {"TM002", "0001"}, {"TM003", line}, {"TM004", "A"}, {"TM007", units}, {"TM008", "PCS"}});
    LedgerLine("A")
        .Doc("M2", "0001")
        .Seq(line)
        .Date("20240512")
        .Issue(units)
        .Amount(amount)
        .Code("N")
        .Warehouse("WH2")
        .Location("LOC1")
        .Lot("LOT1")
        .Put(m.db);
    expected.push_back(std::string(line) + "|" + Variant(n + 0.5).AsString() + "|" + Variant(amount).AsString());
  }
  RunWriteBack("2", "1");
  EXPECT_TRUE(m.dm.RunOk) << m.dm.Messages;
  EXPECT_EQ(Select("SELECT TM003, TM012, TM013 FROM INVTM WHERE TM001='M2' ORDER BY TM003"), expected);
  EXPECT_EQ(Select("SELECT TL021 FROM INVTL WHERE TL001='M2'"), Rows{Variant(total).AsString()});
  EXPECT_EQ(Select("SELECT TM003, TM012, TM013 FROM INVTM WHERE TM001='M1' ORDER BY TM003"),
            (Rows{"0001|2|6", "0002|0|1.5"}));
}

// Ten posted issue documents M3-0001 to M3-0010 of two lines each, after
// M1-0001: line l of M3-d takes d + l units of A at (10d + l) / 4 each. Their
// lines as "TM002|TM003|TM012|TM013|FLAG" and totals as "TL002|TL021|FLAG"
// once written.
struct IssueDocuments {
  Rows lines, totals;
};
IssueDocuments AddIssueDocuments(TestCompanyDb& db) {
  IssueDocuments written;
  for (int d = 1; d <= 10; ++d) {
    char doc[8];
    std::snprintf(doc, sizeof doc, "%04d", d);
    db.Insert("INVTL", {{"TL001", "M3"}, {"TL002", doc}, {"TL014", "Y"}});
    double total = 0;
    for (int l = 1; l <= 2; ++l) {
      char line[8];
      std::snprintf(line, sizeof line, "%04d", l);
      const double units = d + l;
      const double unitCost = (10 * d + l) / 4.0;
      total += units * unitCost;
      db.Insert("INVTM",
                {{"TM001", "M3"}, {"TM002", doc}, {"TM003", line}, {"TM004", "A"}, {"TM007", units}, {"TM008", "PCS"}});
      LedgerLine("A")
          .Doc("M3", doc)
          .Seq(line)
          .Date("20240512")
          .Issue(units)
          .Amount(units * unitCost)
          .Code("N")
          .Warehouse("WH2")
          .Location("LOC1")
          .Lot("LOT1")
          .Put(db);
      written.lines.push_back(std::string(doc) + "|" + line + "|" + Variant(unitCost).AsString() + "|" +
                              Variant(units * unitCost).AsString() + "|2");
    }
    written.totals.push_back(std::string(doc) + "|" + Variant(total).AsString() + "|2");
  }
  return written;
}

// The issue documents are read in four parts (the parts' first documents the
// 3rd, 6th and 9th of the eleven), the transfers in three (one document
// each): every line is written with its own costs, and each document's
// total; FLAG goes from 1 to 2. A document left out of its part would keep 0
// and FLAG 1.
TEST_F(WriteBackDocumentsTest, DocumentsReadInPartsAreEachWritten) {
  const IssueDocuments written = AddIssueDocuments(m.db);
  RunWriteBack("2", "1");
  EXPECT_TRUE(m.dm.RunOk) << m.dm.Messages;
  EXPECT_EQ(Select("SELECT TM002, TM003, TM012, TM013, FLAG FROM INVTM WHERE TM001='M3' ORDER BY TM002, TM003"),
            written.lines);
  EXPECT_EQ(Select("SELECT TL002, TL021, FLAG FROM INVTL WHERE TL001='M3' ORDER BY TL002"), written.totals);
  EXPECT_EQ(Select("SELECT TM003, TM012, TM013, FLAG FROM INVTM WHERE TM001='M1' ORDER BY TM003"),
            (Rows{"0001|2|6|2", "0002|0|1.5|1"}));
  EXPECT_EQ(Select("SELECT TB002, TB003, TB010, TB011, FLAG FROM INVTB WHERE TB002 IN ('0001', '0002') "
                   "ORDER BY TB002, TB003"),
            (Rows{"0001|0001|2.5|10|2", "0001|0002|0|5|2", "0001|0003|3.5|7|1", "0002|0001|0|0|1"}));
}

// The parts of each statement, one after the other, are the rows the whole
// statement gives on the costing's session, in its order: no line twice,
// none left out, by actual and by standard cost, within a document type and
// from one to the next (a part may hold none: T1-0002 is of June, T1-0004 of
// a warehouse not costed).
TEST_F(WriteBackDocumentsTest, TheReadAheadsPartsAreTheStatementsRowsInItsOrder) {
  AddIssueDocuments(m.db);
  // Transfers of another type, T2-0011 to T2-0013, a line each.
  for (const char* doc : {"0011", "0012", "0013"}) {
    m.db.Insert("INVTA", {{"TA001", "T2"}, {"TA002", doc}, {"TA006", "Y"}});
    m.db.Insert("INVTB",
                {{"TB001", "T2"}, {"TB002", doc}, {"TB003", "0001"}, {"TB004", "A"}, {"TB007", 1.0}, {"TB008", "PCS"}});
    LedgerLine("A")
        .Doc("T2", doc)
        .Date("20240513")
        .Issue(1)
        .Amount(2.0)
        .Code("N")
        .Warehouse("WH1")
        .Location("LOC1")
        .Lot("LOT1")
        .Put(m.db);
  }
  Prepare("2", "1");
  for (const bool standard : {false, true}) {
    SCOPED_TRACE(standard ? "standard cost" : "actual cost");
    std::array<TDocumentLinesReadAhead::Statement, 2> statements;
    for (int kind = 0; kind < 4; ++kind) {
      const std::array<std::string, 2> texts =
          WriteBackDocumentLinesSql(standard, true, Variant(), (kind & 1) != 0, (kind & 2) != 0);
      for (std::size_t i = 0; i < 2; ++i) statements[i].texts[kind] = ReadingText(m.dm, texts[i]);
    }
    for (std::size_t i = 0; i < 2; ++i) statements[i].keys = ReadingText(m.dm, kDocumentLinesKeys[i]);
    TDocumentLinesReadAhead readAhead;
    std::string why;
    ASSERT_TRUE(readAhead.Start(m.dm, statements, "202405%", why)) << why;
    // Transfers T1-0001, -0002, -0004 and T2-0011..0013 (the parts' first
    // documents the 2nd, 4th and 5th); issues M1-0001 and M3-0001..0010.
    const std::size_t partCount[] = {4, 4};
    for (std::size_t i = 0; i < 2; ++i) {
      const std::vector<TKvADOQuery*> parts = readAhead.Take(i, why);
      ASSERT_EQ(parts.size(), partCount[i]) << why;
      Rows read;
      for (TKvADOQuery* part : parts) {
        const Rows rows = PreparedModule::ReadRows(*part);
        read.insert(read.end(), rows.begin(), rows.end());
        part->Close();
      }
      readAhead.Release(i);
      TKvADOQuery whole;
      whole.SetConnection(m.dm.dbBatch);
      whole.SQL().SetText(statements[i].texts[0]);
      whole.Param(0).SetString("202405%");
      whole.Open();
      EXPECT_FALSE(read.empty());
      EXPECT_EQ(read, PreparedModule::ReadRows(whole));
    }
  }
}

// A document line read that fails (its reading session's and then the
// costing's own) stops the write-back with its step and what it was doing,
// and nothing is written.
TEST_F(WriteBackDocumentsTest, AFailingDocumentLineReadIsReportedWithItsStep) {
  m.db.Exec("DROP TABLE INVTM");
  RunWriteBack("2", "1");
  EXPECT_FALSE(m.dm.RunOk);
  EXPECT_TRUE(Holds(m.dm.Messages, "write-back step Last1, selecting the ledger lines of the posted documents"))
      << m.dm.Messages;
  EXPECT_EQ(Lines(), (Rows{"0001|0001|0|0", "0001|0002|0|0", "0001|0003|3.5|7", "0002|0001|0|0", "0003|0001|0|0",
                           "0004|0001|0|0"}));
  EXPECT_EQ(Select("SELECT COUNT(*) FROM INVMC"), Rows{"0"});
}

// A transfer line is matched by its two ledger lines (out of one warehouse,
// into another): it ends with the costs of the one read last, the receipt
// line (LA005 1 after -1), and is updated once for each, as its change
// counter FLAG shows (1 + 2 updates = 3). So by actual cost, which reads the
// lines of weighted-average items, and by standard cost, which reads every
// line of the document.
TEST_F(WriteBackDocumentsTest, ATransferLineOfTwoLedgerLinesIsUpdatedForEach) {
  struct Case {
    const char* method;
    Rows lines;
    Rows total;
  };
  const Case cases[] = {
      // Line 0001: 12 / 4 = 3 from the receipt line, read after the issue
      // line (10 / 4); line 0002 (one ledger line, quantity 0): 0 and 5; the
      // FIFO item's line 0003 keeps its own cost. Total 12 + 5 + 7.
      {"2", {"0001|3|12|3", "0002|0|5|2", "0003|3.5|7|1"}, {"24|2"}},
      // Line 0003 too: 99 / 2 = 49.5. Total 12 + 5 + 99.
      {"1", {"0001|3|12|3", "0002|0|5|2", "0003|49.5|99|2"}, {"116|2"}},
  };
  LedgerLine("A")
      .Doc("T1", "0001")
      .Date("20240510")
      .Receipt(4)
      .Amount(12.0)
      .Code("N")
      .Warehouse("WH2")
      .Location("LOC1")
      .Lot("LOT1")
      .Put(m.db);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    m.db.Exec(
        "UPDATE INVTB SET FLAG=1, TB010=CASE WHEN TB003='0003' THEN 3.5 ELSE 0 END, "
        "TB011=CASE WHEN TB003='0003' THEN 7 ELSE 0 END");
    m.db.Exec("UPDATE INVTA SET FLAG=1, TA012=0");
    RunWriteBack(c.method, "1");
    EXPECT_EQ(m.dm.Messages, "");
    EXPECT_EQ(Select("SELECT TB003, TB010, TB011, FLAG FROM INVTB WHERE TB002='0001' ORDER BY TB003"), c.lines);
    EXPECT_EQ(Select("SELECT TA012, FLAG FROM INVTA WHERE TA002='0001'"), c.total);
  }
}

// A document line whose update fails is named, and nothing is written.
TEST_F(WriteBackDocumentsTest, AFailingLineUpdateNamesItsLineAndRollsEverythingBack) {
  {
    // A trigger of the embedded database itself: the statements the system
    // writes cannot make one.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(m.db.Path().c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TRIGGER INVTB_refuse BEFORE UPDATE OF TB010 ON INVTB WHEN trim(NEW.TB003)='0002' "
                           "BEGIN SELECT RAISE(ABORT, 'line 0002 refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
  }
  RunWriteBack("2", "1");
  EXPECT_FALSE(m.dm.RunOk);
  EXPECT_TRUE(Holds(m.dm.Messages,
                    "write-back step Last1, transfer document T1-0001 line 0002"
                    ", updating the INVTB line cost"))
      << m.dm.Messages;
  EXPECT_TRUE(Holds(m.dm.Messages, "line 0002 refused")) << m.dm.Messages;
  EXPECT_EQ(Lines(), (Rows{"0001|0001|0|0", "0001|0002|0|0", "0001|0003|3.5|7", "0002|0001|0|0", "0003|0001|0|0",
                           "0004|0001|0|0"}));
  EXPECT_EQ(Select("SELECT TM012, TM013 FROM INVTM WHERE TM003='0001'"), Rows{"0|0"});
}

// ---- Stock ----------------------------------------------------------------------

TEST_F(WriteBackTest, StockRowsLotStockAndItemTotalsOverCostedWarehouses) {
  ItemRow("A").Kind("2").StockUnit("PCS").Unit("").Put(m.db);
  ItemRow("B").Kind("2").StockUnit("PCS").Unit("").Put(m.db);
  m.db.Exec("UPDATE INVMB SET MB064=5, MB065=77, MB089=2 WHERE MB001='B'");
  // A in WH1: the May balance, a May receipt, a June issue; a line of April
  // is before the month.
  m.db.Insert(
      "INVLC",
      {{"LC001", "A"}, {"LC002", "202405"}, {"LC003", "WH1"}, {"LC004", 10.0}, {"LC005", 100.0}, {"LC030", 1.0}});
  m.db.Insert("INVLC", {{"LC001", "A"}, {"LC002", "202404"}, {"LC003", "WH1"}, {"LC004", 500.0}, {"LC005", 500.0}});
  m.db.Insert("INVLE", {{"LE001", "A"},
                        {"LE002", "202405"},
                        {"LE003", "WH1"},
                        {"LE004", "LOC1"},
                        {"LE005", "LOT1"},
                        {"LE006", 10.0},
                        {"LE032", 1.0}});
  LedgerLine("A")
      .Doc("R1", "0001")
      .Date("20240505")
      .Receipt(2)
      .Amount(30.0)
      .Code("Y")
      .Warehouse("WH1")
      .Packs(0.5)
      .Location("LOC1")
      .Lot("LOT1")
      .Put(m.db);
  LedgerLine("A")
      .Doc("M1", "0001")
      .Date("20240602")
      .Issue(1)
      .Amount(12.0)
      .Code("N")
      .Warehouse("WH1")
      .Location("LOC1")
      .Lot("LOT1")
      .Put(m.db);
  LedgerLine("A")
      .Doc("R1", "0000")
      .Date("20240430")
      .Receipt(40)
      .Amount(400.0)
      .Code("Y")
      .Warehouse("WH1")
      .Location("LOC1")
      .Lot("LOT1")
      .Put(m.db);
  // A in WH2, which has a stock row already, and its lot row too.
  m.db.Insert("INVMC", {{"MC001", "A"}, {"MC002", "WH2"}, {"MC007", 99.0}, {"MC008", 1.0}, {"MC014", 7.0}});
  m.db.Insert("INVML", {{"ML001", "A"}, {"ML002", "WH2"}, {"ML003", "LOC1"}, {"ML004", "LOT2"}, {"ML005", 42.0}});
  LedgerLine("A")
      .Doc("R1", "0002")
      .Date("20240507")
      .Receipt(3)
      .Amount(45.0)
      .Code("Y")
      .Warehouse("WH2")
      .Location("LOC1")
      .Lot("LOT2")
      .Put(m.db);
  // A and B in the uncosted WH9.
  m.db.Insert("INVLC", {{"LC001", "A"}, {"LC002", "202405"}, {"LC003", "WH9"}, {"LC004", 5.0}, {"LC005", 50.0}});
  m.db.Insert("INVLC",
              {{"LC001", "B"}, {"LC002", "202405"}, {"LC003", "WH9"}, {"LC004", 4.0}, {"LC005", 40.0}, {"LC030", 2.0}});

  RunWriteBack("3", "1");
  EXPECT_EQ(m.dm.Messages, "");
  EXPECT_EQ(Select("SELECT MC001, MC002, MC008, MC007, MC014, MC003, MC004 FROM INVMC ORDER BY MC001, MC002"),
            (Rows{"A|WH1|118|11|1.5||0", "A|WH2|45|99|7||0", "A|WH9|50|5|0||0", "B|WH9|40|4|2||0"}))
      << "a new row gets cost, quantity and packing quantity; an existing row only its cost";
  EXPECT_EQ(Select("SELECT MB001, MB065, MB064, MB089 FROM INVMB ORDER BY MB001"), (Rows{"A|163|14|1.5", "B|0|0|0"}))
      << "totals over the costed warehouses only";
  EXPECT_EQ(Select("SELECT ML001, ML002, ML003, ML004, ML005, ML006 FROM INVML ORDER BY ML002, ML004"),
            (Rows{"A|WH1|LOC1|LOT1|11|1.5", "A|WH2|LOC1|LOT2|42|0"}))
      << "the missing lot row is added with its ending stock, the existing one is kept";
}

// The pairs and lots of a stock scan, one text each.
Rows ScanRows(const TStockMonthScan& scan) {
  Rows rows;
  for (std::size_t i = 0; i < scan.Pairs().size(); ++i) {
    const TStockPair& p = scan.Pairs()[i];
    std::string row = p.item + "|" + p.warehouse + "|" + (p.costed ? "costed" : "-") + "|" + std::to_string(p.rows) +
                      "|" + Variant(p.amount).AsString() + "|" + Variant(p.qty).AsString() + "|" +
                      Variant(p.pack).AsString();
    for (const TLotStockRow& lot : scan.LotsOf(i)) {
      row +=
          " " + lot.location + "/" + lot.lot + ":" + Variant(lot.qty).AsString() + ":" + Variant(lot.pack).AsString();
    }
    rows.push_back(row);
  }
  return rows;
}

// The ending stock read ahead, its ledger lines in parts of the items side
// by side, is the scan of the whole ledger on the costing's session: every
// item and warehouse once, with its balance row, sums and lots. Nine items,
// each with a balance in WH1, lines in WH1 and WH9 (one in a lot of the
// opening lot stock) and a line of April before the month: the parts' first
// items are S3, S5 and S7.
TEST_F(WriteBackTest, TheStockReadInPartsIsTheScanOfTheWholeLedger) {
  for (int n = 1; n <= 9; ++n) {
    const std::string item = "S" + std::to_string(n);
    ItemRow(item).Kind("2").StockUnit("PCS").Unit("").Put(m.db);
    m.db.Insert("INVLC", {{"LC001", item},
                          {"LC002", "202405"},
                          {"LC003", "WH1"},
                          {"LC004", 1.0 * n},
                          {"LC005", 10.0 * n},
                          {"LC030", 0.5}});
    m.db.Insert("INVLE", {{"LE001", item},
                          {"LE002", "202405"},
                          {"LE003", "WH1"},
                          {"LE004", "LOC1"},
                          {"LE005", "LOT1"},
                          {"LE006", 1.0 * n}});
    LedgerLine(item)
        .Doc("R1", item)
        .Date("20240505")
        .Receipt(n)
        .Amount(3.0 * n)
        .Code("Y")
        .Warehouse("WH1")
        .Location("LOC1")
        .Lot("LOT1")
        .Put(m.db);
    LedgerLine(item)
        .Doc("M1", item)
        .Date("20240612")
        .Issue(1)
        .Amount(0.1 * n)
        .Code("N")
        .Warehouse("WH9")
        .Location("LOC2")
        .Lot("LOT" + std::to_string(n))
        .Put(m.db);
    LedgerLine(item)
        .Doc("R0", item)
        .Date("20240430")
        .Receipt(50)
        .Amount(500.0)
        .Code("Y")
        .Warehouse("WH1")
        .Location("LOC1")
        .Lot("LOT1")
        .Put(m.db);
  }
  Prepare("2", "1");
  ASSERT_TRUE(TReadingSession::Committed(m.dm));

  TStockReadAhead readAhead;
  ASSERT_TRUE(readAhead.Start(m.dm, "202405")) << readAhead.Why();
  const std::unique_ptr<TStockMonthScan> read = readAhead.Take();
  ASSERT_NE(read, nullptr) << readAhead.Why();
  EXPECT_TRUE(read->LotsRead()) << readAhead.LotsWhy();

  TStockMonthScan whole;
  const TStockMonthTexts texts = TStockMonthScan::Texts(m.dm);
  whole.ReadStock(*m.dm.qryMain, texts, "202405");
  whole.ReadLots(*m.dm.qryMain, texts, "202405");
  const Rows rows = ScanRows(whole);
  ASSERT_EQ(rows.size(), 18u);
  // S3 in WH1: balance 3 (30) + receipt 3 (9); in WH9: the issue of 1 (0.3).
  EXPECT_EQ(rows[4], "S3|WH1|costed|2|39|6|0.5 LOC1/LOT1:6:0");
  EXPECT_EQ(rows[5], "S3|WH9|-|1|-0.3|-1|0 LOC2/LOT3:-1:0");
  EXPECT_EQ(ScanRows(*read), rows);
  EXPECT_EQ(read->RowCount(), whole.RowCount());
}

// An item whose FIFO or lot-level costing failed keeps its stock row, its
// lot stock and its item totals as they were; the items around it in the
// stock list are written back.
TEST_F(WriteBackTest, AnItemNotCostedKeepsItsStockRowsAndTheOthersAreWritten) {
  for (const char* item : {"A", "F", "Z"}) {
    ItemRow(item).Kind("3").StockUnit("PCS").Unit("").Put(m.db);
    LedgerLine(item)
        .Doc("R1", item)
        .Date("20240505")
        .Receipt(2)
        .Amount(30.0)
        .Code("Y")
        .Warehouse("WH1")
        .Location("LOC1")
        .Lot("LOT1")
        .Put(m.db);
    m.db.Insert("INVMC", {{"MC001", item}, {"MC002", "WH1"}, {"MC007", 9.0}, {"MC008", 99.0}});
  }
  m.db.Exec("UPDATE INVMB SET MB064=9, MB065=99, MB089=0");
  m.Accept("2");
  m.dm.RangeMode = Variant("1");
  m.dm.PrepareBatch();
  ASSERT_EQ(m.dm.Messages, "");
  m.dm.ApplyOwnerPrefix("All");
  m.dm.RunOk = true;
  m.dm.ItemsNotCosted = {"F"};
  m.dm.BatchEnd();
  EXPECT_EQ(m.dm.Messages, "");
  EXPECT_TRUE(m.dm.RunOk);
  EXPECT_EQ(Select("SELECT MC001, MC008, MC007 FROM INVMC ORDER BY MC001"), (Rows{"A|30|9", "F|99|9", "Z|30|9"}));
  EXPECT_EQ(Select("SELECT MB001, MB065, MB064 FROM INVMB ORDER BY MB001"), (Rows{"A|30|2", "F|99|9", "Z|30|2"}));
  EXPECT_EQ(Select("SELECT ML001 FROM INVML ORDER BY ML001"), (Rows{"A", "Z"})) << "no lot row added for F";
}

TEST_F(WriteBackTest, AFailingLotStockReadIsReportedAndTheRestIsWritten) {
  ItemRow("A").Kind("2").StockUnit("PCS").Unit("").Put(m.db);
  m.db.Insert("INVLC", {{"LC001", "A"}, {"LC002", "202405"}, {"LC003", "WH1"}, {"LC004", 2.0}, {"LC005", 8.0}});
  m.Accept("3");
  m.dm.RangeMode = Variant("1");
  m.dm.PrepareBatch();
  m.dm.ApplyOwnerPrefix("All");
  // The lot stock cannot be read, in one pass or per item and warehouse.
  m.db.Exec("DROP TABLE INVLE");
  m.dm.RunOk = true;
  m.dm.BatchEnd();
  EXPECT_TRUE(Holds(m.dm.Messages, "(查询INVLE和INVLA中数据失败!) (item A warehouse WH1 month 202405)"))
      << m.dm.Messages;
  EXPECT_TRUE(m.dm.RunOk);
  EXPECT_EQ(Select("SELECT MC001, MC002, MC008, MC007 FROM INVMC"), Rows{"A|WH1|8|2"});
}

// The lot stock is the database's exact sum of the month's opening and its
// ledger lines: a lot whose lines add up to exactly 0 gets no lot row.
TEST_F(WriteBackTest, LotStockSumsAreExactAndLotsAtZeroGetNoRow) {
  ItemRow("A").Kind("2").StockUnit("PCS").Unit("").Put(m.db);
  m.db.Insert(
      "INVLE",
      {{"LE001", "A"}, {"LE002", "202405"}, {"LE003", "WH1"}, {"LE004", "LOC1"}, {"LE005", "LOT1"}, {"LE006", 10.0}});
  m.db.Insert("INVLC", {{"LC001", "A"}, {"LC002", "202405"}, {"LC003", "WH1"}, {"LC004", 10.0}, {"LC005", 50.0}});
  int line = 0;
  auto put = [&](const char* lot, double qty, double amount) {
    auto l = LedgerLine("A").Doc("R1", "000" + std::to_string(++line)).Date("20240510").Amount(amount);
    (qty > 0 ? l.Receipt(qty).Code("Y") : l.Issue(-qty).Code("N")).Warehouse("WH1").Location("LOC1").Lot(lot).Put(m.db);
  };
  put("LOT1", -10, 50.0);  // the opening of LOT1 issued whole
  put("LOT2", 0.1, 1.0);   // 0.1 + 0.2 - 0.3: exactly 0
  put("LOT2", 0.2, 2.0);
  put("LOT2", -0.3, 3.0);
  put("LOT3", 0.7, 7.0);
  RunWriteBack("3", "1");
  EXPECT_EQ(m.dm.Messages, "");
  // LOT1: 10 - 10 = 0; LOT2: 0; LOT3: 0.7.
  EXPECT_EQ(Select("SELECT ML003, ML004, ML005 FROM INVML ORDER BY ML004"), Rows{"LOC1|LOT3|0.7"});
  // Stock: 10 + (-10 + 0.1 + 0.2 - 0.3 + 0.7) = 0.7; cost 50 - 50 + 1 + 2 - 3 + 7 = 7.
  EXPECT_EQ(Select("SELECT MC001, MC002, MC008, MC007 FROM INVMC"), Rows{"A|WH1|7|0.7"});
}

// ---- Unit conversion --------------------------------------------------------------

TEST_F(WriteBackTest, UnitConversionByVariant) {
  ItemRow("A").Kind("2").StockUnit("PCS").Unit("").Put(m.db);
  m.db.Exec("UPDATE INVMB SET MB072='BOX' WHERE MB001='A'");
  ItemRow("N").Kind("2").StockUnit("PCS").Unit("").Put(m.db);  // no conversion unit
  m.db.Insert("INVMD", {{"MD001", "A"}, {"MD002", "BOX"}, {"MD003", 1000.0}, {"MD004", 12.0}});
  m.db.Insert("INVMD", {{"MD001", "A"}, {"MD002", "DOZ"}, {"MD003", 1.0}, {"MD004", 12.0}});
  m.db.Insert("INVMD", {{"MD001", "A"}, {"MD002", "PCS"}, {"MD003", 1.0}, {"MD004", 1.0}});
  m.db.Insert("INVMD", {{"MD001", "A"}, {"MD002", "HALF"}, {"MD003", 2.0}, {"MD004", 1.0}});
  struct Case {
    const char* ma024;
    const char* item;
    double qty, addend;
    const char* from;
    const char* to;
    double expected;
  };
  const std::vector<Case> cases = {
      {"1", "A", 2, 0, "DOZ", "PCS", 24},                                             // 2 x 12/1 x 1/1
      {"1", "A", 3, 1, "DOZ", "HALF", 73},                                            // 3 x 12/1 x 2/1 + 1
      {"1", "A", 2, 0, "DOZ", "", 24},                                                // to the stock unit, factor 1
      {"1", "A", 4, 0.5, "PCS", "PCS", 4.5},                                          // same unit
      {"1", "A", 4, 0, "DOZ", "NONE", 4},                                             // a missing ratio
      {"", "A", 2, 0, "DOZ", "PCS", 24},                                              // empty counts as "1"
      {"3", "A", 2, 1, "DOZ", "PCS", 3},     {"2", "A", -2.5, 0, "X", "X", -8},       // -(2 + 500 x 12/1000)
      {"2", "A", 2.5, 1, "X", "X", 9},       {"2", "A", 3.1234, 0, "X", "X", 4.476},  // 3 + 123 x 12/1000
      {"2", "A", 7, 0, "X", "X", 7},         {"2", "N", 2.5, 0, "X", "X", 2.5},       // no conversion unit
      {"1", "Z", 2, 1, "DOZ", "PCS", 3},                                              // no item row
  };
  m.Accept("2");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("MA024 '") + c.ma024 + "' " + c.item + " " + std::to_string(c.qty) + " " + c.from + "->" +
                 c.to);
    m.db.Exec(std::string("UPDATE CMSMA SET MA024='") + c.ma024 + "'");
    EXPECT_NEAR(m.dm.GetUnitConvRate(c.item, c.qty, c.addend, c.from, c.to), c.expected, 1e-9);
    EXPECT_NEAR(GetUnitConvRate(c.item, c.qty, c.addend, c.from, c.to, m.dm), c.expected, 1e-9);
  }
}

TEST_F(WriteBackDocumentsTest, PackingUnitsConvertTheLineQuantity) {
  // MA024 "2": 2.5 stored means 2 boxes and 500 thousandths of 12/1000.
  m.db.Exec("UPDATE CMSMA SET MA024='2'");
  m.db.Exec("UPDATE INVMB SET MB072='BOX' WHERE MB001='A'");
  m.db.Insert("INVMD", {{"MD001", "A"}, {"MD002", "BOX"}, {"MD003", 1000.0}, {"MD004", 12.0}});
  m.db.Exec("UPDATE INVTB SET TB007=2.5 WHERE TB002='0001' AND TB003='0001'");
  RunWriteBack("2", "1");
  EXPECT_EQ(m.dm.Messages, "");
  EXPECT_EQ(Lines().front(), "0001|0001|1.25|10") << "10 / (2 + 500 x 12 / 1000)";
}

}  // namespace
