#pragma once
// Auto-update of plug-in files: before a sibling plug-in is loaded, the
// company database's file list FILELIST may name a newer version of it,
// which is then fetched as a zip archive through the download library
// (TDODeraZedu) and unpacked over the old file.
//
// What the installation controls, in the registry key
// HKEY_LOCAL_MACHINE\Software\HVTX\Ravelsby:
//   GoAhead     the update switch: updates run only when its trimmed text is
//               exactly "1"; a missing key switches them off (and says so in
//               the alert log on every check);
//   FileServer  the file repository (a folder) the archives are fetched from;
// and in its sub-key TrustedArchives one value per plug-in file, named by the
// file's name in lower case, holding the SHA-256 digest (hex) of the only
// archive the installation accepts for it. A downloaded archive without a
// trusted digest, or with another digest, is refused and never unpacked.
//
// Every failure of an update leaves the old file as it was, answers no with
// its text in errorText and writes the text to the alert log
// "DODeraZeduNewFileU" (daily) in the folder Log under the host program's
// folder (never under the registry's base path).
#include <string>

#include "platform/KvADOConnection.h"

namespace mcost::inline framework {

inline constexpr const char* kUpdateRegistryKey = "Software\\HVTX\\Ravelsby";
inline constexpr const char* kUpdateSwitchValue = "GoAhead";
inline constexpr const char* kFileServerValue = "FileServer";
inline constexpr const char* kTrustedArchivesKey = "Software\\HVTX\\Ravelsby\\TrustedArchives";
inline constexpr const char* kUpdateAlertName = "DODeraZeduNewFileU";
inline constexpr const char* kNoUpdateSwitchText = "Read Upgrader Registry Error: No UPGRADER_REGISTRY_PATH";

// The folder of this Part's alert log: the host program's folder + "Log/";
// empty when the host program's folder cannot be told.
std::string UpdateAlertFolder();
// Appends "[YYYY/MM/DD hh:nn:ss:zzz] " + text to the daily alert log
// "DODeraZeduNewFileU" in UpdateAlertFolder() (made when missing). No when
// it could not be written; raises nothing.
bool WriteUpdateAlert(const std::string& text) noexcept;

// Yes exactly when the update switch is "1" after trimming. When its key
// cannot be opened, kNoUpdateSwitchText goes to the alert log and the answer
// is no.
bool CanAutoUpdate();

// Yes when fileName may be used: updates are off (the database is not
// touched), FILELIST has no row for the file's lower-cased name, or the
// update it asks for (DownloadNewFile, interactive) needed nothing or was
// done. No when the file list could not be read or the update failed; then
// errorText says why (and the alert log has it).
bool CheckFileList(const std::string& fileName, std::string& errorText, TKvADOConnection& connection);

// Refreshes fileName from the archive remotePath/<name>.zip of the file
// repository when updates are on and the download library's
// CompareFileToDown(versionStamp, fileName) says it is due:
//   - a file on a network path is refused: "Net File can't update![<file>]";
//   - the archive is fetched into a fresh private temporary folder ("DownLoad
//     new file[<file>] failed. <why>" when that fails);
//   - its SHA-256 digest must be the one TrustedArchives holds for the file;
//   - it is unpacked into the folder of fileName ("Unzip new file[<file>]
//     failed. <why>"), each file replacing its own only once all are whole.
// With interactive set a failed download or unpacking is shown in the
// message box, which never blocks: nobody can choose Retry, so it counts as
// Abort. The temporary folder and the download library are gone on return.
// Raises nothing.
bool DownloadNewFile(const std::string& versionStamp, const std::string& remotePath, const std::string& fileName,
                     bool interactive, std::string& errorText);

// A file name on a network path: it holds "\\" or starts with "//" (a
// network share's name), or its folder is mounted from the network (NFS,
// SMB/CIFS).
bool IsNetworkPath(const std::string& fileName);

}  // namespace mcost::inline framework
