#include "common/AlertLog.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <utility>

#include "platform/FileWrite.h"
#include "platform/OleDate.h"
#include "platform/Registry.h"
#include "platform/SystemInfo.h"

namespace mcost::inline common {

namespace {

// The folder the alert log's folder Log sits in; empty when none is known.
std::filesystem::path AlertLogBase() {
  std::string base = GetTressimerPath();
  if (!base.empty()) return base;
  return HostProgramDir();
}

}  // namespace

std::string GetTressimerPath() {
  TRegistry registry(HKEY_LOCAL_MACHINE);
  if (!registry.OpenKeyReadOnly("Software\\KVN\\Tressimer")) return {};
  std::string path = registry.ReadString("ClientPath");
  if (path.empty()) path = registry.ReadString("ServerPath");
  return path;
}

std::string AlertLogFileName(std::string_view name, std::string_view kind, double now) {
  const char* pattern = "yyyymmdd";
  if (kind == "M") {
    pattern = "yyyymm";
  } else if (kind == "Y") {
    pattern = "yyyy";
  }
  std::string file = "Alert_";
  file += name;
  file += '_';
  file += FormatOleDate(pattern, now);
  if (name.find('.') == std::string_view::npos) file += ".log";
  return file;
}

bool WriteAlertLog(std::string_view name, std::string_view text, std::string_view kind) noexcept {
  try {
    TAlertLogWriter writer{std::string(name), std::string(kind)};
    return writer.Write(text);
  } catch (...) {
    return false;
  }
}

bool WriteAlertFailure(std::string_view name, std::string_view place, std::string_view message,
                       const std::exception* e) noexcept {
  try {
    std::string line(place);
    line += ": ";
    line += message;
    if (e != nullptr) {
      line += ": ";
      line += e->what();
    }
    return WriteAlertLog(name, line, "D");
  } catch (...) {
    return false;
  }
}

TAlertLogWriter::TAlertLogWriter(std::string name, std::string kind) : name_(std::move(name)), kind_(std::move(kind)) {}

TAlertLogWriter::~TAlertLogWriter() {
  if (fd_ >= 0) ::close(fd_);
}

bool TAlertLogWriter::Write(std::string_view text) noexcept {
  try {
    if (folder_.empty()) {
      const std::filesystem::path base = AlertLogBase();
      if (base.empty()) return false;
      const std::filesystem::path folder = base / "Log";
      std::error_code error;
      std::filesystem::create_directories(folder, error);  // opening tells whether it is usable
      folder_ = folder.string();
    }
    const double now = NowOleDate();
    const std::string fileName = AlertLogFileName(name_, kind_, now);
    if (fd_ < 0 || fileName != fileName_) {
      if (fd_ >= 0) ::close(fd_);
      // Appending: one write of a whole line, so lines of concurrent writers
      // do not mix.
      fd_ =
          ::open((std::filesystem::path(folder_) / fileName).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
      fileName_ = fd_ < 0 ? std::string() : fileName;
      if (fd_ < 0) return false;
    }
    std::string line = "[" + FormatOleDate("yyyy/mm/dd hh:nn:ss:zzz", now) + "] ";
    line += text;
    line += '\n';
    if (WriteAllToFd(fd_, line)) return true;
    ::close(fd_);
    fd_ = -1;
    fileName_.clear();
    return false;
  } catch (...) {
    return false;
  }
}

}  // namespace mcost::inline common
