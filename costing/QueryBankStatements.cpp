#include "costing/QueryBankStatements.h"

namespace {

// One entry per statement: {place, text, owner pass}.
constexpr StatementEntry kBankStatements[] = {
    // The element tables A and B emptied: no company table, no owner pass.
    {68, " TRUNCATE  TABLE  {ELEMA}", OwnerPass::Skip},
    {69, " TRUNCATE  TABLE  {ELEMB}", OwnerPass::Skip},
};

}  // namespace

std::span<const StatementEntry> BankStatementTable() { return kBankStatements; }
