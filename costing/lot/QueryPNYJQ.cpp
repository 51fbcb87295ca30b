/*
 * Sizes a statement set by the table's highest place, then leaves preparing, freeing and look-up
 * to that set.
 */
#include "costing/lot/QueryPNYJQ.h"

#include <algorithm>

#include "costing/lot/QueryPNYJQStatements.h"
#include "costing/statements/OwnerPrefix.h"
#include "framework/TdmBatch.h"

namespace mcost::inline costing {

namespace {

// Takes the highest number, not the entry count, so gaps are allowed: places 2 and 5 give 5. An
// empty table gives 0.
int HighestPlace(std::span<const StatementEntry> statements) {
  int highest = 0;
  for (const StatementEntry& entry : statements) highest = std::max(highest, entry.number);
  return highest;
}

}  // namespace

TQueryPNYJQ::TQueryPNYJQ(TdmBatch& dm) : TQueryPNYJQ(dm, LotStatementTable()) {}

// The span does not own its entries, and PrepareQueries reads them again, so the table must
// outlive this object.
TQueryPNYJQ::TQueryPNYJQ(TdmBatch& dm, std::span<const StatementEntry> statements)
    : set_(dm.dbBatch, dm.DatabaseName, "lot query", "LotQuery", HighestPlace(statements)), statements_(statements) {}

void TQueryPNYJQ::PrepareQueries(const std::string& tempName) {
  const TableSlot slots[] = {{"{LOTTEMPA}", "the lot element table", tempName}};
  set_.Prepare(statements_, slots, {});
}

void TQueryPNYJQ::FreeQueries() { set_.Free(); }

TKvADOQuery& TQueryPNYJQ::Query(int n) { return set_.Query(n); }

void TQueryPNYJQ::ReplaceOwnerPrefix(TKvADOQuery& q, const std::string& dbName) const {
  // The qualification is needed: unqualified, the name would find this member and recurse without
  // end.
  mcost::ReplaceOwnerPrefix(q, dbName);
}

}  // namespace mcost::inline costing
