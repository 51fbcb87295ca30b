#include "costing/QueryPNYJQStatements.h"

// The lot-level statements come with the lot-level costing; the set holds
// none yet.
std::span<const StatementEntry> LotStatementTable() { return {}; }
