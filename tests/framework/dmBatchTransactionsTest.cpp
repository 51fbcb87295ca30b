// The row and unit transaction steps on a real company database: what is
// kept, what is counted and what is logged.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/TdmBatch.h"
#include "platform/DatabaseError.h"
#include "tests/framework/BatchTestSetup.h"
#include "tests/framework/TestBatch.h"

using namespace mcost;

namespace {

using Lines = std::vector<std::string>;
using Work = std::function<void(TTestBatch&)>;

// The row goes in through the batch's own connection, so it belongs to whatever transaction level
// is open there and shares that level's fate. The id is pasted into the SQL text as it stands; the
// tests pass plain words.
void InsertUser(TTestBatch& b, const std::string& id) {
  b.dbBatch->ExecuteSql("INSERT INTO ADMMF (MF001) VALUES ('" + id + "')");
}

class TransactionStepTest : public ::testing::Test {
 protected:
  void SetUp() override { Connect(dm); }
  // Takes the batch as an argument because the table test needs a fresh one for each pass, while
  // the other tests use dm. The run log is switched on here since the logged lines are part of
  // what is compared.
  void Connect(TTestBatch& b) {
    ConnectToCompanyDb(b, db.Path());
    b.RunLog.SetEnabled(true);
    b.RunLog.WriteHeader("TESTB", "U01");
  }
  // Counts through db, the test's own handle, not through dbBatch. Exactly one row is kept: a row
  // inserted twice would answer false, just as a missing one does.
  bool Kept(const std::string& id) {
    return db.Scalar("SELECT COUNT(*) FROM ADMMF WHERE MF001='" + id + "'").AsInteger() == 1;
  }

  // Declared before dm, so it is destroyed after it: the batch goes while its database is still
  // there.
  TestCompanyDb db{"transactions"};
  TTestBatch dm;
};

TEST_F(TransactionStepTest, CommitsRollsBackAndCountsAsTold) {
  const Work insert = [](TTestBatch& b) { InsertUser(b, "X"); };
  const struct {
    const char* name;
    bool countCommits;
    Work work;
    bool kept;
    // The two commit columns differ only where CountCommits is false: the row step then leaves the
    // count at 0, while the unit step still counts 1. Rollbacks are expected to be the same for
    // both steps.
    int rowCommits, unitCommits, rollbacks;
    Lines rowLog, unitLog;
  } cases[] = {
      {"a commit, counted", true, insert, true, 1, 1, 0, {"Commit !!"}, {"Commit !!"}},
      {"a commit, not counted by the row step", false, insert, true, 0, 1, 0, {}, {"Commit !!"}},
      {"a requested rollback",
       true,
       [](TTestBatch& b) {
         InsertUser(b, "X");
         // The request undoes the row but is no failure: neither counter moves, nothing is logged,
         // and the unit step still answers true.
         b.RollbackRequested = true;
       },
       false,
       0,
       0,
       0,
       {},
       {}},
      {"an exception",
       true,
       [](TTestBatch& b) {
         InsertUser(b, "X");
         // An exception is counted as one rollback and logged as two entries, first the rollback
         // and then the text of the exception.
         throw std::runtime_error("item X failed");
       },
       false,
       0,
       0,
       1,
       {"RollBack !!", "item X failed"},
       {"RollBack !!", "item X failed"}},
      {"an exception after a rollback request",
       true,
       [](TTestBatch& b) {
         InsertUser(b, "X");
         // With both a request and an exception the exception decides: it is counted and logged as
         // if nothing had been requested, and the flag must still be cleared for the next step.
         b.RollbackRequested = true;
         throw std::runtime_error("item X failed");
       },
       false,
       0,
       0,
       1,
       {"RollBack !!", "item X failed"},
       {"RollBack !!", "item X failed"}},
      {"a database error in the work",
       true,
       [](TTestBatch& b) { b.dbBatch->ExecuteSql("INSERT INTO NOSUCHTABLE (A) VALUES (1)"); },
       false,
       0,
       0,
       1,
       {},
       {}},
  };
  for (const auto& c : cases) {
    // Six cases through both steps make twelve passes; only the expected commit count and log
    // depend on which step runs.
    for (const bool unit : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (unit ? " (unit step)" : " (row step)"));
      // Each pass uses the same id, so a row left by the pass before would make Kept wrong: it
      // would see 1 where 0 is due, or 2 where 1 is due.
      db.Exec("DELETE FROM ADMMF");
      TTestBatch b;
      Connect(b);
      b.CountCommits = c.countCommits;
      // A text planted before the call shows that a successful unit step clears the error, not
      // merely that it sets none.
      b.LastUnitError = "from before";
      if (unit) {
        b.onExecuteUnit = c.work;
        const bool answer = b.ExecuteUnitInTransaction();
        // The answer follows failure, not whether the work was kept: a requested rollback has
        // rollbacks 0 and so expects true, although its row is gone.
        EXPECT_EQ(answer, c.rollbacks == 0);
        EXPECT_EQ(b.LastUnitError.empty(), c.rollbacks == 0) << b.LastUnitError;
      } else {
        b.onProcessRecord = c.work;
        b.ProcessRecordInTransaction();
      }
      EXPECT_FALSE(b.dbBatch->InTransaction()) << "never left open";
      EXPECT_FALSE(b.RollbackRequested) << "the request is consumed";
      EXPECT_EQ(Kept("X"), c.kept);
      EXPECT_EQ(b.CommitCount, unit ? c.unitCommits : c.rowCommits);
      EXPECT_EQ(b.RollbackCount, c.rollbacks);
      const Lines& expectedLog = unit ? c.unitLog : c.rowLog;
      // Only the database error case pairs one rollback with an empty expected log. The pair marks
      // a log that is checked by its parts, because the wording of the database is not fixed here.
      if (c.rollbacks == 1 && expectedLog.empty()) {
        // A database error: its message names the missing table.
        const Lines log = LogEvents(b);
        // Must stop the test when it fails, because log[0] is read next.
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[0], "RollBack !!");
        std::string rest;
        // The entries after the first are joined before the search, so it does not matter which of
        // them names the table.
        for (std::size_t i = 1; i < log.size(); ++i) rest += log[i] + "\n";
        EXPECT_NE(rest.find("NOSUCHTABLE"), std::string::npos) << rest;
      } else {
        EXPECT_EQ(LogEvents(b), expectedLog);
      }
      EXPECT_TRUE(b.Messages.empty()) << "the steps report nothing themselves";
    }
  }
}

TEST_F(TransactionStepTest, TheUnitErrorIsThatOfTheLastCall) {
  dm.onExecuteUnit = [](TTestBatch&) { throw std::runtime_error("item A1 has no cost"); };
  EXPECT_FALSE(dm.ExecuteUnitInTransaction());
  EXPECT_EQ(dm.LastUnitError, "item A1 has no cost");
  // An empty work function is allowed: the step then does nothing, commits and returns true, which
  // gives the one commit counted below next to the one rollback.
  dm.onExecuteUnit = nullptr;
  EXPECT_TRUE(dm.ExecuteUnitInTransaction());
  EXPECT_EQ(dm.LastUnitError, "");
  EXPECT_EQ(dm.CommitCount, 1);
  EXPECT_EQ(dm.RollbackCount, 1);
}

// Levels in this test: the test opens 1, the step opens 2, and the work opens 3. The failure must
// undo 3 and 2 and return to 1, so rolling back a single level would not be enough.
TEST_F(TransactionStepTest, ARollbackStaysInsideTheStepsOwnLevel) {
  dm.dbBatch->StartTransaction();
  InsertUser(dm, "OUTER");
  // The work opens an inner level of its own and fails with it still open.
  dm.onExecuteUnit = [](TTestBatch& b) {
    InsertUser(b, "UNIT");
    b.dbBatch->StartTransaction();
    InsertUser(b, "INNER");
    throw std::runtime_error("failed inside");
  };
  EXPECT_FALSE(dm.ExecuteUnitInTransaction());
  EXPECT_EQ(dm.dbBatch->TransactionLevel(), 1) << "the enclosing transaction stays open";
  // The outer row can be judged only after this commit; until then it is still part of an open
  // transaction.
  dm.dbBatch->Commit();
  EXPECT_TRUE(Kept("OUTER"));
  EXPECT_FALSE(Kept("UNIT"));
  EXPECT_FALSE(Kept("INNER"));
}

TEST_F(TransactionStepTest, WorkThatEndsItsOwnTransactionDoesNotEndTheEnclosingOne) {
  dm.dbBatch->StartTransaction();
  InsertUser(dm, "OUTER");
  dm.onExecuteUnit = [](TTestBatch& b) {
    // This takes the level from 2 back to 1 before the exception is raised. The step must notice
    // that its own level has gone, because one more rollback would take the OUTER row with it.
    b.dbBatch->Commit();  // the step's own level
    throw std::runtime_error("failed after its commit");
  };
  EXPECT_FALSE(dm.ExecuteUnitInTransaction());
  EXPECT_EQ(dm.dbBatch->TransactionLevel(), 1);
  dm.dbBatch->Commit();
  EXPECT_TRUE(Kept("OUTER"));
}

TEST_F(TransactionStepTest, AFailureToStartPassesOn) {
  // With the connection closed no transaction can begin. Such an error is not turned into a false
  // answer or counted as a rollback, since there is nothing to undo: it leaves both steps as it
  // is.
  dm.dbBatch->Close();
  EXPECT_THROW(dm.ExecuteUnitInTransaction(), EDatabaseError);
  EXPECT_THROW(dm.ProcessRecordInTransaction(), EDatabaseError);
  EXPECT_EQ(dm.RollbackCount, 0);
  EXPECT_EQ(dm.calls, Lines{}) << "no work without a transaction";
}

}  // namespace
