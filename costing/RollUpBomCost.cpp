// The bill-of-materials roll-up between the item passes: every document's
// product line (LA008 "0000") gets the summed element amounts of the
// document's component lines, the document's additional cost TD008 added to
// the labour element and the total, and the unit cost per product quantity.
// It runs in a transaction of its own, committed or rolled back as a whole.
#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "costing/ItemPassLists.h"
#include "costing/PackingQuantity.h"
#include "costing/TdmMCOST7.h"
#include "common/NumberRoutines.h"
#include "common/TextRoutines.h"
#include "platform/TransactionScope.h"
#include "ui/StatusForm.h"

namespace {

// A null column counts as 0, so one empty amount does not spoil a sum and a null ratio looks the
// same as a ratio of 0.
double FieldNumber(TKvADOQuery& query, const char* name) {
  TKvADOField& field = query.FieldByName(name);
  return field.IsNull() ? 0.0 : field.AsFloat();
}

// Serves the trace text only; the update binds the numbers themselves.
std::string Text(double value) { return Variant(value).AsString(); }

}  // namespace

// Returns true when there was nothing to roll up as well. A std::exception does not leave the
// method: it ends as false, with RunOk cleared and the reason reported.
bool TdmMCOST7::RollUpBomCost() {
  std::string document;  // the document being rolled up, for the failure text
  // Declared before the transaction, which keeps its address: locals are destroyed in reverse
  // order, so the record outlives the scope.
  RollbackFailureRecord rollbackFailure;
  // Rolled back on every way out but its commit; after a failure only once
  // the list is closed.
  std::optional<TransactionScope> transaction;
  try {
    // Begun inside the try, so a failure to begin is reported like the others; the optional is
    // then still empty.
    transaction.emplace(*dbBatch, &rollbackFailure);
    WriteTrace(std::string(29, '=') + "do BOMTD" + std::string(25, '='));
    const std::string range(TrimText(RangeMode.IsArray() ? std::string() : RangeMode.AsString()));
    // Within the month loop each call takes just CurrentPeriod, whatever the range mode says;
    // outside it, only mode "1" limits the select to the one month.
    const bool byMonth = InMonthLoop || range == "1";
    const std::string month = InMonthLoop ? CurrentPeriod : std::string(TrimText(PeriodYM.AsString()));
    const std::string sql = RollUpSelectSQL(DBDialect, byMonth, ItemSelection);
    if (sql.empty()) {
      throw std::runtime_error("there is no roll-up select for the database dialect " +
                               std::to_string(static_cast<int>(DBDialect)));
    }
    SetQuerySQL(*qryMain, sql);
    ApplyOwnerPrefix("qryMain");
    qryMain->ParamByName("LA004").SetString(RollUpDateBound(DBDialect, byMonth, month));
    qryMain->Open();
    if (qryMain->Eof()) {
      WriteTrace("NO DATAS");
    } else {
      if (StatusForm != nullptr) StatusForm->StartProgress("B", QueueID + "2/3", qryMain->RecordCount(), 0);
      // Set once for all documents; the loop only changes the eight values.
      SetStatement(*qryTemp, kRollUpUpdateSQL, TempValues);
      ApplyOwnerPrefix("qryTemp");
      for (; !qryMain->Eof(); qryMain->Next()) {
        const std::string type = qryMain->FieldByName("TD001").AsString();
        const std::string number = qryMain->FieldByName("TD002").AsString();
        document = type + "-" + number;
        if (StatusForm != nullptr) StatusForm->StepProgress();
        WriteTrace(" " + std::string(16, '=') + "'" + qryMain->FieldByName("TD004").AsString() + "'" +
                   std::string(16, '='));
        WriteTrace("  MD003=" + qryMain->FieldByName("MD003").AsString());
        WriteTrace("  MD004=" + qryMain->FieldByName("MD004").AsString());

        const double quantity = FieldNumber(*qryMain, "TD007");
        const double md003 = FieldNumber(*qryMain, "MD003");
        const double md004 = FieldNumber(*qryMain, "MD004");
        double q = quantity;
        // The null flags are passed as false because FieldNumber has already turned nulls into 0.
        if (RollUpConvertsQuantity(QtyConvert, {true, false, false, md003, md004})) {
          // Truncation goes toward zero, so both parts keep the sign: 12.5 gives 12 and 0.5, -12.5
          // gives -12 and -0.5.
          const double whole = std::trunc(quantity);
          q = PackingQuantity(whole, quantity - whole, md003, md004);
        }
        // Rounded before the zero test below, so a quantity that vanishes at 8 decimals gives unit
        // cost 0 instead of a huge quotient.
        q = RoundTo(8, q);
        const double m = FieldNumber(*qryMain, "LA017");
        const double l = FieldNumber(*qryMain, "LA018");
        const double s = FieldNumber(*qryMain, "LA019");
        const double o = FieldNumber(*qryMain, "LA020");
        const double extra = FieldNumber(*qryMain, "TD008");
        // With elements 100, 20, 10 and 5 and an additional cost of 15, the total is 150 and
        // labour 35, so the four stored elements still add up to the total. For q = 7 and two
        // price decimals the unit cost is 21.43.
        const double total = RoundTo(8, m + l + s + o + extra);
        const double labour = l + extra;
        const double unitCost = q == 0 ? 0.0 : RoundTo(PriceDecimals, total / q);

        // The slots follow the parameter order of kRollUpUpdateSQL; a change there must be made
        // here too.
        TempValues[0] = total;
        TempValues[1] = m;
        TempValues[2] = labour;
        TempValues[3] = s;
        TempValues[4] = o;
        TempValues[5] = unitCost;
        TempValues[6] = type;
        TempValues[7] = number;
        WriteTrace(" UPDATE INVLA LA013='" + Text(total) + "',LA017='" + Text(m) + "',LA018='" + Text(labour) +
                   "',LA019='" + Text(s) + "',LA020='" + Text(o) + "'  WHERE LA006='" + type + "' AND LA007='" +
                   number + "' AND LA008='0000' ");
        // A refused statement raises, so one failing document undoes the whole roll-up instead of
        // being skipped.
        if (!OpenQueryWithParams(*qryTemp, TempValues)) {
          throw std::runtime_error("the update of the product line was not run");
        }
      }
    }
    qryMain->Close();
    transaction->Commit();
    return true;
  } catch (const std::exception& e) {
    std::string text = "MCOST7 bill-of-materials roll-up (period " +
                       (InMonthLoop ? CurrentPeriod : PeriodYM.AsString()) + ")";
    if (!document.empty()) text += ", document " + document;
    text += ": " + std::string(e.what()) + "; rolled back, the costing stopped and nothing is written back";
    try {
      qryMain->Close();
      // Has its own try, so a failure while cleaning up is added to the first error's text and
      // does not replace it.
      if (transaction) transaction->Rollback();
    } catch (const std::exception& rollbackError) {
      text += " (the rollback failed: " + std::string(rollbackError.what()) + ")";
    }
    if (rollbackFailure.Failed()) text += " (the rollback failed: " + rollbackFailure.Error() + ")";
    RunOk = false;
    WriteTrace("RollBack !!");
    AddError(text);
    AddLogLine(text);
    WriteTrace(text);
    return false;
  }
}
