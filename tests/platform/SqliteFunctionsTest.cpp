// The system's SQL functions on the embedded database, each run on a real
// SQLite connection: what they give, their NULLs and their errors.
#include "platform/SqliteFunctions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <random>
#include <string>

#include "tests/platform/TranslatedDb.h"

using namespace mcost;

using ::testing::HasSubstr;

namespace {

// One statement and what it must give. In the rows, columns are joined by "|" and rows by ";", and
// a REAL keeps its decimal point, so "5" and "5.0" tell an INTEGER from a REAL. Cases about NULL
// mostly ask IS NULL and expect 1.
struct SqlCase {
  const char* sql;       // SQLite text
  const char* expected;  // the rows as TranslatedDb writes them, or after
                         // "error: " a part of the statement's error
};

// Runs the cases in order on the caller's connection, so they see the tables made before. A case
// that fails is reported with its SQL text and the rest still run, because the checks here are not
// fatal.
void ExpectCases(TranslatedDb& db, std::initializer_list<SqlCase> cases) {
  for (const SqlCase& c : cases) {
    SCOPED_TRACE(c.sql);
    const std::string expected = c.expected;
    // rfind with position 0 can match at the start only, which makes it a prefix test. The prefix
    // "error: " has 7 characters, hence the substr(7) below.
    const bool error = expected.rfind("error: ", 0) == 0;
    try {
      const std::string rows = db.RunSqlite(c.sql);
      if (error) {
        // ADD_FAILURE records the failure without throwing, so the catch below does not see it.
        ADD_FAILURE() << "gave " << rows << " instead of the error " << expected.substr(7);
      } else {
        EXPECT_EQ(rows, expected);
      }
    } catch (const std::exception& e) {
      if (error) {
        // A part of the message is enough, so a case may give just the middle of it, such as
        // "varbinary to numeric (column INVLA.LA011", whereas rows are compared as a whole.
        EXPECT_THAT(e.what(), HasSubstr(expected.substr(7)));
      } else {
        ADD_FAILURE() << e.what();
      }
    }
  }
}

// The "=" inside the SQL compares doubles bit for value, with no tolerance. DEC_ADD(0.1, 0.2) =
// 0.3 therefore demands the double nearest to 0.3, where binary addition gives
// 0.30000000000000004. A remainder takes the sign of the dividend: -5.5 less 2 times -2 is -1.5,
// and 5.5 with divisor -2 is 1.5. DEC_MOD(0.3, 0.1) must be 0.0, although the binary remainder
// comes out just below 0.1.
TEST(SqliteFunctionsTest, ArithmeticIsExactOnTheDecimalValues) {
  TranslatedDb db;
  // A text takes the type of the number beside it: '10' with 5 gives the integer 15, but '1.5'
  // with 1 fails, as it is no integer. The empty text counts as 0 next to an integer and is an
  // error next to a REAL. A long text is cut in the message and ends in "...".
  // DEC_SUB(-9223372036854775807, 1) builds the lowest int64: its negation and its quotient by -1
  // do not fit, but its remainder by -1 is 0. In C++ the % operator is undefined for that pair, so
  // the remainder needs a case of its own.
  ExpectCases(db,
              {
                  // What SQLite's own operators get wrong.
                  {"SELECT DEC_ADD(DEC_ADD(1.1, 2.2), -3.3), typeof(DEC_ADD(DEC_ADD(1.1, 2.2), -3.3))", "0.0|real"},
                  {"SELECT DEC_SUB(DEC_ADD(0.1, 0.2), 0.3) = 0, DEC_ADD(0.1, 0.2) = 0.3", "1|1"},
                  {"SELECT DEC_MUL(0.1, 3) = 0.3, DEC_MUL(3, 0.1) = 0.3", "1|1"},
                  {"SELECT DEC_MUL(123.456789, 45.12345678) = 5570.797082639079", "1"},
                  {"SELECT DEC_MUL(0.29, 100) = 29, DEC_MUL(1.15, 100) = 115", "1|1"},
                  {"SELECT DEC_MOD(5.5, 2), DEC_MOD(-5.5, 2), DEC_MOD(5.5, -2), DEC_MOD(0.3, 0.1)", "1.5|-1.5|1.5|0.0"},
                  {"SELECT ROUND(DEC_DIV(80562.21, 3416.587), 8) = 23.57973322", "1"},
                  {"SELECT DEC_DIV(1, 3.0) = 1.0 / 3, DEC_DIV(7.0, 2), DEC_DIV(-1.5, 0.5)", "1|3.5|-3.0"},
                  {"SELECT DEC_DIV(DEC_MUL(12345678.123456, 3), 3) = 12345678.123456", "1"},
                  // Beyond the 8-decimal fast path.
                  {"SELECT DEC_ADD(67108863.99999999, 0.00000001) = 67108864", "1"},
                  {"SELECT DEC_SUB(DEC_ADD(12345678901234.56, 0.01), 12345678901234.57) = 0", "1"},
                  {"SELECT DEC_SUB(DEC_ADD(0.123456789, 0.000000001), 0.12345679) = 0", "1"},
                  {"SELECT DEC_MUL(1234567.891, 9876543.21) = 12193263121140.07", "1"},
                  {"SELECT DEC_DIV(1e20, 4), DEC_MUL(1e200, 1e-200)", "2.5e+19|1.0"},
                  // Two INTEGERs: integer arithmetic, truncating.
                  {"SELECT DEC_MUL(7, 6), typeof(DEC_MUL(7, 6)), DEC_ADD(2, 3), DEC_SUB(2, 3)", "42|integer|5|-1"},
                  {"SELECT DEC_DIV(7, 2), DEC_DIV(-7, 2), DEC_MOD(-7, 2), DEC_MOD(7, -2), typeof(DEC_DIV(7, 2))",
                   "3|-3|-1|1|integer"},
                  {"SELECT DEC_NEG(5), DEC_NEG(-2.5), DEC_NEG(0.0), typeof(DEC_NEG(5))", "-5|2.5|0.0|integer"},
                  // NULL in, NULL out; also before a division by zero.
                  {"SELECT DEC_ADD(NULL, 1) IS NULL, DEC_SUB(1, NULL) IS NULL, DEC_MUL(NULL, NULL) IS NULL, "
                   "DEC_DIV(NULL, 0) IS NULL, DEC_MOD(1, NULL) IS NULL, DEC_NEG(NULL) IS NULL",
                   "1|1|1|1|1|1"},
                  // A text converts to the other operand's type.
                  {"SELECT DEC_ADD('10', 5), typeof(DEC_ADD('10', 5)), DEC_MUL(' 2.5 ', 2.0), DEC_SUB(1.5, '-1')",
                   "15|integer|5.0|2.5"},
                  {"SELECT DEC_ADD('', 5), DEC_NEG(' 1.5 ')", "5|-1.5"},
                  {"SELECT DEC_ADD('1.5', 1)",
                   "error: Conversion failed when converting the varchar value '1.5' to data type int."},
                  {"SELECT DEC_ADD('abc', 1.5)",
                   "error: Conversion failed when converting the varchar value 'abc' to data type numeric."},
                  {"SELECT DEC_MUL(2.0, '1e3')", "error: varchar value '1e3' to data type numeric"},
                  {"SELECT DEC_ADD('', 5.0)", "error: varchar value '' to data type numeric"},
                  {"SELECT DEC_SUB('5', '3')", "error: Operand data type varchar is invalid for subtract operator."},
                  {"SELECT DEC_MUL(x'01', 2)", "error: Operand data type varbinary is invalid for multiply operator."},
                  {"SELECT DEC_ADD(printf('%.50c', 'x'), 1.5)", "error: 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...'"},
                  // The server raises where SQLite would give NULL or wrap around.
                  {"SELECT DEC_DIV(1, 0)", "error: Divide by zero error encountered."},
                  {"SELECT DEC_DIV(1.5, 0.0)", "error: Divide by zero error encountered."},
                  {"SELECT DEC_MOD(1, 0)", "error: Divide by zero error encountered."},
                  {"SELECT DEC_DIV(1.5, '0')", "error: Divide by zero error encountered."},
                  {"SELECT DEC_ADD(9223372036854775807, 1)", "error: Arithmetic overflow error"},
                  {"SELECT DEC_SUB(-9223372036854775807, 2)", "error: Arithmetic overflow error"},
                  {"SELECT DEC_MUL(4611686018427387904, 2)", "error: Arithmetic overflow error"},
                  {"SELECT DEC_DIV(DEC_SUB(-9223372036854775807, 1), -1)", "error: Arithmetic overflow error"},
                  {"SELECT DEC_NEG(DEC_SUB(-9223372036854775807, 1))", "error: Arithmetic overflow error"},
                  {"SELECT DEC_MUL(1e300, 1e300)", "error: Arithmetic overflow error"},
                  {"SELECT DEC_MOD(DEC_SUB(-9223372036854775807, 1), -1)", "0"},
              });
}

// The types of the operands choose the operation. Two texts are joined even if both look like
// numbers, so '1' and '2' give "12", while one number among them makes it an addition and '10'
// with 5 gives 15.
TEST(SqliteFunctionsTest, PlusJoinsTextsAndAddsNumbers) {
  TranslatedDb db;
  // Blanks at the end of a text survive the join, as "R1  9" shows. A blob beside a text is joined
  // as its bytes, x'41' being the letter A. The last column of the first case is an empty text, so
  // its row ends with the bar.
  ExpectCases(
      db,
      {
          {"SELECT PLUS('ab', 'cd'), PLUS('1', '2'), PLUS('R1  ', '9'), PLUS('', '')", "abcd|12|R1  9|"},
          {"SELECT PLUS('10', 5), typeof(PLUS('10', 5)), PLUS(1.1, 2.2) = 3.3, PLUS(2, 3)", "15|integer|1|5"},
          {"SELECT PLUS(x'41', 'B'), PLUS(' 1.5', 1.0)", "AB|2.5"},
          {"SELECT PLUS(NULL, 'a') IS NULL, PLUS(1, NULL) IS NULL", "1|1"},
          {"SELECT PLUS('a', 1)", "error: Conversion failed when converting the varchar value 'a' to data type int."},
          {"SELECT PLUS(9223372036854775807, 1)", "error: Arithmetic overflow error"},
      });
}

// SUM and AVG replace the built-in aggregates of the same names, so plain SQL reaches them. As in
// the DEC_ functions, the result is an INTEGER as long as the values are, and one REAL among them
// turns it into a REAL: 1 and 0.5 give 1.5.
TEST(SqliteFunctionsTest, SumAndAvgAreExact) {
  TranslatedDb db;
  db.RunSqlite("CREATE TABLE t (g TEXT, x REAL, n INTEGER)");
  // Chosen so that both groups matter: x in group a adds up to exactly 0, n adds up to 6 over four
  // values, and the last row is NULL in both columns and must not count.
  db.RunSqlite("INSERT INTO t VALUES ('a', 1.1, 1), ('a', 2.2, 2), ('a', -3.3, -4), ('b', 0.1, 7), ('b', NULL, NULL)");
  // AVG(n) is 6 / 4, cut to 1. In group a it is -1 / 3, cut to 0, and the average of -1 and -2 is
  // -3 / 2, cut toward zero to -1. Overflow is judged on the final sum: the largest int64 plus 1
  // minus 1 passes, while without the -1 it is an error. Near 123456789019 neighbouring doubles
  // lie about 0.000015 apart, so that case checks that the sum lands on the nearest double and not
  // that the ninth decimal survives. AVG refuses a blob with the wording of the sum operator.
  ExpectCases(
      db,
      {
          // Exactly 0, as on the server, where SQLite's own sum gives 4.4e-16.
          {"SELECT SUM(x), SUM(x) = 0, typeof(SUM(x)) FROM t WHERE g = 'a'", "0.0|1|real"},
          {"SELECT COUNT(*) FROM (SELECT g FROM t GROUP BY g HAVING SUM(x) <> 0)", "1"},
          {"SELECT SUM(x) FROM (SELECT 1.1 AS x UNION ALL SELECT 2.2 UNION ALL SELECT -3.3)", "0.0"},
          {"SELECT AVG(x) FROM t WHERE g = 'a'", "0.0"},
          {"SELECT AVG(x) FROM (SELECT 1.1 AS x UNION ALL SELECT 2.2)", "1.65"},
          // Integers stay integers; AVG is the truncated integer average.
          {"SELECT SUM(n), typeof(SUM(n)), AVG(n), typeof(AVG(n)) FROM t", "6|integer|1|integer"},
          {"SELECT AVG(n) FROM t WHERE g = 'a'", "0"},
          {"SELECT AVG(x) FROM (SELECT -1 AS x UNION ALL SELECT -2)", "-1"},
          {"SELECT SUM(x) FROM (SELECT 1 AS x UNION ALL SELECT 0.5)", "1.5"},
          // No rows, or only NULLs: NULL.
          {"SELECT SUM(x) IS NULL, AVG(x) IS NULL, COUNT(*) FROM t WHERE g = 'none'", "1|1|0"},
          {"SELECT SUM(x) IS NULL, AVG(n) IS NULL FROM t WHERE x IS NULL", "1|1"},
          // Values off the fast path, mixed with values on it.
          {"SELECT SUM(x) = 1e-10 FROM (SELECT 0.123456789 AS x UNION ALL SELECT -0.123456789 UNION ALL SELECT 1e-10)",
           "1"},
          {"SELECT SUM(x) = 1e-9 FROM (SELECT 0.1 AS x UNION ALL SELECT 0.000000001 UNION ALL SELECT 0.2 "
           "UNION ALL SELECT -0.3)",
           "1"},
          {"SELECT SUM(x) = 100000000.3 FROM (SELECT 100000000.1 AS x UNION ALL SELECT 0.2)", "1"},
          {"SELECT SUM(x) = 123456789019.355000001 FROM (SELECT 123456789012.125 AS x UNION ALL SELECT 0.000000001 "
           "UNION ALL SELECT 0.23 UNION ALL SELECT 7)",
           "1"},
          {"SELECT AVG(x) = 0.1 FROM (SELECT 0.1 AS x UNION ALL SELECT 0.1 UNION ALL SELECT 0.1)", "1"},
          {"SELECT AVG(x) = 1234567890.123456 FROM (SELECT 1234567890.123456 AS x UNION ALL SELECT 1234567890.123456)",
           "1"},
          // An INTEGER sum may pass beyond int64 on its way.
          {"SELECT SUM(x) FROM (SELECT 9223372036854775807 AS x UNION ALL SELECT 1 UNION ALL SELECT -1)",
           "9223372036854775807"},
          {"SELECT SUM(x) FROM (SELECT 9223372036854775807 AS x UNION ALL SELECT 1)",
           "error: Arithmetic overflow error"},
          {"SELECT SUM(g) FROM t", "error: Operand data type varchar is invalid for sum operator."},
          {"SELECT AVG(x) FROM (SELECT x'00' AS x)", "error: Operand data type varbinary is invalid for sum operator."},
      });
}

// The digits that count are those of the shortest decimal text of the double. The double written
// 2.675 lies slightly below that value, so rounding its binary value would give 2.67, while
// rounding the text gives 2.68. A negative value is rounded by its magnitude, hence -2.68.
TEST(SqliteFunctionsTest, RoundIsHalfAwayFromZeroOnTheDecimalValue) {
  TranslatedDb db;
  // Negative digits round before the point: 1250 at -2 becomes 1300 and stays an INTEGER, while
  // 1234.5678 becomes 1200.0. The largest int64 ends in 807, so rounding it to tens would give 810
  // at the end, which no longer fits. A digit count far out of range is no error: 30 leaves
  // 123.456 as it is and -30 gives 0.0. ROUND also reads '1e2' as 100, a spelling that the DEC_
  // functions refuse.
  ExpectCases(
      db,
      {
          // No nudge, no normalisation to 15 digits.
          {"SELECT ROUND(0.499999999999, 0), ROUND(0.004999999999, 2)", "0.0|0.0"},
          {"SELECT ROUND(12345678.123456785, 8) = 12345678.12345679", "1"},
          {"SELECT ROUND(2.675, 2), ROUND(-2.675, 2), ROUND(0.285, 2)", "2.68|-2.68|0.29"},
          {"SELECT ROUND(1.005, 2), ROUND(0.5), ROUND(-0.5), ROUND(2.5, 0), ROUND(-2.5, 0)", "1.01|1.0|-1.0|3.0|-3.0"},
          {"SELECT ROUND(1234.5678, -2), ROUND(1234.5, -1), ROUND(1250, -2), ROUND(-1250, -2)",
           "1200.0|1230.0|1300|-1300"},
          // An integer with d >= 0 stays as it is, an integer.
          {"SELECT ROUND(7, 2), typeof(ROUND(7, 2)), typeof(ROUND(7)), typeof(ROUND(5, -1)), ROUND(5, -1)",
           "7|integer|integer|integer|10"},
          {"SELECT ROUND(NULL, 2) IS NULL, ROUND(2.5, NULL) IS NULL, ROUND(NULL) IS NULL", "1|1|1"},
          // A text that is a number is rounded.
          {"SELECT ROUND('2.675', 2), ROUND(' -1.5 '), ROUND('1e2', -2)", "2.68|-2.0|100.0"},
          // A non-zero third argument truncates.
          {"SELECT ROUND(2.679, 2, 1), ROUND(-2.679, 2, 1), ROUND(2.679, 2, 0)", "2.67|-2.67|2.68"},
          {"SELECT ROUND(2.675, 3, 1), ROUND(0.29, 2, 1), ROUND(1299, -2, 1)", "2.675|0.29|1200"},
          {"SELECT ROUND(SUM(x), 2) FROM (SELECT 0.1 AS x UNION ALL SELECT 0.2 UNION ALL SELECT 0.005)", "0.31"},
          {"SELECT ROUND(1e20, 2), ROUND(123.456, 30), ROUND(123.456, -30)", "1.0e+20|123.456|0.0"},
          {"SELECT ROUND(9223372036854775807, -1)", "error: Arithmetic overflow error"},
          {"SELECT ROUND('abc', 2)", "error: ROUND: 'abc' is not a number"},
      });
}

// The rounding triggers' pair, STORE_ROUND and its WHEN test.
TEST(SqliteFunctionsTest, StoreRound) {
  TranslatedDb db;
  // The arguments are table, column, value, precision and scale; the two names appear in the error
  // messages. Precision 0 with scale -1 stands for an integer column. Precision less scale is the
  // number of digits allowed before the point: (16, 6) leaves ten, so 12345678901 with its eleven
  // is refused. The range is checked on the rounded value: in (4, 2) the value 99.994 becomes
  // 99.99 and fits, but 99.995 becomes 100.00 and does not. In (2, 2) no digit is left before the
  // point, so 0.5 fits and 1.0 fails.
  ExpectCases(
      db, {
              {"SELECT STORE_ROUND('T', 'C', 2.675, 16, 2), STORE_ROUND('T', 'C', -2.675, 16, 2), "
               "STORE_ROUND('T', 'C', 0.004999999999, 16, 2)",
               "2.68|-2.68|0.0"},
              {"SELECT STORE_ROUND('T', 'C', 80562.21 / 3416.587, 16, 8) = 23.57973322", "1"},
              {"SELECT STORE_ROUND('T', 'C', 1234567890.123456, 16, 6) = 1234567890.123456", "1"},
              {"SELECT STORE_ROUND('T', 'C', 0.1 + 0.2, 16, 2) = 0.3, STORE_ROUND('T', 'C', 5, 16, 2)", "1|5"},
              {"SELECT STORE_ROUND('T', 'C', NULL, 16, 2) IS NULL", "1"},
              // An integer column: cut toward zero to an INTEGER.
              {"SELECT STORE_ROUND('T', 'N', 2.9, 0, -1), STORE_ROUND('T', 'N', -2.9, 0, -1), "
               "typeof(STORE_ROUND('T', 'N', 5.0, 0, -1)), STORE_ROUND('T', 'N', 7, 0, -1)",
               "2|-2|integer|7"},
              {"SELECT STORE_ROUND('T', 'N', 1e19, 0, -1)",
               "error: Arithmetic overflow error converting numeric to data type int (column T.N, value 1e+19)"},
              // A text that reads as a number is that number, as the column's affinity makes it.
              {"SELECT STORE_ROUND('T', 'C', '2.675', 16, 2), STORE_ROUND('T', 'N', '7.9', 0, -1)", "2.68|7"},
              {"SELECT STORE_ROUND('INVLA', 'LA011', 'abc', 16, 6)",
               "error: Error converting data type varchar to numeric (column INVLA.LA011, value 'abc')"},
              {"SELECT STORE_ROUND('INVLA', 'LA011', x'00', 16, 6)", "error: varbinary to numeric (column INVLA.LA011"},
              {"SELECT STORE_ROUND('INVLA', 'LA011', 12345678901, 16, 6)",
               "error: Arithmetic overflow error converting numeric to data type numeric (column INVLA.LA011, value "
               "12345678901)"},
              {"SELECT STORE_ROUND('T', 'C', 9999999999.9999995, 16, 6)", "error: Arithmetic overflow error"},
              {"SELECT STORE_ROUND('T', 'C', 99.995, 4, 2)", "error: Arithmetic overflow error"},
              {"SELECT STORE_ROUND('T', 'C', 99.994, 4, 2), STORE_ROUND('T', 'C', 0.5, 2, 2)", "99.99|0.5"},
              {"SELECT STORE_ROUND('T', 'C', 1.0, 2, 2)", "error: Arithmetic overflow error"},
          });
}

// After the table name come groups of four: column, value, precision and scale. The answer is 1 as
// soon as one value would be changed by STORE_ROUND with the same precision and scale, and 0 if
// all of them, NULLs included, can stay.
TEST(SqliteFunctionsTest, StoreRoundNeeded) {
  TranslatedDb db;
  // In the first case 3.33 fits two decimals but 1.5 does not fit scale 0, so the answer is 1. 0.1
  // + 0.2 needs rounding too, because the binary sum is not the double 0.3. The value 0.123456789
  // has nine decimals: scale 8 gives 1 and scale 9 gives 0. In the error cases 3.333 has already
  // settled the answer, yet the bad value behind it must still be reported. An incomplete group,
  // such as a column name with no value, is an error of its own.
  ExpectCases(
      db,
      {
          {"SELECT STORE_ROUND_NEEDED('T', 'A', 3.33, 16, 2, 'B', 1.5, 16, 0)", "1"},
          {"SELECT STORE_ROUND_NEEDED('T', 'A', 3.33, 16, 2, 'B', 2.0, 16, 0, 'C', 0.333333, 16, 6)", "0"},
          {"SELECT STORE_ROUND_NEEDED('T', 'A', 10 / 3.0, 16, 2), STORE_ROUND_NEEDED('T', 'A', 0.1 + 0.2, 16, 2)",
           "1|1"},
          {"SELECT STORE_ROUND_NEEDED('T', 'A', NULL, 16, 2, 'B', 7, 16, 2)", "0"},
          {"SELECT STORE_ROUND_NEEDED('T', 'A', 123456789012.12, 16, 2, 'B', -0.00000001, 16, 8)", "0"},
          {"SELECT STORE_ROUND_NEEDED('T', 'A', 2.675, 16, 2), STORE_ROUND_NEEDED('T', 'A', 1234567890.123456, 16, 6)",
           "1|0"},
          {"SELECT STORE_ROUND_NEEDED('T', 'A', 0.123456789, 16, 8), STORE_ROUND_NEEDED('T', 'A', 0.123456789, 16, 9)",
           "1|0"},
          {"SELECT STORE_ROUND_NEEDED('T', 'N', 2.5, 0, -1), STORE_ROUND_NEEDED('T', 'N', 2.0, 0, -1), "
           "STORE_ROUND_NEEDED('T', 'N', 7, 0, -1)",
           "1|0|0"},
          // Every value is checked, also after one that needs rounding.
          {"SELECT STORE_ROUND_NEEDED('T', 'A', 3.333, 16, 2, 'B', 'x', 16, 2)",
           "error: Error converting data type varchar to numeric (column T.B, value 'x')"},
          {"SELECT STORE_ROUND_NEEDED('T', 'A', 3.333, 16, 2, 'B', 1000, 4, 2)",
           "error: Arithmetic overflow error converting numeric to data type numeric (column T.B, value 1000)"},
          {"SELECT STORE_ROUND_NEEDED('T', 'A', 1.5)", "error: STORE_ROUND_NEEDED takes a table name and groups"},
          {"SELECT STORE_ROUND_NEEDED('T', 'A', 1.5, 16, 2, 'B')", "error: STORE_ROUND_NEEDED takes a table name"},
      });
}

// The pair as the rounding triggers use them, on a table.
TEST(SqliteFunctionsTest, TriggersRoundOnStoreAndRefuseTexts) {
  TranslatedDb db;
  db.RunSqlite("CREATE TABLE ITEM (CODE TEXT, QTY REAL, N INTEGER)");
  // The condition spares rows that are already rounded the extra UPDATE. It also ends the chain:
  // the UPDATE in the insert trigger's body fires the update trigger, whose condition then sees
  // rounded values and gives 0.
  const std::string when = " FOR EACH ROW WHEN STORE_ROUND_NEEDED('ITEM', 'QTY', NEW.QTY, 16, 2, 'N', NEW.N, 0, -1)";
  // SQLite cannot assign to NEW, so the body updates the stored row, found by its rowid. Both
  // columns are rounded in one statement, with the same precision and scale as in the condition;
  // if the two differed, a row could be left unrounded or be updated for nothing.
  const std::string body =
      " BEGIN UPDATE ITEM SET QTY = STORE_ROUND('ITEM', 'QTY', QTY, 16, 2), N = STORE_ROUND('ITEM', 'N', N, 0, -1) "
      "WHERE rowid = NEW.rowid; END";
  db.RunSqlite("CREATE TRIGGER ITEM_round_insert AFTER INSERT ON ITEM" + when + body);
  // A change of CODE alone does not fire this trigger, since CODE is not in its column list.
  db.RunSqlite("CREATE TRIGGER ITEM_round_update AFTER UPDATE OF QTY, N ON ITEM" + when + body);
  // The first two rows need rounding in QTY, to 2.68 and 0.0. The third, 1.5 with 7, passes the
  // condition untouched.
  db.RunSqlite("INSERT INTO ITEM VALUES ('A', 2.675, 3), ('B', 0.004999999999, 2), ('C', 1.5, 7)");
  EXPECT_EQ(db.RunSqlite("SELECT QTY, N FROM ITEM ORDER BY CODE"), "2.68|3;0.0|2;1.5|7");
  // 10 / 3.0 is stored as 3.333... first and then cut down to 3.33 by the update trigger.
  db.RunSqlite("UPDATE ITEM SET QTY = DEC_DIV(10, 3.0) WHERE CODE = 'C'");
  EXPECT_EQ(db.RunSqlite("SELECT QTY FROM ITEM WHERE CODE = 'C'"), "3.33");
  // A REAL column keeps a text that is no number as text, so SQLite itself would accept 'abc'. The
  // error comes from the trigger's condition and undoes the whole statement, which is why the next
  // line still reads 3.33.
  EXPECT_THROW(db.RunSqlite("UPDATE ITEM SET QTY = 'abc' WHERE CODE = 'C'"), std::runtime_error);
  EXPECT_EQ(db.RunSqlite("SELECT QTY FROM ITEM WHERE CODE = 'C'"), "3.33");
}

// The three conversions differ in the texts they take. The empty text is 0 for TO_INT and TO_FLOAT
// but an error for TO_NUMERIC, and an exponent as in '1e3' is read by TO_FLOAT alone. Blanks
// around a number are accepted by all three.
TEST(SqliteFunctionsTest, Conversions) {
  TranslatedDb db;
  // TO_INT has the range of a 32-bit integer, checked after the cut toward zero: -2147483648.5
  // becomes -2147483648 and fits. A number is cut, 2.9 to 2, but the text '1.5' is refused.
  // TO_NUMERIC takes precision and scale and checks the range after rounding: in (1, 1) the value
  // 0.55 becomes 0.6, while 0.96 becomes 1.0 and has no digit left for the 1. A precision of 0, or
  // a scale above the precision, is refused as a type. '1e400' is beyond the largest double, about
  // 1.8e308.
  ExpectCases(
      db,
      {
          {"SELECT TO_INT(2.9), TO_INT(-2.9), TO_INT(7), TO_INT(' 12 '), TO_INT(''), typeof(TO_INT(2.9))",
           "2|-2|7|12|0|integer"},
          // The exact product 0.29 * 100 is 29 (its double lies just below).
          {"SELECT TO_INT(DEC_MUL(0.29, 100)), CAST(0.29 * 100 AS INTEGER)", "29|28"},
          {"SELECT TO_INT(2147483647), TO_INT(-2147483648.5), TO_INT(NULL) IS NULL", "2147483647|-2147483648|1"},
          {"SELECT TO_INT(2147483648)",
           "error: Arithmetic overflow error converting expression to data type int (value 2147483648)"},
          {"SELECT TO_INT('99999999999')", "error: Arithmetic overflow error converting expression to data type int"},
          {"SELECT TO_INT(1e300)", "error: Arithmetic overflow error converting expression to data type int"},
          {"SELECT TO_INT('1.5')",
           "error: Conversion failed when converting the varchar value '1.5' to data type int."},
          {"SELECT TO_INT('abc')",
           "error: Conversion failed when converting the varchar value 'abc' to data type int."},
          {"SELECT TO_NUMERIC(2.675, 10, 2), TO_NUMERIC(' 1.005 ', 10, 2), TO_NUMERIC(-0.5, 10, 0)", "2.68|1.01|-1.0"},
          {"SELECT TO_NUMERIC(5, 10, 2), typeof(TO_NUMERIC(5, 10, 2)), TO_NUMERIC(0.55, 1, 1)", "5.0|real|0.6"},
          {"SELECT TO_NUMERIC(1234567890.123456, 16, 6) = 1234567890.123456, TO_NUMERIC(NULL, 10, 2) IS NULL", "1|1"},
          {"SELECT TO_NUMERIC('abc', 10, 2)", "error: Error converting data type varchar to numeric (value 'abc')"},
          {"SELECT TO_NUMERIC('1e5', 10, 2)", "error: Error converting data type varchar to numeric"},
          {"SELECT TO_NUMERIC('', 10, 2)", "error: Error converting data type varchar to numeric"},
          {"SELECT TO_NUMERIC(123456.7, 5, 2)",
           "error: Arithmetic overflow error converting numeric to data type numeric (value 123456.7)"},
          {"SELECT TO_NUMERIC(0.96, 1, 1)", "error: Arithmetic overflow error"},
          {"SELECT TO_NUMERIC(1, 0, 0)", "error: is not a type"},
          {"SELECT TO_NUMERIC(1, 10, 11)", "error: is not a type"},
          {"SELECT TO_FLOAT('1e3'), TO_FLOAT(' 2.5 '), TO_FLOAT(''), TO_FLOAT(3), typeof(TO_FLOAT(3))",
           "1000.0|2.5|0.0|3.0|real"},
          {"SELECT TO_FLOAT('0.1') = 0.1, TO_FLOAT(NULL) IS NULL", "1|1"},
          {"SELECT TO_FLOAT('abc')", "error: Error converting data type varchar to float (value 'abc')"},
          {"SELECT TO_FLOAT('1e400')", "error: Arithmetic overflow error"},
      });
}

// Positions and lengths count characters, not bytes; DATALENGTH is the exception. The three bytes
// e5 ba ab are one character in UTF-8, so PADCHAR to 3 adds two blanks to it, and DATALENGTH gives
// 3 for it alone.
TEST(SqliteFunctionsTest, TextFunctions) {
  TranslatedDb db;
  // SUBSTRING takes the positions from start to start + length - 1 and keeps those inside the
  // text: start 0 with length 2 covers positions 0 and 1 and gives "a", as does start -1 with
  // length 3. A window wholly outside gives an empty text, but a negative length is an error. LEFT
  // and RIGHT are join keywords in SQLite, hence the quotes around the names. LEN leaves out
  // blanks at the end and DATALENGTH counts them, so 'ab  ' gives 2 and 4. PADCHAR does not
  // shorten a text that is already longer.
  ExpectCases(
      db,
      {
          {"SELECT '[' || PADCHAR('ab', 4) || ']', PADCHAR('abcdef', 4), '[' || PADCHAR('', 2) || ']'",
           "[ab  ]|abcdef|[  ]"},
          {"SELECT length(PADCHAR('\xe5\xba\xab', 3)), PADCHAR(12, 4) || '|', PADCHAR(NULL, 4) IS NULL", "3|12  ||1"},
          {"SELECT SUBSTRING('abc', 0, 2), SUBSTRING('abc', -1, 3), SUBSTRING('abc', 2, 5), SUBSTRING('abc', 2, 1)",
           "a|a|bc|b"},
          {"SELECT '[' || SUBSTRING('abc', 5, 1) || SUBSTRING('abc', 1, 0) || SUBSTRING('abc', -5, 3) || ']'", "[]"},
          {"SELECT SUBSTRING('\xe5\xba\xab\xe5\xad\x98\xe8\xa1\xa8', 2, 1), SUBSTRING(12345, 2, 3)",
           "\xe5\xad\x98|234"},
          {"SELECT SUBSTRING(NULL, 1, 1) IS NULL, SUBSTRING('abc', NULL, 1) IS NULL, SUBSTRING('abc', 1, NULL) IS NULL",
           "1|1|1"},
          {"SELECT SUBSTRING('abc', 1, -1)", "error: Invalid length parameter passed to the substring function."},
          {"SELECT \"LEFT\"('abc', 2), \"LEFT\"('abc', 5), \"RIGHT\"('abc', 2), '[' || \"RIGHT\"('ab  ', 1) || ']'",
           "ab|abc|bc|[ ]"},
          {"SELECT \"RIGHT\"('\xe5\xba\xab\xe5\xad\x98\xe8\xa1\xa8', 2), \"LEFT\"(NULL, 1) IS NULL, "
           "\"RIGHT\"('abc', NULL) IS NULL",
           "\xe5\xad\x98\xe8\xa1\xa8|1|1"},
          {"SELECT \"LEFT\"('abc', -1)", "error: Invalid length parameter passed to the left function."},
          {"SELECT \"RIGHT\"('abc', -1)", "error: Invalid length parameter passed to the right function."},
          {"SELECT LEN('ab  '), LEN('  ab'), LEN(''), LEN('\xe5\xba\xab\xe5\xad\x98 '), LEN(123.5), LEN(NULL) IS NULL",
           "2|4|0|2|5|1"},
          {"SELECT DATALENGTH('ab  '), DATALENGTH('\xe5\xba\xab'), DATALENGTH(PADCHAR('A', 9)), DATALENGTH(NULL) IS "
           "NULL",
           "4|3|9|1"},
      });
}

// Unlike PLUS, CONCAT joins whatever it gets as text and takes a NULL as an empty text, so its
// result is not NULL even if all arguments are.
TEST(SqliteFunctionsTest, Concat) {
  TranslatedDb db;
  // The first texts have 8, 9 and 4 digits and must give 21 characters, more digits than an int64
  // holds, so they may not pass through a number. 9007199254740993 is 2^53 + 1, which a double
  // cannot hold; it comes out unchanged if the integer is written directly. In "12-10-2.5--0.125"
  // the double hyphen is the separator followed by the minus sign. The call without arguments
  // reaches the function, which raises the error itself.
  ExpectCases(db, {
                      {"SELECT CONCAT('20261201', '123456789', '0001')", "202612011234567890001"},
                      {"SELECT length(CONCAT('20261201', '123456789', '0001'))", "21"},
                      {"SELECT CONCAT('a', NULL, 'b')", "ab"},
                      {"SELECT CONCAT(NULL, NULL) IS NULL", "0"},
                      {"SELECT CONCAT(NULL, NULL)", ""},
                      {"SELECT CONCAT('x')", "x"},
                      // Numbers as the system writes them: no trailing ".0".
                      {"SELECT CONCAT(12, '-', 10.0, '-', 2.50, '-', -0.125)", "12-10-2.5--0.125"},
                      {"SELECT CONCAT(1e20, '|', 0.00001)", "1E+20|0.00001"},
                      {"SELECT CONCAT(9007199254740993, '')", "9007199254740993"},
                      {"SELECT CONCAT('\xe5\xba\xab', '\xe5\xad\x98')", "\xe5\xba\xab\xe5\xad\x98"},
                      {"SELECT CONCAT()", "error: CONCAT needs at least one argument"},
                  });
}

// This LIKE minds letter case and knows sets in brackets, [A-C] and [^A-C], neither of which
// SQLite's own LIKE does by default. A bracket that is never closed, as in 'a[c', stands for
// itself, and so does a hyphen at the end of a set.
TEST(SqliteFunctionsTest, LikeIsTheServersLike) {
  TranslatedDb db;
  // A blank at the end of the value is ignored only if the pattern has no use for it: 'abc  '
  // matches 'abc', and it also matches 'abc _', where the pattern's blank and the _ take one blank
  // each. After a % the first fit may be the wrong one: for 'abcab' LIKE '%ab' the ab at the start
  // leaves "cab" over, so the search has to go on to the second. An escape character at the end of
  // the pattern, with nothing behind it, matches nothing. A prefix pattern such as '202612%' must
  // give the same answers as the general matching, blanks and empty values included.
  ExpectCases(
      db,
      {
          {"SELECT 'B1' LIKE '[A-C]%', 'B1' LIKE '[^A-C]%', 'D1' LIKE '[^A-C]%', 'b1' LIKE '[A-C]%'", "1|0|1|0"},
          {"SELECT 'abc' LIKE 'a_c', 'abc' LIKE 'A%', 'abc' LIKE '%C', 'ab' LIKE '[ab][ab]', 'ac' LIKE '[ab][ab]'",
           "1|0|0|1|0"},
          // Trailing blanks of the value do not count; those of the pattern do.
          {"SELECT 'abc  ' LIKE 'abc', 'abc' LIKE 'abc ', 'abc  ' LIKE 'abc _', ' abc' LIKE 'abc'", "1|0|1|0"},
          {"SELECT 'a%c' LIKE 'a!%c' ESCAPE '!', 'abc' LIKE 'a!%c' ESCAPE '!', 'a_c' LIKE 'a#_c' ESCAPE '#', "
           "'abc' LIKE 'ab!' ESCAPE '!'",
           "1|0|1|0"},
          {"SELECT '100%' LIKE '100[%]', '5' LIKE '[0-9]', '-' LIKE '[a-]', 'a[c' LIKE 'a[c', ']' LIKE ']'",
           "1|1|1|1|1"},
          {"SELECT '' LIKE '%', '' LIKE '_', 'x' LIKE '', 'abc' LIKE 'a%%c', 'aaab' LIKE '%a%ab', 'aXbXc' LIKE '%X%X%'",
           "1|0|0|1|1|1"},
          {"SELECT 'abab' LIKE '%ab%ab', 'abcab' LIKE '%ab', 'abcabd' LIKE '%ab', 'mississippi' LIKE '%iss%ipp%'",
           "1|1|0|1"},
          {"SELECT '\xe5\xba\xab\xe5\xad\x98' LIKE '_\xe5\xad\x98', '\xe5\xba\xab' LIKE '__'", "1|0"},
          // A literal followed by % only (the month conditions): the values that start with it.
          {"SELECT '20261231' LIKE '202612%', '202612  ' LIKE '202612%', '2026' LIKE '202612%', "
           "'202611' LIKE '202612%', ' 202612' LIKE '202612%', '' LIKE '%', 'abc' LIKE 'abc%%', 12345 LIKE '12%'",
           "1|1|0|0|0|1|1|1"},
          {"SELECT 'ab' LIKE 'ab %', 'ab  ' LIKE 'ab %', 'ab x' LIKE 'ab %', '\xc3\xa9t\xc3\xa9' LIKE '\xc3\xa9%', "
           "'\xc3\xa9' LIKE 'e%', 'Ab' LIKE 'a%', '' LIKE 'a%'",
           "0|1|1|1|0|0|0"},
          {"SELECT (NULL LIKE 'a') IS NULL, ('a' LIKE NULL) IS NULL, ('a' LIKE 'a' ESCAPE NULL) IS NULL, 12 LIKE '1_'",
           "1|1|1|1"},
          {"SELECT 'a' LIKE 'a' ESCAPE 'xy'", "error: ESCAPE expression must be a single character"},
      });
}

// A character has one spelling: the overlong forms of 'A' (C0 81, E0 81 81,
// F0 80 81 81) are bytes that stand for themselves, not the letter.
TEST(SqliteFunctionsTest, LikeTakesNoOverlongSpellingForACharacter) {
  TranslatedDb db;
  // Spellings of two, three and four bytes. All their bytes are 0x80 or above, so none can end the
  // quoted SQL text they are put into.
  const std::string overlong[] = {"\xc0\x81", "\xe0\x81\x81", "\xf0\x80\x81\x81"};
  for (const std::string& bytes : overlong) {
    // The length names the case, as the bytes are not valid UTF-8 and would not print readably.
    SCOPED_TRACE(bytes.size());
    // As many one-byte characters as the spelling has bytes, not one letter.
    const std::string each(bytes.size(), '_');
    // Called as a function, like takes the pattern first and the value second, the reverse of
    // value LIKE pattern. The spelling must match neither the letter A nor a single _, but one _
    // for each of its bytes.
    EXPECT_EQ(db.RunSqlite("SELECT like('A', '" + bytes + "'), like('_', '" + bytes + "'), like('" + each + "', '" +
                           bytes + "')"),
              "0|0|1");
  }
  // A valid two-byte character is one character.
  EXPECT_EQ(db.RunSqlite("SELECT like('_', '\xc3\xa9'), like('__', '\xc3\xa9')"), "1|0");
}

// The PRAGMA registers SQLite's own like; registering the functions after
// it puts the server's back.
TEST(SqliteFunctionsTest, LikeStaysTheServersAfterCaseSensitiveLike) {
  TranslatedDb db;
  db.RunSqlite("PRAGMA case_sensitive_like = ON");
  RegisterSqliteFunctions(db.Handle());
  // The first two columns tell the two versions apart, since SQLite's own like counts the trailing
  // blanks and has no sets. The third is 0 with either of them.
  ExpectCases(db, {{"SELECT 'abc  ' LIKE 'abc', 'B1' LIKE '[A-C]%', 'abc' LIKE 'ABC'", "1|1|0"}});
}

// Each function is deterministic and innocuous: it may be used in a
// generated column, an index and in a view of an untrusted schema.
TEST(SqliteFunctionsTest, FunctionsAreDeterministicAndInnocuous) {
  TranslatedDb db;
  // With this setting SQLite refuses, inside views, triggers, generated columns and indexes,
  // functions that are not marked as innocuous.
  db.RunSqlite("PRAGMA trusted_schema = OFF");
  // SQLite accepts only deterministic functions in a generated column, and in an index expression
  // as below.
  db.RunSqlite("CREATE TABLE g (a REAL, b REAL, t TEXT, c AS (DEC_MUL(a, b)))");
  db.RunSqlite("CREATE INDEX g_key ON g (PLUS(PADCHAR(t, 4), 'x'))");
  // CREATE VIEW stores the text without resolving the functions, so a refused one shows up when
  // the view is read below. SQLite tells functions apart by name and number of arguments, which is
  // why ROUND stands here with one, two and three arguments and like with two and three. A newly
  // registered function or argument count belongs in this list.
  db.RunSqlite(
      "CREATE VIEW v AS SELECT DEC_ADD(a, b) AS s, DEC_SUB(a, b) AS d, DEC_DIV(a, b) AS q, DEC_MOD(a, b) AS m, "
      "DEC_NEG(a) AS n, ROUND(a, 1) AS r, ROUND(a) AS r1, ROUND(a, 1, 1) AS r3, "
      "STORE_ROUND('g', 'a', a, 16, 2) AS sr, STORE_ROUND_NEEDED('g', 'a', a, 16, 2) AS srn, TO_INT(a) AS i, "
      "TO_NUMERIC(a, 10, 2) AS nu, TO_FLOAT(a) AS f, CONCAT(t, t) AS cc, SUBSTRING(t, 1, 2) AS ss, "
      "\"LEFT\"(t, 1) AS l, \"RIGHT\"(t, 1) AS rr, LEN(t) AS ln, DATALENGTH(t) AS dl, t LIKE 'a%' AS lk, "
      "like('a%', t, '!') AS lk3 FROM g");
  // The aggregates have a view of their own, because next to plain columns they would turn the
  // other view into an aggregate query.
  db.RunSqlite("CREATE VIEW w AS SELECT SUM(a) AS s, AVG(b) AS v FROM g");
  db.RunSqlite("INSERT INTO g (a, b, t) VALUES (1.25, 0.5, 'ab')");
  // With a = 1.25 and b = 0.5 the product is 0.625 and the quotient 2.5 with remainder 0.25. ROUND
  // to one decimal gives 1.3 and its truncating form 1.2. STORE_ROUND_NEEDED gives 0, as 1.25
  // already fits two decimals.
  ExpectCases(db, {
                      {"SELECT c FROM g", "0.625"},
                      {"SELECT s, d, q, m, n, r, r1, r3, sr, srn, i, nu, f, cc, ss, l, rr, ln, dl, lk, lk3 FROM v",
                       "1.75|0.75|2.5|0.25|-1.25|1.3|1.0|1.2|1.25|0|1|1.25|1.25|abab|ab|a|b|2|2|1|1"},
                      {"SELECT s, v FROM w", "1.25|0.5"},
                  });
}

// The text of a double rounded half away from zero at `digits` decimals,
// digit by digit on its shortest round-trip text: the rule ROUND must follow.
double RoundShortestText(double v, int digits) {
  // Large enough for any double in fixed notation: the largest has 309 digits before the point and
  // the smallest 324 decimals.
  char text[400];
  // Without a precision, to_chars writes the shortest text that reads back as the same double,
  // "2.675" and not 2.67499... It adds no terminating zero, so the returned pointer marks the end.
  const char* end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed).ptr;
  std::string s(static_cast<const char*>(text), end);
  const bool negative = s[0] == '-';
  // Without the sign, adding one to the last digit moves away from zero for negative values too.
  if (negative) s.erase(0, 1);
  std::size_t point = s.find('.');
  // A whole number is written without a point. Adding one keeps substr(point + 1) valid, and the
  // fraction is then empty.
  if (point == std::string::npos) {
    point = s.size();
    s += '.';
  }
  std::string whole = s.substr(0, point);
  std::string fraction = s.substr(point + 1);
  // Cuts or pads the fraction to one digit more than is kept. That digit alone decides, since a 5
  // is rounded up whatever follows: for 2.675 at 2 digits the fraction is "675" and its last 5
  // means up.
  fraction.resize(static_cast<std::size_t>(digits) + 1, '0');
  const bool up = fraction.back() >= '5';
  fraction.pop_back();
  std::string kept = whole + fraction;  // the value times 10^digits
  // Adds one in the decimal text: nines at the end turn to zeros and the digit before them goes
  // up, so "267" becomes "268" and "1299" becomes "1300".
  if (up) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
    // All digits were nines: "999" has become "000" and needs a 1 in front.
    if (i < 0)
      kept.insert(kept.begin(), '1');
    else
      ++kept[static_cast<std::size_t>(i)];
  }
  // The scale goes into the exponent, as in "268e-2", so strtod finds the nearest double in one
  // step; dividing 268 by a power of ten could add an error of its own for larger scales.
  const std::string rounded = (negative ? "-" : "") + kept + "e-" + std::to_string(digits);
  const double r = std::strtod(rounded.c_str(), nullptr);
  // Turns the -0.0 that a small negative value leaves, such as -0.001 at 2 digits, into plain 0.0.
  return r == 0.0 ? 0.0 : r;
}

// ROUND, STORE_ROUND and STORE_ROUND_NEEDED take fast paths; over values of
// every size and scale, and over decimal halves, they must give exactly the
// rounding of the shortest text.
TEST(SqliteFunctionsTest, SqlRoundingRoundsTheShortestText) {
  TranslatedDb db;
  sqlite3_stmt* stmt = nullptr;
  // One prepared statement serves all the values, with ?1 as the value and ?2 as the digits.
  // Precision 38 leaves at least 26 digits before the point at the largest scale, 12, so
  // STORE_ROUND cannot run into its overflow error for these values.
  ASSERT_EQ(sqlite3_prepare_v2(db.Handle(),
                               "SELECT ROUND(?1, ?2), STORE_ROUND('T', 'C', ?1, 38, ?2), "
                               "STORE_ROUND_NEEDED('T', 'C', ?1, 38, ?2)",
                               -1, &stmt, nullptr),
            SQLITE_OK);
  // A fixed seed, so a run with the same standard library draws the same values and a mismatch can
  // be reproduced.
  std::mt19937_64 random(20261218);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> digitsOf(0, 12);
  std::uniform_int_distribution<int> magnitudeOf(-3, 12);
  int mismatches = 0;
  // Stops after five mismatches, which keeps a broken rounding from filling the log.
  for (int i = 0; i < 200000 && mismatches < 5; ++i) {
    const int digits = digitsOf(random);
    double v = unit(random) * std::pow(10.0, magnitudeOf(random));
    // Even rounds test the drawn value itself and odd rounds a value halfway between two results,
    // where a rounding on binary values goes wrong most easily.
    if (i % 2 == 1) {
      // A decimal half at this scale (2.675 for 2 digits), as a double lies near it.
      const double scale = std::pow(10.0, digits);
      // For v = 2.671 and 2 digits: 267.1 is cut to 267, half a unit makes it 267.5, and the
      // division gives 2.675. The half takes the sign of v. Where v * scale is beyond 2^53 the
      // half is lost, and the round tests a large value instead.
      v = (std::trunc(v * scale) + (v < 0 ? -0.5 : 0.5)) / scale;
    }
    sqlite3_bind_double(stmt, 1, v);
    sqlite3_bind_int(stmt, 2, digits);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW) << sqlite3_errmsg(db.Handle());
    const double expected = RoundShortestText(v, digits);
    const double round = sqlite3_column_double(stmt, 0);
    const double stored = sqlite3_column_double(stmt, 1);
    const int needed = sqlite3_column_int(stmt, 2);
    // Compared without a tolerance, because one step to the neighbouring double is already a wrong
    // rounding. The third column must be 1 exactly when rounding changes the value.
    if (round != expected || stored != expected || needed != (expected != v ? 1 : 0)) {
      ++mismatches;
      // 17 significant digits identify a double, so the printed value can be put back into a case.
      ADD_FAILURE() << std::setprecision(17) << "v = " << v << ", digits = " << digits << ": expected " << expected
                    << ", ROUND " << round << ", STORE_ROUND " << stored << ", needed " << needed;
    }
    // Needed before the next round: SQLite rejects new bindings on a statement that has been
    // stepped and not reset. The columns must be read before this.
    sqlite3_reset(stmt);
  }
  // The statement belongs to the connection, so it has to go before db does at the end of the
  // scope.
  sqlite3_finalize(stmt);
}

// The statements use SQLite's own math functions; they must be there.
TEST(SqliteFunctionsTest, BuiltInMathFunctionsArePresent) {
  TranslatedDb db;
  // FLOOR goes down and not toward zero, so FLOOR(-2.5) is -3.0. The last case is the way to cut
  // toward zero: SIGN gives -1, FLOOR(ABS(-2.5)) gives 2.0, and their product is -2.0.
  ExpectCases(db, {
                      {"SELECT SIGN(-2.5), SIGN(0), SIGN(3)", "-1|0|1"},
                      {"SELECT FLOOR(2.7), FLOOR(-2.5), ABS(-2.5)", "2.0|-3.0|2.5"},
                      {"SELECT SIGN(-2.5) * FLOOR(ABS(-2.5))", "-2.0"},
                  });
}

}  // namespace
