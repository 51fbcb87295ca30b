// TdmBatch: the row and unit transaction steps. Each runs its work between a
// start and a commit on dbBatch, rolls back on request or after an exception,
// and counts what happened for the run's commit summary. A commit is counted
// when it is durable: a commit inside an enclosing transaction is held for
// that transaction and counted when it commits.
#include <exception>
#include <string>

#include "framework/TdmBatch.h"

namespace {

constexpr const char* kCommitLine = "Commit !!";
constexpr const char* kRollbackLine = "RollBack !!";

}  // namespace

int TdmBatch::HeldCommits() const {
  int held = 0;
  for (const int n : heldCommits_) held += n;
  return held;
}

void TdmBatch::CountCommit() {
  const int open = dbBatch->TransactionLevel();
  if (open == 0) {
    ++CommitCount;
    AddLogLine(kCommitLine);
    return;
  }
  if (heldCommits_.size() <= static_cast<std::size_t>(open)) heldCommits_.resize(open + 1, 0);
  ++heldCommits_[open];
}

void TdmBatch::CommitTransactionLevel(int level) {
  if (level <= 0) return;
  try {
    while (dbBatch->TransactionLevel() > level) dbBatch->Rollback();
    if (dbBatch->TransactionLevel() < level) return;  // the work ended it already
    dbBatch->Commit();
  } catch (...) {
    RollbackTransactionFrom(level);
    throw;
  }
  const std::size_t at = static_cast<std::size_t>(level);
  const int held = at < heldCommits_.size() ? heldCommits_[at] : 0;
  if (at < heldCommits_.size()) heldCommits_.resize(at);
  if (held == 0) return;
  if (level == 1) {
    // Durable now: the database transaction has committed.
    CommitCount += held;
    for (int i = 0; i < held; ++i) AddLogLine(kCommitLine);
  } else {
    // The savepoint's work is now the enclosing level's.
    heldCommits_[at - 1] += held;
  }
}

void TdmBatch::RollbackTransactionFrom(int level) noexcept {
  // The work may have left inner levels open, or ended its own level
  // already: only the levels from ours upwards are rolled back, never an
  // enclosing transaction.
  while (dbBatch->TransactionLevel() >= level) {
    try {
      dbBatch->Rollback();
    } catch (const std::exception& e) {
      RollbackFailed = true;
      try {
        const std::string text = "RollBack of transaction level " + std::to_string(dbBatch->TransactionLevel()) +
                                 " failed, the level stays open and what runs after it is not kept: " + e.what();
        AddError(text);
        AddLogLine(text);
      } catch (...) {
        // Nothing more can be done about the report.
      }
      break;
    }
  }
  // What the rolled-back levels held is gone with them.
  const std::size_t from = static_cast<std::size_t>(level < 1 ? 1 : level);
  if (heldCommits_.size() > from) heldCommits_.resize(from);
  if (dbBatch->TransactionLevel() == 0) heldCommits_.clear();
}

void TdmBatch::RollbackLeftOpen() noexcept {
  const int open = dbBatch->TransactionLevel();
  if (open == 0) {
    heldCommits_.clear();
    return;
  }
  const int held = HeldCommits();
  RollbackTransactionFrom(1);
  heldCommits_.clear();
  try {
    std::string text = "The run ended with " + std::to_string(open) +
                       " transaction level(s) still open: rolled back, their work is not kept";
    if (held > 0) text += " (" + std::to_string(held) + " commit(s) inside them are lost)";
    AddError(text);
    AddLogLine(text);
  } catch (...) {
    // Nothing more can be done about the report.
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
    CommitTransactionLevel(level);
    if (CountCommits) CountCommit();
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
    CommitTransactionLevel(level);
    CountCommit();
    return true;
  } catch (const std::exception& e) {
    LastUnitError = e.what();
  } catch (...) {
    LastUnitError = "unknown exception";
  }
  RollbackAfterFailure(level, LastUnitError);
  return false;
}
