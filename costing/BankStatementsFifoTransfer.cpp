#include "costing/QueryBankStatements.h"

std::span<const StatementEntry> FifoTransferBankStatements() { return {}; }
