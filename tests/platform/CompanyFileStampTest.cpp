// A company database is known by its stamp. A file that is not one is
// refused, named with what it is, and left exactly as it was; a company
// database opened for reading only is never written.
#include "platform/CompanyFileStamp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "fixtures/TestPaths.h"
#include "platform/DatabaseError.h"
#include "platform/KvADOConnection.h"
#include "platform/KvADOQuery.h"
#include "tests/platform/EmbeddedDbTest.h"

using namespace mcost;

using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so the bytes are on disk before the caller ages or reads it. Binary mode keeps the length
// exact.
void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A SQLite file made outside the system (rollback journal, closed: no file
// beside it), with the given statements run on it.
void MakeSqliteFile(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT returns from this helper only, not from the test that called it, so the test
  // goes on with whatever file is there.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // On success the error pointer is still null, and sqlite3_free does nothing with null, so no
  // branch is needed.
  sqlite3_free(error);
  sqlite3_close(db);
}

// What a file is on disk: its bytes, its modification time and the files
// the engine would keep beside it.
struct FileState {
  std::string bytes;
  fs::file_time_type modified;
  bool companions = false;

  static FileState Of(const std::string& path) {
    // The initializer names two members, so companions keeps its default of false until the loop
    // finds a file beside this one.
    FileState state{ReadWholeFile(path), fs::last_write_time(path)};
    for (const char* suffix : {"-wal", "-shm", "-journal"}) state.companions |= fs::exists(path + suffix);
    return state;
  }
};

// An old modification time, so that any write would show in it.
void AgeFile(const std::string& path) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(48));
}

std::string PragmaOf(const std::string& path, const std::string& pragma) {
  // Reads the file through a separate RawSqlite session, so that the value checked does not come
  // from the connection class under test.
  RawSqlite raw(path);
  return raw.Scalar("PRAGMA " + pragma);
}

TEST(CompanyFileStampTest, AFileThatIsNoCompanyDatabaseIsRefusedAndLeftAsItWas) {
  const std::string dir = MakeTestDir("stamp-refused");
  const std::string stampedOther = std::to_string(static_cast<std::int32_t>(kCompanyDbApplicationId));
  const struct {
    const char* name;
    std::function<void(const std::string&)> make;
    std::string says;
  } cases[] = {
      {"empty.db", [](const std::string& p) { WriteFile(p, ""); }, "the file is empty"},
      {"short.db", [](const std::string& p) { WriteFile(p, "SQLite format 3"); },
       "the file is too short to be a database (15 bytes"},
      {"text.db", [](const std::string& p) { WriteFile(p, "plain text, some lines of it"); },
       "the file is not a database (it does not start with the database header)"},
      {"page.db", [](const std::string& p) { WriteFile(p, std::string(4096, 'x')); },
       "the file is not a database (it does not start with the database header)"},
      {"plain.db", [](const std::string& p) { MakeSqliteFile(p, "CREATE TABLE T (A INT)"); },
       "it is a database of another program: it carries no company database stamp"},
      {"other.db",
       [](const std::string& p) { MakeSqliteFile(p, "PRAGMA application_id = 305419896; CREATE TABLE T (A INT)"); },
       "it is a database of another program (application id 0x12345678)"},
      {"old.db",
       [&](const std::string& p) {
         // The right application id with an older schema version: the stamp itself matches, and
         // the version alone is the reason to refuse.
         MakeSqliteFile(
             p, "PRAGMA application_id = " + stampedOther + "; PRAGMA user_version = 1; CREATE TABLE T (A INT)");
       },
       "schema version 1, this system needs 2; make it anew with companydb create"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/" + c.name;
    c.make(path);
    // Ageing must come after the file is made and before its state is recorded. Otherwise a write
    // during the refused open could fall within the clock's resolution and leave the same time.
    AgeFile(path);
    const FileState before = FileState::Of(path);
    ASSERT_FALSE(before.companions);
    // This direct check also runs between the two recordings of the file's state, so the
    // comparison below covers it as well as the failed Open.
    EXPECT_EQ(CompanyFileProblem(path).empty(), false);

    TKvADOConnection conn;
    conn.SetConnectionString(SystemConnectionString(path));
    try {
      conn.Open();
      ADD_FAILURE() << "opened";
    } catch (const EDatabaseError& e) {
      EXPECT_THAT(e.what(), HasSubstr("'" + path + "' is not a company database: " + c.says));
    }
    EXPECT_FALSE(conn.Connected());
    const FileState after = FileState::Of(path);
    EXPECT_EQ(after.bytes, before.bytes);
    EXPECT_EQ(after.modified, before.modified);
    EXPECT_FALSE(after.companions);
  }
}

TEST(CompanyFileStampTest, ANewDatabaseCarriesTheStampAndOpens) {
  const std::string dir = MakeTestDir("stamp-new");
  const std::string path = dir + "/company.db";
  TKvADOConnection::CreateEmbeddedDatabase(path);
  EXPECT_EQ(CompanyFileProblem(path), "");
  EXPECT_EQ(PragmaOf(path, "application_id"), std::to_string(kCompanyDbApplicationId));
  EXPECT_EQ(PragmaOf(path, "user_version"), std::to_string(kCompanyDbSchemaVersion));
  // WAL mode is stored in the database file itself, so a session opened later still reports it.
  EXPECT_EQ(PragmaOf(path, "journal_mode"), "wal");
  TKvADOConnection conn;
  conn.SetConnectionString(SystemConnectionString(path));
  conn.Open();
  EXPECT_TRUE(conn.Connected());
}

TEST(CompanyFileStampTest, ReadOnlyModeNeverWritesTheFile) {
  const std::string dir = MakeTestDir("stamp-read-only");
  const std::string path = dir + "/company.db";
  TKvADOConnection::CreateEmbeddedDatabase(path);
  {
    // The inner scope ends the writing session before the file is aged and recorded. A log still
    // waiting to be copied into the database would otherwise change the bytes later and look like
    // a write by the reader.
    TKvADOConnection conn;
    conn.SetConnectionString(SystemConnectionString(path));
    conn.Open();
    conn.ExecuteSql("CREATE TABLE T (A varchar(4))");
    conn.ExecuteSql("INSERT INTO T (A) VALUES ('7')");
  }
  AgeFile(path);
  const FileState before = FileState::Of(path);

  TKvADOConnection conn;
  conn.SetConnectionString("Data Source=" + path + ";Mode=Read");
  conn.Open();
  TKvADOQuery q;
  q.SetConnection(&conn);
  q.SQL().SetText("SELECT A FROM T");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsString(), "7");
  q.Close();
  try {
    conn.ExecuteSql("INSERT INTO T (A) VALUES ('8')");
    ADD_FAILURE() << "wrote through a read-only session";
  } catch (const EDatabaseError& e) {
    EXPECT_THAT(e.EngineMessage(), HasSubstr("readonly"));
  }
  conn.Close();
  const FileState after = FileState::Of(path);
  // Bytes and time are compared but companions are not, because a reader of a WAL database can
  // need the -wal and -shm files beside it.
  EXPECT_EQ(after.bytes, before.bytes);
  EXPECT_EQ(after.modified, before.modified);
}

}  // namespace
