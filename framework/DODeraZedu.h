#pragma once
// TDODeraZedu: the download library DODeraZedu.so bound for one update. It is
// loaded when the object is made and unloaded when it goes; its eight entries
// (DODeraZeduEntries.h) are looked up by name, and an entry the library lacks
// stays empty. A library that cannot be loaded leaves every entry empty and
// says why in LoadProblem().
//
// The library is found by name beside the module that holds this code (the
// plug-in, or the program it is linked into), else beside the host program.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/DODeraZeduEntries.h"
#include "platform/SharedLibrary.h"

namespace mcost::inline framework {

inline constexpr const char* kDODeraZeduFileName = "DODeraZedu.so";

// The eight entries, in the order the library is bound.
struct TDODeraZeduEntries {
  DODeraZeduFileExFn DODeraZeduFileEx = nullptr;
  UnZipFilesOrDirFn UnZipFilesOrDir = nullptr;
  CompareFileToDownFn CompareFileToDown = nullptr;
  CompareFileToDownExFn CompareFileToDownEx = nullptr;
  NeedDownLoadFn NeedDownLoad = nullptr;
  UnZipFilesListFn UnZipFilesList = nullptr;
  UnZipFilesXMLFn UnZipFilesXML = nullptr;
  GetFileListFn GetFileList = nullptr;
};

class TDODeraZedu {
 public:
  // Loads the library at DefaultLibraryPath().
  TDODeraZedu();
  // Loads the library at path.
  explicit TDODeraZedu(const std::string& path);
  ~TDODeraZedu() = default;
  TDODeraZedu(const TDODeraZedu&) = delete;
  TDODeraZedu& operator=(const TDODeraZedu&) = delete;

  // DODeraZedu.so beside this code's module when it is there, else beside
  // the host program (the path is then given even when no file is there).
  static std::string DefaultLibraryPath();

  bool Loaded() const { return library_ != nullptr; }
  const std::string& Path() const { return path_; }
  // Why the library could not be loaded; empty when it was.
  const std::string& LoadProblem() const { return loadProblem_; }

  // The file repository the download fetches from; starts empty.
  std::string Server;
  TDODeraZeduEntries Entries;

  // Yes when localFile must be replaced by the version of stamp. Raises
  // std::runtime_error "function DoDeraZedu.CompareFileToDown not found!"
  // when the entry is empty (with the load problem, when there is one).
  bool CompareFileToDown(const std::string& stamp, const std::string& localFile) const;
  // DODeraZeduFileEx(0, Server, "HVTX", "60", remoteName, localPath, ...,
  // false). No with error set on failure; an empty entry is a failure with
  // "function DoDeraZedu.DODeraZeduFile not found!".
  bool DownloadFile(const std::string& remoteName, const std::string& localPath, std::string& error) const;
  // UnZipFilesOrDir(archivePath, targetDir, ...). No with error set on
  // failure; an empty entry is a failure with "function
  // DoDeraZedu.UnZipFilesOrDir not found!".
  bool UnZipFilesOrDir(const std::string& archivePath, const std::string& targetDir, std::string& error) const;

 private:
  std::string path_;
  std::string loadProblem_;
  std::unique_ptr<TSharedLibrary> library_;

  void Bind();
  // text followed by " [<load problem>]" when the library was not loaded.
  std::string NotFound(const std::string& text) const;
};

}  // namespace mcost::inline framework
