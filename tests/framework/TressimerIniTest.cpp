#include "common/TressimerIni.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/HobrinGenerator.h"
#include "fixtures/ScopedEnvironment.h"
#include "fixtures/ScopedRegistry.h"
#include "fixtures/TestPaths.h"
#include "platform/OleDate.h"
#include "platform/SystemInfo.h"

using namespace mcost;

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

std::string RegistryKey(const std::string& values) {
  return "[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\n" + values;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A scratch installation: the registry names its folder as both the client
// and the server path; the system code page is 65001 unless a test plays
// another one.
class TressimerIniTest : public ::testing::Test {
 protected:
  std::string base = MakeTestDir("tressimer") + "/";
  ScopedEnvironment codePage{kSystemCodePageVariable, nullptr};
  std::optional<ScopedRegistry> registry;

  void SetUp() override { UseRegistry("ClientPath=" + base + "\nServerPath=" + base + "\n"); }

  void UseRegistry(const std::string& values) {
    registry.reset();
    registry.emplace(RegistryKey(values));
  }

  // Writes a file below the base path (folders made as needed).
  void Write(const std::string& relative, const std::string& text) const {
    const fs::path path = fs::path(base) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  void WriteServer(const std::string& text) const { Write("TressimerS.ini", text); }
  void WriteClient(const std::string& text) const { Write("TressimerC.ini", text); }
};

// The fields both readers keep at their initial values when the load ends early.
void ExpectInitialFields(const TTressimerIni& ini, const std::string& uiCodePage) {
  EXPECT_EQ(ini.ProfileDir, "");
  EXPECT_EQ(ini.ProfileName, "Default");
  EXPECT_EQ(ini.SysCodePage, uiCodePage);
  EXPECT_EQ(ini.UICodePage, uiCodePage);
  EXPECT_EQ(ini.DBCodePage, "936");
  EXPECT_EQ(ini.UIConvertKind, 0);
  EXPECT_EQ(ini.DBConvertKind, 0);
  EXPECT_FALSE(ini.SupportCallBack);
  EXPECT_EQ(ini.ProfileFileName, "");
  EXPECT_TRUE(ini.WorkDLLPaths.empty());
  EXPECT_EQ(ini.ProductVersion, "");
}

TEST_F(TressimerIniTest, MissingRegistryKeyIsErrorE000015) {
  WriteServer("[CodePage]\nUICodePage=950\n");
  WriteClient("[CodePage]\nUICodePage=950\n");
  const std::string registries[] = {"", "[HKEY_LOCAL_MACHINE\\Software\\KVN]\nServerPath=" + base + "\n",
                                    "[HKEY_CURRENT_USER\\Software\\KVN\\Tressimer]\nServerPath=" + base + "\n"};
  for (const std::string& text : registries) {
    SCOPED_TRACE(text);
    registry.reset();
    registry.emplace(text);
    const TTressimerIniS server;
    EXPECT_EQ(server.ErrorCode, "E;000015");
    EXPECT_EQ(server.BasePath, "");
    EXPECT_EQ(server.ProfileType, "0");
    ExpectInitialFields(server, "437");
    EXPECT_TRUE(server.Settings.IsEmpty());
    const TTressimerIniC client;
    EXPECT_EQ(client.ErrorCode, "E;000015");
    ExpectInitialFields(client, "437");
    EXPECT_TRUE(client.ServerList.IsEmpty());
  }
  registry.reset();
  registry.emplace(ScopedRegistry::Missing());
  EXPECT_EQ(TTressimerIniS().ErrorCode, "E;000015");
  EXPECT_EQ(TTressimerIniC().ErrorCode, "E;000015");
}

TEST_F(TressimerIniTest, EmptyBasePathEndsTheLoadWithoutError) {
  WriteServer("[CodePage]\nUICodePage=950\n");
  UseRegistry("ClientPath=\nProfileType=1\n");
  const TTressimerIniS server;
  EXPECT_EQ(server.ErrorCode, "");
  EXPECT_EQ(server.BasePath, "");
  EXPECT_EQ(server.ProfileType, "1");
  ExpectInitialFields(server, "437");
  const TTressimerIniC client;
  EXPECT_EQ(client.ErrorCode, "");
  ExpectInitialFields(client, "437");
}

TEST_F(TressimerIniTest, BasePathGetsATrailingSlash) {
  std::string bare = base;
  bare.pop_back();
  UseRegistry("ServerPath=" + bare + "\nClientPath=" + bare + "\n");
  WriteServer("[ProductVersion]\nVersion=9.0.1\n");
  const TTressimerIniS server;
  EXPECT_EQ(server.ErrorCode, "");
  EXPECT_EQ(server.BasePath, base);
  EXPECT_EQ(server.ProfileDir, base);
  EXPECT_EQ(server.ProfileFileName, base + "TressimerS.ini");
  EXPECT_EQ(server.ProfileType, "");  // missing in the registry: read as empty, a shared profile
  EXPECT_EQ(server.ProfileName, "Default");
  EXPECT_EQ(server.ProductVersion, "9.0.1");

  const TTressimerIniC client;  // no client profile: every default, no error
  EXPECT_EQ(client.ErrorCode, "");
  EXPECT_EQ(client.ProfileFileName, base + "TressimerC.ini");
  EXPECT_EQ(client.LangType, "ENG");
}

TEST_F(TressimerIniTest, PerUserProfileAndTheFallBackToTheSharedFile) {
  const std::string user = ProfileUserFolderName(CurrentUserName());
  ASSERT_FALSE(user.empty());
  UseRegistry("ServerPath=" + base + "\nClientPath=" + base + "\nProfileType=1\n");
  WriteServer("[ProductVersion]\nVersion=shared\n");
  WriteClient("[Client Components]\nLangType=CHS\n");

  // No per-user file: the shared one, but the profile name is the user's.
  {
    const TTressimerIniS server;
    EXPECT_EQ(server.ProfileName, user);
    EXPECT_EQ(server.ProfileDir, base);
    EXPECT_EQ(server.ProfileFileName, base + "TressimerS.ini");
    EXPECT_EQ(server.ProductVersion, "shared");
  }
  // A per-user folder without the file falls back too.
  fs::create_directories(fs::path(base) / "Profile" / user);
  EXPECT_EQ(TTressimerIniS().ProductVersion, "shared");

  Write("Profile/" + user + "/TressimerS.ini", "[ProductVersion]\nVersion=own\n");
  const TTressimerIniS server;
  EXPECT_EQ(server.ProfileName, user);
  EXPECT_EQ(server.ProfileDir, base + "Profile/" + user + "/");
  EXPECT_EQ(server.ProfileFileName, base + "Profile/" + user + "/TressimerS.ini");
  EXPECT_EQ(server.ProductVersion, "own");
  EXPECT_EQ(server.WorkDLLPaths, Lines{base + "S_PKG/"});  // relative to the base path, not the profile

  const TTressimerIniC client;  // still the shared client file
  EXPECT_EQ(client.ProfileDir, base);
  EXPECT_EQ(client.LangType, "CHS");

  // ProfileType "0" reads the shared file even when a per-user one exists.
  UseRegistry("ServerPath=" + base + "\nProfileType=0\n");
  EXPECT_EQ(TTressimerIniS().ProductVersion, "shared");
  EXPECT_EQ(TTressimerIniS().ProfileName, "Default");
}

TEST_F(TressimerIniTest, ProfileFilesAreFoundIgnoringLetterCase) {
  const std::string user = ProfileUserFolderName(CurrentUserName());
  UseRegistry("ServerPath=" + base + "\nClientPath=" + base + "\nProfileType=2\n");
  Write("tressimerc.ini", "[Client Components]\nLangType=CHT\n");
  Write("PROFILE/" + user + "/TRESSIMERS.INI", "[ProductVersion]\nVersion=upper\n");
  const TTressimerIniC client;
  EXPECT_EQ(client.ProfileFileName, base + "tressimerc.ini");
  EXPECT_EQ(client.LangType, "CHT");
  const TTressimerIniS server;
  EXPECT_EQ(server.ProfileFileName, base + "PROFILE/" + user + "/TRESSIMERS.INI");
  EXPECT_EQ(server.ProfileDir, base + "PROFILE/" + user + "/");
  EXPECT_EQ(server.ProductVersion, "upper");
}

TEST(ProfileUserFolderName, KeepsAtMost31Characters) {
  const std::string long32(32, 'u');
  EXPECT_EQ(ProfileUserFolderName(long32), std::string(31, 'u'));
  EXPECT_EQ(ProfileUserFolderName(std::string(31, 'u')), std::string(31, 'u'));
  EXPECT_EQ(ProfileUserFolderName("kim"), "kim");
  EXPECT_EQ(ProfileUserFolderName(""), "");
  std::string chinese;
  for (int i = 0; i < 32; ++i) chinese += "王";
  std::string expected;
  for (int i = 0; i < 31; ++i) expected += "王";
  EXPECT_EQ(ProfileUserFolderName(chinese), expected);  // characters, not bytes, and never cut inside one
}

TEST_F(TressimerIniTest, ServerListOfTheClientProfile) {
  struct Case {
    const char* lines;
    Lines hosts;
    int port;
  };
  const Case cases[] = {
      {"ComputerName=alpha;beta;\nServerPort=300\n", {"alpha", "beta"}, 300},
      {"ComputerName=alpha;beta\nServerPort=300\n", {"alpha", "beta"}, 300},
      {"ComputerName=  solo;  \n", {"solo"}, 211},
      {"ComputerName=\" a ; b \"\n", {"a ", " b"}, 211},   // hosts are not trimmed
      {"ComputerName=a;;b;;\n", {"a", "", "b", ""}, 211},  // only one trailing ';' goes
      {"ServerPort=abc\n", {"127.0.0.1"}, 211},            // no key: the loopback address
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    WriteClient(std::string("[Server Information]\n") + c.lines);
    const TTressimerIniC client;
    EXPECT_EQ(client.ErrorCode, "");
    ASSERT_TRUE(client.ServerList.IsArray());
    ASSERT_EQ(client.ServerList.DimCount(), 2);
    EXPECT_EQ(client.ServerList.LowBound(1), 0);
    EXPECT_EQ(client.ServerList.HighBound(1), 1);
    EXPECT_EQ(client.ServerList.LowBound(2), 0);
    ASSERT_EQ(client.ServerList.HighBound(2), static_cast<int>(c.hosts.size()) - 1);
    for (std::size_t j = 0; j < c.hosts.size(); ++j) {
      SCOPED_TRACE(j);
      EXPECT_EQ(client.ServerList.At(0, static_cast<int>(j)), Variant(c.hosts[j]));
      EXPECT_EQ(client.ServerList.At(1, static_cast<int>(j)), Variant(c.port));
    }
  }
}

TEST_F(TressimerIniTest, EmptyServerListIsErrorE000016) {
  const char* values[] = {";", "  ;  ", "", "\"\""};
  for (const char* value : values) {
    SCOPED_TRACE(std::string("ComputerName=") + value);
    WriteClient(std::string("[Server Information]\nComputerName=") + value +
                "\n[WorkDLLPath]\nP1=pkg\n[Client Components]\nLangType=CHS\n[CodePage]\nUICodePage=950\n");
    const TTressimerIniC client;
    EXPECT_EQ(client.ErrorCode, "E;000016");
    EXPECT_TRUE(client.ServerList.IsEmpty());
    EXPECT_EQ(client.LangType, "CHS");
    EXPECT_EQ(client.UIConvertKind, 2);
    // The work-DLL paths are still made paths, never left as "P1=pkg".
    EXPECT_EQ(client.WorkDLLPaths, Lines{base + "pkg/"});
  }
}

TEST_F(TressimerIniTest, WorkDllPathForms) {
  struct Case {
    const char* section;
    Lines expected;  // "~" stands for the base path
  };
  const Case cases[] = {
      {"P1=pkg\n", {"~pkg/"}},
      {"P1=pkg/\n", {"~pkg/"}},
      {"P1=/x\n", {"/x/"}},
      {"P1=/x/\n", {"/x/"}},
      {"P1=sub\\dir\n", {"~sub/dir/"}},  // Windows separators
      {"P1=sub\\dir\\\n", {"~sub/dir/"}},
      {"P1=\\x\n", {"/x/"}},  // a leading separator is absolute here
      {"P1=\n", {"~"}},       // an empty value is the base path, not the root
      {"Z=last\nA=first\nM=/abs/mid\n", {"~last/", "~first/", "/abs/mid/"}},  // section order
  };
  auto expand = [&](Lines lines) {
    for (std::string& line : lines) {
      if (line.front() == '~') line = base + line.substr(1);
    }
    return lines;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    const std::string text = std::string("[WorkDLLPath]\n") + c.section;
    WriteServer(text);
    WriteClient(text);
    EXPECT_EQ(TTressimerIniS().WorkDLLPaths, expand(c.expected));
    EXPECT_EQ(TTressimerIniC().WorkDLLPaths, expand(c.expected));
  }
  const char* noLines[] = {"[Other]\nP1=pkg\n", "[WorkDLLPath]\n; only a comment\n", ""};
  for (const char* text : noLines) {
    SCOPED_TRACE(std::string("no lines: ") + text);
    WriteServer(text);
    WriteClient(text);
    EXPECT_EQ(TTressimerIniS().WorkDLLPaths, Lines{base + "S_PKG/"});
    EXPECT_EQ(TTressimerIniC().WorkDLLPaths, Lines{base + "C_PKG/"});
  }
}

TEST(MakeAbsolutePath, KeepsAbsolutePathsAndPrefixesOthers) {
  struct Case {
    const char* path;
    const char* base;
    const char* expected;
  };
  const Case cases[] = {
      {"pkg/", "/app/", "/app/pkg/"},
      {"/x/", "/app/", "/x/"},
      {"\\x\\", "/app/", "/x/"},
      {"a\\b", "/app/", "/app/a/b"},
      {"pkg", "/app", "/app/pkg"},  // a separator between when the base lacks one
      {"pkg", "", "pkg"},
      {"", "/app/", "/app/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " on " + c.base);
    EXPECT_EQ(MakeAbsolutePath(c.path, c.base), c.expected);
  }
}

TEST_F(TressimerIniTest, DialectFromMainDbType) {
  struct Case {
    const char* line;
    int dialect;
  };
  const Case cases[] = {
      {"MainDBType=oracle\n", 1},  {"MainDBType=ORACLE\n", 1}, {"MainDBType=Oracle\n", 1},
      {"MainDBType=DB2\n", 2},     {"MainDBType=db2\n", 2},    {"MainDBType=MSSQL\n", 0},
      {"MainDBType=Oracle8\n", 0}, {"MainDBType=\n", 0},       {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WriteServer(std::string("[DBE Setting]\n") + c.line);
    EXPECT_EQ(TTressimerIniS().DBDialect, c.dialect);
  }
}

TEST_F(TressimerIniTest, CodePagesAndConversionKinds) {
  struct Case {
    const char* system;   // the played system code page; null: this system's own
    const char* profile;  // the [CodePage] lines
    const char *sys, *ui, *db;
    int uiKind, dbKind;
  };
  const Case cases[] = {
      {nullptr, "", "437", "437", "936", 0, 0},  // UTF-8: neither 936 nor 950
      {"1252", "", "437", "437", "936", 0, 0},
      {"936", "", "936", "936", "936", 0, 0},
      {"950", "", "950", "950", "936", 2, 2},
      {"1252", "UICodePage=950\n", "437", "950", "936", 2, 2},
      {"1252", "UICodePage=950\nDBCodePage=950\n", "437", "950", "950", 2, 0},
      {"1252", "UICodePage=936\nDBCodePage=950\n", "437", "936", "950", 0, 1},
      {"950", "UICodePage=936\n", "950", "936", "936", 4, 0},
      {"950", "UICodePage=936\nDBCodePage=950\n", "950", "936", "950", 4, 1},
      {"936", "UICodePage=437\nDBCodePage=950\n", "936", "437", "950", 0, 0},
      {"junk", "", "437", "437", "936", 0, 0},  // an unusable override is no override
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.system ? c.system : "own") + " / " + c.profile);
    codePage.Set(c.system);
    const std::string text = std::string("[CodePage]\n") + c.profile;
    WriteServer(text);
    WriteClient(text);
    const TTressimerIniS server;
    const TTressimerIniC client;
    for (const TTressimerIni* ini :
         {static_cast<const TTressimerIni*>(&server), static_cast<const TTressimerIni*>(&client)}) {
      EXPECT_EQ(ini->SysCodePage, c.sys);
      EXPECT_EQ(ini->UICodePage, c.ui);
      EXPECT_EQ(ini->DBCodePage, c.db);
      EXPECT_EQ(ini->UIConvertKind, c.uiKind);
      EXPECT_EQ(ini->DBConvertKind, c.dbKind);
    }
  }
  // Without the registry key the UI code page is still the system's.
  codePage.Set("950");
  registry.reset();
  registry.emplace(ScopedRegistry::Missing());
  EXPECT_EQ(TTressimerIniS().UICodePage, "950");
  EXPECT_EQ(TTressimerIniS().UIConvertKind, 0);  // kinds are not worked out when the load ends
}

TEST_F(TressimerIniTest, SupportCallBack) {
  struct Case {
    const char* value;
    bool on;
  };
  const Case cases[] = {{"1", true},  {"y", true},  {"Yes", true}, {"TRUE", true}, {"true", true},
                        {"0", false}, {"N", false}, {"2", false},  {"", false},    {"on", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    WriteServer(std::string("[DBPasswordCtrl]\nSupportCallBack=") + c.value +
                "\n[Server Information]\nSupportCallBack=" + (c.on ? "0" : "1") + "\n");
    WriteClient(std::string("[Server Information]\nSupportCallBack=") + c.value +
                "\n[DBPasswordCtrl]\nSupportCallBack=" + (c.on ? "0" : "1") + "\n");
    EXPECT_EQ(TTressimerIniS().SupportCallBack, c.on);
    EXPECT_EQ(TTressimerIniC().SupportCallBack, c.on);
  }
  WriteServer("");
  WriteClient("");
  EXPECT_FALSE(TTressimerIniS().SupportCallBack);
  EXPECT_FALSE(TTressimerIniC().SupportCallBack);
}

TEST_F(TressimerIniTest, ClientKeysAndTheirDefaults) {
  WriteClient("");
  const TTressimerIniC defaults;
  EXPECT_EQ(defaults.LangType, "ENG");
  EXPECT_EQ(defaults.ProductVersion, "");
  EXPECT_EQ(defaults.CreateGifBeforeSendQW, "Y");
  EXPECT_EQ(defaults.AutoCheckNewMsg, "1");
  EXPECT_EQ(defaults.CheckInterval, "1");
  EXPECT_EQ(defaults.PopupMsg, "1");
  EXPECT_EQ(defaults.LoginCheck, "0");

  WriteClient(
      "[client components]\nlangtype=CHT\n[ProductVersion]\nVersion=9.1\n[UserDefine]\nCreateGifBeforeSendQW=N\n"
      "[TaskMessageCenter Setting]\nAutoCheckNewMsg=0\nCheckInterval=15\nPopupMsg=0\nLoginCheck=1\n");
  const TTressimerIniC client;
  EXPECT_EQ(client.LangType, "CHT");
  EXPECT_EQ(client.ProductVersion, "9.1");
  EXPECT_EQ(client.CreateGifBeforeSendQW, "N");
  EXPECT_EQ(client.AutoCheckNewMsg, "0");
  EXPECT_EQ(client.CheckInterval, "15");
  EXPECT_EQ(client.PopupMsg, "0");
  EXPECT_EQ(client.LoginCheck, "1");
}

// One settings cell: where it comes from, its default, and a value written in
// the profile with what the reader makes of it.
struct SettingCell {
  int row, column;
  const char* section;
  const char* key;
  Variant byDefault;
  std::string written;
  Variant read;
};

std::vector<SettingCell> SettingCells() {
  const std::string main = ScramblePassword("M@in pass");
  return {
      {0, 0, "DBE Setting", "MainAlias", "Vemmet", "Alias1", "Alias1"},
      {0, 1, "DBE Setting", "MainUserName", "sa", "costing", "costing"},
      {0, 2, "DBE Setting", "XXXXXX", "", main, "M@in pass"},
      {0, 3, "DBE Setting", "MainDBType", "MSSQL", "ORACLE", "ORACLE"},
      {0, 4, "DBE Setting", "MainDBName", "", "COMP01", "COMP01"},
      {0, 5, "DBE Setting", "MainServerName", "", "/data/comp01.db", "/data/comp01.db"},
      {0, 6, "DBE Setting", "MainConnectionTimeOut", 300, "30", 30},
      {0, 7, "DBE Setting", "MainCommandTimeOut", 3000, "0x10", 16},
      {1, 0, "DBE Setting", "TempAlias", "VemmetTemp", "T", "T"},
      {1, 1, "DBE Setting", "TempUserName", "sa", "tmpuser", "tmpuser"},
      {1, 2, "DBE Setting", "TempPassword", "", ScramblePassword("t€mp"), "t€mp"},
      {1, 3, "DBE Setting", "TempDBType", "PARADOX", "SQLITE", "SQLITE"},
      {1, 4, "DBE Setting", "TempDBName", "", "TMPDB", "TMPDB"},
      {1, 5, "DBE Setting", "TempDriverName", "PostgreSQL", "SQLite3", "SQLite3"},
      {1, 6, "DBE Setting", "TempConnectionTimeOut", 300, "-5", -5},
      {1, 7, "DBE Setting", "TempCommandTimeOut", 3000, "77", 77},
      {2, 0, "DBPasswordCtrl", "ComputerName", "", "\"  host1  \"", "host1"},  // trimmed
      {2, 1, "DBPasswordCtrl", "ServerPort", 211, "4000", 4000},
      {2, 2, "DBPasswordCtrl", "ClientSocketPort", 1024, "2048", 2048},
      {2, 3, "DBE Setting", "DataBaseCodeOrder", "Chinese_Taiwan_Stroke_BIN", "Latin1_General_BIN",
       "Latin1_General_BIN"},
      {3, 0, "DBE Setting", "EctAlias", "EDIDATA", "EDI2", "EDI2"},
      {3, 1, "DBE Setting", "EctUserName", "sa", "edi", "edi"},
      {3, 2, "DBE Setting", "EctPassword", "", "A0", "A0"},  // as stored, not unscrambled
  };
}

void ExpectOnlyTheseCells(const Variant& settings, const std::vector<SettingCell>& cells, bool written) {
  ASSERT_TRUE(settings.IsArray());
  ASSERT_EQ(settings.DimCount(), 2);
  ASSERT_EQ(settings.LowBound(1), 0);
  ASSERT_EQ(settings.HighBound(1), 3);
  ASSERT_EQ(settings.LowBound(2), 0);
  ASSERT_EQ(settings.HighBound(2), 7);
  for (int row = 0; row <= 3; ++row) {
    for (int column = 0; column <= 7; ++column) {
      SCOPED_TRACE("cell (" + std::to_string(row) + "," + std::to_string(column) + ")");
      const SettingCell* cell = nullptr;
      for (const SettingCell& c : cells) {
        if (c.row == row && c.column == column) cell = &c;
      }
      if (!cell) {
        EXPECT_TRUE(settings.At(row, column).IsEmpty());
        continue;
      }
      SCOPED_TRACE(cell->key);
      const Variant& expected = written ? cell->read : cell->byDefault;
      EXPECT_EQ(settings.At(row, column), expected);  // same type: integers stay integers
      EXPECT_EQ(settings.At(row, column).Type(), expected.Type());
    }
  }
}

TEST_F(TressimerIniTest, SettingsArrayWithoutKeysHoldsTheDefaults) {
  WriteServer("[DBE Setting]\n[DBPasswordCtrl]\n");
  const TTressimerIniS server;
  EXPECT_EQ(server.ErrorCode, "");
  ExpectOnlyTheseCells(server.Settings, SettingCells(), false);
  EXPECT_EQ(server.DBDialect, 0);
  EXPECT_EQ(server.SystemControlAddress, "");
  EXPECT_EQ(server.OtherSystemControlAddress, "");
}

TEST_F(TressimerIniTest, SettingsArrayReadsEveryKey) {
  const std::vector<SettingCell> cells = SettingCells();
  std::string dbe = "[DBE Setting]\n";
  std::string ctrl = "[DBPasswordCtrl]\n";
  for (const SettingCell& cell : cells) {
    (std::string(cell.section) == "DBE Setting" ? dbe : ctrl) += std::string(cell.key) + "=" + cell.written + "\n";
  }
  WriteServer(ctrl + dbe);  // the settings of one section do not leak into the other
  const TTressimerIniS server;
  EXPECT_EQ(server.ErrorCode, "");
  ExpectOnlyTheseCells(server.Settings, cells, true);
  EXPECT_EQ(server.DBDialect, 1);
}

TEST_F(TressimerIniTest, IntegerSettingThatIsNoIntegerGivesTheDefault) {
  WriteServer(
      "[DBE Setting]\nMainConnectionTimeOut=soon\nMainCommandTimeOut=1.5\n"
      "[DBPasswordCtrl]\nServerPort=\n");
  const TTressimerIniS server;
  EXPECT_EQ(server.Settings.At(0, 6), Variant(300));
  EXPECT_EQ(server.Settings.At(0, 7), Variant(3000));
  EXPECT_EQ(server.Settings.At(2, 1), Variant(211));
}

TEST_F(TressimerIniTest, EmptyScrambledPasswordsReadAsEmpty) {
  WriteServer("[DBE Setting]\nXXXXXX=" + ScramblePassword("") + "\nTempPassword=\n");
  const TTressimerIniS server;
  EXPECT_EQ(server.Settings.At(0, 2), Variant(""));
  EXPECT_EQ(server.Settings.At(1, 2), Variant(""));
}

TEST_F(TressimerIniTest, BadScrambledPasswordIsReportedWithoutItsValue) {
  const std::string stored = ScramblePassword("Hunter2") + "QQ";
  WriteServer("[DBE Setting]\nTempPassword=" + stored + "\nXXXXXX=" + ScramblePassword("fine") + "\n");
  const std::string before = HobrinLogFileName(NowOleDate());
  const TTressimerIniS server;
  const std::string after = HobrinLogFileName(NowOleDate());
  EXPECT_EQ(server.Settings.At(1, 2), Variant(std::string(kPasswordErrorAnswer)));
  EXPECT_EQ(server.Settings.At(0, 2), Variant("fine"));

  ASSERT_EQ(fs::path(before).parent_path(), fs::path(base) / "Log");
  const std::string log = ReadFile(fs::exists(before) ? before : after);
  EXPECT_NE(log.find("Programer Message: 解析 Sa 时发生错误!"), std::string::npos) << log;
  EXPECT_NE(log.find("The value of TempPassword in [DBE Setting] of " + base + "TressimerS.ini"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("Hunter"), std::string::npos);
  EXPECT_EQ(log.find(stored.substr(0, 6)), std::string::npos);
}

TEST_F(TressimerIniTest, ControlAddressesFallBackToTheMainServer) {
  struct Case {
    const char* lines;
    const char* system;
    const char* other;
  };
  const Case cases[] = {
      {"", "srv-main", "srv-main"},
      {"SystemControlAddress=\nOtherSystemControlAddress=\"   \"\n", "srv-main", "srv-main"},
      {"SystemControlAddress=ctl1\n", "ctl1", "srv-main"},
      {"SystemControlAddress=ctl1\nOtherSystemControlAddress=ctl2\n", "ctl1", "ctl2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    WriteServer(std::string("[DBE Setting]\nMainServerName=srv-main\n") + c.lines);
    const TTressimerIniS server;
    EXPECT_EQ(server.SystemControlAddress, c.system);
    EXPECT_EQ(server.OtherSystemControlAddress, c.other);
  }
}

}  // namespace

// Edition 7 reads the same profiles less the message-centre settings of the
// client and the control addresses of the server; both editions' readers
// read the same files side by side.
TEST_F(TressimerIniTest, Edition7ReadersSkipTheMessageCentreAndTheControlAddresses) {
  WriteClient(
      "[Client Components]\nLangType=CHT\n[TaskMessageCenter Setting]\nAutoCheckNewMsg=0\nCheckInterval=15\n"
      "PopupMsg=0\nLoginCheck=1\n[WorkDLLPath]\nPkg=cpkg\n");
  WriteServer(
      "[DBE Setting]\nMainServerName=srv-main\nMainDBType=ORACLE\nSystemControlAddress=ctl1\n"
      "OtherSystemControlAddress=ctl2\n[WorkDLLPath]\nPkg=spkg\n");
  const TTressimerIniC client9;
  const TTressimerIniC client7(BatchEdition::Edition7);
  EXPECT_EQ(client9.CheckInterval, "15");
  EXPECT_EQ(client9.LoginCheck, "1");
  for (const std::string* field :
       {&client7.AutoCheckNewMsg, &client7.CheckInterval, &client7.PopupMsg, &client7.LoginCheck}) {
    EXPECT_EQ(*field, "");  // not even the defaults
  }
  const TTressimerIniS server9;
  const TTressimerIniS server7(BatchEdition::Edition7);
  EXPECT_EQ(server9.SystemControlAddress, "ctl1");
  EXPECT_EQ(server9.OtherSystemControlAddress, "ctl2");
  EXPECT_EQ(server7.SystemControlAddress, "");
  EXPECT_EQ(server7.OtherSystemControlAddress, "");

  // Everything else is read alike.
  EXPECT_EQ(client7.ErrorCode, client9.ErrorCode);
  EXPECT_EQ(client7.LangType, "CHT");
  EXPECT_EQ(client7.WorkDLLPaths, client9.WorkDLLPaths);
  EXPECT_EQ(client7.ServerList.At(0, 0), client9.ServerList.At(0, 0));
  EXPECT_EQ(server7.ErrorCode, "");
  EXPECT_EQ(server7.DBDialect, 1);
  EXPECT_EQ(server7.Settings.At(0, 5), Variant("srv-main"));
  EXPECT_EQ(server7.WorkDLLPaths, server9.WorkDLLPaths);
  EXPECT_EQ(server7.UICodePage, server9.UICodePage);

  // Without the keys edition 9 takes its defaults; edition 7 still nothing.
  WriteServer("[DBE Setting]\nMainServerName=srv-main\n");
  EXPECT_EQ(TTressimerIniS().SystemControlAddress, "srv-main");
  EXPECT_EQ(TTressimerIniS(BatchEdition::Edition7).SystemControlAddress, "");
}
