/*
 * Answers questions about the process's surroundings from the user database, environment variables
 * and /proc. A missing answer gives a fallback or an empty text. Nothing is cached, so each call
 * asks again.
 */
#include "platform/SystemInfo.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace mcost::inline platform {

namespace {

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string WithTrailingSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string CurrentUserName() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry can still give 0, with found left null, so both are checked. The name
  // lies in buffer and is copied out by the return.
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
      *found->pw_name) {
    return found->pw_name;
  }
  std::string name = EnvironmentValue("USER");
  if (name.empty()) name = EnvironmentValue("LOGNAME");
  return name;
}

int SystemCodePage() {
  const std::string text = EnvironmentValue(kSystemCodePageVariable);
  // Nine digits at most keep value within a 32-bit int: 999999999 fits, while ten digits could
  // overflow.
  if (!text.empty() && text.size() <= 9) {
    int value = 0;
    bool digits = true;
    for (char c : text) {
      if (c < '0' || c > '9') {
        digits = false;
        break;
      }
      value = value * 10 + (c - '0');
    }
    if (digits && value > 0) return value;
  }
  return 65001;
}

std::string TempDirectory() {
  std::string folder = EnvironmentValue("TMPDIR");
  if (folder.empty()) folder = "/tmp";
  return WithTrailingSlash(std::move(folder));
}

std::string HostProgramDir() {
  // The error_code overload reports an unreadable link here instead of throwing.
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || program.empty()) return {};
  return WithTrailingSlash(program.parent_path().string());
}

}  // namespace mcost::inline platform
