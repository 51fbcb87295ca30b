// TdmBatch: the row and unit transaction steps. Each runs its work between a
// start and a commit on dbBatch, rolls back on request or after an exception,
// and counts what happened for the run's commit summary. A commit is counted
// when it is durable: a commit inside an enclosing transaction is held for
// that transaction and counted when it commits. Every level is a
// TransactionScope with the framework's report (TransactionBook), which does
// that counting and reports a failed rollback.
#include <exception>
#include <string>
#include <vector>

#include "framework/TdmBatch.h"

namespace mcost::inline framework {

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
  TransactionScope(*dbBatch, TransactionScope::Adopt{level}, &transactionBook_).Commit();
}

void TdmBatch::RollbackTransactionFrom(int level) noexcept {
  // The work may have left inner levels open, or ended its own level
  // already: only the levels from ours upwards are rolled back, never an
  // enclosing transaction.
  TransactionScope::RollbackFrom(*dbBatch, level, &transactionBook_);
}

void TdmBatch::TransactionBook::RollbackFailed(int level, const std::exception& error) noexcept {
  dm_.RollbackFailed = true;
  try {
    const std::string text = "RollBack of transaction level " + std::to_string(level) +
                             " failed, the level stays open and what runs after it is not kept: " + error.what();
    dm_.AddError(text);
    dm_.AddLogLine(text);
  } catch (...) {
    // Nothing more can be done about the report.
  }
}

void TdmBatch::TransactionBook::RolledBack(int level) noexcept {
  // What the rolled-back levels held is gone with them.
  std::vector<int>& held = dm_.heldCommits_;
  const std::size_t from = static_cast<std::size_t>(level < 1 ? 1 : level);
  if (held.size() > from) held.resize(from);
  if (dm_.dbBatch->TransactionLevel() == 0) held.clear();
}

void TdmBatch::TransactionBook::Committed(int level) {
  std::vector<int>& heldCommits = dm_.heldCommits_;
  const std::size_t at = static_cast<std::size_t>(level);
  const int held = at < heldCommits.size() ? heldCommits[at] : 0;
  if (at < heldCommits.size()) heldCommits.resize(at);
  if (held == 0) return;
  if (level == 1) {
    // Durable now: the database transaction has committed.
    dm_.CommitCount += held;
    for (int i = 0; i < held; ++i) dm_.AddLogLine(kCommitLine);
  } else {
    // The savepoint's work is now the enclosing level's.
    heldCommits[at - 1] += held;
  }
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

void TdmBatch::RollbackAfterFailure(TransactionScope& step, const std::string& message) noexcept {
  step.Rollback();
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
  TransactionScope row(*dbBatch, &transactionBook_);
  try {
    ProcessRecord();
    if (RollbackRequested) {
      row.Rollback();
      RollbackRequested = false;
      return;
    }
    row.Commit();
    if (CountCommits) CountCommit();
  } catch (const std::exception& e) {
    RollbackAfterFailure(row, e.what());
  } catch (...) {
    RollbackAfterFailure(row, "unknown exception");
  }
}

bool TdmBatch::ExecuteUnitInTransaction() {
  LastUnitError.clear();
  TransactionScope unit(*dbBatch, &transactionBook_);
  try {
    ExecuteUnit();
    if (RollbackRequested) {
      unit.Rollback();
      RollbackRequested = false;
      return true;
    }
    unit.Commit();
    CountCommit();
    return true;
  } catch (const std::exception& e) {
    LastUnitError = e.what();
  } catch (...) {
    LastUnitError = "unknown exception";
  }
  RollbackAfterFailure(unit, LastUnitError);
  return false;
}

}  // namespace mcost::inline framework
