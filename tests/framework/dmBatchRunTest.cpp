// The batch run RunBatch: its order of steps, the reset of every run, the
// checks, the end of the run (summary, log) and the connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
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

namespace fs = std::filesystem;

// Sends whole runs through RunBatch on a test installation and checks the steps called, the result
// codes and messages, the saved log page and the database afterwards. RunParams builds the
// parameter array, with the array of BatchParams nested in it, and RunBatch takes the identifiers,
// the database and the log name from there. A run resets the data module, sets up and checks, goes
// through record mode or the custom run, and ends with the summary, the log and the closing of the
// connection. Some tests run one data module several times and so depend on that reset.
Variant BatchParams(const char* secondLast = "Y") { return Variant::ArrayOf({"202401", secondLast, "LAST"}); }

// The array is read by position: queue, company, user, batch parameters, database, log name. The
// arguments here come in a different order, so to change the user a test must also pass the queue,
// the database and the batch parameters.
Variant RunParams(const std::string& queue = "Q001", const std::string& db = "CO01",
                  const Variant& batch = BatchParams(), const std::string& user = "U01",
                  const std::string& company = "C01") {
  return Variant::ArrayOf({queue, company, user, batch, db, "run"});
}

// The $$ before the table name is a mark that the owner pass of the set-up replaces. A statement
// that misses the pass keeps it, which some tests use to show that the pass did not run.
const char* const kWalkSql = "SELECT ID, MSG FROM $$MSGCHT WHERE TYPE='W' ORDER BY ID";

class RunBatchTest : public ::testing::Test {
 protected:
  // The ADMMF row ties user U01 to group G1, which a run reads into UserGroup. The two MSGCHT rows
  // are the ones kWalkSql walks, hence the two commits of an undisturbed run.
  void SetUp() override {
    install.Db().Insert("ADMMF", {{"MF001", "U01"}, {"MF004", "G1"}});
    for (const char* id : {"1", "2"}) install.Db().Insert("MSGCHT", {{"TYPE", "W"}, {"ID", id}, {"MSG", "m"}});
    dm.mainSql = kWalkSql;
  }
  // The "run" in the file name is the last element of RunParams, which becomes LogName; the two
  // have to change together.
  std::string LogFile(const std::string& queue = "Q001") const {
    return install.LogDirSetting() + "/" + queue + "run.htm";
  }
  bool LogFileExists(const std::string& queue = "Q001") const { return fs::exists(LogFile(queue)); }

  // The installation is declared first and so destroyed last, after the data module that works on
  // its database.
  TestInstallation install{"run"};
  TTestBatch dm;
};

TEST_F(RunBatchTest, RunsTheStepsInOrderAndEndsWithTheSummary) {
  dm.RunBatch(RunParams());
  // The first seven calls are the reset and the set-up. A failed check cuts them off after
  // CheckParams and a no from CanRunBatch after that step, but BatchStart and the rest of the run
  // mode can still follow.
  const std::vector<std::string> expected = {
      "ResetRun",         "InitBatch",     "StartBackEndServices", "CheckParams",   "CanRunBatch",
      "StartCaseAuditor", "PrepareBatch",  "BatchStart",           "CheckRecord 1", "ProcessRecord 1",
      "AfterRecord 1",    "CheckRecord 2", "ProcessRecord 2",      "AfterRecord 2", "BatchEnd"};
  EXPECT_EQ(dm.calls, expected);
  // The summary brings this code with it, so one "E;-1" does not mean that something failed. Tests
  // of a problem therefore look for two.
  EXPECT_EQ(dm.ResultCodes, "E;-1; ");
  EXPECT_EQ(dm.Messages, "Commits: 2 Records, RollBacks: 0 Records; ");

  EXPECT_EQ(dm.QueueID, "Q001");
  EXPECT_EQ(dm.UserID, "U01");
  EXPECT_EQ(dm.DatabaseName, "CO01");
  EXPECT_EQ(dm.LogName, "run");
  EXPECT_EQ(dm.UserGroup, "G1");
  EXPECT_EQ(dm.SQLServerVersion, "8.0") << "the embedded database answers as a recent server";
  EXPECT_EQ(dm.LastBatchElement, "LAST");
  EXPECT_EQ(dm.StatusForm, nullptr) << "the progress window goes with the run";
  EXPECT_FALSE(dm.dbBatch->Connected());

  // The progress window: started for the batch with the rows' range, one step a row.
  ASSERT_GE(dm.sink.Events().size(), 3u);
  const auto& events = dm.sink.Events();
  int steps = 0;
  bool started = false;
  for (const TProgressEvent& e : events) {
    if (e.kind == TProgressEvent::Kind::Started) {
      started = true;
      EXPECT_EQ(e.min, 0);
      EXPECT_EQ(e.max, 2);
      EXPECT_NE(e.label.find("Q001"), std::string::npos) << e.label;
    }
    if (e.kind == TProgressEvent::Kind::Stepped) ++steps;
  }
  EXPECT_TRUE(started);
  EXPECT_EQ(steps, 2);
}

TEST_F(RunBatchTest, WritesTheHtmlLogOfTheRun) {
  dm.RunBatch(RunParams());
  ASSERT_TRUE(LogFileExists());
  const std::string page = ReadTextFile(LogFile());
  EXPECT_NE(page.find("LogFile of TESTB User :U01 DateTime: "), std::string::npos) << page;
  EXPECT_EQ(CountOf(page, "Commit !!\r\n"), 2) << page;
  const std::string rule(69, '=');
  // The header's rule, then the rule and the messages at the end.
  EXPECT_EQ(CountOf(page, rule + "\r\n"), 2) << page;
  // The match reaches to the closing tag, so the messages must be the last text inside the
  // preformatted block. The summary is therefore added before the page is saved.
  EXPECT_NE(page.find(rule + "\r\nCommits: 2 Records, RollBacks: 0 Records; \r\n</PRE>"), std::string::npos) << page;
}

TEST_F(RunBatchTest, ASecondRunStartsFromNothing) {
  // The first run leaves counts, texts, settings, a log, a version, a
  // server time, a user group, a key list and an answer of the services.
  install.Db().Insert("SYSSETTING", {{"SS001", "C01"}, {"SS002", "SYS011"}, {"SS003", "202301"}});
  dm.tally = true;
  dm.keyFields = "ID";
  dm.onPrepare = [](TTestBatch& b) { b.ReadServerTime(b.ServerTime); };
  // BatchEnd is the last step of the batch, so what is planted here is still in place when the
  // first run ends, and only the next reset can remove it.
  dm.onBatchEnd = [](TTestBatch& b) {
    b.AddError("first run's problem");
    b.UDFAnswer = "due";
    b.AuditUser = "someone";
  };
  dm.RunBatch(RunParams());
  ASSERT_EQ(dm.GetSysSetting("SYS011"), "202301");
  ASSERT_EQ(dm.CommitCount, 2);
  ASSERT_EQ(dm.SQLServerVersion, "8.0");
  ASSERT_EQ(dm.ServerTime.size(), 17u);
  ASSERT_EQ(dm.UserGroup, "G1");
  ASSERT_TRUE(LogFileExists());

  // The second run fails its checks (no queue id) on an ORACLE profile: no
  // version probe, no set-up.
  install.WriteProfile(install.DefaultProfile("ORACLE"));
  // With the hooks and settings of the first run taken away, a value found after the second run is
  // either its own or a leftover.
  dm.tally = false;
  dm.keyFields.clear();
  dm.onPrepare = nullptr;
  dm.onBatchEnd = nullptr;
  // The test class keeps its list of calls from run to run, so the list is emptied by hand.
  dm.calls.clear();
  dm.RunBatch(RunParams("", "CO01", BatchParams(), "U02"));

  EXPECT_EQ(dm.calls, (std::vector<std::string>{"ResetRun", "InitBatch", "StartBackEndServices", "CheckParams"}))
      << "record mode with no SQL left runs nothing";
  EXPECT_EQ(dm.CommitCount, 0);
  EXPECT_EQ(dm.RollbackCount, 0);
  EXPECT_EQ(dm.Messages.find("first run"), std::string::npos) << dm.Messages;
  EXPECT_NE(dm.Messages.find("No QueueID !!"), std::string::npos) << dm.Messages;
  EXPECT_NE(dm.Messages.find("Commits: 0 Records, RollBacks: 0 Records"), std::string::npos) << dm.Messages;
  EXPECT_EQ(dm.GetSysSetting("SYS011"), "") << "the first run's settings are gone";
  EXPECT_TRUE(dm.SysSettings.Count() == 0);
  EXPECT_EQ(dm.SQLServerVersion, "");
  EXPECT_EQ(dm.ServerTime.size(), 17u) << "the second run's own stamp";
  EXPECT_EQ(dm.UserGroup, "");
  EXPECT_EQ(dm.KeyFields, "");
  EXPECT_EQ(dm.UDFAnswer, "");
  EXPECT_EQ(dm.AuditUser, "");
  EXPECT_EQ(dm.DBDialect, 1);
  EXPECT_FALSE(dm.RunLog.Started());
  EXPECT_TRUE(dm.RunLog.Lines().empty()) << "no log lines of the first run";
  EXPECT_FALSE(dm.dbBatch->Connected());
}

TEST_F(RunBatchTest, AFailedCheckSkipsTheSetUpButTheRunModeAndTheSummaryCome) {
  // The query belongs to dm and carries the $$ mark, so its unchanged text at the end shows that
  // the owner pass was skipped.
  auto* extra = new TKvADOQuery(&dm);
  extra->SetName("qryExtra");
  extra->SQL().Add("SELECT * FROM $$ADMMF");
  dm.RunBatch(RunParams(""));

  // The version probe stays in qryMain, so record mode walks its one row.
  ASSERT_EQ(dm.calls.size(), 9u);
  // Nine calls are five fixed ones, three for the one row, and BatchEnd. The row's key is the
  // version text of the database, so its steps are compared only by how they begin; rfind with
  // position 0 matches at the start of the string or not at all.
  EXPECT_EQ(std::vector<std::string>(dm.calls.begin(), dm.calls.begin() + 5),
            (std::vector<std::string>{"ResetRun", "InitBatch", "StartBackEndServices", "CheckParams", "BatchStart"}));
  EXPECT_EQ(dm.calls[5].rfind("CheckRecord Embedded company database", 0), 0u) << dm.calls[5];
  EXPECT_EQ(dm.calls[6].rfind("ProcessRecord ", 0), 0u);
  EXPECT_EQ(dm.calls[7].rfind("AfterRecord ", 0), 0u);
  EXPECT_EQ(dm.calls[8], "BatchEnd");
  // One code belongs to the missing queue id and one to the summary.
  EXPECT_GE(CountOf(dm.ResultCodes, "E;-1"), 2);
  EXPECT_EQ(dm.Messages, "No QueueID !!; Commits: 1 Records, RollBacks: 0 Records; ");
  EXPECT_EQ(extra->SQL().Text(), "SELECT * FROM $$ADMMF") << "the owner pass did not run";
  EXPECT_FALSE(fs::exists(install.LogDirSetting())) << "no log was started, none is written";
}

TEST_F(RunBatchTest, CanRunBatchAnsweringNoSkipsTheRestOfTheSetUp) {
  dm.canRun = false;
  dm.RunBatch(RunParams());
  // After the no, StartCaseAuditor and PrepareBatch are left out and BatchStart follows at once.
  // The log is started in the part that is skipped, so there is no page either.
  EXPECT_EQ(dm.calls[4], "CanRunBatch");
  EXPECT_EQ(dm.calls[5], "BatchStart");
  EXPECT_FALSE(LogFileExists());
}

TEST_F(RunBatchTest, ReportsEachMissingIdentifierInOrder) {
  TdmBatch plain;
  // The checks do not stop at the first gap: all five are reported, in an order that differs from
  // that of the array. Only the beginning of the text is compared, so the counts of the summary do
  // not matter here.
  plain.RunBatch(Variant::ArrayOf({"", "", "", BatchParams(), "", ""}));
  EXPECT_EQ(plain.Messages.rfind(
                "No UserID !!; No Connection !!; No CompanyID !!; No BatchID !!; No QueueID !!; Commits: ", 0),
            0u)
      << plain.Messages;
}

TEST_F(RunBatchTest, APlainDataModuleReportsNoBatchID) {
  TdmBatch plain;
  plain.RunBatch(RunParams());
  // The probe's row is walked and committed by the base steps.
  EXPECT_EQ(plain.Messages, "No BatchID !!; Commits: 1 Records, RollBacks: 0 Records; ");
  EXPECT_EQ(plain.ResultCodes, "E;-1; E;-1; ");
  EXPECT_FALSE(plain.dbBatch->Connected());
}

TEST_F(RunBatchTest, TheSecondLastBatchElementSwitchesTheLog) {
  // The element is trimmed and then compared with a capital N, so " N " switches the log off and
  // "n" does not. Where there is no second last element, as with a single element or no array, the
  // log stays off as well.
  const struct {
    const char* name;
    Variant batch;
    bool logged;
  } cases[] = {
      {"Y keeps the log", BatchParams("Y"), true},       {"N with blanks switches it off", BatchParams(" N "), false},
      {"lower-case n keeps it", BatchParams("n"), true}, {"one element: no log", Variant::ArrayOf({"only"}), false},
      {"no array: no log", Variant("N"), false},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case writes under its own queue id, Q1 to Q5, so a page left by an earlier case cannot
    // be taken for a later one.
    const std::string queue = "Q" + std::to_string(++i);
    dm.RunBatch(RunParams(queue, "CO01", c.batch));
    EXPECT_EQ(LogFileExists(queue), c.logged);
    // Nothing but the summary is reported, whatever the switch.
    EXPECT_EQ(dm.Messages, "Commits: 2 Records, RollBacks: 0 Records; ");
  }
}

TEST_F(RunBatchTest, TheSummaryCanBeSwitchedOff) {
  dm.commitSummary = false;
  dm.RunBatch(RunParams());
  // Without the summary an undisturbed run has neither code nor message, yet the rows are still
  // counted.
  EXPECT_EQ(dm.ResultCodes, "");
  EXPECT_EQ(dm.Messages, "");
  EXPECT_EQ(dm.CommitCount, 2);
}

TEST_F(RunBatchTest, AFailedLogSaveIsReported) {
  // The log folder's place is taken by a file.
  WriteTextFile(install.LogDirSetting(), "not a folder");
  dm.RunBatch(RunParams());
  // The page is saved after the summary has been added, so the failure comes behind it with a code
  // of its own.
  EXPECT_EQ(dm.Messages, "Commits: 2 Records, RollBacks: 0 Records; Write To LogFile Error!!; ");
  EXPECT_EQ(dm.ResultCodes, "E;-1; E;-1; ");
  // The failure is an alert of the framework's own, in the alert log of the
  // day under the installation's Log folder (not the password routines' log).
  std::vector<std::string> alerts;
  const std::filesystem::path logDir = std::filesystem::path(install.ServerDir()) / "Log";
  // A directory_iterator throws on a folder that is not there. With this test a missing folder
  // leaves the list empty, and the count below fails with a clear result.
  if (std::filesystem::exists(logDir)) {
    for (const auto& entry : std::filesystem::directory_iterator(logDir)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("Alert_TdmBatch_", 0) == 0) alerts.push_back(ReadTextFile(entry.path().string()));
      EXPECT_EQ(name.find("Exception"), std::string::npos) << name;
    }
  }
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("TdmBatch.RunBatch: Write To LogFile Error!!"), std::string::npos) << alerts[0];
}

TEST_F(RunBatchTest, AddsTheUserDefinedFieldErrorsToTheSummary) {
  const std::string summary = "Commits: 2 Records, RollBacks: 0 Records";
  // An empty answer means that nothing is due, so no update is asked for, and a failed query does
  // not get that far either. An update that answers no and one that raises end in the same text.
  // The error is joined to the summary by a line break, so both form one message with one "; " at
  // the end.
  const struct {
    const char* name;
    std::string answer;
    bool failQuery, updateAnswer, failUpdate;
    std::string messages;
    int updates;
  } cases[] = {
      {"nothing due", "", false, true, false, summary + "; ", 0},
      {"due and sent", "3", false, true, false, summary + "; ", 1},
      {"the query fails", "", true, true, false,
       summary + "\r\n(Error in Query User Define Data\xEF\xBC\x8Ctry to Update TallyS.exe); ", 0},
      {"the update answers no", "3", false, false, false, summary + "\r\n(Error in Deal With User Define Data); ", 1},
      {"the update fails", "3", false, true, true, summary + "\r\n(Error in Deal With User Define Data); ", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new fake, so its update count starts afresh. The test keeps its own shared
    // pointer beside the one in the Variant and can read the fake after the run.
    auto tally = std::make_shared<TFakeTally>();
    tally->udfAnswer = c.answer;
    tally->failQuery = c.failQuery;
    tally->updateAnswer = c.updateAnswer;
    tally->failUpdate = c.failUpdate;
    dm.TallyService = Variant::Object(tally);
    dm.batchId = "testb";
    dm.RunBatch(RunParams());
    EXPECT_EQ(tally->askedCode, "TESTB") << "asked with the upper-case program code";
    EXPECT_EQ(tally->updates, c.updates);
    EXPECT_EQ(dm.Messages, c.messages);
  }
}

TEST_F(RunBatchTest, ResetsBeforeReadingTheParameters) {
  std::string queueSeen = "not called";
  // A local class cannot use the local variables of the function around it, so the probe reaches
  // queueSeen through a pointer.
  struct Probe : TTestBatch {
    std::string* seen = nullptr;
    void ResetRun() override {
      // The base reset comes first, so the text shows what it leaves: no queue id, zero commits
      // and no messages, which reads "|0|". After the first run a missed reset would show Q001 and
      // 2 instead.
      TTestBatch::ResetRun();
      *seen = QueueID + "|" + std::to_string(CommitCount) + "|" + Messages;
    }
  } probe;
  probe.seen = &queueSeen;
  probe.mainSql = kWalkSql;
  probe.RunBatch(RunParams());
  ASSERT_EQ(queueSeen, "|0|");
  probe.RunBatch(RunParams("Q2"));
  EXPECT_EQ(queueSeen, "|0|") << "the reset comes before the second run's parameters, after the base's reset";
}

TEST_F(RunBatchTest, RefusesADatabaseNameThatIsNotPlain) {
  // The names fail in different ways: a semicolon, blanks, a digit in front, a dot, a quote.
  for (const char* name : {"x;y", "CO01 ; DROP TABLE ADMMF", "1abc", "a.b", "co'01"}) {
    SCOPED_TRACE(name);
    // The data module is the same for all names, so the query is created in the first round and
    // found by its name afterwards. Its text is set anew each time.
    auto* extra = dynamic_cast<TKvADOQuery*>(dm.FindComponent("qryExtra"));
    if (extra == nullptr) {
      extra = new TKvADOQuery(&dm);
      extra->SetName("qryExtra");
    }
    extra->SQL().SetText("SELECT * FROM $$ADMMF");
    dm.calls.clear();
    dm.RunBatch(RunParams("Q001", name));
    EXPECT_EQ(dm.Messages.rfind("Connection '" + std::string(name) + "' is not a plain database name", 0), 0u)
        << dm.Messages;
    EXPECT_NE(dm.Messages.find("Commits: 0 Records, RollBacks: 0 Records"), std::string::npos)
        << "the summary still comes, with no commit: " << dm.Messages;
    EXPECT_EQ(dm.CommitCount, 0);
    EXPECT_EQ(dm.UserGroup, "") << "the user table is not read with the name";
    // The name is refused before InitBatch, earlier than the checks of CheckParams, whose failure
    // still lets the run mode come.
    EXPECT_EQ(dm.calls, std::vector<std::string>{"ResetRun"}) << "none of the batch's steps runs";
    EXPECT_EQ(extra->SQL().Text(), "SELECT * FROM $$ADMMF") << "the name went into no statement";
    EXPECT_FALSE(LogFileExists());
    EXPECT_FALSE(dm.dbBatch->Connected());
  }
}

TEST_F(RunBatchTest, ARunParameterArrayOfTheWrongShapeIsRefusedClearly) {
  // The last two shapes have six elements along the first dimension, so their length alone would
  // pass. They are refused for the second dimension and for starting at index 1, since the
  // elements are read from index 0.
  const struct {
    const char* name;
    Variant params;
    std::string message;
  } cases[] = {
      {"four elements", Variant::ArrayOf({"Q", "C", "U", BatchParams()}),
       "run parameter array: 6 elements expected, got 4"},
      {"no array", Variant("Q001"), "run parameter array: 6 elements expected, got no array"},
      {"empty", Variant(), "run parameter array: 6 elements expected, got no array"},
      {"two dimensions", Variant::Array2(0, 5, 0, 1), "run parameter array: 6 elements expected, got a 2-D array"},
      {"not from 0", Variant::Array(1, 6),
       "run parameter array: 6 elements expected, got elements 1 to 6 (they are read from index 0)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dm.RunBatch(RunParams());  // a run before leaves its state
    ASSERT_TRUE(!dm.Messages.empty());
    try {
      dm.RunBatch(c.params);
      ADD_FAILURE() << "no exception";
    } catch (const EVariantError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    // The reset comes before the array is refused, so the queue id and the summary of the earlier
    // run are gone although this call ends in an exception.
    EXPECT_EQ(dm.QueueID, "") << "nothing is taken";
    EXPECT_EQ(dm.Messages, "") << "no summary, the run never started";
    EXPECT_FALSE(dm.dbBatch->Connected());
  }
}

TEST_F(RunBatchTest, AMissingServerProfileIsReportedAndNoStepRuns) {
  install.RemoveRegistryKey();
  // Without a connection no step of the batch runs: the run ends with the
  // set-up's report, and nothing reaches the host as an exception (record
  // mode would meet the closed connection in the version probe of qryMain).
  EXPECT_NO_THROW(dm.RunBatch(RunParams()));
  EXPECT_NE(dm.Messages.find("No database connection"), std::string::npos) << dm.Messages;
  EXPECT_EQ(dm.Messages.find("@@version"), std::string::npos) << dm.Messages;
  // The end of the run still comes, so the summary is there with zero commits beside the report of
  // the missing connection.
  EXPECT_NE(dm.Messages.find("Commits: 0 Records"), std::string::npos) << dm.Messages;
  EXPECT_EQ(dm.UserGroup, "");
  EXPECT_EQ(std::count(dm.calls.begin(), dm.calls.end(), "InitBatch"), 0);
  EXPECT_EQ(std::count(dm.calls.begin(), dm.calls.end(), "PrepareBatch"), 0);
}

// Every way out of a run closes the connection.
TEST_F(RunBatchTest, ClosesTheConnectionOnEveryWayOut) {
  // The inner lambda is called long after fail has returned, so it copies the pointer. The text
  // behind it is a string literal and lives as long as the program.
  const auto fail = [](const char* where) {
    return [where](TTestBatch&) { throw std::runtime_error(std::string("failed in ") + where); };
  };
  // An exception in the set-up, here from PrepareBatch, leaves without a summary. One from the run
  // mode still reaches the caller, but only after the end of the run has added the summary.
  const struct {
    const char* name;
    std::function<void(TTestBatch&)> configure;
    const char* error;  // null: the run ends normally
    bool summary;       // the end of the run came
  } cases[] = {
      {"record mode", [](TTestBatch&) {}, nullptr, true},
      {"record mode without SQL", [](TTestBatch& b) { b.clearMainSql = true; }, nullptr, true},
      {"record mode without rows", [](TTestBatch& b) { b.mainSql = "SELECT ID FROM $$MSGCHT WHERE TYPE='none'"; },
       nullptr, true},
      {"custom run", [](TTestBatch& b) { b.recordMode = false; }, nullptr, true},
      {"PrepareBatch raises", [&](TTestBatch& b) { b.onPrepare = fail("PrepareBatch"); }, "failed in PrepareBatch",
       false},
      {"BatchStart raises", [&](TTestBatch& b) { b.onBatchStart = fail("BatchStart"); }, "failed in BatchStart", true},
      {"BatchEnd raises", [&](TTestBatch& b) { b.onBatchEnd = fail("BatchEnd"); }, "failed in BatchEnd", true},
      {"BatchExecute raises",
       [&](TTestBatch& b) {
         b.recordMode = false;
         b.onBatchExecute = fail("BatchExecute");
       },
       "failed in BatchExecute", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new batch for each case keeps the hooks and flags of one case out of the next.
    TTestBatch batch;
    batch.mainSql = kWalkSql;
    c.configure(batch);
    if (c.error == nullptr) {
      batch.RunBatch(RunParams());
    } else {
      try {
        batch.RunBatch(RunParams());
        ADD_FAILURE() << "no exception";
      } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), c.error);
      }
    }
    EXPECT_FALSE(batch.dbBatch->Connected());
    EXPECT_EQ(batch.Messages.find("Commits: ") != std::string::npos, c.summary) << batch.Messages;
    EXPECT_EQ(batch.StatusForm, nullptr);
  }
}

TEST_F(RunBatchTest, RecordModeWithoutSqlReportsItOnce) {
  // The SQL of qryMain has to be cleared on purpose, since the version probe otherwise stays in it
  // and its one row would be walked.
  dm.clearMainSql = true;
  dm.RunBatch(RunParams());
  EXPECT_EQ(dm.Messages, "未指定SQL命令; Commits: 0 Records, RollBacks: 0 Records; ");
  EXPECT_EQ(std::count(dm.calls.begin(), dm.calls.end(), "BatchStart"), 0);
  EXPECT_EQ(std::count(dm.calls.begin(), dm.calls.end(), "BatchEnd"), 0);
  // The log was started by the set-up before record mode found no SQL, so the page exists and
  // carries the report.
  const std::string page = ReadTextFile(LogFile());
  EXPECT_NE(page.find("未指定SQL命令; \r\n"), std::string::npos) << page;
}

TEST_F(RunBatchTest, AnExceptionInAUnitIsRolledBackCountedLoggedAndTheRunGoesOn) {
  dm.recordMode = false;
  dm.onBatchExecute = [](TTestBatch& b) {
    for (int item = 1; item <= 3; ++item) {
      // The unit's work is replaced for each item, and the item number is captured by value.
      b.onExecuteUnit = [item](TTestBatch& u) {
        u.dbBatch->ExecuteSql("INSERT INTO ADMMF (MF001) VALUES ('I" + std::to_string(item) + "')");
        // Item 2 fails after its insert, so the rollback has a row to remove.
        if (item == 2) throw std::runtime_error("item I2 cannot be costed");
      };
      // The unit does not pass the exception on: it answers false and leaves the text in
      // LastUnitError, and the loop goes on to item 3.
      const bool ok = b.ExecuteUnitInTransaction();
      b.calls.push_back(std::string(ok ? "yes" : "no") + (b.LastUnitError.empty() ? "" : ": " + b.LastUnitError));
    }
  };
  dm.RunBatch(RunParams());
  EXPECT_EQ(dm.Messages, "Commits: 2 Records, RollBacks: 1 Records; ");
  EXPECT_NE(std::find(dm.calls.begin(), dm.calls.end(), "no: item I2 cannot be costed"), dm.calls.end());
  EXPECT_EQ(dm.calls.back(), "BatchEnd");
  // The pattern leaves out the U01 row of SetUp, so the two rows counted are I1 and I3.
  EXPECT_EQ(install.Db().Rows("SELECT MF001 FROM ADMMF WHERE MF001 LIKE 'I%' ORDER BY MF001").size(), 2u);
  const std::string page = ReadTextFile(LogFile());
  EXPECT_NE(page.find("Commit !!\r\nRollBack !!\r\nitem I2 cannot be costed\r\nCommit !!\r\n"), std::string::npos)
      << page;
}

}  // namespace

namespace {

TEST_F(RunBatchTest, ATransactionLeftOpenAtTheEndIsRolledBackAndReported) {
  const struct {
    const char* name;
    bool recordMode;
  } cases[] = {{"custom run", false}, {"record mode", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases insert the same row, so it is cleared first and cannot carry over from one case
    // to the other.
    install.Db().Exec("DELETE FROM ADMMF WHERE MF001='LEFT'");
    TTestBatch b;
    b.mainSql = kWalkSql;
    b.recordMode = c.recordMode;
    const auto leaveOpen = [](TTestBatch& x) {
      x.dbBatch->StartTransaction();
      x.dbBatch->ExecuteSql("INSERT INTO ADMMF (MF001) VALUES ('LEFT')");
    };
    // The transaction is opened in the last step that suits each mode: BatchEnd comes after the
    // walk, when no row transaction is open any more, and BatchExecute is the custom run's own
    // work. In both cases one level is left over.
    if (c.recordMode) {
      b.onBatchEnd = leaveOpen;
    } else {
      b.onBatchExecute = leaveOpen;
    }
    b.RunBatch(RunParams());
    EXPECT_NE(b.Messages.find("The run ended with 1 transaction level(s) still open: rolled back"), std::string::npos)
        << b.Messages;
    EXPECT_GE(CountOf(b.ResultCodes, "E;-1"), 2) << "a problem beyond the summary";
    // The count is read through the installation's own database object and not through the batch,
    // so zero means that the insert was never committed.
    EXPECT_EQ(install.Db().Scalar("SELECT COUNT(*) FROM ADMMF WHERE MF001='LEFT'").AsInteger(), 0);
  }
}

}  // namespace
