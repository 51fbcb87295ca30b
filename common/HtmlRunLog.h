#pragma once
// The HTML run log: a page a batch run leaves in its log directory. The lines
// are collected in memory during the run and written once, at the end:
//
//   <HTML>
//   <BODY>
//   <BODY BGCOLOR="#FFFFFF" TEXT="#0000FF" BACKGROUND="rightbg.gif">
//   <FONT SIZE=3>
//   <PRE>
//   LogFile of <batch id> User :<user id> DateTime: YYYY/MM/DD hh:nn:ss
//   ===================================================================== (69)
//   <event lines, in the order added>
//   </PRE>
//   <CENTER>
//   <A HREF="<link>"><IMG SRC="logos64.gif" ALT="<alt text>" border=0></A>
//   </CENTER>
//   </BODY>
//   </HTML>
//
// Event texts, the batch id, the user id and the link are HTML-escaped (&, <,
// >, ") so that they stay text on the page. An event text with line breaks
// (CR LF, LF or CR) spans several page lines. The file is UTF-8 with CR LF
// line ends.
#include <string>
#include <vector>

namespace mcost::inline common {

// The link of the footer image when the server profile names none.
inline constexpr const char* kRunLogDefaultWebPage = "about:blank";
// The alt text of the footer image.
inline constexpr const char* kRunLogImageAltText = "Batch log";

class THtmlRunLog {
 public:
  // Whether the log collects and writes anything (off: nothing at all).
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // When enabled, starts a new log with the page's first seven lines, the
  // time being now; lines collected before are discarded.
  void WriteHeader(const std::string& batchId, const std::string& userId);
  // When enabled and a log is started, appends text as an event line (or
  // several, when it holds line breaks); otherwise does nothing.
  void AddLine(const std::string& text);
  // Whether a log is started (from WriteHeader to Save).
  bool Started() const { return started_; }

  // Writes the page to logDir + queueId + logName + ".htm", replacing a file
  // of that name. Answers yes and does nothing when off or not started.
  // Otherwise appends the footer, creates logDir with its parents when
  // missing, writes the file and ends the log (whatever the outcome).
  // Answers no when logDir is empty or creating the folder or writing the
  // file failed; never raises. A "/" is put after logDir when it has none.
  // queueId and logName come from the host: "/", "\" and NUL in them become
  // "_" and leading dots of the file name become "_", so the file always
  // lands in logDir.
  bool Save(const std::string& logDir, const std::string& queueId, const std::string& logName,
            const std::string& webPage);

  // Why the last Save answered no (the step, the path and the system's
  // message); empty after a Save that answered yes.
  const std::string& LastError() const { return lastError_; }

  // The page lines collected so far, as they go into the file (escaped, one
  // element per page line, no line ends); empty when no log is started.
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  bool enabled_ = false;
  bool started_ = false;
  std::vector<std::string> lines_;
  std::string lastError_;

  void WritePage(const std::string& logDir, const std::string& queueId, const std::string& logName);
  void EndLog();
};

// The file name (no folder) Save writes for queueId and logName.
std::string RunLogFileName(const std::string& queueId, const std::string& logName);

// The link of the footer image: [BATCH Setting] WEBPAGE of the server profile
// file, trimmed; kRunLogDefaultWebPage when that is empty or cannot be read.
std::string GetWebPage(const std::string& serverProfileFile);

}  // namespace mcost::inline common
