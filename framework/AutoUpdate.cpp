// The update check of plug-in files and its alert log.
#include "framework/AutoUpdate.h"

#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "common/AlertLog.h"
#include "common/MessageBox.h"
#include "common/TextRoutines.h"
#include "framework/DODeraZedu.h"
#include "framework/Sha256.h"
#include "platform/AsciiText.h"
#include "platform/FileWrite.h"
#include "platform/KvADOQuery.h"
#include "platform/OleDate.h"
#include "platform/Registry.h"
#include "platform/SystemInfo.h"

namespace mcost::inline framework {

namespace fs = std::filesystem;

namespace {

// A failure of the update: its message is the text the caller gets.
class EUpdateFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string FileNamePart(const std::string& fileName) {
  // Both separators count here, so a name written with backslashes is also cut down to its last
  // part.
  const auto slash = fileName.find_last_of("/\\");
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

// Keeps the closing slash: "plug/A.so" gives "plug/", while a bare "A.so" gives "." for the
// current folder. The result serves both as the folder IsNetworkPath examines and as the target of
// the unpacking.
std::string FolderPart(const std::string& fileName) {
  const auto slash = fileName.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : fileName.substr(0, slash + 1);
}

// A fresh folder of its own under the system's temporary folder, removed
// with what it holds when the object goes.
class TTemporaryFolder {
 public:
  TTemporaryFolder() {
    std::string pattern = TempDirectory() + "DODeraZedu.XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so the pattern must be a writable
    // string. When it fails the constructor raises, and the destructor, which would remove path_,
    // does not run.
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw EUpdateFailure("cannot make a temporary folder in " + TempDirectory() + ": " +
                           std::error_code(errno, std::generic_category()).message());
    }
    path_ = pattern + "/";
  }
  ~TTemporaryFolder() {
    // The error_code form keeps a failed removal from raising out of the destructor, which may be
    // running while another exception is on its way.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // A copy would remove the folder while the other object still uses it.
  TTemporaryFolder(const TTemporaryFolder&) = delete;
  TTemporaryFolder& operator=(const TTemporaryFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

std::string ReadUpdateSetting(const char* key, const char* value) {
  TRegistry registry(HKEY_LOCAL_MACHINE);
  // A key that cannot be opened reads as an empty text. RequireTrustedArchive turns that into a
  // refusal, so a missing key never lets an archive through.
  if (!registry.OpenKeyReadOnly(key)) return {};
  return std::string(TrimText(registry.ReadString(value)));
}

// Raises EUpdateFailure unless the archive's digest is the one the
// installation trusts for the file name.
void RequireTrustedArchive(const std::string& fileName, const std::string& archive, const std::string& remoteName) {
  const std::string name = LowerAscii(FileNamePart(fileName));
  // The value is looked up by the lower-cased file name, and its text is lower-cased too, so a
  // digest entered in capitals still matches.
  const std::string trusted = LowerAscii(ReadUpdateSetting(kTrustedArchivesKey, name.c_str()));
  if (trusted.empty()) {
    throw EUpdateFailure("Update of [" + fileName + "] refused: the installation trusts no archive of " + name +
                         " (no value " + name + " under HKEY_LOCAL_MACHINE\\" + kTrustedArchivesKey + " in " +
                         DescribeRegistryFile() + ")");
  }
  // The digest is taken from the local copy, the same file DownloadNewFile unpacks afterwards, not
  // from the one in the repository.
  const std::string digest = Sha256FileHex(archive);
  if (digest != trusted) {
    throw EUpdateFailure("Update of [" + fileName + "] refused: the archive " + remoteName +
                         " has the SHA-256 digest " + digest + ", the installation trusts " + trusted);
  }
}

// The message box of a failed step. It never blocks, so nobody chooses
// Retry: the step fails (Abort).
[[noreturn]] void FailStep(const std::string& text, bool interactive) {
  if (interactive) ShowMessageBox(text, "Abort / Retry");
  throw EUpdateFailure(text);
}

}  // namespace

std::string UpdateAlertFolder() {
  const std::string host = HostProgramDir();
  return host.empty() ? std::string() : host + "Log/";
}

bool WriteUpdateAlert(const std::string& text) noexcept {
  try {
    const std::string folder = UpdateAlertFolder();
    if (folder.empty()) return false;
    // The lines other alert logs hold go first: the logs keep the order of writing.
    FlushAlertLogs();
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    // One reading of the clock serves both the file name and the line's stamp, so a line written
    // around midnight lands in the log of the day it shows.
    const double now = NowOleDate();
    const std::string file = folder + AlertLogFileName(kUpdateAlertName, "D", now);
    const std::string line = "[" + FormatOleDate("yyyy/mm/dd hh:nn:ss:zzz", now) + "] " + text + "\n";
    // O_APPEND places each write at the current end of the file, so several processes can log to
    // it without overwriting one another's lines.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = WriteAllToFd(fd, line);
    // close stands first in the condition so that it runs even after a failed write; the other way
    // round, a failed write would leave the descriptor open.
    return ::close(fd) == 0 && ok;
  } catch (...) {
    return false;
  }
}

bool CanAutoUpdate() {
  TRegistry registry(HKEY_LOCAL_MACHINE);
  if (!registry.OpenKeyReadOnly(kUpdateRegistryKey)) {
    WriteUpdateAlert(kNoUpdateSwitchText);
    return false;
  }
  return TrimText(registry.ReadString(kUpdateSwitchValue)) == "1";
}

bool IsNetworkPath(const std::string& fileName) {
  // A double backslash counts anywhere in the name, a double slash only at the start:
  // "//host/plug/A.so" is a network name, "/srv//plug/A.so" is not.
  if (fileName.find("\\\\") != std::string::npos || fileName.starts_with("//")) return true;
  struct statfs info {};
  // The folder is examined rather than the file, so the answer does not depend on the file being
  // there. A folder that cannot be examined counts as local.
  if (::statfs(FolderPart(fileName).c_str(), &info) != 0) return false;
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
      return true;
    default: return false;
  }
}

bool CheckFileList(const std::string& fileName, std::string& errorText, TKvADOConnection& connection) {
  if (!CanAutoUpdate()) return true;
  std::string stamp, remotePath;
  try {
    TKvADOQuery query;
    query.SetConnection(&connection);
    query.SQL().Add("SELECT * FROM FILELIST WHERE FILENAME = :FILENAME");
    // The name is bound as a parameter, so a quote in it stays part of the value. It is
    // lower-cased to match how FILELIST is searched.
    query.ParamByName("FILENAME").SetString(LowerAscii(FileNamePart(fileName)));
    query.Open();
    if (query.Eof()) return true;
    stamp = TrimText(query.FieldByName("MODIFY").AsString());
    remotePath = TrimText(query.FieldByName("PATH").AsString());
  } catch (const std::exception& e) {
    errorText = "cannot read the file list FILELIST for [" + fileName + "]: " + e.what();
    WriteUpdateAlert(errorText);
    return false;
  }
  // Stands outside the try block because DownloadNewFile logs its own failures and raises nothing;
  // its text reaches the caller unchanged and is logged once.
  return DownloadNewFile(stamp, remotePath, fileName, true, errorText);
}

bool DownloadNewFile(const std::string& versionStamp, const std::string& remotePath, const std::string& fileName,
                     bool interactive, std::string& errorText) {
  try {
    if (!CanAutoUpdate()) return true;
    // A library that cannot be loaded does not raise here. CompareFileToDown raises for the empty
    // entry, and the handler below turns that into a failed update.
    TDODeraZedu library;
    if (!library.CompareFileToDown(versionStamp, fileName)) return true;
    // Tested only after the comparison, so a file on a network path that is up to date is still
    // accepted.
    if (IsNetworkPath(fileName)) throw EUpdateFailure("Net File can't update![" + fileName + "]");

    const std::string name = FileNamePart(fileName);
    // Only the folder is lower-cased; the file name keeps its case. With the path "Plug\New" and
    // the file "/opt/AbS.so" the archive is "plug\new/AbS.so.zip". An empty path gives
    // "/AbS.so.zip".
    std::string remoteName = LowerAscii(remotePath);
    if (remoteName.empty() || (remoteName.back() != '\\' && remoteName.back() != '/')) remoteName += '/';
    remoteName += name + ".zip";
    // Removed on every way out of the try block, by return or by exception, so the fetched archive
    // does not outlive the attempt.
    const TTemporaryFolder temporary;
    const std::string archive = temporary.Path() + name + ".zip";

    // Must be set before DownloadFile, which passes it on; Server starts empty in a new object.
    library.Server = ReadUpdateSetting(kUpdateRegistryKey, kFileServerValue);
    std::string why;
    if (!library.DownloadFile(remoteName, archive, why)) {
      FailStep("DownLoad new file[" + fileName + "] failed. " + why, interactive);
    }
    // Has to stay between the download and the unpacking: it raises on a missing or different
    // digest, and that is what keeps a refused archive from reaching the plug-in folder.
    RequireTrustedArchive(fileName, archive, remoteName);
    if (!library.UnZipFilesOrDir(archive, FolderPart(fileName), why)) {
      FailStep("Unzip new file[" + fileName + "] failed. " + why, interactive);
    }
    return true;
  } catch (const std::exception& e) {
    // Failed steps, refusals and errors raised by the download library's wrapper all arrive here
    // as text.
    errorText = e.what();
  } catch (...) {
    errorText = "Update of [" + fileName + "] failed: unknown exception";
  }
  // Reached only after a failure, since each successful path has returned inside the try block.
  WriteUpdateAlert(errorText);
  return false;
}

}  // namespace mcost::inline framework
