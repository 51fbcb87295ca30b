// The planner's statistics that the backend keeps for the ledger's key in the
// company file, written once by a session that may write, and the plans they
// give on a company database made from the schema.
#include "platform/SqlitePlannerStats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/TestPaths.h"
#include "platform/DatabaseError.h"
#include "platform/MsSqlTranslator.h"
#include "platform/SqliteBackend.h"
#include "schema/CompanySchema.h"
#include "tests/platform/TranslatedDb.h"

using namespace mcost;

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const std::string kLedgerRow = std::string("INVLA|sqlite_autoindex_INVLA_1|") + kLedgerKeyStatistics;

class PlannerStatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = MakeTestDir("planner-stats") + "/company.db";
    CreateCompanyDatabase(path_);
  }
  // The statistics rows in the file, read on a connection of its own.
  std::string FileRows() {
    TranslatedDb raw(path_);
    if (raw.RunSqlite("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'") == "0") return "no table";
    return raw.RunSqlite("SELECT tbl, idx, stat FROM sqlite_stat1 ORDER BY tbl, idx");
  }
  std::string path_;
};

TEST_F(PlannerStatsTest, ASessionThatMayWriteKeepsTheLedgersRowAndNoOtherForTheLedger) {
  {
    SqliteBackend::Options readOnly;
    readOnly.readOnly = true;
    SqliteBackend reader(path_, readOnly);
  }
  EXPECT_EQ(FileRows(), "no table");  // a session that only reads writes nothing

  { SqliteBackend writer(path_, SqliteBackend::Options{}); }
  EXPECT_EQ(FileRows(), kLedgerRow);

  // Rows of the ledger's other indexes and another statistics text give way
  // to the one row; another table's rows stay.
  {
    TranslatedDb raw(path_);
    raw.RunSqlite("UPDATE sqlite_stat1 SET stat = '1000 10 1 1 1' WHERE tbl = 'INVLA'");
    raw.RunSqlite("INSERT INTO sqlite_stat1 VALUES ('INVLA', 'INVLA__INVLA_K02', '1000 40')");
    raw.RunSqlite("INSERT INTO sqlite_stat1 VALUES ('INVMB', 'sqlite_autoindex_INVMB_1', '50 1')");
  }
  { SqliteBackend writer(path_, SqliteBackend::Options{}); }
  EXPECT_EQ(FileRows(), kLedgerRow + ";INVMB|sqlite_autoindex_INVMB_1|50 1");
}

// A session that finds the row writes nothing: it opens while another
// connection holds the file's write lock.
TEST_F(PlannerStatsTest, ASessionThatFindsTheRowOpensWhileAnotherWrites) {
  { SqliteBackend first(path_, SqliteBackend::Options{}); }
  TranslatedDb other(path_);
  other.RunSqlite("BEGIN IMMEDIATE");
  SqliteBackend::Options quick;
  quick.lockWaitMs = 50;
  EXPECT_NO_THROW(SqliteBackend second(path_, quick));
  other.RunSqlite("ROLLBACK");

  // Without the row the same open has to write and waits in vain.
  other.RunSqlite("DELETE FROM sqlite_stat1");
  other.RunSqlite("BEGIN IMMEDIATE");
  EXPECT_THROW(SqliteBackend third(path_, quick), EDatabaseError);
  other.RunSqlite("ROLLBACK");
}

// The plans on the schema's tables: the steps of EXPLAIN QUERY PLAN joined by
// "; ", on a connection that read the statistics the backend wrote.
class PlannerStatsPlanTest : public PlannerStatsTest {
 protected:
  void SetUp() override {
    PlannerStatsTest::SetUp();
    { SqliteBackend writer(path_, SqliteBackend::Options{}); }
    raw_ = std::make_unique<TranslatedDb>(path_);
  }
  // Every parameter takes a month's first day.
  std::string Plan(const std::string& msSql) {
    const TranslatedSql t = raw_->Translate(msSql);
    if (t.statements.size() != 1) return "not one statement";
    std::vector<SqlValue> params(t.paramNames.size(), std::string("20261200"));
    std::string steps;
    for (const std::string& row : Split(raw_->RunSqlite("EXPLAIN QUERY PLAN " + t.statements[0], params))) {
      const std::string step = row.substr(row.rfind('|') + 1);
      steps += (steps.empty() ? "" : "; ") + step;
    }
    return steps;
  }
  static std::vector<std::string> Split(const std::string& rows) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from <= rows.size()) {
      const std::size_t end = rows.find(';', from);
      out.push_back(rows.substr(from, end == std::string::npos ? std::string::npos : end - from));
      if (end == std::string::npos) break;
      from = end + 1;
    }
    return out;
  }
  std::unique_ptr<TranslatedDb> raw_;
};

// A sale looked up from the lines of a small work table, through the
// returns, starts from the work table and reaches the sale by the ledger's
// key, not from the ledger's date index over every earlier line.
TEST_F(PlannerStatsPlanTest, AJoinFromAWorkTableReachesTheLedgerByItsKey) {
  raw_->Run("CREATE TABLE ##Q (FI001 CHAR(20), FI005 CHAR(21), FI014 CHAR(4), FI015 CHAR(11), FI016 CHAR(4))");
  raw_->Run("CREATE NONCLUSTERED INDEX Q_K01 ON ##Q (FI001 ASC, FI005 ASC)");
  const std::string plan = Plan(
      "SELECT TOP 1 Q.FI005 FROM ##Q Q INNER JOIN COPTJ ON TJ001 = Q.FI014 AND TJ002 = Q.FI015 AND TJ003 = Q.FI016"
      " INNER JOIN INVLA S ON S.LA006 = TJ015 AND S.LA007 = TJ016 AND S.LA008 = TJ017"
      " INNER JOIN INVMB ON MB001 = S.LA001 LEFT JOIN CMSMC ON MC001 = S.LA009"
      " WHERE MC004 = '1' AND S.LA001 = Q.FI001 AND S.LA004 < :xYM00");
  EXPECT_THAT(plan, ::testing::StartsWith("SCAN Q;"));
  EXPECT_THAT(plan, HasSubstr("SEARCH S USING INDEX sqlite_autoindex_INVLA_1 (LA006=? AND LA007=? AND LA008=?)"));
  EXPECT_THAT(plan, Not(HasSubstr("BLOOM")));
}

// The ledger lines of every line of the posted documents, looked up by
// their key in the documents' order (the write-back's read): the documents'
// tables have no statistics and count a million rows each, more look-ups than
// the ledger would have rows if it counted its own; the engine would then
// build a Bloom filter, a read of the whole ledger, each time it runs.
TEST_F(PlannerStatsPlanTest, LookUpsByTheKeyBuildNoBloomFilterOverTheLedger) {
  const std::string plan = Plan(
      "SELECT LA012 FROM INVTA INNER JOIN INVTB ON TA001=TB001 AND TA002=TB002"
      " INNER JOIN INVLA ON LA006=TB001 AND LA007=TB002 AND LA008=TB003"
      " INNER JOIN CMSMC ON MC001=LA009 AND MC004='1' LEFT JOIN INVMB ON MB001=TB004"
      " WHERE TA006='Y' AND LA015='N' AND MB442='2' AND LA004 LIKE :xMonth OPTION (FORCE ORDER)");
  EXPECT_THAT(plan, HasSubstr("SEARCH INVLA USING INDEX sqlite_autoindex_INVLA_1 (LA006=? AND LA007=? AND LA008=?)"));
  EXPECT_THAT(plan, Not(HasSubstr("BLOOM")));
}

// The same read kept to a range of documents (the write-back reads it in
// parts side by side): it starts from the documents' key within the range,
// keeps the documents' order without a sort, and reads the item's kind and
// the warehouse's costed mark from their indexes alone.
TEST_F(PlannerStatsPlanTest, ARangeOfDocumentsIsReadInTheirOrderWithoutASort) {
  const std::string plan = Plan(
      "SELECT LA012 FROM INVTA INNER JOIN INVTB ON TA001=TB001 AND TA002=TB002"
      " INNER JOIN INVLA ON LA006=TB001 AND LA007=TB002 AND LA008=TB003"
      " INNER JOIN CMSMC ON MC001=LA009 AND MC004='1' LEFT JOIN INVMB ON MB001=TB004"
      " WHERE TA006='Y' AND LA015='N' AND MB442='2' AND LA004 LIKE :xMonth"
      " AND TA001>=:F0 AND (TA001>:F1 OR TA001=:F2 AND TA002>=:F3)"
      " AND TA001<=:T0 AND (TA001<:T1 OR TA001=:T2 AND TA002<:T3)"
      " ORDER BY TA001,TA002,TB003,LA005 OPTION (FORCE ORDER)");
  EXPECT_THAT(plan, ::testing::StartsWith("SEARCH INVTA USING INDEX sqlite_autoindex_INVTA_1 (TA001>? AND TA001<?);"));
  EXPECT_THAT(plan, HasSubstr("SEARCH INVLA USING INDEX sqlite_autoindex_INVLA_1 (LA006=? AND LA007=? AND LA008=?)"));
  EXPECT_THAT(plan, HasSubstr("SEARCH INVMB USING COVERING INDEX INVMB__INVMB_K01 (MB001=? AND MB442=?)"));
  EXPECT_THAT(plan, HasSubstr("SEARCH CMSMC USING COVERING INDEX CMSMC__CMSMC_K01 (MC001=? AND MC004=?)"));
  EXPECT_THAT(plan, Not(HasSubstr("TEMP B-TREE")));
  EXPECT_THAT(plan, Not(HasSubstr("BLOOM")));
}

// The ending stock's ledger lines of a range of the items (the write-back
// reads them in parts side by side): from the items' index within the
// range, each item's lines from the month on by the ledger's item index, in
// the items' order without a sort.
TEST_F(PlannerStatsPlanTest, ARangeOfItemsReadsItsLedgerLinesInTheItemsOrder) {
  const std::string plan = Plan(
      "SELECT LA001, LA009, MC004, LA023, LA016, LA013*LA005 AS AMT FROM INVLA AS INVLA"
      " INNER JOIN INVMB AS INVMB ON LA001=MB001 LEFT JOIN CMSMC AS CMSMC ON LA009=MC001"
      " WHERE LA004>=:LA004 AND MB001>=:MB001FROM AND MB001<:MB001BEFORE");
  EXPECT_THAT(plan, ::testing::StartsWith("SEARCH INVMB USING COVERING INDEX INVMB__INVMB_K01 (MB001>? AND MB001<?);"));
  EXPECT_THAT(plan, HasSubstr("SEARCH INVLA USING INDEX INVLA__INVLA_K01 (LA001=? AND LA004>?)"));
  EXPECT_THAT(plan, Not(HasSubstr("TEMP B-TREE")));
  EXPECT_THAT(plan, Not(HasSubstr("BLOOM")));
}

}  // namespace
