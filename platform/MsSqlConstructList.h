#pragma once
// The closed list of MS SQL constructs the translator knows: statement forms,
// functions (with the server's numbers of arguments) and operators. The
// check runs first, on one statement's tokens as the system wrote them
// (parameters numbered, nothing rewritten yet), so that nothing outside the
// list reaches SQLite, where it would run with SQLite's meaning.
#include <string>

#include "platform/SqlTok.h"

namespace mcost::inline platform {

// Raises EUnsupportedSql "unsupported SQL construct: <what>" (statement =
// `original`) for the first statement form, function, operator or keyword
// outside the list: a transaction statement, PRAGMA, ALTER TABLE, WITH, a
// function such as SUBSTR, IFNULL or POWER, an operator such as || or ==, a
// function called with a number of arguments the server refuses. Raises
// EDatabaseError when the parentheses do not pair.
void CheckConstructList(const SqlToks& tokens, const std::string& original);

// Whether a word starts a table hint ("ITEM (NOLOCK)", "WITH (UPDLOCK)").
bool IsTableHintWord(const SqlTok& token);

}  // namespace mcost::inline platform
