// The translator's closed list of constructs: the SQLite text it writes for
// each construct on the list, the refusal naming every other one, the column
// types of CREATE TABLE read back from a real database, and what the call
// forms and the store rules give on a real company database.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/TestCompanyDb.h"
#include "platform/AsciiText.h"
#include "platform/DatabaseError.h"
#include "platform/MsSqlTranslator.h"
#include "platform/SqlCatalog.h"
#include "platform/SqlDeclaredType.h"
#include "platform/SqliteFunctions.h"

using namespace mcost;

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

using Kind = SqlColumnType::Kind;

// T (A VARCHAR(10), C CHAR(4), N NUMERIC(16,2)): the one table the text
// cases name.
class OneTableCatalog : public SqlCatalog {
 public:
  // UpperAscii folds the name first, so t and T are the same table. Any other name, such as X or
  // #C, is reported as unknown.
  bool HasTable(std::string_view table) const override { return UpperAscii(table) == "T"; }
  // An unknown table and an unknown column both give nullopt, so a caller can't tell the two apart
  // from this answer alone. The table is checked first: column A of a table X has no type here,
  // although T has an A.
  std::optional<SqlColumnType> Column(std::string_view table, std::string_view column) const override {
    if (!HasTable(table)) return std::nullopt;
    const std::string name = UpperAscii(column);
    // The second value is the length for text and the precision for Numeric; the third is the
    // scale. A therefore reads 10 and 0, while N reads 16 and 2 for NUMERIC(16,2).
    if (name == "A") return SqlColumnType{Kind::VarChar, 10, 0};
    if (name == "C") return SqlColumnType{Kind::Char, 4, 0};
    if (name == "N") return SqlColumnType{Kind::Numeric, 16, 2};
    return std::nullopt;
  }
};

// One row of a text test. The name serves the failure trace alone, while msSql is both the input
// and the text a refusal has to hand back.
struct TextCase {
  const char* name;
  const char* msSql;
  // The SQLite statements joined by "\n"; "refused: X" for a refusal whose
  // construct starts with X; "accepted" for any translation.
  const char* expected;
};

// Translates each case against the one-table catalog and checks one of two outcomes: a text to
// compare or a refusal with its reason. Mismatches are recorded with EXPECT, so the remaining
// cases still run. An exception of a type other than EUnsupportedSql isn't caught here and ends
// the loop.
void CheckTexts(const std::vector<TextCase>& cases) {
  const OneTableCatalog catalog;
  for (const TextCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.msSql);
    const std::string expected = c.expected;
    // The marker is nine characters long with its trailing space; substr(9) further down relies on
    // that length.
    const bool refusal = expected.starts_with("refused: ");
    try {
      // The catalog is passed by address and has to outlive the call, which is why it is declared
      // before the loop.
      const TranslatedSql t = TranslateMsSql(c.msSql, &catalog);
      std::string text;
      // The line break goes in front of a statement once the text has content, so a single
      // statement is compared without any extra break, and two give "first\nsecond".
      for (const std::string& s : t.statements) text += (text.empty() ? "" : "\n") + s;
      // Reaching this line means the translation didn't throw. For a case that expected a refusal,
      // the text it produced is printed, which shows what would have gone to SQLite.
      EXPECT_FALSE(refusal) << "translated to: " << text;
      // For "accepted" the check ends with the absence of an exception. The text isn't compared,
      // so such a row says nothing about what was written.
      if (!refusal && expected != "accepted") {
        EXPECT_EQ(text, expected);
      }
    } catch (const EUnsupportedSql& e) {
      // The opposite mismatch: a text was expected but the translator refused. The refusal's own
      // message goes into the failure output.
      EXPECT_TRUE(refusal) << e.what();
      if (refusal) {
        // Dropping the nine-character marker turns "refused: OFFSET" into a required start of
        // "unsupported SQL construct: OFFSET". As only the start is compared, a row may stop in
        // the middle of a reason, as "LENGTH (SQLite's function" does.
        EXPECT_THAT(e.EngineMessage(), StartsWith("unsupported SQL construct: " + expected.substr(9)));
        // The error has to carry the statement exactly as it was passed in, letter case included:
        // "begin transaction" comes back in lower case.
        EXPECT_EQ(e.Statement(), c.msSql);
      }
    }
  }
}

// ---- statement forms ---------------------------------------------------------

TEST(MsSqlConstructListTest, StatementForms) {
  // The ten transaction rows below share this one expectation. It spells out the reason in full,
  // so a change of wording in the refusal shows up in all of them at once.
  const char* const transaction =
      "refused: transaction control in statement text (the connection's own "
      "StartTransaction/Commit/Rollback do that)";
  // Index names are unique across a SQLite database, while on the server they belong to a table.
  // K01 on T is therefore written T__K01, and DROP INDEX T.K01 has to build the same name to find
  // it; DROP INDEX K01 names no table to build it from and is refused. TRUNCATE TABLE becomes a
  // DELETE without WHERE, since SQLite has no such statement. In the UNION row the added alias
  // keeps the literal's own text as the column name despite the COLLATE behind it.
  CheckTexts({
      {"UNION and UNION ALL", "SELECT A FROM T UNION ALL SELECT A FROM T UNION SELECT 'x'",
       "SELECT A FROM T UNION ALL SELECT A FROM T UNION SELECT 'x' COLLATE RTRIM AS \"'x'\""},
      {"EXISTS and CASE", "SELECT CASE WHEN EXISTS (SELECT 1 FROM T U WHERE U.A = T.A) THEN 'y' ELSE 'n' END FROM T",
       "SELECT CASE WHEN EXISTS (SELECT 1 FROM T U WHERE U.A = T.A) THEN 'y' ELSE 'n' END FROM T"},
      {"INSERT ... VALUES", "INSERT INTO T (A, N) VALUES ('x', 1)", "INSERT INTO T (A, N) VALUES ('x', 1)"},
      {"INSERT ... SELECT without INTO", "INSERT T (A) SELECT A FROM T", "INSERT INTO T (A) SELECT A FROM T"},
      {"INSERT ... DEFAULT VALUES", "INSERT INTO T DEFAULT VALUES", "INSERT INTO T DEFAULT VALUES"},
      {"INSERT with an owner prefix", "INSERT INTO CO01..T VALUES ('x', 'y', 1)", "INSERT INTO T VALUES ('x', 'y', 1)"},
      {"UPDATE", "UPDATE T SET A = 'x' WHERE N IS NULL", "UPDATE T SET A = 'x' WHERE N IS NULL"},
      {"DELETE", "DELETE FROM T WHERE A = 'x'", "DELETE FROM T WHERE A = 'x'"},
      {"DROP TABLE", "DROP TABLE T", "DROP TABLE T"},
      {"TRUNCATE TABLE", "TRUNCATE TABLE T", "DELETE FROM T"},
      {"DROP INDEX table.name", "DROP INDEX T.K01", "DROP INDEX \"T__K01\""},
      {"CREATE INDEX with ASC and DESC", "CREATE UNIQUE NONCLUSTERED INDEX K01 ON T (A ASC, N DESC)",
       "CREATE UNIQUE INDEX \"T__K01\" ON T (A ASC, N DESC)"},

      {"BEGIN TRAN", "BEGIN TRAN", transaction},
      {"BEGIN TRANSACTION", "begin transaction", transaction},
      {"BEGIN", "BEGIN", transaction},
      {"COMMIT", "COMMIT", transaction},
      {"COMMIT TRANSACTION", "COMMIT TRANSACTION", transaction},
      {"ROLLBACK", "ROLLBACK TRAN", transaction},
      {"SAVE TRAN", "SAVE TRAN P1", transaction},
      {"SAVEPOINT", "SAVEPOINT P1", transaction},
      {"RELEASE", "RELEASE P1", transaction},
      {"END", "END", transaction},
      {"PRAGMA", "PRAGMA journal_mode = DELETE", "refused: PRAGMA"},
      {"ATTACH", "ATTACH DATABASE 'other.db' AS other", "refused: ATTACH"},
      {"DETACH", "DETACH other", "refused: DETACH"},
      {"VACUUM", "VACUUM", "refused: VACUUM"},
      {"REINDEX", "REINDEX T", "refused: REINDEX"},
      {"ANALYZE", "ANALYZE", "refused: ANALYZE"},
      {"ALTER TABLE", "ALTER TABLE T ADD X NUMERIC(16, 2)",
       "refused: ALTER TABLE (tables are made whole with CREATE TABLE; ALTER ... ADD of a NUMERIC column would "
       "not round on store)"},
      {"CREATE TRIGGER", "CREATE TRIGGER TR AFTER INSERT ON T BEGIN DELETE FROM T END", "refused: CREATE TRIGGER"},
      {"CREATE VIEW", "CREATE VIEW V AS SELECT A FROM T", "refused: CREATE VIEW"},
      {"CREATE TEMP TABLE", "CREATE TEMP TABLE X (A INT)", "refused: CREATE TEMP"},
      {"WITH", "WITH X AS (SELECT 1 AS A) SELECT A FROM X", "refused: WITH (common table expressions)"},
      {"EXEC", "EXEC sp_who", "refused: statement EXEC"},
      {"SET", "SET NOCOUNT ON", "refused: statement SET"},
      {"REPLACE INTO", "REPLACE INTO T (A) VALUES ('x')", "refused: statement REPLACE"},
      {"VALUES alone", "VALUES (1)", "refused: statement VALUES"},
      {"a parenthesis first", "(SELECT 1)", "refused: statement starting with ("},
      {"INSERT OR REPLACE", "INSERT OR REPLACE INTO T (A) VALUES ('x')", "refused: INSERT OR"},
      {"UPDATE OR IGNORE", "UPDATE OR IGNORE T SET A = 'x'", "refused: UPDATE OR"},
      {"INSERT ... DEFAULT with more", "INSERT INTO T DEFAULT VALUES (1)", "refused: INSERT ... DEFAULT"},
      {"INSERT ... EXEC", "INSERT INTO T (A) EXEC p", "refused: INSERT ... EXEC"},
      {"DROP VIEW", "DROP VIEW V", "refused: DROP VIEW"},
      {"DROP INDEX without its table", "DROP INDEX K01", "refused: DROP INDEX of this form"},
      {"CREATE INDEX on an expression", "CREATE INDEX K ON T (UPPER(A))", "refused: CREATE INDEX on UPPER(A)"},
      {"SELECT ... INTO", "SELECT A INTO #C FROM T", "refused: SELECT ... INTO"},
  });
}

// OPTION (FORCE ORDER) keeps the inner joins in the order written, as SQLite's
// CROSS JOIN does; outer joins are ordered already. No other query hint is
// on the list.
TEST(MsSqlConstructListTest, ForceOrderHintWritesCrossJoins) {
  // The hint leaves no trace in the output but the changed join words, and it reaches both halves
  // of a union although it is written once at the end. It counts in that last position alone.
  // Followed by ORDER BY, or with other words inside, OPTION and its parenthesis are treated as an
  // ordinary call and refused as a function.
  CheckTexts({
      {"INNER JOIN and JOIN",
       "SELECT T.A FROM T INNER JOIN T U ON U.A = T.A JOIN T V ON V.A = U.A OPTION (FORCE ORDER)",
       "SELECT T.A FROM T CROSS JOIN T U ON U.A = T.A CROSS JOIN T V ON V.A = U.A"},
      {"outer joins stay",
       "SELECT T.A FROM T LEFT JOIN T U ON U.A = T.A LEFT OUTER JOIN T V ON V.A = T.A option(force order)",
       "SELECT T.A FROM T LEFT JOIN T U ON U.A = T.A LEFT OUTER JOIN T V ON V.A = T.A"},
      {"every part of a union",
       "SELECT A FROM T JOIN T U ON U.A = T.A UNION ALL SELECT A FROM T INNER JOIN T V ON V.N = T.N "
       "ORDER BY A OPTION (FORCE ORDER)",
       "SELECT A FROM T CROSS JOIN T U ON U.A = T.A UNION ALL SELECT A FROM T CROSS JOIN T V ON V.N = T.N ORDER BY A"},
      {"without the hint", "SELECT T.A FROM T INNER JOIN T U ON U.A = T.A",
       "SELECT T.A FROM T INNER JOIN T U ON U.A = T.A"},
      {"another hint", "SELECT A FROM T OPTION (RECOMPILE)", "refused: function OPTION"},
      {"the hint not at the end", "SELECT A FROM T OPTION (FORCE ORDER) ORDER BY A", "refused: function OPTION"},
  });
}

// ---- functions -----------------------------------------------------------------

TEST(MsSqlConstructListTest, FunctionsOnTheListAndTheirCallForms) {
  // Several names mean different things on the two sides. SQLite's LOG with one argument is base
  // 10, so LOG(N) becomes LN(N); with two it takes the base first, so LOG(N, 2) becomes LOG(2, N).
  // LEFT and RIGHT are join words in SQLite and are quoted when called, while LEFT JOIN stays
  // bare. Missing sizes are filled in: NUMERIC gives 18 and 0, VARCHAR gives 30. CAST to CHAR(6)
  // cuts to six characters before padding, so both longer and shorter values end at six.
  CheckTexts({
      {"aggregates", "SELECT SUM(N), AVG(N), COUNT(*), COUNT(DISTINCT A), MIN(N), MAX(N) FROM T",
       "SELECT SUM(N), AVG(N), COUNT(*), COUNT(DISTINCT A), MIN(N), MAX(N) FROM T"},
      {"number functions", "SELECT ABS(N), SIGN(N), FLOOR(N), CEILING(N), ROUND(N, 2), ROUND(N, 2, 1) FROM T",
       "SELECT ABS(N), SIGN(N), FLOOR(N), CEILING(N), ROUND(N, 2), ROUND(N, 2, 1) FROM T"},
      {"LOG10, EXP, SQRT", "SELECT LOG10(N), EXP(N), SQRT(N) FROM T", "SELECT LOG10(N), EXP(N), SQRT(N) FROM T"},
      {"text functions",
       "SELECT COALESCE(A, 'x', 'y'), NULLIF(A, 'x'), UPPER(A), LOWER(A), LTRIM(A), RTRIM(A), REPLACE(A, 'a', 'b') "
       "FROM T",
       "SELECT COALESCE(A, 'x', 'y'), NULLIF(A, 'x'), UPPER(A), LOWER(A), LTRIM(A), RTRIM(A), REPLACE(A, 'a', 'b') "
       "FROM T"},
      {"SUBSTRING, LEFT, RIGHT, LEN, DATALENGTH stay calls",
       "SELECT SUBSTRING(A, 2, 3), left(A, 2), RIGHT(A, 2), "
       "LEN(A), DATALENGTH(A) FROM T",
       "SELECT SUBSTRING(A, 2, 3), \"LEFT\"(A, 2), \"RIGHT\"(A, 2), LEN(A), DATALENGTH(A) FROM T"},
      {"ISNULL", "SELECT isnull(A, '') FROM T", "SELECT IFNULL(A, '') FROM T"},
      {"CONVERT(int, x)", "SELECT convert(int, N) FROM T", "SELECT TO_INT(N) FROM T"},
      {"CAST AS INT and INTEGER", "SELECT CAST(N AS INT), CAST(N AS integer) FROM T",
       "SELECT TO_INT(N), TO_INT(N) FROM T"},
      {"CAST AS NUMERIC(p,s)", "SELECT CAST(A AS NUMERIC(16,2)) FROM T", "SELECT TO_NUMERIC(A, 16, 2) FROM T"},
      {"CAST AS DECIMAL(p, s)", "SELECT CAST(A AS decimal(10, 4)) FROM T", "SELECT TO_NUMERIC(A, 10, 4) FROM T"},
      {"CAST AS NUMERIC alone", "SELECT CAST(A AS NUMERIC) FROM T", "SELECT TO_NUMERIC(A, 18, 0) FROM T"},
      {"CAST AS NUMERIC(p)", "SELECT CAST(A AS NUMERIC(5)) FROM T", "SELECT TO_NUMERIC(A, 5, 0) FROM T"},
      {"CAST AS FLOAT and REAL", "SELECT CAST(A AS FLOAT), CAST(A AS REAL) FROM T",
       "SELECT TO_FLOAT(A), TO_FLOAT(A) FROM T"},
      {"CAST AS CHAR(n)", "SELECT CAST(N AS CHAR(6)) FROM T",
       "SELECT PADCHAR(SUBSTRING(CAST(N AS TEXT), 1, 6), 6) FROM T"},
      {"CAST AS VARCHAR(n)", "SELECT CAST(N AS VARCHAR(6)) FROM T", "SELECT SUBSTR(CAST(N AS TEXT), 1, 6) FROM T"},
      {"CAST AS VARCHAR: 30 characters", "SELECT CAST(N AS VARCHAR) FROM T",
       "SELECT SUBSTR(CAST(N AS TEXT), 1, 30) FROM T"},
      {"CAST AS VARCHAR(MAX)", "SELECT CAST(N AS VARCHAR(MAX)) FROM T", "SELECT CAST(N AS TEXT) FROM T"},
      {"CAST in CAST", "SELECT CAST(CAST(A AS FLOAT) AS NUMERIC(9,1)) FROM T",
       "SELECT TO_NUMERIC(TO_FLOAT(A), 9, 1) FROM T"},
      {"LOG(x) is the natural logarithm", "SELECT LOG(N) FROM T", "SELECT LN(N) FROM T"},
      {"LOG(x, b) takes the base second", "SELECT LOG(N, 2) FROM T", "SELECT LOG(2, N) FROM T"},
      {"nested LOG", "SELECT LOG(LOG(N), 10) FROM T", "SELECT LOG(10, LN(N)) FROM T"},
      {"getdate()", "SELECT getdate()", "SELECT strftime('%Y-%m-%d %H:%M:%f','now','localtime')"},
      {"CURRENT_TIMESTAMP is the local time", "SELECT CURRENT_TIMESTAMP",
       "SELECT strftime('%Y-%m-%d %H:%M:%f','now','localtime')"},
      {"a column named like a function", "SELECT A AS LEFT_PART FROM T", "SELECT A AS LEFT_PART FROM T"},
      {"LEFT JOIN is no call", "SELECT T.A FROM T LEFT JOIN T U ON U.A = T.A",
       "SELECT T.A FROM T LEFT JOIN T U ON U.A = T.A"},
      {"a table hint is no call", "SELECT A FROM T (NOLOCK)", "SELECT A FROM T"},

      {"CAST AS MONEY", "SELECT CAST(N AS MONEY) FROM T", "refused: CAST(... AS MONEY)"},
      {"CAST AS NUMERIC with scale above precision", "SELECT CAST(N AS NUMERIC(5,6)) FROM T",
       "refused: CAST(... AS NUMERIC(5,6))"},
      {"CAST AS NUMERIC(39)", "SELECT CAST(N AS NUMERIC(39)) FROM T", "refused: CAST(... AS NUMERIC(39))"},
      {"CAST AS BIGINT", "SELECT CAST(N AS BIGINT) FROM T", "refused: CAST(... AS BIGINT)"},
      {"CAST AS DATETIME", "SELECT CAST(A AS DATETIME) FROM T", "refused: CAST(... AS DATETIME)"},
      {"CAST AS CHAR(MAX)", "SELECT CAST(A AS CHAR(MAX)) FROM T", "refused: CAST(... AS CHAR(MAX))"},
      {"CONVERT to another type", "SELECT convert(varchar, N) FROM T", "refused: CONVERT(varchar, ...)"},
      {"CONVERT with a style", "SELECT CONVERT(char(8), getdate(), 112)", "refused: CONVERT(char(8), ..., style)"},
  });
}

// Many of these names exist in SQLite and would run there without complaint, so passing them
// through would accept statements the server rejects. The refusal has to find a call wherever it
// stands: the last rows of the first group put one inside a subquery and one inside a column's
// DEFAULT.
TEST(MsSqlConstructListTest, FunctionsOffTheListAreRefusedByName) {
  // The rows on argument counts matter because SQLite gives some extra forms a meaning of its own:
  // MIN(N, 1) is the smaller of two values there instead of an aggregate, and RTRIM(A, 'x') strips
  // the letter x instead of spaces. The message also tells the count the server takes, and writes
  // "argument" or "arguments" to match the number given.
  CheckTexts({
      {"POWER", "SELECT POWER(2, -1)",
       "refused: POWER (not supported: the server's result keeps the type of its base)"},
      {"SUBSTR", "SELECT SUBSTR(A, 1, 2) FROM T", "refused: SUBSTR (SQLite's function; the server writes SUBSTRING)"},
      {"IFNULL", "SELECT IFNULL(A, '') FROM T", "refused: IFNULL (SQLite's function; the server writes ISNULL)"},
      {"LENGTH", "SELECT LENGTH(A) FROM T", "refused: LENGTH (SQLite's function"},
      {"TOTAL", "SELECT TOTAL(N) FROM T", "refused: TOTAL (SQLite's function; the server writes SUM)"},
      {"LN", "SELECT LN(N) FROM T", "refused: LN (SQLite's function; the server writes LOG)"},
      {"INSTR", "SELECT INSTR(A, 'x') FROM T", "refused: INSTR (SQLite's function, not the server's)"},
      {"GROUP_CONCAT", "SELECT GROUP_CONCAT(A) FROM T", "refused: GROUP_CONCAT (SQLite's function"},
      {"PRINTF", "SELECT printf('%d', N) FROM T", "refused: PRINTF (SQLite's function"},
      {"TYPEOF", "SELECT typeof(N) FROM T", "refused: TYPEOF (SQLite's function"},
      {"STRFTIME", "SELECT strftime('%Y', 'now')", "refused: STRFTIME (SQLite's function"},
      {"JULIANDAY", "SELECT julianday('now')", "refused: JULIANDAY (SQLite's function"},
      {"CHARINDEX", "SELECT CHARINDEX('x', A) FROM T", "refused: CHARINDEX (a server function the embedded database"},
      {"DATEADD", "SELECT DATEADD(day, 1, getdate())", "refused: DATEADD (a server function"},
      {"DATEDIFF", "SELECT DATEDIFF(day, getdate(), getdate())", "refused: DATEDIFF (a server function"},
      {"YEAR", "SELECT YEAR(getdate())", "refused: YEAR (a server function"},
      {"MONTH", "SELECT MONTH(getdate())", "refused: MONTH (a server function"},
      {"DAY", "SELECT DAY(getdate())", "refused: DAY (a server function"},
      {"STR", "SELECT STR(N, 10, 2) FROM T", "refused: STR (a server function"},
      {"SPACE", "SELECT SPACE(3)", "refused: SPACE (a server function"},
      {"a function of the system's own", "SELECT dbo.fn_cost(N) FROM T", "refused: function FN_COST"},
      {"a quoted name called", "SELECT [SUBSTR](A, 1, 2) FROM T", "refused: function [SUBSTR] (a quoted name)"},
      {"in a subquery", "SELECT A FROM T WHERE N IN (SELECT TOTAL(N) FROM T)", "refused: TOTAL"},
      {"in a DEFAULT", "CREATE TABLE X (A DATETIME DEFAULT (datetime('now')))", "refused: DATETIME (SQLite's"},

      {"ROUND with one argument", "SELECT ROUND(N) FROM T",
       "refused: ROUND with 1 argument (the server's ROUND takes 2 or 3)"},
      {"MIN of two values", "SELECT MIN(N, 1) FROM T", "refused: MIN with 2 arguments (the server's MIN takes 1)"},
      {"MAX of two values", "SELECT MAX(N, 1) FROM T", "refused: MAX with 2 arguments (the server's MAX takes 1)"},
      {"RTRIM of characters", "SELECT RTRIM(A, 'x') FROM T",
       "refused: RTRIM with 2 arguments (the server's RTRIM takes 1)"},
      {"LTRIM of characters", "SELECT LTRIM(A, 'x') FROM T", "refused: LTRIM with 2 arguments"},
      {"CONCAT of one", "SELECT CONCAT(A) FROM T",
       "refused: CONCAT with 1 argument (the server's CONCAT takes 2 or more)"},
      {"SUBSTRING without a length", "SELECT SUBSTRING(A, 2) FROM T",
       "refused: SUBSTRING with 2 arguments (the server's SUBSTRING takes 3)"},
      {"GETDATE with an argument", "SELECT GETDATE(1)",
       "refused: GETDATE with 1 argument (the server's GETDATE takes 0)"},
      {"LOG with three", "SELECT LOG(N, 2, 3) FROM T", "refused: LOG with 3 arguments (the server's LOG takes 1 or 2)"},
      {"COUNT of two", "SELECT COUNT(A, N) FROM T", "refused: COUNT with 2 arguments"},
  });
}

// ---- operators and keywords ------------------------------------------------------

TEST(MsSqlConstructListTest, Operators) {
  // A LIKE pattern with a bracket range gains a lower and an upper bound from LIKE_LOW and
  // LIKE_HIGH. The three conditions are put in parentheses so that they stay one operand beside
  // the surrounding AND. Patterns without brackets pass unchanged. Some refused forms, such as ==,
  // IS 3 and LIMIT 1, are valid SQLite and would otherwise run. LIKE followed by a parenthesis is
  // a function call at the start of an expression, but an operator after A or NOT.
  CheckTexts({
      {"the comparisons and keywords",
       "SELECT A FROM T WHERE NOT (A <> 'x') AND A != 'y' OR A IN ('a', 'b') AND A IS NOT NULL AND N IS NULL "
       "AND A LIKE 'x!%' ESCAPE '!' AND N BETWEEN 1 AND 2 AND EXISTS (SELECT 1 FROM T) AND N <= 3 AND N >= 4 "
       "AND N < 5 AND N > 6 AND N = 7 AND T.A NOT LIKE 'z%' AND N NOT IN (1) AND N NOT BETWEEN 8 AND 9",
       "SELECT A FROM T WHERE NOT (A <> 'x') AND A != 'y' OR A IN ('a', 'b') AND A IS NOT NULL AND N IS NULL "
       "AND A LIKE 'x!%' ESCAPE '!' AND N BETWEEN 1 AND 2 AND EXISTS (SELECT 1 FROM T) AND N <= 3 AND N >= 4 "
       "AND N < 5 AND N > 6 AND N = 7 AND T.A NOT LIKE 'z%' AND N NOT IN (1) AND N NOT BETWEEN 8 AND 9"},
      {"the arithmetic", "SELECT N * 2, N / 2, N % 2, N - 1, N + 1, -N FROM T", "accepted"},
      {"LIKE with ranges", "SELECT A FROM T WHERE A LIKE '[A-C]%' AND A LIKE '[^x]_'",
       "SELECT A FROM T WHERE (A LIKE '[A-C]%' AND A >= LIKE_LOW('[A-C]%') AND A < LIKE_HIGH('[A-C]%')) AND"
       " (A LIKE '[^x]_' AND A >= LIKE_LOW('[^x]_') AND A < LIKE_HIGH('[^x]_'))"},

      {"||", "SELECT A || 'x' FROM T",
       "refused: operator || (SQLite's concatenation; texts are joined with + or CONCAT)"},
      {"&", "SELECT N & 1 FROM T", "refused: operator &"},
      {"|", "SELECT N | 1 FROM T", "refused: operator |"},
      {"^", "SELECT N ^ 1 FROM T", "refused: operator ^"},
      {"~", "SELECT ~N FROM T", "refused: operator ~"},
      {"<<", "SELECT N << 1 FROM T", "refused: operator <<"},
      {">>", "SELECT N >> 1 FROM T", "refused: operator >>"},
      {"==", "SELECT A FROM T WHERE N == 1", "refused: operator =="},
      {"!<", "SELECT A FROM T WHERE N !< 1", "refused: operator !<"},
      {"!>", "SELECT A FROM T WHERE N !> 1", "refused: operator !>"},
      {"::", "SELECT N::int FROM T", "refused: operator ::"},
      {"->", "SELECT A->'$.x' FROM T", "refused: operator ->"},
      {"->>", "SELECT A->>'$.x' FROM T", "refused: operator ->>"},
      {"a symbol SQLite reads as quotes", "SELECT `A` FROM T", "refused: symbol `"},
      {"?", "SELECT A FROM T WHERE N = ?", "refused: parameter marker ? (parameters are written :name)"},
      {"GLOB", "SELECT A FROM T WHERE A GLOB 'x*'", "refused: GLOB (SQLite's pattern operator"},
      {"REGEXP", "SELECT A FROM T WHERE A REGEXP 'x'", "refused: REGEXP"},
      {"MATCH", "SELECT A FROM T WHERE A MATCH 'x'", "refused: MATCH"},
      {"IS a value", "SELECT A FROM T WHERE N IS 3", "refused: IS without NULL"},
      {"IS NOT a value", "SELECT A FROM T WHERE N IS NOT 3", "refused: IS without NULL"},
      {"postfix ISNULL", "SELECT A FROM T WHERE N ISNULL", "refused: ISNULL without arguments"},
      {"NOTNULL", "SELECT A FROM T WHERE N NOTNULL", "refused: NOTNULL"},
      {"LIMIT", "SELECT A FROM T LIMIT 1", "refused: LIMIT (rows are limited with TOP n)"},
      {"OFFSET", "SELECT A FROM T ORDER BY A OFFSET 1 ROWS", "refused: OFFSET"},
      {"COLLATE", "SELECT A FROM T WHERE A = 'x' COLLATE NOCASE", "refused: COLLATE"},
      {"EXCEPT", "SELECT A FROM T EXCEPT SELECT 'x'", "refused: EXCEPT"},
      {"INTERSECT", "SELECT A FROM T INTERSECT SELECT 'x'", "refused: INTERSECT"},
      {"JOIN ... USING", "SELECT T.A FROM T JOIN T U USING (A)", "refused: JOIN ... USING"},
      {"window function", "SELECT SUM(N) OVER (PARTITION BY A) FROM T", "refused: OVER (window functions)"},
      {"ROWID", "SELECT rowid FROM T", "refused: ROWID (SQLite's row number)"},
      {"comparison with ANY", "SELECT A FROM T WHERE N > ANY (SELECT N FROM T)", "refused: comparison with ANY"},
      {"comparison with ALL", "SELECT A FROM T WHERE N >= ALL (SELECT N FROM T)", "refused: comparison with ALL"},
      {"ESCAPE of two characters", "SELECT A FROM T WHERE A LIKE 'x!%' ESCAPE '!!'",
       "refused: LIKE ... ESCAPE '!!' (an escape of more than one character)"},
      {"CURRENT_DATE", "SELECT CURRENT_DATE", "refused: CURRENT_DATE"},
      {"LIKE called as a function", "SELECT like('x%', A) FROM T", "refused: LIKE(...) (SQLite's function form"},
      {"LIKE before a parenthesised pattern", "SELECT A FROM T WHERE A LIKE ('x' + '%') AND A NOT LIKE ('y%')",
       "accepted"},
  });
}

// ---- comments and aliases --------------------------------------------------------

TEST(MsSqlConstructListTest, CommentsAreNotWrittenIntoTheSqliteText) {
  CheckTexts({
      {"a nested block comment", "SELECT /* a /* b */ c */ 1", "SELECT   1"},
      {"nested, what SQLite would end early", "SELECT 1 /* x /* y */ , 2 */ , 3", "SELECT 1   , 3"},
      {"a line comment becomes a line end", "SELECT 1 -- one\n, 2", "SELECT 1 \n\n, 2"},
      {"a comment before the statement", "-- head\n/* more */ SELECT 1", "SELECT 1"},
      {"a comment at the end", "SELECT 1 /* /* x */ */", "SELECT 1"},
      {"a comment as the only separator", "SELECT A/**/FROM T", "SELECT A FROM T"},
      {"comment marks in a literal stay", "SELECT '/* a */ -- b'", "SELECT '/* a */ -- b'"},
  });
}

// The form alias = expr has to be turned round, because SQLite would read 'total' = N as a
// comparison and return 0 or 1 under a different column name.
TEST(MsSqlConstructListTest, AliasForms) {
  // Position decides: a literal before = is an alias in the select list and a plain comparison in
  // WHERE. The doubled quote in 'it''s' becomes a single one, since inside double quotes an
  // apostrophe needs no escape.
  CheckTexts({
      {"'alias' = expr", "SELECT 'total' = N FROM T", "SELECT N AS \"total\" FROM T"},
      {"N'alias' = expr", "SELECT N'total' = N FROM T", "SELECT N AS \"total\" FROM T"},
      {"expr AS 'alias'", "SELECT N AS 'total' FROM T", "SELECT N AS \"total\" FROM T"},
      {"a quote in the alias", "SELECT 'it''s' = N FROM T", "SELECT N AS \"it's\" FROM T"},
      {"alias = expr and [alias] = expr", "SELECT total = N, [the sum] = N FROM T",
       "SELECT N AS total, N AS \"the sum\" FROM T"},
      {"a literal compared in WHERE is no alias", "SELECT A FROM T WHERE 'x' = A", "SELECT A FROM T WHERE 'x' = A"},
      {"a literal selected is no alias", "SELECT 'x', A FROM T", "SELECT 'x', A FROM T"},
  });
}

// Checks the alias forms by their effect: SQLite itself prepares the translated text and reports
// the column names, instead of the text being compared.
TEST(MsSqlConstructListTest, AliasFormsNameTheColumns) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  // No catalog is passed here; the statement names no table, so there is no column to look up.
  const TranslatedSql t = TranslateMsSql("SELECT 'total' = 1, 2 AS 'two', three = 3, 'it''s' = 4");
  // An ASSERT, because the next step reads element 0.
  ASSERT_EQ(t.statements.size(), 1u);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, t.statements[0].c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  std::vector<std::string> names;
  // The names are known once the statement is prepared, before any row is read. Each is copied
  // into a string because SQLite's pointers don't outlive the statement.
  for (int c = 0; c < sqlite3_column_count(stmt); ++c) names.push_back(sqlite3_column_name(stmt, c));
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  // Columns count from 0, so index 1 is 2 AS 'two'. Its value shows that the expression was kept
  // and not just the name.
  EXPECT_EQ(sqlite3_column_int(stmt, 1), 2);
  // The statement is finalized before the close: sqlite3_close refuses with SQLITE_BUSY while a
  // prepared statement is still open.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  EXPECT_EQ(names, (std::vector<std::string>{"total", "two", "three", "it's"}));
}

// ---- CREATE TABLE column types -----------------------------------------------------

struct TypeCase {
  const char* server;  // as a CREATE TABLE declares it
  const char* sqlite;  // the SQLite column definition after the name; nullptr: refused
  SqlColumnType type;  // as it reads back
  bool roundsOnStore;  // the table gets the store triggers
};

// SQLite picks a column's affinity from words inside its type name, and the written names make use
// of that: REAL_NUMERIC contains REAL and DATETIME_TEXT contains TEXT, whereas plain NUMERIC or
// DATETIME would get NUMERIC affinity. A length of 0 stands for text without a limit. In this
// table the Numeric and Integer rows have the store triggers, while text, Float and DateTime rows
// don't. Both loops over the table skip a row with nullptr before they look at its type, so the
// empty braces there aren't compared.
const TypeCase kTypeCases[] = {
    {"CHAR(8)", "CHAR(8) COLLATE RTRIM", {Kind::Char, 8, 0}, false},
    {"char", "CHAR(1) COLLATE RTRIM", {Kind::Char, 1, 0}, false},
    {"NCHAR(2)", "CHAR(2) COLLATE RTRIM", {Kind::Char, 2, 0}, false},
    {"VARCHAR(20)", "VARCHAR(20) COLLATE RTRIM", {Kind::VarChar, 20, 0}, false},
    {"NVARCHAR(5)", "VARCHAR(5) COLLATE RTRIM", {Kind::VarChar, 5, 0}, false},
    {"VARCHAR(MAX)", "TEXT COLLATE RTRIM", {Kind::VarChar, 0, 0}, false},
    {"TEXT", "TEXT COLLATE RTRIM", {Kind::VarChar, 0, 0}, false},
    {"NUMERIC(16,2)", "REAL_NUMERIC(16,2)", {Kind::Numeric, 16, 2}, true},
    {"DECIMAL(17, 8)", "REAL_NUMERIC(17,8)", {Kind::Numeric, 17, 8}, true},
    {"numeric", "REAL_NUMERIC(18,0)", {Kind::Numeric, 18, 0}, true},
    {"NUMERIC(5)", "REAL_NUMERIC(5,0)", {Kind::Numeric, 5, 0}, true},
    {"DEC(3,1)", "REAL_NUMERIC(3,1)", {Kind::Numeric, 3, 1}, true},
    {"INT", "INTEGER", {Kind::Integer, 0, 0}, true},
    {"INTEGER", "INTEGER", {Kind::Integer, 0, 0}, true},
    {"SMALLINT", "INTEGER", {Kind::Integer, 0, 0}, true},
    {"TINYINT", "INTEGER", {Kind::Integer, 0, 0}, true},
    {"BIGINT", "INTEGER", {Kind::Integer, 0, 0}, true},
    {"FLOAT", "REAL", {Kind::Float, 0, 0}, false},
    {"FLOAT(24)", "REAL", {Kind::Float, 0, 0}, false},
    {"REAL", "REAL", {Kind::Float, 0, 0}, false},
    {"DATETIME", "DATETIME_TEXT", {Kind::DateTime, 0, 0}, false},
    {"MONEY", nullptr, {}, false},
    {"BIT", nullptr, {}, false},
    {"CHAR(MAX)", nullptr, {}, false},
    {"CHAR(0)", nullptr, {}, false},
    {"NUMERIC(2,3)", nullptr, {}, false},
    {"NUMERIC(39,0)", nullptr, {}, false},
    {"NUMERIC(16,2,1)", nullptr, {}, false},
    {"FLOAT(54)", nullptr, {}, false},
    {"VARBINARY(10)", nullptr, {}, false},
    {"INT(4)", nullptr, {}, false},
};

// Puts a type into one string so that two types can be compared and a mismatch is readable in the
// test output. For a NUMERIC(16,2) it ends in "/16/2"; the part before that is the numeric value
// of the kind.
std::string Describe(const SqlColumnType& t) {
  return std::to_string(static_cast<int>(t.kind)) + "/" + std::to_string(t.length) + "/" + std::to_string(t.scale);
}

TEST(MsSqlConstructListTest, CreateTableColumnTypes) {
  for (const TypeCase& c : kTypeCases) {
    const std::string statement = std::string("CREATE TABLE T (X ") + c.server + ")";
    SCOPED_TRACE(statement);
    // Refused rows are dealt with here and left with continue, because the comparison further down
    // builds a string from c.sqlite, which must not be null.
    if (c.sqlite == nullptr) {
      try {
        TranslateMsSql(statement);
        // Reached when the call returned normally, that is, when a type that should be refused was
        // translated.
        ADD_FAILURE() << "no error";
      } catch (const EUnsupportedSql& e) {
        // The message has to repeat the type with its size as declared, for instance "column type
        // NUMERIC(2,3)", so that a reader can find the column.
        EXPECT_THAT(e.EngineMessage(), HasSubstr(std::string("column type ") + c.server));
      }
      continue;
    }
    const TranslatedSql t = TranslateMsSql(statement);
    ASSERT_FALSE(t.statements.empty());
    // The table comes first in the list, ahead of its triggers, as a trigger can't be created
    // before its table.
    EXPECT_EQ(t.statements[0], std::string("CREATE TABLE T (X ") + c.sqlite + ")");
    // Three statements are the table, the trigger for INSERT and the trigger for UPDATE; one is
    // the table alone.
    EXPECT_EQ(t.statements.size(), c.roundsOnStore ? 3u : 1u);
  }
}

// The types as a real SQLite database keeps them: read back to the declared
// type, and stored with the affinity the type promises (never NUMERIC's).
TEST(MsSqlConstructListTest, ColumnTypesReadBackFromTheDatabase) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  // Each type gets a table of its own, T1, T2 and so on, because they all live in the same
  // in-memory database.
  int k = 0;
  for (const TypeCase& c : kTypeCases) {
    if (c.sqlite == nullptr) continue;
    SCOPED_TRACE(c.server);
    const std::string table = "T" + std::to_string(++k);
    // The table alone, without its triggers: what is checked is the column.
    const std::string create = TranslateMsSql("CREATE TABLE " + table + " (X " + c.server + ")").statements[0];
    // This connection has none of the platform's functions registered, so an insert that fired a
    // store trigger would fail on STORE_ROUND. Leaving the triggers out avoids that.
    ASSERT_EQ(sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    const char* declared = nullptr;
    const char* collation = nullptr;
    // Both pointers belong to SQLite and may become invalid with the next call on the connection,
    // so the two checks that use them come before the insert.
    ASSERT_EQ(
        sqlite3_table_column_metadata(db, "main", table.c_str(), "X", &declared, &collation, nullptr, nullptr, nullptr),
        SQLITE_OK);
    // The round trip: the name the translator wrote is read back from the schema and must give the
    // type first declared. SMALLINT, for example, comes back as a plain Integer.
    EXPECT_EQ(Describe(ReadDeclaredType(declared)), Describe(c.type)) << declared;
    // DATETIME_TEXT is stored as text but carries no COLLATE clause, so it is expected under
    // BINARY, SQLite's default, together with the numbers.
    EXPECT_EQ(std::string(collation), IsTextColumnType(c.type) ? "RTRIM" : "BINARY");
    // A whole number and a number written as text, as the column keeps them.
    const std::string insert = "INSERT INTO " + table + " VALUES (10); INSERT INTO " + table + " VALUES ('2.50')";
    ASSERT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_stmt* stmt = nullptr;
    // typeof shows the storage class next to the value, and ordering by rowid returns the two rows
    // in the order they were inserted.
    ASSERT_EQ(sqlite3_prepare_v2(db, ("SELECT typeof(X) || ' ' || X FROM " + table + " ORDER BY rowid").c_str(), -1,
                                 &stmt, nullptr),
              SQLITE_OK);
    std::string stored;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      // The text is copied at once, since the next step invalidates SQLite's pointer. Two rows
      // join to a form like "text 10; text 2.50".
      stored += (stored.empty() ? "" : "; ") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    // Text affinity turns the number 10 into text and leaves '2.50' with its trailing zero. This
    // holds for the CHAR(1) column as well, because SQLite doesn't enforce a declared length.
    const char* expected = "text 10; text 2.50";
    // Real affinity stores 10 as 10.0 and reads '2.50' as the number 2.5. With NUMERIC affinity
    // the 10 would have been kept as an integer.
    if (c.type.kind == Kind::Numeric || c.type.kind == Kind::Float) expected = "real 10.0; real 2.5";
    // Integer affinity converts '2.50' to a number but keeps it as a real, because making it whole
    // would lose the fraction. Cutting it is the triggers' work, and this table has none.
    if (c.type.kind == Kind::Integer) expected = "integer 10; real 2.5";
    EXPECT_EQ(stored, expected);
  }
  sqlite3_close(db);
}

// Reading ignores letter case and the blanks around a size. Names as the server spells them,
// NUMERIC(16,2) and DATETIME, are not recognised, since the translator writes REAL_NUMERIC and
// DATETIME_TEXT. VARCHAR without a size is read as unlimited, while CHAR without one is no type.
TEST(MsSqlConstructListTest, ReadDeclaredType) {
  const struct {
    const char* sqlite;
    SqlColumnType type;
  } cases[] = {
      {"CHAR(8)", {Kind::Char, 8, 0}},
      {"char ( 8 )", {Kind::Char, 8, 0}},
      {"VARCHAR(255)", {Kind::VarChar, 255, 0}},
      {"TEXT", {Kind::VarChar, 0, 0}},
      {"VARCHAR", {Kind::VarChar, 0, 0}},
      {"REAL_NUMERIC(16,2)", {Kind::Numeric, 16, 2}},
      {"real_numeric(17, 8)", {Kind::Numeric, 17, 8}},
      {"INTEGER", {Kind::Integer, 0, 0}},
      {"INT", {Kind::Integer, 0, 0}},
      {"REAL", {Kind::Float, 0, 0}},
      {"DATETIME_TEXT", {Kind::DateTime, 0, 0}},
      // Anything else, malformed sizes too, is no type the translator wrote.
      {"", {}},
      {"NUMERIC(16,2)", {}},
      {"REAL_NUMERIC(16)", {}},
      {"REAL_NUMERIC(2,3)", {}},
      {"CHAR", {}},
      {"CHAR(", {}},
      {"CHAR(x)", {}},
      {"CHAR(0)", {}},
      {"CHAR(8) x", {}},
      {"CHAR(8", {}},
      {"BLOB", {}},
      {"DATETIME", {}},
      {"DOUBLE PRECISION", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sqlite);
    // An unrecognised name has to equal a default-made type in kind, length and scale. A malformed
    // size such as CHAR(8 must therefore not leave the 8 behind.
    EXPECT_EQ(Describe(ReadDeclaredType(c.sqlite)), Describe(c.type));
  }
}

// Compares the complete text of the store triggers. The # in front of the name makes the table and
// both triggers TEMP, and names that aren't plain identifiers, like #W and V 1, are double-quoted
// as identifiers but single-quoted where they are passed as arguments.
TEST(MsSqlConstructListTest, StoreTriggersNameTheTableAndColumns) {
  // K is text and must not appear in the triggers. The other three cover a NUMERIC, an INT and a
  // DECIMAL whose name contains a blank.
  const TranslatedSql t = TranslateMsSql("CREATE TABLE #W (K CHAR(4), Q NUMERIC(16,6), N INT, [V 1] DECIMAL(5,2))");
  // Both triggers share this body. After the table name, STORE_ROUND_NEEDED takes four arguments
  // for each number column: name, new value, precision and scale, with 0 and -1 for an INT. The
  // WHEN condition leaves rows that need no rounding alone, and the rowid limits the rewrite to
  // the row just stored.
  const std::string body =
      " FOR EACH ROW WHEN STORE_ROUND_NEEDED('#W', 'Q', NEW.Q, 16, 6, 'N', NEW.N, 0, -1, 'V 1', NEW.\"V 1\", 5, 2)"
      " BEGIN UPDATE \"#W\" SET Q = STORE_ROUND('#W', 'Q', Q, 16, 6), N = STORE_ROUND('#W', 'N', N, 0, -1),"
      " \"V 1\" = STORE_ROUND('#W', 'V 1', \"V 1\", 5, 2) WHERE rowid = NEW.rowid; END";
  // The UPDATE trigger lists its columns, so a change to K alone doesn't fire it.
  EXPECT_EQ(t.statements,
            (std::vector<std::string>{
                "CREATE TEMP TABLE \"#W\" (K CHAR(4) COLLATE RTRIM, Q REAL_NUMERIC(16,6), N INTEGER, "
                "\"V 1\" REAL_NUMERIC(5,2))",
                "CREATE TEMP TRIGGER \"#W__round_on_insert\" AFTER INSERT ON \"#W\"" + body,
                "CREATE TEMP TRIGGER \"#W__round_on_update\" AFTER UPDATE OF Q, N, \"V 1\" ON \"#W\"" + body,
            }));
}

// More number columns than one SQLite call takes arguments for: every one
// still rounds on store and refuses a text.
TEST(MsSqlConstructListTest, AWideTableRoundsEveryColumn) {
  // With one argument for the table and four for each number column, 40 columns would need 1 + 4 x
  // 40 = 161 arguments in a single call. The statements below use the first column and some far
  // down the list, V33, V35 and V40.
  std::string create = "CREATE TABLE W (K CHAR(2)";
  for (int c = 1; c <= 40; ++c) create += ", V" + std::to_string(c) + " NUMERIC(16,2)";
  create += ")";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  // The triggers call functions SQLite doesn't have, so they are registered on this connection
  // before a row is stored.
  RegisterSqliteFunctions(db);
  // Translates a statement, runs each SQLite statement it becomes and returns "" or the first
  // error's text. CREATE TABLE needs the loop, as its triggers are separate statements.
  auto run = [&](const std::string& msSql) {
    std::string error;
    for (const std::string& sql : TranslateMsSql(msSql).statements) {
      char* message = nullptr;
      // SQLite may report a failure without a message; "?" then keeps the result from looking like
      // success.
      if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) error = message ? message : "?";
      // The text was copied into error above, so SQLite's buffer can go. Freeing a null pointer
      // does nothing, which covers the successful case.
      sqlite3_free(message);
      if (!error.empty()) break;
    }
    return error;
  };
  // An ASSERT, since nothing after it means anything without the table and its triggers.
  ASSERT_EQ(run(create), "");
  // The columns not named stay NULL and must pass the triggers too.
  EXPECT_EQ(run("INSERT INTO W (K, V1, V40) VALUES ('a', 1.005, 2.675)"), "");
  // There is one row to update, so the trigger does fire. The error has to name V35 among the 40
  // columns, and the row keeps its NULL there, as is checked below.
  EXPECT_THAT(run("UPDATE W SET V35 = 'abc'"), HasSubstr("(column W.V35, value 'abc')"));
  EXPECT_THAT(run("INSERT INTO W (K, V33) VALUES ('b', 'x')"), HasSubstr("(column W.V33, value 'x')"));
  sqlite3_stmt* stmt = nullptr;
  // COUNT(*) beside plain columns is something SQLite allows; it takes their values from a row of
  // the group. With one row in the table there is no doubt which.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT V1, V40, V35, COUNT(*) FROM W", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  // As a double, 1.005 lies slightly below its written value, so rounding the binary number would
  // give 1.00. The result has to follow the decimal digits, and 2.675 in the next line becomes
  // 2.68 for the same reason.
  EXPECT_EQ(sqlite3_column_double(stmt, 0), 1.01);
  EXPECT_EQ(sqlite3_column_double(stmt, 1), 2.68);
  // The rejected UPDATE left nothing behind.
  EXPECT_EQ(sqlite3_column_type(stmt, 2), SQLITE_NULL);
  // One row: the INSERT that failed on V33 was undone along with its row.
  EXPECT_EQ(sqlite3_column_int(stmt, 3), 1);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

// ---- on a real company database ----------------------------------------------------

// The message of the error a statement raises, or "" when it runs.
std::string ErrorOf(TestCompanyDb& db, const std::string& msSql) {
  // Other exception types aren't caught and fail the calling test, so a caller sees either
  // database errors or "".
  try {
    db.Exec(msSql);
  } catch (const EDatabaseError& e) {
    return e.EngineMessage();
  }
  return "";
}

// The column in the message is checked for an INSERT and for UPDATEs on two tables, because the
// plain conversion error wouldn't say which value of a long statement was at fault.
TEST(MsSqlConstructListTest, ATextInANumberColumnRaisesNamingTheColumn) {
  const struct {
    const char* name;
    const char* statement;
    const char* message;  // a part of the error
  } cases[] = {
      {"INSERT into a quantity", "INSERT INTO INVLA (LA006, LA007, LA008, LA011) VALUES ('R1', 'S2', '0001', 'abc')",
       "Error converting data type varchar to numeric (column INVLA.LA011, value 'abc')"},
      {"UPDATE of an amount", "UPDATE INVLA SET LA013 = 'x1' WHERE LA007 = 'S1'", "(column INVLA.LA013, value 'x1')"},
      {"UPDATE of a unit cost in another table", "UPDATE INVLB SET LB010 = 'n/a'", "(column INVLB.LB010, value 'n/a')"},
      {"too many whole digits", "UPDATE INVLA SET LA013 = 123456789012345 WHERE LA007 = 'S1'",
       "Arithmetic overflow error converting numeric to data type numeric (column INVLA.LA013"},
  };
  // Each case opens its own database, so the seeded rows are the same every time and the counts
  // below hold whatever the case before did.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestCompanyDb db("text-in-number");
    // The values 1 and 2 are what the checks after the failed statement look for. The row is S1,
    // which two of the updates select by LA007.
    db.Exec("INSERT INTO INVLA (LA006, LA007, LA008, LA011, LA013) VALUES ('R1', 'S1', '0001', 1, 2)");
    db.Exec("INSERT INTO INVLB (LB001, LB002, LB010) VALUES ('A01', '202612', 3)");
    // The overflow case sends 15 whole digits to LA013. Its expected text stops after the column
    // name, so the value shown in that message is left open.
    EXPECT_THAT(ErrorOf(db, c.statement), HasSubstr(c.message)) << c.statement;
    // The failed statement changed nothing.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM INVLA").AsString(), "1");
    // One string covers both columns: "1/2" means that neither the quantity nor the amount was
    // touched. Whole numbers come out of CONCAT without decimals.
    EXPECT_EQ(db.Scalar("SELECT CONCAT(LA011, '/', LA013) FROM INVLA").AsString(), "1/2");
    EXPECT_EQ(db.Scalar("SELECT LB010 FROM INVLB").AsString(), "3");
  }
}

// The same store rules on a temporary table, whose columns are declared in the test itself, so the
// limits can be worked out from the CREATE TABLE below.
TEST(MsSqlConstructListTest, WorkTableColumnsStoreAsTheServerStores) {
  TestCompanyDb db("work-table");
  db.Exec("CREATE TABLE #W (K CHAR(4), N INT, V NUMERIC(5,2))");
  // An INT column cuts the fraction, so 2.7 becomes 2, while NUMERIC rounds and 1.005 becomes
  // 1.01.
  db.Exec("INSERT INTO #W (K, N, V) VALUES ('a', 2.7, 1.005)");
  // Cutting goes toward zero: -2.7 gives -2 and not -3. 999.994 rounds down to 999.99, the largest
  // value NUMERIC(5,2) can hold.
  db.Exec("INSERT INTO #W (K, N, V) VALUES ('b', -2.7, 999.994)");
  EXPECT_EQ(db.Scalar("SELECT CONCAT(N, '|', V) FROM #W WHERE K = 'a'").AsString(), "2|1.01");
  EXPECT_EQ(db.Scalar("SELECT CONCAT(N, '|', V) FROM #W WHERE K = 'b'").AsString(), "-2|999.99");
  EXPECT_THAT(ErrorOf(db, "UPDATE #W SET N = 'x' WHERE K = 'a'"), HasSubstr("(column #W.N, value 'x')"));
  // NUMERIC(5,2) leaves 5 - 2 = 3 digits before the point, and 1234.5 has four. The value is
  // rejected, not shortened.
  EXPECT_THAT(ErrorOf(db, "UPDATE #W SET V = 1234.5 WHERE K = 'a'"),
              HasSubstr("Arithmetic overflow error converting numeric to data type numeric (column #W.V"));
  // The limit itself is accepted, and the two updates that failed before haven't made the table
  // unusable.
  EXPECT_EQ(ErrorOf(db, "UPDATE #W SET V = 999.99 WHERE K = 'a'"), "");
}

// Runs the translated calls on a company database, so the result comes from the whole path of
// translation, registered functions and SQLite, and not from the text alone.
TEST(MsSqlConstructListTest, CallFormsOnTheCompanyDatabase) {
  // Some answers need working out. 2147483648 is one more than an int holds. CAST to NUMERIC
  // rounds 2.5 to 3, while CONVERT to int cuts -2.7 to -2. SUBSTRING('abc', 0, 2) starts one place
  // before the text, so one of its two characters is used up there and "a" is left. CAST(12 AS
  // CHAR(4)) adds two blanks, made visible by the brackets. RIGHT with 5 on three characters gives
  // them all.
  const struct {
    const char* sql;
    const char* answer;  // the first column of the first row, or "error: " and a part of the error
  } cases[] = {
      {"SELECT CAST('abc' AS NUMERIC)", "error: Error converting data type varchar to numeric"},
      {"SELECT CAST('abc' AS NUMERIC(10, 2))", "error: Error converting data type varchar to numeric"},
      {"SELECT CAST('abc' AS INT)",
       "error: Conversion failed when converting the varchar value 'abc' to data type int."},
      {"SELECT CONVERT(int, 2147483648)", "error: Arithmetic overflow error converting expression to data type int"},
      {"SELECT CAST(123456 AS NUMERIC(5, 2))", "error: Arithmetic overflow error"},
      {"SELECT CAST('x' AS FLOAT)", "error: converting"},
      {"SELECT CAST(' 12 ' AS INT)", "12"},
      {"SELECT CONVERT(int, -2.7)", "-2"},
      {"SELECT CAST('2.675' AS NUMERIC(10, 2))", "2.68"},
      {"SELECT CAST(2.5 AS NUMERIC)", "3"},
      {"SELECT CAST('1e3' AS FLOAT)", "1000"},
      {"SELECT CONCAT('[', CAST(12 AS CHAR(4)), ']')", "[12  ]"},
      {"SELECT CONCAT('[', CAST('abcdef' AS CHAR(4)), ']')", "[abcd]"},
      {"SELECT CAST('abcdef' AS VARCHAR(3))", "abc"},
      {"SELECT LOG(8, 2)", "3"},
      {"SELECT CASE WHEN ROUND(LOG(100), 6) = 4.60517 THEN 'natural' ELSE 'other' END", "natural"},
      {"SELECT SUBSTRING('abc', 0, 2)", "a"},
      {"SELECT LEFT('abc', 2)", "ab"},
      {"SELECT RIGHT('abc', 5)", "abc"},
      {"SELECT 'total' = 1 + 1", "2"},
  };
  // One database serves all cases, as each is a SELECT that stores nothing, and a failed one
  // leaves the connection usable for the next.
  TestCompanyDb db("call-forms");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    const std::string expected = c.answer;
    try {
      const std::string answer = db.Scalar(c.sql).AsString();
      // An answer where an error was expected fails here and prints the value that came back.
      EXPECT_FALSE(expected.starts_with("error: ")) << "gave " << answer;
      if (!expected.starts_with("error: ")) {
        EXPECT_EQ(answer, expected);
      }
    } catch (const EDatabaseError& e) {
      EXPECT_TRUE(expected.starts_with("error: ")) << e.what();
      if (expected.starts_with("error: ")) {
        // "error: " is seven characters long, so substr(7) leaves the part to look for. It may
        // stand anywhere in the message, which lets a row give as little as "converting".
        EXPECT_THAT(e.EngineMessage(), HasSubstr(expected.substr(7)));
      }
    }
  }
}

}  // namespace
