// What a session stores into number columns, whatever form its statement
// takes: the value the server keeps (rounded to the column's scale, cut to
// a whole number in an integer column), the rows it keeps and their order.
// The session runs without the rounding triggers where its statements can
// round what they store; these cases hold either way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/DatabaseError.h"
#include "platform/SqlStoreRounding.h"
#include "tests/platform/EmbeddedDbTest.h"

using namespace mcost;

using ::testing::HasSubstr;

namespace {

class StoreRoundingTest : public EmbeddedDbTest {
 protected:
  void SetUp() override {
    EmbeddedDbTest::SetUp();
    conn_.ExecuteSql("CREATE TABLE R (K varchar(10), A numeric(16,2), N int, T varchar(10))");
    // The source rows: two values equal once rounded to 2 decimals.
    conn_.ExecuteSql("CREATE TABLE S (K varchar(10), V float, W varchar(10))");
    conn_.ExecuteSql("INSERT INTO S (K, V, W) VALUES ('x', 1.004, '7.9'), ('y', 1.001, '2.675')");
  }
  // The rows of R in the order they were stored: K=A/N, quoted as stored.
  std::string Stored() {
    RawSqlite raw(path_);
    return raw.Scalar(
        "SELECT group_concat(ifnull(K, '-') || '=' || quote(A) || '/' || quote(N), ' ') "
        "FROM (SELECT * FROM R ORDER BY rowid)");
  }
};

struct StoreCase {
  const char* name;
  const char* sql;  // run after R holds ('r', 0, 0) when `withRow`
  bool withRow;
  const char* expected;  // Stored()
};

const StoreCase kStoreCases[] = {
    {"ValuesRows", "INSERT INTO R (K, A, N) VALUES ('a', 2.675, 2.9), ('b', -2.675, -2.9)", false,
     "a=2.68/2 b=-2.68/-2"},
    {"ValuesTextsThatAreNumbers", "INSERT INTO R (K, A, N) VALUES ('a', '2.675', '7.9')", false, "a=2.68/7"},
    {"UpdateSet", "UPDATE R SET A = 10 / 3.0, N = 5.5", true, "r=3.33/5"},
    {"UpdateFromAJoin", "UPDATE R SET A = S.V * 2.5, N = S.V FROM R INNER JOIN S ON S.K = 'x'", true, "r=2.51/1"},
    {"SelectWithAliasesOrderedBySource", "INSERT INTO R (K, A, N) SELECT K, V AS A, W AS N FROM S ORDER BY V", false,
     "y=1.0/2 x=1.0/7"},
    {"UnionAllKeepsBoth",
     "INSERT INTO R (K, A) SELECT K, V FROM S WHERE K = 'x' UNION ALL SELECT K, V FROM S WHERE K = 'y'", false,
     "x=1.0/NULL y=1.0/NULL"},
    // Rows equal only once rounded stay two: the server compares them before it stores them.
    {"DistinctComparesBeforeRounding", "INSERT INTO R (A) SELECT DISTINCT V FROM S", false, "-=1.0/NULL -=1.0/NULL"},
    {"GroupByAnAliasGroupsTheValuesAsSelected",
     "INSERT INTO R (K, A) SELECT MIN(K), V AS A FROM S GROUP BY A ORDER BY 1", false, "x=1.0/NULL y=1.0/NULL"},
    {"OrderByPlaceOrdersTheValuesAsSelected", "INSERT INTO R (K, A) SELECT K, V FROM S ORDER BY 2", false,
     "y=1.0/NULL x=1.0/NULL"},
    {"UnionComparesBeforeRounding", "INSERT INTO R (K, A) SELECT 'u', V FROM S UNION SELECT 'u', V FROM S ORDER BY 1",
     false, "u=1.0/NULL u=1.0/NULL"},
};

class StoreCaseTest : public StoreRoundingTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoreCaseTest, StoresWhatTheServerKeeps) {
  const StoreCase& c = GetParam();
  if (c.withRow) conn_.ExecuteSql("INSERT INTO R (K, A, N) VALUES ('r', 0, 0)");
  conn_.ExecuteSql(c.sql);
  EXPECT_EQ(Stored(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, StoreCaseTest, ::testing::ValuesIn(kStoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreRoundingTest, AValueTheColumnCannotHoldIsRefusedNamingTheColumn) {
  try {
    conn_.ExecuteSql("INSERT INTO R (K, A) VALUES ('a', 'abc')");
    ADD_FAILURE() << "a text that is not a number was stored";
  } catch (const EDatabaseError& e) {
    EXPECT_THAT(e.what(), HasSubstr("Error converting data type varchar to numeric (column R.A"));
  }
  try {
    conn_.ExecuteSql("INSERT INTO R (K, A) VALUES ('b', 100000000000000)");
    ADD_FAILURE() << "too many whole digits were stored";
  } catch (const EDatabaseError& e) {
    EXPECT_THAT(e.what(), HasSubstr("Arithmetic overflow error"));
  }
  EXPECT_EQ(Stored(), "");
}

// A default is stored as the server stores it: in a work table of the
// session, in a table the session made, and in the next session.
TEST_F(StoreRoundingTest, ADefaultIsStoredRoundedInWorkTablesInTablesMadeAndInTheNextSession) {
  conn_.ExecuteSql("CREATE TABLE #D (K varchar(10), A numeric(16,2) DEFAULT 1.239)");
  conn_.ExecuteSql("INSERT INTO #D (K) VALUES ('w')");
  TKvADOQuery q;
  q.SetConnection(&conn_);
  q.SQL().SetText("SELECT A FROM #D");
  q.Open();
  EXPECT_EQ(q.FieldByName("A").AsString(), "1.24");
  q.Close();
  conn_.ExecuteSql("CREATE TABLE D (K varchar(10), A numeric(16,2) DEFAULT 1.239, N int DEFAULT 4)");
  conn_.ExecuteSql("INSERT INTO D (K) VALUES ('a')");
  conn_.Close();
  conn_.Open();
  conn_.ExecuteSql("INSERT INTO D (K) VALUES ('b')");
  RawSqlite raw(path_);
  EXPECT_EQ(raw.Scalar("SELECT group_concat(K || '=' || quote(A) || '/' || quote(N), ' ') FROM D"),
            "a=1.24/4 b=1.24/4");
}

// Triggers of the database's own (an audit, a lock) run for the session's
// statements: those it finds when it opens, and those another program makes
// while it is open.
TEST_F(StoreRoundingTest, ATriggerOfTheDatabasesOwnRunsWhenFoundAtOpenAndWhenMadeLater) {
  conn_.ExecuteSql("CREATE TABLE AUDITLOG (K varchar(10))");
  conn_.ExecuteSql("INSERT INTO R (K, A, N) VALUES ('r', 0, 0)");
  conn_.Close();
  {
    RawSqlite raw(path_);
    raw.Exec("CREATE TRIGGER R_AUDIT AFTER UPDATE ON R BEGIN INSERT INTO AUDITLOG (K) VALUES (NEW.K); END");
  }
  conn_.Open();
  conn_.ExecuteSql("UPDATE R SET A = 1.5");
  {
    RawSqlite raw(path_);
    EXPECT_EQ(raw.Scalar("SELECT group_concat(K) FROM AUDITLOG"), "r");
    raw.Exec("DROP TRIGGER R_AUDIT");
  }
  conn_.Close();
  conn_.Open();
  conn_.ExecuteSql("UPDATE R SET A = 2.005");  // no trigger of its own: the session rounds itself
  {
    RawSqlite raw(path_);
    raw.Exec("CREATE TRIGGER R_LOCK BEFORE UPDATE ON R BEGIN SELECT RAISE(ABORT, 'R is locked'); END");
  }
  conn_.StartTransaction();  // the trigger came before the transaction
  EXPECT_THROW(conn_.ExecuteSql("UPDATE R SET A = 3.005"), EDatabaseError);
  conn_.Rollback();
  EXPECT_EQ(Stored(), "r=2.01/0");
}

struct DefaultCase {
  const char* literal;
  SqlColumnType type;
  bool asStored;
};

TEST(StoreRoundingDefaultTest, ADefaultIsStoredAsWrittenOnlyWhenItIsAPlainNumberTheColumnHolds) {
  const SqlColumnType amount{SqlColumnType::Kind::Numeric, 16, 2};
  const SqlColumnType small{SqlColumnType::Kind::Numeric, 4, 2};
  const SqlColumnType whole{SqlColumnType::Kind::Integer, 0, 0};
  const SqlColumnType text{SqlColumnType::Kind::VarChar, 10, 0};
  const DefaultCase cases[] = {
      {"0", amount, true},      {"(0)", amount, true},  {"-0.50", amount, true}, {"NULL", amount, true},
      {"1.239", amount, false}, {"'1'", amount, false}, {"1e2", amount, false},  {"", amount, false},
      {"99.99", small, true},   {"100", small, false},  {"1", whole, true},      {"1.5", whole, false},
      {"1.0", whole, true},     {"'abc'", text, true},
  };
  for (const DefaultCase& c : cases) {
    EXPECT_EQ(IsDefaultAsStored(c.literal, c.type), c.asStored) << c.literal;
  }
}

}  // namespace
