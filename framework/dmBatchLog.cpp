// TdmBatch: the HTML run log, kept by RunLog with the data module's batch id,
// user id, log directory, queue id and log name. Each step does nothing while
// the log is off (RunLog.Enabled()).
#include "common/HtmlRunLog.h"
#include "framework/TdmBatch.h"

namespace mcost::inline framework {

void TdmBatch::WriteLogHeader() { RunLog.WriteHeader(BatchID, UserID); }

void TdmBatch::AddLogLine(const std::string& text) { RunLog.AddLine(text); }

bool TdmBatch::SaveLog() {
  if (!RunLog.Enabled() || !RunLog.Started()) return true;
  return RunLog.Save(LogDir, QueueID, LogName, GetWebPage());
}

std::string TdmBatch::GetWebPage() const {
  // Edition 7 has no WEBPAGE setting: its link is fixed.
  if (Edition() == BatchEdition::Edition7) return kEdition7WebPage;
  return mcost::GetWebPage(ServerProfileFile);
}

}  // namespace mcost::inline framework
