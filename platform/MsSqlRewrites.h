#pragma once
// The rewrite passes of the MS SQL translator, each over one statement's
// tokens (parameters already numbered). `original` is the text the system
// wrote: errors name it. They run in this order.
#include <string>
#include <vector>

#include "platform/SqlTok.h"

namespace mcost::inline platform {

// Token by token: owner prefixes dropped, temporary table names quoted,
// N'...' and [x] written as SQLite writes them, @@version, (NOLOCK) hints
// removed, ISNULL, getdate() and CURRENT_TIMESTAMP rewritten; other
// variables and hints are unsupported.
SqlToks RewriteLocal(const SqlToks& tokens, const std::string& original);

// SELECT lists and TOP: TOP n becomes LIMIT n, alias=expr and 'alias'=expr
// become expr AS alias, expr AS 'alias' becomes expr AS "alias"; SELECT ...
// INTO and TOP outside a SELECT are unsupported.
void RewriteSelects(SqlToks& tokens, const std::string& original);

// Function calls with arguments to rearrange: CONVERT(int, x), CAST(x AS t),
// LOG(x [, b]).
SqlToks RewriteCalls(const SqlToks& tokens, const std::string& original);

// Expressions: the server's + - * / % and unary minus as calls of the exact
// decimal functions (PLUS for a binary + that may join texts), CHAR(n) values
// padded with PADCHAR where their text is used (their width from `catalog`,
// which may be null: then no table is known), COLLATE RTRIM where a text
// that is not a plain column is compared, grouped, ordered or made distinct.
// Number literals SQLite would not keep exactly, date arithmetic on
// getdate(), and a padding context whose column type cannot be known are
// unsupported. A WHERE or ON term x LIKE p on a character column gets the
// range of the values it can match (MsSqlLikeRanges.h). CREATE and DROP
// statements pass unchanged.
class SqlCatalog;
SqlToks RewriteExpressions(const SqlToks& tokens, const std::string& original, const SqlCatalog* catalog);

// LEFT(x, n) and RIGHT(x, n) written "LEFT"(x, n) and "RIGHT"(x, n): SQLite
// reads LEFT and RIGHT as join keywords, and calls a function named by a
// quoted name. Runs after the expression pass, which knows the calls by name.
void QuoteJoinKeywordCalls(SqlToks& tokens);

// UPDATE ... FROM, DELETE ... FROM, TRUNCATE TABLE, qualified SET columns,
// INSERT without INTO.
void RewriteDml(SqlToks& tokens, const std::string& original);

// CREATE TABLE (with its rounding triggers), CREATE INDEX, DROP INDEX. Adds
// the SQLite statements to `out` and returns true for such a statement;
// returns false (and adds nothing) for any other. `defaultsAsStored` is
// cleared for a table with a column that rounds on store whose default is
// not known to be stored as written (SqlStoreRounding.h).
bool RewriteDdl(const SqlToks& tokens, const std::string& original, std::vector<std::string>& out,
                bool& defaultsAsStored);

// The values an INSERT or UPDATE stores into columns that round on store
// written as STORE_ROUND(table, column, value, p, s), for a session whose
// rounding triggers are off (SqlStoreRounding.h); the column types come from
// `catalog`. Returns false, changing nothing, for a statement that stores
// rows in a form whose values it does not round (MsSqlStoreRoundRewrites.cpp
// lists them): such a statement needs the triggers.
bool RoundOnStore(SqlToks& tokens, const SqlCatalog* catalog);

// The statement's SQLite text (the first token's lead left out).
std::string EmitSql(const SqlToks& tokens);

}  // namespace mcost::inline platform
