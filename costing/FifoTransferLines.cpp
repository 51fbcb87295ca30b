// Placeholder until the transfer lines outside costing are costed.
#include "costing/FifoCostCall.h"

bool TFifoCostCall::TransferLinesInline() { return true; }
