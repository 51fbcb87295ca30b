#pragma once
// TQueryAssemble: the query bank of the costing routines that work per item
// and per cost element. The preparation creates one bank per run, after the
// temporary tables exist, and lets it build its statements once with the
// run's six temporary-table names; the routines take a statement by its
// place number, bind values by parameter name and run it; the after-run
// step frees the queries. The statements are in QueryBankStatements.cpp.
//
// The queries belong to no owner component (the framework's owner pass over
// the data module never sees them): the bank applies the owner rule itself.
// All of them run on the data module's connection, inside whatever
// transaction the calling routine has open on it.
#include <span>
#include <string>

#include "costing/statements/StatementSet.h"
#include "platform/KvADOQuery.h"

namespace mcost::inline framework {
class TdmBatch;
}  // namespace mcost::inline framework

namespace mcost::inline costing {

class TQueryAssemble {
 public:
  // Keeps the data module's dbBatch (not owned) and a copy of its
  // DatabaseName. Creates no query.
  explicit TQueryAssemble(TdmBatch& dm);
  // The same with another statement table, for tests of the bank's rules.
  TQueryAssemble(TdmBatch& dm, std::span<const StatementEntry> statements);
  // Frees whatever queries are still held.
  ~TQueryAssemble() = default;
  TQueryAssemble(const TQueryAssemble&) = delete;
  TQueryAssemble& operator=(const TQueryAssemble&) = delete;

  // Creates every bank query with its text and the names in place (queue,
  // transfer, price, element A, element B, average: the slots {QUEUE} ...
  // {AVERAGE}), the row-reading ones forward-only, read-only, cache 1000,
  // and the owner rule applied (except on 68 and 69). Nothing runs. Raises
  // what TStatementSet::Prepare raises; catches nothing.
  void PrepareQueries(const std::string& queue, const std::string& transfer, const std::string& price,
                      const std::string& elemA, const std::string& elemB, const std::string& average);
  // Frees every bank query.
  void FreeQueries();

  // Bank query n, 1..182. Raises for a number outside the places, for a
  // place without a statement and before PrepareQueries or after
  // FreeQueries, naming the number.
  TKvADOQuery& Query(int n);

  // The bank's owner rule (ReplaceOwnerPrefix of OwnerPrefix.h) on q.
  void ReplaceOwnerPrefix(TKvADOQuery& q, const std::string& dbName) const;

 private:
  TStatementSet set_;
  std::span<const StatementEntry> statements_;
};

}  // namespace mcost::inline costing
