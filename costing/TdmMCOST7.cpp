#include "costing/TdmMCOST7.h"

#include <charconv>
#include <exception>

#include "common/AlertLog.h"
#include "common/MessageBox.h"
#include "common/TextRoutines.h"
#include "common/VariantRoutines.h"
#include "costing/average/WeightedAverage.h"
#include "costing/detail/CloseItemCall.h"
#include "costing/fifo/FifoIssueLists.h"
#include "costing/fifo/FifoItemQueries.h"
#include "costing/fifo/FifoSplitStatements.h"
#include "costing/fifo/FifoTransferQueries.h"
#include "costing/lot/QueryPNYJQ.h"
#include "costing/perline/PerLineCosting.h"
#include "costing/standard/StandardCost.h"
#include "costing/statements/QueryAssemble.h"
#include "costing/writeback/UnitConvOnSJ.h"
#include "costing/writeback/WriteBackStatements.h"
#include "platform/OleDate.h"

namespace mcost::inline costing {

namespace {

// The decimals of the local currency, its code the one parameter.
constexpr const char* kDecimalsSQL = "SELECT MF005, MF006 FROM $$CMSMF WHERE MF001=:MF001";
// The latest ledger month: this MS SQL Server form serves every dialect.
constexpr const char* kLatestLedgerSQL = "SELECT TOP 1 LA004 MAXLA004 FROM $$INVLA INVLA ORDER BY LA004 DESC";

bool IsYearMonth(const std::string& text) {
  if (text.size() != 6) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  const int month = (text[4] - '0') * 10 + (text[5] - '0');
  return month >= 1 && month <= 12;
}

}  // namespace

TKvADOQuery* TdmMCOST7::NewOwnedQuery(TdmBatch& dm, const char* name) {
  auto* query = new TKvADOQuery(&dm);  // owned by the data module
  query->SetName(name);
  query->SetConnection(dm.dbBatch);
  query->SetEnableBCD(false);
  query->SetCachedUpdates(false);
  return query;
}

int TdmMCOST7::IntegerOrZero(std::string_view text) {
  text = TrimText(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

TdmBatch* NewMCOST7(TComponent* owner) { return new TdmMCOST7(owner); }

TdmMCOST7::TdmMCOST7(TComponent* owner)
    : TdmBatch(owner),
      qryBatch1(NewOwnedQuery(*this, "qryBatch1")),
      qryBatch2(NewOwnedQuery(*this, "qryBatch2")),
      qryBatch3(NewOwnedQuery(*this, "qryBatch3")),
      qryBatch4(NewOwnedQuery(*this, "qryBatch4")),
      qryBatch5(NewOwnedQuery(*this, "qryBatch5")),
      qryTempTable(NewOwnedQuery(*this, "qryTempTable")),
      qryINSERTINVML(NewOwnedQuery(*this, "qryINSERTINVML")),
      qryINSINVML(NewOwnedQuery(*this, "qryINSINVML")),
      qrySELINVML(NewOwnedQuery(*this, "qrySELINVML")),
      qryOnBatchEnter5(NewOwnedQuery(*this, "qryOnBatchEnter5")),
      LogEvent(NewOwnedQuery(*this, "LogEvent")),
      qryCRTTable(NewOwnedQuery(*this, "qryCRTTable")),
      qryCRTIndex(NewOwnedQuery(*this, "qryCRTIndex")),
      qryCRTTable2(NewOwnedQuery(*this, "qryCRTTable2")),
      qryINVTB(NewOwnedQuery(*this, "qryINVTB")),
      qryINVTM(NewOwnedQuery(*this, "qryINVTM")),
      qrySJ(NewOwnedQuery(*this, "qrySJ")),
      QryINVMB(NewOwnedQuery(*this, "QryINVMB")),
      QryINVLB2(NewOwnedQuery(*this, "QryINVLB2")) {}

// The query objects hold queries of the data module's connection: they go
// before the components do.
TdmMCOST7::~TdmMCOST7() {
  FreeQueryObjects();
  trace_.reset();  // its last lines, and a report of their failure, while the module is whole
}

std::string TdmMCOST7::RangeModeText() const {
  return std::string(TrimText(RangeMode.IsArray() ? std::string() : RangeMode.AsString()));
}

void TdmMCOST7::ResetRun() {
  FreeQueryObjects();
  trace_.reset();
  PeriodYM = Variant();
  RangeMode = Variant();
  ItemSelection = Variant();
  CostMethod.clear();
  LocalCurrency.clear();
  QtyConvert.clear();
  PriceDecimals = 0;
  AmountDecimals = 0;
  RunOk = false;
  ItemsNotCosted.clear();
  LatestLedgerMonth.clear();
  CurrentPeriod.clear();
  InMonthLoop = false;
  ElementDetail = false;
  for (Variant* values : {&TempValues, &OtherValues, &Batch1Values, &Batch2Values, &Batch3Values, &Batch4Values,
                          &Batch5Values, &InsertINVMLValues, &InsINVMLValues, &SelINVMLValues, &OnBatchEnter5Values,
                          &INVTBValues, &INVLB2Values, &INVMBValues, &INVTMValues}) {
    *values = Variant();
  }
  for (std::string* name :
       {&TmpFiName, &TempTransName, &TempPriceName, &TempAName, &TempBName, &PnyjqTempAName, &TempA_Name, &TmpFaName}) {
    name->clear();
  }
  ValidateOk = false;
  RunStamp.clear();
  notBuiltReported_.clear();
}

void TdmMCOST7::InitBatch() {
  TdmBatch::InitBatch();
  SetBatchID("Mcost7");
  ServiceFlags = std::bitset<4>(3);  // the tally service only
  // The standard cost's rows each write the item's ledger lines, spread
  // over the month's pages: they commit together at the end of the walk.
  RowsCommitTogether = true;
}

void TdmMCOST7::ReadParameters() {
  Variant value;
  GetParamValue(BatchParams, 1, -1, -1, value);
  PeriodYM = std::string(TrimText(value.AsString()));
  GetParamValue(BatchParams, 2, 0, -1, RangeMode);
  GetParamValue(BatchParams, 3, -1, -1, ItemSelection);
  CostMethod = GetSysSetting("SYS014");
  LocalCurrency = GetSysSetting("sys003");
  QtyConvert = GetSysSetting("sys024");
  ElementDetail = GetSysSetting("SYS162") == "Y";
}

bool TdmMCOST7::CheckPeriodForm() {
  const std::string period = PeriodYM.AsString();
  if (IsYearMonth(period)) return true;
  AddError("MCOST7: the costing year-month \"" + period +
           "\" (batch parameter 1) is not valid; expected six digits YYYYMM with a month 01 to 12");
  return false;
}

bool TdmMCOST7::CheckParameterForms() {
  // Without settings the costing method below would read as "": say what is
  // missing instead, naming the company.
  if (TallyService.IsEmpty()) {
    AddError("MCOST7: the system settings of company \"" + CompanyID +
             "\" could not be read (the tally service did not start); nothing is costed");
    return false;
  }
  if (SysSettings.Empty()) {
    AddError("MCOST7: company \"" + CompanyID +
             "\" has no system settings: the tally service found no row of it in table SYSSETTING (SS001 = \"" +
             CompanyID + "\") of the company database; check the company id of the run");
    return false;
  }
  const std::string range = RangeModeText();
  if (range != "1" && range != "2") {
    AddError("MCOST7: the range mode \"" + range +
             "\" (batch parameter 2) is not valid; expected \"1\" (that month only) or \"2\" (that month and "
             "every later month)");
    return false;
  }
  if (CostMethod.empty() && !SysSettings.Contains("SYS014")) {
    AddError("MCOST7: company \"" + CompanyID +
             "\" has no costing method: the system setting SYS014 is not set; expected \"1\", \"2\" or \"3\"");
    return false;
  }
  if (CostMethod != "1" && CostMethod != "2" && CostMethod != "3") {
    AddError("MCOST7: the costing method \"" + CostMethod +
             "\" (system setting SYS014) is not valid; expected \"1\", \"2\" or \"3\"");
    return false;
  }
  return true;
}

bool TdmMCOST7::ReadDecimals() {
  const std::string what =
      "MCOST7: the decimals of the local currency \"" + LocalCurrency + "\" (system setting sys003)";
  try {
    SetQuerySQL(*qryOther, kDecimalsSQL);
    ApplyOwnerPrefix("qryOther");
    OtherValues = Variant::ArrayOf({Variant(LocalCurrency)});
    if (!OpenQueryWithParams(*qryOther, OtherValues)) return false;  // reported there
    const bool found = qryOther->Active() && !qryOther->Eof();
    if (!found || qryOther->FieldByName("MF005").IsNull() || qryOther->FieldByName("MF006").IsNull()) {
      qryOther->Close();
      AddError(what + " cannot be read: CMSMF has no row MF001 = \"" + LocalCurrency +
               "\" with MF005 and MF006; expected the currency's row with its decimals");
      return false;
    }
    PriceDecimals = IntegerOrZero(qryOther->FieldByName("MF005").AsString());
    AmountDecimals = IntegerOrZero(qryOther->FieldByName("MF006").AsString());
    qryOther->Close();
    return true;
  } catch (const std::exception& e) {
    qryOther->Close();
    AddError(what + " cannot be read: " + e.what());
    return false;
  }
}

bool TdmMCOST7::CheckClosedPeriod() {
  const std::string limit(TrimText(GetSysSetting("SYS011")));
  const std::string period = PeriodYM.AsString();
  if (limit.empty()) return true;
  if (!IsYearMonth(limit)) {
    // Compared as text, a closing month that is no year-month would refuse or
    // let through any period by chance.
    AddError("MCOST7: the closing month \"" + limit + "\" (system setting SYS011 of company \"" + CompanyID +
             "\") is not a year-month; expected six digits YYYYMM with a month 01 to 12. The closed period "
             "cannot be checked, so nothing is costed");
    return false;
  }
  if (!(period < limit)) return true;
  AddError(GetMessageText("B", "200357", "") + period + GetMessageText("B", "200358", "") + limit);
  return false;
}

bool TdmMCOST7::CanRunBatch() {
  bool ok = TdmBatch::CanRunBatch();
  RunStamp = FormatOleDate("yyyymmddhhnnsszzz", NowOleDate());
  if (ok) {
    try {
      ReadParameters();
    } catch (const std::exception& e) {
      // Reported in the result texts; the message box never blocks.
      const std::string text = std::string("ExtractOption ") + e.what();
      AddError(text);
      ShowMessageBox(text);
      ok = false;
    }
  }
  // The closed period is checked whatever the parameter read gave, on a
  // period that is a year-month at all: comparing any other text with the
  // closing month would say nothing.
  if (!CheckPeriodForm()) {
    WriteLogHeader();
    ok = false;
  } else if (!CheckClosedPeriod()) {
    WriteLogHeader();  // the framework's header step is skipped after a refusal
    ok = false;
  } else if (ok) {
    ok = CheckParameterForms() && ReadDecimals();
    if (!ok) WriteLogHeader();
  }
  ValidateOk = ok;
  WriteTrace("CanRunBatch period " + PeriodYM.AsString() + " method " + CostMethod + (ok ? ": accepted" : ": refused"));
  // A refused run takes the custom path, whose steps do nothing while the
  // validate-ok flag is clear.
  if (!ok) RecordMode = false;
  return ok;
}

void TdmMCOST7::ReadLatestLedgerMonth() {
  LatestLedgerMonth.clear();
  try {
    SetQuerySQL(*qryOther, kLatestLedgerSQL);
    ApplyOwnerPrefix("qryOther");
    OtherValues = Variant();
    if (OpenQueryWithParams(*qryOther, OtherValues) && qryOther->Active() && !qryOther->Eof()) {
      LatestLedgerMonth = qryOther->FieldByName("MAXLA004").AsString().substr(0, 6);
    }
    qryOther->Close();
  } catch (const std::exception& e) {
    // Without a latest month the month loop of range mode "2" does not run.
    qryOther->Close();
    LatestLedgerMonth.clear();
    AddLogLine(std::string("MCOST7: the latest ledger month cannot be read: ") + e.what());
    WriteTrace(std::string("latest ledger month cannot be read: ") + e.what());
  }
}

void TdmMCOST7::BatchStart() {
  TdmBatch::BatchStart();
  if (!ValidateOk) return;
  if (!QueryBank || !LotQueries) {
    // The preparation stopped (its failure is reported there): nothing is costed.
    RunOk = false;
    AddError("MCOST7 BatchStart: the preparation did not complete; nothing was costed");
    return;
  }
  RunOk = true;
  ItemsNotCosted.clear();
  ReadLatestLedgerMonth();
  WriteTrace("BatchStart period " + PeriodYM.AsString() + " method " + CostMethod + " latest month " +
             LatestLedgerMonth);
  if (CostMethod == "2") {
    if (ElementDetail) {
      CostWithElementDetail();
    } else {
      CostByItemKind();
    }
  } else if (CostMethod == "3") {
    CostPerLine();
  }
}

void TdmMCOST7::ExecuteUnit() {
  TdmBatch::ExecuteUnit();
  if (!ValidateOk) return;
  if (CostMethod == "2" && !ElementDetail) {
    WeightedAverageItem();
  } else if (CostMethod == "3") {
    CostPerLineItem();
  }
}

void TdmMCOST7::BatchEnd() {
  TdmBatch::BatchEnd();
  if (!ValidateOk) {
    FreeQueryObjects();
    return;
  }
  const bool prepared = QueryBank && LotQueries;
  if (prepared && !(ElementDetail && CostMethod == "2")) {
    SetStatement(*qryBatch1, kWriteBackInsertINVMC, Batch1Values);
    ApplyOwnerPrefix("qrybatch1");
    SetStatement(*qryBatch2, kWriteBackUpdateINVMC, Batch2Values);
    ApplyOwnerPrefix("qrybatch2");
    WriteBackDocsAndStock();
  }
  FreeQueryObjects();
  WriteTrace("BatchEnd");
}

void TdmMCOST7::FreeQueryObjects() noexcept {
  closeItem_.reset();  // works on the bank's statements: freed before them
  try {
    if (QueryBank) QueryBank->FreeQueries();
  } catch (const std::exception& e) {
    LogQuietly(std::string("MCOST7: freeing the query bank: ") + e.what());
  }
  try {
    if (LotQueries) LotQueries->FreeQueries();
  } catch (const std::exception& e) {
    LogQuietly(std::string("MCOST7: freeing the lot-level queries: ") + e.what());
  }
  QueryBank.reset();
  LotQueries.reset();
}

void TdmMCOST7::LogQuietly(const std::string& text) noexcept {
  try {
    AddError(text);
    AddLogLine(text);
  } catch (...) {
    WriteAlertLog("MCOST7LOGERROR", text, "D");
  }
}

void TdmMCOST7::WriteTrace(const std::string& text) {
  if (!RunLog.Enabled()) return;
  // The edition 7 costing has no trace file: its trace texts are run log lines.
  if (TraceTarget() == TraceTargetKind::RunLog) {
    AddLogLine(text);
    return;
  }
  if (!trace_ || traceName_ != "MCOST7" + RunStamp) {
    if (trace_ && !trace_->Flush()) ReportTraceFailure();
    traceName_ = "MCOST7" + RunStamp;
    trace_ = std::make_unique<TAlertLogWriter>(traceName_, "D",
                                               inRun_ ? TAlertLogWriter::Buffering{} : TAlertLogWriter::kLineByLine);
    // The trace's lines wait in a buffer: a write of them that fails outside
    // this call (before a message, at the end of the run) is reported too.
    trace_->SetFailureReport([this] { ReportTraceFailure(); });
  }
  if (!trace_->Write(text)) ReportTraceFailure();
}

void TdmMCOST7::RunBatch(const Variant& params) {
  // The run's end (EndRun) writes what the trace holds, while the file-size
  // signal is still ignored; after the run each line goes out at once again.
  struct LineByLineAfterwards {
    TdmMCOST7& dm;
    ~LineByLineAfterwards() {
      dm.inRun_ = false;
      try {
        if (dm.trace_ && !dm.trace_->SetBuffering(TAlertLogWriter::kLineByLine)) dm.ReportTraceFailure();
      } catch (...) {
        WriteAlertLog("MCOST7LOGERROR", "the trace file Alert_" + dm.traceName_ + " cannot be written", "D");
      }
    }
  };
  inRun_ = true;
  if (trace_ && !trace_->SetBuffering(TAlertLogWriter::Buffering{})) ReportTraceFailure();
  const LineByLineAfterwards afterwards{*this};
  TdmBatch::RunBatch(params);
}

void TdmMCOST7::ReportTraceFailure() {
  // A failing trace never stops the costing.
  const std::string error = "the trace file Alert_" + traceName_ + " cannot be written";
  AddError(" RecordlogEX Error:" + error);
  WriteAlertLog("MCOST7LOGERROR", error, "D");
}

void TdmMCOST7::SetStatement(TKvADOQuery& query, const std::string& text, Variant& values) {
  SetQuerySQL(query, text);
  values = Variant::Array(0, query.ParamCount() - 1);
}

TKvADOQuery& TdmMCOST7::SetOwnQuery(TKvADOQuery*& slot, const char* name, const std::string& text) {
  if (slot == nullptr) {
    slot = new TKvADOQuery(this);  // owned by the data module
    slot->SetName(name);
    slot->SetEnableBCD(false);
    slot->SetCachedUpdates(false);
  }
  slot->Close();
  slot->SetConnection(dbBatch);
  SetQuerySQL(*slot, text);
  ApplyOwnerPrefix(name);
  return *slot;
}

void TdmMCOST7::RunItemStatement(TKvADOQuery& query, const Variant& values, const std::string& what) {
  bool ran = false;
  try {
    ran = OpenQueryWithParams(query, values);
  } catch (const std::exception& e) {
    throw std::runtime_error(what + ": " + e.what());
  }
  if (!ran)
    throw std::runtime_error(what + ": the statement " + query.Name() + " did not run (too few parameter values)");
}

}  // namespace mcost::inline costing
