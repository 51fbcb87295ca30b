// TransactionScope on a real company database file: what a commit keeps,
// what the end of a scope rolls back (its own level and those above it,
// never an enclosing one), and what its report is told.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/TransactionScope.h"
#include "tests/platform/EmbeddedDbTest.h"

using namespace mcost;

namespace {

// Records what a scope tells its report, as "rolled back from 2",
// "committed 1".
class RecordingReport final : public TransactionReport {
 public:
  void RollbackFailed(int level, const std::exception& error) noexcept override {
    events.push_back("rollback of " + std::to_string(level) + " failed: " + error.what());
  }
  void RolledBack(int level) noexcept override { events.push_back("rolled back from " + std::to_string(level)); }
  void Committed(int level) override { events.push_back("committed " + std::to_string(level)); }

  std::vector<std::string> events;
};

class TransactionScopeTest : public EmbeddedDbTest {
 protected:
  void SetUp() override {
    EmbeddedDbTest::SetUp();
    conn_.ExecuteSql("CREATE TABLE ROWLOG (CODE varchar(20))");
  }
  void Insert(const std::string& code) { conn_.ExecuteSql("INSERT INTO ROWLOG (CODE) VALUES ('" + code + "')"); }
  // The codes kept, as another session of the database sees them.
  std::string Kept() {
    RawSqlite other(path_);
    return other.Scalar("SELECT group_concat(CODE, ',') FROM (SELECT CODE FROM ROWLOG ORDER BY CODE)");
  }
};

TEST_F(TransactionScopeTest, CommitKeepsTheRowsAndTheEndWithoutOneRollsThemBack) {
  {
    TransactionScope scope(conn_);
    EXPECT_EQ(scope.Level(), 1);
    Insert("KEPT");
    EXPECT_TRUE(scope.Commit());
    EXPECT_FALSE(scope.Pending());
  }
  EXPECT_EQ(conn_.TransactionLevel(), 0);
  {
    TransactionScope scope(conn_);
    Insert("GONE");
  }
  EXPECT_EQ(conn_.TransactionLevel(), 0);
  EXPECT_EQ(Kept(), "KEPT");
  {
    TransactionScope scope(conn_);
    Insert("ROLLED");
    EXPECT_TRUE(scope.Rollback());
    EXPECT_EQ(conn_.TransactionLevel(), 0);
    Insert("AFTER");  // outside any transaction: kept at once
  }
  EXPECT_EQ(Kept(), "AFTER,KEPT") << "a scope rolled back once rolls back nothing more at its end";
}

// Each form names its level differently; each rolls back what its work did
// inside an enclosing transaction, and leaves that one open with its row.
TEST_F(TransactionScopeTest, EveryFormRollsBackItsWorkAndNeverTheEnclosingLevel) {
  enum class Form { Begins, AdoptsTheStartedLevel, GuardsAboveTheOpenLevel };
  const struct {
    const char* name;
    Form form;
  } cases[] = {
      {"begins", Form::Begins},
      {"adopts the level its caller started", Form::AdoptsTheStartedLevel},
      {"guards the levels above the open one", Form::GuardsAboveTheOpenLevel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    conn_.ExecuteSql("DELETE FROM ROWLOG");
    conn_.StartTransaction();
    Insert("OUTER");
    {
      RecordingReport report;
      if (c.form == Form::Begins) {
        TransactionScope scope(conn_, &report);
        Insert("WORK");
        conn_.StartTransaction();  // an inner level the work leaves open
        Insert("INNER");
      } else if (c.form == Form::AdoptsTheStartedLevel) {
        TransactionScope scope(conn_, TransactionScope::Adopt{conn_.StartTransaction()}, &report);
        Insert("WORK");
        conn_.StartTransaction();
        Insert("INNER");
      } else {
        TransactionScope scope(conn_, TransactionScope::AboveOpen{}, &report);
        EXPECT_EQ(scope.Level(), 2) << "the level the work's first start makes";
        conn_.StartTransaction();
        Insert("WORK");
        conn_.StartTransaction();
        Insert("INNER");
      }
      EXPECT_EQ(report.events, std::vector<std::string>{"rolled back from 2"});
    }
    EXPECT_EQ(conn_.TransactionLevel(), 1) << "the enclosing transaction stays open";
    conn_.Commit();
    EXPECT_EQ(Kept(), "OUTER");
  }
}

TEST_F(TransactionScopeTest, InnerRolledBackOuterCommitted) {
  RecordingReport report;
  {
    TransactionScope outer(conn_, &report);
    Insert("OUTER");
    {
      TransactionScope inner(conn_, &report);
      EXPECT_EQ(inner.Level(), 2);
      Insert("INNER");
    }
    EXPECT_EQ(conn_.TransactionLevel(), 1);
    Insert("OUTER2");
    EXPECT_TRUE(outer.Commit());
  }
  EXPECT_EQ(Kept(), "OUTER,OUTER2");
  EXPECT_EQ(report.events, (std::vector<std::string>{"rolled back from 2", "committed 1"}));
}

TEST_F(TransactionScopeTest, AnInnerCommitGoesWithTheOuterRollback) {
  {
    TransactionScope outer(conn_);
    Insert("OUTER");
    TransactionScope inner(conn_);
    Insert("INNER");
    EXPECT_TRUE(inner.Commit());
    EXPECT_EQ(conn_.TransactionLevel(), 1);
  }
  EXPECT_EQ(conn_.TransactionLevel(), 0);
  EXPECT_EQ(Kept(), "");
}

TEST_F(TransactionScopeTest, OuterEndedWithInnerLevelsOpenRollsBackAll) {
  {
    TransactionScope outer(conn_);
    Insert("OUTER");
    conn_.StartTransaction();
    Insert("INNER");
    conn_.StartTransaction();
    Insert("INNERMOST");
    EXPECT_EQ(conn_.TransactionLevel(), 3);
  }
  EXPECT_EQ(conn_.TransactionLevel(), 0);
  EXPECT_EQ(Kept(), "");
}

TEST_F(TransactionScopeTest, CommitRollsBackWhatTheWorkLeftOpenAboveAndKeepsItsOwn) {
  {
    TransactionScope scope(conn_);
    Insert("OWN");
    conn_.StartTransaction();
    Insert("LEFT_OPEN");
    EXPECT_TRUE(scope.Commit());
  }
  EXPECT_EQ(conn_.TransactionLevel(), 0);
  EXPECT_EQ(Kept(), "OWN");
}

// The work ends the scope's level itself: the scope then touches nothing,
// the enclosing level least of all.
TEST_F(TransactionScopeTest, AScopeWhoseLevelTheWorkEndedLeavesTheEnclosingOneAlone) {
  for (const bool workCommits : {true, false}) {
    for (const bool scopeCommits : {true, false}) {
      SCOPED_TRACE(std::string(workCommits ? "the work committed" : "the work rolled back") +
                   (scopeCommits ? ", then Commit" : ", then the end of the scope"));
      conn_.ExecuteSql("DELETE FROM ROWLOG");
      conn_.StartTransaction();
      Insert("OUTER");
      {
        RecordingReport report;
        TransactionScope scope(conn_, &report);
        Insert("WORK");
        workCommits ? conn_.Commit() : conn_.Rollback();
        EXPECT_EQ(conn_.TransactionLevel(), 1);
        if (scopeCommits) {
          EXPECT_FALSE(scope.Commit()) << "nothing of its own was left to commit";
          EXPECT_TRUE(report.events.empty());
        }
      }
      EXPECT_EQ(conn_.TransactionLevel(), 1) << "the enclosing transaction stays open";
      conn_.Commit();
      EXPECT_EQ(Kept(), workCommits ? "OUTER,WORK" : "OUTER");
    }
  }
  // The same with no enclosing transaction: the connection has none open,
  // and the scope's end does not raise for a rollback with none open.
  {
    TransactionScope scope(conn_);
    conn_.Commit();
  }
  EXPECT_EQ(conn_.TransactionLevel(), 0);
}

TEST_F(TransactionScopeTest, AnExceptionThroughTheScopeRollsItBackBeforeTheHandlerRuns) {
  conn_.StartTransaction();
  Insert("OUTER");
  int levelInHandler = -1;
  try {
    TransactionScope scope(conn_);
    Insert("WORK");
    conn_.StartTransaction();
    Insert("INNER");
    throw std::runtime_error("the work failed");
  } catch (const std::runtime_error&) {
    levelInHandler = conn_.TransactionLevel();
  }
  EXPECT_EQ(levelInHandler, 1);
  conn_.Commit();
  EXPECT_EQ(Kept(), "OUTER");
}

TEST_F(TransactionScopeTest, AFailedCommitRollsTheLevelBackAndPassesOn) {
  // The database itself ends the transaction after a severe error; the
  // commit then refuses.
  {
    RawSqlite raw(path_);
    raw.Exec(
        "CREATE TRIGGER T_ABORT BEFORE INSERT ON ROWLOG WHEN NEW.CODE = 'BOOM' "
        "BEGIN SELECT RAISE(ROLLBACK, 'boom'); END");
  }
  RecordingReport report;
  {
    TransactionScope scope(conn_, &report);
    Insert("LOST");
    EXPECT_ANY_THROW(Insert("BOOM"));
    EXPECT_EQ(conn_.TransactionLevel(), 1);
    EXPECT_ANY_THROW(scope.Commit());
    EXPECT_EQ(conn_.TransactionLevel(), 0) << "rolled back before the error passed on";
    EXPECT_FALSE(scope.Pending());
  }
  EXPECT_EQ(report.events, std::vector<std::string>{"rolled back from 1"});
  EXPECT_EQ(Kept(), "");
}

TEST_F(TransactionScopeTest, AFailedStartLeavesNoScope) {
  conn_.Close();
  EXPECT_ANY_THROW(TransactionScope scope(conn_));
  EXPECT_EQ(conn_.TransactionLevel(), 0);
}

TEST_F(TransactionScopeTest, AnAdoptedLevelOfZeroGuardsNothing) {
  conn_.StartTransaction();
  Insert("OUTER");
  {
    TransactionScope scope(conn_, TransactionScope::Adopt{0});
    EXPECT_FALSE(scope.Pending());
    EXPECT_FALSE(scope.Commit());
  }
  EXPECT_EQ(conn_.TransactionLevel(), 1);
  conn_.Commit();
  EXPECT_EQ(Kept(), "OUTER");
}

}  // namespace
