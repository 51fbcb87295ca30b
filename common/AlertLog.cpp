#include "common/AlertLog.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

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

// The writers of the process, for FlushAlertLogs.
std::recursive_mutex& WritersMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}
std::vector<TAlertLogWriter*>& Writers() {
  static std::vector<TAlertLogWriter*> writers;
  return writers;
}

void Report(const std::function<void()>& report) noexcept {
  if (!report) return;
  try {
    report();
  } catch (...) {
    // The report of a failed report has nowhere left to go.
  }
}

void Append2(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10);
  out += static_cast<char>('0' + value % 10);
}

// "[yyyy/mm/dd hh:nn:ss:zzz] " as FormatOleDate writes it, without reading
// the pattern and formatting each part on every line.
void AppendStamp(std::string& out, double now) {
  const DateParts p = DecodeDateTime(now);
  if (p.year < 0 || p.year > 9999 || p.month > 99 || p.day > 99 || p.hour > 99 || p.minute > 99 || p.second > 99 ||
      p.msec < 0 || p.msec > 999) {
    out += '[';
    out += FormatOleDate("yyyy/mm/dd hh:nn:ss:zzz", now);
    out += "] ";
    return;
  }
  out += '[';
  Append2(out, p.year / 100);
  Append2(out, p.year % 100);
  out += '/';
  Append2(out, p.month);
  out += '/';
  Append2(out, p.day);
  out += ' ';
  Append2(out, p.hour);
  out += ':';
  Append2(out, p.minute);
  out += ':';
  Append2(out, p.second);
  out += ':';
  out += static_cast<char>('0' + p.msec / 100);
  Append2(out, p.msec % 100);
  out += "] ";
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
    // The lines other writers hold go first: the file keeps the order of writing.
    FlushAlertLogs();
    TAlertLogWriter writer{std::string(name), std::string(kind), TAlertLogWriter::kLineByLine};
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

TAlertLogWriter::TAlertLogWriter(std::string name, std::string kind)
    : TAlertLogWriter(std::move(name), std::move(kind), Buffering{}) {}

TAlertLogWriter::TAlertLogWriter(std::string name, std::string kind, Buffering buffering)
    : name_(std::move(name)), kind_(std::move(kind)), buffering_(buffering) {
  const std::lock_guard<std::recursive_mutex> lock(WritersMutex());
  Writers().push_back(this);
}

TAlertLogWriter::~TAlertLogWriter() {
  const std::lock_guard<std::recursive_mutex> lock(WritersMutex());
  if (!WriteWaiting()) Report(failureReport_);
  auto& writers = Writers();
  writers.erase(std::remove(writers.begin(), writers.end(), this), writers.end());
  if (fd_ >= 0) ::close(fd_);
}

void FlushAlertLogs() noexcept {
  const std::lock_guard<std::recursive_mutex> lock(WritersMutex());
  auto& writers = Writers();
  // By index: a report may write an alert log, whose writer comes and goes
  // at the end of the list meanwhile (a range-for's iterators would dangle).
  for (std::size_t i = 0; i < writers.size(); ++i) {  // NOLINT(modernize-loop-convert)
    TAlertLogWriter& writer = *writers[i];
    if (!writer.WriteWaiting()) Report(writer.failureReport_);
  }
}

bool TAlertLogWriter::Flush() noexcept {
  const std::lock_guard<std::recursive_mutex> lock(WritersMutex());
  return WriteWaiting();
}

bool TAlertLogWriter::SetBuffering(Buffering buffering) noexcept {
  const std::lock_guard<std::recursive_mutex> lock(WritersMutex());
  buffering_ = buffering;
  if (waitingLines_ >= buffering_.lines || buffer_.size() >= buffering_.bytes ||
      std::chrono::steady_clock::now() - oldest_ >= buffering_.interval) {
    return WriteWaiting();
  }
  return true;
}

bool TAlertLogWriter::WriteWaiting() {
  if (waitingLines_ == 0) return true;
  const bool ok = fd_ >= 0 && WriteAllToFd(fd_, buffer_);
  buffer_.clear();  // keeps its room for the next lines
  waitingLines_ = 0;
  if (!ok && fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
    fileName_.clear();
  }
  return ok;
}

bool TAlertLogWriter::OpenFor(double now) {
  if (folder_.empty()) {
    const std::filesystem::path base = AlertLogBase();
    if (base.empty()) return false;
    const std::filesystem::path folder = base / "Log";
    std::error_code error;
    std::filesystem::create_directories(folder, error);  // opening tells whether it is usable
    folder_ = folder.string();
  }
  // The period's file name depends on the local day alone: worked out again
  // when the day changes (a negative date's whole part is no day of its own).
  const double day = now >= 0 ? std::floor(now) : -1;
  if (fd_ >= 0 && day >= 0 && day == fileDay_) return true;
  const std::string fileName = AlertLogFileName(name_, kind_, now);
  fileDay_ = day;
  if (fd_ >= 0 && fileName == fileName_) return true;
  // The lines of the period that ended go to its own file.
  bool ok = WriteWaiting();
  if (fd_ >= 0) ::close(fd_);
  // Appending: one write of whole lines, so lines of concurrent writers do
  // not mix.
  fd_ = ::open((std::filesystem::path(folder_) / fileName).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  fileName_ = fd_ < 0 ? std::string() : fileName;
  return ok && fd_ >= 0;
}

bool TAlertLogWriter::Write(std::string_view text) noexcept {
  try {
    const std::lock_guard<std::recursive_mutex> lock(WritersMutex());
    const double now = NowOleDate();
    if (!OpenFor(now)) return false;
    const auto clock = std::chrono::steady_clock::now();
    if (waitingLines_ == 0) oldest_ = clock;
    AppendStamp(buffer_, now);
    buffer_.append(text);
    buffer_ += '\n';
    ++waitingLines_;
    if (waitingLines_ >= buffering_.lines || buffer_.size() >= buffering_.bytes ||
        clock - oldest_ >= buffering_.interval) {
      return WriteWaiting();
    }
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace mcost::inline common
