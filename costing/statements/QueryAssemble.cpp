/*
 * Ties the bank's statement table to a statement set, which does the work: construction only keeps
 * a view of the table, and PrepareQueries passes it on with the run's table names before a query
 * can be taken.
 */
#include "costing/statements/QueryAssemble.h"

#include "costing/statements/OwnerPrefix.h"
#include "costing/statements/QueryBankStatements.h"
#include "framework/TdmBatch.h"

namespace mcost::inline costing {

TQueryAssemble::TQueryAssemble(TdmBatch& dm) : TQueryAssemble(dm, BankStatementTable()) {}

// The span does not own its entries, so a table given here must live until the last
// PrepareQueries; the default one is a function-local static.
TQueryAssemble::TQueryAssemble(TdmBatch& dm, std::span<const StatementEntry> statements)
    : set_(dm.dbBatch, dm.DatabaseName, "bank query", "BankQuery", kBankPlaceCount), statements_(statements) {}

void TQueryAssemble::PrepareQueries(const std::string& queue, const std::string& transfer, const std::string& price,
                                    const std::string& elemA, const std::string& elemB, const std::string& average) {
  // All six names are plain strings, so two swapped arguments compile and fill each other's slots.
  const TableSlot slots[] = {
      {"{QUEUE}", "the FIFO receipt queue", queue},  {"{TRANSFER}", "the transfer-line table", transfer},
      {"{PRICE}", "the element-price table", price}, {"{ELEMA}", "the element table A", elemA},
      {"{ELEMB}", "the element table B", elemB},     {"{AVERAGE}", "the weighted-average element table", average},
  };
  set_.Prepare(statements_, slots, kRowReadingBankQueries);
}

void TQueryAssemble::FreeQueries() { set_.Free(); }

TKvADOQuery& TQueryAssemble::Query(int n) { return set_.Query(n); }

void TQueryAssemble::ReplaceOwnerPrefix(TKvADOQuery& q, const std::string& dbName) const {
  // Qualified because the member hides the free function of the same name; unqualified, the call
  // would recurse without end.
  mcost::ReplaceOwnerPrefix(q, dbName);
}

}  // namespace mcost::inline costing
