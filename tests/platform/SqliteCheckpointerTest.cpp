// The log of a writing session copied back into the database file beside
// the session: after a commit past the size, not before, and by the session
// itself when the copying connection cannot be had. Run on a database file
// in WAL mode; the database file's size shows whether the log's pages have
// been copied into it.
#include "platform/SqliteCheckpointer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "fixtures/TestPaths.h"

using namespace mcost;

namespace {

class SqliteCheckpointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = MakeTestDir("checkpointer") + "/log.db";
    ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &session_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    Exec("PRAGMA journal_mode = WAL; CREATE TABLE t (x BLOB)");
    // The table's page, copied back by the engine at once, before the test's
    // copying takes over.
    Exec("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  void TearDown() override { sqlite3_close_v2(session_); }

  void Exec(const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(session_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(session_);
  }
  // One commit of rows rows of 1,000 bytes each (a page holds four).
  void CommitRows(int rows) {
    Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) +
         ") INSERT INTO t SELECT randomblob(1000) FROM n");
  }
  std::uintmax_t FileSize() const { return std::filesystem::file_size(path_); }
  std::string Count() {
    sqlite3* reader = nullptr;
    sqlite3_open_v2(path_.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr);
    std::string count = "?";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(reader, "SELECT COUNT(*) FROM t", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      count = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(reader);
    return count;
  }
  // Waits up to 10 s for done.
  template <class Done>
  static bool Eventually(Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  std::string path_;
  sqlite3* session_ = nullptr;
};

// 300 rows, about 75 pages, in one commit past the size of 20: the thread
// copies them into the file, which grows; every row is read afterwards, and
// the session closes as always.
TEST_F(SqliteCheckpointerTest, ACommitPastTheSizeIsCopiedBackBesideTheSession) {
  SqliteCheckpointer copier(path_, 20);
  copier.Install(session_);
  const std::uintmax_t before = FileSize();
  CommitRows(300);
  ASSERT_TRUE(Eventually([&] { return copier.Copies() >= 1; })) << copier.Failed();
  EXPECT_EQ(copier.Failed(), "");
  EXPECT_GT(FileSize(), before + 250000);
  CommitRows(10);
  copier.Stop();
  EXPECT_EQ(Count(), "310");
}

// 6,000 rows, about 1,500 pages, past the engine's own size for its copy
// (1,000 pages) and below the one given: nothing is copied back, the rows
// stay in the log, and a reader sees them there.
TEST_F(SqliteCheckpointerTest, ACommitBelowTheSizeLeavesTheLogAsItIs) {
  SqliteCheckpointer copier(path_, 100000);
  copier.Install(session_);
  const std::uintmax_t before = FileSize();
  CommitRows(6000);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(copier.Copies(), 0);
  EXPECT_EQ(FileSize(), before);
  EXPECT_EQ(Count(), "6000");
}

// The copying connection cannot be opened (no such file): the reason is
// told, and from the next commit on the session copies the log back itself,
// within the commit.
TEST_F(SqliteCheckpointerTest, WithoutItsConnectionTheSessionCopiesTheLogBackItself) {
  SqliteCheckpointer copier(path_ + ".missing", 20);
  copier.Install(session_);
  const std::uintmax_t before = FileSize();
  CommitRows(300);
  ASSERT_TRUE(Eventually([&] { return !copier.Failed().empty(); }));
  EXPECT_NE(copier.Failed().find("could not be opened"), std::string::npos) << copier.Failed();
  EXPECT_EQ(FileSize(), before);
  CommitRows(1);
  EXPECT_GT(FileSize(), before + 250000);
  EXPECT_EQ(copier.Copies(), 0);
  copier.Stop();
  EXPECT_EQ(Count(), "301");
}

}  // namespace
