#pragma once
// The statements of the lot-level set (TQueryPNYJQ), one entry per place.
// The slot {LOTTEMPA} takes the run's ##PNYJQ_TempA name; company tables
// are written "$$INVLA" as in the bank.
#include <span>

#include "costing/StatementSet.h"

// Every statement of the lot-level set, in place order.
std::span<const StatementEntry> LotStatementTable();
