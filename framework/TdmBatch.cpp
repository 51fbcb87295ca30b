#include "framework/TdmBatch.h"

#include "common/TextRoutines.h"
#include "ui/StatusForm.h"  // the progress window the data module owns

namespace mcost::inline framework {

namespace {

// A component of the data module, created with it as its owner and named.
template <class T>
T* NewComponent(TComponent* owner, const char* name) {
  T* component = new T(owner);
  component->SetName(name);
  return component;
}

TKvADOQuery* NewQuery(TComponent* owner, TKvADOConnection* connection, const char* name) {
  TKvADOQuery* query = NewComponent<TKvADOQuery>(owner, name);
  query->SetConnection(connection);
  query->SetEnableBCD(false);
  query->SetCachedUpdates(false);
  return query;
}

TKvADOConnection* NewConnection(TComponent* owner) {
  TKvADOConnection* connection = NewComponent<TKvADOConnection>(owner, "dbBatch");
  connection->SetIsolationLevel(TIsolationLevel::ReadUncommitted);
  connection->SetLoginPrompt(false);
  return connection;
}

}  // namespace

// The components are made first to last in the order the members are
// declared; the owner frees them last to first, the queries before the
// connection they run on.
TdmBatch::TdmBatch(TComponent* owner)
    : TComponent(owner),
      dbBatch(NewConnection(this)),
      qryMain(NewQuery(this, dbBatch, "qryMain")),
      qryOther(NewQuery(this, dbBatch, "qryOther")),
      qryTemp(NewQuery(this, dbBatch, "qryTemp")),
      qryMsg(NewQuery(this, dbBatch, "qryMsg")),
      qryGetDay(NewQuery(this, dbBatch, "qryGetDay")) {
  qryGetDay->SQL().Add("Select TODAY=getdate()");
}

TdmBatch::~TdmBatch() {
  // The service objects go first: they may hold on to the host's services.
  TallyService = Variant();
  CheckerService = Variant();
  AuditService = Variant();
}

void TdmBatch::AddError(const std::string& text) {
  const std::string_view trimmed = TrimText(text);
  if (trimmed.empty()) {
    ResultCodes.clear();
    Messages.clear();
    reportedTexts_.clear();
    return;
  }
  // A failure that repeats (a full disk under a per-line trace) would
  // otherwise add an entry per row.
  if (!reportedTexts_.emplace(trimmed).second) return;
  ResultCodes += "E;-1; ";
  if (Messages.find(trimmed) == std::string::npos) {
    Messages += trimmed;
    Messages += "; ";
  }
}

void TdmBatch::SetQueueID(const std::string& text) { QueueID = TrimText(text); }

void TdmBatch::SetBatchID(const std::string& text) { BatchID = TrimText(text); }

void TdmBatch::SetCompanyID(const std::string& text) {
  CompanyID = text;
  WorkDLLPaths.clear();
  SetUpConnection();
}

bool TdmBatch::CheckRecord() {
  CountCommits = true;
  Advance = true;
  return true;
}

void TdmBatch::InitBatch() {
  try {
    const int high = BatchParams.HighBound();
    if (high - BatchParams.LowBound() + 1 < 2) throw EVariantBoundsError("fewer than two batch parameters");
    std::string last(TrimText(BatchParams[high].AsString()));
    const bool logOn = TrimText(BatchParams[high - 1].AsString()) != "N";
    LastBatchElement = std::move(last);
    RunLog.SetEnabled(logOn);
  } catch (const std::exception&) {
    // No array, a two-dimensional one or fewer than two elements: the batch
    // gave no log switch, so there is no log.
    LastBatchElement.clear();
    RunLog.SetEnabled(false);
  }
  ServiceFlags.reset();
  CommitSummary = true;
}

}  // namespace mcost::inline framework
