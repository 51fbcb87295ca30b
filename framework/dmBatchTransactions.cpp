// TdmBatch: the row and unit transaction steps. Each runs its work between a
// start and a commit on dbBatch, rolls back on request or after an exception,
// and counts what happened for the run's commit summary.
#include <exception>
#include <string>

#include "framework/TdmBatch.h"

namespace {

constexpr const char* kCommitLine = "Commit !!";
constexpr const char* kRollbackLine = "RollBack !!";

}  // namespace

void TdmBatch::RollbackTransactionFrom(int level) noexcept {
  // The work may have left inner levels open, or ended its own level
  // already: only the levels from ours upwards are rolled back, never an
  // enclosing transaction.
  while (dbBatch->TransactionLevel() >= level) {
    try {
      dbBatch->Rollback();
    } catch (const std::exception& e) {
      try {
        AddLogLine(std::string("RollBack failed: ") + e.what());
      } catch (...) {
        // Nothing more can be done about the log.
      }
      return;
    }
  }
}

void TdmBatch::RollbackAfterFailure(int level, const std::string& message) noexcept {
  RollbackTransactionFrom(level);
  ++RollbackCount;
  // The rollback request was for the transaction just rolled back.
  RollbackRequested = false;
  try {
    AddLogLine(kRollbackLine);
    AddLogLine(message);
  } catch (...) {
    // Nothing more can be done about the log.
  }
}

void TdmBatch::ProcessRecordInTransaction() {
  const int level = dbBatch->StartTransaction();
  try {
    ProcessRecord();
    if (RollbackRequested) {
      RollbackTransactionFrom(level);
      RollbackRequested = false;
      return;
    }
    dbBatch->Commit();
    if (CountCommits) {
      ++CommitCount;
      AddLogLine(kCommitLine);
    }
  } catch (const std::exception& e) {
    RollbackAfterFailure(level, e.what());
  } catch (...) {
    RollbackAfterFailure(level, "unknown exception");
  }
}

bool TdmBatch::ExecuteUnitInTransaction() {
  LastUnitError.clear();
  const int level = dbBatch->StartTransaction();
  try {
    ExecuteUnit();
    if (RollbackRequested) {
      RollbackTransactionFrom(level);
      RollbackRequested = false;
      return true;
    }
    dbBatch->Commit();
    ++CommitCount;
    AddLogLine(kCommitLine);
    return true;
  } catch (const std::exception& e) {
    LastUnitError = e.what();
  } catch (...) {
    LastUnitError = "unknown exception";
  }
  RollbackAfterFailure(level, LastUnitError);
  return false;
}
