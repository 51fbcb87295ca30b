/*
 * Exercises TKvADOConnection on real SQLite files: choosing and opening a database, running plain
 * statements, tracking open queries, nesting transactions and reusing prepared statements. Tests
 * on the EmbeddedDbTest fixture start with conn_ open on a fresh file, while the plain ones create
 * their own file and connection. Where a test must know what is really committed, or needs someone
 * else to hold a lock, it opens a RawSqlite on the same path as a second session. Queries attach
 * to a connection by pointer, so several tests check what happens when either side closes or is
 * destroyed first.
 */
#include "platform/KvADOConnection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/DatabaseError.h"
#include "platform/KvADOQuery.h"
#include "platform/Utf16Text.h"
#include "tests/platform/EmbeddedDbTest.h"

using namespace mcost;

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

namespace fs = std::filesystem;

// Gives the whole file as bytes, so that two readings can be compared exactly. A file that cannot
// be opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts through the given connection, so rows of its own uncommitted transaction are included. A
// missing table raises EDatabaseError.
int CountRows(TKvADOConnection& conn, const std::string& table) {
  TKvADOQuery q;
  q.SetConnection(&conn);
  q.SQL().SetText("SELECT COUNT(*) AS N FROM " + table);
  q.Open();
  return q.FieldByName("N").AsInteger();
}

// ---- opening -------------------------------------------------------------

TEST(KvADOConnectionOpenTest, DataSourceChoosesTheBackendAndErrorsKeepThePasswordOut) {
  const std::string dir = MakeTestDir("kvado-open");
  const std::string textFile = dir + "/notes.txt";
  std::ofstream(textFile) << "not a database";
  // The .db ending is enough to pick the embedded backend, so this file gets as far as the engine,
  // which then rejects its content. notes.txt has neither a known ending nor a database header and
  // is refused earlier, with no backend chosen.
  const std::string fakeDb = dir + "/broken.db";
  std::ofstream(fakeDb) << "this file is not a database, only text of some length .........";
  struct Case {
    std::string dataSource;
    std::string mentions;
  };
  const Case cases[] = {
      {dir + "/missing.db", "does not exist"},
      {dir + "/missing.sqlite3", "does not exist"},
      {"ERPSRV01", "no database backend for Data Source 'ERPSRV01'"},
      {textFile, "no database backend for Data Source '" + textFile + "'"},
      {dir, "no database backend"},  // a folder
      {"", "names no Data Source"},
      {fakeDb, "file is not a database"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dataSource);
    TKvADOConnection conn;
    conn.SetConnectionString(SystemConnectionString(c.dataSource, "Pw#s3cret"));
    try {
      conn.Open();
      ADD_FAILURE() << "opened";
    } catch (const EDatabaseError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.mentions));
      // An empty name is a substring of any text, so looking for it would prove nothing.
      if (!c.dataSource.empty()) {
        EXPECT_THAT(e.what(), HasSubstr(c.dataSource));
      }
      // Looking for part of the password also catches a message that masks only its beginning.
      // Provider is the first word of the connection string, so finding it would mean that the
      // string itself was quoted.
      EXPECT_THAT(e.what(), Not(HasSubstr("s3cret")));
      EXPECT_THAT(e.what(), Not(HasSubstr("Provider")));
    }
    EXPECT_FALSE(conn.Connected());
  }
  // Opening never creates a company database.
  EXPECT_FALSE(fs::exists(dir + "/missing.db"));
  // SQLite creates a missing file on a default open, so without this rule a mistyped path would
  // leave an empty database behind and seem to work.
  EXPECT_FALSE(fs::exists(dir + "/missing.sqlite3"));
}

// The .dat ending says nothing about the content, so the backend has to be chosen from the file
// itself. This relies on CreateEmbeddedDatabase leaving a recognisable database on disk even
// before the first table is made.
TEST(KvADOConnectionOpenTest, ADatabaseFileOfAnyNameOpensByItsHeader) {
  const std::string dir = MakeTestDir("kvado-header");
  const std::string path = dir + "/company.dat";
  TKvADOConnection::CreateEmbeddedDatabase(path);
  TKvADOConnection conn;
  conn.SetConnectionString(SystemConnectionString(path));
  conn.Open();
  EXPECT_TRUE(conn.Connected());
  conn.ExecuteSql("CREATE TABLE T (A int)");
  EXPECT_EQ(CountRows(conn, "T"), 0);
}

TEST(KvADOConnectionOpenTest, CreateNeverOverwritesAFile) {
  const std::string dir = MakeTestDir("kvado-create");
  const std::string path = dir + "/co01.db";
  TKvADOConnection::CreateEmbeddedDatabase(path);
  {
    TKvADOConnection conn;
    conn.SetConnectionString(SystemConnectionString(path));
    conn.Open();
    conn.ExecuteSql("CREATE TABLE T (A int)");
    conn.ExecuteSql("INSERT INTO T (A) VALUES (1)");
  }
  // The connection above has gone out of scope. SQLite moves the write-ahead log into the main
  // file when the last connection closes, so these bytes include the table and its row and no
  // longer change by themselves.
  const std::string before = ReadFile(path);
  try {
    TKvADOConnection::CreateEmbeddedDatabase(path);
    ADD_FAILURE() << "created over an existing file";
  } catch (const EDatabaseError& e) {
    EXPECT_THAT(e.what(), HasSubstr("already exists"));
    EXPECT_THAT(e.what(), HasSubstr(path));
  }
  EXPECT_EQ(ReadFile(path), before);
}

TEST(KvADOConnectionOpenTest, WideConnectionStringWithAPathInChinese) {
  const std::string dir = MakeTestDir("kvado-wide");
  const std::string path = dir + "/公司資料.db";
  TKvADOConnection::CreateEmbeddedDatabase(path);
  // The Chinese file name has to survive the way from UTF-8 to UTF-16 and on to the file system; a
  // lossy step would make Open look for a file that does not exist.
  const std::u16string wide = Utf8ToUtf16(SystemConnectionString(path));
  TKvADOConnection conn;
  conn.SetConnectionString(wide);
  EXPECT_EQ(conn.ConnectionString(), wide);
  conn.Open();
  EXPECT_TRUE(conn.Connected());
  // Changing the string of an open connection would be silently ignored.
  EXPECT_THROW(conn.SetConnectionString(std::string("Data Source=other.db")), EDatabaseError);
  // SetConnected(false) closes like Close, and from then on the string may be replaced. Setting it
  // opens nothing, so the missing other.db does not matter here.
  conn.SetConnected(false);
  EXPECT_FALSE(conn.Connected());
  conn.SetConnectionString(std::string("Data Source=other.db"));
}

TEST_F(EmbeddedDbTest, SessionSettings) {
  conn_.SetIsolationLevel(TIsolationLevel::ReadUncommitted);
  conn_.SetLoginPrompt(false);
  EXPECT_EQ(conn_.IsolationLevel(), TIsolationLevel::ReadUncommitted);
  EXPECT_FALSE(conn_.LoginPrompt());

  // Codes compare case-sensitively, LIKE included.
  conn_.ExecuteSql("CREATE TABLE FLAGS (F varchar(1))");
  conn_.ExecuteSql("INSERT INTO FLAGS (F) VALUES ('Y')");
  conn_.ExecuteSql("INSERT INTO FLAGS (F) VALUES ('y')");
  TKvADOQuery q;
  q.SetConnection(&conn_);
  // LIKE in SQLite ignores the case of ASCII letters unless told otherwise, which would count both
  // rows and give 2.
  q.SQL().SetText("SELECT COUNT(*) AS N FROM FLAGS WHERE F LIKE 'Y'");
  q.Open();
  EXPECT_EQ(q.FieldByName("N").AsInteger(), 1);
  q.Close();

  // The system's SQL functions are there on every connection.
  q.SQL().SetText("SELECT CONCAT('A', 'B', 1) AS V");
  q.Open();
  EXPECT_EQ(q.FieldByName("V").AsString(), "AB1");

  // Write-ahead journal, kept in the file.
  RawSqlite raw(path_);
  // The journal mode is stored in the database file, so a session that sets nothing itself still
  // reports it.
  EXPECT_EQ(raw.Scalar("PRAGMA journal_mode"), "wal");
}

TEST_F(EmbeddedDbTest, CommandTimeoutIsHowLongAStatementWaitsForALock) {
  // The string of an open connection cannot be changed, so the fixture's connection is closed
  // first and opened again with a command timeout of 1 second.
  conn_.Close();
  conn_.SetConnectionString(SystemConnectionString(path_, "pw", 1));
  conn_.Open();
  conn_.ExecuteSql("CREATE TABLE T (A int)");
  RawSqlite other(path_);
  // BEGIN IMMEDIATE takes the write lock at once, without needing a write. The table has to exist
  // before this, because creating it would run into the same lock.
  other.Exec("BEGIN IMMEDIATE");
  const auto start = std::chrono::steady_clock::now();
  try {
    conn_.ExecuteSql("INSERT INTO T (A) VALUES (1)");
    ADD_FAILURE() << "wrote past another session's lock";
  } catch (const EDatabaseError& e) {
    EXPECT_THAT(e.EngineMessage(), HasSubstr("locked"));
    EXPECT_EQ(e.Statement(), "INSERT INTO T (A) VALUES (1)");
  }
  const auto waited = std::chrono::steady_clock::now() - start;
  // The lower bound leaves some room below the 1 second set, for coarse timers. The upper bound
  // lies under the fixture's 30 seconds, so a connection that kept the old timeout would fail
  // here.
  EXPECT_GE(waited, std::chrono::milliseconds(900));
  EXPECT_LT(waited, std::chrono::seconds(20));
  other.Exec("ROLLBACK");
  EXPECT_EQ(conn_.ExecuteSql("INSERT INTO T (A) VALUES (1)"), 1);
}

// ---- statements without parameters ---------------------------------------

TEST_F(EmbeddedDbTest, ExecuteSqlRunsOneOrMoreStatementsAndCountsRows) {
  // A statement that changes no rows by its nature gives -1, which keeps it apart from a DELETE
  // that matched nothing and gives 0. For several statements in one text the counts add up, here 1
  // + 1 + 1 = 3.
  EXPECT_EQ(conn_.ExecuteSql("CREATE TABLE T (A int, B varchar(10))"), -1);
  EXPECT_EQ(conn_.ExecuteSql("INSERT INTO T (A, B) VALUES (1, 'x'); INSERT INTO T (A, B) VALUES (2, 'y');"
                             "INSERT INTO T (A, B) VALUES (3, 'y')"),
            3);
  EXPECT_EQ(conn_.ExecuteSql("UPDATE T SET B = 'z' WHERE B = 'y'"), 2);
  EXPECT_EQ(conn_.ExecuteSql("DELETE FROM T WHERE A = 99"), 0);
  EXPECT_EQ(conn_.ExecuteSql("DELETE FROM T"), 3);

  try {
    conn_.ExecuteSql("INSERT INTO NOSUCHTABLE (A) VALUES (1)");
    ADD_FAILURE() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_THAT(e.EngineMessage(), HasSubstr("no such table: NOSUCHTABLE"));
    EXPECT_EQ(e.Statement(), "INSERT INTO NOSUCHTABLE (A) VALUES (1)");
  }
  TKvADOConnection closed;
  EXPECT_THROW(closed.ExecuteSql("SELECT 1 AS A"), EDatabaseError);
}

// ---- open queries ---------------------------------------------------------

TEST_F(EmbeddedDbTest, CloseClosesTheOpenQueriesAndTheyWorkAgainAfterReconnecting) {
  MakeItems(2);
  TKvADOQuery a, b, c;
  for (auto* q : {&a, &b, &c}) {
    q->SetConnection(&conn_);
    q->SQL().SetText("SELECT CODE FROM ITEM ORDER BY CODE");
  }
  a.Prepare();
  b.Open();
  a.Open();
  // Only open queries are listed, in the order of opening and not of attaching: b was opened
  // before a, c was never opened, and Prepare alone did not put a on the list.
  EXPECT_EQ(conn_.DataSets(), (std::vector<TKvADOQuery*>{&b, &a}));
  b.Close();
  EXPECT_EQ(conn_.DataSets(), (std::vector<TKvADOQuery*>{&a}));
  b.Open();

  conn_.Close();
  EXPECT_FALSE(a.Active());
  EXPECT_FALSE(b.Active());
  EXPECT_TRUE(conn_.DataSets().empty());
  EXPECT_THROW(a.Open(), EDatabaseError);  // not connected

  conn_.Open();
  a.Open();  // still marked prepared; made ready again on the new session
  EXPECT_TRUE(a.Prepared());
  EXPECT_EQ(a.RecordCount(), 2);
  c.Open();
  // These are a and c. Reconnecting does not reopen what closing the connection closed, so b stays
  // closed until someone opens it.
  EXPECT_EQ(conn_.DataSetCount(), 2);
}

TEST_F(EmbeddedDbTest, QueriesOutliveTheirConnectionSafely) {
  MakeItems(1);
  TKvADOQuery q;
  {
    // When this connection is destroyed it closes q and clears q's pointer to it; otherwise q
    // would later reach into freed memory. The SQL text stays with q, which is why it can open on
    // conn_ below without being set again.
    TKvADOConnection other;
    other.SetConnectionString(SystemConnectionString(path_));
    other.Open();
    q.SetConnection(&other);
    q.SQL().SetText("SELECT CODE FROM ITEM");
    q.Open();
    EXPECT_TRUE(q.Active());
  }
  EXPECT_FALSE(q.Active());
  EXPECT_EQ(q.Connection(), nullptr);
  try {
    q.Open();
    ADD_FAILURE() << "opened without a connection";
  } catch (const EDatabaseError& e) {
    EXPECT_THAT(e.what(), HasSubstr("no connection"));
  }
  q.SetConnection(&conn_);
  q.Open();
  EXPECT_EQ(q.FieldByName("CODE").AsString(), "I1");
}

TEST_F(EmbeddedDbTest, AnOwnedQueryIsFreedWithItsOwnerAndLeavesTheConnection) {
  MakeItems(1);
  {
    TComponent module;
    // The owner deletes the query at the end of the block, so there is no delete here. It is still
    // open at that moment and has to take itself off the connection's list while being destroyed.
    auto* q = new TKvADOQuery(&module);
    q->SetName("qryMain");
    q->SetConnection(&conn_);
    q->SQL().SetText("SELECT CODE FROM ITEM");
    q->Open();
    EXPECT_EQ(module.FindComponent("QRYMAIN"), q);
    EXPECT_EQ(conn_.DataSetCount(), 1);
  }
  EXPECT_EQ(conn_.DataSetCount(), 0);
  conn_.Close();  // must not touch the freed query
  EXPECT_FALSE(conn_.Connected());
}

// ---- transactions ----------------------------------------------------------

class TransactionTest : public EmbeddedDbTest {
 protected:
  // The base SetUp opens conn_ and so has to run first. The table is made outside any transaction,
  // which commits it at once and lets other sessions see it.
  void SetUp() override {
    EmbeddedDbTest::SetUp();
    conn_.ExecuteSql("CREATE TABLE T (A int)");
  }
  // Runs on conn_, so the row belongs to whatever transaction is open there; with none open it is
  // committed immediately.
  void Insert(int a) { conn_.ExecuteSql("INSERT INTO T (A) VALUES (" + std::to_string(a) + ")"); }
  // What the table holds for another session, in order.
  std::string Committed() {
    // A new session on each call sees committed rows only. For an empty table group_concat gives
    // null, which Scalar turns into "".
    RawSqlite raw(path_);
    return raw.Scalar("SELECT group_concat(A, ',') FROM (SELECT A FROM T ORDER BY A)");
  }
  // The counterpart of Committed: it reads through conn_ and so includes the rows of the open
  // transaction, written in the same comma form to make the two comparable.
  std::string Seen() {
    TKvADOQuery q;
    q.SetConnection(&conn_);
    q.SQL().SetText("SELECT A FROM T ORDER BY A");
    q.Open();
    std::string seen;
    for (; !q.Eof(); q.Next()) seen += (seen.empty() ? "" : ",") + q.FieldByName("A").AsString();
    return seen;
  }
};

TEST_F(TransactionTest, LevelsNestAndOnlyTheOutermostCommitEndsTheTransaction) {
  EXPECT_FALSE(conn_.InTransaction());
  // The start calls return the level just reached. StartTransaction and BeginTrans share one
  // counter, as do Commit and CommitTrans, so the names can be mixed freely: 1, 2, 3 going up,
  // then 2, 1, 0 coming down.
  EXPECT_EQ(conn_.StartTransaction(), 1);
  Insert(1);
  EXPECT_EQ(conn_.BeginTrans(), 2);
  Insert(2);
  EXPECT_EQ(conn_.StartTransaction(), 3);
  Insert(3);
  conn_.Commit();
  EXPECT_EQ(conn_.TransactionLevel(), 2);
  conn_.CommitTrans();
  EXPECT_TRUE(conn_.InTransaction());
  EXPECT_EQ(Committed(), "");  // inner commits are part of the open transaction
  EXPECT_EQ(Seen(), "1,2,3");
  conn_.Commit();
  EXPECT_FALSE(conn_.InTransaction());
  EXPECT_EQ(Committed(), "1,2,3");
}

TEST_F(TransactionTest, WorkBeforeAnInnerRollbackSurvivesIt) {
  conn_.StartTransaction();
  Insert(1);
  conn_.StartTransaction();
  Insert(2);
  // Undoes row 2 alone and brings the level from 2 back to 1. Row 1 was written before the inner
  // level began and stays.
  conn_.Rollback();
  EXPECT_TRUE(conn_.InTransaction());
  EXPECT_EQ(Seen(), "1");
  Insert(3);                 // the outer transaction goes on
  conn_.StartTransaction();  // a savepoint of the same level again
  Insert(4);
  conn_.Commit();
  conn_.Commit();
  EXPECT_EQ(Committed(), "1,3,4");
}

TEST_F(TransactionTest, AnOuterRollbackUndoesAnInnerCommit) {
  // Written with no transaction open and so already committed, which makes it the one row that
  // survives. Row 3 goes although its own level was committed, because that commit only handed it
  // to the outer level.
  Insert(1);
  conn_.StartTransaction();
  Insert(2);
  conn_.StartTransaction();
  Insert(3);
  conn_.CommitTrans();
  conn_.RollbackTrans();
  EXPECT_FALSE(conn_.InTransaction());
  EXPECT_EQ(Seen(), "1");
  EXPECT_EQ(Committed(), "1");
}

TEST_F(TransactionTest, CommitOrRollbackWithoutATransactionRaises) {
  EXPECT_THROW(conn_.Commit(), EDatabaseError);
  EXPECT_THROW(conn_.Rollback(), EDatabaseError);
  // A complete pair brings the level back to 0, so the calls after it have to raise just as the
  // first two did, with the level not falling below zero.
  conn_.StartTransaction();
  conn_.Commit();
  EXPECT_THROW(conn_.CommitTrans(), EDatabaseError);
  EXPECT_THROW(conn_.RollbackTrans(), EDatabaseError);
  TKvADOConnection closed;
  EXPECT_THROW(closed.StartTransaction(), EDatabaseError);
}

TEST_F(TransactionTest, ClosingWithATransactionOpenKeepsNothingOfIt) {
  Insert(1);
  conn_.StartTransaction();
  Insert(2);
  conn_.StartTransaction();
  Insert(3);
  // Closed at level 2. The level has to drop to 0 together with the rows, or the next
  // StartTransaction would count on from 2 without a transaction beneath it.
  conn_.Close();
  EXPECT_FALSE(conn_.InTransaction());
  conn_.Open();
  EXPECT_EQ(Seen(), "1");
  conn_.StartTransaction();  // level 1 again: a real transaction
  Insert(4);
  conn_.Commit();
  EXPECT_EQ(Committed(), "1,4");
}

// The database may end a transaction by itself after a severe error; the
// work after that must not run outside any transaction, and a commit must
// not report success.
TEST_F(TransactionTest, ATransactionTheDatabaseRolledBackIsNotCommittedAsIfItHadRun) {
  {
    RawSqlite raw(path_);
    // RAISE(ROLLBACK) makes SQLite end the whole transaction, not just the failing statement. The
    // value 13 sets it off, so the other inserts pass untouched.
    raw.Exec("CREATE TRIGGER T_ABORT BEFORE INSERT ON T WHEN NEW.A = 13 BEGIN SELECT RAISE(ROLLBACK, 'boom'); END");
  }
  conn_.StartTransaction();
  Insert(1);
  conn_.StartTransaction();
  Insert(2);
  EXPECT_THROW(Insert(13), EDatabaseError);
  // The level still counts what the caller started, although the engine has no transaction left.
  // The caller has to unwind with one Rollback for each level, and until then statements and
  // commits raise. Without that, row 3 below would be committed on its own.
  EXPECT_TRUE(conn_.InTransaction());
  try {
    Insert(3);
    ADD_FAILURE() << "ran outside the lost transaction";
  } catch (const EDatabaseError& e) {
    EXPECT_THAT(e.what(), HasSubstr("rolled back"));
  }
  EXPECT_THROW(conn_.StartTransaction(), EDatabaseError);
  EXPECT_THROW(conn_.Commit(), EDatabaseError);
  // The refused StartTransaction and Commit left the level as it was, so the number of rollbacks
  // still owed is 2.
  EXPECT_EQ(conn_.TransactionLevel(), 2);
  conn_.Rollback();                              // the inner level
  EXPECT_THROW(conn_.Commit(), EDatabaseError);  // the outer one was lost as well
  conn_.Rollback();
  EXPECT_FALSE(conn_.InTransaction());
  EXPECT_EQ(Committed(), "");
  Insert(5);
  EXPECT_EQ(Committed(), "5");
}

// ---- the statement cache ---------------------------------------------------

TEST_F(EmbeddedDbTest, TheSameTextIsPreparedOnce) {
  MakeItems(3);
  // The counters are read after the table is filled, and the checks below look at the differences
  // only.
  const auto prepared = conn_.StatementPrepareCount();
  const auto hits = conn_.StatementCacheHits();
  const std::string text = "SELECT QTY FROM ITEM WHERE CODE = :CODE";
  TKvADOQuery q;
  q.SetConnection(&conn_);
  q.SQL().SetText(text);
  // The framework's bind-and-open: close, unprepare, bind, open, for every item.
  for (int i = 1; i <= 3; ++i) {
    q.Close();
    q.UnPrepare();
    q.ParamByName("CODE").SetString("I" + std::to_string(i));
    q.Open();
    EXPECT_DOUBLE_EQ(q.FieldByName("QTY").AsFloat(), i + 0.5);
  }
  // The first round prepared the statement and the other two found it in the cache. UnPrepare
  // gives up the query's hold on it but does not throw it away.
  EXPECT_EQ(conn_.StatementPrepareCount(), prepared + 1);
  EXPECT_EQ(conn_.StatementCacheHits(), hits + 2);

  // Another query with the same text shares it; setting the same text again
  // finds it too.
  TKvADOQuery other;
  other.SetConnection(&conn_);
  other.SQL().SetText(text);
  other.Param(0).SetString("I2");
  other.Open();
  q.SQL().SetText(text);
  q.Param(0).SetString("I3");
  q.Open();
  EXPECT_EQ(conn_.StatementPrepareCount(), prepared + 1);
  EXPECT_EQ(conn_.StatementCacheHits(), hits + 4);

  // A prepared query keeps its statement and does not even ask the cache.
  q.Prepare();
  q.Close();
  q.Open();
  // Read only after one open in the prepared state, because that first open may still fetch the
  // statement from the cache.
  const auto hitsNow = conn_.StatementCacheHits();
  for (int i = 0; i < 3; ++i) {
    q.Close();
    q.Open();
  }
  EXPECT_EQ(conn_.StatementCacheHits(), hitsNow);
  EXPECT_EQ(conn_.StatementPrepareCount(), prepared + 1);

  other.SQL().SetText("SELECT CODE FROM ITEM");
  other.Open();
  EXPECT_EQ(conn_.StatementPrepareCount(), prepared + 2);
}

TEST_F(EmbeddedDbTest, AStatementDroppedFromTheCacheStillServesTheQueryThatHoldsIt) {
  MakeItems(2);
  TKvADOQuery held;
  held.SetConnection(&conn_);
  held.SQL().SetText("SELECT CODE FROM ITEM WHERE N = :N");
  held.Prepare();
  held.Param(0).SetInteger(1);
  held.Open();
  // Many other texts push it out of the cache.
  TKvADOQuery q;
  q.SetConnection(&conn_);
  // The count has to exceed what the cache can hold. With a cache large enough for all these
  // texts, the last check of this test would fail, as the statement would still be found.
  for (int i = 0; i < 600; ++i) {
    q.SQL().SetText("SELECT " + std::to_string(i) + " AS V");
    q.Open();
  }
  const auto prepared = conn_.StatementPrepareCount();
  held.Close();
  held.Param(0).SetInteger(2);
  held.Open();
  EXPECT_EQ(held.FieldByName("CODE").AsString(), "I2");
  // The held statement ran again with a new value and without a new prepare, though the cache no
  // longer has it.
  EXPECT_EQ(conn_.StatementPrepareCount(), prepared);
  // An unprepared query with that text makes it ready again.
  q.SQL().SetText("SELECT CODE FROM ITEM WHERE N = :N");
  q.Param(0).SetInteger(1);
  q.Open();
  EXPECT_EQ(q.FieldByName("CODE").AsString(), "I1");
  // The one extra prepare proves that the text had really been dropped, without which the check on
  // the held query would show nothing.
  EXPECT_EQ(conn_.StatementPrepareCount(), prepared + 1);
}

}  // namespace
