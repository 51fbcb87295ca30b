// The tally service stand-in, reached as a batch reaches it: created by
// ProgID, the company database found through the registry and the server
// profile, settings rows in a real company database.
#include "framework/TallyService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/HobrinGenerator.h"
#include "fixtures/ScopedRegistry.h"
#include "fixtures/TestCompanyDb.h"
#include "fixtures/TestPaths.h"
#include "framework/BackEndServices.h"

using namespace mcost;

namespace fs = std::filesystem;

namespace {

std::string RegistryKey(const std::string& values) {
  return "[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\n" + values;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class TallyServiceTest : public ::testing::Test {
 protected:
  TestCompanyDb db{"tally-db"};
  std::string serverDir = MakeTestDir("tally-server");
  ScopedRegistry registry{RegistryKey("ServerPath=" + serverDir + "\n"), "tally-registry"};
  Variant tally = CreateBackEndService("TallyS.Class1");

  void SetUp() override { WriteProfile(ProfileNaming(db.Path())); }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(serverDir, ec);
  }

  std::string ProfileFile() const { return serverDir + "/TressimerS.ini"; }
  static std::string ProfileNaming(const std::string& database, const std::string& password = "") {
    return "[DBE Setting]\nMainUserName=sa\nXXXXXX=" + ScramblePassword(password) +
           "\nMainDBName=CO01\nMainServerName=" + database + "\n";
  }
  void WriteProfile(const std::string& text) const {
    std::ofstream(ProfileFile(), std::ios::binary | std::ios::trunc) << text;
  }

  void Setting(const std::string& company, const std::string& name, const Variant& value) {
    db.Insert("SYSSETTING", {{"SS001", company}, {"SS002", name}, {"SS003", value}, {"COMPANY", company}});
  }

  Variant GetSysInfo(const std::string& company) { return InvokeMethod(tally, "GetSysInfo", {Variant(company)}); }

  std::string ErrorOf(const std::string& method, std::vector<Variant> args) {
    try {
      InvokeMethod(tally, method, std::move(args));
    } catch (const EOleError& e) {
      return e.what();
    }
    ADD_FAILURE() << method << " raised nothing";
    return std::string();
  }
};

// Row 0 the names, row 1 the values, one column per setting.
void ExpectSettings(const Variant& answer, const std::vector<std::pair<std::string, std::string>>& expected) {
  ASSERT_TRUE(answer.IsArray());
  ASSERT_EQ(answer.DimCount(), 2);
  EXPECT_EQ(answer.LowBound(1), 0);
  EXPECT_EQ(answer.HighBound(1), 1);
  EXPECT_EQ(answer.LowBound(2), 0);
  ASSERT_EQ(answer.HighBound(2), static_cast<int>(expected.size()) - 1);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(answer.At(0, static_cast<int>(i)), Variant(expected[i].first));
    EXPECT_EQ(answer.At(1, static_cast<int>(i)), Variant(expected[i].second));
  }
}

TEST_F(TallyServiceTest, GetSysInfoAnswersTheSettingsOfTheCompany) {
  Setting("C01", "SYS014", "2");
  Setting("C01", "SYS011", "202612");
  Setting("C01", "sys003", "RMB");
  Setting("C02", "SYS014", "3");
  Setting("C02", "SYS011", "202501");

  ExpectSettings(GetSysInfo("C01"), {{"SYS011", "202612"}, {"SYS014", "2"}, {"sys003", "RMB"}});
  ExpectSettings(GetSysInfo("C02"), {{"SYS011", "202501"}, {"SYS014", "3"}});
}

TEST_F(TallyServiceTest, ValuesComeBackAsTexts) {
  Setting("C01", "SYS162", Variant::Null());
  Setting("C01", "SYS170", "");
  Setting("C01", "SYS171", "人民币 本位币");
  Setting("C01", "SYS172", "a;b=\"c\"");
  ExpectSettings(GetSysInfo("C01"),
                 {{"SYS162", ""}, {"SYS170", ""}, {"SYS171", "人民币 本位币"}, {"SYS172", "a;b=\"c\""}});
}

TEST_F(TallyServiceTest, ACompanyWithoutSettingsGetsAnEmptyAnswer) {
  Setting("C01", "SYS014", "2");
  for (const char* company : {"C02", "c01", ""}) {  // company ids are codes: letter case counts
    SCOPED_TRACE(company);
    const Variant answer = GetSysInfo(company);
    EXPECT_TRUE(answer.IsEmpty()) << VarTypeName(answer.Type());
  }
}

TEST_F(TallyServiceTest, EachCallReadsTheProfileAndTheDatabaseAfresh) {
  Setting("C01", "SYS014", "2");
  ExpectSettings(GetSysInfo("C01"), {{"SYS014", "2"}});

  db.Exec("UPDATE SYSSETTING SET SS003 = '3' WHERE SS001 = 'C01'");
  ExpectSettings(GetSysInfo("C01"), {{"SYS014", "3"}});

  TestCompanyDb other("tally-other-db");
  other.Insert("SYSSETTING", {{"SS001", "C01"}, {"SS002", "SYS014"}, {"SS003", "1"}});
  WriteProfile(ProfileNaming(other.Path()));
  ExpectSettings(GetSysInfo("C01"), {{"SYS014", "1"}});
}

TEST_F(TallyServiceTest, APasswordOfAnyTextStillOpensTheNamedDatabase) {
  // Written into the connection string as they stand, these would end the
  // password's entry early or open a quote that never closes.
  Setting("C01", "SYS014", "2");
  for (const std::string password : {"p\"w;rd", "\"pw", "a;b=c", " pw "}) {
    SCOPED_TRACE(password);
    WriteProfile(ProfileNaming(db.Path(), password));
    ExpectSettings(GetSysInfo("C01"), {{"SYS014", "2"}});
  }
}

TEST_F(TallyServiceTest, GetSysInfoFailuresSayWhatIsMissing) {
  struct Case {
    const char* why;
    std::string registry;  // empty: keep the fixture's
    std::string profile;   // empty: no profile file
    std::string says;
  };
  const std::string missingDb = serverDir + "/no-such-company.db";
  const Case cases[] = {
      {"no registry key", "; no keys\n", ProfileNaming(db.Path()), "E;000015"},
      {"no server path", RegistryKey("ClientPath=" + serverDir + "\n"), ProfileNaming(db.Path()),
       "gives no ServerPath"},
      {"no profile file", "", "", ProfileFile() + " does not exist"},
      {"no database named", "", "[DBE Setting]\nMainUserName=sa\n", "MainServerName is empty"},
      {"no database file", "", ProfileNaming(missingDb), missingDb},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    registry.Rewrite(c.registry.empty() ? RegistryKey("ServerPath=" + serverDir + "\n") : c.registry);
    std::error_code ec;
    fs::remove(ProfileFile(), ec);
    if (!c.profile.empty()) WriteProfile(c.profile);
    const std::string message = ErrorOf("GetSysInfo", {Variant("C01")});
    EXPECT_EQ(message.rfind("TallyS.Class1.GetSysInfo: ", 0), 0u) << message;
    EXPECT_TRUE(Contains(message, c.says)) << message;
  }
}

TEST_F(TallyServiceTest, ADatabaseWithoutTheSettingsTableIsAFailureNamingIt) {
  db.Exec("DROP TABLE SYSSETTING");
  const std::string message = ErrorOf("GetSysInfo", {Variant("C01")});
  EXPECT_TRUE(Contains(message, "company 'C01'")) << message;
  EXPECT_TRUE(Contains(message, "SYSSETTING")) << message;
}

TEST_F(TallyServiceTest, TheConnectionPasswordNeverShowsInAFailure) {
  WriteProfile(ProfileNaming(serverDir + "/missing.db", "Zq7;Secret9"));
  const std::string message = ErrorOf("GetSysInfo", {Variant("C01")});
  EXPECT_FALSE(Contains(message, "Zq7")) << message;
  EXPECT_FALSE(Contains(message, "Secret9")) << message;
}

TEST_F(TallyServiceTest, GetTallyDispatchesByName) {
  struct Case {
    const char* name;
    Variant answer;
  };
  const Case cases[] = {
      {"GetUDFTimes", Variant("")},
      {"getudftimes", Variant("")},
      {"DoUpdateUDFFields", Variant(true)},
      {"DOUPDATEUDFFIELDS", Variant(true)},
  };
  const Variant context = Variant::ArrayOf({Variant("C01"), Variant("CO01")});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InvokeMethod(tally, "GetTally", {Variant(c.name), Variant::ArrayOf({Variant("MCOST7")}), context}),
              c.answer);
  }
  for (const char* name : {"GetSysInfo", "GetTally", "", "GetUDFTime"}) {
    SCOPED_TRACE(name);
    const std::string message = ErrorOf("GetTally", {Variant(name), Variant::ArrayOf({Variant("MCOST7")}), context});
    EXPECT_TRUE(Contains(message, std::string("unknown tally request \"") + name + "\"")) << message;
  }
}

TEST_F(TallyServiceTest, MethodsAnswerWhateverTheirLetterCase) {
  Setting("C01", "SYS014", "2");
  ExpectSettings(InvokeMethod(tally, "getsysinfo", {Variant("C01")}), {{"SYS014", "2"}});
  EXPECT_EQ(InvokeMethod(tally, "GETUDFTIMES", {Variant("MCOST7")}), Variant(""));
  EXPECT_EQ(InvokeMethod(tally, "doUpdateUdfFields", {Variant::ArrayOf({Variant("token")})}), Variant(true));
}

TEST_F(TallyServiceTest, TheUserDefinedFieldRequestsNeedNoProfile) {
  registry.Rewrite("; no keys\n");
  EXPECT_EQ(InvokeMethod(tally, "GetUDFTimes", {Variant("MCOST7")}), Variant(""));
  EXPECT_EQ(InvokeMethod(tally, "GetTally",
                         {Variant("DoUpdateUDFFields"), Variant::ArrayOf({Variant("token")}),
                          Variant::ArrayOf({Variant("C01"), Variant("")})}),
            Variant(true));
}

TEST_F(TallyServiceTest, BadCallsRaiseNamingTheMethod) {
  struct Case {
    const char* method;
    std::vector<Variant> args;
    const char* message;
  };
  const Case cases[] = {
      {"GetSysInfo", {}, "TallyS.Class1.GetSysInfo: takes 1 argument, got 0"},
      {"GetSysInfo", {Variant("C01"), Variant("C02")}, "TallyS.Class1.GetSysInfo: takes 1 argument, got 2"},
      {"GetTally", {Variant("GetUDFTimes"), Variant()}, "TallyS.Class1.GetTally: takes 3 arguments, got 2"},
      {"GetUDFTimes", {}, "TallyS.Class1.GetUDFTimes: takes 1 argument, got 0"},
      {"GetSysSetting", {Variant("SYS014")}, "TallyS.Class1: unknown method \"GetSysSetting\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    EXPECT_EQ(ErrorOf(c.method, c.args), c.message);
  }
  const std::string message = ErrorOf("GetSysInfo", {Variant::ArrayOf({Variant("C01")})});
  EXPECT_TRUE(Contains(message, "argument 1 (company id) is no text")) << message;
}

}  // namespace
