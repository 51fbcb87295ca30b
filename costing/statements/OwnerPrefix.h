#pragma once
// The owner placeholder "$$" of the costing's statements, and the routine
// that sets a statement text on a query and runs it.
//
// Every table name of a costing statement is written with "$$" in front of
// it. Each routine below works line by line (or on one text): a line that
// holds "$$" gets every "$$" replaced by the owner prefix and is then trimmed
// of leading and trailing blanks; a line without "$$" is left exactly as it
// is. The prefix is the database name, untrimmed, followed by the dots of the
// rule; a database name that is blank gives the empty prefix, so the tables
// are those of the connection's default database.
//
// The database name is written into SQL text: a name that is not blank and
// not a plain identifier (IsPlainDatabaseName) is refused with
// std::invalid_argument naming it, at the first line that would take it.
// A text without "$$" is never refused.
#include <string>

#include "platform/KvADOQuery.h"

namespace mcost::inline framework {
class TdmBatch;
}  // namespace mcost::inline framework

namespace mcost::inline costing {

// The bank rule: database name + "..", whatever the SQL dialect (the bank's
// statements are MS SQL Server text). Used by TQueryAssemble and TQueryPNYJQ.
void ReplaceOwnerPrefix(TKvADOQuery& query, const std::string& databaseName);

// The dialect rule with the data module's DatabaseName and DBDialect:
// dialect 0 (MS SQL Server) gives name + "..", every other dialect name + "."
// (1 is Oracle's owner.table; the costing has no statements for 2, DB2, and
// gets the same one-dot form rather than a "$$" left in place).
void ReplaceOwnerInQuery(TKvADOQuery& query, const TdmBatch& dm);

// The dialect rule on one text: out is empty for an empty text, the text
// itself when it holds no "$$", else the text with the prefix in place,
// trimmed.
void ReplaceOwnerInText(const std::string& text, const TdmBatch& dm, std::string& out);

// Closes the query, sets text (through ReplaceOwnerInText) as its only SQL
// line and executes it: true on success. Any failure (the owner prefix, the
// statement) answers false, after one line in the alert log "Test3" (daily):
// the text as passed in, two blanks and the error's message. Raises nothing;
// the open transaction, if any, is left to the caller.
bool ExecSQLText(TdmBatch& dm, TKvADOQuery& query, const std::string& text);

}  // namespace mcost::inline costing
