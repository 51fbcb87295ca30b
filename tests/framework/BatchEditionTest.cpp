// The editions of the batch data module in one process, each run on a real
// installation (registry, server profile, company database): the commit
// summary at the end of the run, which edition 9 reports when its switch is
// on, with the user-defined-field error text after a line break, and edition 7
// always, as the counts alone; the user-defined-field exchange (edition 9
// only); record mode's texts (edition 7: the message table's first); the run
// log's footer link; the edition of the progress window.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/BatchEdition.h"
#include "common/HtmlRunLog.h"
#include "framework/TdmBatch.h"
#include "tests/framework/BatchTestSetup.h"
#include "tests/framework/TestBatch.h"

using namespace mcost;

namespace {

Variant RunParams(const std::string& queue) {
  return Variant::ArrayOf({queue, "C01", "U01", Variant::ArrayOf({"202401", "Y", "LAST"}), "CO01", "run"});
}

// Walks two rows (two commits); in the custom run three units, the second
// of which fails (two commits, one rollback).
void Walk(TTestBatch& dm) { dm.mainSql = "SELECT ID, MSG FROM $$MSGCHT WHERE TYPE='W' ORDER BY ID"; }
void UnitsWithAFailure(TTestBatch& dm) {
  dm.recordMode = false;
  dm.onBatchExecute = [](TTestBatch& b) {
    for (int unit = 1; unit <= 3; ++unit) {
      b.onExecuteUnit = [unit](TTestBatch&) {
        if (unit == 2) throw std::runtime_error("unit 2 fails");
      };
      b.ExecuteUnitInTransaction();
    }
  };
}

class BatchEditionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install.Db().Insert("ADMMF", {{"MF001", "U01"}, {"MF004", "G1"}});
    for (const char* id : {"1", "2"}) install.Db().Insert("MSGCHT", {{"TYPE", "W"}, {"ID", id}, {"MSG", "m"}});
  }
  std::string LogPage(const std::string& queue) const {
    return ReadTextFile(install.LogDirSetting() + "/" + queue + "run.htm");
  }

  TestInstallation install{"edition"};
};

TEST_F(BatchEditionTest, TheBaseIsEdition9) {
  TTestBatch dm;
  EXPECT_EQ(dm.Edition(), BatchEdition::Edition9);
  EXPECT_EQ(TEdition7TestBatch().Edition(), BatchEdition::Edition7);
  // The costing's banners and trace texts: edition 7 into the run log.
  EXPECT_EQ(dm.TraceTarget(), TdmBatch::TraceTargetKind::DebugTraceFile);
  EXPECT_EQ(TEdition7TestBatch().TraceTarget(), TdmBatch::TraceTargetKind::RunLog);
}

TEST_F(BatchEditionTest, TheCommitSummaryOfEachEdition) {
  const std::string twoCommits = "Commits: 2 Records, RollBacks: 0 Records";
  const std::string withRollback = "Commits: 2 Records, RollBacks: 1 Records";
  const std::string udfError = "\r\n(Error in Query User Define Data\xEF\xBC\x8Ctry to Update TallyS.exe)";
  const struct {
    const char* name;
    void (*configure)(TTestBatch&);
    bool summarySwitch;
    bool udfQueryFails;
    std::string edition9;  // the messages of the run
    std::string edition7;
  } cases[] = {
      {"record mode", Walk, true, false, twoCommits + "; ", twoCommits + "; "},
      {"a unit rolled back", UnitsWithAFailure, true, false, withRollback + "; ", withRollback + "; "},
      {"summary switched off", Walk, false, false, "", twoCommits + "; "},
      {"user-defined-field query failed", Walk, true, true, twoCommits + udfError + "; ", twoCommits + "; "},
      {"switched off, query failed", Walk, false, true, "", twoCommits + "; "},
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both editions side by side, run in turn.
    TTestBatch edition9;
    TEdition7TestBatch edition7;
    for (TTestBatch* dm : {static_cast<TTestBatch*>(&edition9), static_cast<TTestBatch*>(&edition7)}) {
      const bool is7 = dm == &edition7;
      SCOPED_TRACE(is7 ? "edition 7" : "edition 9");
      c.configure(*dm);
      dm->commitSummary = c.summarySwitch;
      auto tally = std::make_shared<TFakeTally>();
      tally->failQuery = c.udfQueryFails;
      dm->TallyService = Variant::Object(tally);
      const std::string queue = "Q" + std::to_string(++run);
      dm->RunBatch(RunParams(queue));

      const std::string& expected = is7 ? c.edition7 : c.edition9;
      EXPECT_EQ(dm->Messages, expected);
      EXPECT_EQ(dm->ResultCodes, expected.empty() ? "" : "E;-1; ");
      // The log ends with the rule and the messages, in either edition.
      EXPECT_NE(LogPage(queue).find(std::string(69, '=') + "\r\n" + expected + "\r\n</PRE>"), std::string::npos)
          << LogPage(queue);
    }
  }
}

TEST_F(BatchEditionTest, OnlyEdition9ExchangesTheUserDefinedFields) {
  TTestBatch edition9;
  TEdition7TestBatch edition7;
  for (TTestBatch* dm : {static_cast<TTestBatch*>(&edition9), static_cast<TTestBatch*>(&edition7)}) {
    const bool is7 = dm == &edition7;
    SCOPED_TRACE(is7 ? "edition 7" : "edition 9");
    Walk(*dm);
    auto tally = std::make_shared<TFakeTally>();
    tally->udfAnswer = "due";
    tally->updateAnswer = false;  // edition 9 reports the failed update
    dm->TallyService = Variant::Object(tally);
    dm->RunBatch(RunParams(is7 ? "U7" : "U9"));

    EXPECT_EQ(tally->askedCode, is7 ? "" : "TESTB");
    EXPECT_EQ(tally->updates, is7 ? 0 : 1);
    EXPECT_EQ(dm->UDFAnswer, is7 ? "" : "due");
    EXPECT_EQ(dm->UDFErrorText, is7 ? "" : "(Error in Deal With User Define Data)\r\n");
    // Not even tried: edition 7's log says nothing of the exchange.
    EXPECT_EQ(LogPage(is7 ? "U7" : "U9").find("GetUDFTimes"), std::string::npos);
    EXPECT_EQ(dm->Messages,
              is7 ? "Commits: 2 Records, RollBacks: 0 Records; "
                  : "Commits: 2 Records, RollBacks: 0 Records\r\n(Error in Deal With User Define Data); ");
  }
}

// Record mode's two problems, no SQL and no rows: edition 9 takes the
// language file's text; edition 7 the message table's row B/100016 or
// B/100017 first, and the language file's text when there is no such row or
// the message table cannot be read (that failure is reported as well, and the
// problem itself is never lost).
TEST_F(BatchEditionTest, RecordModeTextsOfEachEdition) {
  enum class Table { Rows, NoRows, Unreadable };
  const struct {
    const char* name;
    bool noSql;
    Table table;
    const char* edition7;  // the text edition 7 reports; nullptr: the language file's
  } cases[] = {
      {"no SQL, message row", true, Table::Rows, "no statement given (table)"},
      {"no rows, message row", false, Table::Rows, "nothing to do (table)"},
      {"no SQL, no message row", true, Table::NoRows, nullptr},
      {"no rows, no message row", false, Table::NoRows, nullptr},
      {"no SQL, message table unreadable", true, Table::Unreadable, nullptr},
      {"no rows, message table unreadable", false, Table::Unreadable, nullptr},
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    install.Db().Exec("DELETE FROM MSGCHT");
    if (c.table == Table::Rows) {
      install.Db().Insert("MSGCHT", {{"TYPE", "B"}, {"ID", "100016"}, {"MSG", "no statement given (table)"}});
      install.Db().Insert("MSGCHT", {{"TYPE", "B"}, {"ID", "100017"}, {"MSG", "nothing to do (table)"}});
      install.Db().Insert("MSGCHT", {{"TYPE", "W"}, {"ID", "100016"}, {"MSG", "wrong type"}});
    }
    TTestBatch edition9;
    TEdition7TestBatch edition7;
    for (TTestBatch* dm : {static_cast<TTestBatch*>(&edition9), static_cast<TTestBatch*>(&edition7)}) {
      const bool is7 = dm == &edition7;
      SCOPED_TRACE(is7 ? "edition 7" : "edition 9");
      if (c.noSql) {
        dm->clearMainSql = true;
      } else {
        dm->mainSql = "SELECT MF001 FROM $$ADMMF WHERE MF001='nobody'";
      }
      if (c.table == Table::Unreadable) {
        // The message query was prepared by the connection set-up; the table
        // goes after it.
        dm->onPrepare = [this](TTestBatch&) { install.Db().Exec("DROP TABLE MSGCHT"); };
      }
      const std::string langText = c.noSql ? dm->GetBatchLangMsg("sNoAssignSQL", "未指定SQL命令")
                                           : dm->GetBatchLangMsg("sNoValidInfo", "无符合的信息!!");
      const std::string queue = "R" + std::to_string(++run);
      dm->RunBatch(RunParams(queue));
      if (c.table == Table::Unreadable) {
        install.Db().Exec(
            "CREATE TABLE MSGCHT (TYPE CHAR(2) NOT NULL DEFAULT '', ID CHAR(10) NOT NULL DEFAULT '', "
            "MSG VARCHAR(500) DEFAULT '')");
      }

      const std::string expected = is7 && c.edition7 != nullptr ? c.edition7 : langText;
      const std::string summary = "Commits: 0 Records, RollBacks: 0 Records; ";
      if (is7 && c.table == Table::Unreadable) {
        // The failed look-up first, then the problem with the language
        // file's text.
        ASSERT_EQ(dm->Messages.front(), '(') << dm->Messages;
        EXPECT_NE(dm->Messages.find("MSGCHT"), std::string::npos) << dm->Messages;
        EXPECT_NE(dm->Messages.find("); " + expected + "; " + summary), std::string::npos) << dm->Messages;
        EXPECT_EQ(CountOf(dm->ResultCodes, "E;-1"), 3);
      } else {
        EXPECT_EQ(dm->Messages, expected + "; " + summary);
      }
      EXPECT_NE(LogPage(queue).find(expected + "; "), std::string::npos) << LogPage(queue);
    }
  }
}

// Edition 9 links the run log's footer image to the profile's WEBPAGE;
// edition 7 has no such setting and always gives its fixed link.
TEST_F(BatchEditionTest, TheRunLogsFooterLinkOfEachEdition) {
  std::string profile = install.DefaultProfile();
  const std::string section = "[BATCH Setting]\n";
  profile.insert(profile.find(section) + section.size(), "WEBPAGE= http://erp.example/batch \n");
  install.WriteProfile(profile);
  const auto anchor = [](const std::string& link) {
    return std::string("<A HREF=\"") + link + "\"><IMG SRC=\"logos64.gif\" ALT=\"" + kRunLogImageAltText +
           "\" border=0></A>\r\n";
  };
  TTestBatch edition9;
  Walk(edition9);
  edition9.RunBatch(RunParams("W9"));
  EXPECT_EQ(edition9.GetWebPage(), "http://erp.example/batch");
  EXPECT_NE(LogPage("W9").find(anchor("http://erp.example/batch")), std::string::npos) << LogPage("W9");

  TEdition7TestBatch edition7;
  Walk(edition7);
  edition7.RunBatch(RunParams("W7"));
  EXPECT_EQ(edition7.GetWebPage(), kEdition7WebPage);
  EXPECT_NE(LogPage("W7").find(anchor(kEdition7WebPage)), std::string::npos) << LogPage("W7");
  EXPECT_EQ(LogPage("W7").find("erp.example"), std::string::npos);
}

// The run makes its progress window in the data module's edition, so that
// an edition 7 window doubles no glyphs.
TEST_F(BatchEditionTest, TheProgressWindowIsMadeInTheDataModulesEdition) {
  TTestBatch edition9;
  TEdition7TestBatch edition7;
  for (TTestBatch* dm : {static_cast<TTestBatch*>(&edition9), static_cast<TTestBatch*>(&edition7)}) {
    SCOPED_TRACE(dm == &edition7 ? "edition 7" : "edition 9");
    Walk(*dm);
    std::optional<BatchEdition> seen;
    dm->onBatchStart = [&seen](TTestBatch& b) {
      if (b.StatusForm != nullptr) seen = b.StatusForm->FormEdition();
    };
    dm->RunBatch(RunParams(dm == &edition7 ? "P7" : "P9"));
    ASSERT_TRUE(seen.has_value()) << "the run had a progress window";
    EXPECT_EQ(*seen, dm->Edition());
  }
}

}  // namespace
