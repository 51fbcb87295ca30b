#pragma once
// What the backend reads from the text of a SQLite statement before it runs
// it: its first keyword (whether it changes rows), and which table a
// statement that creates, drops or alters a table or view changes (the
// catalog forgets that table's columns after it ran). Plain scanning of the
// text the translator wrote: blanks, comments and quoted names are known.
#include <optional>
#include <string>

namespace mcost::inline platform {

// The first keyword, upper case, after blanks, comments and opening
// parentheses ("" when the text starts otherwise).
std::string FirstSqlKeyword(const std::string& sql);

// For CREATE [TEMP|TEMPORARY] TABLE|VIEW [IF NOT EXISTS] name, DROP
// TABLE|VIEW [IF EXISTS] name and ALTER TABLE name: the name, unquoted and
// without its schema ("" when it cannot be read); nothing for any other
// statement.
std::optional<std::string> TableChangedBy(const std::string& sql);

}  // namespace mcost::inline platform
