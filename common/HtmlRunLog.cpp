/*
 * Builds a web page in memory line by line and writes it to disk in one go at the end. WriteHeader
 * sets started_, which AddLine and Save both test, so nothing is collected before it. Save adds
 * the footer, hands lines_ to WritePage and then drops them through EndLog, so a second Save
 * without a new WriteHeader writes nothing and answers true. Failures travel through lastError_:
 * WritePage fills it, and Save answers whether it stayed empty.
 */
#include "common/HtmlRunLog.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/AsciiText.h"
#include "platform/IniFile.h"
#include "platform/OleDate.h"

namespace mcost::inline common {

namespace {

constexpr std::size_t kRuleWidth = 69;

// text with &, <, > and " replaced by their HTML entities, appended to out.
void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c; break;
    }
  }
}

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text);
  return out;
}

// A host value made fit for a file name: no folder separators, no NUL.
void AppendFileNamePart(std::string& out, std::string_view part) {
  // One byte replaces one byte, so the length stays the same. The bytes of multi-byte UTF-8
  // characters are all above 0x7F and are never mistaken for a separator.
  for (const char c : part) out += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
}

}  // namespace

void THtmlRunLog::WriteHeader(const std::string& batchId, const std::string& userId) {
  if (!enabled_) return;
  lines_.clear();
  lines_.emplace_back("<HTML>");
  lines_.emplace_back("<BODY>");
  lines_.emplace_back(R"(<BODY BGCOLOR="#FFFFFF" TEXT="#0000FF" BACKGROUND="rightbg.gif">)");
  lines_.emplace_back("<FONT SIZE=3>");
  lines_.emplace_back("<PRE>");
  std::string header = "LogFile of ";
  AppendEscaped(header, batchId);
  header += " User :";
  AppendEscaped(header, userId);
  header += " DateTime: ";
  header += DefaultDateTimeText(NowOleDate());
  lines_.push_back(std::move(header));
  // This is the count-and-character constructor of std::string, giving a line of 69 equal signs.
  lines_.emplace_back(kRuleWidth, '=');
  started_ = true;
}

void THtmlRunLog::AddLine(const std::string& text) {
  if (!enabled_ || !started_) return;
  // Each of CR LF, LF and CR ends a page line; the file writes CR LF.
  std::string_view rest = text;
  // Each pass cuts one line off the front of rest. "a\r\n\nb" gives "a", an empty line and "b"; a
  // text ending in a break gives a last empty line, and an empty text gives one empty line.
  for (;;) {
    const std::size_t brk = rest.find_first_of("\r\n");
    if (brk == std::string_view::npos) {
      lines_.push_back(Escaped(rest));
      return;
    }
    lines_.push_back(Escaped(rest.substr(0, brk)));
    // The size test comes before the look at the next character, because a CR may be the last one.
    // Only CR followed by LF counts as one break; LF followed by CR counts as two.
    const std::size_t next = (rest[brk] == '\r' && brk + 1 < rest.size() && rest[brk + 1] == '\n') ? brk + 2 : brk + 1;
    rest.remove_prefix(next);
  }
}

void THtmlRunLog::EndLog() {
  lines_.clear();
  // clear() alone may keep the capacity, so this asks for the memory of a long run to be given
  // back.
  lines_.shrink_to_fit();
  started_ = false;
}

std::string RunLogFileName(const std::string& queueId, const std::string& logName) {
  std::string name;
  name.reserve(queueId.size() + logName.size() + 4);
  // Both parts are joined before the dots are handled, so a dot at the start of logName counts as
  // leading only when nothing but dots comes before it. For ".." and "/x" the name goes from
  // ".._x" to "___x" and ends as "___x.htm".
  AppendFileNamePart(name, queueId);
  AppendFileNamePart(name, logName);
  // A leading dot would make a hidden file (or, with nothing after it, a
  // name like "." or ".."): the dots become "_".
  for (char& c : name) {
    if (c != '.') break;
    c = '_';
  }
  if (name.empty()) name = "_";
  name += ".htm";
  return name;
}

bool THtmlRunLog::Save(const std::string& logDir, const std::string& queueId, const std::string& logName,
                       const std::string& webPage) {
  // Cleared ahead of the early return, so that an old message does not outlive a Save that has
  // nothing to do.
  lastError_.clear();
  if (!enabled_ || !started_) return true;
  // Adding lines and building the path allocate memory and can throw. The handlers turn that into
  // a lastError_ text, so that EndLog below is still reached.
  try {
    lines_.emplace_back("</PRE>");
    lines_.emplace_back("<CENTER>");
    std::string anchor = "<A HREF=\"";
    AppendEscaped(anchor, webPage);
    anchor += "\"><IMG SRC=\"logos64.gif\" ALT=\"";
    AppendEscaped(anchor, kRunLogImageAltText);
    anchor += "\" border=0></A>";
    lines_.push_back(std::move(anchor));
    lines_.emplace_back("</CENTER>");
    lines_.emplace_back("</BODY>");
    lines_.emplace_back("</HTML>");
    WritePage(logDir, queueId, logName);
  } catch (const std::exception& e) {
    lastError_ = std::string("Run log not written: ") + e.what();
  } catch (...) {
    lastError_ = "Run log not written: unknown error";
  }
  EndLog();
  return lastError_.empty();
}

void THtmlRunLog::WritePage(const std::string& logDir, const std::string& queueId, const std::string& logName) {
  if (logDir.empty()) {
    lastError_ = "Run log not written: the log directory is empty";
    return;
  }
  std::error_code error;
  const std::filesystem::path dir(logDir);
  // The error_code overload reports through error instead of throwing, and a folder that already
  // exists is no error.
  std::filesystem::create_directories(dir, error);
  if (error) {
    lastError_ = "Run log not written: cannot create the log directory " + logDir + ": " + error.message();
    return;
  }
  // A folder that is still missing without an error leaves nothing to write to.
  if (!std::filesystem::is_directory(dir, error)) return;

  std::string path = logDir;
  // back() needs a non-empty text, which the check of logDir at the top ensures.
  if (path.back() != '/') path += '/';
  path += RunLogFileName(queueId, logName);
  // Binary mode keeps the CR LF pairs exactly as they are written below.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    lastError_ = "Run log not written: cannot open " + path + ": " + std::generic_category().message(errno);
    return;
  }
  for (const std::string& line : lines_) {
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.write("\r\n", 2);
  }
  // Closing flushes the buffer, so a failed write, for example on a full disk, may show only now.
  // The stream also remembers earlier failures, which is why the loop does not test each write.
  out.close();
  if (!out) lastError_ = "Run log not written: cannot write " + path + ": " + std::generic_category().message(errno);
}

std::string GetWebPage(const std::string& serverProfileFile) {
  try {
    const TIniFile profile(serverProfileFile);
    const std::string link = profile.ReadString("BATCH Setting", "WEBPAGE", "");
    // trimmed is a view into link, so link has to stay alive until the copy is returned.
    const std::string_view trimmed = TrimBlanks(link);
    if (!trimmed.empty()) return std::string(trimmed);
  } catch (...) {
    // An unreadable profile gives the default link.
  }
  return kRunLogDefaultWebPage;
}

}  // namespace mcost::inline common
