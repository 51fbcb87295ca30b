// The element-detail roll-up "3/4" (TdmMCOST7::RollUpBomCostDetail): the
// product header lines of the bill-of-materials documents (category '42')
// of the range get their element rows in INVLH anew from the documents'
// component rows and additional costs, and then their element amounts,
// total and unit cost in INVLA from those rows. Three statements on
// qryBatch5 (detail/ElementDetailStatements.h), each in a transaction of its
// own; the period is bound, never part of the text.
//
// Each later statement builds on the one before it (the insert on the
// emptied header rows, the update on the inserted ones), so the first
// failure ends the roll-up: it is rolled back, counted and reported with the
// statement and the database's error, the run-ok flag is cleared, and the
// answer is false (the products must not be costed on a half-done roll-up).
#include <exception>
#include <string>

#include "common/TextRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/detail/ElementDetailStatements.h"
#include "platform/TransactionScope.h"

namespace mcost::inline costing {

namespace {

struct RollUpStatement {
  const char* role;
  std::string (*text)(bool monthOnly);
  bool ledgerDate;  // binds :LA004 too
};

constexpr RollUpStatement kRollUpStatements[] = {
    {"the header element rows deleted", &DetailRollUpDeleteSQL, false},
    {"the header element rows inserted", &DetailRollUpInsertSQL, true},
    {"the header lines updated", &DetailRollUpUpdateSQL, false},
};

}  // namespace

bool TdmMCOST7::RollUpBomCostDetail() {
  const bool monthOnly = RangeModeText() == "1";
  const std::string period(TrimText(PeriodYM.AsString()));
  for (std::size_t n = 0; n < std::size(kRollUpStatements); ++n) {
    const RollUpStatement& statement = kRollUpStatements[n];
    const std::string what = "MCOST7 element-detail roll-up 3/4 (period " + period + "), statement " +
                             std::to_string(n + 1) + " (" + statement.role + ")";
    try {
      TransactionScope scope(*dbBatch, BatchTransactions());
      SetQuerySQL(*qryBatch5, statement.text(monthOnly));
      ApplyOwnerPrefix("qryBatch5");
      if (n == 0) WriteTrace(qryBatch5->SQL().Text());
      qryBatch5->ParamByName("LH001").SetString(period);
      if (statement.ledgerDate) qryBatch5->ParamByName("LA004").SetString(DetailDateBound(monthOnly, period));
      qryBatch5->ExecSQL();
      if (RollbackRequested) {
        scope.Rollback();
        RollbackRequested = false;
        return true;
      }
      scope.Commit();
      if (n == 0 || CountCommits) {
        CountCommit();
        WriteTrace("Commit !!");
      }
    } catch (const std::exception& e) {
      ++RollbackCount;
      RunOk = false;
      WriteTrace(std::string("RollBack !!") + e.what());
      const std::string text = what + ": " + e.what() + "; rolled back, the element-detail costing stopped";
      AddError(text);
      AddLogLine(text);
      WriteTrace(text);
      return false;
    }
  }
  return true;
}

}  // namespace mcost::inline costing
