// TransactionScope: the unwinding of a transaction level and the levels
// above it, and the commit of one level.
#include "platform/TransactionScope.h"

#include <stdexcept>

#include "platform/KvADOConnection.h"

namespace mcost::inline platform {

void RollbackFailureRecord::RollbackFailed(int level, const std::exception& error) noexcept {
  if (failed_) return;
  failed_ = true;
  level_ = level;
  try {
    error_ = error.what();
  } catch (...) {
    // Failed() and Level() still say what happened.
  }
}

TransactionScope::TransactionScope(TKvADOConnection& connection, TransactionReport* report)
    : connection_(connection), report_(report), level_(connection.StartTransaction()) {}

TransactionScope::TransactionScope(TKvADOConnection& connection, Adopt level, TransactionReport* report)
    : connection_(connection), report_(report), level_(level.level) {
  if (level_ <= 0) state_ = State::Done;
}

TransactionScope::TransactionScope(TKvADOConnection& connection, AboveOpen, TransactionReport* report)
    : connection_(connection), report_(report), level_(connection.TransactionLevel() + 1) {}

TransactionScope::~TransactionScope() {
  if (state_ == State::Pending) RollbackFrom(connection_, level_, report_);
}

bool TransactionScope::Commit() {
  if (state_ != State::Pending) return false;
  state_ = State::CommitFailed;
  try {
    while (connection_.TransactionLevel() > level_) connection_.Rollback();
    if (connection_.TransactionLevel() < level_) {
      state_ = State::Done;
      return false;  // the work ended it already
    }
    connection_.Commit();
  } catch (...) {
    RollbackFrom(connection_, level_, report_);
    throw;
  }
  state_ = State::Done;
  if (report_ != nullptr) report_->Committed(level_);
  return true;
}

bool TransactionScope::Rollback() noexcept {
  if (state_ == State::Done) return true;
  state_ = State::Done;
  return RollbackFrom(connection_, level_, report_);
}

bool TransactionScope::RollbackFrom(TKvADOConnection& connection, int level, TransactionReport* report) noexcept {
  // Level 0 is no transaction: there is nothing below the outermost one.
  if (level < 1) level = 1;
  bool ok = true;
  while (connection.TransactionLevel() >= level) {
    try {
      connection.Rollback();
    } catch (const std::exception& e) {
      ok = false;
      if (report != nullptr) report->RollbackFailed(connection.TransactionLevel(), e);
      break;
    } catch (...) {
      ok = false;
      try {
        const std::runtime_error unknown("unknown exception");
        if (report != nullptr) report->RollbackFailed(connection.TransactionLevel(), unknown);
      } catch (...) {
        // No memory left for the text: the level stays open all the same.
      }
      break;
    }
  }
  if (report != nullptr) report->RolledBack(level);
  return ok;
}

}  // namespace mcost::inline platform
