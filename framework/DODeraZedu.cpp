// Binding the download library.
#include "framework/DODeraZedu.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

#include "platform/SystemInfo.h"

namespace mcost::inline framework {

namespace {

// The folder of the module (shared library or program) this code is in,
// ending with '/'; empty when the loader does not tell an absolute path.
std::string ThisModuleDir() {
  Dl_info info{};
  // dladdr names the module holding the given address. Passing this function's own address finds
  // the plug-in when the code is linked into one, not the program that loaded it.
  if (dladdr(reinterpret_cast<void*>(&ThisModuleDir), &info) == 0 || info.dli_fname == nullptr) return {};
  const std::filesystem::path module(info.dli_fname);
  // A relative path would be resolved against the working directory, which need not be the one the
  // module was loaded from.
  if (!module.is_absolute()) return {};
  return module.parent_path().string() + "/";
}

// Turns a failed lookup into a null pointer, so one missing entry does not stop the others from
// being bound. Callers must test an entry before calling it.
template <typename F>
F Lookup(const TSharedLibrary& library, const char* name) {
  // An entry the library lacks stays empty.
  try {
    return library.Function<F>(name);
  } catch (const ESharedLibraryError&) {
    return nullptr;
  }
}

}  // namespace

std::string TDODeraZedu::DefaultLibraryPath() {
  std::error_code error;
  const std::string moduleDir = ThisModuleDir();
  // With the error_code form, a folder that cannot be examined counts as not holding the file, and
  // the search moves on to the host program's folder.
  if (!moduleDir.empty() && std::filesystem::exists(moduleDir + kDODeraZeduFileName, error)) {
    return moduleDir + kDODeraZeduFileName;
  }
  const std::string hostDir = HostProgramDir();
  if (!hostDir.empty()) return hostDir + kDODeraZeduFileName;
  // Reached when the file was not found beside the module and the host's folder is unknown. If the
  // module's folder is unknown too, this is the bare file name.
  return moduleDir + kDODeraZeduFileName;
}

TDODeraZedu::TDODeraZedu() : TDODeraZedu(DefaultLibraryPath()) {}

TDODeraZedu::TDODeraZedu(const std::string& path) : path_(path) {
  try {
    library_ = std::make_unique<TSharedLibrary>(path);
  } catch (const ESharedLibraryError& e) {
    // The reason is kept instead of raised, so the object can always be asked. Bind must be
    // skipped, because it dereferences library_, which is still null here.
    loadProblem_ = e.what();
    return;
  }
  Bind();
}

// The pointers lead into the loaded library, so a copy of one must not be called after this object
// is gone.
void TDODeraZedu::Bind() {
  Entries.DODeraZeduFileEx = Lookup<DODeraZeduFileExFn>(*library_, "DODeraZeduFileEx");
  Entries.UnZipFilesOrDir = Lookup<UnZipFilesOrDirFn>(*library_, "UnZipFilesOrDir");
  Entries.CompareFileToDown = Lookup<CompareFileToDownFn>(*library_, "CompareFileToDown");
  Entries.CompareFileToDownEx = Lookup<CompareFileToDownExFn>(*library_, "CompareFileToDownEx");
  Entries.NeedDownLoad = Lookup<NeedDownLoadFn>(*library_, "NeedDownLoad");
  Entries.UnZipFilesList = Lookup<UnZipFilesListFn>(*library_, "UnZipFilesList");
  Entries.UnZipFilesXML = Lookup<UnZipFilesXMLFn>(*library_, "UnZipFilesXML");
  Entries.GetFileList = Lookup<GetFileListFn>(*library_, "GetFileList");
}

std::string TDODeraZedu::NotFound(const std::string& text) const {
  return loadProblem_.empty() ? text : text + " [" + loadProblem_ + "]";
}

bool TDODeraZedu::CompareFileToDown(const std::string& stamp, const std::string& localFile) const {
  // This method has no error argument, and its yes or no already means due or not due, so a
  // missing entry has to raise.
  if (Entries.CompareFileToDown == nullptr) {
    throw std::runtime_error(NotFound("function DoDeraZedu.CompareFileToDown not found!"));
  }
  return Entries.CompareFileToDown(stamp.c_str(), localFile.c_str()) != 0;
}

bool TDODeraZedu::DownloadFile(const std::string& remoteName, const std::string& localPath, std::string& error) const {
  if (Entries.DODeraZeduFileEx == nullptr) {
    error = NotFound("function DoDeraZedu.DODeraZeduFile not found!");
    return false;
  }
  // Zero-filled, so a failing call that writes no text gives an empty error rather than leftover
  // bytes.
  char info[kDODeraZeduTextSize] = {};
  char buffer[kDODeraZeduTextSize] = {};
  std::int32_t bytes = 0;
  if (Entries.DODeraZeduFileEx(0, Server.c_str(), "HVTX", "60", remoteName.c_str(), localPath.c_str(), info, buffer,
                               &bytes, false) != 0) {
    return true;
  }
  // Forces an end on the text: a message that filled the whole buffer would otherwise have no
  // terminator, and the copy into error would read past it.
  buffer[kDODeraZeduTextSize - 1] = '\0';
  error = buffer;
  return false;
}

bool TDODeraZedu::UnZipFilesOrDir(const std::string& archivePath, const std::string& targetDir,
                                  std::string& error) const {
  if (Entries.UnZipFilesOrDir == nullptr) {
    error = NotFound("function DoDeraZedu.UnZipFilesOrDir not found!");
    return false;
  }
  char buffer[kDODeraZeduTextSize] = {};
  std::int32_t count = 0;
  // Any nonzero answer is success, and error then keeps whatever the caller had in it; the count
  // is not passed on.
  if (Entries.UnZipFilesOrDir(archivePath.c_str(), targetDir.c_str(), buffer, &count) != 0) return true;
  buffer[kDODeraZeduTextSize - 1] = '\0';
  error = buffer;
  return false;
}

}  // namespace mcost::inline framework
