// `companydb sql`: statements in the system's MS SQL text run through the
// plug-in's translator and backend, run as a user runs the command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CompanyDbProcess.h"
#include "ScratchDir.h"
#include "platform/KvADOConnection.h"
#include "platform/KvADOQuery.h"
#include "schema/CompanySchema.h"

using namespace mcost;

namespace fs = std::filesystem;

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each test starts from a database with two warehouses, W01 and W02, made through the library and
// not by the program, so that the sql command is the one part run as a process. Read looks at the
// result afterwards through a session of its own. The scratch folder is declared before the path
// because the path is built from it.
class CompanyDbSqlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateCompanyDatabase(path_);
    TKvADOConnection connection;
    connection.SetConnectionString(CompanyConnectionString(path_));
    connection.Open();
    connection.ExecuteSql("INSERT INTO CMSMC (MC001, MC002) VALUES ('W01', 'Main store')");
    connection.ExecuteSql("INSERT INTO CMSMC (MC001, MC002) VALUES ('W02', 'Yard')");
  }

  // A value as another session reads it.
  std::string Read(const std::string& sql) {
    // A new connection sees just what was committed, which is what the tests need to know about
    // the program's changes.
    TKvADOConnection connection;
    connection.SetConnectionString(CompanyConnectionString(path_));
    connection.Open();
    TKvADOQuery query;
    query.SetConnection(&connection);
    query.SQL().SetText(sql);
    query.Open();
    // Gives the first column of the first row. The "(no row)" text keeps an empty result apart
    // from a row that holds an empty value.
    return query.Eof() ? std::string("(no row)") : query.Fields(0).AsString();
  }

  ScratchDir scratch_{"cmd-sql"};
  std::string path_ = scratch_.File("company.db");
};

TEST_F(CompanyDbSqlTest, AQueryPrintsItsRowsAsATable) {
  // TOP and WITH (NOLOCK) are MS SQL forms, so a plain result shows that the statement was
  // translated before it ran.
  const CompanyDbRun run =
      RunCompanyDb({"sql", path_, "SELECT TOP 5 MC001, MC002 AS NAME FROM CMSMC WITH (NOLOCK) ORDER BY MC001"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Each column is as wide as its longest entry, 5 for "MC001" and 10 for "Main store", with two
  // spaces between. The last column has no trailing blanks.
  EXPECT_EQ(run.out,
            "MC001  NAME\n"
            "-----  ----------\n"
            "W01    Main store\n"
            "W02    Yard\n"
            "(2 rows)\n");
  EXPECT_EQ(run.err, "");
}

// A number is written as its decimal value, the shortest text that reads
// back as the stored number (not rounded to 15 digits); numbers align right.
TEST_F(CompanyDbSqlTest, NumbersAreWrittenAsTheirDecimalValue) {
  const CompanyDbRun run = RunCompanyDb({"sql", path_, "SELECT 1.0 / 3 AS Q, 12 AS N, NULL AS X"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The quotient has 16 digits after the point and so 18 characters, which sets the width of the
  // rule; rounding to 15 digits would make it one shorter. NULL is printed as a word and widens
  // its column to 4.
  EXPECT_EQ(run.out,
            "                 Q   N     X\n"
            "------------------  --  ----\n"
            "0.3333333333333333  12  NULL\n"
            "(1 row)\n");
}

TEST_F(CompanyDbSqlTest, StatementsFromStandardInputRunOnePerLineAndGoOnAfterAFailure) {
  const std::string input =
      "-- warehouses\n"
      "UPDATE CMSMC SET MC002 = 'Old yard' WHERE MC001 = 'W02'\n"
      "\n"
      "SELECT MC002 FROM NOSUCHTABLE\n"
      "SELECT @x\n"
      "DELETE FROM CMSMC WHERE MC001 = 'W01'\n"
      "SELECT COUNT(*) AS N FROM CMSMC\n";
  const CompanyDbRun run = RunCompanyDbWithInput({"sql", path_}, input);
  // A failure anywhere decides the exit code, though the last statement succeeds.
  EXPECT_EQ(run.exitCode, 1);
  // Standard output holds just the results of the three good statements. The final count is 1
  // because the DELETE after the failures did run and took W01.
  EXPECT_EQ(run.out,
            "(1 row affected)\n"
            "(1 row affected)\n"
            "N\n"
            "-\n"
            "1\n"
            "(1 row)\n");
  EXPECT_TRUE(Contains(run.err, "companydb: line 4: no such table: NOSUCHTABLE")) << run.err;
  EXPECT_TRUE(Contains(run.err, "Statement: SELECT MC002 FROM NOSUCHTABLE")) << run.err;
  // For the unknown variable the line number and the name @x are checked, not the wording.
  EXPECT_TRUE(Contains(run.err, "companydb: line 5: ")) << run.err;
  EXPECT_TRUE(Contains(run.err, "@x")) << run.err;
  // Each statement committed by itself.
  EXPECT_EQ(Read("SELECT MC002 FROM CMSMC WHERE MC001 = 'W02'"), "Old yard");
  // The change made after the failures was kept, just like the one made before them.
  EXPECT_EQ(Read("SELECT COUNT(*) FROM CMSMC WHERE MC001 = 'W01'"), "0");
}

// Statements run under the tables' rules: a number is stored rounded to its
// column's scale.
TEST_F(CompanyDbSqlTest, ChangesFollowTheTablesRules) {
  const CompanyDbRun run =
      RunCompanyDbWithInput({"sql", path_},
                            "INSERT INTO INVMB (MB001, MB064, MB065) VALUES ('A01', 1.23456789, 10.125)\n"
                            "SELECT MB064, MB065 FROM INVMB\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // MB064 keeps 6 decimals, so 1.23456789 becomes 1.234568; MB065 keeps 2, so 10.125 becomes
  // 10.13, the half going away from zero.
  EXPECT_TRUE(Contains(run.out, "1.234568  10.13\n")) << run.out;
}

TEST_F(CompanyDbSqlTest, AFileThatIsNoCompanyDatabaseIsRefusedUntouched) {
  // SQLite accepts a file of zero bytes as a new, empty database, so this refusal has to come from
  // a check of the program's own.
  const std::string other = scratch_.File("empty.db");
  { std::ofstream(other, std::ios::binary) << ""; }
  const CompanyDbRun run = RunCompanyDb({"sql", other, "SELECT 1 AS ONE"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Contains(run.err, "'" + other + "' is not a company database: the file is empty")) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(fs::file_size(other), 0u);
  // A "-wal" file would show that the database had been opened for writing in spite of the
  // refusal.
  EXPECT_FALSE(fs::exists(other + "-wal"));
}

TEST_F(CompanyDbSqlTest, UsageErrors) {
  // All of these are wrong command lines, so the loop expects exit code 2 and the usage text for
  // each.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"sql"}, "sql takes FILE and optionally one STATEMENT"},
      {{"sql", path_, "SELECT 1", "SELECT 2"}, "sql takes FILE and optionally one STATEMENT"},
      {{"sql", "--all", path_}, "unknown option '--all' for sql"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const CompanyDbRun run = RunCompanyDb(c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
    EXPECT_TRUE(Contains(run.err, "Usage:")) << run.err;
  }
  const CompanyDbRun missing = RunCompanyDb({"sql", scratch_.File("missing.db"), "SELECT 1"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(Contains(missing.err, "missing.db: no such database file")) << missing.err;
  // SQLite can create a missing file when it opens it, so a mistyped path must not leave an empty
  // database behind.
  EXPECT_FALSE(fs::exists(scratch_.File("missing.db")));
}

TEST(CompanyDbSqlHelpTest, TheHelpSaysWhatSqlDoesAfterAFailure) {
  const CompanyDbRun run = RunCompanyDb({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(Contains(run.out, "companydb sql FILE [STATEMENT]"));
  // This promise is the behaviour that the test with statements from standard input checks.
  EXPECT_TRUE(Contains(run.out, "the statements after it still run; the command then exits with 1"));
}

}  // namespace
