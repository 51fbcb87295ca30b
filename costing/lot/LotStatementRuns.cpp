// How a statement of the lot-level set runs for TLotCostCall and how its
// failure is named.
#include <exception>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "costing/TdmMCOST7.h"
#include "costing/lot/LotCostCall.h"
#include "costing/lot/QueryPNYJQ.h"
#include "costing/lot/QueryPNYJQStatements.h"

namespace mcost::inline costing {

namespace {

// The statements' roles, for the failure texts.
const char* Role(int n) {
  // A number without a case still gets a text from the default, so building a failure message does
  // not itself fail. A statement added to the set needs its case here to be named by its role.
  switch (n) {
    case kLotItemRatio: return "conversion ratio of the item";
    case kLotItemLots: return "lots of the item";
    case kLotMonthTotals: return "lot month totals";
    case kLotIssueLinesZeroed: return "zeroing the lot's issue lines";
    case kLotEarlierUnitCost: return "latest earlier unit cost of the lot";
    case kLotItemStandardCosts: return "standard costs of the item";
    case kLotIssueLinesPriced: return "pricing the lot's issue lines";
    case kLotMonthRowUpdate: return "updating the lot's INVLN row";
    case kLotLedgerLineInMonth: return "ledger line of the lot in the month";
    case kLotMonthRowInsert: return "inserting the lot's INVLN row";
    case kLotTransferLines: return "the lot's transfer lines INVTB";
    case kLotIssueDocLines: return "the lot's issue document lines INVTM";
    case kLotTransferDocTotals: return "transfer document totals INVTA";
    case kLotIssueDocTotals: return "issue document totals INVTL";
    case kLotItemEarlierUnitCost: return "latest earlier unit cost of the item";
    case kLotItemMonthRowUpdate: return "updating the item's INVLB row";
    case kLotItemMonthRowInsert: return "inserting the item's INVLB row";
    case kLotIssueElementRowsDeleted: return "deleting the lot's issue element rows INVLH";
    case kLotElementCostsZeroed: return "zeroing the lot's element unit costs INVLP";
    case kLotElementTableEmptied: return "emptying the lot element table";
    case kLotElementTotals: return "lot element totals of the month";
    case kLotIssueElementsAveraged: return "the lot's issue element rows from its element totals";
    case kLotElementCostRowsAdded: return "inserting the lot's missing INVLP rows";
    case kLotElementCostsAveraged: return "the lot's INVLP unit costs from its element totals";
    case kLotEarlierCostMonth: return "latest earlier month of the lot with a unit cost";
    case kLotIssueElementsFromEarlier: return "the lot's issue element rows from the earlier month";
    case kLotElementCostsFromEarlier: return "the lot's INVLP unit costs from the earlier month";
    case kLotElementCostRowsFromEarlier: return "the lot's missing INVLP rows from the earlier month";
    case kLotIssueElementsFromStandard: return "the lot's issue element rows from the standard rates";
    case kLotElementCostsFromStandard: return "the lot's INVLP unit costs from the standard rates";
    case kLotElementCostRowsFromStandard: return "the lot's missing INVLP rows from the standard rates";
    case kLotIssueLinesFromElements: return "costing the lot's issue lines from their element rows";
    case kLotElementMonthRowInsert: return "inserting the lot's INVLN row from its INVLP costs";
    case kLotElementMonthRowUpdate: return "updating the lot's INVLN row from its INVLP costs";
    case kLotItemElementCostsZeroed: return "zeroing the item's element unit costs INVLJ";
    case kLotItemElementCostsInsert: return "inserting the item's missing INVLJ rows";
    case kLotItemElementCostsUpdate: return "updating the item's INVLJ unit costs";
    case kLotItemElementMonthInsert: return "inserting the item's INVLB row from INVLJ";
    case kLotItemElementMonthUpdate: return "updating the item's INVLB row from INVLJ";
    case kLotLedgerLotsNotListed: return "lots of the item's issue lines missing from INVME";
    case kLotElementsWithoutKind: return "element codes without a kind in ACMMD";
    default: return "lot statement";
  }
}

}  // namespace

// Sets only the names it is given, so each caller has to list every parameter its statement uses.
void TLotCostCall::Bind(TKvADOQuery& q, std::initializer_list<Bound> values) {
  for (const Bound& b : values) q.ParamByName(b.name).SetValue(b.value);
}

// An empty lot marks a statement of the whole item and leaves the lot out. For item A1 and lot L7
// the text starts with LotAvgCostItem: item "A1", lot "L7", followed by the statement number and
// its role.
std::string TLotCostCall::Where(int n, const std::string& lot) const {
  std::string text = "LotAvgCostItem: item \"" + item_ + "\"";
  if (!lot.empty()) text += ", lot \"" + lot + "\"";
  return text + ", statement " + std::to_string(n) + " (" + Role(n) + ")";
}

// For reads whose answer a cost depends on, where going on without it would mean guessing. On
// success the query comes back open, on its result, and the caller closes it when the values are
// taken.
TKvADOQuery& TLotCostCall::Read(int n, const std::string& lot, std::initializer_list<Bound> values) {
  TKvADOQuery& q = set_.Query(n);
  try {
    // The set holds one query per statement number and it is used again for lot after lot, so it
    // is closed before new values are bound and it is opened again.
    q.Close();
    Bind(q, values);
    q.Open();
  } catch (const std::exception& e) {
    q.Close();
    // The new exception keeps the database's message but not its type: callers can catch it only
    // as a runtime_error or one of its bases.
    throw std::runtime_error(Where(n, lot) + ": " + e.what());
  }
  return q;
}

// The answer points to the set's own query, so the caller must not delete it, and a later run of
// the same number changes what it shows. With open the caller reads the rows and closes it;
// without open it can ask RowsAffected, as the update-else-insert steps do. Null means the
// statement failed, which is different from an open query without rows.
TKvADOQuery* TLotCostCall::Guarded(int n, const std::string& lot, bool open, std::initializer_list<Bound> values,
                                   bool counts) {
  // Fetched outside the try: an exception from the lookup itself passes to the caller and is not
  // counted as a failed statement.
  TKvADOQuery& q = set_.Query(n);
  try {
    q.Close();
    Bind(q, values);
    if (open) {
      q.Open();
    } else {
      q.ExecSQL();
    }
    return &q;
  } catch (const std::exception& e) {
    // Closing after a failure can fail as well. That second exception is swallowed here so that
    // the text below is still built from the first one, which tells why the statement failed.
    try {
      q.Close();
    } catch (...) {
      // The failure below is what the caller needs.
    }
    const std::string text = Where(n, lot) + ": " + e.what();
    // ok_ is only ever lowered here, so one counted failure decides the answer whatever succeeds
    // later. The text goes either to the caller's list or to the log, not to both.
    if (counts) {
      ok_ = false;
      if (failures_ != nullptr) {
        failures_->push_back(text);
      } else {
        dm_.AddLogLine(text);
      }
    } else {
      // A failure that does not change the answer still goes to the log.
      dm_.AddLogLine(text + " (passed over)");
    }
    return nullptr;
  }
}

// For a statement that ran well but returned rows that are themselves the finding. The checks call
// it once per row while their query is still open, so it must not run or close a statement: it
// only builds the text and stores it.
void TLotCostCall::Failed(int n, const std::string& lot, const std::string& text) {
  ok_ = false;
  if (failures_ != nullptr) {
    failures_->push_back(Where(n, lot) + ": " + text);
  } else {
    dm_.AddLogLine(Where(n, lot) + ": " + text);
  }
}

}  // namespace mcost::inline costing
