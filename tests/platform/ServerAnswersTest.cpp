// Statements run through TKvADOConnection and TKvADOQuery on a company
// database made from the schema, each with the answer the database server
// gives for the same text: the embedded database must give that answer or
// refuse the statement naming what it does not support.
//
// The rows every case can read (INVLA, CHAR columns LA004(8), LA006(4),
// LA007(11), LA008(4), LA016(20), LA022(9); LA011 NUMERIC(16,6)):
//   K1  '20261201' 'R1'  LA022 'A'  LA008 '9'  lot 'L1'   LA011  1.1
//   K2  '20261201' 'R1'  LA022 'A1' LA008 '0'  lot 'l1'   LA011  2.2
//   K3  '20261202' 'R1'  LA022 null LA008 '1'  lot 'L1 '  LA011 -3.3
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "fixtures/TestCompanyDb.h"
#include "platform/DatabaseError.h"
#include "platform/KvADOQuery.h"

using namespace mcost;

namespace {

struct ServerCase {
  const char* name;
  const char* sql;     // MS SQL Server text, as the system writes it
  const char* param;   // the value of :p, or nullptr
  const char* answer;  // the server's answer: the first column of the first row
                       // ("<none>" when no row); or, after "refused: ", a
                       // part of the refusal, after "error: " a part of the error
};

const ServerCase kCases[] = {
    // Sums, differences and comparisons of decimals are exact.
    {"SumOfColumnIsExactlyZero", "SELECT SUM(LA011) FROM INVLA", nullptr, "0"},
    {"HavingSumNotZeroDropsTheZeroGroup", "SELECT LA006 FROM INVLA GROUP BY LA006 HAVING SUM(LA011)<>0", nullptr,
     "<none>"},
    {"SumOfSignedQuantities", "SELECT SUM(LA011*LA005) FROM INVLA", nullptr, "0"},
    {"SumOfLiterals", "SELECT SUM(X) FROM (SELECT 1.1 AS X UNION ALL SELECT 2.2 UNION ALL SELECT -3.3) T", nullptr,
     "0"},
    {"DifferenceOfLiteralsIsZero", "SELECT 0.1 + 0.2 - 0.3", nullptr, "0"},
    {"ComparisonOfADifference", "SELECT CASE WHEN 0.1 + 0.2 = 0.3 THEN 'Y' ELSE 'N' END", nullptr, "Y"},
    {"ProductOfDecimals", "SELECT CASE WHEN 0.1 * 3 = 0.3 THEN 'Y' ELSE 'N' END", nullptr, "Y"},
    {"SumOfNoRowsIsNull", "SELECT ISNULL(SUM(LA011), -1) FROM INVLA WHERE LA001 = 'none'", nullptr, "-1"},
    // Rounding: half away from zero on the decimal value, no nudge.
    {"RoundJustBelowAHalf", "SELECT ROUND(0.499999999999, 0)", nullptr, "0"},
    {"RoundAHalfUp", "SELECT ROUND(2.675, 2)", nullptr, "2.68"},
    {"RoundANegativeHalf", "SELECT ROUND(-2.5, 0)", nullptr, "-3"},
    {"RoundToTens", "SELECT ROUND(1234.5, -1)", nullptr, "1230"},
    {"RoundTruncates", "SELECT ROUND(2.679, 2, 1)", nullptr, "2.67"},
    {"QuotientStoredAtEightDecimals",
     "SELECT CASE WHEN ROUND(80562.21 / 3416.587, 8) = 23.57973322 THEN 'Y' ELSE 'N' END", nullptr, "Y"},
    // CHAR(n) values are padded where their text is used.
    {"KeyOfCharColumnsIsPadded",
     "SELECT ISNULL(LA004, '') + ISNULL(LA022, '') + ISNULL(LA008, '') FROM INVLA WHERE LA007 = 'K3'", nullptr,
     "20261202         1   "},
    {"KeysSortWithTheirBlanks", "SELECT LA007 FROM INVLA WHERE LA004 = '20261201' ORDER BY LA004 + LA022 + LA008",
     nullptr, "K1"},
    {"ConcatOfCharColumns", "SELECT CONCAT(LA006, LA008) FROM INVLA WHERE LA007 = 'K1'", nullptr, "R1  9   "},
    {"SubstringPastTheValue", "SELECT '[' + SUBSTRING(LA022, 2, 3) + ']' FROM INVLA WHERE LA007 = 'K1'", nullptr,
     "[   ]"},
    {"DatalengthCountsTheBlanks", "SELECT DATALENGTH(LA022) FROM INVLA WHERE LA007 = 'K1'", nullptr, "9"},
    {"LenLeavesTrailingBlanksOut", "SELECT LEN('ab  ')", nullptr, "2"},
    {"ScalarSubqueryOfACharColumnIsPadded", "SELECT (SELECT LA022 FROM INVLA WHERE LA007 = 'K1') + '|'", nullptr,
     "A        |"},
    {"MaxOfACharColumnIsPadded", "SELECT MAX(LA022) + '|' FROM INVLA", nullptr, "A1       |"},
    {"CorrelatedMaxInAKey",
     "SELECT LA006 + (SELECT MAX(B.LA022) FROM INVLA B WHERE B.LA004 = A.LA004) + '|' FROM INVLA A"
     " WHERE A.LA007 = 'K1'",
     nullptr, "R1  A1       |"},
    // Trailing blanks never count in comparisons.
    {"ParameterWithTrailingBlanks", "SELECT COUNT(*) FROM INVLA WHERE LA016 = :p", "L1   ", "2"},
    {"ExpressionAgainstParameter", "SELECT COUNT(*) FROM INVLA WHERE ISNULL(LA016, '') = :p", "L1   ", "2"},
    {"SubstringAgainstLiteral", "SELECT COUNT(*) FROM INVLA WHERE SUBSTRING(LA016, 1, 5) = 'L1'", nullptr, "2"},
    {"GroupByAnExpression", "SELECT COUNT(*) FROM (SELECT UPPER(LA016) AS U FROM INVLA GROUP BY UPPER(LA016)) T",
     nullptr, "1"},
    {"DistinctOfAnExpression", "SELECT COUNT(*) FROM (SELECT DISTINCT ISNULL(LA016, '') AS U FROM INVLA) T", nullptr,
     "2"},
    {"CountDistinctOfAnExpression", "SELECT COUNT(DISTINCT ISNULL(LA016, '')) FROM INVLA", nullptr, "2"},
    {"UnionRemovesRowsEqualButForTrailingBlanks",
     "SELECT COUNT(*) FROM (SELECT ISNULL(LA016, '') AS U FROM INVLA UNION SELECT 'L1') T", nullptr, "2"},
    {"UnionAllKeepsEveryRow", "SELECT COUNT(*) FROM (SELECT ISNULL(LA016, '') AS U FROM INVLA UNION ALL SELECT 'L1') T",
     nullptr, "4"},
    {"InSubqueryOfExpressions",
     "SELECT COUNT(*) FROM INVLA WHERE ISNULL(LA016, '') IN (SELECT LA016 + '  ' FROM INVLA WHERE LA007 = 'K1')",
     nullptr, "2"},
    {"ColumnInSubqueryOfExpressions",
     "SELECT COUNT(*) FROM INVLA WHERE LA016 IN (SELECT ISNULL(LA016, '') + ' ' FROM INVLA WHERE LA007 = 'K3')",
     nullptr, "2"},
    // '+' by the operands' types.
    {"PlusOfTwoTextColumns", "SELECT LA006 + LA007 FROM INVLA WHERE LA007 = 'K1'", nullptr, "R1  K1         "},
    {"PlusOfTextParameterAndColumn", "SELECT :p + LA008 FROM INVLA WHERE LA007 = 'K1'", "X", "X9   "},
    {"PlusOfTextAndNumber", "SELECT '10' + 5", nullptr, "15"},
    {"PlusOfTwoTexts", "SELECT '1' + '2'", nullptr, "12"},
    {"PlusOfNumberColumns", "SELECT LA011 + LA005 FROM INVLA WHERE LA007 = 'K1'", nullptr, "2.1"},
    // Functions and operators with the server's meaning.
    {"RemainderOfDecimals", "SELECT 5.5 % 2", nullptr, "1.5"},
    {"LogIsTheNaturalLogarithm", "SELECT ROUND(LOG(100), 6)", nullptr, "4.60517"},
    {"SubstringFromZero", "SELECT SUBSTRING('abc', 0, 2)", nullptr, "a"},
    {"SubstringFromBelowZero", "SELECT SUBSTRING('abc', -1, 3)", nullptr, "a"},
    {"LikeWithARange", "SELECT CASE WHEN 'B1' LIKE '[A-C]%' THEN 'Y' ELSE 'N' END", nullptr, "Y"},
    {"LikeWithANegatedRange", "SELECT CASE WHEN 'B1' LIKE '[^A-C]%' THEN 'Y' ELSE 'N' END", nullptr, "N"},
    {"ConvertOfAnExactProduct", "SELECT CONVERT(int, 0.29 * 100)", nullptr, "29"},
    {"CastRounds", "SELECT CAST(2.675 AS NUMERIC(10, 2))", nullptr, "2.68"},
    {"IntegerDivisionTruncates", "SELECT 7 / 2", nullptr, "3"},
    {"NestedComment", "SELECT /* a /* b */ c */ 1", nullptr, "1"},
    {"StringAliasForm", "SELECT 'total' = 1 + 1", nullptr, "2"},
    // What the server refuses, or what this database cannot give, is refused.
    {"DivisionByZero", "SELECT 1 / (LA005 - LA005) FROM INVLA", nullptr, "error: Divide by zero"},
    {"CastOfANonNumber", "SELECT CAST('abc' AS NUMERIC(10, 2))", nullptr, "error: converting"},
    {"PowerIsRefused", "SELECT POWER(2, -1)", nullptr, "refused: POWER"},
    {"DateArithmeticIsRefused", "SELECT getdate() + 1", nullptr, "refused: getdate"},
    {"SqliteFunctionIsRefused", "SELECT IFNULL(LA016, '') FROM INVLA", nullptr, "refused: IFNULL"},
    {"TransactionControlIsRefused", "COMMIT TRANSACTION", nullptr, "refused: transaction"},
    {"PragmaIsRefused", "PRAGMA journal_mode = DELETE", nullptr, "refused: PRAGMA"},
    {"AttachIsRefused", "ATTACH DATABASE 'other.db' AS other", nullptr, "refused: ATTACH"},
    {"AlterTableIsRefused", "ALTER TABLE INVLA ADD LAX NUMERIC(16, 2)", nullptr, "refused: ALTER TABLE"},
};

class ServerAnswersTest : public ::testing::TestWithParam<ServerCase> {
 protected:
  static void Row(TestCompanyDb& db, const char* doc, const char* date, const Variant& la022, const char* seq,
                  const char* lot, double qty) {
    db.Insert("INVLA", {{"LA001", "A"},
                        {"LA004", date},
                        {"LA005", 1},
                        {"LA006", "R1"},
                        {"LA007", doc},
                        {"LA008", seq},
                        {"LA009", "W1"},
                        {"LA011", qty},
                        {"LA016", lot},
                        {"LA022", la022}});
  }

  void SetUp() override {
    Row(db, "K1", "20261201", Variant("A"), "9", "L1", 1.1);
    Row(db, "K2", "20261201", Variant("A1"), "0", "l1", 2.2);
    Row(db, "K3", "20261202", Variant::Null(), "1", "L1 ", -3.3);
  }

  // The first column of the first row as text, "<none>" without a row.
  std::string Answer(const ServerCase& c) {
    TKvADOQuery q;
    q.SetConnection(&db.Connection());
    q.SQL().SetText(c.sql);
    if (c.param) q.ParamByName("p").SetString(c.param);
    const std::string text = c.sql;
    if (text.rfind("SELECT", 0) != 0) {
      q.ExecSQL();
      return "<done>";
    }
    q.Open();
    if (q.Eof()) return "<none>";
    return q.Fields(0).IsNull() ? "<null>" : q.Fields(0).AsString();
  }

  TestCompanyDb db{"server-answers"};
};

TEST_P(ServerAnswersTest, GivesTheServersAnswerOrRefuses) {
  const ServerCase& c = GetParam();
  const std::string expected = c.answer;
  const bool refused = expected.rfind("refused: ", 0) == 0;
  const bool error = expected.rfind("error: ", 0) == 0;
  try {
    const std::string answer = Answer(c);
    EXPECT_FALSE(refused || error) << c.sql << " gave " << answer << " instead of: " << expected;
    if (!refused && !error) {
      EXPECT_EQ(answer, expected) << c.sql;
    }
  } catch (const EUnsupportedSql& e) {
    EXPECT_TRUE(refused) << c.sql << " was refused: " << e.what();
    if (refused) {
      EXPECT_NE(std::string(e.EngineMessage()).find(expected.substr(9)), std::string::npos) << e.what();
    }
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(error) << c.sql << " failed: " << e.what();
    if (error) {
      EXPECT_NE(std::string(e.EngineMessage()).find(expected.substr(7)), std::string::npos) << e.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ServerAnswersTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ServerCase>& info) { return info.param.name; });

// What a NUMERIC(p,s) column keeps: the exact decimal value rounded to s
// places, and a text that is not a number is the server's conversion error.
class ServerStoreTest : public ::testing::Test {
 protected:
  TestCompanyDb db{"server-store"};

  std::string Stored(const std::string& column, const std::string& value) {
    db.Exec("DELETE FROM INVLA");
    db.Exec("INSERT INTO INVLA (LA006, LA007, LA008, LA005, " + column + ") VALUES ('R1', 'S1', '0001', 1, " + value +
            ")");
    return db.Scalar("SELECT CASE WHEN " + column + " = " + value + " THEN 'same' ELSE 'changed' END FROM INVLA")
               .AsString() +
           " " + db.Scalar("SELECT " + column + " FROM INVLA").AsString();
  }
};

TEST_F(ServerStoreTest, StoreRoundingIsOnTheExactDecimalValue) {
  // 80562.21 / 3416.587 = 23.579733224999..., stored at 8 decimals.
  EXPECT_EQ(Stored("LA012", "ROUND(80562.21 / 3416.587, 8)"), "same 23.57973322");
  db.Exec("UPDATE INVLA SET LA012 = 80562.21 / 3416.587");
  EXPECT_EQ(db.Scalar("SELECT CASE WHEN LA012 = 23.57973322 THEN 'Y' ELSE 'N' END FROM INVLA").AsString(), "Y");
  // 16 significant digits in a NUMERIC(16,6) column keep their last digit.
  EXPECT_EQ(Stored("LA011", "1234567890.123456").substr(0, 4), "same");
  // Just below a half at 2 decimals stays below.
  EXPECT_EQ(Stored("LA013", "0.004999999999"), "changed 0");
  EXPECT_EQ(Stored("LA013", "2.675"), "changed 2.68");
}

TEST_F(ServerStoreTest, ATextInANumberColumnIsTheConversionErrorNamingTheColumn) {
  db.Exec("INSERT INTO INVLA (LA006, LA007, LA008, LA005, LA011) VALUES ('R1', 'S1', '0001', 1, 1)");
  try {
    db.Exec("UPDATE INVLA SET LA011 = 'abc'");
    FAIL() << "a text was stored in a NUMERIC column";
  } catch (const EDatabaseError& e) {
    const std::string message = e.EngineMessage();
    EXPECT_NE(message.find("INVLA.LA011"), std::string::npos) << message;
    EXPECT_NE(message.find("'abc'"), std::string::npos) << message;
  }
  EXPECT_EQ(db.Scalar("SELECT LA011 FROM INVLA").AsString(), "1") << "the failed statement changed nothing";
}

// CURRENT_TIMESTAMP is the local time, as getdate(), not the embedded
// database's UTC.
TEST(ServerTime, CurrentTimestampIsTheLocalTime) {
  const char* before = std::getenv("TZ");
  const std::string saved = before ? before : "";
  setenv("TZ", "CST-8", 1);  // eight hours east of UTC, no daylight saving
  tzset();
  {
    TestCompanyDb db{"server-time"};
    const std::string now = db.Scalar("SELECT CAST(CURRENT_TIMESTAMP AS VARCHAR(13))").AsString();
    const std::string local = db.Scalar("SELECT CAST(getdate() AS VARCHAR(13))").AsString();
    EXPECT_EQ(now, local);
  }
  if (before)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace
