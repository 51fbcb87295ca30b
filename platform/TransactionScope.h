#pragma once
// TransactionScope: one transaction level of a connection, held for the time
// of a piece of work. It either begins the level itself or takes one the
// caller has begun (or is about to begin) and, unless the work commits it,
// rolls it back when the scope ends, on every way out, exceptions included.
//
// Which levels a scope rolls back. A scope's level is the level its own
// start made (what StartTransaction answered), and it rolls back that level
// and every level open above it: while TransactionLevel() >= Level(). Never a
// level below it, which belongs to an enclosing transaction. The two ways a
// caller can name that bound mean the same levels:
//   - the level its own StartTransaction answered, L: roll back while
//     TransactionLevel() >= L (the scope that begins, and Adopt);
//   - the level open before its work started, B: roll back while
//     TransactionLevel() > B, i.e. >= B + 1, the level the work's first start
//     makes (AboveOpen, for work that may start levels of its own, or none).
// Mixing them up rolls back one level too many (the enclosing transaction)
// or leaves the work's own level open.
//
// A work may end its own level itself (commit or roll back); the scope then
// finds TransactionLevel() below its level and does nothing.
//
// A rollback that fails stops the unwinding there: the level that failed and
// those below it stay open. The scope never raises from its destructor or
// Rollback; the failure goes to the report the scope was given (none: it is
// not reported, the caller has decided so).
#include <exception>
#include <string>

namespace mcost::inline platform {

class TKvADOConnection;

// What a transaction scope tells its owner. RollbackFailed and RolledBack
// must not raise (they run during stack unwinding).
class TransactionReport {
 public:
  // The rollback of level failed with error; level and the levels below it
  // stay open.
  virtual void RollbackFailed(int level, const std::exception& error) noexcept = 0;
  // The levels from level upwards were rolled back, as far as they could be
  // (told after a failure too, once the unwinding has stopped).
  virtual void RolledBack(int level) noexcept { (void)level; }
  // level committed. What this raises passes on from Commit; the commit has
  // happened by then.
  virtual void Committed(int level) { (void)level; }

 protected:
  ~TransactionReport() = default;
};

// Keeps the first failed rollback it is told of, for a caller that words the
// failure itself.
class RollbackFailureRecord final : public TransactionReport {
 public:
  void RollbackFailed(int level, const std::exception& error) noexcept override;

  bool Failed() const { return failed_; }
  int Level() const { return level_; }
  // The failed rollback's message ("" when none failed).
  const std::string& Error() const { return error_; }

 private:
  bool failed_ = false;
  int level_ = 0;
  std::string error_;
};

class TransactionScope {
 public:
  // The form that takes the level a caller began: level is what its
  // StartTransaction answered (0 or less: nothing is guarded).
  struct Adopt {
    int level;
  };
  // The form that records the level open now, B, and guards what the work
  // starts above it (from B + 1). Nothing is begun.
  struct AboveOpen {};

  // Begins a transaction level on connection (StartTransaction); its
  // failure passes on and there is no scope. report may be nullptr.
  explicit TransactionScope(TKvADOConnection& connection, TransactionReport* report = nullptr);
  TransactionScope(TKvADOConnection& connection, Adopt level, TransactionReport* report = nullptr);
  TransactionScope(TKvADOConnection& connection, AboveOpen, TransactionReport* report = nullptr);
  // Unless committed, rolled back or dismissed: rolls back (RollbackFrom).
  ~TransactionScope();

  TransactionScope(const TransactionScope&) = delete;
  TransactionScope& operator=(const TransactionScope&) = delete;

  // The scope's level: the lowest one it rolls back.
  int Level() const { return level_; }
  // Yes until Commit, Rollback or Dismiss has run.
  bool Pending() const { return state_ == State::Pending; }

  // Commits the scope's level: the levels the work left open above it are
  // rolled back first. Answers no, committing nothing, when the work has
  // ended the level itself (or when an AboveOpen scope's work started none).
  // When a rollback above or the commit raises, the scope's level and those
  // above it are rolled back (a failed rollback reported) and the error
  // passes on: nothing of the level was kept. Either way the scope is done;
  // a Rollback after a failed Commit tries again what could not be undone.
  bool Commit();
  // Rolls back now (RollbackFrom) and ends the scope; answers no when a
  // rollback failed (reported). Does nothing after a Commit that succeeded
  // or after Dismiss.
  bool Rollback() noexcept;
  // The work has ended its levels itself, or hands them on: the scope ends
  // and rolls back nothing.
  void Dismiss() noexcept { state_ = State::Done; }

  // The unwinding every scope runs: rolls back the open levels from level
  // upwards, innermost first (while TransactionLevel() >= level), and stops
  // at the first rollback that fails, which report is told of. Answers no
  // after a failure. report may be nullptr.
  static bool RollbackFrom(TKvADOConnection& connection, int level, TransactionReport* report) noexcept;

 private:
  enum class State { Pending, CommitFailed, Done };

  TKvADOConnection& connection_;
  TransactionReport* report_;
  int level_;
  State state_ = State::Pending;
};

}  // namespace mcost::inline platform
