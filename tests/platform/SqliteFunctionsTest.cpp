// The system's SQL functions on the embedded database.
#include "platform/SqliteFunctions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <random>
#include <string>

#include "platform/DecimalRound.h"
#include "tests/platform/TranslatedDb.h"

using ::testing::HasSubstr;

namespace {

struct ValueCase {
  const char* sql;  // SQLite text
  const char* expected;
};

void ExpectValues(TranslatedDb& db, std::initializer_list<ValueCase> cases) {
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.sql);
    try {
      EXPECT_EQ(db.RunSqlite(c.sql), c.expected);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

TEST(SqliteFunctionsTest, Concat) {
  TranslatedDb db;
  ExpectValues(db, {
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
                   });
  EXPECT_THROW(db.RunSqlite("SELECT CONCAT()"), std::runtime_error);
}

TEST(SqliteFunctionsTest, RoundIsHalfAwayFromZeroOnTheDecimalValue) {
  TranslatedDb db;
  ExpectValues(db, {
                       {"SELECT ROUND(2.675, 2), ROUND(-2.675, 2)", "2.68|-2.68"},
                       {"SELECT ROUND(1.005, 2), ROUND(0.5), ROUND(-0.5), ROUND(2.5, 0)", "1.01|1.0|-1.0|3.0"},
                       {"SELECT ROUND(1234.5678, -2), ROUND(1250, -2), ROUND(-1250, -2)", "1200.0|1300|-1300"},
                       // An integer with d >= 0 stays as it is, an integer.
                       {"SELECT ROUND(7, 2), typeof(ROUND(7, 2)), typeof(ROUND(7))", "7|integer|integer"},
                       {"SELECT ROUND(NULL, 2) IS NULL, ROUND(2.5, NULL) IS NULL, ROUND(NULL) IS NULL", "1|1|1"},
                       // A text that is a number is rounded.
                       {"SELECT ROUND('2.675', 2), ROUND(' -1.5 ')", "2.68|-2.0"},
                       // A non-zero third argument truncates.
                       {"SELECT ROUND(2.679, 2, 1), ROUND(-2.679, 2, 1), ROUND(2.679, 2, 0)", "2.67|-2.67|2.68"},
                       {"SELECT ROUND(2.675, 3, 1), ROUND(0.29, 2, 1), ROUND(1299, -2, 1)", "2.675|0.29|1200"},
                       {"SELECT ROUND(SUM(x), 2) FROM (SELECT 0.1 AS x UNION ALL SELECT 0.2 UNION ALL SELECT 0.005)",
                        "0.31"},
                   });
  try {
    db.RunSqlite("SELECT ROUND('abc', 2)");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), HasSubstr("ROUND: 'abc' is not a number"));
  }
}

TEST(SqliteFunctionsTest, StoreRound) {
  TranslatedDb db;
  ExpectValues(db, {
                       {"SELECT STORE_ROUND(2.675, 2), STORE_ROUND(-2.675, 2), STORE_ROUND(10/3.0, 6)",
                        "2.68|-2.68|3.333333"},
                       {"SELECT STORE_ROUND(0.1 + 0.2, 2) = 0.3, 0.1 + 0.2 = 0.3", "1|0"},
                       {"SELECT STORE_ROUND(NULL, 2) IS NULL, STORE_ROUND('abc', 2), typeof(STORE_ROUND(x'00', 2))",
                        "1|abc|blob"},
                       {"SELECT STORE_ROUND(5, 2), typeof(STORE_ROUND(5, 2))", "5|integer"},
                   });
}

TEST(SqliteFunctionsTest, StoreRoundNeeded) {
  TranslatedDb db;
  ExpectValues(db, {
                       {"SELECT STORE_ROUND_NEEDED(3.33, 2, 1.5, 0)", "1"},
                       {"SELECT STORE_ROUND_NEEDED(3.33, 2, 2.0, 0, 0.333333, 6)", "0"},
                       {"SELECT STORE_ROUND_NEEDED(10/3.0, 2)", "1"},
                       {"SELECT STORE_ROUND_NEEDED(0.1 + 0.2, 2)", "1"},
                       {"SELECT STORE_ROUND_NEEDED(NULL, 2, 'x', 2, 7, 2)", "0"},
                       {"SELECT STORE_ROUND_NEEDED(123456789012.12, 2, -0.00000001, 8)", "0"},
                       {"SELECT STORE_ROUND_NEEDED(2.675, 2)", "1"},
                   });
  EXPECT_THROW(db.RunSqlite("SELECT STORE_ROUND_NEEDED(1.5)"), std::runtime_error);
}

// ROUND and STORE_ROUND take a short cut away from the halves; over values of
// every size and scale, and over decimal halves, they must give exactly what
// the system's rounding routine gives.
TEST(SqliteFunctionsTest, SqlRoundingAgreesWithRoundHalfAway) {
  TranslatedDb db;
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db.Handle(), "SELECT ROUND(?1, ?2), STORE_ROUND(?1, ?2), STORE_ROUND_NEEDED(?1, ?2)",
                               -1, &stmt, nullptr),
            SQLITE_OK);
  std::mt19937_64 random(20261218);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> digitsOf(0, 9);
  std::uniform_int_distribution<int> magnitudeOf(-3, 12);
  int mismatches = 0;
  for (int i = 0; i < 200000 && mismatches < 5; ++i) {
    const int digits = digitsOf(random);
    double v = unit(random) * std::pow(10.0, magnitudeOf(random));
    if (i % 2 == 1) {
      // A decimal half at this scale (2.675 for 2 digits), as a double lies near it.
      const double scale = std::pow(10.0, digits);
      v = (std::trunc(v * scale) + (v < 0 ? -0.5 : 0.5)) / scale;
    }
    sqlite3_bind_double(stmt, 1, v);
    sqlite3_bind_int(stmt, 2, digits);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    const double expected = RoundHalfAway(v, digits);
    const double round = sqlite3_column_double(stmt, 0);
    const double stored = sqlite3_column_double(stmt, 1);
    const int needed = sqlite3_column_int(stmt, 2);
    if (round != expected || stored != expected || needed != (expected != v ? 1 : 0)) {
      ++mismatches;
      ADD_FAILURE() << std::setprecision(17) << "v = " << v << ", digits = " << digits << ": RoundHalfAway "
                    << expected << ", ROUND " << round << ", STORE_ROUND " << stored << ", needed " << needed;
    }
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
}

// The statements use SQLite's own math functions; they must be there.
TEST(SqliteFunctionsTest, BuiltInMathFunctionsArePresent) {
  TranslatedDb db;
  ExpectValues(db, {
                       {"SELECT SIGN(-2.5), SIGN(0), SIGN(3)", "-1|0|1"},
                       {"SELECT FLOOR(2.7), FLOOR(-2.5), ABS(-2.5)", "2.0|-3.0|2.5"},
                       {"SELECT SIGN(-2.5) * FLOOR(ABS(-2.5))", "-2.0"},
                   });
}

}  // namespace
