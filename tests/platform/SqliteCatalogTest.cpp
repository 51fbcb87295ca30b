// The catalog of a SQLite connection: declared types read from the live
// schema (tables as the translator writes them), temporary tables found as
// statements find them, answers kept until the schema changes.
#include "platform/SqliteCatalog.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

using namespace mcost;

namespace {

using Kind = SqlColumnType::Kind;

sqlite3* OpenMemoryDb() {
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) ADD_FAILURE() << "cannot open :memory:";
  return db;
}

class SqliteCatalogTest : public ::testing::Test {
 protected:
  ~SqliteCatalogTest() override {
    catalog_.Close();
    sqlite3_close(db_);
  }
  void Exec(const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << error;
  }

  sqlite3* db_ = OpenMemoryDb();
  SqliteCatalog catalog_{db_};
};

TEST_F(SqliteCatalogTest, ColumnsHaveTheTypesTheirTablesDeclare) {
  Exec(
      "CREATE TABLE INVXX (C CHAR(8) COLLATE RTRIM, V VARCHAR(20) COLLATE RTRIM, M TEXT COLLATE RTRIM, "
      "Q REAL_NUMERIC(16,6), A REAL_NUMERIC(16,2), I INTEGER, F REAL, D DATETIME_TEXT)");
  const struct {
    const char* column;
    Kind kind;
    int length;
    int scale;
  } cases[] = {
      {"C", Kind::Char, 8, 0},     {"V", Kind::VarChar, 20, 0}, {"M", Kind::VarChar, 0, 0}, {"Q", Kind::Numeric, 16, 6},
      {"A", Kind::Numeric, 16, 2}, {"I", Kind::Integer, 0, 0},  {"F", Kind::Float, 0, 0},   {"D", Kind::DateTime, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    const auto type = catalog_.Column("invxx", c.column);  // names ignore letter case
    ASSERT_TRUE(type.has_value());
    EXPECT_EQ(type->kind, c.kind);
    EXPECT_EQ(type->length, c.length);
    if (c.kind == Kind::Numeric) {
      EXPECT_EQ(type->scale, c.scale);
    }
  }
  EXPECT_TRUE(catalog_.HasTable("InvXX"));
  EXPECT_FALSE(catalog_.Column("INVXX", "NOSUCH").has_value());
  EXPECT_FALSE(catalog_.HasTable("INVYY"));
  EXPECT_FALSE(catalog_.Column("INVYY", "C").has_value());
}

// The translator writes #T / ##T as quoted names in the temp schema; an
// unqualified name finds a temporary table before a table of the database.
TEST_F(SqliteCatalogTest, TemporaryTablesAreFoundAsStatementsFindThem) {
  Exec("CREATE TABLE W (C CHAR(2) COLLATE RTRIM)");
  Exec("CREATE TEMP TABLE \"#W\" (C CHAR(5) COLLATE RTRIM)");
  Exec("CREATE TEMP TABLE \"##TMPFI\" (FI001 CHAR(20) COLLATE RTRIM)");
  Exec("CREATE TEMP TABLE W (C CHAR(9) COLLATE RTRIM)");
  EXPECT_EQ(catalog_.Column("#W", "C")->length, 5);
  EXPECT_EQ(catalog_.Column("##tmpfi", "fi001")->length, 20);
  EXPECT_EQ(catalog_.Column("W", "C")->length, 9);
  EXPECT_FALSE(catalog_.HasTable("#TMPFI"));
}

TEST_F(SqliteCatalogTest, AnswersAreKeptUntilInvalidated) {
  EXPECT_FALSE(catalog_.HasTable("#W"));
  Exec("CREATE TEMP TABLE \"#W\" (C CHAR(5) COLLATE RTRIM)");
  EXPECT_FALSE(catalog_.HasTable("#W"));  // the answer read before
  const auto before = catalog_.Generation();
  catalog_.Invalidate();
  EXPECT_EQ(catalog_.Generation(), before + 1);
  EXPECT_EQ(catalog_.Column("#W", "C")->length, 5);
  Exec("DROP TABLE \"#W\"");
  Exec("CREATE TEMP TABLE \"#W\" (C CHAR(3) COLLATE RTRIM)");
  EXPECT_EQ(catalog_.Column("#W", "C")->length, 5);
  catalog_.Invalidate();
  EXPECT_EQ(catalog_.Column("#W", "C")->length, 3);
}

// The answers a translation used tell whether it must be made again.
TEST_F(SqliteCatalogTest, RecordedAnswersNoLongerHoldWhenATableChanges) {
  Exec("CREATE TABLE T (C CHAR(4) COLLATE RTRIM)");
  RecordingCatalog recording(catalog_);
  EXPECT_TRUE(recording.HasTable("T"));
  EXPECT_EQ(recording.Column("T", "C")->length, 4);
  EXPECT_FALSE(recording.SawUnknownTable());
  EXPECT_FALSE(recording.Column("T", "X").has_value());  // an unknown column of a known table
  EXPECT_FALSE(recording.SawUnknownTable());
  EXPECT_FALSE(recording.Column("#LATER", "A").has_value());
  EXPECT_TRUE(recording.SawUnknownTable());
  const std::vector<CatalogAnswer> answers = recording.TakeAnswers();
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_TRUE(AnswersStillHold(catalog_, answers));

  const struct {
    const char* change;
    bool hold;
  } changes[] = {
      {"CREATE INDEX T_C ON T (C)", true},
      {"ALTER TABLE T ADD COLUMN Y INTEGER", true},
      {"CREATE TEMP TABLE \"#LATER\" (A CHAR(2) COLLATE RTRIM)", false},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    Exec(c.change);
    catalog_.Invalidate();
    EXPECT_EQ(AnswersStillHold(catalog_, answers), c.hold);
  }
  Exec("DROP TABLE \"#LATER\"");
  Exec("DROP TABLE T");
  Exec("CREATE TABLE T (C CHAR(6) COLLATE RTRIM)");
  catalog_.Invalidate();
  EXPECT_FALSE(AnswersStillHold(catalog_, answers));
}

}  // namespace
