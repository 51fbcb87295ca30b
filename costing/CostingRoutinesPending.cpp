// The costing routines of later work. Until each is built it reports, once
// per run, that nothing was costed and clears the run-ok flag, so that
// nothing is taken as costed.
#include "costing/TdmMCOST7.h"

namespace mcost::inline costing {

void TdmMCOST7::ReportNotBuilt(const char* routine) {
  RunOk = false;
  const std::string key = std::string(routine) + ";";
  if (notBuiltReported_.find(";" + key) != std::string::npos) return;
  notBuiltReported_ += ";" + key;
  const std::string text = std::string(routine) + ": not built in this version; nothing was costed";
  AddError(text);
  AddLogLine(text);
  WriteTrace(text);
}

}  // namespace mcost::inline costing
