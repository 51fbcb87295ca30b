#pragma once
// The tables of a FROM clause of an UPDATE or DELETE, as the translator
// rearranges them: each table (or parenthesised subquery) with its alias, how
// it is joined to the ones before it, and its ON condition.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/SqlTok.h"

namespace mcost::inline platform {

using TokenRange = std::pair<std::size_t, std::size_t>;  // [first, second)

enum class FromJoin {
  First,  // the first table
  Comma,  // , T
  Inner,  // [INNER] JOIN T ON ...
  Other,  // LEFT / RIGHT / FULL [OUTER] JOIN, CROSS JOIN
};

struct FromItem {
  FromJoin join = FromJoin::First;
  std::string joinText;          // as written, upper case: "LEFT JOIN", "CROSS JOIN" ...
  TokenRange table;              // the table name (or a.b) or the parenthesised subquery
  std::size_t alias = kNoMatch;  // the alias token, kNoMatch when none
  std::string tableKey;          // NameKey of the table's last name part; empty for a subquery
  std::string aliasKey;          // NameKey of the alias; empty when none
  TokenRange on{0, 0};           // the ON condition, empty when none
};

// Parses tokens [from, to) as a FROM clause (without its FROM). Raises
// EUnsupportedSql for what it cannot read (APPLY, a JOIN without ON ...).
std::vector<FromItem> ParseFromClause(const SqlToks& tokens, std::size_t from, std::size_t to,
                                      const std::string& original);

// The item a statement's target `key` (a NameKey) names: the one with that
// alias, else the one of that table without an alias, else the only one of
// that table. kNoMatch when none.
std::size_t FindFromItem(const std::vector<FromItem>& items, const std::string& key);

}  // namespace mcost::inline platform
