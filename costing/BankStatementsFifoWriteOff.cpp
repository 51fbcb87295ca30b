/*
 * Supplies an empty span, so callers receive no write-off statement entries.
 */
#include "costing/QueryBankStatements.h"

std::span<const StatementEntry> FifoWriteOffBankStatements() { return {}; }
