// Safe unpacking of zip archives with libarchive.
#include "framework/download/ArchiveUnpack.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

namespace mcost::inline framework {

namespace fs = std::filesystem;

namespace {

// Lets ArchivePtr free the reader on each way out, so the early returns below need no cleanup of
// their own.
struct ArchiveCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveCloser>;

ArchivePtr OpenZip(const std::string& archivePath, std::string& error) {
  ArchivePtr reader(archive_read_new());
  if (!reader) {
    error = "cannot read archives (out of memory)";
    return nullptr;
  }
  // Only the zip format is switched on, so an archive of another kind is not read.
  archive_read_support_format_zip(reader.get());
  // The file is read in blocks of 64 * 1024 = 65536 bytes. The error text belongs to the reader
  // and is copied into error before the return frees it.
  if (archive_read_open_filename(reader.get(), archivePath.c_str(), std::size_t{64} * 1024) != ARCHIVE_OK) {
    error = "cannot open the archive " + archivePath + ": " + archive_error_string(reader.get());
    return nullptr;
  }
  return reader;
}

std::string ArchiveProblem(archive* reader, const std::string& archivePath) {
  const char* text = archive_error_string(reader);
  // libarchive may have no text for a failure, hence the substitute.
  return "the archive " + archivePath + " is damaged: " + (text ? text : "unreadable entry");
}

// An entry's name as plain relative parts; false with error set otherwise.
bool PlainParts(const std::string& name, const std::string& archivePath, std::vector<std::string>& parts,
                std::string& error) {
  parts.clear();
  // Sets the message and gives false, so each check below can refuse and leave in one statement.
  const auto refuse = [&](const std::string& why) {
    error = "the entry '" + name + "' of " + archivePath + " " + why;
    return false;
  };
  if (name.empty()) return refuse("has no name");
  if (name.front() == '/') return refuse("has an absolute name");
  if (name.find('\\') != std::string::npos) return refuse("holds \"\\\" in its name");
  std::string text = name;
  // Only one closing slash is dropped: "a/b/" gives a and b, while "a//" still ends in an empty
  // part and is refused. The text cannot become empty here, because "/" was refused as absolute.
  if (text.back() == '/') text.pop_back();  // a folder's name
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('/', start);
    const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part.empty()) return refuse("has an empty part in its name");
    if (part == "..") return refuse("leaves the target folder (\"..\")");
    // A "." part adds nothing to the path: "a/./b" gives a and b.
    if (part != ".") parts.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Reached by names made only of "." parts, such as "./".
  if (parts.empty()) return refuse("names the target folder itself");
  return true;
}

// What pass 1 keeps of an entry for pass 2. The list holds one item per archive entry in archive
// order, which is what lets pass 2 walk both side by side. The mode is used for files only.
struct Entry {
  std::vector<std::string> parts;
  bool folder = false;
  mode_t mode = 0644;
};

// Pass 1: every entry's kind and name.
bool ReadEntries(const std::string& archivePath, std::vector<Entry>& entries, std::string& error) {
  ArchivePtr reader = OpenZip(archivePath, error);
  if (!reader) return false;
  std::set<std::string> names;
  bool anyFile = false;
  archive_entry* entry = nullptr;
  for (;;) {
    const int status = archive_read_next_header(reader.get(), &entry);
    if (status == ARCHIVE_EOF) break;
    // A mere warning from libarchive also ends the reading here: anything but ARCHIVE_OK counts as
    // damage.
    if (status != ARCHIVE_OK) {
      error = ArchiveProblem(reader.get(), archivePath);
      return false;
    }
    const char* rawName = archive_entry_pathname(entry);
    // A name that cannot be read becomes empty, which PlainParts refuses.
    const std::string name = rawName ? rawName : "";
    // Tested ahead of the kind check below, because a hard link can carry the type of a regular
    // file.
    if (archive_entry_hardlink(entry) != nullptr || archive_entry_symlink(entry) != nullptr ||
        archive_entry_filetype(entry) == AE_IFLNK) {
      error = "the entry '" + name + "' of " + archivePath + " is a link: links are not unpacked";
      return false;
    }
    const auto type = archive_entry_filetype(entry);
    if (type != AE_IFREG && type != AE_IFDIR) {
      error = "the entry '" + name + "' of " + archivePath + " is neither a file nor a folder";
      return false;
    }
    Entry item;
    if (!PlainParts(name, archivePath, item.parts, error)) return false;
    item.folder = type == AE_IFDIR;
    std::string key;
    // The key is built from the cleaned parts, so "a/b" and "./a/b" both give "/a/b" and count as
    // the same file. Folders are not recorded and may appear more than once.
    for (const std::string& part : item.parts) key += "/" + part;
    if (!item.folder) {
      if (!names.insert(key).second) {
        error = "the archive " + archivePath + " holds '" + name + "' twice";
        return false;
      }
      anyFile = true;
      // Keeps at most rwxr-xr-x and lets the owner read and write: 0777 becomes 0755, 0444 becomes
      // 0644. An entry without any of these bits gets 0644.
      const mode_t perm = archive_entry_perm(entry) & 0755;
      item.mode = perm == 0 ? 0644 : (perm | 0600);
    }
    entries.push_back(std::move(item));
    // The data is passed over here; only pass 2 writes it.
    if (archive_read_data_skip(reader.get()) != ARCHIVE_OK) {
      error = ArchiveProblem(reader.get(), archivePath);
      return false;
    }
  }
  if (!anyFile) {
    error = "the archive " + archivePath + " holds no file";
    return false;
  }
  return true;
}

// What pass 2 made, removed again unless the unpacking completes.
class TUnpackWork {
 public:
  // Runs on each early return of UnpackArchive once pass 2 has begun. When a rename fails in the
  // last step, files already in place stay: their temporary names no longer exist, and a folder
  // that is not empty is not removed.
  ~TUnpackWork() {
    if (done_) return;
    std::error_code ignored;
    for (const auto& [temporary, final] : files_) fs::remove(temporary, ignored);
    // The folders made last are inside the ones made before: removed first.
    while (!madeFolders_.empty()) {
      fs::remove(madeFolders_.back(), ignored);
      madeFolders_.pop_back();
    }
  }
  std::vector<std::pair<fs::path, fs::path>> files_;  // (temporary, final)
  // Outer folders come before the ones inside them; the destructor relies on this order.
  std::vector<fs::path> madeFolders_;
  // Set only after the last rename; until then the destructor cleans up.
  bool done_ = false;
};

// The folder target/parts (all parts), made when missing; no when a part on
// the way is a link or no folder.
bool EnsureFolder(const fs::path& target, const std::vector<std::string>& parts, std::size_t count, TUnpackWork& work,
                  std::string& error) {
  fs::path folder = target;
  // count may be smaller than the number of parts: a file passes all but its own name. For a file
  // directly in the target it is 0 and nothing is checked or made.
  for (std::size_t i = 0; i < count; ++i) {
    folder /= parts[i];
    std::error_code failure;
    // symlink_status does not follow a link, so a link to a folder shows up as a link and is
    // refused below.
    const fs::file_status status = fs::symlink_status(folder, failure);
    if (status.type() == fs::file_type::not_found) {
      if (!fs::create_directory(folder, failure)) {
        error = "cannot make the folder " + folder.string() + ": " + failure.message();
        return false;
      }
      // Recorded at once, so a failure at the next part removes this folder too.
      work.madeFolders_.push_back(folder);
      continue;
    }
    if (status.type() != fs::file_type::directory) {
      error = "the way to " + folder.string() + " is " +
              (status.type() == fs::file_type::symlink ? "a link" : "no folder") + ": nothing is unpacked there";
      return false;
    }
  }
  return true;
}

bool WriteData(archive* reader, int fd, const std::string& archivePath, const std::string& name, std::string& error) {
  const void* block = nullptr;
  size_t size = 0;
  la_int64_t offset = 0;
  for (;;) {
    const int status = archive_read_data_block(reader, &block, &size, &offset);
    if (status == ARCHIVE_EOF) return true;
    if (status != ARCHIVE_OK) {
      error = ArchiveProblem(reader, archivePath) + " (in '" + name + "')";
      return false;
    }
    // libarchive gives each block its place in the file and may leave gaps between blocks, so the
    // position is set for each one.
    if (::lseek(fd, offset, SEEK_SET) < 0) {
      error = "cannot write '" + name + "': " + std::strerror(errno);
      return false;
    }
    const char* bytes = static_cast<const char*>(block);
    // write may take fewer bytes than offered: if it takes 4096 of 65536, the next round starts at
    // 4096. A call interrupted by a signal is repeated.
    for (size_t done = 0; done < size;) {
      const ssize_t put = ::write(fd, bytes + done, size - done);
      if (put < 0) {
        if (errno == EINTR) continue;
        error = "cannot write '" + name + "': " + std::strerror(errno);
        return false;
      }
      done += static_cast<size_t>(put);
    }
  }
}

}  // namespace

bool UnpackArchive(const std::string& archivePath, const std::string& targetDir, int& count, std::string& error) {
  count = 0;
  std::error_code failure;
  // Links in targetDir itself are resolved here and allowed; only the parts below it are held to
  // the no-link rule of EnsureFolder.
  const fs::path target = fs::canonical(targetDir, failure);
  if (failure || !fs::is_directory(target, failure)) {
    error = "the target folder " + targetDir + " does not exist";
    return false;
  }
  std::vector<Entry> entries;
  if (!ReadEntries(archivePath, entries, error)) return false;

  TUnpackWork work;
  // The reader only moves forward, so the second pass opens the archive anew.
  ArchivePtr reader = OpenZip(archivePath, error);
  if (!reader) return false;
  archive_entry* header = nullptr;
  for (const Entry& entry : entries) {
    // One header is read per kept entry, also for folders. Skipping this call for any entry would
    // pair the later names with the wrong data.
    if (archive_read_next_header(reader.get(), &header) != ARCHIVE_OK) {
      error = ArchiveProblem(reader.get(), archivePath);
      return false;
    }
    // Used in messages only; the path is built from the parts checked in pass 1.
    const std::string name = archive_entry_pathname(header);
    if (entry.folder) {
      if (!EnsureFolder(target, entry.parts, entry.parts.size(), work, error)) return false;
      continue;
    }
    if (!EnsureFolder(target, entry.parts, entry.parts.size() - 1, work, error)) return false;
    fs::path final = target;
    for (const std::string& part : entry.parts) final /= part;
    // A rename cannot put a file in place of a folder, so this is found before any file is
    // replaced. An existing link at this place passes, and the rename replaces the link itself.
    if (fs::symlink_status(final, failure).type() == fs::file_type::directory) {
      error = "the entry '" + name + "' of " + archivePath + " would replace the folder " + final.string();
      return false;
    }
    // The temporary file sits in the same folder, hence on the same file system, which rename
    // needs. mkstemp writes the chosen name over the six X, so the string must be modifiable.
    std::string temporary = (final.parent_path() / ("." + entry.parts.back() + ".unzip-XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
      error = "cannot write into " + final.parent_path().string() + ": " + std::strerror(errno);
      return false;
    }
    // Registered before any data is written, so that a failed write removes it.
    work.files_.emplace_back(temporary, final);
    const bool written = WriteData(reader.get(), fd, archivePath, name, error);
    // mkstemp makes the file readable by its owner only, so the entry's mode is set here. fsync
    // has the data on disk before the rename makes it visible.
    const bool closed = ::fchmod(fd, entry.mode) == 0 && ::fsync(fd) == 0;
    // Kept because close below may change errno. It is the error of fchmod or fsync.
    const int closeError = errno;
    // close runs in each case, so the descriptor does not leak. Its own failure is reported only
    // when nothing failed before; otherwise the first cause is kept.
    if (::close(fd) != 0 && written && closed) {
      error = "cannot write '" + name + "': " + std::strerror(errno);
      return false;
    }
    if (!written) return false;
    if (!closed) {
      error = "cannot write '" + name + "': " + std::strerror(closeError);
      return false;
    }
  }
  // Every file is whole: now each replaces its own.
  for (const auto& [temporary, final] : work.files_) {
    if (::rename(temporary.c_str(), final.c_str()) != 0) {
      error = "cannot put " + final.string() + " in place: " + std::strerror(errno);
      return false;
    }
    // Counted after each rename, so after a failed one count tells how many files are already in
    // place.
    ++count;
  }
  work.done_ = true;
  return true;
}

}  // namespace mcost::inline framework
