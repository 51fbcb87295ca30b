// Record mode (the walk over qryMain), the custom run and the key-field test,
// on a data module connected to a company database.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/TdmBatch.h"
#include "platform/DatabaseError.h"
#include "tests/framework/BatchTestSetup.h"
#include "tests/framework/TestBatch.h"

using namespace mcost;

namespace {

using Calls = std::vector<std::string>;

// Runs record mode and the custom run directly on a TTestBatch, with SetUp doing by hand what a
// whole batch run would prepare. The walk opens the SQL of qryMain and takes a row through
// CheckRecord, ProcessRecord and AfterRecord, between one BatchStart and one BatchEnd. TTestBatch
// notes the steps in calls, and its hooks let a test refuse a row, hold it or raise an exception.
// The commit test at the end uses its own database and batch and reads the rows back through the
// database's own connection.
class RecordModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConnectToCompanyDb(dm, db.Path());
    dm.QueueID = "Q9";
    // RunRecordMode is called on its own here, so the progress window has to exist beforehand; its
    // events arrive in dm.sink, where Steps counts them.
    dm.StatusForm = std::make_unique<TfrmStatus>(&dm);
    // Lines added before the header are dropped, so the log must be on and have its header before
    // the walk reports anything.
    dm.RunLog.SetEnabled(true);
    dm.RunLog.WriteHeader("TESTB", "U01");
  }
  // Rows of the walk: ID and MSG (null for a null MSG).
  void AddRow(const char* id, const Variant& msg) { db.Insert("MSGCHT", {{"TYPE", "W"}, {"ID", id}, {"MSG", msg}}); }
  void UseWalk() { dm.qryMain->SQL().Add("SELECT ID, MSG FROM MSGCHT WHERE TYPE='W' ORDER BY ID"); }
  int Steps() const {
    return static_cast<int>(std::count_if(dm.sink.Events().begin(), dm.sink.Events().end(),
                                          [](const auto& e) { return e.kind == TProgressEvent::Kind::Stepped; }));
  }

  // The database is declared before the data module, so it is destroyed after it and outlives the
  // module's connection.
  TestCompanyDb db{"recmode"};
  TTestBatch dm;
};

TEST_F(RecordModeTest, WithoutSqlReportsAndRunsNothing) {
  dm.RunRecordMode();
  EXPECT_EQ(dm.ResultCodes, "E;-1; ");
  EXPECT_EQ(dm.Messages, "未指定SQL命令; ");
  EXPECT_TRUE(dm.calls.empty()) << "neither BatchStart nor BatchEnd";
  EXPECT_EQ(LogEvents(dm), Calls{"未指定SQL命令; "});
  // The mode leaves the connection to the end of the run (RunBatch closes it).
  EXPECT_TRUE(dm.dbBatch->Connected());
}

TEST_F(RecordModeTest, WithoutRowsReportsAndSkipsBatchEnd) {
  UseWalk();
  dm.RunRecordMode();
  // BatchStart runs before the walk knows whether there are rows, so it is called even for an
  // empty result; BatchEnd is not.
  EXPECT_EQ(dm.calls, Calls{"BatchStart"});
  EXPECT_EQ(dm.Messages, "无符合的信息!!; ");
  EXPECT_EQ(LogEvents(dm), Calls{"无符合的信息!!; "});
  EXPECT_FALSE(dm.qryMain->Active());
  EXPECT_FALSE(dm.dbBatch->Connected());
}

TEST_F(RecordModeTest, SkipsRowsWithABlankOrNullKeyWithoutAskingCheckRecord) {
  AddRow("1", "a");
  AddRow("2", "   ");
  AddRow("3", Variant::Null());
  AddRow("4", "d");
  UseWalk();
  // MSG is the key here, so the three blanks of row 2 and the null of row 3 both count as an empty
  // key. The calls still show the ID, and only rows 1 and 4 are committed.
  dm.KeyFields = "MSG";
  dm.RunRecordMode();
  EXPECT_EQ(dm.calls, (Calls{"BatchStart", "CheckRecord 1", "ProcessRecord 1", "AfterRecord 1", "CheckRecord 4",
                             "ProcessRecord 4", "AfterRecord 4", "BatchEnd"}));
  EXPECT_EQ(dm.CommitCount, 2);
  EXPECT_EQ(Steps(), 4) << "the window steps for skipped rows too";
  const auto started = std::find_if(dm.sink.Events().begin(), dm.sink.Events().end(),
                                    [](const auto& e) { return e.kind == TProgressEvent::Kind::Started; });
  ASSERT_NE(started, dm.sink.Events().end());
  EXPECT_EQ(started->min, 0);
  EXPECT_EQ(started->max, 4);
  EXPECT_NE(started->label.find("Q9"), std::string::npos) << started->label;
  EXPECT_TRUE(dm.Messages.empty()) << dm.Messages;
  EXPECT_FALSE(dm.dbBatch->Connected());
}

TEST_F(RecordModeTest, ARowThatCheckRecordRefusesIsNotHandled) {
  for (const char* id : {"1", "2", "3"}) AddRow(id, "m");
  UseWalk();
  dm.onCheckRecord = [](TTestBatch& b) {
    // The qualified name calls the base step itself; through virtual dispatch the call could come
    // back to this hook.
    b.TdmBatch::CheckRecord();
    return b.Key() != "2";
  };
  dm.RunRecordMode();
  EXPECT_EQ(dm.calls, (Calls{"BatchStart", "CheckRecord 1", "ProcessRecord 1", "AfterRecord 1", "CheckRecord 2",
                             "CheckRecord 3", "ProcessRecord 3", "AfterRecord 3", "BatchEnd"}));
}

TEST_F(RecordModeTest, AClearedAdvanceFlagHandlesTheRowAgain) {
  for (const char* id : {"1", "2", "3"}) AddRow(id, "m");
  UseWalk();
  // The flag holds row 2 back only once. The walk then goes 1, 2, 2, 3, and row 2 is processed and
  // committed both times, which gives four steps and four commits.
  bool held = false;
  dm.onCheckRecord = [&](TTestBatch& b) {
    b.TdmBatch::CheckRecord();
    if (b.Key() == "2" && !held) {
      held = true;
      b.Advance = false;
    }
    return true;
  };
  dm.RunRecordMode();
  EXPECT_EQ(std::count(dm.calls.begin(), dm.calls.end(), "ProcessRecord 2"), 2);
  EXPECT_EQ(dm.calls.back(), "BatchEnd");
  EXPECT_EQ(Steps(), 4) << "three rows, four steps";
  EXPECT_EQ(dm.CommitCount, 4);
  EXPECT_TRUE(dm.Messages.empty());
}

TEST_F(RecordModeTest, ARowThatNeverAdvancesIsReportedAndLeft) {
  for (const char* id : {"1", "2", "3"}) AddRow(id, "m");
  UseWalk();
  dm.KeyFields = "ID";
  dm.onCheckRecord = [](TTestBatch& b) {
    b.TdmBatch::CheckRecord();
    // The flag is cleared on every visit to row 2, so only the repeat limit gets the walk past it.
    // The row is refused as well and therefore never reaches ProcessRecord.
    if (b.Key() == "2") b.Advance = false;
    return b.Key() != "2";
  };
  dm.RunRecordMode();
  EXPECT_EQ(std::count(dm.calls.begin(), dm.calls.end(), "CheckRecord 2"), TdmBatch::kMaxRowRepeats);
  EXPECT_EQ(dm.Messages, "row 2 (ID=2) handled 1000 times without advancing; ");
  EXPECT_EQ(dm.ResultCodes, "E;-1; ");
  // The last four calls are CheckRecord 3, ProcessRecord 3, AfterRecord 3 and BatchEnd, so the
  // fourth from the end is the first step after the stuck row.
  EXPECT_EQ(dm.calls.end()[-4], "CheckRecord 3") << "the walk went on";
  EXPECT_EQ(dm.calls.back(), "BatchEnd");
  const Calls log = LogEvents(dm);
  EXPECT_NE(std::find(log.begin(), log.end(), "row 2 (ID=2) handled 1000 times without advancing"), log.end());
}

TEST_F(RecordModeTest, AnExceptionAroundARowIsLoggedAndTheWalkGoesOn) {
  const struct {
    const char* name;
    bool inCheckRecord;
  } cases[] = {{"CheckRecord raises", true}, {"AfterRecord raises", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own database and batch, so the calls and log lines counted below come from
    // that case alone.
    TestCompanyDb cdb("recmode-raise");
    for (const char* id : {"1", "2", "3"}) cdb.Insert("MSGCHT", {{"TYPE", "W"}, {"ID", id}, {"MSG", "m"}});
    TTestBatch batch;
    ConnectToCompanyDb(batch, cdb.Path());
    batch.RunLog.SetEnabled(true);
    batch.RunLog.WriteHeader("TESTB", "U01");
    batch.qryMain->SQL().Add("SELECT ID FROM MSGCHT WHERE TYPE='W' ORDER BY ID");
    const auto raise = [](TTestBatch& b) {
      if (b.Key() == "2") throw std::runtime_error("row 2 is bad");
    };
    if (c.inCheckRecord) {
      batch.onCheckRecord = [&](TTestBatch& b) {
        b.TdmBatch::CheckRecord();
        raise(b);
        return true;
      };
    } else {
      // At this point row 2 has already been through ProcessRecord, while in the other case it
      // fails before that step.
      batch.onAfterRecord = raise;
    }
    batch.RunRecordMode();
    EXPECT_EQ(std::count(batch.calls.begin(), batch.calls.end(), "ProcessRecord 3"), 1);
    EXPECT_EQ(batch.calls.back(), "BatchEnd");
    const Calls log = LogEvents(batch);
    // A failure takes two log lines, first this fixed text, the same for both hooks, and then the
    // exception's own message.
    const auto at = std::find(log.begin(), log.end(), "BeforeOneBatch or AfterOneBatch Error!!");
    ASSERT_NE(at, log.end());
    ASSERT_NE(at + 1, log.end());
    EXPECT_EQ(at[1], "row 2 is bad");
    EXPECT_TRUE(batch.Messages.empty()) << "a row's failure costs the row only";
  }
}

TEST_F(RecordModeTest, AKeyFieldThatIsNoFieldStopsTheWalkAndClosesUp) {
  AddRow("1", "a");
  UseWalk();
  dm.KeyFields = "NOPE";
  // Unlike an exception from a row's hook, this one leaves RunRecordMode. The checks after the
  // catch show that the query and the connection are closed on that way out too.
  try {
    dm.RunRecordMode();
    ADD_FAILURE() << "no exception";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("NOPE"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(dm.qryMain->Active());
  EXPECT_FALSE(dm.dbBatch->Connected());
}

TEST_F(RecordModeTest, IsKeyFieldEmptyReadsTheListOneNameAtATime) {
  AddRow("1", "   ");
  db.Insert("MSGCHT", {{"TYPE", "N"}, {"ID", "2"}, {"MSG", Variant::Null()}});
  TKvADOQuery query;
  query.SetConnection(dm.dbBatch);
  // The order by ID puts the row with the blank MSG first and the one with the null MSG second, as
  // the two flags of each case expect. One empty field is enough: "ID,MSG" answers true although
  // ID is filled. Field names match in either case, and one comma at the end is accepted.
  query.SQL().Add("SELECT ID, MSG, TYPE FROM MSGCHT ORDER BY ID");
  query.Open();
  const struct {
    const char* keys;
    bool blankRow, nullRow;
  } cases[] = {
      {"", false, false},     {"ID", false, false},      {"MSG", true, true},
      {"ID,MSG", true, true}, {"id,type", false, false}, {"ID,", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    query.First();
    EXPECT_EQ(TdmBatch::IsKeyFieldEmpty(query, c.keys), c.blankRow);
    query.Next();
    EXPECT_EQ(TdmBatch::IsKeyFieldEmpty(query, c.keys), c.nullRow);
  }
  query.First();
  // Blanks belong to the name, and an empty name is no field either.
  EXPECT_THROW(TdmBatch::IsKeyFieldEmpty(query, "ID, TYPE"), EDatabaseError);
  EXPECT_THROW(TdmBatch::IsKeyFieldEmpty(query, "ID,,TYPE"), EDatabaseError);
}

TEST_F(RecordModeTest, TheCustomRunCallsItsThreeStepsAndClosesTheConnection) {
  dm.RunPlainMode();
  EXPECT_EQ(dm.calls, (Calls{"BatchStart", "BatchExecute", "BatchEnd"}));
  EXPECT_FALSE(dm.dbBatch->Connected());
}

TEST_F(RecordModeTest, AnExceptionEndsTheCustomRunAtOnce) {
  // The custom run does not catch this as the walk catches a row's failure: the exception reaches
  // the caller and BatchEnd is not called.
  dm.onBatchExecute = [](TTestBatch&) { throw std::runtime_error("custom work failed"); };
  EXPECT_THROW(dm.RunPlainMode(), std::runtime_error);
  EXPECT_EQ(dm.calls, (Calls{"BatchStart", "BatchExecute"}));
}

}  // namespace

// Whether the rows commit one by one or together at the end of the walk,
// what a row wrote stays once the run is over and a failed row's work is
// undone; a second connection sees exactly that.
TEST(RecordModeCommits, EachRowKeepsItsWorkWhetherRowsCommitAloneOrTogether) {
  for (const bool together : {false, true}) {
    SCOPED_TRACE(together ? "together" : "alone");
    TestCompanyDb cdb("recmode-commits");
    for (const char* id : {"1", "2", "3"}) cdb.Insert("MSGCHT", {{"TYPE", "W"}, {"ID", id}, {"MSG", "m"}});
    TTestBatch batch;
    ConnectToCompanyDb(batch, cdb.Path());
    batch.RowsCommitTogether = together;
    batch.qryMain->SQL().Add("SELECT ID FROM MSGCHT WHERE TYPE='W' ORDER BY ID");
    int levelInRow = 0;
    batch.onProcessRecord = [&levelInRow](TTestBatch& b) {
      // The level is read inside the row's transaction. It is 1 when the row stands alone and 2
      // when the row is nested in a transaction around the whole walk.
      levelInRow = b.dbBatch->TransactionLevel();
      TKvADOQuery write;
      write.SetConnection(b.dbBatch);
      write.SQL().SetText("UPDATE MSGCHT SET MSG='done' WHERE TYPE='W' AND ID=:ID");
      write.ParamByName("ID").SetString(b.Key());
      write.ExecSQL();
      // Row 2 fails after its update, so there is work to undo. Its old text "m" must come back,
      // while rows 1 and 3 keep "done", even when all rows share the outer transaction.
      if (b.Key() == "2") throw std::runtime_error("row 2 is bad");
    };
    batch.RunRecordMode();
    std::string seen;
    for (const char* id : {"1", "2", "3"}) {
      seen += (seen.empty() ? "" : "|") +
              cdb.Scalar(std::string("SELECT MSG FROM MSGCHT WHERE TYPE='W' AND ID='") + id + "'").AsString();
    }
    EXPECT_EQ(seen, "done|m|done");
    EXPECT_EQ(levelInRow, together ? 2 : 1) << "the row transaction's place";
    EXPECT_EQ(batch.RollbackCount, 1);
    EXPECT_FALSE(batch.dbBatch->Connected());
  }
}
