// The built WHERE texts run on a real embedded database: a value with quotes
// selects exactly the row it names, and no value reaches outside its literal.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "common/VariantRoutines.h"
#include "framework/WhereBuilders.h"

using namespace mcost;

namespace {

// SetUp gives the n-th code MB064 = n * 10, so A01 is 10, A'2 is 20 and the lone quote is 80.
// Moving a code changes what the numeric test must expect.
const char* const kCodes[] = {"A01", "A'2", "A''2", "x') OR ('1'='1", "x' OR '1'='1", "B", "C;DROP TABLE INVMB", "'"};

class WhereOnSqliteTest : public ::testing::Test {
 protected:
  sqlite3* db = nullptr;

  void SetUp() override {
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    Exec("CREATE TABLE INVMB (MB001 TEXT PRIMARY KEY, MB064 NUMERIC)");
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO INVMB VALUES (?1, ?2)", -1, &insert, nullptr), SQLITE_OK);
    int n = 0;
    for (const char* code : kCodes) {
      // SQLITE_STATIC makes SQLite keep the pointer without copying; string literals outlive the
      // statement, so that holds here.
      sqlite3_bind_text(insert, 1, code, -1, SQLITE_STATIC);
      sqlite3_bind_int(insert, 2, ++n * 10);
      ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE) << sqlite3_errmsg(db);
      // A stepped statement has to be reset before the next code can be bound to it.
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
  }
  void TearDown() override { sqlite3_close(db); }

  void Exec(const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << error;
  }

  // The codes the statement with this WHERE text selects, in code order.
  std::vector<std::string> Select(const std::string& where) {
    const std::string sql = "SELECT MB001 FROM INVMB " + where + " ORDER BY MB001";
    sqlite3_stmt* stmt = nullptr;
    std::vector<std::string> codes;
    // A fatal ASSERT needs a void function, hence EXPECT. If the text does not compile, stmt stays
    // null, the loop is skipped and finalizing null does nothing.
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
      codes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    return codes;
  }

  std::string Where(const Variant& condition, int valueType, const char* field = "MB001") {
    std::string where;
    std::string clause;
    BuildConditionWhere(where, field, condition, valueType, clause);
    return where;
  }
};

// The marker in element 0 makes BuildConditionWhere read the array as a list of values instead of
// two bounds.
Variant List(std::vector<Variant> values) {
  values.insert(values.begin(), Variant(std::string(1, kListMarker)));
  return Variant::ArrayOf(std::move(values));
}

TEST_F(WhereOnSqliteTest, EveryCodeSelectsExactlyItsRow) {
  for (const char* code : kCodes) {
    SCOPED_TRACE(code);
    const std::vector<std::string> only{code};
    EXPECT_EQ(Select(Where(List({Variant(code)}), 1)), only);
    EXPECT_EQ(Select(Where(Variant::ArrayOf({code, code}), 1)), only);
  }
}

TEST_F(WhereOnSqliteTest, ListAndRangeOfQuotedValues) {
  EXPECT_EQ(Select(Where(List({Variant("A01"), Variant("A'2")}), 1)), (std::vector<std::string>{"A'2", "A01"}));
  // SQLite compares this text by bytes and a quote sorts before the digits, so A'2 precedes A01,
  // while A''2 precedes both and falls outside the range.
  EXPECT_EQ(Select(Where(Variant::ArrayOf({"A'2", "A01"}), 1)), (std::vector<std::string>{"A'2", "A01"}));
  // An empty lower bound leaves only "up to the quote", and the lone quote is the smallest code in
  // the table.
  EXPECT_EQ(Select(Where(Variant::ArrayOf({"", "'"}), 1)), (std::vector<std::string>{"'"}));
}

TEST_F(WhereOnSqliteTest, NumericRangeAndAppendedConditions) {
  std::string where;
  std::string clause;
  BuildConditionWhere(where, "MB064", Variant::ArrayOf({" 20", "40 "}), 2, clause);
  BuildConditionWhere(where, "MB001", Variant::ArrayOf({"", "A02"}), 1, clause);
  // MB064 from 20 to 40 leaves A'2, A''2 and the code starting with x'); the appended bound on
  // MB001 then drops that last one.
  EXPECT_EQ(Select(where), (std::vector<std::string>{"A''2", "A'2"}));
  where.clear();
  BuildConditionWhere(where, "INVMB.MB064", Variant::ArrayOf({"70", ""}), 3, clause);
  EXPECT_EQ(Select(where), (std::vector<std::string>{"'", "C;DROP TABLE INVMB"}));
}

}  // namespace
