/*
 * Hands out one of two prepared issue-list queries, setting up both together when the dialect or
 * database name differs from the last set-up.
 */
#include "costing/fifo/FifoIssueLists.h"

#include <string>
#include <string_view>

#include "costing/TdmMCOST7.h"
#include "costing/fifo/FifoStatements.h"
#include "costing/statements/OwnerPrefix.h"

namespace mcost::inline costing {

TKvADOQuery& TFifoIssueLists::List(bool lot) {
  const std::string key = std::to_string(dm_.DBDialect) + "|" + dm_.DatabaseName;
  if (preparedFor_ != key) {
    // Cleared first, so an exception midway leaves no matching key behind.
    preparedFor_.clear();
    struct Slot {
      // Refers to the member pointer, so a query created below is kept and reused.
      TKvADOQuery*& query;
      const char* name;
      std::string_view text;
    } slots[] = {{wholeItem_, "qryFifoIssues", kFifoIssueListSql}, {lot_, "qryFifoIssuesLot", kFifoIssueListLotSql}};
    for (Slot& slot : slots) {
      if (slot.query == nullptr) {
        slot.query = new TKvADOQuery(&dm_);  // owned by the data module
        slot.query->SetName(slot.name);
      }
      slot.query->Close();
      slot.query->SetConnection(dm_.dbBatch);
      slot.query->SQL().SetText(std::string(slot.text));
      ReplaceOwnerInQuery(*slot.query, dm_);
      slot.query->Prepare();
    }
    preparedFor_ = key;
  }
  TKvADOQuery& q = lot ? *lot_ : *wholeItem_;
  // Asking for the same form again ends a walk still open on it.
  q.Close();
  return q;
}

}  // namespace mcost::inline costing
