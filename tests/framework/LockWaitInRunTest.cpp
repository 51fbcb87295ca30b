// A batch run whose statement waits for the write lock another connection
// holds on the company database: the run's progress window says that it
// waits and what for, and clears it when the wait is over.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "framework/TdmBatch.h"
#include "platform/KvADOConnection.h"
#include "schema/CompanySchema.h"
#include "tests/framework/BatchTestSetup.h"
#include "tests/framework/TestBatch.h"

using namespace mcost;

namespace {

using std::chrono::milliseconds;

Variant RunParams() {
  return Variant::ArrayOf({"Q001", "C01", "U01", Variant::ArrayOf({"202401", "N", "LAST"}), "CO01", "lock"});
}

// The status events the window drew, in order.
std::vector<std::string> StatusEvents(const TRecordingProgressSink& sink) {
  std::vector<std::string> events;
  for (const TProgressEvent& event : sink.Events()) {
    if (event.kind == TProgressEvent::Kind::Status) events.push_back(event.status);
  }
  return events;
}

TEST(LockWaitInRun, TheProgressWindowShowsTheWaitAndClearsItWhenItIsOver) {
  const struct {
    const char* what;
    int holdMs;
    bool shown;
  } cases[] = {
      {"a lock let go at once", 100, false},
      {"a lock held for a while", 1500, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestInstallation install{"lockwait-run"};
    install.Db().Insert("ADMMF", {{"MF001", "U01"}, {"MF004", "G1"}});
    TTestBatch dm;
    dm.recordMode = false;
    std::string statusDuringRun = "(not asked)";
    dm.onBatchExecute = [&](TTestBatch& batch) {
      TKvADOConnection other;
      other.SetConnectionString(CompanyConnectionString(install.DbPath()));
      other.Open();
      other.StartTransaction();
      other.ExecuteSql("DELETE FROM MSGCHT");  // holds the write lock
      std::jthread release([&] {
        std::this_thread::sleep_for(milliseconds(c.holdMs));
        other.Rollback();
      });
      batch.dbBatch->ExecuteSql("DELETE FROM MSGCHT");  // waits for it
      release.join();
      statusDuringRun = batch.StatusForm->StatusText();
    };
    dm.RunBatch(RunParams());
    EXPECT_EQ(dm.calls.back(), "BatchEnd") << dm.Messages;
    EXPECT_EQ(statusDuringRun, "") << "the window's status is cleared once the statement has the lock";
    const std::vector<std::string> status = StatusEvents(dm.sink);
    if (!c.shown) {
      EXPECT_TRUE(status.empty()) << status.front();
      continue;
    }
    ASSERT_EQ(status.size(), 2u) << "the wait, then its end";
    EXPECT_NE(status[0].find("Waiting for the write lock of the company database '" + install.DbPath() + "'"),
              std::string::npos)
        << status[0];
    // The profile gives no command timeout: its default, and where to set it.
    EXPECT_NE(status[0].find("waiting up to 3000 s"), std::string::npos) << status[0];
    EXPECT_NE(status[0].find("MainCommandTimeOut"), std::string::npos) << status[0];
    EXPECT_EQ(status[1], "");
  }
}

// Without a progress window (before the run mode and after the run) a wait
// is told on standard error only, and nothing points at a freed window.
TEST(LockWaitInRun, AWaitWithoutAProgressWindowReachesNoWindow) {
  TestInstallation install{"lockwait-nowindow"};
  TdmBatch dm;
  dm.SetCompanyID("C01");
  ASSERT_TRUE(dm.dbBatch->Connected()) << dm.Messages;
  ASSERT_EQ(dm.StatusForm, nullptr);
  TKvADOConnection other;
  other.SetConnectionString(CompanyConnectionString(install.DbPath()));
  other.Open();
  other.StartTransaction();
  other.ExecuteSql("DELETE FROM MSGCHT");
  std::jthread release([&] {
    std::this_thread::sleep_for(milliseconds(1200));
    other.Rollback();
  });
  EXPECT_NO_THROW(dm.dbBatch->ExecuteSql("DELETE FROM MSGCHT"));
}

}  // namespace
