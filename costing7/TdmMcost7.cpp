// The steps of the edition 7 costing data module and its preparation.
#include "costing7/TdmMcost7.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "common/MessageBox.h"
#include "common/TextRoutines.h"
#include "common/VariantRoutines.h"
#include "costing/prepare/MCOST7ItemLists.h"
#include "costing/prepare/PrepareStatements.h"
#include "costing/standard/StandardCost.h"
#include "costing7/Mcost7Statements.h"

namespace mcost::inline costing7 {

TdmBatch* NewMcost7(TComponent* owner) { return new TdmMcost7(owner); }

TdmMcost7::TdmMcost7(TComponent* owner)
    : TdmMCOST7(owner),
      qryCMSMF(NewOwnedQuery(*this, "qryCMSMF")),
      qryMAXLA004(NewOwnedQuery(*this, "qryMAXLA004")),
      qryUPDINVLA1(NewOwnedQuery(*this, "qryUPDINVLA1")),
      qryUPDINVLA2(NewOwnedQuery(*this, "qryUPDINVLA2")),
      qryCOST(NewOwnedQuery(*this, "qryCOST")),
      qryINVLB(NewOwnedQuery(*this, "qryINVLB")),
      qryUPDINVLA3(NewOwnedQuery(*this, "qryUPDINVLA3")),
      qryUPDINVLA4(NewOwnedQuery(*this, "qryUPDINVLA4")),
      qryCOUNTINVLA(NewOwnedQuery(*this, "qryCOUNTINVLA")),
      qryINTINVLB(NewOwnedQuery(*this, "qryINTINVLB")),
      qryUPDINVLB(NewOwnedQuery(*this, "qryUPDINVLB")),
      qryINVLF(NewOwnedQuery(*this, "qryINVLF")),
      qryCOUNTINVLB(NewOwnedQuery(*this, "qryCOUNTINVLB")),
      qryCOUNTINVLA2(NewOwnedQuery(*this, "qryCOUNTINVLA2")),
      qryINTINVLB2(NewOwnedQuery(*this, "qryINTINVLB2")),
      qryUPTINVLB2(NewOwnedQuery(*this, "qryUPTINVLB2")) {}

bool TdmMcost7::SetQuerySQL(TKvADOQuery& query, const std::string& text) {
  return TdmBatch::SetQuerySQL(query, WithoutMB109Filter(text));
}

bool TdmMcost7::CanRunBatch() {
  // The batch base's step itself: the edition 9 step is replaced, not extended.
  // NOLINTNEXTLINE(bugprone-parent-virtual-call)
  bool ok = TdmBatch::CanRunBatch();
  ValidateOk = false;
  ElementDetail = false;
  ConversionSwitch.clear();
  if (!ok) return false;
  try {
    Variant value;
    GetParamValue(BatchParams, 1, -1, -1, value);
    PeriodYM = std::string(TrimText(value.AsString()));
    GetParamValue(BatchParams, 2, 0, -1, RangeMode);
    GetParamValue(BatchParams, 3, -1, -1, ItemSelection);
    CostMethod = GetSysSetting("SYS014");
    LocalCurrency = GetSysSetting("sys003");
    ConversionSwitch = GetSysSetting("sys024");
    QtyConvert = ConversionSwitch != "1" ? "2" : "1";
  } catch (const std::exception& e) {
    const std::string text = std::string("ExtractOption ") + e.what();
    AddError(text);
    ShowMessageBox(text);
    RecordMode = false;
    return false;
  }
  // Without the settings every one of them reads as "": the run would cost
  // nothing and then write back a month that was not costed.
  if (TallyService.IsEmpty() || SysSettings.Empty()) {
    AddError("Mcost7: the system settings of company \"" + CompanyID +
             "\" could not be read (the tally service did not answer); nothing is costed or written back");
    RecordMode = false;
    return false;
  }
  ValidateOk = true;
  return true;
}

void TdmMcost7::PrepareBatch() {
  // The batch base's step itself: the edition 9 step is replaced, not extended.
  // NOLINTNEXTLINE(bugprone-parent-virtual-call)
  TdmBatch::PrepareBatch();
  if (!ValidateOk) return;
  if (CostMethod != "1" && CostMethod != "2" && CostMethod != "3") return;  // nothing is prepared
  RecordMode = CostMethod == "1";
  try {
    // The first-pass lists of edition 9 in their MS SQL Server form; the
    // MB109 filter goes in SetQuerySQL.
    const std::string sql = FirstPassItemListSQL(CostMethod, 0, ItemSelection);
    SetQuerySQL(*qryMain, sql);
    const std::string period = PeriodYM.AsString();
    qryMain->ParamByName("LB002").SetString(period);
    if (CostMethod != "1") qryMain->ParamByName("TD003").SetString(BomPeriodBound(CostMethod, 0, period));
  } catch (const std::invalid_argument& e) {
    qryMain->Close();
    qryMain->SQL().Clear();
    ValidateOk = false;
    AddError(std::string("Mcost7 PrepareBatch: the item selection is refused: ") + e.what() + "; nothing is costed");
    return;
  }
  if (CostMethod == "1") {
    SetStatement(*qryTemp, kPrepareLedgerCountMsSql, TempValues);
    SetStatement(*qryBatch1, kPrepareInsertINVLB, Batch1Values);
    SetStatement(*qryBatch2, kPrepareUpdateINVLB, Batch2Values);
  }
  PreparePublishedQueries();
}

void TdmMcost7::ReadDecimals7() {
  PriceDecimals = 0;
  AmountDecimals = 0;
  SetPublished(*qryCMSMF, kMcost7Decimals);
  if (!OpenQueryWithParams(*qryCMSMF, Variant::ArrayOf({Variant(LocalCurrency)}))) {
    throw std::runtime_error("the statement qryCMSMF did not run");
  }
  if (!qryCMSMF->Eof()) {
    PriceDecimals = IntegerOrZero(qryCMSMF->FieldByName("MF005").AsString());
    AmountDecimals = IntegerOrZero(qryCMSMF->FieldByName("MF006").AsString());
  }
  qryCMSMF->Close();
}

void TdmMcost7::ReadLatestLedgerMonth7() {
  LatestLedgerMonth.clear();
  try {
    SetPublished(*qryMAXLA004, kMcost7LatestLedger);
    if (OpenQueryWithParams(*qryMAXLA004, Variant()) && !qryMAXLA004->Eof()) {
      const TKvADOField& field = qryMAXLA004->FieldByName("MAXLA004");
      if (!field.IsNull()) LatestLedgerMonth = field.AsString().substr(0, 6);
    }
    qryMAXLA004->Close();
  } catch (const std::exception& e) {
    // Without a latest month the month loop does not run.
    qryMAXLA004->Close();
    LatestLedgerMonth.clear();
    AddLogLine(std::string("Mcost7: the latest ledger month cannot be read: ") + e.what());
  }
}

void TdmMcost7::BatchStart() {
  // The batch base's step itself: the edition 9 step is replaced, not extended.
  // NOLINTNEXTLINE(bugprone-parent-virtual-call)
  TdmBatch::BatchStart();
  if (!ValidateOk) return;
  try {
    ReadDecimals7();
  } catch (const std::exception& e) {
    // Rounding to 0 places would cost every line wrong: nothing is costed.
    RunOk = false;
    AddError("Mcost7: the decimals of the local currency \"" + LocalCurrency +
             "\" (system setting sys003) cannot be read: " + e.what() + "; nothing is costed");
    return;
  }
  RunOk = true;
  ItemsNotCosted.clear();
  CurrentPeriod = PeriodYM.AsString();
  if (RangeModeText() == "2") ReadLatestLedgerMonth7();
  WriteTrace("BatchStart period " + PeriodYM.AsString() + " method " + CostMethod + " latest month " +
             LatestLedgerMonth);
  if (CostMethod == "2") {
    CostByItemKind();
  } else if (CostMethod == "3") {
    CostPerLine();
  }
}

void TdmMcost7::ExecuteUnit() {
  // The batch base's step itself: the edition 9 step is replaced, not extended.
  // NOLINTNEXTLINE(bugprone-parent-virtual-call)
  TdmBatch::ExecuteUnit();
  if (!ValidateOk) return;
  if (CostMethod == "2") {
    WeightedAverageItem();
  } else if (CostMethod == "3") {
    CostPerLineItem();
  }
}

bool TdmMcost7::CheckRecord() {
  // The batch base's step itself: the edition 9 step is replaced, not extended.
  // NOLINTNEXTLINE(bugprone-parent-virtual-call)
  const bool answer = TdmBatch::CheckRecord();
  if (!ValidateOk) return false;
  StandardCost().CheckRecord();
  return answer;
}

void TdmMcost7::ProcessRecord() {
  if (!ValidateOk) return;
  StandardCost().ProcessRecord();
}

void TdmMcost7::BatchEnd() {
  // The batch base's step itself: the edition 9 step is replaced, not extended.
  // NOLINTNEXTLINE(bugprone-parent-virtual-call)
  TdmBatch::BatchEnd();
  if (!ValidateOk) return;
  SetStatement(*qryBatch1, kMcost7InsertINVMC, Batch1Values);
  ApplyOwnerPrefix("qryBatch1");
  SetStatement(*qryBatch2, kMcost7UpdateINVMC, Batch2Values);
  ApplyOwnerPrefix("qryBatch2");
  WriteBackDocsAndStock7();
}

bool TdmMcost7::RunLotAvgCostItem(const std::string& item) {
  WriteTrace("  costing kind 5 has no routine in edition 7: item " + item + " is not costed");
  return true;
}

}  // namespace mcost::inline costing7
