/*
 * Scans the opening words of a SQL statement with a small cursor and leaves the rest unparsed. The
 * calls share one position that moves forward, so they must follow the order of the grammar. Only
 * Take can put the position back, which lets optional words be tried one after another. An
 * unreadable name comes out as an empty text, and a statement of another kind as nullopt.
 */
#include "platform/SqliteStatementText.h"

#include "platform/AsciiText.h"

namespace mcost::inline platform {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNamePart(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#'; }

// Reads a statement's words and names from the start.
class Scanner {
 public:
  explicit Scanner(const std::string& sql) : s_(sql) {}

  void SkipBlanks(bool parentheses = false) {
    const std::size_t n = s_.size();
    while (i_ < n) {
      const char c = s_[i_];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || (parentheses && c == '(')) {
        ++i_;
      } else if (c == '-' && i_ + 1 < n && s_[i_ + 1] == '-') {
        while (i_ < n && s_[i_] != '\n') ++i_;
      } else if (c == '/' && i_ + 1 < n && s_[i_ + 1] == '*') {
        const std::size_t end = s_.find("*/", i_ + 2);
        i_ = end == std::string::npos ? n : end + 2;
      } else {
        break;
      }
    }
  }

  // The next keyword, upper case ("" when a word does not follow).
  std::string Word(bool parentheses = false) {
    SkipBlanks(parentheses);
    std::string word;
    while (i_ < s_.size() && IsLetter(s_[i_])) word += UpperAscii(s_[i_++]);
    return word;
  }

  // Whether the next keyword is `word`; the position stays when not.
  bool Take(const char* word) {
    // Word reads the whole run of letters, so TEMPORARY does not pass for TEMP: the position goes
    // back and the next Take can read it again.
    const std::size_t at = i_;
    if (Word() == word) return true;
    i_ = at;
    return false;
  }

  // A name: "x" (with "" inside), [x], `x` or a bare name; "" when none.
  std::string Name() {
    SkipBlanks();
    if (i_ >= s_.size()) return std::string();
    const char open = s_[i_];
    const char close = open == '[' ? ']' : open;
    std::string name;
    if (open == '"' || open == '[' || open == '`') {
      for (++i_; i_ < s_.size(); ++i_) {
        if (s_[i_] == close) {
          // A doubled quote stands for one: "a""b" gives a"b. Brackets have no such escape, so the
          // first ] ends the name.
          if (close != ']' && i_ + 1 < s_.size() && s_[i_ + 1] == close) {
            name += close;
            ++i_;
            continue;
          }
          ++i_;
          return name;
        }
        name += s_[i_];
      }
      return std::string();  // not closed
    }
    while (i_ < s_.size() && IsNamePart(s_[i_])) name += s_[i_++];
    return name;
  }

  // A name, the last part of schema.name.
  std::string QualifiedName() {
    std::string name = Name();
    SkipBlanks();
    // For main.orders the first pass replaces main by orders. A dot with no name after it leaves
    // the name empty, which ends the loop.
    while (!name.empty() && i_ < s_.size() && s_[i_] == '.') {
      ++i_;
      name = Name();
      SkipBlanks();
    }
    return name;
  }

 private:
  const std::string& s_;
  std::size_t i_ = 0;
};

}  // namespace

std::string FirstSqlKeyword(const std::string& sql) { return Scanner(sql).Word(true); }

std::optional<std::string> TableChangedBy(const std::string& sql) {
  Scanner scan(sql);
  const std::string verb = scan.Word();
  if (verb == "CREATE") {
    if (!scan.Take("TEMP")) scan.Take("TEMPORARY");
    if (!scan.Take("TABLE") && !scan.Take("VIEW")) return std::nullopt;
    if (scan.Take("IF") && !(scan.Take("NOT") && scan.Take("EXISTS"))) return std::string();
  } else if (verb == "DROP") {
    if (!scan.Take("TABLE") && !scan.Take("VIEW")) return std::nullopt;
    if (scan.Take("IF") && !scan.Take("EXISTS")) return std::string();
  } else if (verb == "ALTER") {
    if (!scan.Take("TABLE")) return std::nullopt;
  } else {
    return std::nullopt;
  }
  return scan.QualifiedName();
}

}  // namespace mcost::inline platform
