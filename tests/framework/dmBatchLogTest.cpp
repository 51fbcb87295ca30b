// The HTML run log of TdmBatch: the data module's identifiers, log flag and
// log directory reach the page and its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/TdmBatch.h"
#include "tests/framework/BatchTestSetup.h"

using namespace mcost;

namespace fs = std::filesystem;

namespace {

// Drives a TdmBatch by hand, without a batch run, and reads back the HTML page that its run log
// saves. The constructor sets the identifiers and switches the log on; a test then writes the
// header, adds lines and saves, in that order. The page lies in the profile's log directory, and
// its name joins the queue id and LogName, here Q001 and X.
class BatchLog : public ::testing::Test {
 protected:
  BatchLog() {
    dm.SetCompanyID("C01");
    dm.SetQueueID("Q001");
    dm.LogName = "X";
    dm.UserID = "U1";
    dm.SetBatchID("MCOST7");
    dm.RunLog.SetEnabled(true);
  }
  std::string LogFile() const { return install.LogDirSetting() + "/Q001X.htm"; }

  TestInstallation install{"batchlog"};
  TdmBatch dm;
};

TEST_F(BatchLog, WritesThePageOfTheRunToTheLogDirectory) {
  dm.AddLogLine("before the header: not on the page");
  dm.WriteLogHeader();
  dm.AddLogLine("Commit !!");
  ASSERT_TRUE(dm.SaveLog()) << dm.RunLog.LastError();
  const std::string page = ReadTextFile(LogFile());
  EXPECT_NE(page.find("LogFile of MCOST7 User :U1 DateTime: "), std::string::npos) << page;
  EXPECT_NE(page.find("\r\nCommit !!\r\n"), std::string::npos) << page;
  EXPECT_EQ(page.find("before the header"), std::string::npos);
  EXPECT_FALSE(dm.RunLog.Started()) << "the save ends the log";
}

TEST_F(BatchLog, TheFooterLinksTheProfilesWebPage) {
  install.WriteProfile("[DBE Setting]\nMainServerName=" + install.DbPath() + "\n[BATCH Setting]\nBATCHPath=" +
                       install.LogDirSetting() + "\nWEBPAGE= http://intranet/batch \n");
  // The constructor set the company under the default profile; setting it again makes the
  // rewritten one count. The blanks around the WEBPAGE value are not part of the answer.
  dm.SetCompanyID("C01");
  EXPECT_EQ(dm.GetWebPage(), "http://intranet/batch");
  dm.WriteLogHeader();
  ASSERT_TRUE(dm.SaveLog());
  EXPECT_NE(ReadTextFile(LogFile()).find("<A HREF=\"http://intranet/batch\">"), std::string::npos);
}

TEST_F(BatchLog, NothingIsWrittenWhileTheLogIsOffOrNotStarted) {
  dm.RunLog.SetEnabled(false);
  dm.WriteLogHeader();
  dm.AddLogLine("x");
  // SaveLog also answers true when there is nothing to save, so only the file test shows that no
  // page was written.
  EXPECT_TRUE(dm.SaveLog());
  EXPECT_FALSE(fs::exists(LogFile()));

  dm.RunLog.SetEnabled(true);  // on, but no header written since
  EXPECT_TRUE(dm.SaveLog());
  EXPECT_FALSE(fs::exists(LogFile()));
}

TEST_F(BatchLog, AProfileWithoutLogDirectoryCannotSave) {
  install.WriteProfile("[DBE Setting]\nMainServerName=" + install.DbPath() + "\n");
  dm.SetCompanyID("C01");
  ASSERT_EQ(dm.LogDir, "");
  dm.WriteLogHeader();
  EXPECT_FALSE(dm.SaveLog());
}

}  // namespace
