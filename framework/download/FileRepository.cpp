// Copying archives out of the file repository folder.
#include "framework/download/FileRepository.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace mcost::inline framework {

namespace fs = std::filesystem;

namespace {

// remoteName as a relative path of plain parts; empty with error set when it
// is not one.
fs::path RelativeArchivePath(const std::string& remoteName, std::string& error) {
  // The text is cut at both kinds of slash, and each part is checked and joined here. Only parts
  // that pass are added, so the result has no root and no step upwards.
  fs::path relative;
  std::string part;
  // The added slash closes the last part, so the loop needs no extra step after it: "a\b.zip" is
  // read as "a\b.zip/" and gives a/b.zip.
  const std::string text = remoteName + "/";
  for (char c : text) {
    if (c != '/' && c != '\\') {
      part += c;
      continue;
    }
    if (part == "..") {
      error = "the archive name '" + remoteName + "' leaves the file repository (\"..\")";
      return {};
    }
    // Dropping empty parts keeps a leading or doubled slash from counting: "/x//./y" gives x/y,
    // which the caller can append to the repository folder.
    if (!part.empty() && part != ".") relative /= part;
    part.clear();
  }
  // Names such as "" or "./" end here. The caller sees failure only by the empty path, so each
  // refusal has to return one.
  if (relative.empty()) error = "the archive name '" + remoteName + "' names no file";
  return relative;
}

// path itself when it exists, else the entry of its folder whose name
// equals its last part ignoring ASCII letter case (archive names were
// always matched so), else path.
fs::path MatchIgnoringCase(const fs::path& path) {
  std::error_code failure;
  // The exact spelling wins, even when the folder also holds the name in another letter case.
  if (fs::exists(path, failure)) return path;
  const auto folded = [](std::string text) {
    for (char& c : text) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
  };
  const std::string wanted = folded(path.filename().string());
  std::vector<fs::path> matches;
  // Only the last part is matched this way; folders within the name must be spelled exactly. A
  // folder that cannot be opened gives no entries, so path comes back unchanged and the caller
  // finds nothing there.
  for (const auto& entry : fs::directory_iterator(path.parent_path(), failure)) {
    if (folded(entry.path().filename().string()) == wanted) matches.push_back(entry.path());
  }
  if (matches.empty()) return path;
  // A folder is listed in no fixed order. Sorting makes the choice repeatable: of A.ZIP and a.zip,
  // the first is taken.
  std::sort(matches.begin(), matches.end());
  return matches.front();
}

// Copies in blocks and removes the target again when a step fails after its creation. Both
// descriptors are closed on every return that follows their opening.
bool CopyFile(const fs::path& source, const std::string& localPath, std::int64_t& bytes, std::string& error) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    error = "cannot read the archive " + source.string() + ": " + std::strerror(errno);
    return false;
  }
  // O_EXCL makes an existing localPath an error instead of overwriting it. The unlink at the end
  // relies on this: it can only hit a file that this call created.
  const int out = ::open(localPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    // The text is built before close, which may change errno.
    error = "cannot create " + localPath + ": " + std::strerror(errno);
    ::close(in);
    return false;
  }
  std::vector<char> buffer(std::size_t{64} * 1024);
  bool ok = true;
  bytes = 0;
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got == 0) break;
    if (got < 0) {
      // A signal interrupted the call before it read anything, so it is simply repeated.
      if (errno == EINTR) continue;
      error = "cannot read the archive " + source.string() + ": " + std::strerror(errno);
      ok = false;
      break;
    }
    // write may take fewer bytes than offered. With 65536 read and 40000 written, the next turn
    // writes the remaining 25536 from offset 40000.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        error = "cannot write " + localPath + ": " + std::strerror(errno);
        ok = false;
        break;
      }
      done += put;
    }
    if (!ok) break;
    bytes += got;
  }
  ::close(in);
  // A delayed write error may show up only on close, so its result counts too. The test of ok
  // comes second: the file is closed in either case, and an earlier error text is kept.
  if (::close(out) != 0 && ok) {
    error = "cannot write " + localPath + ": " + std::strerror(errno);
    ok = false;
  }
  if (!ok) ::unlink(localPath.c_str());
  return ok;
}

}  // namespace

bool FetchFromRepository(const std::string& server, const std::string& remoteName, const std::string& localPath,
                         std::string& sourcePath, std::int64_t& bytes, std::string& error) {
  if (server.empty()) {
    error = "no file repository is named (the registry value FileServer of Software\\HVTX\\Ravelsby)";
    return false;
  }
  if (server.find("://") != std::string::npos) {
    error = "the file server '" + server + "' is an address: this installation fetches updates from a folder only";
    return false;
  }
  std::error_code failure;
  // Both paths are made canonical, with links resolved, because the check for leaving the folder
  // compares them part by part.
  const fs::path repository = fs::canonical(server, failure);
  if (failure || !fs::is_directory(repository, failure)) {
    error = "the file repository '" + server + "' is no folder";
    return false;
  }
  const fs::path relative = RelativeArchivePath(remoteName, error);
  if (relative.empty()) return false;
  const fs::path source = fs::canonical(MatchIgnoringCase(repository / relative), failure);
  if (failure || !fs::is_regular_file(source, failure)) {
    error = "the file repository '" + server + "' has no archive " + relative.string();
    return false;
  }
  // A link inside the repository must not lead out of it.
  const auto [end, unused] = std::mismatch(repository.begin(), repository.end(), source.begin(), source.end());
  (void)unused;
  // The source lies inside only when all parts of the repository path were matched. Comparing
  // whole parts matters: /srv/repo is no prefix of /srv/repo2/a.zip, although its text is.
  if (end != repository.end()) {
    error = "the archive " + relative.string() + " of the file repository '" + server + "' lies outside it";
    return false;
  }
  // Set before copying, so the caller has the archive's path even when the copy fails.
  sourcePath = source.string();
  return CopyFile(source, localPath, bytes, error);
}

}  // namespace mcost::inline framework
