// The backend's catalog follows the session's schema, and a statement is
// translated with the column types of the tables it names, even when it was
// made ready before its work table existed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/DatabaseError.h"
#include "platform/SqliteBackend.h"
#include "tests/platform/EmbeddedDbTest.h"

using namespace mcost;

using ::testing::HasSubstr;

namespace {

using Kind = SqlColumnType::Kind;

class BackendCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = MakeTestDir("backend-catalog") + "/company.db";
    SqliteBackend::CreateDatabaseFile(path_);
    backend_ = std::make_unique<SqliteBackend>(path_, SqliteBackend::Options{});
  }

  std::string path_;
  std::unique_ptr<SqliteBackend> backend_;
};

TEST_F(BackendCatalogTest, TheCatalogFollowsTheSessionsTablesAndRollbacks) {
  const SqlCatalog& catalog = backend_->Catalog();
  EXPECT_FALSE(catalog.HasTable("#W"));
  backend_->ExecuteText("CREATE TABLE #W (C CHAR(6), V VARCHAR(30), N NUMERIC(16,2), I INT)");
  const struct {
    const char* column;
    Kind kind;
    int length;
  } cases[] = {{"C", Kind::Char, 6}, {"V", Kind::VarChar, 30}, {"N", Kind::Numeric, 16}, {"I", Kind::Integer, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    const auto type = catalog.Column("#w", c.column);
    ASSERT_TRUE(type.has_value());
    EXPECT_EQ(type->kind, c.kind);
    EXPECT_EQ(type->length, c.length);
  }
  EXPECT_EQ(catalog.Column("#W", "N")->scale, 2);

  backend_->ExecuteText("DROP TABLE #W");
  EXPECT_FALSE(catalog.HasTable("#W"));

  // A table made inside a transaction that is rolled back is gone again,
  // and so is one made inside a savepoint rolled back.
  backend_->BeginTransaction();
  backend_->ExecuteText("CREATE TABLE ##KEPT (C CHAR(2))");
  backend_->BeginSavepoint(2);
  backend_->ExecuteText("CREATE TABLE ##UNDONE (C CHAR(2))");
  EXPECT_TRUE(catalog.HasTable("##UNDONE"));
  backend_->RollbackToSavepoint(2);
  EXPECT_FALSE(catalog.HasTable("##UNDONE"));
  EXPECT_TRUE(catalog.HasTable("##KEPT"));
  backend_->RollbackTransaction();
  EXPECT_FALSE(catalog.HasTable("##KEPT"));
}

// The costing makes some statements ready before their work tables exist:
// they still see the CHAR(n) columns padded once the table is there, and a
// table made anew with other lengths is seen with those.
TEST_F(BackendCatalogTest, AStatementMadeReadyBeforeItsTableUsesTheTablesColumnTypes) {
  auto statement = backend_->Prepare("SELECT CONCAT(C, '|') AS V FROM #W");
  const struct {
    const char* create;
    const char* expected;
  } cases[] = {
      {"CREATE TABLE #W (C CHAR(6))", "ab    |"},
      {"CREATE TABLE #W (C CHAR(3))", "ab |"},
      {"CREATE TABLE #W (C VARCHAR(6))", "ab|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.create);
    backend_->ExecuteText(c.create);
    backend_->ExecuteText("INSERT INTO #W (C) VALUES ('ab')");
    DbResultSet rows;
    backend_->Execute(*statement, {}, &rows);
    ASSERT_EQ(rows.RowCount(), 1u);
    EXPECT_EQ(rows.At(0, 0).AsString(), c.expected);
    backend_->ExecuteText("DROP TABLE #W");
  }
}

// One text that makes a work table and then uses it: the statements after
// the CREATE are read with the new table's columns.
TEST_F(BackendCatalogTest, AStatementAfterTheCreateOfItsTableInOneTextSeesItsColumns) {
  auto statement = backend_->Prepare(
      "CREATE TABLE #M (C CHAR(4)); INSERT INTO #M (C) VALUES ('a'); SELECT CONCAT(C, '|') AS V FROM #M");
  DbResultSet rows;
  backend_->Execute(*statement, {}, &rows);
  ASSERT_EQ(rows.RowCount(), 1u);
  EXPECT_EQ(rows.At(0, 0).AsString(), "a   |");
}

// A construct refused whatever the tables are is refused when the
// statement is made ready, whether its table exists yet or not; the
// parameters of a statement made ready are those of its text.
TEST_F(BackendCatalogTest, PrepareRaisesForAConstructRefusedWhateverTheTables) {
  backend_->ExecuteText("CREATE TABLE T (A INT)");
  for (const char* text : {"SELECT A FROM T WHERE @x = 1", "SELECT A FROM #NOTYET WHERE @x = 1"}) {
    SCOPED_TRACE(text);
    try {
      backend_->Prepare(text);
      ADD_FAILURE() << "made ready";
    } catch (const EUnsupportedSql& e) {
      EXPECT_THAT(e.EngineMessage(), HasSubstr("@x"));
      EXPECT_EQ(e.Statement(), text);
    }
  }
  // Made ready before its table exists; run while it still does not, it
  // fails in the engine, never silently.
  auto statement = backend_->Prepare("SELECT CONCAT(C, '|') FROM #LATER WHERE C = :CODE OR C = :code2 OR C = :Code");
  EXPECT_EQ(statement->ParamNames(), (std::vector<std::string>{"CODE", "code2"}));
  const Variant code("a");
  const Variant* values[] = {&code, &code};
  DbResultSet rows;
  try {
    backend_->Execute(*statement, values, &rows);
    ADD_FAILURE() << "ran without its table";
  } catch (const EDatabaseError& e) {
    EXPECT_THAT(e.EngineMessage(), HasSubstr("#LATER"));
  }
  backend_->ExecuteText("CREATE TABLE #LATER (C CHAR(2))");
  backend_->ExecuteText("INSERT INTO #LATER (C) VALUES ('a')");
  backend_->Execute(*statement, values, &rows);
  ASSERT_EQ(rows.RowCount(), 1u);
  EXPECT_EQ(rows.At(0, 0).AsString(), "a |");
}

}  // namespace
