// Version stamps against a file's last change.
#include "framework/download/VersionStamp.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace mcost::inline framework {

namespace {

// Blanks between other characters stay, so a stamp such as "20240315 093000" still fails the digit
// check.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// True for an empty text; the caller's length check turns that away.
bool AllDigits(const std::string& text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

int CompareStampToFile(const std::string& stamp, const std::string& localFile, std::string& error) {
  std::string wanted = Trimmed(stamp);
  if (!AllDigits(wanted) || (wanted.size() != 8 && wanted.size() != 14)) {
    error = "the version stamp '" + stamp + "' of " + localFile + " is neither YYYYMMDD nor YYYYMMDDHHNNSS";
    return -1;
  }
  // A bare date stands for its first second: "20240315" becomes 20240315000000, so a file changed
  // at 09:30 that day is up to date.
  if (wanted.size() == 8) wanted += "000000";
  struct stat info {};
  if (::stat(localFile.c_str(), &info) != 0) return 1;  // missing: fetch it
  std::tm parts{};
  if (::gmtime_r(&info.st_mtime, &parts) == nullptr) return 1;
  // Written in UTC with zero-padded fields, as the stamp is, so that comparing the texts compares
  // the times. Equal times give 0.
  char changed[32];
  std::snprintf(changed, sizeof changed, "%04d%02d%02d%02d%02d%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return wanted > std::string(changed) ? 1 : 0;
}

}  // namespace mcost::inline framework
