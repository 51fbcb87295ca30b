// Placeholder until the issue write-off is in.
#include "costing/FifoCostCall.h"

bool TFifoCostCall::WriteOffIssue() { return false; }
bool TFifoCostCall::WriteOffIssueNoCost() { return false; }
