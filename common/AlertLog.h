#pragma once
// The alert log: one line per unexpected failure, appended to
//   <base>/Log/Alert_<name>_<period>.log
// where base is GetTressimerPath(), or the folder of the running program when
// that is empty, and the period is the current local date by kind: "D"
// "YYYYMMDD", "M" "YYYYMM", "Y" "YYYY", any other kind (lower case included)
// "YYYYMMDD". A name containing '.' gets no ".log". A line is
//   "[YYYY/MM/DD hh:nn:ss:zzz] " + text
// in local time, UTF-8, ending with "\n".
#include <exception>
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

// An alert log written line by line by one long task (the costing's trace):
// the same file and line form as WriteAlertLog, but the base folder is looked
// up once and the file stays open until the period's file name changes or
// the writer is destroyed, so a line costs one write.
class TAlertLogWriter {
 public:
  TAlertLogWriter(std::string name, std::string kind = "D");
  ~TAlertLogWriter();
  TAlertLogWriter(const TAlertLogWriter&) = delete;
  TAlertLogWriter& operator=(const TAlertLogWriter&) = delete;

  // Appends one line; false when the file could not be opened or written.
  // Raises nothing.
  bool Write(std::string_view text) noexcept;

 private:
  std::string name_, kind_;
  std::string folder_;    // <base>/Log, found on the first write
  std::string fileName_;  // of the open file
  int fd_ = -1;
};

}  // namespace mcost::inline common
