// MS SQL statements run on SQLite after translation, checked against the rows
// SQL Server gives for them.
#include "platform/MsSqlTranslator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "platform/DatabaseError.h"
#include "tests/platform/TranslatedDb.h"

using namespace mcost;

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// Three items and the costs of two of them. TAG 'Y' and 'y' differ.
const char* const kItems =
    "CREATE TABLE ITEM (CODE CHAR(10) NOT NULL, NAME VARCHAR(40) DEFAULT '', QTY NUMERIC(16,6) DEFAULT 0,"
    "  AMT NUMERIC(16,2) DEFAULT 0, N INT, PRIMARY KEY (CODE));"
    "INSERT INTO ITEM (CODE, NAME, QTY, AMT, N) VALUES ('A1', 'Bolt', 10, 100, 1);"
    "INSERT INTO ITEM (CODE, NAME, QTY, AMT, N) VALUES ('B2', 'Nut', -2.5, 7.5, 2);"
    "INSERT INTO ITEM (CODE, NAME, QTY, AMT, N) VALUES ('C3', NULL, 0, 0, 3);"
    "CREATE TABLE COST (CODE CHAR(10), UC NUMERIC(17,8), TAG CHAR(1));"
    "INSERT INTO COST VALUES ('A1', 1.25, 'Y');"
    "INSERT INTO COST VALUES ('B2', 2.5, 'y');"
    "CREATE TABLE REF (CODE CHAR(10), F INT);"
    "INSERT INTO REF VALUES ('A1', 2); INSERT INTO REF VALUES ('B2', 3); INSERT INTO REF VALUES ('C3', 4)";

// One table-driven case. Setup, statement, check and expected rows stay together so that a wrong
// row can be read next to the SQL behind it. An empty setup is skipped, but a case without a check
// query must hold nullptr, since RunCases tests the check pointer and not its text.
struct RowsCase {
  const char* name;
  const char* setup;      // run after kItems (may be "")
  const char* statement;  // MS SQL
  const char* check;      // MS SQL query whose rows are compared, or nullptr: the statement's own rows
  const char* expected;   // columns joined by '|', rows by ';'
};

// Runs each case against a database of its own, filled from kItems, so a case that truncates or
// drops a table cannot disturb the next one. All SQL goes through the same Run call, which means
// setup and check queries are written in MS SQL too and depend on the translation as much as the
// statement does.
void RunCases(const std::vector<RowsCase>& cases) {
  for (const RowsCase& c : cases) {
    SCOPED_TRACE(c.name);
    TranslatedDb db;
    try {
      db.Run(kItems);
      if (*c.setup) db.Run(c.setup);
      std::string rows = db.Run(c.statement);
      // The check's rows replace the statement's own. This is how an UPDATE, DELETE or CREATE is
      // judged, by what it left in the database.
      if (c.check) rows = db.Run(c.check);
      EXPECT_EQ(rows, c.expected) << c.statement;
    } catch (const std::exception& e) {
      // The exception is turned into a non-fatal failure, so one statement that cannot run does
      // not hide the results of the cases after it.
      ADD_FAILURE() << c.statement << "\n" << e.what();
    }
  }
}

// Prefixes have to go wherever a table name may stand, including in front of a qualified column:
// CO01..ITEM.CODE must still end up naming a column of ITEM. The alias case guards the other side,
// because I.CODE has a dot as well and must keep its qualifier.
TEST(MsSqlTranslatorTest, OwnerPrefixesAreDropped) {
  RunCases({
      {"db..T", "", "SELECT COUNT(*) FROM CO01..ITEM", nullptr, "3"},
      {"db.dbo.T", "", "SELECT COUNT(*) FROM CO01.dbo.ITEM", nullptr, "3"},
      {".dbo.T", "", "SELECT COUNT(*) FROM .dbo.ITEM", nullptr, "3"},
      {"..T (empty owner)", "", "SELECT COUNT(*) FROM ..ITEM", nullptr, "3"},
      {"alias.column stays", "", "SELECT I.CODE FROM CO01..ITEM I WHERE I.N = 2", nullptr, "B2"},
      {"prefixed table, qualified column", "", "SELECT CO01..ITEM.CODE FROM CO01..ITEM WHERE CO01..ITEM.N = 3", nullptr,
       "C3"},
      {"quoted owner", "", "SELECT COUNT(*) FROM [CO01]..[ITEM]", nullptr, "3"},
      {"in UPDATE and INSERT", "INSERT INTO CO01..REF (CODE, F) VALUES ('D4', 5)",
       "UPDATE CO01.dbo.REF SET F = 6 WHERE CODE = 'D4'", "SELECT F FROM REF WHERE CODE = 'D4'", "6"},
  });
}

// The # or ## stays part of the table's name, and the table lives in SQLite's temp schema. That is
// why the checks query sqlite_temp_master and expect '##T' back with its marks. A table created in
// the main schema would give no row there.
TEST(MsSqlTranslatorTest, TemporaryTables) {
  RunCases({
      {"global temp table", "CREATE TABLE ##TMPFI20261218101010123 (K CHAR(10), V NUMERIC(16,2))",
       "INSERT INTO ##TMPFI20261218101010123 (K, V) SELECT CODE, AMT FROM ITEM WHERE N < 3",
       "SELECT K, V FROM ##TMPFI20261218101010123 ORDER BY K", "A1|100.0;B2|7.5"},
      {"local temp table, joined with an alias", "CREATE TABLE #W (K CHAR(10)); INSERT INTO #W VALUES ('B2')",
       "SELECT I.NAME FROM ITEM I INNER JOIN #W W ON W.K = I.CODE", nullptr, "Nut"},
      {"made in the temp schema", "CREATE TABLE ##T (K CHAR(10))",
       "SELECT name FROM sqlite_temp_master WHERE type = 'table'", nullptr, "##T"},
      {"dropped", "CREATE TABLE ##T (K CHAR(10)); CREATE TABLE ##U (K CHAR(10))", "DROP TABLE ##T",
       "SELECT name FROM sqlite_temp_master WHERE type = 'table'", "##U"},
      {"with an owner prefix", "CREATE TABLE ##T (K CHAR(10)); INSERT INTO CO01..##T VALUES ('x')", "SELECT K FROM ##T",
       nullptr, "x"},
  });
}

// TOP stands at the front of a SELECT and LIMIT at its end, so the translation has to find the end
// of the right SELECT. With an outer and an inner TOP, the inner one yields the smallest F, which
// is 2, and N > 2 leaves C3. A limit attached to the wrong level would change these rows.
TEST(MsSqlTranslatorTest, TopBecomesLimit) {
  RunCases({
      {"TOP n with ORDER BY", "", "SELECT TOP 2 CODE FROM ITEM ORDER BY N DESC", nullptr, "C3;B2"},
      {"TOP (n)", "", "SELECT TOP (1) CODE FROM ITEM ORDER BY CODE", nullptr, "A1"},
      {"DISTINCT TOP", "", "SELECT DISTINCT TOP 1 TAG FROM COST ORDER BY TAG DESC", nullptr, "y"},
      {"inside a subquery", "",
       "SELECT CODE FROM ITEM WHERE CODE IN (SELECT TOP 1 CODE FROM COST ORDER BY UC DESC) ORDER BY CODE", nullptr,
       "B2"},
      {"subquery in the select list", "",
       "SELECT CODE, (SELECT TOP 1 F FROM REF R WHERE R.CODE >= I.CODE ORDER BY F DESC) FROM ITEM I WHERE N = 1",
       nullptr, "A1|4"},
      {"outer and inner TOP", "",
       "SELECT TOP 1 CODE FROM ITEM WHERE N > (SELECT TOP 1 F FROM REF ORDER BY F) ORDER BY CODE DESC", nullptr, "C3"},
      {"TOP over a UNION in a subquery", "",
       "SELECT TOP 2 K FROM (SELECT CODE AS K FROM ITEM UNION SELECT 'Z9') U ORDER BY K DESC", nullptr, "Z9;C3"},
      {"INSERT ... SELECT TOP", "CREATE TABLE #K (K CHAR(10))",
       "INSERT INTO #K (K) SELECT TOP 1 CODE FROM ITEM ORDER BY CODE DESC", "SELECT K FROM #K", "C3"},
  });
}

// Several cases sit at the edge of a rewrite. RIGHT('abc', 0) must be empty, while SQLite's substr
// with a start of -0 would return the whole text. The multi-byte case holds two characters of
// three bytes each and expects the last three bytes, so lengths count characters. LEFT is a
// function only before a parenthesis, or LEFT JOIN would break.
TEST(MsSqlTranslatorTest, SimpleRewrites) {
  RunCases({
      {"ISNULL", "", "SELECT CODE, ISNULL(NAME, '?') FROM ITEM ORDER BY CODE", nullptr, "A1|Bolt;B2|Nut;C3|?"},
      {"isnull in any case, nested", "", "SELECT isnull(NULL, IsNull(NULL, 5))", nullptr, "5"},
      {"(NOLOCK)", "", "SELECT COUNT(*) FROM ITEM (NOLOCK)", nullptr, "3"},
      {"WITH (NOLOCK) after an alias", "",
       "SELECT I.CODE FROM ITEM I WITH (nolock) INNER JOIN COST C WITH (NoLock) ON C.CODE = I.CODE WHERE C.TAG = 'Y'",
       nullptr, "A1"},
      {"alias (NOLOCK)", "", "SELECT COUNT(*) FROM ITEM A (NOLOCK) WHERE A.N > 1", nullptr, "2"},
      {"TRUNCATE  TABLE", "", "TRUNCATE  TABLE ITEM", "SELECT COUNT(*) FROM ITEM", "0"},
      {"TRUNCATE TABLE with a prefix", "", "truncate table CO01..COST", "SELECT COUNT(*) FROM COST", "0"},
      {"SUBSTRING", "", "SELECT SUBSTRING('20261218', 5, 2)", nullptr, "12"},
      {"LEFT", "", "SELECT LEFT(NAME, 2) FROM ITEM WHERE CODE = 'A1'", nullptr, "Bo"},
      {"RIGHT", "", "SELECT RIGHT('20261218', 2)", nullptr, "18"},
      {"RIGHT longer than the text", "", "SELECT RIGHT('abc', 5)", nullptr, "abc"},
      {"RIGHT 0", "", "SELECT RIGHT('abc', 0)", nullptr, ""},
      {"RIGHT of NULL", "", "SELECT RIGHT(NAME, 2) FROM ITEM WHERE CODE = 'C3'", nullptr, "NULL"},
      {"RIGHT of a multi-byte text", "", "SELECT RIGHT('\xe5\xba\xab\xe5\xad\x98', 1)", nullptr, "\xe5\xad\x98"},
      {"nested LEFT/RIGHT", "", "SELECT LEFT(RIGHT('abcdef', 4), 2)", nullptr, "cd"},
      {"LEFT JOIN is not LEFT()", "",
       "SELECT I.CODE, C.TAG FROM ITEM I LEFT JOIN COST C ON C.CODE = I.CODE ORDER BY I.CODE", nullptr,
       "A1|Y;B2|y;C3|NULL"},
      {"N'...' literal", "", "SELECT COUNT(*) FROM ITEM WHERE NAME = N'Nut'", nullptr, "1"},
      {"literal with doubled quote", "", "SELECT 'it''s'", nullptr, "it's"},
  });
}

// Conversion to INT truncates, so -2.7 gives -2 where a floor would give -3. Conversion to NUMERIC
// rounds halves away from zero by the decimal value as written: the double nearest to 2.675 lies
// slightly below it, so rounding the binary value would give 2.67 and not the expected 2.68. The
// same holds for 1.005 and 1.01.
TEST(MsSqlTranslatorTest, ConvertAndCast) {
  RunCases({
      {"convert(int) truncates toward zero", "", "SELECT convert(int, 2.7), CONVERT(INT, -2.7)", nullptr, "2|-2"},
      {"convert(int) of an expression with commas", "", "SELECT convert(int, ISNULL(NULL, SUBSTRING('x17', 2, 2)))",
       nullptr, "17"},
      {"convert(int) of a column", "", "SELECT convert(int, QTY) FROM ITEM WHERE CODE = 'B2'", nullptr, "-2"},
      {"CAST NUMERIC(p,s) rounds half away from zero", "",
       "SELECT CAST(2.675 AS NUMERIC(10,2)), CAST(-2.675 AS DECIMAL(10, 2))", nullptr, "2.68|-2.68"},
      {"CAST NUMERIC(p) is scale 0", "", "SELECT CAST(2.5 AS NUMERIC(10)), CAST(-0.5 AS numeric(5))", nullptr,
       "3.0|-1.0"},
      {"CAST of a text to NUMERIC", "", "SELECT CAST('1.005' AS NUMERIC(16,2))", nullptr, "1.01"},
      {"CAST INT / INTEGER", "", "SELECT CAST(3.9 AS INT), CAST(-3.9 AS integer)", nullptr, "3|-3"},
      {"CAST FLOAT: no integer division", "", "SELECT CAST(N AS FLOAT) / 2 FROM ITEM WHERE CODE = 'A1'", nullptr,
       "0.5"},
      {"CAST VARCHAR(n) cuts to n, CHAR(n) pads", "", "SELECT CAST('abcdef' AS VARCHAR(3)), CAST(12 AS CHAR(10))",
       nullptr, "abc|12        "},
      {"CAST NVARCHAR", "", "SELECT CONCAT(CAST(N AS NVARCHAR), 'x') FROM ITEM WHERE CODE = 'C3'", nullptr, "3x"},
      {"CAST in CAST", "", "SELECT CAST(CAST('7.25' AS FLOAT) AS NUMERIC(9,1))", nullptr, "7.3"},
  });
}

// An equals sign names a column only when it follows the first word of a select item; in WHERE,
// CASE, ON and SET it stays a comparison or an assignment. In the first case B2 has QTY -2.5, so
// SIGN gives -1, FLOOR(ABS) gives 2 and the result is -2.0. In the subquery case MAX(F) - 2 is 4 -
// 2, which picks the item with N = 2.
TEST(MsSqlTranslatorTest, AliasEqualsExpressionSelectItems) {
  RunCases({
      {"alias=expr", "", "SELECT CODE, LA011A = SIGN(QTY)*FLOOR(ABS(QTY)) FROM ITEM ORDER BY CODE", nullptr,
       "A1|10.0;B2|-2.0;C3|0.0"},
      {"after DISTINCT TOP", "", "SELECT DISTINCT TOP 1 K = CODE FROM ITEM ORDER BY CODE DESC", nullptr, "C3"},
      {"WHERE comparison untouched", "", "SELECT CODE FROM ITEM WHERE N = 2", nullptr, "B2"},
      {"CASE comparison untouched", "",
       "SELECT X = CASE WHEN N = 2 THEN 'two' ELSE 'other' END FROM ITEM ORDER BY CODE", nullptr, "other;two;other"},
      {"comparison inside a subquery item", "", "SELECT V = (SELECT COUNT(*) FROM REF WHERE F = 2)", nullptr, "1"},
      {"in a subquery", "", "SELECT CODE FROM ITEM WHERE N = (SELECT M = MAX(F) - 2 FROM REF)", nullptr, "B2"},
      {"ON and SET untouched", "",
       "UPDATE I SET AMT = C.UC FROM ITEM I INNER JOIN COST C ON C.CODE = I.CODE WHERE C.TAG = 'Y'",
       "SELECT AMT FROM ITEM WHERE CODE = 'A1'", "1.25"},
  });
}

// Rows alone cannot show whether an alias arrived. Had X = expr been run as a comparison, the
// column would carry another name, so the names are read from the result itself.
TEST(MsSqlTranslatorTest, AliasNamesTheColumn) {
  TranslatedDb db;
  db.Run(kItems);
  db.Run("Select TODAY=getdate(), SQLVERSION = @@version, LA011A = SIGN(QTY) FROM ITEM");
  EXPECT_EQ(db.ColumnNames(), (std::vector<std::string>{"TODAY", "SQLVERSION", "LA011A"}));
}

// The time comes back as text with three digits of milliseconds, 23 characters in all. The DEFAULT
// getdate() case in CharacterColumns relies on that same length.
TEST(MsSqlTranslatorTest, GetdateIsLocalTimeText) {
  TranslatedDb db;
  const std::string now = db.Run("SELECT getdate()");
  // regex_match has to cover the whole string, so a time zone suffix or a missing fraction fails
  // here.
  EXPECT_TRUE(std::regex_match(now, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})"))) << now;
  // Today's local date (or yesterday's, should midnight pass meanwhile).
  char today[32];
  char yesterday[32];
  const std::time_t t = std::time(nullptr);
  const std::time_t before = t - 24 * 3600;
  // localtime may return the same static buffer on each call, so this result is formatted before
  // the next call overwrites it.
  std::strftime(today, sizeof today, "%Y-%m-%d", std::localtime(&t));
  std::strftime(yesterday, sizeof yesterday, "%Y-%m-%d", std::localtime(&before));
  EXPECT_TRUE(now.substr(0, 10) == today || now.substr(0, 10) == yesterday) << now;
}

// The unwanted version numbers are searched for with their leading blank, so the same digits
// inside a longer number do not count. The last line asks again in upper case and without an
// alias, and must get the identical text.
TEST(MsSqlTranslatorTest, VersionIsNotAnOldServer) {
  TranslatedDb db;
  const std::string version = db.Run(" select SQLVERSION=@@version ");
  EXPECT_THAT(version, HasSubstr("SQLite"));
  EXPECT_THAT(version, Not(HasSubstr(" 6.50")));
  EXPECT_THAT(version, Not(HasSubstr(" 7.00")));
  EXPECT_EQ(db.Run("SELECT @@VERSION"), version);
}

// SQLite has no OPTION clause, so the hint cannot be passed through. These cases check rows, not
// the join order chosen. In the second one N > 1 leaves B2 and C3, and C3 has no cost row, so its
// NULL shows that the LEFT JOIN is still an outer join after translation.
TEST(MsSqlTranslatorTest, ForceOrderKeepsTheRowsOfTheJoin) {
  RunCases({
      {"inner joins in the order written", "",
       "SELECT I.CODE, C.UC, R.F FROM COST C INNER JOIN ITEM I ON I.CODE = C.CODE JOIN REF R ON R.CODE = I.CODE "
       "ORDER BY I.CODE OPTION (FORCE ORDER)",
       nullptr, "A1|1.25|2;B2|2.5|3"},
      {"with an outer join", "",
       "SELECT R.CODE, C.TAG FROM REF R LEFT JOIN COST C ON C.CODE = R.CODE INNER JOIN ITEM I ON I.CODE = R.CODE "
       "WHERE I.N > 1 ORDER BY R.CODE OPTION (FORCE ORDER)",
       nullptr, "B2|y;C3|NULL"},
  });
}

// The check lists every row, so rows outside the join show they are untouched.
TEST(MsSqlTranslatorTest, UpdateFrom) {
  // AMT starts as 100, 7.5 and 0 for A1, B2 and C3, so any of these values in an expected string
  // marks a row left alone, unless the statement sets the same number again.
  const char* const all = "SELECT CODE, AMT FROM ITEM ORDER BY CODE";
  // The OR case protects the join condition. C3 has N = 3 but no cost row, so the inner join
  // excludes it and its AMT stays 0. If the ON condition were joined to the WHERE without
  // parentheses, AND would bind tighter than OR and N = 3 alone would let C3 through. In the temp
  // table case C3 gets 9 + 4 = 13.
  RunCases({
      {"target by alias, INNER JOIN, WHERE", "",
       "UPDATE I SET I.AMT = C.UC * 3 FROM ITEM I INNER JOIN COST C ON I.CODE = C.CODE WHERE C.TAG = 'Y'", all,
       "A1|3.75;B2|7.5;C3|0.0"},
      {"target by name", "", "UPDATE ITEM SET AMT = COST.UC FROM ITEM INNER JOIN COST ON ITEM.CODE = COST.CODE", all,
       "A1|1.25;B2|2.5;C3|0.0"},
      {"target the only table of the FROM", "", "UPDATE I SET AMT = AMT * 2 FROM ITEM I WHERE I.N >= 2", all,
       "A1|100.0;B2|15.0;C3|0.0"},
      {"target only, no WHERE", "", "UPDATE I SET AMT = N FROM ITEM AS I", all, "A1|1.0;B2|2.0;C3|3.0"},
      {"comma join", "", "UPDATE I SET AMT = C.UC FROM ITEM AS I, COST C WHERE I.CODE = C.CODE AND C.TAG = 'y'", all,
       "A1|100.0;B2|2.5;C3|0.0"},
      {"two joins, target second", "",
       "UPDATE A SET A.AMT = C.UC * R.F FROM COST C INNER JOIN ITEM A ON A.CODE = C.CODE "
       "JOIN REF R ON R.CODE = A.CODE WHERE R.F > 2",
       all, "A1|100.0;B2|7.5;C3|0.0"},
      {"two joins, temp table", "CREATE TABLE ##T (K CHAR(10), V NUMERIC(16,2)); INSERT INTO ##T VALUES ('C3', 9)",
       "UPDATE A SET AMT = B.V + R.F FROM db..ITEM A INNER JOIN ##T B ON A.CODE = B.K "
       "INNER JOIN REF R ON R.CODE = B.K",
       all, "A1|100.0;B2|7.5;C3|13.0"},
      {"WHERE with OR keeps its meaning", "",
       "UPDATE I SET AMT = -1 FROM ITEM I INNER JOIN COST C ON I.CODE = C.CODE WHERE C.TAG = 'Y' OR I.N = 3", all,
       "A1|-1.0;B2|7.5;C3|0.0"},
      {"target not in the FROM", "", "UPDATE ITEM SET ITEM.AMT = C.UC FROM COST C WHERE ITEM.CODE = C.CODE", all,
       "A1|1.25;B2|2.5;C3|0.0"},
      {"rounding on store through UPDATE ... FROM", "",
       "UPDATE I SET AMT = C.UC / 3 FROM ITEM I INNER JOIN COST C ON I.CODE = C.CODE", all, "A1|0.42;B2|0.83;C3|0.0"},
      {"several SET items, one with a subquery", "",
       "UPDATE I SET I.AMT = C.UC, I.N = (SELECT MAX(F) FROM REF) FROM ITEM I, COST C WHERE I.CODE = C.CODE",
       "SELECT CODE, AMT, N FROM ITEM ORDER BY CODE", "A1|1.25|4;B2|2.5|4;C3|0.0|3"},
      {"plain UPDATE with a qualified SET column", "", "UPDATE ITEM SET ITEM.AMT = 5 WHERE N = 3", all,
       "A1|100.0;B2|7.5;C3|5.0"},
      {"(NOLOCK) in the FROM", "",
       "UPDATE I SET AMT = 0 FROM ITEM I (NOLOCK) INNER JOIN COST C WITH (NOLOCK) ON C.CODE = I.CODE", all,
       "A1|0.0;B2|0.0;C3|0.0"},
  });
}

// The first name after DELETE is the target, and the FROM that follows it only selects rows.
// Unlike UPDATE ... FROM, a LEFT JOIN is accepted here: C3 is the one item without a cost, so
// C.CODE IS NULL deletes it and leaves A1 and B2.
TEST(MsSqlTranslatorTest, DeleteFrom) {
  const char* const codes = "SELECT CODE FROM ITEM ORDER BY CODE";
  RunCases({
      {"DELETE alias FROM ... INNER JOIN", "",
       "DELETE I FROM ITEM I INNER JOIN COST C ON I.CODE = C.CODE WHERE C.TAG = 'y'", codes, "A1;C3"},
      {"DELETE FROM name FROM ... JOIN", "", "DELETE FROM ITEM FROM ITEM INNER JOIN COST ON ITEM.CODE = COST.CODE",
       codes, "C3"},
      {"LEFT JOIN", "", "DELETE ITEM FROM ITEM LEFT JOIN COST C ON ITEM.CODE = C.CODE WHERE C.CODE IS NULL", codes,
       "A1;B2"},
      {"target not in the FROM", "", "DELETE FROM ITEM FROM COST C WHERE ITEM.CODE = C.CODE AND C.TAG = 'Y'", codes,
       "B2;C3"},
      {"temp table target", "CREATE TABLE ##T (K CHAR(10)); INSERT INTO ##T SELECT CODE FROM ITEM",
       "DELETE T FROM ##T T INNER JOIN REF R ON R.CODE = T.K WHERE R.F >= 3", "SELECT K FROM ##T", "A1"},
      {"plain DELETE FROM passes", "", "DELETE FROM ITEM WHERE N = 2", codes, "A1;C3"},
      {"DELETE without FROM", "", "DELETE ITEM WHERE N = 2", codes, "A1;C3"},
      {"DELETE with a prefix", "", "DELETE FROM CO01..ITEM WHERE CODE IN (SELECT CODE FROM COST)", codes, "C3"},
  });
}

// SQLite keeps index names unique within a schema, while the MS SQL text reuses K01 on several
// tables. The table name and two underscores are therefore put in front, giving ITEM__K01 and
// T2__K01, and DROP INDEX ITEM.K01 has to build the same name to find its index. COST has no
// primary key, so no automatic index adds to the count of 1.
TEST(MsSqlTranslatorTest, CreateIndex) {
  RunCases({
      {"NONCLUSTERED, named per table", "CREATE TABLE T2 (K CHAR(4)); CREATE NONCLUSTERED INDEX K01 ON T2 (K)",
       "CREATE NONCLUSTERED INDEX K01 ON ITEM (N, CODE)",
       "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' AND name LIKE '%K01' ORDER BY name",
       "ITEM__K01|ITEM;T2__K01|T2"},
      {"plain CREATE INDEX", "", "CREATE INDEX K02 ON COST (TAG)",
       "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'COST'", "1"},
      {"on a temp table, in the temp schema", "CREATE TABLE ##T (K CHAR(4))",
       "CREATE NONCLUSTERED INDEX K01 ON ##T (K)", "SELECT name FROM sqlite_temp_master WHERE type = 'index'",
       "##T__K01"},
      {"DROP INDEX table.name", "CREATE INDEX K01 ON ITEM (N)", "DROP INDEX ITEM.K01",
       "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'ITEM__K01'", "0"},
  });
}

// Renaming an index must not lose its UNIQUE. A1 already holds F = 2 in REF, so the insert must
// fail, and the count of 3 shows that no row was added.
TEST(MsSqlTranslatorTest, UniqueIndexHoldsPerTable) {
  TranslatedDb db;
  db.Run(kItems);
  db.Run("CREATE UNIQUE NONCLUSTERED INDEX K01 ON REF (F)");
  EXPECT_THROW(db.Run("INSERT INTO REF VALUES ('D4', 2)"), std::runtime_error);
  EXPECT_EQ(db.Run("SELECT COUNT(*) FROM REF"), "3");
}

// ---- CREATE TABLE: the column types and rounding on store --------------------

TEST(MsSqlTranslatorTest, NumericColumnsRoundOnStore) {
  TranslatedDb db;
  db.Run(
      "CREATE TABLE INVLB (LB001 CHAR(20), LB004 NUMERIC(16,2), LB003 NUMERIC(16,6), LB010 DECIMAL(17,8),"
      " FLAG NUMERIC(3,0), NOTE VARCHAR(10))");
  // One quotient is stored at three scales, and the divisor is written 3.0 so that the division is
  // not an integer one. FLAG receives 2.5 at scale 0 and must become 3.
  db.Run("INSERT INTO INVLB (LB001, LB004, LB003, LB010, FLAG) VALUES ('a', 10/3.0, 10/3.0, 10/3.0, 2.5)");
  // The comparison is exact on purpose. The stored value must be the very double that the literal
  // 3.33 stands for, not merely a number close to it.
  EXPECT_EQ(db.Real("SELECT LB004 FROM INVLB WHERE LB001 = 'a'"), 3.33);
  EXPECT_EQ(db.Real("SELECT LB003 FROM INVLB WHERE LB001 = 'a'"), 3.333333);
  EXPECT_EQ(db.Real("SELECT LB010 FROM INVLB WHERE LB001 = 'a'"), 3.33333333);
  EXPECT_EQ(db.Real("SELECT FLAG FROM INVLB WHERE LB001 = 'a'"), 3.0);

  // Both signs of the same half are stored, since rounding upward instead of away from zero would
  // turn -2.675 into -2.67.
  db.Run("INSERT INTO INVLB (LB001, LB004) VALUES ('p', 2.675)");
  db.Run("INSERT INTO INVLB (LB001, LB004) VALUES ('m', -2.675)");
  EXPECT_EQ(db.Real("SELECT LB004 FROM INVLB WHERE LB001 = 'p'"), 2.68);
  EXPECT_EQ(db.Real("SELECT LB004 FROM INVLB WHERE LB001 = 'm'"), -2.68);

  // After UPDATE, of one column and of several.
  db.Run("UPDATE INVLB SET LB004 = 20/3.0 WHERE LB001 = 'p'");
  EXPECT_EQ(db.Real("SELECT LB004 FROM INVLB WHERE LB001 = 'p'"), 6.67);
  // The new LB004 is computed from the value already rounded: -2.68 / 3 is -0.8933, stored as
  // -0.89. NOTE is set in the same statement so that a text column among the numeric ones does not
  // prevent the rounding.
  db.Run("UPDATE INVLB SET NOTE = 'x', LB003 = 1/3.0, LB004 = LB004 / 3 WHERE LB001 = 'm'");
  EXPECT_EQ(db.Real("SELECT LB003 FROM INVLB WHERE LB001 = 'm'"), 0.333333);
  EXPECT_EQ(db.Real("SELECT LB004 FROM INVLB WHERE LB001 = 'm'"), -0.89);
  // Parameters and INSERT ... SELECT round too.
  db.Run("INSERT INTO INVLB (LB001, LB004) VALUES (:k, :v)", {std::string("q"), 0.125});
  // 0.125 is exact in binary, so this is a true half. Rounding half to even would store 0.12.
  EXPECT_EQ(db.Real("SELECT LB004 FROM INVLB WHERE LB001 = 'q'"), 0.13);
  db.Run("INSERT INTO INVLB (LB001, LB004) SELECT 'r', LB004 / 7 FROM INVLB WHERE LB001 = 'a'");
  // The source is the stored 3.33, and 3.33 / 7 is 0.4757, hence 0.48.
  EXPECT_EQ(db.Real("SELECT LB004 FROM INVLB WHERE LB001 = 'r'"), 0.48);
  // NULL stays NULL.
  db.Run("INSERT INTO INVLB (LB001, LB004) VALUES ('n', NULL)");
  EXPECT_EQ(db.Run("SELECT LB004 FROM INVLB WHERE LB001 = 'n'"), "NULL");
}

// A SQLite column with NUMERIC affinity turns 100.00 into the integer 100, and 100 / 3 would then
// be 33. The columns must therefore hold reals, which is checked by the quotient and again by
// typeof.
TEST(MsSqlTranslatorTest, NumericColumnsAreNotIntegers) {
  TranslatedDb db;
  db.Run("CREATE TABLE T (A NUMERIC(16,2), Q DECIMAL(16,6))");
  db.Run("INSERT INTO T (A, Q) VALUES (100.00, 10)");
  EXPECT_DOUBLE_EQ(db.Real("SELECT A / 3 FROM T"), 100.0 / 3);
  EXPECT_DOUBLE_EQ(db.Real("SELECT Q / 3 FROM T"), 10.0 / 3);
  EXPECT_EQ(db.RunSqlite("SELECT typeof(A), typeof(Q) FROM T"), "real|real");
}

TEST(MsSqlTranslatorTest, TempTableRoundsOnStoreToo) {
  TranslatedDb db;
  db.Run("CREATE TABLE ##W (K CHAR(4), V NUMERIC(16,2))");
  db.Run("INSERT INTO ##W VALUES ('a', 10/3.0)");
  EXPECT_EQ(db.Real("SELECT V FROM ##W"), 3.33);
  // Two triggers must hang on the temporary table, and they must be in the temp schema beside it.
  EXPECT_EQ(db.Run("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'trigger' AND tbl_name = '##W'"), "2");
  // Dropping the table has to take its rounding along. The new ##W has scale 1, so 3.333 must be
  // stored as 3.3; rounding left at the old scale of 2 would give 3.33.
  db.Run("DROP TABLE ##W");
  db.Run("CREATE TABLE ##W (K CHAR(4), V NUMERIC(16,1))");  // made again with other columns
  db.Run("INSERT INTO ##W VALUES ('a', 10/3.0)");
  EXPECT_EQ(db.Real("SELECT V FROM ##W"), 3.3);
}

// Trailing blanks are ignored in comparisons but case is not. In the join case COST holds 'Y' and
// 'y' and the other table only 'y', so the count is 1; ignoring case would give 2. Integer columns
// keep integer division, 7 / 2 being 3, while FLOAT and REAL do not. A default is rounded like any
// stored value, -1.005 becoming -1.01.
TEST(MsSqlTranslatorTest, CharacterColumns) {
  RunCases({
      {"trailing blanks do not count", "", "SELECT COUNT(*) FROM ITEM WHERE CODE = 'A1   '", nullptr, "1"},
      {"'A' = 'A  ' on a CHAR column", "CREATE TABLE C (K CHAR(3)); INSERT INTO C VALUES ('A')",
       "SELECT COUNT(*) FROM C WHERE K = 'A  '", nullptr, "1"},
      {"case counts: 'Y' <> 'y'", "", "SELECT COUNT(*) FROM COST WHERE TAG = 'Y'", nullptr, "1"},
      {"case counts in a join", "CREATE TABLE C (T CHAR(1)); INSERT INTO C VALUES ('y')",
       "SELECT COUNT(*) FROM COST INNER JOIN C ON C.T = COST.TAG", nullptr, "1"},
      {"TEXT and NVARCHAR columns", "CREATE TABLE C (A TEXT, B NVARCHAR(5)); INSERT INTO C VALUES ('a', 'b')",
       "SELECT COUNT(*) FROM C WHERE A = 'a ' AND B = 'b  '", nullptr, "1"},
      {"DATETIME column keeps the text", "CREATE TABLE D (T DATETIME); INSERT INTO D VALUES ('2026-12-01 10:00:00')",
       "SELECT T FROM D", nullptr, "2026-12-01 10:00:00"},
      {"integer and float columns",
       "CREATE TABLE D (I SMALLINT, B BIGINT, F FLOAT, R REAL);"
       "INSERT INTO D VALUES (7, 8, 1, 2)",
       "SELECT I / 2, B / 2, F / 2, R / 4 FROM D", nullptr, "3|4|0.5|0.5"},
      {"DEFAULT values",
       "CREATE TABLE D (K CHAR(2), S CHAR(2) DEFAULT 'zz', V NUMERIC(5,2) DEFAULT -1.005,"
       " N INT DEFAULT (4), T DATETIME DEFAULT getdate()); INSERT INTO D (K) VALUES ('a')",
       "SELECT S, V, N, LEN(T) FROM D", nullptr, "zz|-1.01|4|23"},
      {"CONSTRAINT name PRIMARY KEY",
       "CREATE TABLE P (A CHAR(2) NOT NULL, B INT NULL,"
       " CONSTRAINT PK_P PRIMARY KEY CLUSTERED (A)); INSERT INTO P VALUES ('a', 1)",
       "INSERT INTO P VALUES ('b', 2)", "SELECT COUNT(*) FROM P", "2"},
  });
}

// CODE is the only column given, and the others have defaults or accept NULL, so the primary key
// is what rejects the row: 'A1  ' equals the 'A1' already there.
TEST(MsSqlTranslatorTest, PrimaryKeyIgnoresTrailingBlanks) {
  TranslatedDb db;
  db.Run(kItems);
  EXPECT_THROW(db.Run("INSERT INTO ITEM (CODE) VALUES ('A1  ')"), std::runtime_error);
}

// The three values fill their columns, 8 + 9 + 4 characters, so the key has 21 and no blanks
// between its parts. In the later case NULL adds nothing instead of making the whole result NULL,
// and Q contributes '10', without the decimals that a plain SELECT of a numeric column shows.
TEST(MsSqlTranslatorTest, ConcatBuildsKeysFromColumns) {
  TranslatedDb db;
  db.Run("CREATE TABLE L (LA004 CHAR(8), LA007 CHAR(9), LA008 CHAR(4), Q NUMERIC(16,6))");
  db.Run("INSERT INTO L VALUES ('20261201', '123456789', '0001', 10)");
  const std::string key = db.Run("SELECT CONCAT(LA004, LA007, LA008) FROM L");
  EXPECT_EQ(key, "202612011234567890001");
  EXPECT_EQ(key.size(), 21u);
  EXPECT_EQ(db.Run("SELECT CONCAT('20261201', '123456789', '0001')"), key);
  EXPECT_EQ(db.Run("SELECT CONCAT(LA004, NULL, LA008, Q) FROM L"), "20261201000110");
  EXPECT_EQ(db.Run("SELECT COUNT(*) FROM L WHERE CONCAT(LA004, LA007, LA008) = :k", {key}), "1");
}

// ---- parameters and statements ---------------------------------------------

TEST(MsSqlTranslatorTest, RepeatedParameterBindsOnce) {
  TranslatedDb db;
  db.Run(kItems);
  // Parameter names match in any case, and the first spelling is the one kept. Three markers thus
  // need two values, given in the order in which the names first appear.
  const TranslatedSql t = TranslateMsSql("SELECT CODE FROM ITEM WHERE N >= :Low AND N <= :high AND N <> :LOW");
  EXPECT_EQ(t.paramNames, (std::vector<std::string>{"Low", "high"}));
  EXPECT_EQ(db.Run("SELECT CODE FROM ITEM WHERE N >= :Low AND N <= :high AND N <> :LOW ORDER BY CODE", {1LL, 3LL}),
            "B2;C3");
}

TEST(MsSqlTranslatorTest, WhatIsNotAParameter) {
  TranslatedDb db;
  // A colon starts a parameter only outside literals, quoted or bracketed names and comments, and
  // the double colon does not start one either. This text is only scanned for names and never run,
  // so it may hold forms that the database would refuse.
  const std::string text = "SELECT '10:30:00', \"a:b\", [c:d], :x -- :y\n /* :z */ , CAST(:w AS INT), 1::int";
  const TranslatedSql t = TranslateMsSql("SELECT '10:30:00' AS T, :x, :w /* :z */ -- :y");
  EXPECT_EQ(t.paramNames, (std::vector<std::string>{"x", "w"}));
  EXPECT_EQ(db.Run("SELECT '10:30:00', :x, :w /* :z */ -- :y", {std::string("p"), 2LL}), "10:30:00|p|2");
  EXPECT_EQ(ParseSqlParamNames(text), (std::vector<std::string>{"x", "w"}));
}

// The two functions must return the same names in the same order and spelling, or values lined up
// with one list would not fit the other. The texts include names repeated in another case, clauses
// that the translation moves, and two statements sharing one parameter.
TEST(MsSqlTranslatorTest, ParseSqlParamNamesAgreesWithTheTranslation) {
  const char* const texts[] = {
      "SELECT * FROM ITEM WHERE CODE = :Code AND NAME <> ':Name' AND N IN (:N1, :n1, :code)",
      "UPDATE A SET AMT = :v FROM ITEM A INNER JOIN ##T B ON A.CODE = B.K WHERE B.K = :k AND A.N = :V",
      "SELECT TOP (:n) CODE FROM ITEM WHERE NAME = :name ORDER BY CODE",
      "INSERT INTO ITEM (CODE) VALUES (:a); UPDATE ITEM SET N = :b WHERE CODE = :A",
      "SELECT 'it''s :no', N':no2', [x:y] FROM T -- :no3",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseSqlParamNames(text), TranslateMsSql(text).paramNames);
  }
}

// The values are chosen so that a mix-up shows. With :n = 2 and :min = 1 the rows are B2 and C3;
// exchanged, they would be a limit of 1 and N > 2, giving C3 alone. In the two-statement text the
// UPDATE uses :f before :C, the reverse of the INSERT, so numbering that restarted with each
// statement would swap the key and the number.
TEST(MsSqlTranslatorTest, ParametersAcrossStatementsAndMovedClauses) {
  TranslatedDb db;
  db.Run(kItems);
  // TOP (:n) moves to the end of the SELECT but keeps its number.
  EXPECT_EQ(db.Run("SELECT TOP (:n) CODE FROM ITEM WHERE N > :min ORDER BY CODE", {2LL, 1LL}), "B2;C3");
  // Numbers run across the statements of one text.
  db.Run("INSERT INTO REF (CODE, F) VALUES (:c, :f); UPDATE REF SET F = :f + 1 WHERE CODE = :C",
         {std::string("Z9"), 10LL});
  EXPECT_EQ(db.Run("SELECT F FROM REF WHERE CODE = 'Z9'"), "11");
}

// Semicolons inside the line comment, the literal 'x;y' and the block comment must not split the
// text, and the empty statement between two semicolons is dropped. That leaves CREATE, INSERT and
// SELECT.
TEST(MsSqlTranslatorTest, SeveralStatementsInOneText) {
  const TranslatedSql t = TranslateMsSql(
      "-- a comment; not a statement\nCREATE TABLE ##A (K CHAR(2));;\n INSERT INTO ##A VALUES ('x;y') ; "
      "/* ; */ SELECT K FROM ##A;  ");
  ASSERT_EQ(t.statements.size(), 3u);
  TranslatedDb db;
  std::string rows;
  // The statements are already translated, so they go to RunSqlite and not through Run a second
  // time. They run in order because each needs the table or row made before it, and rows ends up
  // with the result of the last one, the SELECT.
  for (const std::string& sql : t.statements) rows = db.RunSqlite(sql);
  EXPECT_EQ(rows, "x;y");
  EXPECT_TRUE(TranslateMsSql(" ; -- nothing\n").statements.empty());
}

// Whatever needs no rewriting must come back character for character, including the line break and
// indentation of the first text. An exact comparison also catches a translator that rebuilds the
// statement with other spacing.
TEST(MsSqlTranslatorTest, PlainStatementsPassUnchanged) {
  const char* const texts[] = {
      "SELECT A.CODE, SUM(B.QTY) AS Q FROM ITEM A INNER JOIN INVLA B ON B.LA001 = A.CODE\n"
      "  WHERE A.N BETWEEN 1 AND 3 GROUP BY A.CODE HAVING SUM(B.QTY) <> 0 ORDER BY 2 DESC",
      "INSERT INTO ITEM (CODE, NAME) VALUES ('a', 'b''c')",
      "UPDATE ITEM SET N = 1 WHERE CODE = 'x'",
      "DELETE FROM ITEM WHERE CODE IN (SELECT CODE FROM COST)",
      "SELECT CONCAT('a', 1) FROM T WHERE x LIKE 'A%' AND y IS NOT NULL",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const TranslatedSql t = TranslateMsSql(text);
    // This has to be an ASSERT, since the next line reads element 0, which does not exist in an
    // empty list.
    ASSERT_EQ(t.statements.size(), 1u);
    EXPECT_EQ(t.statements[0], text);
  }
  // Arithmetic is the exact decimal functions' (more in MsSqlExprRewritesTest).
  EXPECT_EQ(TranslateMsSql("UPDATE ITEM SET N = N + 1 WHERE CODE = 'x'").statements,
            std::vector<std::string>{"UPDATE ITEM SET N = DEC_ADD(N, 1) WHERE CODE = 'x'"});
}

// ---- what the embedded database cannot run ---------------------------------

TEST(MsSqlTranslatorTest, UnsupportedConstructsAreNamed) {
  struct Case {
    const char* statement;
    const char* construct;
  };
  // Each entry sits close to a form that is accepted elsewhere in these tests, so the refusal has
  // to be precise. TOP over a UNION in a subquery works, but TOP in one member does not, as a
  // LIMIT in SQLite applies to the whole compound. PRIMARY KEY CLUSTERED is accepted, CREATE
  // CLUSTERED INDEX is not. A hint list with NOLOCK and something else is refused as a whole.
  const Case cases[] = {
      {"SELECT convert(varchar, N) FROM ITEM", "CONVERT(varchar, ...)"},
      {"SELECT CONVERT(char(8), getdate(), 112)", "CONVERT(char(8), ..., style)"},
      {"SELECT CAST(N AS MONEY) FROM ITEM", "CAST(... AS MONEY)"},
      {"UPDATE A SET AMT = 0 FROM ITEM A LEFT JOIN COST C ON C.CODE = A.CODE", "LEFT JOIN in UPDATE ... FROM"},
      {"UPDATE A SET AMT = 0 FROM ITEM A LEFT OUTER JOIN COST C ON C.CODE = A.CODE",
       "LEFT OUTER JOIN in UPDATE ... FROM"},
      {"UPDATE A SET AMT = 0 FROM ITEM A CROSS JOIN COST C", "CROSS JOIN in UPDATE ... FROM"},
      {"SELECT TOP 1 CODE FROM ITEM UNION SELECT CODE FROM COST", "TOP in a UNION member"},
      {"SELECT CODE FROM ITEM UNION ALL SELECT TOP 1 CODE FROM COST", "TOP in a UNION member"},
      {"SELECT TOP 10 PERCENT CODE FROM ITEM", "TOP n PERCENT"},
      {"UPDATE TOP (1) ITEM SET N = 0", "TOP in UPDATE"},
      {"DELETE TOP (1) FROM ITEM", "TOP in DELETE"},
      {"CREATE CLUSTERED INDEX K01 ON ITEM (CODE)", "CREATE CLUSTERED INDEX"},
      {"CREATE TABLE T (A MONEY)", "column type MONEY"},
      {"CREATE TABLE T (A CHAR(4), B BIT)", "column type BIT"},
      {"CREATE TABLE T (A INT IDENTITY(1,1))", "column constraint IDENTITY(1,1)"},
      {"SELECT @@rowcount", "@@rowcount"},
      {"SELECT CODE FROM ITEM WHERE N = @n", "variable @n"},
      {"SELECT COUNT(*) FROM ITEM WITH (HOLDLOCK)", "table hint WITH (HOLDLOCK)"},
      {"SELECT COUNT(*) FROM ITEM (UPDLOCK)", "table hint (UPDLOCK)"},
      {"SELECT COUNT(*) FROM ITEM WITH (NOLOCK, INDEX(K01))", "table hint WITH (NOLOCK, INDEX(K01))"},
      {"SELECT CODE INTO #C FROM ITEM", "SELECT ... INTO"},
      {"SELECT CODE FROM ITEM WHERE N = ?", "parameter marker ?"},
      {"SELECT 0x1F", "binary literal 0x1F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    try {
      TranslateMsSql(c.statement);
      // Reached only if the translator accepted the statement. An exception of another type is not
      // caught below; GoogleTest would then report it as a failure and end the test.
      ADD_FAILURE() << "no error";
    } catch (const EUnsupportedSql& e) {
      // Only the start of the message is fixed, so more detail may follow the construct's name.
      // The names keep the statement's own spelling of types and variables, as in varchar or
      // @@rowcount.
      EXPECT_THAT(e.EngineMessage(), StartsWith(std::string("unsupported SQL construct: ") + c.construct));
      // The error carries the MS SQL text as it was passed in, not a partly translated one.
      EXPECT_EQ(e.Statement(), c.statement);
    }
  }
}

// An unclosed literal or parenthesis stops the translation, while ParseSqlParamNames accepts the
// same kind of text: from SELECT :a, 'x :b it returns a and treats :b as part of the open literal.
TEST(MsSqlTranslatorTest, UnclosedTextIsAnErrorNamingTheStatement) {
  try {
    TranslateMsSql("SELECT 'abc FROM ITEM");
    ADD_FAILURE() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_THAT(e.EngineMessage(), HasSubstr("string literal not closed"));
    EXPECT_EQ(e.Statement(), "SELECT 'abc FROM ITEM");
  }
  EXPECT_THROW(TranslateMsSql("SELECT (1"), EDatabaseError);
  // The parameter list of a text still being written is read up to the open literal.
  EXPECT_EQ(ParseSqlParamNames("SELECT :a, 'x :b"), (std::vector<std::string>{"a"}));
}

// The comments in this text are part of the test. The first holds a semicolon, which must not end
// a statement, and the last an apostrophe, which must not open a literal and swallow the CREATE
// INDEX after it.
TEST(MsSqlTranslatorTest, CompanySchemaTextRuns) {
  // A table written as the company schema writes them, comments and all.
  TranslatedDb db;
  db.Run(
      "-- Ledger lines; one per movement.\n"
      "CREATE TABLE INVLA (\n"
      "  LA001       CHAR(20)      NOT NULL DEFAULT '',\n"
      "  LA005       NUMERIC(1,0)  NOT NULL DEFAULT 1,\n"
      "  LA011       NUMERIC(16,6) DEFAULT 0,  -- quantity\n"
      "  LA013       NUMERIC(16,2) DEFAULT 0,\n"
      "  PRIMARY KEY (LA001, LA005)\n"
      ");\n"
      "-- An item's lines.\n"
      "CREATE NONCLUSTERED INDEX INVLA_K01 ON INVLA (LA001);\n");
  db.Run("INSERT INTO INVLA (LA001, LA011, LA013) VALUES ('I1', 1/3.0, 1/3.0)");
  // LA005 was not given, so it takes its default and reads 1.0 because numeric columns hold reals.
  // The same 1/3.0 is stored as 0.333333 at scale 6 and as 0.33 at scale 2.
  EXPECT_EQ(db.Run("SELECT LA001, LA005, LA011, LA013 FROM INVLA"), "I1|1.0|0.333333|0.33");
}

}  // namespace
