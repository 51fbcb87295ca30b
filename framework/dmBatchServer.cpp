// TdmBatch: loading sibling batch plug-ins by program code (LoadBatchServer,
// FindBatchServerFile) and the plug-in handle TBTSvr.
#include <filesystem>

#include "framework/AutoUpdate.h"
#include "framework/BatchServer.h"
#include "framework/TdmBatch.h"
#include "platform/AsciiText.h"
#include "platform/FileNameCase.h"

namespace mcost::inline framework {

namespace fs = std::filesystem;

namespace {

bool IsRegularFile(const std::string& path) {
  // The error_code overload turns a missing or unreadable path into false instead of an exception.
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// Yes when file, with every link resolved, lies directly in folder (also
// resolved).
bool LiesIn(const std::string& file, const std::string& folder) {
  std::error_code error;
  // canonical needs an existing path, so a file or folder that cannot be resolved counts as lying
  // outside.
  const fs::path realFile = fs::canonical(file, error);
  if (error) return false;
  const fs::path realFolder = fs::canonical(folder, error);
  if (error) return false;
  // Only the immediate parent is compared: a file in a subfolder of folder gives false.
  return realFile.parent_path() == realFolder;
}

std::string DirectoriesText(const std::vector<std::string>& folders) {
  if (folders.empty()) return "(none: the server profile's [WorkDLLPath] gives no folder)";
  std::string text;
  for (const std::string& folder : folders) text += (text.empty() ? "" : ", ") + folder;
  return text;
}

}  // namespace

// The code becomes part of a file name, so separators, dots and blanks are refused: "AB12" passes,
// "../AB12" fails at its first character. The length must be 1 to 64.
bool IsPlainProgramCode(const std::string& code) {
  if (code.empty() || code.size() > 64) return false;
  for (char c : code) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

TBTSvr::~TBTSvr() {
  // The controller's code lives in the library: it goes first.
  delete controller_;
  controller_ = nullptr;
  library_.reset();
}

// Takes the first folder whose file exists and passes CheckFileList; a file that fails the check
// does not end the search. If none passes, one last try is made in the fallback folder without
// testing that the file exists, so the caller has to test that after a true result.
bool TdmBatch::FindBatchServerFile(const std::string& code, std::string& fileName) {
  if (!IsPlainProgramCode(code)) {
    LastBatchServerError = "the program code '" + code + "' is not a plain code (letters and digits only)";
    return false;
  }
  const std::string fileTail = code + kBatchServerFileSuffix;
  const std::string* fallback = nullptr;
  for (const std::string& folder : WorkDLLPaths) {
    // Folder and name are joined as they are, so each entry of WorkDLLPaths has to bring its own
    // trailing separator.
    const std::string candidate = ResolveFileIgnoringCase(folder + fileTail);
    // Chosen before the existence test, so the first folder with "S_PKG" in its name, in any
    // letter case, becomes the fallback even when it lacks the file.
    if (fallback == nullptr && UpperAscii(folder).find("S_PKG") != std::string::npos) fallback = &folder;
    if (!IsRegularFile(candidate)) continue;
    std::string errorText;
    if (CheckFileList(candidate, errorText, *dbBatch)) {
      fileName = candidate;
      return true;
    }
    LastBatchServerError = errorText;
  }
  // Must come before the fallback is picked: front() on an empty list is undefined.
  if (WorkDLLPaths.empty()) {
    LastBatchServerError = "no plug-in folder to look for " + fileTail + " in " + DirectoriesText(WorkDLLPaths);
    return false;
  }
  if (fallback == nullptr) fallback = &WorkDLLPaths.front();
  // The last try may fetch the file when it is missing.
  const std::string candidate = ResolveFileIgnoringCase(*fallback + fileTail);
  std::string errorText;
  if (CheckFileList(candidate, errorText, *dbBatch)) {
    fileName = candidate;
    return true;
  }
  LastBatchServerError = errorText;
  return false;
}

// On success server owns the new plug-in; on failure it keeps what it held and
// LastBatchServerError tells why.
bool TdmBatch::LoadBatchServer(const std::string& code, std::unique_ptr<TBTSvr>& server) {
  LastBatchServerError.clear();
  std::string fileName;
  if (!FindBatchServerFile(code, fileName)) return false;
  if (!IsRegularFile(fileName)) {
    LastBatchServerError =
        "no plug-in file " + code + kBatchServerFileSuffix + " in the plug-in folders " + DirectoriesText(WorkDLLPaths);
    return false;
  }
  bool inside = false;
  // Links are resolved first, so a link inside a plug-in folder to a file elsewhere is refused.
  // Lying in one of the folders is enough.
  for (const std::string& folder : WorkDLLPaths) inside = inside || LiesIn(fileName, folder);
  if (!inside) {
    LastBatchServerError = "the plug-in file " + fileName + " leads out of the plug-in folders " +
                           DirectoriesText(WorkDLLPaths) + ": it is not loaded";
    return false;
  }

  // Held locally until the handle takes it over, so each early return below also unloads the
  // library.
  std::unique_ptr<TSharedLibrary> library;
  try {
    library = std::make_unique<TSharedLibrary>(fileName);
  } catch (const ESharedLibraryError& e) {
    LastBatchServerError = "cannot load the plug-in " + fileName + ": " + e.LoaderMessage();
    return false;
  }
  using GetSvrControllerFn = TDLLBaseSvrController* (*)();
  GetSvrControllerFn getSvrController = nullptr;
  try {
    getSvrController = library->Function<GetSvrControllerFn>("GetSvrController");
  } catch (const ESharedLibraryError& e) {
    LastBatchServerError = "the plug-in " + fileName + " has no GetSvrController: " + e.LoaderMessage();
    return false;  // the library goes with `library`
  }
  TDLLBaseSvrController* controller = nullptr;
  try {
    controller = getSvrController();
  } catch (const std::exception& e) {
    // The exception object is the sibling's: its text is copied before the
    // handler ends, and the library is unloaded only after that.
    LastBatchServerError = "GetSvrController of the plug-in " + fileName + " failed: " + e.what();
  } catch (...) {
    LastBatchServerError = "GetSvrController of the plug-in " + fileName + " failed: unknown exception";
  }
  // Both handlers above leave the pointer null and meet a plain null return here.
  if (controller == nullptr) {
    if (LastBatchServerError.empty()) {
      LastBatchServerError = "GetSvrController of the plug-in " + fileName + " returned no controller";
    }
    return false;
  }
  // The handle takes both library and controller; a plug-in that server held before is destroyed
  // only once the new handle exists.
  server = std::make_unique<TBTSvr>(std::move(library), controller);
  return true;
}

}  // namespace mcost::inline framework
