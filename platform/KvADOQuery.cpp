/*
 * Runs one SQL text on a connection's backend and lets callers walk the rows it returns. A change
 * of the text rebuilds the parameter list; each run then goes through ReadyStatement, which finds
 * or prepares the statement and lines up the values to bind before the backend executes it. Open
 * keeps the rows in result_, and row_, bof_ and eof_ mark the position in them, while ForEachRow
 * passes rows on and ExecSQL asks for none. A connection has to be set before a run; when it
 * closes or goes away, the statements of its backend are dropped here.
 */
#include "platform/KvADOQuery.h"

#include <stdexcept>

#include "platform/DatabaseError.h"
#include "platform/KvADOConnection.h"
#include "platform/MsSqlTranslator.h"

namespace mcost::inline platform {

namespace {

// An empty text counts as blank. A text holding just an SQL comment does not, so it goes on to the
// backend.
bool IsBlankText(const std::string& text) {
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  }
  return true;
}

}  // namespace

TKvADOQuery::TKvADOQuery(TComponent* owner) : TComponent(owner) {
  sql_.SetOnChange([this] { SqlChanged(); });
}

TKvADOQuery::~TKvADOQuery() {
  // The callback captures this, so it is removed before the members it works on are destroyed.
  sql_.SetOnChange(nullptr);
  SetConnection(nullptr);
}

std::string TKvADOQuery::Who() const { return Name().empty() ? std::string() : Name() + ": "; }

void TKvADOQuery::SetConnection(TKvADOConnection* connection) {
  if (connection == connection_) return;
  // Closing comes before connection_ changes, so that DataSetClosed reaches the old connection,
  // the one that was told of the opening.
  Close();
  statement_.reset();
  handle_.reset();
  if (connection_) connection_->Detach(this);
  connection_ = connection;
  if (connection_) connection_->Attach(this);
}

void TKvADOQuery::ConnectionClosing() {
  Close();
  statement_.reset();  // made by the backend that is going; Prepared() stays
  handle_.reset();
}

void TKvADOQuery::ConnectionFreed() {
  ConnectionClosing();
  // Cleared last, because Close still reports to the connection. There is no Detach here, unlike
  // in SetConnection.
  connection_ = nullptr;
}

// Going from ":a, :b" to ":B, :c" keeps the object and value of b under the new spelling B, makes
// c afresh and destroys a. Pointers from FindParam therefore survive a change of text just for
// names that stay.
void TKvADOQuery::SqlChanged() {
  Close();
  prepared_ = false;
  statement_.reset();
  handle_.reset();
  bindMapValid_ = false;

  std::vector<std::string> names = ParseSqlParamNames(sql_.Text());
  std::vector<std::unique_ptr<TKvADOParameter>> params;
  params.reserve(names.size());
  for (auto& name : names) {
    std::unique_ptr<TKvADOParameter> kept;
    for (auto& old : params_) {
      // Entries already moved into the new list are null, hence the test of old before its name is
      // read.
      if (old && SameTextIgnoringCase(old->name_, name)) {
        kept = std::move(old);
        break;
      }
    }
    if (kept) {
      kept->name_ = std::move(name);
      params.push_back(std::move(kept));
    } else {
      params.push_back(std::make_unique<TKvADOParameter>(std::move(name)));
    }
  }
  params_ = std::move(params);
}

TKvADOParameter& TKvADOQuery::Param(int index) {
  if (index < 0 || index >= ParamCount()) {
    throw std::out_of_range(Who() + "parameter index " + std::to_string(index) + " out of range (" +
                            std::to_string(ParamCount()) + " parameters)");
  }
  return *params_[static_cast<std::size_t>(index)];
}

TKvADOParameter* TKvADOQuery::FindParam(const std::string& name) {
  for (auto& param : params_) {
    if (SameTextIgnoringCase(param->name_, name)) return param.get();
  }
  return nullptr;
}

TKvADOParameter& TKvADOQuery::ParamByName(const std::string& name) {
  if (TKvADOParameter* param = FindParam(name)) return *param;
  throw EDatabaseError(Who() + "Parameter '" + name + "' not found", sql_.Text());
}

void TKvADOQuery::UnPrepare() {
  prepared_ = false;
  // handle_ is left in place, so the next run can still take the same statement back if the
  // backend agrees.
  statement_.reset();
}

// With params_ holding a, b and a statement naming b, a, the map becomes 1, 0.
void TKvADOQuery::MapParameters(const DbStatement& statement) {
  const auto& names = statement.ParamNames();
  bindMap_.clear();
  bindMap_.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Usually the same list in the same order; otherwise found by name.
    if (i < params_.size() && SameTextIgnoringCase(params_[i]->name_, names[i])) {
      bindMap_.push_back(i);
      continue;
    }
    std::size_t found = params_.size();
    for (std::size_t j = 0; j < params_.size(); ++j) {
      if (SameTextIgnoringCase(params_[j]->name_, names[i])) {
        found = j;
        break;
      }
    }
    if (found == params_.size()) {
      throw EDatabaseError(Who() + "Parameter '" + names[i] + "' not found", sql_.Text());
    }
    bindMap_.push_back(found);
  }
  // Set after the loop, so a name that is not found leaves the map invalid and the next run builds
  // it again.
  bindMapValid_ = true;
}

// A statement held in statement_ is used without asking Reuse; one taken from handle_ has to pass
// it first. The caller must keep the returned pointer until Execute is done, since for an
// unprepared query the members hold no more than a weak handle.
std::shared_ptr<DbStatement> TKvADOQuery::ReadyStatement(DbBackend& backend) {
  const std::string& text = sql_.Text();
  if (IsBlankText(text)) throw EDatabaseError(Who() + "the query has no SQL statement", text);
  std::shared_ptr<DbStatement> statement = statement_;
  if (!statement) {
    // The framework unprepares and runs again for every row: the statement
    // of the last run is taken back without hashing its text while the
    // backend still gives it for the text.
    statement = handle_.lock();
    if (!statement || !backend.Reuse(*statement)) {
      statement = backend.Prepare(text);
      handle_ = statement;
    }
  }
  if (prepared_) statement_ = statement;
  if (!bindMapValid_) MapParameters(*statement);
  // The pointers lead to the parameters' own values, so they are collected anew for each run and a
  // value set since the last run is the one bound.
  bindValues_.clear();
  for (std::size_t index : bindMap_) bindValues_.push_back(&params_[index]->value_);
  return statement;
}

void TKvADOQuery::Open() {
  if (active_) return;
  if (!connection_) throw EDatabaseError(Who() + "the query has no connection", sql_.Text());
  DbBackend& backend = connection_->BackendFor(*this);
  auto statement = ReadyStatement(backend);
  backend.Execute(*statement, bindValues_, &result_);
  SyncFields();
  // Set once Execute and SyncFields have succeeded; if either throws, the query still counts as
  // closed.
  active_ = true;
  row_ = 0;
  bof_ = true;
  eof_ = result_.RowCount() == 0;
  rowsAffected_ = -1;
  connection_->DataSetOpened(this);
}

std::int64_t TKvADOQuery::ExecSQL() {
  if (!connection_) throw EDatabaseError(Who() + "the query has no connection", sql_.Text());
  DbBackend& backend = connection_->BackendFor(*this);
  auto statement = ReadyStatement(backend);
  // With no result set passed, a result that is already open stays as it is. If Execute throws,
  // the count of the previous run remains.
  rowsAffected_ = backend.Execute(*statement, bindValues_, nullptr);
  return rowsAffected_;
}

void TKvADOQuery::ForEachRow(const std::function<void(const DbResultSet& row)>& each) {
  Close();
  if (!connection_) throw EDatabaseError(Who() + "the query has no connection", sql_.Text());
  DbBackend& backend = connection_->BackendFor(*this);
  auto statement = ReadyStatement(backend);
  // A local result set carries the callback, so result_, fields_ and the cursor take no part in
  // this read.
  DbResultSet rows;
  rows.eachRow = each;
  backend.Execute(*statement, bindValues_, &rows);
}

void TKvADOQuery::Close() {
  if (!active_) return;
  // Cleared before the connection is told, so a Close called again from there returns at once. The
  // column names and field objects stay for SyncFields to compare at the next Open.
  active_ = false;
  bof_ = eof_ = true;
  row_ = 0;
  // A result that held many rows gives its memory back; a small one keeps it
  // for the next open of the same statement (ResultValues::clear).
  result_.values.clear();
  if (connection_) connection_->DataSetClosed(this);
}

void TKvADOQuery::SyncFields() {
  const auto& columns = result_.columns;
  bool same = fields_.size() == columns.size();
  // Names must match exactly, case included, and in the same order. When they do, references to
  // fields stay valid across Close and Open; otherwise all fields are replaced.
  for (std::size_t i = 0; same && i < columns.size(); ++i) same = fields_[i]->Name() == columns[i];
  if (same) return;  // the same statement again: the field objects stay
  fields_.clear();
  fields_.reserve(columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    fields_.push_back(std::make_unique<TKvADOField>(*this, static_cast<int>(i), columns[i]));
  }
}

void TKvADOQuery::CheckActive(const char* operation) const {
  if (!active_) {
    throw EDatabaseError(Who() + "Cannot perform this operation on a closed dataset (" + operation + ")", sql_.Text());
  }
}

void TKvADOQuery::First() {
  CheckActive("First");
  row_ = 0;
  bof_ = true;
  eof_ = result_.RowCount() == 0;
}

void TKvADOQuery::Next() {
  CheckActive("Next");
  bof_ = false;
  // Adding 1 to row_, instead of taking 1 from the unsigned count, keeps an empty result from
  // wrapping around. With 3 rows, two calls reach row_ 2 and the third sets eof_ there.
  if (row_ + 1 < result_.RowCount()) {
    ++row_;
  } else {
    eof_ = true;
  }
}

void TKvADOQuery::Prior() {
  CheckActive("Prior");
  const std::size_t count = result_.RowCount();
  if (count == 0) {
    bof_ = eof_ = true;
    return;
  }
  // After Next has set eof_, row_ is still the last row, so with 3 rows Prior goes to the second
  // one, not back to the third.
  eof_ = false;
  if (row_ > 0) {
    --row_;
    bof_ = false;
  } else {
    bof_ = true;
  }
}

void TKvADOQuery::Last() {
  CheckActive("Last");
  const std::size_t count = result_.RowCount();
  row_ = count == 0 ? 0 : count - 1;
  // Eof is true while standing on the last row, so a loop that tests Eof first does not visit it
  // after Last.
  eof_ = true;
  bof_ = count == 0;
}

int TKvADOQuery::RecordCount() const {
  CheckActive("RecordCount");
  return static_cast<int>(result_.RowCount());
}

int TKvADOQuery::RecNo() const {
  CheckActive("RecNo");
  return result_.RowCount() == 0 ? 0 : static_cast<int>(row_) + 1;
}

TKvADOField& TKvADOQuery::Fields(int index) {
  // FieldCount is 0 on a closed query, so every index is refused although fields_ may still hold
  // objects.
  if (index < 0 || index >= FieldCount()) {
    throw std::out_of_range(Who() + "field index " + std::to_string(index) + " out of range (" +
                            std::to_string(FieldCount()) + " fields)");
  }
  return *fields_[static_cast<std::size_t>(index)];
}

TKvADOField* TKvADOQuery::FindField(const std::string& name) {
  // Fields kept from an earlier open must not be found while the query is closed. When column
  // names repeat, the first one wins.
  if (!active_) return nullptr;
  for (auto& field : fields_) {
    if (SameTextIgnoringCase(field->Name(), name)) return field.get();
  }
  return nullptr;
}

TKvADOField& TKvADOQuery::FieldByName(const std::string& name) {
  if (TKvADOField* field = FindField(name)) return *field;
  throw EDatabaseError(Who() + "Field '" + name + "' not found" + (active_ ? "" : " (the query is not open)"),
                       sql_.Text());
}

const Variant& TKvADOQuery::FieldValue(const TKvADOField& field) const {
  if (!active_) {
    throw EDatabaseError(Who() + "Field '" + field.Name() + "' cannot be read: the query is not open", sql_.Text());
  }
  // Without rows row_ is 0 and points at nothing. Eof is not tested: after Next has run past the
  // end, the last row can still be read.
  if (result_.RowCount() == 0) {
    throw EDatabaseError(Who() + "Field '" + field.Name() + "' cannot be read: the result has no rows", sql_.Text());
  }
  return result_.At(row_, static_cast<std::size_t>(field.Index()));
}

}  // namespace mcost::inline platform
