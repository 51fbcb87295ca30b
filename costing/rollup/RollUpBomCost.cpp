// The bill-of-materials roll-up between the item passes: the data module's
// entry and the run of one roll-up in its transaction (see BomRollUp.h).
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/TextRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/rollup/BomRollUp.h"
#include "costing/rollup/RollUpStatements.h"
#include "platform/TransactionScope.h"
#include "ui/StatusForm.h"

namespace mcost::inline costing {

bool TdmMCOST7::RollUpBomCost() { return TBomRollUp(*this).Run(); }

bool TBomRollUp::Run() {
  TKvADOQuery& list = *dm_.qryMain;
  std::string document;  // the document being rolled up, for the failure text
  // Declared before the transaction, which is given its address, so that it is destroyed later and
  // is still there whenever the scope rolls back.
  RollbackFailureRecord rollbackFailure;
  // Rolled back on every way out but its commit; after a failure only once
  // the list is closed.
  std::optional<TransactionScope> transaction;
  try {
    // Started inside the try, so a transaction that cannot start is reported like the other
    // failures; the optional is then empty, which the handler tests before rolling back.
    transaction.emplace(*dm_.dbBatch, &rollbackFailure);
    dm_.WriteTrace(std::string(29, '=') + "do BOMTD" + std::string(25, '='));
    const std::string range = dm_.RangeModeText();
    // Inside the month loop the roll-up covers CurrentPeriod alone, whatever the range mode;
    // outside it, mode "1" takes just the month in PeriodYM and other modes take that month and
    // what follows.
    const bool byMonth = dm_.InMonthLoop || range == "1";
    const std::string month = dm_.InMonthLoop ? dm_.CurrentPeriod : std::string(TrimText(dm_.PeriodYM.AsString()));
    const std::string sql = RollUpSelectSQL(dm_.DBDialect, byMonth, dm_.ItemSelection);
    if (sql.empty()) {
      throw std::runtime_error("there is no roll-up select for the database dialect " +
                               std::to_string(static_cast<int>(dm_.DBDialect)));
    }
    dm_.SetQuerySQL(list, sql);
    dm_.ApplyOwnerPrefix("qryMain");
    list.ParamByName("LA004").SetString(RollUpDateBound(dm_.DBDialect, byMonth, month));
    list.Open();
    if (list.Eof()) {
      dm_.WriteTrace("NO DATAS");
    } else {
      if (dm_.StatusForm != nullptr) dm_.StatusForm->StartProgress("B", dm_.QueueID + "2/3", list.RecordCount(), 0);
      // The update's text is set once and each row just binds new TempValues, so nothing in the
      // loop may put another statement on qryTemp.
      dm_.SetStatement(*dm_.qryTemp, kRollUpUpdateSQL, dm_.TempValues);
      dm_.ApplyOwnerPrefix("qryTemp");
      for (; !list.Eof(); list.Next()) {
        const std::string type = list.FieldByName("TD001").AsString();
        const std::string number = list.FieldByName("TD002").AsString();
        document = type + "-" + number;
        if (dm_.StatusForm != nullptr) dm_.StatusForm->StepProgress();
        RollUpDocument(type, number);
      }
    }
    list.Close();
    // An empty list comes here too: it commits with nothing changed and answers true.
    transaction->Commit();
    return true;
  } catch (const std::exception& e) {
    std::string text = "MCOST7 bill-of-materials roll-up (period " +
                       (dm_.InMonthLoop ? dm_.CurrentPeriod : dm_.PeriodYM.AsString()) + ")";
    if (!document.empty()) text += ", document " + document;
    text += ": " + std::string(e.what()) + "; rolled back, the costing stopped and nothing is written back";
    // An error from closing or rolling back is added to the text here, so that the reporting below
    // still runs and RunOk is still cleared.
    try {
      list.Close();
      if (transaction) transaction->Rollback();
    } catch (const std::exception& rollbackError) {
      text += " (the rollback failed: " + std::string(rollbackError.what()) + ")";
    }
    if (rollbackFailure.Failed()) text += " (the rollback failed: " + rollbackFailure.Error() + ")";
    dm_.RunOk = false;
    dm_.WriteTrace("RollBack !!");
    dm_.AddError(text);
    dm_.AddLogLine(text);
    dm_.WriteTrace(text);
    return false;
  }
}

}  // namespace mcost::inline costing
