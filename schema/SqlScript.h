#pragma once
// SqlScript: the statements of a script of MS SQL Server text, as the schema
// and demo files hold them, so that each runs, and fails, on its own.
#include <string>
#include <vector>

namespace mcost::inline schema {

struct SqlScriptStatement {
  std::string text;  // the statement without its ';', comments removed, trimmed
  int line = 0;      // the script line (from 1) where the statement starts
};

// Splits the text at each ';' outside string literals ('...' with '' inside),
// quoted identifiers ("..." and [...]) and comments (-- to the end of the
// line, /* ... */ nested as MS SQL Server nests them). Comments are dropped;
// statements left blank are skipped. An unterminated literal, identifier or
// comment raises std::invalid_argument naming the line it starts on.
std::vector<SqlScriptStatement> SplitSqlScript(const std::string& text);

}  // namespace mcost::inline schema
