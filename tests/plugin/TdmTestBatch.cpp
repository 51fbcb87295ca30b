// The test batch of the plug-in boundary tests.
#include "tests/plugin/TdmTestBatch.h"

#include <stdexcept>

using namespace mcost;

namespace {

// Plug-in wide counters: the data modules made and the TSTLOG rows written.
int dataModulesMade = 0;
// Never reset or rolled back, so SEQ keeps rising across data modules, and the rows of an undone
// item leave gaps in it.
int traceRows = 0;

// Gives empty text for a parameter that is absent: no array, more than one dimension, or too few
// elements. An empty mode then means record mode, and an empty step name means no failure.
std::string BatchParamText(const Variant& params, int index) {
  if (!params.IsArray() || params.DimCount() != 1) return "";
  if (index < params.LowBound() || index > params.HighBound()) return "";
  return params[index].AsString();
}

}  // namespace

TdmBatch* NewTestBatch(TComponent* owner) { return new TdmTestBatch(owner); }

TdmTestBatch::TdmTestBatch(TComponent* owner) : TdmBatch(owner), dmNo_(++dataModulesMade) {}

void TdmTestBatch::InitBatch() {
  TdmBatch::InitBatch();
  SetBatchID("TESTBATCH");
  AuditColumns = false;  // the test tables carry no audit columns
  ++runNo_;
  mode_ = BatchParamText(BatchParams, 0);
  failAt_ = BatchParamText(BatchParams, 1);
  // Traced before the failure check, so the step is logged before it raises.
  Trace("InitBatch");
  FailIfAsked("InitBatch");
}

void TdmTestBatch::PrepareBatch() {
  Trace("PrepareBatch");
  FailIfAsked("PrepareBatch");
  if (mode_ == "CUSTOM") {
    RecordMode = false;
  } else {
    SetQuerySQL(*qryMain, "SELECT ITEM, ACTION FROM TSTITEM ORDER BY ITEM");
  }
}

void TdmTestBatch::BatchStart() {
  Trace("BatchStart");
  FailIfAsked("BatchStart");
}

void TdmTestBatch::ProcessRecord() {
  item_ = qryMain->FieldByName("ITEM").AsString();
  action_ = qryMain->FieldByName("ACTION").AsString();
  Work("ProcessRecord");
}

void TdmTestBatch::BatchExecute() {
  Trace("BatchExecute");
  FailIfAsked("BatchExecute");
  SetQuerySQL(*qryOther, "SELECT ITEM, ACTION FROM TSTITEM ORDER BY ITEM");
  qryOther->Open();
  for (qryOther->First(); !qryOther->Eof(); qryOther->Next()) {
    // Kept in members because ExecuteUnit takes no arguments. Trace writes through qryTemp, so
    // this loop's cursor in qryOther isn't disturbed.
    item_ = qryOther->FieldByName("ITEM").AsString();
    action_ = qryOther->FieldByName("ACTION").AsString();
    ExecuteUnitInTransaction();
  }
  qryOther->Close();
}

void TdmTestBatch::ExecuteUnit() { Work("ExecuteUnit"); }

void TdmTestBatch::BatchEnd() {
  Trace("BatchEnd");
  FailIfAsked("BatchEnd");
}

void TdmTestBatch::Work(const char* step) {
  // The row is written before the action is looked at, so that a ROLLBACK or THROW item has
  // something to undo.
  Trace(step, item_);
  if (action_ == "ROLLBACK") {
    RollbackRequested = true;
  } else if (action_ == "THROW") {
    throw std::runtime_error("TdmTestBatch: item " + item_ + " fails");
  }
}

void TdmTestBatch::Trace(const std::string& step, const std::string& item) {
  if (!dbBatch->Connected()) return;
  SetQuerySQL(*qryTemp, "INSERT INTO TSTLOG (SEQ, DM, RUNNO, STEP, ITEM) VALUES (:SEQ, :DM, :RUNNO, :STEP, :ITEM)");
  OpenQueryWithParams(*qryTemp, Variant::ArrayOf({++traceRows, dmNo_, runNo_, step, item}));
}

void TdmTestBatch::FailIfAsked(const std::string& step) const {
  // Compares the full step name; an empty failAt_ matches no step.
  if (failAt_ == step) throw std::range_error("TdmTestBatch: failure asked for in " + step);
}
