#pragma once
// Set-ups for the tests of sibling plug-ins and their update: zip archives
// made at run time with libarchive, an installation whose registry holds the
// update switch, the file repository and the trusted digests, a file
// repository folder, and the update alert log read back.
#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/AlertLog.h"
#include "fixtures/ScopedRegistry.h"
#include "fixtures/TestPaths.h"
#include "framework/AutoUpdate.h"
#include "framework/BatchTestSetup.h"
#include "framework/Sha256.h"
#include "platform/OleDate.h"

using namespace mcost;

// One entry of a test archive.
struct ZipEntry {
  enum Kind { File, Folder, Symlink };
  std::string name;
  std::string content;  // a file's bytes, or a link's target
  Kind kind = File;
};

// Writes a zip archive of the entries to path; stored keeps each file's
// bytes as they are (no compression), so that a test can find and damage them.
inline void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries, bool stored = false) {
  archive* writer = archive_write_new();
  archive_write_set_format_zip(writer);
  if (stored) archive_write_set_format_option(writer, "zip", "compression", "store");
  if (archive_write_open_filename(writer, path.c_str()) != ARCHIVE_OK) {
    const std::string why = archive_error_string(writer);
    archive_write_free(writer);
    throw std::runtime_error("cannot write the test archive " + path + ": " + why);
  }
  for (const ZipEntry& item : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, item.name.c_str());
    switch (item.kind) {
      case ZipEntry::File:
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(item.content.size()));
        break;
      case ZipEntry::Folder:
        archive_entry_set_filetype(entry, AE_IFDIR);
        archive_entry_set_perm(entry, 0755);
        break;
      case ZipEntry::Symlink:
        archive_entry_set_filetype(entry, AE_IFLNK);
        archive_entry_set_symlink(entry, item.content.c_str());
        break;
    }
    archive_write_header(writer, entry);
    if (item.kind == ZipEntry::File && !item.content.empty()) {
      archive_write_data(writer, item.content.data(), item.content.size());
    }
    archive_entry_free(entry);
  }
  archive_write_close(writer);
  archive_write_free(writer);
}

// The files below folder (relative names, "/" for sub-folders, links
// marked "@"), each with its bytes: what a test compares before and after.
inline std::vector<std::pair<std::string, std::string>> FolderContents(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> contents;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = std::filesystem::relative(item.path(), folder).string();
    if (item.is_symlink()) {
      contents.emplace_back("@" + name, std::filesystem::read_symlink(item.path()).string());
    } else if (item.is_regular_file()) {
      contents.emplace_back(name, ReadWholeFile(item.path().string()));
    } else {
      contents.emplace_back(name + "/", "");
    }
  }
  std::sort(contents.begin(), contents.end());
  return contents;
}

// The lines of today's update alert log that hold part (none for an empty
// part).
inline int UpdateAlertLines(const std::string& part) {
  if (part.empty()) return 0;
  const std::string file = UpdateAlertFolder() + AlertLogFileName(kUpdateAlertName, "D", NowOleDate());
  const std::string text = ReadWholeFile(file);
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// The registry of an installation with auto-update: the switch (none: the key
// is missing), the file repository and the trusted digest of each file.
inline std::string UpdateRegistryText(const std::optional<std::string>& goAhead, const std::string& fileServer,
                                      const std::vector<std::pair<std::string, std::string>>& trusted = {}) {
  if (!goAhead) return "; no update key\n";
  std::string text = "[HKEY_LOCAL_MACHINE\\Software\\HVTX\\Ravelsby]\nGoAhead=" + *goAhead +
                     "\nFileServer=" + fileServer +
                     "\n[HKEY_LOCAL_MACHINE\\Software\\HVTX\\Ravelsby\\TrustedArchives]\n";
  for (const auto& [name, digest] : trusted) text += name + "=" + digest + "\n";
  return text;
}

// A file repository with one remote folder, a plug-in folder and the
// registry that switches updates on (trusting nothing yet).
class UpdateInstallation {
 public:
  explicit UpdateInstallation(const std::string& hint)
      : repository_(MakeTestDir(hint + "-repo")),
        plugins_(MakeTestDir(hint + "-plugins") + "/"),
        registry_(UpdateRegistryText("1", repository_), hint + "-registry") {
    std::filesystem::create_directories(repository_ + "/pkg");
  }

  const std::string& Repository() const { return repository_; }
  // The plug-in folder, ending with "/".
  const std::string& Plugins() const { return plugins_; }
  const ScopedRegistry& Registry() const { return registry_; }

  // Puts the archive of fileName (e.g. "testbatchs.so") with the entries
  // into the repository's folder pkg; answers its SHA-256 digest.
  std::string Publish(const std::string& fileName, const std::vector<ZipEntry>& entries) const {
    const std::string path = repository_ + "/pkg/" + fileName + ".zip";
    std::filesystem::remove(path);
    WriteZip(path, entries);
    return Sha256FileHex(path);
  }
  // The registry with the switch and the trusted digests given.
  void SetRegistry(const std::optional<std::string>& goAhead,
                   const std::vector<std::pair<std::string, std::string>>& trusted = {}) const {
    registry_.Rewrite(UpdateRegistryText(goAhead, repository_, trusted));
  }

 private:
  std::string repository_;
  std::string plugins_;
  ScopedRegistry registry_;
};
