#pragma once
// TQueryPNYJQ: the prepared statements of the lot-level costing. Created
// and prepared once per run by the preparation with the run's ##PNYJQ_TempA
// name, used by every lot of the run, freed by the after-run step. The
// statements and the names of their places are in QueryPNYJQStatements.*;
// places run from 1 to the highest place of that table.
#include <span>
#include <string>

#include "costing/statements/StatementSet.h"
#include "platform/KvADOQuery.h"

namespace mcost::inline framework {
class TdmBatch;
}  // namespace mcost::inline framework

namespace mcost::inline costing {

class TQueryPNYJQ {
 public:
  // Keeps the data module's dbBatch (not owned) and a copy of its
  // DatabaseName. Creates no query.
  explicit TQueryPNYJQ(TdmBatch& dm);
  // The same with another statement table, for tests.
  TQueryPNYJQ(TdmBatch& dm, std::span<const StatementEntry> statements);
  ~TQueryPNYJQ() = default;
  TQueryPNYJQ(const TQueryPNYJQ&) = delete;
  TQueryPNYJQ& operator=(const TQueryPNYJQ&) = delete;

  // One query per statement on the connection (no cursor settings), the
  // slot {LOTTEMPA} filled with tempName, the owner rule applied. Nothing
  // runs. Raises what TStatementSet::Prepare raises.
  void PrepareQueries(const std::string& tempName);
  // Frees every query of the set.
  void FreeQueries();

  // Lot query n. Raises for a number outside the places, for a place
  // without a statement and before PrepareQueries or after FreeQueries,
  // naming the number.
  TKvADOQuery& Query(int n);

  // The bank's owner rule (ReplaceOwnerPrefix of OwnerPrefix.h) on q.
  void ReplaceOwnerPrefix(TKvADOQuery& q, const std::string& dbName) const;

 private:
  TStatementSet set_;
  std::span<const StatementEntry> statements_;
};

}  // namespace mcost::inline costing
