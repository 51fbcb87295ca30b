// A company database made by the schema carries this system's stamp and
// schema version; one of an older version is refused by the command,
// which names the file and what to do, and leaves it as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "CompanyDbProcess.h"
#include "ScratchDir.h"
#include "fixtures/TestPaths.h"
#include "platform/CompanyFileStamp.h"
#include "schema/CompanySchema.h"

using namespace mcost;

namespace fs = std::filesystem;

namespace {

// Runs SQLite text on the file outside the system; the first column of the
// last row, as text.
std::string RawSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  std::string value;
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(stmt, 0);
    value = text ? reinterpret_cast<const char*>(text) : "";
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return value;
}

TEST(CompanyDatabaseStampTest, ADatabaseOfTheSchemaCarriesTheStamp) {
  const ScratchDir scratch("schema-stamp");
  const std::string path = scratch.File("company.db");
  CreateCompanyDatabase(path);
  EXPECT_EQ(RawSql(path, "PRAGMA application_id"), std::to_string(kCompanyDbApplicationId));
  EXPECT_EQ(RawSql(path, "PRAGMA user_version"), std::to_string(kCompanyDbSchemaVersion));
  EXPECT_EQ(CompanyFileProblem(path), "");
}

TEST(CompanyDatabaseStampTest, ADatabaseOfAnOlderVersionIsRefusedUnchanged) {
  const ScratchDir scratch("schema-stamp-old");
  const std::string path = scratch.File("company.db");
  CreateCompanyDatabase(path);
  RawSql(path, "PRAGMA user_version = " + std::to_string(kCompanyDbSchemaVersion - 1));
  ASSERT_FALSE(fs::exists(path + "-wal"));
  const std::string bytes = ReadWholeFile(path);
  for (const char* command : {"show", "settings", "sql"}) {
    SCOPED_TRACE(command);
    const CompanyDbRun run = RunCompanyDb({command, path});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("'" + path + "' is not a company database: schema version " +
                           std::to_string(kCompanyDbSchemaVersion - 1) + ", this system needs " +
                           std::to_string(kCompanyDbSchemaVersion) + "; make it anew with companydb create"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadWholeFile(path), bytes);
    EXPECT_FALSE(fs::exists(path + "-wal"));
    EXPECT_FALSE(fs::exists(path + "-shm"));
  }
}

}  // namespace
