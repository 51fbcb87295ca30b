/*
 * Supplies an empty span, so callers receive no month-end statement entries.
 */
#include "costing/QueryBankStatements.h"

std::span<const StatementEntry> FifoMonthEndBankStatements() { return {}; }
