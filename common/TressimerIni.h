#pragma once
// The readers of the host's two profiles, the client profile TressimerC.ini
// and the server profile TressimerS.ini, found through the registry key
// HKEY_LOCAL_MACHINE\Software\KVN\Tressimer (values ClientPath, ServerPath,
// ProfileType). Each reader reads the registry and its profile once, when it
// is made, into public fields; it never writes. A missing file or key gives
// the defaults; the outcome of the load is only in ErrorCode:
//   ""          a good load (also when the registry gives no base path)
//   "E;000015"  the registry key cannot be opened
//   "E;000016"  (client) the server list is empty
//
// Paths: base paths and work-DLL paths end with '/'. Path values of the
// profiles may come from a Windows installation: '\' in them counts as '/'.
// Profile files and the per-user folder are found ignoring letter case, as
// the system's file names always were.
//
// The readers of edition 7 (made with BatchEdition::Edition7) read the same
// keys less two groups: the client reader has no message-centre settings and
// the server reader no control addresses (those fields stay empty).
#include <cstdint>
#include <string>
#include <vector>

#include "common/BatchEdition.h"
#include "platform/Variant.h"

namespace mcost::inline platform {
class TIniFile;
}  // namespace mcost::inline platform

namespace mcost::inline common {

inline constexpr const char* kTressimerRegistryKey = "Software\\KVN\\Tressimer";
inline constexpr const char* kErrorNoRegistryKey = "E;000015";
inline constexpr const char* kErrorNoServerList = "E;000016";
// The longest user name the per-user profile folder takes, in characters.
inline constexpr std::size_t kProfileUserNameMax = 31;

// Fields both readers have.
class TTressimerIni {
 public:
  std::string BasePath;            // ClientPath / ServerPath, ending with '/'
  std::string ProfileDir;          // the folder the profile file was found in
  std::string ProfileType;         // "0" (shared profile) or another value (per-user profile)
  std::string ProfileName;         // "Default", or the user name for per-user profiles
  std::string UICodePage;          // the system code page unless the profile sets it
  std::string DBCodePage;          // "936" unless the profile sets it
  std::string SysCodePage;         // the system code page; "437" unless it is 936 or 950
  std::uint8_t UIConvertKind = 0;  // 0, 2 (UI 950) or 4 (UI 936 on a 950 system)
  std::uint8_t DBConvertKind = 0;  // 0, 2 (UI 950, DB 936) or 1 (UI 936, DB 950)
  bool SupportCallBack = false;
  std::string ProfileFileName;  // full path of the profile file
  std::string ErrorCode;
  // Why the load ended before the profile was read, in words a user can act
  // on (which registry file, which key or value, what is wrong with it);
  // empty after a full load. Set with "E;000015" and when the registry key
  // gives no base path.
  std::string LoadProblem;
  std::vector<std::string> WorkDLLPaths;  // plug-in folders, absolute, each ending with '/'
  std::string ProductVersion;             // [ProductVersion] Version

 protected:
  // The initial values: UI code page = system code page, DB code page "936".
  TTressimerIni();

  // Reads the registry and finds the profile file (named fileName, in the
  // base path of the registry value pathValue, or in its per-user folder).
  // False when the load ends here.
  bool LocateProfile(const char* pathValue, const char* fileName);
  // The code pages of section [CodePage], the support call-back flag of
  // callBackSection and [ProductVersion], then the conversion kinds.
  void ReadCommonKeys(const TIniFile& ini, const char* callBackSection);
  // The work-DLL path list of section [WorkDLLPath]; defaultFolder ("C_PKG"
  // or "S_PKG") below the base path when the section has no lines.
  void ReadWorkDLLPaths(const TIniFile& ini, const char* defaultFolder);
};

class TTressimerIniC : public TTressimerIni {
 public:
  // Loads the client profile as the edition reads it.
  explicit TTressimerIniC(BatchEdition edition = BatchEdition::Edition9);

  // Two-dimensional, (0..1, 0..n-1): row 0 the host texts, row 1 the port
  // integers, one column per server; empty when there is no server list.
  Variant ServerList;
  std::string LangType;
  std::string CreateGifBeforeSendQW;
  // [TaskMessageCenter Setting] (edition 9)
  std::string AutoCheckNewMsg, CheckInterval, PopupMsg, LoginCheck;

 private:
  void ReadServerList(const TIniFile& ini);
};

class TTressimerIniS : public TTressimerIni {
 public:
  // Loads the server profile as the edition reads it.
  explicit TTressimerIniS(BatchEdition edition = BatchEdition::Edition9);

  // Two-dimensional, (0..3, 0..7): the database and password-control
  // settings; cells without a key stay empty. (0,2) and (1,2) hold the
  // passwords unscrambled.
  Variant Settings;
  std::uint8_t DBDialect = 0;  // 0 MS SQL Server, 1 Oracle, 2 DB2
  // [DBE Setting], blank ones replaced by MainServerName (edition 9).
  std::string SystemControlAddress, OtherSystemControlAddress;

 private:
  void ReadSettings(const TIniFile& ini);
  // The stored scrambled password of key, unscrambled; a value that is not a
  // scrambled password gives the error answer and an alert line naming the key.
  std::string ReadPassword(const TIniFile& ini, const char* key) const;
};

// The user's folder name below "Profile/": the first kProfileUserNameMax
// characters of userName (UTF-8 characters are kept whole).
std::string ProfileUserFolderName(const std::string& userName);

// path when it is absolute (starts with '/'), otherwise base followed by
// path (with a '/' between when base does not end with one). '\' in path
// counts as '/'.
std::string MakeAbsolutePath(const std::string& path, const std::string& base);

}  // namespace mcost::inline common
