// A query keeps the handle of the statement it ran and runs it again
// without looking its text up in the connection's cache, the way the
// framework runs a statement per row (close, unprepare, bind, open); the
// handle goes stale with the text, the session, the connection and the
// cache dropping the statement, and the next run then asks the cache.
#include <gtest/gtest.h>

#include <string>

#include "platform/DatabaseError.h"
#include "tests/platform/EmbeddedDbTest.h"

using namespace mcost;

namespace {

class StatementHandleTest : public EmbeddedDbTest {
 protected:
  void SetUp() override {
    EmbeddedDbTest::SetUp();
    MakeItems(3);
    q.SetConnection(&conn_);
    q.SQL().SetText(kText);
  }

  // The framework's bind-and-open of one row.
  std::string RunFor(int n) {
    q.Close();
    q.UnPrepare();
    q.ParamByName("N").SetInteger(n);
    q.Open();
    return q.Eof() ? std::string("(none)") : q.Fields(0).AsString();
  }

  static constexpr const char* kText = "SELECT CODE FROM ITEM WHERE N = :N";
  TKvADOQuery q;
};

TEST_F(StatementHandleTest, ARepeatedRunTakesItsStatementWithoutLookingTheTextUp) {
  const auto lookups = conn_.StatementTextLookups();
  const auto prepared = conn_.StatementPrepareCount();
  const auto hits = conn_.StatementCacheHits();
  for (int i = 0; i < 100; ++i) ASSERT_EQ(RunFor(i % 3 + 1), "I" + std::to_string(i % 3 + 1));
  EXPECT_EQ(conn_.StatementTextLookups(), lookups + 1) << "only the first run hashes the text";
  EXPECT_EQ(conn_.StatementPrepareCount(), prepared + 1);
  EXPECT_EQ(conn_.StatementCacheHits(), hits + 99) << "a run by the handle still counts as a reuse";
  // A non-row statement by its handle too, its rows affected counted.
  TKvADOQuery update;
  update.SetConnection(&conn_);
  update.SQL().SetText("UPDATE ITEM SET QTY = QTY + 1 WHERE N <= :N");
  const auto before = conn_.StatementTextLookups();
  for (int n = 1; n <= 3; ++n) {
    update.UnPrepare();
    update.ParamByName("N").SetInteger(n);
    EXPECT_EQ(update.ExecSQL(), n);
  }
  EXPECT_EQ(conn_.StatementTextLookups(), before + 1);
}

// What makes the handle stale, each followed by a run that must still give
// the right row through a statement of the current session and text.
TEST_F(StatementHandleTest, AStaleHandleGoesBackToTheCache) {
  ASSERT_EQ(RunFor(1), "I1");

  // The text set again (the same text): looked up, found in the cache.
  auto lookups = conn_.StatementTextLookups();
  auto prepared = conn_.StatementPrepareCount();
  q.SQL().SetText(kText);
  EXPECT_EQ(RunFor(2), "I2");
  EXPECT_EQ(conn_.StatementTextLookups(), lookups + 1);
  EXPECT_EQ(conn_.StatementPrepareCount(), prepared);

  // Another text: a statement of its own.
  q.SQL().SetText("SELECT QTY FROM ITEM WHERE N = :N");
  EXPECT_EQ(RunFor(3), "3.5");
  q.SQL().SetText(kText);

  // The cache drops the statement for room: made ready again, even while a
  // prepared query still holds the dropped one.
  ASSERT_EQ(RunFor(1), "I1");
  TKvADOQuery holder;
  holder.SetConnection(&conn_);
  holder.SQL().SetText(kText);
  holder.Prepare();
  holder.Param(0).SetInteger(1);
  holder.Open();
  TKvADOQuery other;
  other.SetConnection(&conn_);
  for (int i = 0; i < 600; ++i) {
    other.SQL().SetText("SELECT " + std::to_string(i) + " AS V");
    other.Open();
  }
  prepared = conn_.StatementPrepareCount();
  EXPECT_EQ(RunFor(2), "I2");
  EXPECT_EQ(conn_.StatementPrepareCount(), prepared + 1) << "the dropped statement was not run by its handle";

  // A new session of the connection: the old session's statement is gone.
  conn_.Close();
  conn_.Open();
  EXPECT_EQ(RunFor(3), "I3");

  // Another connection to the same database.
  TKvADOConnection second;
  second.SetConnectionString(SystemConnectionString(path_));
  second.Open();
  lookups = second.StatementTextLookups();
  q.SetConnection(&second);
  EXPECT_EQ(RunFor(1), "I1");
  EXPECT_EQ(second.StatementTextLookups(), lookups + 1);
  q.SetConnection(&conn_);
}

// A schema change after the statement was made: the handle's statement is
// read again for the new table (a CHAR column's text is padded), and its
// parameters stay bound by name.
TEST_F(StatementHandleTest, TheHandleFollowsASchemaChange) {
  q.SQL().SetText("SELECT CODE + '|' FROM ITEM WHERE N = :N");
  ASSERT_EQ(RunFor(2), "I2|");
  conn_.ExecuteSql("DROP TABLE ITEM");
  conn_.ExecuteSql("CREATE TABLE ITEM (N int, CODE char(6))");
  conn_.ExecuteSql("INSERT INTO ITEM (N, CODE) VALUES (2, 'C2')");
  const auto lookups = conn_.StatementTextLookups();
  EXPECT_EQ(RunFor(2), "C2    |");
  EXPECT_EQ(RunFor(5), "(none)");
  EXPECT_EQ(conn_.StatementTextLookups(), lookups);
  // A failing run by the handle names the statement.
  conn_.ExecuteSql("DROP TABLE ITEM");
  try {
    RunFor(2);
    ADD_FAILURE() << "ran without its table";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Statement(), "SELECT CODE + '|' FROM ITEM WHERE N = :N");
  }
}

}  // namespace
