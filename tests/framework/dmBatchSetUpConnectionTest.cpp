// The connection set-up of TdmBatch from the registry and the server profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/HobrinGenerator.h"
#include "framework/TdmBatch.h"
#include "platform/DatabaseError.h"
#include "tests/framework/BatchTestSetup.h"

using namespace mcost;

namespace {

// The installation is declared before the data module, so registry and profile exist first and
// outlive the connection. Unlike a fixture that connects at once, this one leaves SetCompanyID to
// each test, which can spoil the set-up beforehand.
class SetUpConnection : public ::testing::Test {
 protected:
  // The profile with [DBE Setting] lines and a [BATCH Setting] BATCHPath line
  // (none when batchPath is null).
  std::string Profile(const std::string& dbeLines, const char* batchPath) const {
    // The DBE lines must end with a line break, since the next section header is appended directly
    // after them.
    std::string text = "[DBE Setting]\n" + dbeLines;
    if (batchPath != nullptr) text += "[BATCH Setting]\nBATCHPath=" + std::string(batchPath) + "\n";
    return text;
  }
  std::string DbLines(const std::string& dbType = "MSSQL") const {
    // The server name carries the path of the database file, which is what the connection opens.
    return "MainDBName=CO01\nMainDBType=" + dbType + "\nMainServerName=" + install.DbPath() + "\n";
  }

  TestInstallation install{"setup"};
  TdmBatch dm;
};

TEST_F(SetUpConnection, OpensTheCompanyDatabaseOfTheProfile) {
  install.Db().Insert("MSGCHT", {{"TYPE", "B"}, {"ID", "1"}, {"MSG", "hello"}});
  // The trailing blank is deliberate: the company is still found, but the field keeps the text
  // exactly as it was passed.
  dm.SetCompanyID("C01 ");
  EXPECT_EQ(dm.CompanyID, "C01 ") << "kept as given";
  EXPECT_TRUE(dm.Messages.empty()) << dm.Messages;
  ASSERT_TRUE(dm.dbBatch->Connected());

  ASSERT_EQ(dm.qryMsg->SQL().Count(), 2);
  EXPECT_EQ(dm.qryMsg->SQL()[0], " Select TYPE as IDTYPE, ID as IDCODE, MSG as MSG from MSGCHT");
  EXPECT_EQ(dm.qryMsg->SQL()[1], " WHERE TYPE=:IDType and ID=:IDCode");
  // The message query is prepared during set-up, so later lookups only have to fill in IDType and
  // IDCode.
  EXPECT_TRUE(dm.qryMsg->Prepared());
  EXPECT_EQ(dm.DBDialect, 0);
  EXPECT_EQ(dm.OwnerName, "");
  EXPECT_EQ(dm.WorkDLLPaths, std::vector<std::string>{install.ServerDir() + "/pkg/"});
  EXPECT_EQ(dm.LogDir, install.LogDirSetting() + "/");
  EXPECT_EQ(dm.ServerProfileFile, install.ProfileFile());

  // It is the database of the profile.
  dm.qryMain->SQL().Add("SELECT MSG FROM MSGCHT WHERE TYPE='B'");
  // Reading back the row inserted above proves that the connection leads to this very file and not
  // merely to some open database.
  dm.qryMain->Open();
  EXPECT_EQ(dm.qryMain->FieldByName("MSG").AsString(), "hello");
}

TEST_F(SetUpConnection, TakesTheDialectByteFromTheProfile) {
  const struct {
    const char* type;
    int dialect;
  } cases[] = {{"MSSQL", 0}, {"ORACLE", 1}, {"oracle", 1}, {"DB2", 2}, {"", 0}, {"Sybase", 0}};
  // One data module goes through all the types in turn. Going from DB2 with 2 to an empty type
  // with 0 shows that the dialect is set anew each time, and that an unknown type such as Sybase
  // counts as 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    install.WriteProfile(Profile(DbLines(c.type), "/tmp/logs"));
    dm.SetCompanyID("C01");
    EXPECT_EQ(dm.DBDialect, c.dialect);
    // The message table is read without an owner prefix in every dialect.
    EXPECT_EQ(dm.qryMsg->SQL()[0], " Select TYPE as IDTYPE, ID as IDCODE, MSG as MSG from MSGCHT");
    EXPECT_TRUE(dm.dbBatch->Connected());
  }
}

TEST_F(SetUpConnection, ReadsTheLogDirectoryWithATrailingSlash) {
  const struct {
    const char* name;
    const char* batchPath;  // null: no key
    std::string logDir;
  } cases[] = {
      {"slash added", "/srv/logs", "/srv/logs/"},
      {"slash kept", "/srv/logs/", "/srv/logs/"},
      {"trimmed", "  /srv/logs  ", "/srv/logs/"},
      {"Windows separators", "\\srv\\logs\\", "/srv/logs/"},
      {"empty value", "", ""},
      {"no key", nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    install.WriteProfile(Profile(DbLines(), c.batchPath));
    // A value from an earlier run is planted first. For an empty or absent path the result must be
    // empty, so the old directory has to be cleared and not just left alone.
    dm.LogDir = "/earlier/";
    dm.SetCompanyID("C01");
    EXPECT_EQ(dm.LogDir, c.logDir);
  }
}

TEST_F(SetUpConnection, AMissingRegistryKeyLeavesNoConnection) {
  install.RemoveRegistryKey();
  // Old plug-in folders must not survive a failed set-up, or a later load would search the folders
  // of another installation.
  dm.WorkDLLPaths = {"/earlier/"};
  dm.SetCompanyID("C01");
  EXPECT_FALSE(dm.dbBatch->Connected());
  EXPECT_EQ(dm.ResultCodes, "E;-1; ");
  EXPECT_NE(dm.Messages.find("E;000015"), std::string::npos) << dm.Messages;
  EXPECT_NE(dm.Messages.find("No database connection"), std::string::npos) << dm.Messages;
  EXPECT_TRUE(dm.WorkDLLPaths.empty());
  EXPECT_EQ(dm.LogDir, "");
}

TEST_F(SetUpConnection, ARegistryKeyWithoutServerPathLeavesNoConnection) {
  // The key exists but holds only ClientPath, so the failure comes from the missing value; the
  // message has to name it.
  install.Registry().Rewrite("[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\nClientPath=/nowhere\n");
  dm.SetCompanyID("C01");
  EXPECT_FALSE(dm.dbBatch->Connected());
  EXPECT_NE(dm.Messages.find("ServerPath"), std::string::npos) << dm.Messages;
  EXPECT_EQ(dm.LogDir, "");
}

// A run whose profile cannot be read must not go on against the database of
// the run before.
TEST_F(SetUpConnection, AFailedSetUpClosesThePreviousConnection) {
  const struct {
    const char* name;
    void (*spoil)(const TestInstallation&);
  } cases[] = {
      {"registry key gone", [](const TestInstallation& i) { i.RemoveRegistryKey(); }},
      {"database file gone",
       [](const TestInstallation& i) {
         i.WriteProfile("[DBE Setting]\nMainServerName=" + i.ServerDir() + "/missing.db\n");
       }},
      {"no database named", [](const TestInstallation& i) { i.WriteProfile("[DBE Setting]\nMainDBName=CO01\n"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case damages its installation, so each gets its own, together with a new data module.
    TestInstallation fresh{"setup-prev"};
    TdmBatch batch;
    batch.SetCompanyID("C01");
    ASSERT_TRUE(batch.dbBatch->Connected()) << batch.Messages;
    batch.qryMain->SQL().Add("SELECT COUNT(*) AS N FROM MSGCHT");
    // An open query gives the failed set-up something to close; it must not go on serving rows of
    // the earlier database.
    batch.qryMain->Open();

    c.spoil(fresh);
    batch.AddError("");
    batch.SetCompanyID("C01");
    EXPECT_FALSE(batch.dbBatch->Connected());
    EXPECT_FALSE(batch.qryMain->Active());
    EXPECT_EQ(batch.dbBatch->ConnectionStringUtf8(), "") << "nothing can reopen the earlier database";
    // Opening the query again must raise an error and not quietly reconnect.
    EXPECT_THROW(batch.qryMain->Open(), EDatabaseError);
    EXPECT_EQ(batch.ResultCodes, "E;-1; ");
    EXPECT_NE(batch.Messages.find("No database connection"), std::string::npos) << batch.Messages;
  }
}

TEST_F(SetUpConnection, AFailedConnectionNeverShowsThePassword) {
  // The semicolon also separates the parts of a connection string. Looking for "Secr3t", the piece
  // before it, catches the password whole as well as cut off at that point.
  const std::string password = "Secr3t;Pwd";
  install.WriteProfile("[DBE Setting]\nMainUserName=batchuser\nXXXXXX=" + ScramblePassword(password) +
                       "\nMainServerName=" + install.ServerDir() + "/missing.db\n[BATCH Setting]\nBATCHPath=/srv/l\n");
  dm.SetCompanyID("C01");
  EXPECT_FALSE(dm.dbBatch->Connected());
  EXPECT_NE(dm.Messages.find("missing.db"), std::string::npos) << "names the database: " << dm.Messages;
  EXPECT_NE(dm.Messages.find(install.ProfileFile()), std::string::npos) << "names the profile: " << dm.Messages;
  EXPECT_EQ(dm.Messages.find("Secr3t"), std::string::npos) << dm.Messages;
  // The scrambled form counts as a secret too, as it stands in the profile that the message names.
  EXPECT_EQ(dm.Messages.find(ScramblePassword(password)), std::string::npos) << dm.Messages;
  EXPECT_EQ(dm.Messages.find("Password="), std::string::npos) << dm.Messages;
  // What does not need the connection is still set up.
  EXPECT_EQ(dm.LogDir, "/srv/l/");
}

TEST_F(SetUpConnection, TheNextRunConnectsAgainOnceTheProfileIsRight) {
  install.RemoveRegistryKey();
  dm.SetCompanyID("C01");
  ASSERT_FALSE(dm.dbBatch->Connected());
  // The key is written again with the right ServerPath. The same data module then connects, so a
  // failed set-up leaves no state that blocks the next one.
  install.Registry().Rewrite("[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\nServerPath=" + install.ServerDir() +
                             "\n");
  dm.SetCompanyID("C01");
  EXPECT_TRUE(dm.dbBatch->Connected());
}

}  // namespace
