#pragma once
// The translator's LIKE ranges: the embedded database runs LIKE with a
// function of its own (the server's LIKE, platform/SqliteLikeFunction.cpp),
// which SQLite cannot search an index for; so a month condition such as
// "LA004 LIKE :LA004" would read every line of the item. A term that can
// only hold on a range of values is given that range as well:
//
//   x LIKE p   ->   (x LIKE p AND x >= LIKE_LOW(p) AND x < LIKE_HIGH(p))
//
// for a positive x LIKE p (no NOT, no ESCAPE) that is a top-level AND-term of
// a WHERE clause or of a join's ON condition (none when the clause has an OR
// outside parentheses), x a plain column reference and p a parameter or a
// string literal. The caller adds the range only when x is a character
// column of the database. Every value the LIKE matches lies in the range, so
// the clause keeps the same rows; an index on x (or on (y, x) after y = ...)
// then serves the term as a range.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/SqlExprParser.h"

namespace mcost::inline platform {

// The terms of a run's items (SqlExprParser::ParseRun) that may take a
// range: for each, the index in `items` of its x (x, LIKE and p follow as
// the items k, k + 1 and k + 2).
std::vector<std::size_t> FindLikeRangeTerms(const SqlToks& tokens, const std::vector<SqlRunItem>& items);

// Appends the term "x LIKE p" (its LIKE the token at `like`) with its range,
// in parentheses; the '(' takes `lead`.
void AppendLikeRange(const SqlToks& tokens, const SqlExpr& x, std::size_t like, const SqlExpr& p,
                     const std::string& lead, SqlToks& out);

}  // namespace mcost::inline platform
