// The end write-back of the edition 7 costing (see Mcost7WriteBack.h).
#include "costing7/Mcost7WriteBack.h"

#include <array>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/TextRoutines.h"
#include "costing/writeback/DocumentLineWrites.h"
#include "costing/writeback/WriteBackStatements.h"
#include "costing7/Mcost7Statements.h"
#include "costing7/TdmMcost7.h"
#include "platform/TransactionScope.h"
#include "ui/StatusForm.h"

namespace mcost::inline costing7 {

namespace {

// A NULL cost or amount counts as 0, so it adds nothing to a sum and a document line without a
// cost gets 0.
double NumberOrZero(const TKvADOField& field) { return field.IsNull() ? 0.0 : field.AsFloat(); }

}  // namespace

void TdmMcost7::WriteBackDocsAndStock7() { TMcost7WriteBack(*this).Run(); }

// Turns a false answer into an exception, so a statement that was not run ends in Run's rollback
// instead of being passed over.
void TMcost7WriteBack::RunStatement(TKvADOQuery& query, const Variant& values) {
  if (!dm_.OpenQueryWithParams(query, values)) {
    throw std::runtime_error("the statement " + query.Name() + " did not run (too few parameter values)");
  }
}

void TMcost7WriteBack::Run() {
  if (!dm_.RunOk) {
    // A unit or the roll-up failed (reported there): nothing is written as
    // if the month had been costed.
    dm_.AddLogLine("Mcost7 write-back: the costing did not complete; no document or stock was written");
    return;
  }
  // Declared before the transaction, which holds its address and so must not outlive it.
  RollbackFailureRecord rollbackFailure;
  // Optional so that a failed start is caught on its own, while a started transaction stays in
  // scope for the second try and its handler.
  std::optional<TransactionScope> transaction;
  try {
    transaction.emplace(*dm_.dbBatch, &rollbackFailure);
  } catch (const std::exception& e) {
    dm_.RunOk = false;
    dm_.AddError(std::string("Mcost7 write-back: the transaction cannot be started: ") + e.what() +
                 "; no document or stock was written");
    return;
  }
  try {
    if (dm_.CostMethod != "3") Last1();
    Last2();
    // Set anew so that a failing commit is reported as "commit" and not under the last item
    // handled.
    step_ = "commit";
    row_.clear();
    dm_.dbBatch->Commit();
    // Dismissed only once Commit has returned: if Commit raises, the handler below still has a
    // transaction to roll back.
    transaction->Dismiss();
  } catch (const std::exception& e) {
    if (!transaction->Rollback()) {
      dm_.AddLogLine(std::string("Mcost7 write-back: the rollback failed: ") + rollbackFailure.Error());
    }
    dm_.AddLogLine("RollBack !!");
    dm_.RunOk = false;
    std::string text = std::string("Mcost7 write-back step ") + step_;
    if (!row_.empty()) text += ", " + row_;
    text += std::string(": ") + e.what() + "; the write-back was rolled back, no document or stock was written";
    dm_.AddError(text);
    dm_.AddLogLine(text);
    // An exception out of Last1 or Last2 skips their own Close.
    dm_.qryMain->Close();
  }
}

void TMcost7WriteBack::Last1() {
  step_ = "Last1";
  row_.clear();
  const bool wholeMonth = dm_.RangeModeText() == "1";
  const std::string period = dm_.PeriodYM.AsString();
  // For period 202403 this is "202403%" in range mode "1" and "20240301" otherwise. The same flag
  // picks the statement text, so the two must change together.
  const Variant periodValue(wholeMonth ? period + "%" : period + "01");
  const std::array<std::string, 2> statements =
      WriteBackDocumentLinesSql(dm_.CostMethod == "1", wholeMonth, dm_.ItemSelection);
  TDocumentLineWrites writes(dm_);  // sets the single-line statements
  // The transfer lines, then the issue lines.
  for (const std::string& sql : statements) {
    dm_.SetQuerySQL(*dm_.qryMain, sql);
    dm_.ApplyOwnerPrefix("qryMain");
    RunStatement(*dm_.qryMain, Variant::ArrayOf({periodValue}));
    dm_.qryMain->First();
    if (dm_.StatusForm != nullptr)
      dm_.StatusForm->StartProgress("B", dm_.QueueID + "Last1", dm_.qryMain->RecordCount(), 0);
    TKvADOField& mark = dm_.qryMain->FieldByName("ITEM");
    TKvADOField& type = dm_.qryMain->FieldByName("LA006");
    TKvADOField& number = dm_.qryMain->FieldByName("LA007");
    TKvADOField& line = dm_.qryMain->FieldByName("LA008");
    TKvADOField& unitCost = dm_.qryMain->FieldByName("LA012");
    TKvADOField& cost = dm_.qryMain->FieldByName("LA013");
    while (!dm_.qryMain->Eof()) {
      // Copied as text because the field references follow the cursor and change with each Next.
      const std::string docType = type.AsString();
      const std::string docNo = number.AsString();
      bool transfer = true;
      // Relies on the lines of one document coming one after another; a document split up would
      // reach EndDocument more than once.
      while (!dm_.qryMain->Eof() && type.AsString() == docType && number.AsString() == docNo) {
        if (dm_.StatusForm != nullptr) dm_.StatusForm->StepProgress();
        transfer = mark.AsString() == "A";
        // Edition 7 copies the ledger line's costs as they stand, with no unit
        // conversion (edition 9 works the unit cost out from the document
        // line's converted quantity).
        writes.AddLine(transfer, docType, docNo, line.AsString(), NumberOrZero(unitCost), NumberOrZero(cost));
        dm_.qryMain->Next();
      }
      writes.EndDocument(transfer, docType, docNo);
    }
    dm_.qryMain->Close();
  }
  const char* action = "";
  // Runs once, after both statements are read. Last1 leaves row_ empty until here, so a failure
  // before this call is reported with the step alone.
  writes.Write(row_, action);
}

// Nested loops over sorted rows: the innermost sums one warehouse, the middle one writes its
// MC008, the outer one writes the item's MB065. With W1 costed at 100 and -30, and W2 not costed
// at 50, MC008 becomes 70 and 50 but MB065 only 70.
void TMcost7WriteBack::Last2() {
  step_ = "Last2";
  row_.clear();
  const std::string period(TrimText(dm_.PeriodYM.AsString()));
  dm_.SetQuerySQL(*dm_.qryMain, Mcost7StockAmountsSql(dm_.ItemSelection));
  dm_.ApplyOwnerPrefix("qryMain");
  // Last1 uses qryOther and qryTemp for its document writes, so their statements can be replaced
  // only after it has finished.
  dm_.SetStatement(*dm_.qryOther, kWriteBackCountINVMC, dm_.OtherValues);
  dm_.ApplyOwnerPrefix("qryOther");
  dm_.SetStatement(*dm_.qryTemp, kMcost7UpdateINVMB, dm_.TempValues);
  dm_.ApplyOwnerPrefix("qryTemp");
  RunStatement(*dm_.qryMain, Variant::ArrayOf({Variant(period), Variant(period + "01")}));
  dm_.qryMain->First();
  if (dm_.StatusForm != nullptr)
    dm_.StatusForm->StartProgress("B", dm_.QueueID + "Last2", dm_.qryMain->RecordCount(), 0);
  TKvADOField& itemField = dm_.qryMain->FieldByName("LC001");
  TKvADOField& warehouseField = dm_.qryMain->FieldByName("LC003");
  TKvADOField& costed = dm_.qryMain->FieldByName("MC004");
  TKvADOField& amount = dm_.qryMain->FieldByName("AMT");
  while (!dm_.qryMain->Eof()) {
    const std::string item = itemField.AsString();
    // The set is searched by the trimmed item, while the loops and statements keep the item as
    // read.
    const bool skipped = dm_.ItemsNotCosted.contains(std::string(TrimText(item)));
    double itemCost = 0;
    while (!dm_.qryMain->Eof() && itemField.AsString() == item) {
      const std::string warehouse = warehouseField.AsString();
      // Read before the inner loop moves the cursor to the next warehouse. A NULL MC004 counts as
      // not costed.
      const bool costedWarehouse = !costed.IsNull() && costed.AsString() == "1";
      // The balance row and the movement row of a warehouse come together.
      double stockCost = 0;
      while (!dm_.qryMain->Eof() && itemField.AsString() == item && warehouseField.AsString() == warehouse) {
        if (dm_.StatusForm != nullptr) dm_.StatusForm->StepProgress();
        stockCost += NumberOrZero(amount);
        dm_.qryMain->Next();
      }
      // Tested only after the warehouse's rows are read past; skipping sooner would leave the
      // cursor in place and the loop would not end.
      if (skipped) continue;
      row_ = "item " + item + " warehouse " + warehouse;
      dm_.OtherValues[0] = item;
      dm_.OtherValues[1] = warehouse;
      RunStatement(*dm_.qryOther, dm_.OtherValues);
      const bool exists = dm_.qryOther->FieldByName("REC").AsInteger() > 0;
      dm_.qryOther->Close();
      if (exists) {
        // The update takes the amount first and the keys after it, the insert below the keys
        // first; the order must match the parameters of each text.
        dm_.Batch2Values[0] = stockCost;
        dm_.Batch2Values[1] = item;
        dm_.Batch2Values[2] = warehouse;
        RunStatement(*dm_.qryBatch2, dm_.Batch2Values);
      } else {
        dm_.Batch1Values[0] = item;
        dm_.Batch1Values[1] = warehouse;
        dm_.Batch1Values[2] = stockCost;
        RunStatement(*dm_.qryBatch1, dm_.Batch1Values);
      }
      if (costedWarehouse) itemCost += stockCost;
    }
    if (skipped) continue;
    row_ = "item " + item;
    // An item without a costed warehouse gets 0 here.
    dm_.TempValues[0] = itemCost;
    dm_.TempValues[1] = item;
    RunStatement(*dm_.qryTemp, dm_.TempValues);
  }
  dm_.qryMain->Close();
}

}  // namespace mcost::inline costing7
