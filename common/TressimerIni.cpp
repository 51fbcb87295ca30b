/*
 * Loads the client and the server profile of a batch. Both constructors first call LocateProfile,
 * which takes the base folder from the registry and chooses the ini file; the keys are read only
 * when it answers true. ReadCommonKeys derives the conversion kinds from the code pages, using the
 * SysCodePage set by the base constructor, and ReadWorkDLLPaths resolves folders against BasePath,
 * so both depend on those earlier steps. What goes wrong on the way is left in ErrorCode and
 * LoadProblem rather than returned.
 */
#include "common/TressimerIni.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "common/HobrinGenerator.h"
#include "platform/AsciiText.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/SystemInfo.h"

namespace mcost::inline common {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDbeSetting = "DBE Setting";
constexpr const char* kPasswordCtrl = "DBPasswordCtrl";
constexpr const char* kLoopbackAddress = "127.0.0.1";

// An empty path stays empty, because a lone "/" would name the root folder.
std::string WithTrailingSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// The entry of folder named name, ignoring letter case when there is no entry
// of exactly that name; empty when there is none.
fs::path FindEntryIgnoringCase(const fs::path& folder, const std::string& name) {
  // Joining an empty name would give the folder itself, which exists and would pass for a match.
  if (name.empty()) return {};
  std::error_code error;
  // The exact spelling wins over entries that differ only in case. Without it the first match in
  // directory order is taken, and that order is unspecified.
  if (fs::exists(folder / name, error)) return folder / name;
  // The error_code forms end the loop instead of throwing, so a folder that is missing or cannot
  // be read has no entries.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (SameTextIgnoringCase(it->path().filename().string(), name)) return it->path();
  }
  return {};
}

bool IsRegularFile(const fs::path& path) {
  std::error_code error;
  return !path.empty() && fs::is_regular_file(path, error);
}

// The profile file named fileName in folder, ignoring letter case; empty when
// there is none.
fs::path FindProfileFile(const fs::path& folder, const std::string& fileName) {
  // With an empty folder the name would be looked up relative to the current directory.
  if (folder.empty()) return {};
  const fs::path file = FindEntryIgnoringCase(folder, fileName);
  return IsRegularFile(file) ? file : fs::path();
}

// Any other text, the empty one included, counts as off.
bool IsOn(const std::string& value) {
  const std::string upper = UpperAscii(value);
  return upper == "1" || upper == "Y" || upper == "YES" || upper == "TRUE";
}

}  // namespace

std::string ProfileUserFolderName(const std::string& userName) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < userName.size(); ++i) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so only the first byte of a character is
    // counted: of C3 A9 the C3 counts and the A9 does not.
    const bool lead = (static_cast<unsigned char>(userName[i]) & 0xC0) != 0x80;
    // The cut falls on the first byte of the character after the last one allowed, so no character
    // is split. The count goes up only on such bytes.
    if (lead && count++ == kProfileUserNameMax) return userName.substr(0, i);
  }
  return userName;
}

// Backslashes become "/" first, so that the test for an absolute path sees one kind of separator.
// "lib\a" with base "/srv" gives "/srv/lib/a", and an empty path gives the base with a trailing
// "/".
std::string MakeAbsolutePath(const std::string& path, const std::string& base) {
  std::string result = path;
  for (char& c : result) {
    if (c == '\\') c = '/';
  }
  if (!result.empty() && result.front() == '/') return result;
  if (base.empty()) return result;
  std::string joined = base;
  if (joined.back() != '/') joined += '/';
  joined += result;
  return joined;
}

TTressimerIni::TTressimerIni() : ProfileType("0"), ProfileName("Default"), DBCodePage("936") {
  const int system = SystemCodePage();
  // A system code page other than 936 and 950 is recorded as "437". UICodePage starts with the
  // same value and keeps it when no profile can be located.
  SysCodePage = system == 936 || system == 950 ? std::to_string(system) : "437";
  UICodePage = SysCodePage;
}

bool TTressimerIni::LocateProfile(const char* pathValue, const char* fileName) {
  TRegistry registry(HKEY_LOCAL_MACHINE);
  const std::string key = std::string(RegistryRootName(HKEY_LOCAL_MACHINE)) + "\\" + kTressimerRegistryKey;
  if (!registry.OpenKeyReadOnly(kTressimerRegistryKey)) {
    ErrorCode = kErrorNoRegistryKey;
    LoadProblem = "the registry key " + key + " cannot be opened: " + registry.LastProblem();
    return false;
  }
  BasePath = registry.ReadString(pathValue);
  // Replaces the "0" set by the constructor. The value may come back empty, which is handled below
  // like "0".
  ProfileType = registry.ReadString("ProfileType");
  registry.CloseKey();
  if (BasePath.empty()) {
    LoadProblem = "the registry key " + key + " in " + DescribeRegistryFile() + " gives no " + pathValue +
                  ", the folder of " + fileName;
    return false;
  }
  // The slash matters: file and folder names are appended to BasePath by plain concatenation
  // further on.
  BasePath = WithTrailingSlash(BasePath);

  fs::path found;
  // Type "0" or empty uses the profile in the base folder; any other type tries Profile/<user>
  // below it first.
  if (ProfileType.empty() || ProfileType == "0") {
    found = FindProfileFile(BasePath, fileName);
  } else {
    const std::string user = ProfileUserFolderName(CurrentUserName());
    ProfileName = user;
    const fs::path profiles = FindEntryIgnoringCase(BasePath, "Profile");
    // Without the test, an empty profiles path would make the user's folder be searched for in the
    // current directory.
    const fs::path userFolder = profiles.empty() ? fs::path() : FindEntryIgnoringCase(profiles, user);
    found = FindProfileFile(userFolder, fileName);
    if (found.empty()) found = FindProfileFile(BasePath, fileName);  // the shared profile
  }
  // A file that is not found is no failure here: its expected path is recorded and the answer is
  // still true, so the constructors go on to read from that path.
  if (found.empty()) {
    ProfileDir = BasePath;
    ProfileFileName = BasePath + fileName;
  } else {
    // Taken from the path that was found, so folder and file carry their spelling on disk, which
    // may differ in case from fileName.
    ProfileDir = WithTrailingSlash(found.parent_path().string());
    ProfileFileName = found.string();
  }
  return true;
}

void TTressimerIni::ReadCommonKeys(const TIniFile& ini, const char* callBackSection) {
  ProductVersion = ini.ReadString("ProductVersion", "Version", "");
  UICodePage = ini.ReadString("CodePage", "UICodePage", SysCodePage);
  DBCodePage = ini.ReadString("CodePage", "DBCodePage", "936");
  SupportCallBack = IsOn(ini.ReadString(callBackSection, "SupportCallBack", "0"));

  // The code pages are compared as texts, and the two kinds are set independently. UI "950" with
  // database "936" gives 2 and 2; UI "936" with system and database "950" gives 4 and 1; "936"
  // everywhere gives 0 and 0.
  if (UICodePage == "950") {
    UIConvertKind = 2;
  } else if (UICodePage == "936" && SysCodePage == "950") {
    UIConvertKind = 4;
  } else {
    UIConvertKind = 0;
  }
  if (UICodePage == "950" && DBCodePage == "936") {
    DBConvertKind = 2;
  } else if (UICodePage == "936" && DBCodePage == "950") {
    DBConvertKind = 1;
  } else {
    DBConvertKind = 0;
  }
}

void TTressimerIni::ReadWorkDLLPaths(const TIniFile& ini, const char* defaultFolder) {
  const std::vector<std::string> lines = ini.ReadSectionValues("WorkDLLPath");
  WorkDLLPaths.clear();
  if (lines.empty()) {
    WorkDLLPaths.push_back(BasePath + defaultFolder + "/");
    return;
  }
  WorkDLLPaths.reserve(lines.size());
  for (const std::string& line : lines) {
    // Without a "=" find gives npos, and npos + 1 wraps to 0, so the whole line is the value.
    std::string value = line.substr(line.find('=') + 1);
    // An empty value names the base path itself: with a separator added it
    // would read as the root folder.
    if (!value.empty() && value.back() != '/' && value.back() != '\\') value += '/';
    // With BasePath "/srv/t/" the line "P1=lib" becomes "lib/" and then "/srv/t/lib/". A value
    // ending in a backslash has it turned into "/" by MakeAbsolutePath, so no second one is added.
    WorkDLLPaths.push_back(WithTrailingSlash(MakeAbsolutePath(value, BasePath)));
  }
}

TTressimerIniC::TTressimerIniC(BatchEdition edition) {
  if (!LocateProfile("ClientPath", "TressimerC.ini")) return;
  const TIniFile ini(ProfileFileName);
  LangType = ini.ReadString("Client Components", "LangType", "ENG");
  CreateGifBeforeSendQW = ini.ReadString("UserDefine", "CreateGifBeforeSendQW", "Y");
  // Edition7 does not read these keys, so the members keep their initial values.
  if (edition != BatchEdition::Edition7) {
    AutoCheckNewMsg = ini.ReadString("TaskMessageCenter Setting", "AutoCheckNewMsg", "1");
    CheckInterval = ini.ReadString("TaskMessageCenter Setting", "CheckInterval", "1");
    PopupMsg = ini.ReadString("TaskMessageCenter Setting", "PopupMsg", "1");
    LoginCheck = ini.ReadString("TaskMessageCenter Setting", "LoginCheck", "0");
  }
  ReadCommonKeys(ini, "Server Information");
  ReadServerList(ini);
  // The work-DLL paths do not depend on the server list: they are read also
  // when the server list is empty, so that the list never holds raw lines.
  ReadWorkDLLPaths(ini, "C_PKG");
}

void TTressimerIniC::ReadServerList(const TIniFile& ini) {
  // The trimmed view refers to the temporary from ReadString, so it is copied into hosts within
  // the same statement.
  std::string hosts(TrimBlanks(ini.ReadString("Server Information", "ComputerName", kLoopbackAddress)));
  const int port = ini.ReadInteger("Server Information", "ServerPort", 211);
  // One closing semicolon is dropped, so "a;b;" names two servers, and ";" alone counts as an
  // empty list.
  if (!hosts.empty() && hosts.back() == ';') hosts.pop_back();
  if (hosts.empty()) {
    ErrorCode = kErrorNoServerList;
    return;
  }
  // The names are views into hosts, which must not change until they are copied into ServerList.
  std::vector<std::string_view> names;
  std::string_view rest = hosts;
  for (std::size_t at = rest.find(';'); at != std::string_view::npos; at = rest.find(';')) {
    names.push_back(rest.substr(0, at));
    rest.remove_prefix(at + 1);
  }
  names.push_back(rest);

  // Row 0 holds the names and row 1 the port, which is the same for each server: "a;b" with port
  // 211 gives "a", "b" over 211, 211. names has at least one element here, so the upper bound is
  // not negative.
  ServerList = Variant::Array2(0, 1, 0, static_cast<int>(names.size()) - 1);
  for (std::size_t j = 0; j < names.size(); ++j) {
    ServerList.At(0, static_cast<int>(j)) = std::string(names[j]);
    ServerList.At(1, static_cast<int>(j)) = port;
  }
}

TTressimerIniS::TTressimerIniS(BatchEdition edition) {
  if (!LocateProfile("ServerPath", "TressimerS.ini")) return;
  const TIniFile ini(ProfileFileName);
  // Has to come first: the database type and the server name used below are taken from Settings.
  ReadSettings(ini);
  ReadCommonKeys(ini, kPasswordCtrl);

  const std::string dbType = Settings.At(0, 3).AsString();
  if (SameTextIgnoringCase(dbType, "ORACLE")) {
    DBDialect = 1;
  } else if (SameTextIgnoringCase(dbType, "DB2")) {
    DBDialect = 2;
  } else {
    // Covers the default "MSSQL" and any type not named above.
    DBDialect = 0;
  }

  if (edition != BatchEdition::Edition7) {
    const std::string serverName = Settings.At(0, 5).AsString();
    SystemControlAddress = ini.ReadString(kDbeSetting, "SystemControlAddress", "");
    // A blank address falls back to the main server name, column 5 of row 0.
    if (TrimBlanks(SystemControlAddress).empty()) SystemControlAddress = serverName;
    OtherSystemControlAddress = ini.ReadString(kDbeSetting, "OtherSystemControlAddress", "");
    if (TrimBlanks(OtherSystemControlAddress).empty()) OtherSystemControlAddress = serverName;
  }

  ReadWorkDLLPaths(ini, "S_PKG");
}

void TTressimerIniS::ReadSettings(const TIniFile& ini) {
  // Row 0 describes the main database, row 1 the temporary one, row 2 the password control with
  // the code order, and row 3 the Ect database. Rows 0 and 1 use the same columns except column 5,
  // which is a server name in row 0 and a driver name in row 1. Rows 2 and 3 fill only their first
  // four and three columns. Other code finds a value by its position, so the numbers must not
  // shift.
  Settings = Variant::Array2(0, 3, 0, 7);
  auto text = [&](int row, int column, const char* section, const char* key, const char* def) {
    Settings.At(row, column) = ini.ReadString(section, key, def);
  };
  auto integer = [&](int row, int column, const char* section, const char* key, int def) {
    Settings.At(row, column) = ini.ReadInteger(section, key, def);
  };

  text(0, 0, kDbeSetting, "MainAlias", "Vemmet");
  text(0, 1, kDbeSetting, "MainUserName", "sa");
  Settings.At(0, 2) = ReadPassword(ini, "XXXXXX");
  text(0, 3, kDbeSetting, "MainDBType", "MSSQL");
  text(0, 4, kDbeSetting, "MainDBName", "");
  text(0, 5, kDbeSetting, "MainServerName", "");
  integer(0, 6, kDbeSetting, "MainConnectionTimeOut", 300);
  integer(0, 7, kDbeSetting, "MainCommandTimeOut", 3000);

  text(1, 0, kDbeSetting, "TempAlias", "VemmetTemp");
  text(1, 1, kDbeSetting, "TempUserName", "sa");
  Settings.At(1, 2) = ReadPassword(ini, "TempPassword");
  text(1, 3, kDbeSetting, "TempDBType", "PARADOX");
  text(1, 4, kDbeSetting, "TempDBName", "");
  text(1, 5, kDbeSetting, "TempDriverName", "PostgreSQL");
  integer(1, 6, kDbeSetting, "TempConnectionTimeOut", 300);
  integer(1, 7, kDbeSetting, "TempCommandTimeOut", 3000);

  Settings.At(2, 0) = std::string(TrimBlanks(ini.ReadString(kPasswordCtrl, "ComputerName", "")));
  integer(2, 1, kPasswordCtrl, "ServerPort", 211);
  integer(2, 2, kPasswordCtrl, "ClientSocketPort", 1024);
  text(2, 3, kDbeSetting, "DataBaseCodeOrder", "Chinese_Taiwan_Stroke_BIN");

  text(3, 0, kDbeSetting, "EctAlias", "EDIDATA");
  text(3, 1, kDbeSetting, "EctUserName", "sa");
  text(3, 2, kDbeSetting, "EctPassword", "");  // stored as it is, not scrambled
}

std::string TTressimerIniS::ReadPassword(const TIniFile& ini, const char* key) const {
  const std::string stored = ini.ReadString(kDbeSetting, key, "");
  std::string plain;
  if (TryUnscramblePassword(stored, plain)) return plain;
  plain = UnscramblePassword(stored);  // the error answer, with the failure logged
  // Adds the key, section and file, which UnscramblePassword does not know; the stored text is
  // left out. The caller gets kPasswordErrorAnswer as the password, not an empty text.
  AppendAlertLine(std::string("The value of ") + key + " in [" + kDbeSetting + "] of " + ProfileFileName +
                  " is not a scrambled password");
  return plain;
}

}  // namespace mcost::inline common
