// The SQL functions as a loadable extension of the standard sqlite3 shell:
// without it a change of a number column fails (its rounding trigger needs
// the system's functions: nothing bypasses the rules); with `.load` it works
// and stores the value as the column's scale says.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScratchDir.h"
#include "fixtures/ProgramRun.h"
#include "platform/KvADOConnection.h"
#include "platform/KvADOQuery.h"
#include "schema/CompanySchema.h"

using namespace mcost;

namespace fs = std::filesystem;

namespace {

constexpr const char* kShell = "/usr/bin/sqlite3";

std::string ExtensionPath() {
#ifdef MCOST_SQL_EXTENSION_PATH
  return MCOST_SQL_EXTENSION_PATH;
#else
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "lib" / "mcostsql.so").string();
#endif
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class SqliteShellExtensionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kShell)) GTEST_SKIP() << kShell << " is not installed (Debian package sqlite3)";
    CreateCompanyDatabase(path_);
    TKvADOConnection connection;
    connection.SetConnectionString(CompanyConnectionString(path_));
    connection.Open();
    connection.ExecuteSql(
        "INSERT INTO INVLA (LA001, LA004, LA005, LA006, LA007, LA008, LA011, LA012, LA013) "
        "VALUES ('A01', '20261201', 1, 'R1', 'R2612-001', '0001', 5, 2, 10)");
  }

  // LA011 (6 decimals), LA012 (8) and LA013 (2) of the line, as the system reads them.
  std::string Numbers() {
    TKvADOConnection connection;
    connection.SetConnectionString(CompanyConnectionString(path_));
    connection.Open();
    TKvADOQuery query;
    query.SetConnection(&connection);
    query.SQL().SetText("SELECT LA011, LA012, LA013 FROM INVLA");
    query.Open();
    return query.Fields(0).AsString() + " " + query.Fields(1).AsString() + " " + query.Fields(2).AsString();
  }

  ScratchDir scratch_{"shell-extension"};
  std::string path_ = scratch_.File("company.db");
};

TEST_F(SqliteShellExtensionTest, ChangingANumberColumnNeedsTheExtension) {
  const std::string update = "UPDATE INVLA SET LA011 = 1.23456789, LA012 = 0.123456785, LA013 = 10.125;";

  const ProgramRun bare = RunProgram(kShell, {path_, update});
  EXPECT_NE(bare.exitCode, 0);
  EXPECT_TRUE(Contains(bare.err, "no such function: STORE_ROUND")) << bare.err;
  EXPECT_EQ(Numbers(), "5 2 10");

  const ProgramRun loaded = RunProgram(kShell, {path_, ".load " + ExtensionPath(), update});
  ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
  EXPECT_EQ(loaded.err, "");
  EXPECT_EQ(Numbers(), "1.234568 0.12345679 10.13");
  // The shell left the file a company database that the system opens.
  EXPECT_FALSE(fs::exists(path_ + "-wal"));
}

TEST_F(SqliteShellExtensionTest, ABadValueIsRefusedInTheShellToo) {
  const ProgramRun run = RunProgram(kShell, {path_, ".load " + ExtensionPath(), "UPDATE INVLA SET LA013 = 'abc';"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_TRUE(Contains(run.err, "INVLA.LA013")) << run.err;
  EXPECT_EQ(Numbers(), "5 2 10");
}

}  // namespace
