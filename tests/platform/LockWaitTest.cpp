// Waiting for the database file's write lock: two sessions on one file, one
// holding BEGIN IMMEDIATE. A long wait is told once on standard error; a
// statement that gives up says which lock, how long it waited and which
// setting sets the wait.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/DatabaseError.h"
#include "platform/SqliteBusyWait.h"
#include "tests/platform/EmbeddedDbTest.h"

using namespace mcost;

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Standard error, file descriptor 2, goes to a file while this lives.
class CapturedStderr {
 public:
  explicit CapturedStderr(const std::string& path) : path_(path) {
    std::fflush(stderr);
    saved_ = ::dup(2);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::dup2(fd, 2);
    ::close(fd);
  }
  ~CapturedStderr() { Restore(); }
  CapturedStderr(const CapturedStderr&) = delete;
  CapturedStderr& operator=(const CapturedStderr&) = delete;

  // Ends the capture and gives what was written.
  std::string Text() {
    Restore();
    std::ifstream in(path_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string path_;
  int saved_ = -1;

  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
};

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class LockWaitTest : public EmbeddedDbTest {
 protected:
  // Reopens the connection with a lock wait of `seconds` and makes a table.
  void WaitUpTo(int seconds) {
    conn_.Close();
    conn_.SetConnectionString(SystemConnectionString(path_, "pw", seconds));
    conn_.Open();
    conn_.ExecuteSql("CREATE TABLE T (A varchar(10))");
  }
};

// How a statement fares against a lock held for a while: it waits, takes
// the lock when it is let go, and tells a wait of more than a second once.
TEST_F(LockWaitTest, AStatementWaitsForTheLockAndTellsALongWaitOnce) {
  const struct {
    int holdMs;
    bool told;
  } cases[] = {
      {200, false},
      {1600, true},
  };
  WaitUpTo(10);
  int value = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holdMs);
    RawSqlite other(path_);
    other.Exec("BEGIN IMMEDIATE");
    std::jthread release([&] {
      std::this_thread::sleep_for(milliseconds(c.holdMs));
      other.Exec("ROLLBACK");
    });
    CapturedStderr err(dir_ + "/stderr.txt");
    const auto start = Clock::now();
    EXPECT_EQ(conn_.ExecuteSql("INSERT INTO T (A) VALUES ('" + std::to_string(++value) + "')"), 1);
    const auto waited = Clock::now() - start;
    release.join();
    const std::string told = err.Text();
    EXPECT_GE(waited, milliseconds(c.holdMs - 50));
    EXPECT_LT(waited, milliseconds(c.holdMs + 1500));
    if (c.told) {
      EXPECT_EQ(Count(told, "Waiting for the write lock"), 1u) << told;
      EXPECT_THAT(told, HasSubstr("'" + path_ + "'"));
      EXPECT_THAT(told, HasSubstr("held by another process or connection"));
      EXPECT_THAT(told, HasSubstr("waiting up to 10 s"));
      EXPECT_THAT(told, HasSubstr("MainCommandTimeOut in [DBE Setting] of the server profile"));
    } else {
      EXPECT_EQ(told, "");
    }
  }
  RawSqlite raw(path_);
  EXPECT_EQ(raw.Scalar("SELECT COUNT(*) FROM T"), "2");
}

TEST_F(LockWaitTest, AStatementThatGivesUpNamesTheLockTheWaitAndTheSetting) {
  WaitUpTo(2);
  RawSqlite other(path_);
  other.Exec("BEGIN IMMEDIATE");
  const struct {
    const char* what;
    std::function<void()> run;
    std::string statement;
  } cases[] = {
      {"a statement", [&] { conn_.ExecuteSql("INSERT INTO T (A) VALUES ('x')"); }, "INSERT INTO T (A) VALUES ('x')"},
      {"a transaction", [&] { conn_.StartTransaction(); }, "BEGIN IMMEDIATE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CapturedStderr err(dir_ + "/stderr.txt");
    const auto start = Clock::now();
    try {
      c.run();
      ADD_FAILURE() << "went past another session's lock";
    } catch (const EDatabaseError& e) {
      const std::string message = e.EngineMessage();
      EXPECT_THAT(message, HasSubstr("The company database '" + path_ + "' is locked"));
      EXPECT_THAT(message, HasSubstr("its write lock is held by another process or connection"));
      EXPECT_THAT(message, HasSubstr("gave up after waiting 2 s"));
      EXPECT_THAT(message, HasSubstr("MainCommandTimeOut in [DBE Setting] of the server profile TressimerS.ini"));
      EXPECT_THAT(message, HasSubstr("raise it"));
      EXPECT_EQ(e.Statement(), c.statement);
    }
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, milliseconds(1950));
    EXPECT_LT(waited, milliseconds(4000));
    const std::string told = err.Text();
    EXPECT_EQ(Count(told, "Waiting for the write lock"), 1u) << told;
    EXPECT_THAT(told, HasSubstr("waiting up to 2 s"));
  }
  EXPECT_FALSE(conn_.InTransaction());
  other.Exec("ROLLBACK");
  EXPECT_EQ(conn_.ExecuteSql("INSERT INTO T (A) VALUES ('x')"), 1);
}

// Without a Command Timeout the wait is 30 s; the message says where the
// batch's wait comes from all the same.
TEST_F(LockWaitTest, WithoutACommandTimeoutTheDefaultWaitIsNamed) {
  conn_.Close();
  conn_.SetConnectionString("Data Source=" + path_);
  conn_.Open();
  conn_.ExecuteSql("CREATE TABLE T (A varchar(10))");
  RawSqlite other(path_);
  other.Exec("BEGIN IMMEDIATE");
  std::jthread release([&] {
    std::this_thread::sleep_for(milliseconds(1300));
    other.Exec("ROLLBACK");
  });
  CapturedStderr err(dir_ + "/stderr.txt");
  EXPECT_EQ(conn_.ExecuteSql("INSERT INTO T (A) VALUES ('x')"), 1);
  release.join();
  const std::string told = err.Text();
  EXPECT_THAT(told, HasSubstr("waiting up to 30 s"));
  EXPECT_THAT(told, HasSubstr("30 when not given, as here"));
  EXPECT_THAT(told, HasSubstr("MainCommandTimeOut"));
}

// Two connections on one file: the one that waits long for the other's
// write lock hands the wait to its notice (what for, how long at most) and
// clears it when the wait is over, whether it got the lock or gave up.
TEST_F(LockWaitTest, ALongWaitIsHandedToTheNoticeAndClearedWhenItIsOver) {
  const struct {
    const char* what;
    int limitS;
    int holdMs;
    bool gets;     // the statement gets the lock
    bool noticed;  // the wait reaches the notice
  } cases[] = {
      {"a short wait", 10, 200, true, false},
      {"a long wait that gets the lock", 10, 1500, true, true},
      {"a wait that gives up", 2, 3500, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WaitUpTo(c.limitS);
    std::vector<std::string> notices;
    // Set after the session opened: it reaches that session's waits.
    conn_.SetLockWaitNotice([&](const std::string& text) { notices.push_back(text); });

    TKvADOConnection other;
    other.SetConnectionString(SystemConnectionString(path_));
    other.Open();
    other.StartTransaction();
    other.ExecuteSql("INSERT INTO T (A) VALUES ('held')");
    std::jthread release([&] {
      std::this_thread::sleep_for(milliseconds(c.holdMs));
      other.Rollback();
    });
    CapturedStderr err(dir_ + "/stderr.txt");
    bool got = true;
    try {
      conn_.ExecuteSql("INSERT INTO T (A) VALUES ('x')");
    } catch (const EDatabaseError&) {
      got = false;
    }
    EXPECT_EQ(got, c.gets);
    if (!got) {
      // Given up: nothing more is told when the statement is not run again.
      EXPECT_EQ(notices.size(), 2u);
    }
    release.join();
    err.Text();
    conn_.SetLockWaitNotice(nullptr);
    if (!c.noticed) {
      EXPECT_TRUE(notices.empty()) << notices.front();
      conn_.ExecuteSql("DROP TABLE T");
      continue;
    }
    ASSERT_EQ(notices.size(), 2u) << "the wait, then its end";
    EXPECT_THAT(notices[0], HasSubstr("Waiting for the write lock of the company database '" + path_ + "'"));
    EXPECT_THAT(notices[0], HasSubstr("waiting up to " + std::to_string(c.limitS) + " s"));
    EXPECT_THAT(notices[0], HasSubstr("MainCommandTimeOut"));
    EXPECT_EQ(notices[0].find('\n'), std::string::npos);
    EXPECT_EQ(notices[1], "") << "cleared when the wait is over";
    conn_.ExecuteSql("DROP TABLE T");
  }
}

TEST_F(LockWaitTest, AClearedNoticeIsToldNothing) {
  WaitUpTo(10);
  int told = 0;
  conn_.SetLockWaitNotice([&](const std::string&) { ++told; });
  conn_.SetLockWaitNotice(nullptr);
  RawSqlite other(path_);
  other.Exec("BEGIN IMMEDIATE");
  std::jthread release([&] {
    std::this_thread::sleep_for(milliseconds(1300));
    other.Exec("ROLLBACK");
  });
  CapturedStderr err(dir_ + "/stderr.txt");
  EXPECT_EQ(conn_.ExecuteSql("INSERT INTO T (A) VALUES ('x')"), 1);
  release.join();
  EXPECT_THAT(err.Text(), HasSubstr("Waiting for the write lock")) << "standard error is told all the same";
  EXPECT_EQ(told, 0);
}

TEST(DescribeWaitTest, DurationsAsAUserReadsThem) {
  const struct {
    long long ms;
    const char* text;
  } cases[] = {{0, "0 ms"}, {250, "250 ms"}, {1000, "1 s"}, {1500, "1.5 s"}, {2049, "2 s"}, {30000, "30 s"}};
  for (const auto& c : cases) EXPECT_EQ(DescribeWait(c.ms), c.text) << c.ms;
}

}  // namespace
