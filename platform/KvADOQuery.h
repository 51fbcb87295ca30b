#pragma once
// TKvADOQuery: a statement of the system on a connection. Its SQL is a list
// of lines in MS SQL Server text with ":name" parameters; a SELECT is opened
// and its rows are read whole into memory, any other statement is executed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/DbBackend.h"
#include "platform/KvADOField.h"
#include "platform/KvADOParameter.h"
#include "platform/KvADOTypes.h"
#include "platform/SqlLines.h"

namespace mcost::inline platform {

class TKvADOConnection;

class TKvADOQuery : public TComponent {
 public:
  // With an owner (a data module) or without one (a working query on a
  // given connection, freed by whoever made it).
  explicit TKvADOQuery(TComponent* owner = nullptr);
  ~TKvADOQuery() override;

  TKvADOConnection* Connection() const { return connection_; }
  // Closes the query and drops its prepared state first.
  void SetConnection(TKvADOConnection* connection);

  // Changing the SQL closes the query, drops its prepared state and reads
  // the parameter list again; a parameter whose name stays keeps its value.
  TSqlLines& SQL() { return sql_; }
  const TSqlLines& SQL() const { return sql_; }

  // Parameters: the distinct ":name"s of the SQL in order of first appearance.
  int ParamCount() const { return static_cast<int>(params_.size()); }
  TKvADOParameter& Param(int index);  // std::out_of_range outside 0..ParamCount()-1
  // Ignoring case; raises EDatabaseError naming the parameter and the statement.
  TKvADOParameter& ParamByName(const std::string& name);
  TKvADOParameter* FindParam(const std::string& name);

  // Prepare marks the statement to be kept ready between runs; it is really
  // translated and prepared on the first Open or ExecSQL, so a text that
  // still holds the owner placeholder "$$" can be prepared. A prepared query
  // holds its statement even when the connection's cache drops the text.
  // UnPrepare lets go of that hold; the query still keeps a handle of the
  // statement and runs it again without looking its text up in the cache
  // as long as the cache keeps it (a text set again, another connection, a
  // closed session or the cache dropping the text make the next run ask the
  // cache, which prepares the text again when it has to).
  void Prepare() { prepared_ = true; }
  void UnPrepare();
  bool Prepared() const { return prepared_; }
  void SetPrepared(bool prepared) { prepared ? Prepare() : UnPrepare(); }

  // Runs the statement and reads its rows; the query stands on the first
  // row. Does nothing when the query is open. A statement that returns no
  // rows raises "no result set" without running.
  void Open();
  void Close();
  bool Active() const { return active_; }
  void SetActive(bool active) { active ? Open() : Close(); }
  // Runs the statement; returns, and keeps, the rows its INSERT, UPDATE and
  // DELETE statements affected (-1 for a text without any).
  std::int64_t ExecSQL();
  std::int64_t RowsAffected() const { return rowsAffected_; }
  // Runs the statement and hands its rows to `each` one at a time (the row's
  // values are row.At(0, column)), keeping none: for a read of a whole month
  // that is summed as it goes. The query is closed before and stays closed.
  // Raises as Open; what `each` raises ends the read and passes on.
  void ForEachRow(const std::function<void(const DbResultSet& row)>& each);

  // Moving raises on a closed query. Next on the last row sets Eof and
  // stays on that row; Prior on the first sets Bof.
  void First();
  void Next();
  void Prior();
  void Last();
  bool Eof() const { return !active_ || eof_; }  // true for a closed query
  bool Bof() const { return !active_ || bof_; }
  // Raise on a closed query. RecNo counts from 1; 0 for an empty result.
  int RecordCount() const;
  int RecNo() const;

  // The fields of the open result (none when closed).
  int FieldCount() const { return active_ ? static_cast<int>(fields_.size()) : 0; }
  TKvADOField& Fields(int index);  // std::out_of_range outside 0..FieldCount()-1
  // Ignoring case; raises EDatabaseError "Field 'X' not found" with the statement.
  TKvADOField& FieldByName(const std::string& name);
  TKvADOField* FindField(const std::string& name);

  // Settings the embedded backend accepts (its results are always a
  // read-only snapshot in memory).
  TCursorType CursorType() const { return cursorType_; }
  void SetCursorType(TCursorType type) { cursorType_ = type; }
  TLockType LockType() const { return lockType_; }
  void SetLockType(TLockType type) { lockType_ = type; }
  int CacheSize() const { return cacheSize_; }
  void SetCacheSize(int rows) { cacheSize_ = rows; }
  bool EnableBCD() const { return enableBCD_; }
  void SetEnableBCD(bool enable) { enableBCD_ = enable; }
  bool CachedUpdates() const { return cachedUpdates_; }
  void SetCachedUpdates(bool cached) { cachedUpdates_ = cached; }

 private:
  friend class TKvADOField;
  friend class TKvADOConnection;

  TKvADOConnection* connection_ = nullptr;
  TSqlLines sql_;
  std::vector<std::unique_ptr<TKvADOParameter>> params_;
  bool prepared_ = false;
  std::shared_ptr<DbStatement> statement_;  // held while prepared
  // The statement of the last run, whether prepared or not: taken again
  // while the backend's Reuse says it is current. Weak, so that a statement
  // the cache dropped is freed.
  std::weak_ptr<DbStatement> handle_;
  // For the statement's i-th parameter name, the index in params_: worked
  // out once per SQL text.
  std::vector<std::size_t> bindMap_;
  bool bindMapValid_ = false;
  std::vector<const Variant*> bindValues_;

  DbResultSet result_;
  std::vector<std::unique_ptr<TKvADOField>> fields_;
  bool active_ = false;
  bool bof_ = true;
  bool eof_ = true;
  std::size_t row_ = 0;
  std::int64_t rowsAffected_ = -1;

  TCursorType cursorType_ = TCursorType::Unspecified;
  TLockType lockType_ = TLockType::Unspecified;
  int cacheSize_ = 1;
  bool enableBCD_ = false;
  bool cachedUpdates_ = false;

  void SqlChanged();
  // The statement made ready by the connection's backend, with the values
  // to bind in bindValues_.
  std::shared_ptr<DbStatement> ReadyStatement(DbBackend& backend);
  void MapParameters(const DbStatement& statement);
  void SyncFields();
  void CheckActive(const char* operation) const;
  const Variant& FieldValue(const TKvADOField& field) const;
  std::string Who() const;  // "qryName: " or ""
  // Called by the connection when it closes or is freed.
  void ConnectionClosing();
  void ConnectionFreed();
};

}  // namespace mcost::inline platform
