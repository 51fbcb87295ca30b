#pragma once
// The system registry, read only. The keys live in a small INI-style file
// named by the environment variable MCOST_REGISTRY (default
// /etc/mcost7/registry.ini), UTF-8:
//
//   ; comment            # comment
//   [HKEY_LOCAL_MACHINE\Software\KVN\Tressimer]
//   ServerPath = /srv/tressimer
//
// A section is a key's full path with its root. Key paths and value names
// compare ignoring ASCII letter case, as the registry does; blanks around
// names and values are dropped. A key exists when it has a section or a
// section lies below it. A missing or unreadable file is a registry without
// keys. The file is read on each OpenKeyReadOnly, so changes between runs
// are seen. When a key cannot be opened, LastProblem says why in words a
// user can act on: which file (and whether MCOST_REGISTRY named it), and
// whether it is missing, a folder, unreadable, empty or without the key.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mcost::inline platform {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users };

inline constexpr RegistryRoot HKEY_CLASSES_ROOT = RegistryRoot::ClassesRoot;
inline constexpr RegistryRoot HKEY_CURRENT_USER = RegistryRoot::CurrentUser;
inline constexpr RegistryRoot HKEY_LOCAL_MACHINE = RegistryRoot::LocalMachine;
inline constexpr RegistryRoot HKEY_USERS = RegistryRoot::Users;

inline constexpr const char* kRegistryFileVariable = "MCOST_REGISTRY";
inline constexpr const char* kDefaultRegistryFile = "/etc/mcost7/registry.ini";

// The registry file in use: $MCOST_REGISTRY when set and not empty, else the default.
std::string RegistryFilePath();

// The registry file as a user finds it: "the registry file '<path>' (named
// by MCOST_REGISTRY)", or "... (the default file: MCOST_REGISTRY is not set)".
std::string DescribeRegistryFile();

// "HKEY_LOCAL_MACHINE" and so on: the root as a section path starts.
const char* RegistryRootName(RegistryRoot root);

class TRegistry {
 public:
  explicit TRegistry(RegistryRoot root = HKEY_CURRENT_USER);

  RegistryRoot RootKey() const { return root_; }
  // Changing the root closes the open key.
  void SetRootKey(RegistryRoot root);

  // Opens the key at path ("Software\KVN\Tressimer"): below the root when the
  // path starts with '\' or no key is open, else below the open key. False
  // when the key does not exist; the open key is then kept, and LastProblem
  // tells why.
  bool OpenKeyReadOnly(std::string_view path);
  // Why the last OpenKeyReadOnly answered false, naming the registry file
  // and the key ("the registry file '/etc/r.ini' (named by MCOST_REGISTRY)
  // does not exist"); empty after an open that succeeded.
  const std::string& LastProblem() const { return lastProblem_; }
  void CloseKey();

  bool HasCurrentKey() const { return open_; }
  // The open key's path below the root, as it was asked for; empty when none.
  const std::string& CurrentPath() const { return currentPath_; }

  // Values of the open key; no key open behaves as a key without values.
  bool ValueExists(std::string_view name) const;
  // A missing value reads as the empty text.
  std::string ReadString(std::string_view name) const;
  std::string ReadStringOr(std::string_view name, std::string_view fallback) const;

 private:
  RegistryRoot root_;
  bool open_ = false;
  std::string currentPath_;
  std::string lastProblem_;
  // (name folded to lower case, value) of the open key.
  std::vector<std::pair<std::string, std::string>> values_;

  const std::string* Find(std::string_view name) const;
};

}  // namespace mcost::inline platform
