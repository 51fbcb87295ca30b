#pragma once
// Translation of the system's MS SQL Server statement text into SQLite text
// for the embedded company database. Token based, with a closed list of
// constructs; anything outside the list raises EUnsupportedSql naming it.
#include <string>
#include <vector>

#include "platform/DatabaseError.h"

namespace mcost::inline platform {

struct TranslatedSql {
  // SQLite statements to run in order (a CREATE TABLE with NUMERIC columns
  // brings its rounding triggers; a text of several statements is split).
  // Parameters are written ?N, N counting the distinct names from 1.
  std::vector<std::string> statements;
  // The distinct parameter names (without ':') in order of first appearance.
  std::vector<std::string> paramNames;
  // For each statement, whether it needs the rounding triggers of the tables
  // it writes (platform/SqlStoreRounding.h): with roundOnStore, a statement
  // that stores rows in a form whose values the translation does not round,
  // or a table whose defaults are not known to be stored as written.
  std::vector<bool> needsStoreTriggers;
};

class SqlCatalog;

// Raises EUnsupportedSql (statement = the original text) for a construct
// outside the list. `catalog` gives the declared types of the database's
// columns (CHAR(n) values are padded where their text is used); without one
// no table is known, and a statement that uses the text of a column raises.
// With roundOnStore the values the statements store into columns that round
// on store are rounded in the statements (for a session whose rounding
// triggers are off), where their form allows it.
TranslatedSql TranslateMsSql(const std::string& msSqlText, const SqlCatalog* catalog = nullptr,
                             bool roundOnStore = false);

// The distinct parameter names of a statement (":name" outside string
// literals, quoted identifiers and comments), in order of first appearance,
// without the ':'. Names compare ignoring letter case.
std::vector<std::string> ParseSqlParamNames(const std::string& sqlText);

}  // namespace mcost::inline platform
