#pragma once
// The rewrite passes of the MS SQL translator, each over one statement's
// tokens (parameters already numbered). `original` is the text the system
// wrote: errors name it. They run in this order.
#include <string>
#include <vector>

#include "platform/SqlTok.h"

// Token by token: owner prefixes dropped, temporary table names quoted,
// N'...' and [x] written as SQLite writes them, @@version, (NOLOCK) hints
// removed, ISNULL, SUBSTRING and getdate() rewritten; other variables and
// hints, and '+' on a string literal, are unsupported.
SqlToks RewriteLocal(const SqlToks& tokens, const std::string& original);

// SELECT lists and TOP: TOP n becomes LIMIT n, alias=expr becomes expr AS
// alias; SELECT ... INTO and TOP outside a SELECT are unsupported.
void RewriteSelects(SqlToks& tokens, const std::string& original);

// Function calls with arguments to rearrange: CONVERT(int, x), CAST(x AS t),
// LEFT(x, n), RIGHT(x, n).
SqlToks RewriteCalls(const SqlToks& tokens, const std::string& original);

// UPDATE ... FROM, DELETE ... FROM, TRUNCATE TABLE, qualified SET columns.
void RewriteDml(SqlToks& tokens, const std::string& original);

// CREATE TABLE (with its rounding triggers), CREATE INDEX, DROP INDEX. Adds
// the SQLite statements to `out` and returns true for such a statement;
// returns false (and adds nothing) for any other.
bool RewriteDdl(const SqlToks& tokens, const std::string& original, std::vector<std::string>& out);

// The statement's SQLite text (the first token's lead left out).
std::string EmitSql(const SqlToks& tokens);
