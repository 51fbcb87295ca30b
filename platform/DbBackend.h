#pragma once
// The backend interface behind TKvADOConnection and TKvADOQuery: a database
// engine that runs the system's MS SQL Server statement text. Nothing above
// platform/ sees it; the connection string chooses the backend.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/ResultValues.h"
#include "platform/Variant.h"

namespace mcost::inline platform {

// The rows of a statement, read whole: values row after row, Columns() per row.
// With eachRow set the rows are handed over one at a time instead, for a
// read of a whole month that need not be kept: values then holds the one row
// while eachRow runs and nothing afterwards. What eachRow raises ends the
// read and passes on.
struct DbResultSet {
  std::vector<std::string> columns;
  ResultValues values;
  std::function<void(const DbResultSet& row)> eachRow;

  std::size_t ColumnCount() const { return columns.size(); }
  std::size_t RowCount() const { return columns.empty() ? 0 : values.size() / columns.size(); }
  const Variant& At(std::size_t row, std::size_t column) const { return values[row * columns.size() + column]; }
};

// A statement text made ready by a backend (translated, and prepared on its
// first run). Only the backend that made it runs it.
class DbStatement {
 public:
  virtual ~DbStatement() = default;
  // The text as the system wrote it.
  virtual const std::string& Text() const = 0;
  // The distinct parameter names in order of first appearance, without ':':
  // the i-th value of an execution is the value of the i-th name.
  virtual const std::vector<std::string>& ParamNames() const = 0;
};

// How often statement texts were made ready (translated and prepared), how
// often one already made was taken again (from the backend's cache, or by
// the handle a query kept), and how often a text was looked up in the cache.
struct DbStatementCounters {
  std::uint64_t prepared = 0;
  std::uint64_t reused = 0;
  std::uint64_t lookedUp = 0;
};

class DbBackend {
 public:
  virtual ~DbBackend() = default;

  // The statement for a text, from the cache when the same text was made
  // ready before. Raises EDatabaseError (EUnsupportedSql for a construct the
  // backend cannot run) with the text.
  virtual std::shared_ptr<DbStatement> Prepare(const std::string& text) = 0;

  // Takes a statement that Prepare gave earlier again, without looking its
  // text up: true, counted as a reuse, while it is the statement Prepare
  // would give for its text now (still in this session's cache); false when
  // it went stale (dropped from the cache, made by another session, the
  // session closed), and the caller asks Prepare for the text.
  virtual bool Reuse(DbStatement& statement) = 0;

  // Runs a statement of this backend with values[i] for its i-th parameter
  // (an empty value raises, naming the parameter). With `rows`, the rows of
  // the first row-returning statement of the text replace its contents, and
  // a text that returns none raises "no result set". Returns the rows that
  // its INSERT, UPDATE and DELETE statements affected, -1 when it held none.
  virtual std::int64_t Execute(DbStatement& statement, std::span<const Variant* const> values, DbResultSet* rows) = 0;

  // Runs a text without parameters, outside the statement cache, for texts
  // that run once (schema scripts). Returns the rows affected as Execute.
  virtual std::int64_t ExecuteText(const std::string& text) = 0;

  // The real transaction, and savepoints inside it numbered by nesting level.
  virtual void BeginTransaction() = 0;
  virtual void CommitTransaction() = 0;
  virtual void RollbackTransaction() = 0;
  virtual void BeginSavepoint(int level) = 0;
  virtual void ReleaseSavepoint(int level) = 0;
  virtual void RollbackToSavepoint(int level) = 0;
  // Whether the engine has a transaction open (it may end one by itself
  // after a severe error).
  virtual bool TransactionOpen() const = 0;

  // Ends the session; an open transaction is rolled back by the engine.
  virtual void Close() = 0;

  virtual const DbStatementCounters& Counters() const = 0;
};

}  // namespace mcost::inline platform
