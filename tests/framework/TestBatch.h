#pragma once
// A small batch for the run's tests: it records the steps it is called in,
// lets a test plug in the work of each step, and draws its progress window
// into a recording sink.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/TdmBatch.h"
#include "platform/DispatchObject.h"
#include "ui/ProgressSink.h"
#include "ui/StatusForm.h"

using namespace mcost;

class TTestBatch : public TdmBatch {
 public:
  using Step = std::function<void(TTestBatch&)>;

  ~TTestBatch() override {
    // The window draws into sink, a member that goes before the components.
    StatusForm.reset();
  }

  // The batch's choices, applied in InitBatch and PrepareBatch.
  std::string batchId = "TESTB";
  bool tally = false;  // ask for the tally service
  bool commitSummary = true;
  bool canRun = true;
  bool recordMode = true;
  std::string mainSql;        // qryMain's SQL, set in PrepareBatch when not empty
  bool clearMainSql = false;  // leave qryMain without SQL
  std::string keyFields;

  // The work of the steps (none: the base step).
  Step onPrepare, onBatchStart, onBatchExecute, onBatchEnd, onProcessRecord, onAfterRecord, onExecuteUnit;
  std::function<bool(TTestBatch&)> onCheckRecord;

  std::vector<std::string> calls;
  TRecordingProgressSink sink;

  // The first field of qryMain's current row.
  std::string Key() { return qryMain->Active() ? qryMain->Fields(0).AsString() : std::string("-"); }

  void ResetRun() override { calls.push_back("ResetRun"); }
  void InitBatch() override {
    calls.push_back("InitBatch");
    TdmBatch::InitBatch();
    SetBatchID(batchId);
    if (tally) ServiceFlags.set(kServiceTally);
    CommitSummary = commitSummary;
  }
  void StartBackEndServices() override {
    calls.push_back("StartBackEndServices");
    TdmBatch::StartBackEndServices();
  }
  bool CheckParams() override {
    calls.push_back("CheckParams");
    return TdmBatch::CheckParams();
  }
  bool CanRunBatch() override {
    calls.push_back("CanRunBatch");
    return canRun;
  }
  void StartCaseAuditor() override {
    calls.push_back("StartCaseAuditor");
    TdmBatch::StartCaseAuditor();
  }
  void PrepareBatch() override {
    calls.push_back("PrepareBatch");
    RecordMode = recordMode;
    KeyFields = keyFields;
    if (!mainSql.empty()) SetQuerySQL(*qryMain, mainSql);
    if (clearMainSql) qryMain->SQL().Clear();
    if (onPrepare) onPrepare(*this);
  }
  void BatchStart() override {
    calls.push_back("BatchStart");
    if (StatusForm != nullptr) StatusForm->SetProgressSink(&sink);
    if (onBatchStart) onBatchStart(*this);
  }
  bool CheckRecord() override {
    calls.push_back("CheckRecord " + Key());
    if (onCheckRecord) return onCheckRecord(*this);
    return TdmBatch::CheckRecord();
  }
  void ProcessRecord() override {
    calls.push_back("ProcessRecord " + Key());
    if (onProcessRecord) onProcessRecord(*this);
  }
  void AfterRecord() override {
    calls.push_back("AfterRecord " + Key());
    if (onAfterRecord) onAfterRecord(*this);
  }
  void ExecuteUnit() override {
    calls.push_back("ExecuteUnit");
    if (onExecuteUnit) onExecuteUnit(*this);
  }
  void BatchExecute() override {
    calls.push_back("BatchExecute");
    if (onBatchExecute) onBatchExecute(*this);
  }
  void BatchEnd() override {
    calls.push_back("BatchEnd");
    if (onBatchEnd) onBatchEnd(*this);
  }
};

// The test batch as a data module of edition 7, beside the edition 9 one.
class TEdition7TestBatch : public TTestBatch {
 public:
  BatchEdition Edition() const override { return BatchEdition::Edition7; }
};

// The event lines of a started log (the page lines after its header).
inline std::vector<std::string> LogEvents(const TdmBatch& dm) {
  const std::vector<std::string>& lines = dm.RunLog.Lines();
  constexpr std::size_t kHeaderLines = 7;
  if (lines.size() < kHeaderLines) return {};
  return std::vector<std::string>(lines.begin() + kHeaderLines, lines.end());
}

// How many times part occurs in text.
inline int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// A tally service that answers the user-defined-field requests as told.
class TFakeTally : public IDispatchObject {
 public:
  std::string udfAnswer;     // the answer of "GetUDFTimes"
  bool failQuery = false;    // "GetUDFTimes" raises
  bool updateAnswer = true;  // the answer of "DoUpdateUDFFields"
  bool failUpdate = false;   // "DoUpdateUDFFields" raises
  std::string askedCode;     // the program code "GetUDFTimes" was asked with
  int updates = 0;

  Variant Invoke(const std::string& method, std::vector<Variant>& args) override {
    if (method != "GetTally") RaiseUnknownMethod("TFakeTally", method);
    const std::string name = args.at(0).AsString();
    if (name == "GetUDFTimes") {
      askedCode = args.at(1)[0].AsString();
      if (failQuery) throw EOleError("TFakeTally: GetUDFTimes is down");
      return Variant(udfAnswer);
    }
    if (name == "DoUpdateUDFFields") {
      ++updates;
      if (failUpdate) throw EOleError("TFakeTally: DoUpdateUDFFields is down");
      return Variant(updateAnswer);
    }
    RaiseUnknownMethod("TFakeTally", name);
  }
};
