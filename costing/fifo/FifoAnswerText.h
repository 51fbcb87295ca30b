#pragma once
// Reading what the FIFO month-end costing answered: the lines of its log
// text that say what failed, and the shortage that stopped it. Shared by the
// item-level FIFO item and the element-detail path, which report a FIFO
// call the same way.
#include <string>

namespace mcost::inline costing {

class TFifoItemQueries;

// The last line of log holding part, trimmed; else the log's last line.
std::string FifoLogLineWith(const std::string& log, const std::string& part);

// The FIFO step that failed: the last "Step" line of log before its error
// line (the last line holding "Error"), trimmed; empty without one.
std::string FifoFailedStep(const std::string& log);

// "; issue <LA006>-<LA007>-<LA008>: <note>" of the month's shortage row of
// item (and lot), empty when the row is not found. Raises what the query
// raises.
std::string FifoShortageIssue(TFifoItemQueries& queries, const std::string& item, const std::string& period,
                              const std::string& lot);

}  // namespace mcost::inline costing
