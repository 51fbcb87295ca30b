/*
 * Looks up keys in an INI-style text file and serves their values from memory. OpenKeyReadOnly
 * builds the full key path, reads the whole file again and scans it line by line, gathering the
 * values of the matching section. Only when the key is found does it replace the object's state,
 * so a failed open changes nothing but lastProblem_. The value readers go through Find on that
 * copy and do not touch the file.
 */
#include "platform/Registry.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/AsciiText.h"

namespace mcost::inline platform {

namespace {

// A key path folded for comparison, without '\' at its ends.
std::string KeyOf(std::string_view path) {
  while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return LowerAscii(path);
}

// Reads the registry file at path into text; on failure the problem, as
// DescribeRegistryFile words it, goes to problem and false comes back.
bool ReadRegistryFile(const std::string& path, std::string& text, std::string& problem) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // Tested before ec, because a missing file may set the error code as well and deserves its own
  // wording.
  if (status.type() == fs::file_type::not_found) {
    problem = DescribeRegistryFile() + " does not exist";
    return false;
  }
  if (ec) {
    problem = DescribeRegistryFile() + " cannot be read: " + ec.message();
    return false;
  }
  // Opening a folder as a stream can succeed on Linux, so it has to be caught before the open.
  if (status.type() == fs::file_type::directory) {
    problem = DescribeRegistryFile() + " is a folder, not a file";
    return false;
  }
  // Cleared so that an error left by an earlier call is not reported as the reason for this one.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const int error = errno;
    problem = DescribeRegistryFile() + " cannot be read: " +
              (error != 0 ? std::string(std::strerror(error)) : std::string("it cannot be opened"));
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    problem = DescribeRegistryFile() + " cannot be read: reading it failed";
    return false;
  }
  // An empty file counts as read, with empty text; OpenKeyReadOnly then reports it as holding no
  // key.
  text = std::move(buffer).str();
  return true;
}

}  // namespace

std::string RegistryFilePath() {
  const char* path = std::getenv(kRegistryFileVariable);
  return path && *path ? path : kDefaultRegistryFile;
}

std::string DescribeRegistryFile() {
  const char* named = std::getenv(kRegistryFileVariable);
  // Must be the same test as in RegistryFilePath, or the message would give the wrong origin for
  // the path.
  const bool fromVariable = named && *named;
  return "the registry file '" + RegistryFilePath() + "' (" +
         (fromVariable ? std::string("named by ") + kRegistryFileVariable
                       : std::string("the default file: ") + kRegistryFileVariable + " is not set") +
         ")";
}

const char* RegistryRootName(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case RegistryRoot::CurrentUser: return "HKEY_CURRENT_USER";
    case RegistryRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
    case RegistryRoot::Users: return "HKEY_USERS";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

TRegistry::TRegistry(RegistryRoot root) : root_(root) {}

void TRegistry::SetRootKey(RegistryRoot root) {
  // The open path is relative to the old root and would mean another key under the new one.
  CloseKey();
  root_ = root;
}

bool TRegistry::OpenKeyReadOnly(std::string_view path) {
  std::string wanted;  // below the root, as asked for
  // With "Software" open, "A" leads to "Software\A" and "\A" to "A". An empty path leads to the
  // root itself, even when a key is open.
  if (open_ && !path.empty() && path.front() != '\\') {
    wanted = currentPath_;
    wanted += '\\';
  }
  wanted += path;
  while (!wanted.empty() && wanted.front() == '\\') wanted.erase(0, 1);
  while (!wanted.empty() && wanted.back() == '\\') wanted.pop_back();

  // The folded key serves only for comparing; wanted keeps the caller's letter case for
  // CurrentPath and the messages.
  std::string key = LowerAscii(RegistryRootName(root_));
  if (!wanted.empty()) key += '\\' + KeyOf(wanted);

  std::string text;
  lastProblem_.clear();
  if (!ReadRegistryFile(RegistryFilePath(), text, lastProblem_)) return false;
  std::string_view rest = text;
  // A UTF-8 byte order mark would otherwise hide the '[' of a section on the first line.
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);

  bool exists = false;
  bool anySection = false;
  bool inKey = false;
  // Collected apart from values_, so the open key keeps its values if this one turns out not to
  // exist.
  std::vector<std::pair<std::string, std::string>> values;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = TrimBlanks(rest.substr(0, end));
    // A last line without a newline uses up the rest, which ends the loop.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      // Left before the closing bracket is checked, so lines after a malformed header are not
      // credited to the section above it.
      inKey = false;
      if (line.back() != ']') continue;
      anySection = true;
      const std::string section = KeyOf(TrimBlanks(line.substr(1, line.size() - 2)));
      if (section == key) {
        // The scan goes on after a match: a section that appears twice adds both sets of values.
        inKey = exists = true;
      } else if (section.size() > key.size() && section.compare(0, key.size(), key) == 0 &&
                 section[key.size()] == '\\') {
        exists = true;  // a key below the wanted one
      }
      continue;
    }
    if (!inKey) continue;
    // The first '=' splits the line, so a value may itself contain one: "a=b=c" gives "a" the
    // value "b=c".
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string name = LowerAscii(TrimBlanks(line.substr(0, eq)));
    std::string value(TrimBlanks(line.substr(eq + 1)));
    bool replaced = false;
    // Keeps each name once in the list, which is why Find can stop at its first match.
    for (auto& entry : values) {
      if (entry.first == name) {
        entry.second = std::move(value);  // a later line wins
        replaced = true;
        break;
      }
    }
    // value was moved only when an entry was replaced, and then not used here.
    if (!replaced) values.emplace_back(std::move(name), std::move(value));  // NOLINT(bugprone-use-after-move)
  }
  if (!exists) {
    const std::string wantedKey = std::string(RegistryRootName(root_)) + (wanted.empty() ? "" : "\\" + wanted);
    lastProblem_ = DescribeRegistryFile() +
                   (anySection ? " has no key " + wantedKey + " (no section [" + wantedKey + "] or below it)"
                               : " is empty: it holds no registry key, so it has no key " + wantedKey);
    return false;
  }
  open_ = true;
  currentPath_ = std::move(wanted);
  values_ = std::move(values);
  return true;
}

void TRegistry::CloseKey() {
  // lastProblem_ stays, since it describes the last open and not the current key.
  open_ = false;
  currentPath_.clear();
  values_.clear();
}

// The pointer refers into values_ and holds only until the key is closed or another is opened. The
// name is folded and trimmed just as the stored names were.
const std::string* TRegistry::Find(std::string_view name) const {
  const std::string folded = LowerAscii(TrimBlanks(name));
  for (const auto& entry : values_) {
    if (entry.first == folded) return &entry.second;
  }
  return nullptr;
}

bool TRegistry::ValueExists(std::string_view name) const { return Find(name) != nullptr; }

std::string TRegistry::ReadString(std::string_view name) const {
  // A missing value and an empty one look alike here; ValueExists tells them apart.
  const std::string* value = Find(name);
  return value ? *value : std::string();
}

std::string TRegistry::ReadStringOr(std::string_view name, std::string_view fallback) const {
  const std::string* value = Find(name);
  // The fallback stands in for a missing value only; one present but empty is returned empty.
  return value ? *value : std::string(fallback);
}

}  // namespace mcost::inline platform
