#pragma once

struct sqlite3;

namespace mcost::inline platform {

// The SQL functions the system's statements need on the embedded database,
// registered on each connection. They compute as the database server does
// (exact decimal arithmetic on the decimal value of a number, see
// platform/DecimalValue.h) or raise the server's error, which reaches the
// user as the statement's error. All are deterministic. NULL in gives NULL
// unless said.
//
// Arithmetic (the translator writes the server's operators as these):
//   DEC_ADD(a, b), DEC_SUB(a, b), DEC_MUL(a, b), DEC_DIV(a, b), DEC_MOD(a, b),
//   DEC_NEG(a)                + - * / % and unary minus, exact. Two INTEGERs
//                             give an INTEGER (/ and % truncate toward zero;
//                             int64 overflow raises "Arithmetic overflow
//                             error ..."); otherwise the double nearest to the
//                             exact result (a quotient exact to 37 digits
//                             first). A text operand converts as the server
//                             converts it to the other operand's type (an
//                             INTEGER: int, else numeric), else "Conversion
//                             failed when converting the varchar value 'abc'
//                             to data type numeric."; two texts raise "Operand
//                             data type varchar is invalid for ... operator.";
//                             / or % by zero raises "Divide by zero error
//                             encountered."
//   PLUS(a, b)                the server's +: two texts (or blobs) joined,
//                             otherwise DEC_ADD
// Aggregates (in place of SQLite's):
//   SUM(x), AVG(x)            exact decimal sums; INTEGERs only: an INTEGER
//                             (AVG: the truncated average); no rows or only
//                             NULLs: NULL; a text raises
// Rounding:
//   ROUND(x [, d [, f]])      half away from zero on the decimal value at d
//                             decimals (d < 0: tens, hundreds ...), no nudge;
//                             a non-zero f truncates; an INTEGER stays one.
//                             Not the C++ RoundHalfAway (DecimalRound.h):
//                             there are two rules on purpose, the C++ routine
//                             keeps its own, SQL follows the server's exact
//                             decimal rule.
//   STORE_ROUND(table, column, x, p, s)
//                             x as a NUMERIC(p, s) column stores it: rounded
//                             to s decimals as ROUND does; an integer column
//                             is written p = 0, s = -1: x cut toward zero to a
//                             whole INTEGER. A text that reads as a number
//                             is that number (as the column's affinity makes
//                             it); another text or a blob raises "Error
//                             converting data type varchar to numeric (column
//                             T.C, value 'abc')"; more than p - s whole digits
//                             (p > 0) "Arithmetic overflow error converting
//                             numeric to data type numeric (column T.C, value
//                             ...)". Called by the rounding triggers, and by
//                             the statements of a session whose triggers are
//                             off (platform/SqlStoreRounding.h).
//   STORE_ROUND_NEEDED(table, column1, x1, p1, s1, column2, x2, p2, s2, ...)
//                             1 when some xi is not already as STORE_ROUND
//                             stores it, else 0; raises STORE_ROUND's errors
//                             for every xi (the triggers' WHEN test)
// Conversions:
//   TO_INT(x)                 CONVERT(int, x): cut toward zero; a text must be
//                             a whole number; outside the 32-bit range
//                             "Arithmetic overflow error converting expression
//                             to data type int (value ...)"
//   TO_NUMERIC(x, p, s)       CAST(x AS NUMERIC(p, s)): rounded to s decimals
//                             (a REAL); a text must be a plain decimal number
//                             ("Error converting data type varchar to numeric
//                             (value 'abc')"); more than p - s whole digits is
//                             the arithmetic overflow error
//   TO_FLOAT(x)               CAST(x AS FLOAT): a text must be a number, an
//                             exponent allowed
// Texts (UTF-8, counted in characters; a number is taken as its text):
//   CONCAT(a, ...)            texts joined; NULL counts as ''; numbers written
//                             as the system writes them (10.0 as "10")
//   PADCHAR(x, n)             x padded with blanks to n characters (a CHAR(n)
//                             value as the server keeps it)
//   SUBSTRING(x, start, len)  from character start (1 is the first); a start
//                             below 1 still ends at start + len - 1; a negative
//                             len raises
//   "LEFT"(x, n), "RIGHT"(x, n)
//                             the first / last n characters (LEFT and RIGHT
//                             are SQLite keywords: a statement calls them by
//                             the quoted name); a negative n raises
//   LEN(x)                    characters without the trailing blanks
//   DATALENGTH(x)             bytes of the UTF-8 text
//   like(pattern, x [, esc])  the LIKE operator: %, _, [abc], [a-c], [^a],
//                             case-sensitive, trailing blanks of x ignored
//                             (see SqliteLikeFunction.cpp)
//   LIKE_LOW(p), LIKE_HIGH(p) the bounds of the texts like(p, x) can match:
//                             LIKE_LOW(p) <= x < LIKE_HIGH(p), by bytes and
//                             under COLLATE RTRIM; LIKE_HIGH without a bound
//                             is a zero-length BLOB (above every text)
// SQLite's own ABS, SIGN, FLOOR, CEILING ... are used as they are.

// Registers every function above on the connection. Raises EDatabaseError
// when one cannot be registered. Run it after PRAGMA case_sensitive_like,
// which registers SQLite's own like again.
void RegisterSqliteFunctions(sqlite3* db);

// Names of the rounding-on-store functions, as the translator writes them.
inline constexpr const char* kStoreRoundFunction = "STORE_ROUND";
inline constexpr const char* kStoreRoundNeededFunction = "STORE_ROUND_NEEDED";
// Names of the bounds of a LIKE, as the translator writes them.
inline constexpr const char* kLikeLowFunction = "LIKE_LOW";
inline constexpr const char* kLikeHighFunction = "LIKE_HIGH";

}  // namespace mcost::inline platform
