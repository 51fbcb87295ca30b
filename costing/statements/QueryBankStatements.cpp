#include "costing/statements/QueryBankStatements.h"

#include <algorithm>
#include <vector>

namespace mcost::inline costing {

namespace {

// One entry per statement: {place, text, owner pass}.
constexpr StatementEntry kElementTableStatements[] = {
    // The element tables A and B emptied: no company table, no owner pass.
    {68, " TRUNCATE  TABLE  {ELEMA}", OwnerPass::Skip},
    {69, " TRUNCATE  TABLE  {ELEMB}", OwnerPass::Skip},
};

std::vector<StatementEntry> MergedParts() {
  std::vector<StatementEntry> all;
  for (auto part : {ElementTableBankStatements(), FifoMonthEndBankStatements(), FifoReturnsBankStatements(),
                    FifoWriteOffBankStatements(), FifoTransferBankStatements(), AvgElementBankStatements(),
                    CloseItemBankStatements()}) {
    all.insert(all.end(), part.begin(), part.end());
  }
  // A place given by two parts stays twice: the statement set refuses it.
  std::stable_sort(all.begin(), all.end(),
                   [](const StatementEntry& a, const StatementEntry& b) { return a.number < b.number; });
  return all;
}

}  // namespace

std::span<const StatementEntry> ElementTableBankStatements() { return kElementTableStatements; }

std::span<const StatementEntry> BankStatementTable() {
  static const std::vector<StatementEntry> table = MergedParts();
  return table;
}

}  // namespace mcost::inline costing
