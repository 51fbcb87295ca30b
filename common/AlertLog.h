#pragma once
// The alert log: one line per unexpected failure, appended to
//   <base>/Log/Alert_<name>_<period>.log
// where base is GetTressimerPath(), or the folder of the running program when
// that is empty, and the period is the current local date by kind: "D"
// "YYYYMMDD", "M" "YYYYMM", "Y" "YYYY", any other kind (lower case included)
// "YYYYMMDD". A name containing '.' gets no ".log". A line is
//   "[YYYY/MM/DD hh:nn:ss:zzz] " + text
// in local time, UTF-8, ending with "\n".
#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace mcost::inline common {

// The registry value ClientPath of HKEY_LOCAL_MACHINE\Software\KVN\Tressimer,
// or ServerPath there when ClientPath is empty or missing; empty when neither
// is set.
std::string GetTressimerPath();

// Appends one line with text to the alert log of name and kind, creating the
// folder Log when missing. False when the file could not be opened or
// written; raises nothing.
bool WriteAlertLog(std::string_view name, std::string_view text, std::string_view kind = "D") noexcept;

// Writes an unexpected failure of the framework to the alert log of name
// (daily): one line "<place>: <message>", followed by ": " and the
// exception's message when e is given. False as WriteAlertLog; raises
// nothing.
bool WriteAlertFailure(std::string_view name, std::string_view place, std::string_view message,
                       const std::exception* e = nullptr) noexcept;

// The file name (no folder) of the alert log of name and kind at the OLE date now.
std::string AlertLogFileName(std::string_view name, std::string_view kind, double now);

// Writes the lines that every TAlertLogWriter of the process still holds to
// their files now. WriteAlertLog runs it before its own line (and so does a
// message box, which goes to the alert log), so that a file keeps the order
// its lines were written in and the trace shows what led to a message. A
// writer whose lines cannot be written says so through its failure report.
// Raises nothing.
void FlushAlertLogs() noexcept;

// An alert log written line by line by one long task (the costing's trace):
// the same file and line form as WriteAlertLog, but the base folder is looked
// up once, the file stays open until the period's file name changes or the
// writer is destroyed, and the lines wait in a buffer and go to the file
// together, whole and in order, with one write: when `lines` lines or `bytes`
// bytes wait, when a Write finds the oldest waiting line `interval` old, on
// Flush, on FlushAlertLogs, before the file of a new period is opened, and
// when the writer is destroyed. The time of a line is the time of its Write.
class TAlertLogWriter {
 public:
  struct Buffering {
    std::size_t lines = 512;
    std::size_t bytes = std::size_t{64} * 1024;
    std::chrono::milliseconds interval{500};
  };

  TAlertLogWriter(std::string name, std::string kind = "D");
  TAlertLogWriter(std::string name, std::string kind, Buffering buffering);
  // Writes the waiting lines; a failure goes to the failure report.
  ~TAlertLogWriter();
  TAlertLogWriter(const TAlertLogWriter&) = delete;
  TAlertLogWriter& operator=(const TAlertLogWriter&) = delete;

  // Adds one line. False when the file could not be opened, or when this
  // call wrote the waiting lines and that failed (they are lost, as a line
  // that could not be written always was; the next line opens the file
  // again). Raises nothing.
  bool Write(std::string_view text) noexcept;
  // Writes the waiting lines now; false when that failed (they are lost).
  // Raises nothing.
  bool Flush() noexcept;
  // Lines added and not yet written.
  std::size_t Waiting() const { return waitingLines_; }
  // Changes when the waiting lines are written, and writes them now when the
  // new limits say so; false when that write failed (they are lost).
  bool SetBuffering(Buffering buffering) noexcept;
  // Buffering that writes every line at once.
  static constexpr Buffering kLineByLine{1, 0, std::chrono::milliseconds(0)};

  // What a failed write of waiting lines tells when no caller answers for
  // it: one from FlushAlertLogs or from the destructor. Run once per failed
  // write; it may write alert logs, and must not destroy the writer.
  void SetFailureReport(std::function<void()> report) { failureReport_ = std::move(report); }

 private:
  std::string name_, kind_;
  Buffering buffering_;
  std::string folder_;    // <base>/Log, found on the first write
  std::string fileName_;  // of the open file
  double fileDay_ = -1;   // the local day fileName_ was worked out for
  int fd_ = -1;
  std::string buffer_;  // the waiting lines, each ending "\n"
  std::size_t waitingLines_ = 0;
  std::chrono::steady_clock::time_point oldest_;  // when the first waiting line was added
  std::function<void()> failureReport_;

  bool OpenFor(double now);
  bool WriteWaiting();
  friend void FlushAlertLogs() noexcept;
};

}  // namespace mcost::inline common
