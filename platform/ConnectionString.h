#pragma once
// A connection string: "Key=Value;Key=Value;..." as the system builds it, for
// example
//   Provider=SQLOLEDB.1;Password=...;User ID=sa;Initial Catalog=CO01;
//   Data Source=/srv/co01.db;Connect Timeout=15;
//   Extended Properties="Command Timeout=30"
// Keys compare ignoring case and surrounding blanks; a value may be quoted
// with " or ' (a doubled quote inside stands for one), and an unquoted value
// runs to the next ';' with its surrounding blanks trimmed. When a key occurs
// twice the last value counts. Empty entries (";;") are skipped.
#include <string>
#include <utility>
#include <vector>

namespace mcost::inline platform {

class ConnectionString {
 public:
  ConnectionString() = default;

  // Raises EDatabaseError for a text that cannot be read (an unterminated
  // quote, an entry without '='). The message names the key concerned, never
  // a value: the text holds the password.
  static ConnectionString Parse(const std::string& text);

  // The value of the key, "" when it is missing.
  const std::string& Value(const std::string& key) const;
  bool Has(const std::string& key) const;
  // The entries in order of first appearance, keys as written.
  const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
  const std::pair<std::string, std::string>* Find(const std::string& key) const;
};

}  // namespace mcost::inline platform
