/*
 * Turns a FIFO run's log text and its shortage row into short pieces for an error report. The two
 * log readers split at CR LF and need no database; the third runs a query of the caller's and lets
 * its exceptions through.
 */
#include "costing/fifo/FifoAnswerText.h"

#include <string_view>

#include "common/TextRoutines.h"
#include "costing/fifo/FifoItemQueries.h"

namespace mcost::inline costing {

std::string FifoLogLineWith(const std::string& log, const std::string& part) {
  std::string found, last;
  std::size_t start = 0;
  while (start <= log.size()) {
    std::size_t end = log.find("\r\n", start);
    if (end == std::string::npos) end = log.size();
    const std::string line(TrimText(std::string_view(log).substr(start, end - start)));
    if (!line.empty()) last = line;
    if (line.find(part) != std::string::npos) found = line;
    // At the last line end is log.size(), so start passes the size and the loop ends before substr
    // could throw.
    start = end + 2;
  }
  return found.empty() ? last : found;
}

std::string FifoFailedStep(const std::string& log) {
  std::string step, stepAtError;
  std::size_t start = 0;
  while (start <= log.size()) {
    std::size_t end = log.find("\r\n", start);
    if (end == std::string::npos) end = log.size();
    const std::string_view line = TrimText(std::string_view(log).substr(start, end - start));
    if (line.substr(0, 4) == "Step") step = std::string(line);
    // Tested after the step check, so a "Step" line holding "Error" names itself. "Step 1", "Error
    // x", "Step 2" gives "Step 1"; without an error it gives "Step 2".
    if (line.find("Error") != std::string_view::npos) stepAtError = step;
    start = end + 2;
  }
  return stepAtError.empty() ? step : stepAtError;
}

std::string FifoShortageIssue(TFifoItemQueries& queries, const std::string& item, const std::string& period,
                              const std::string& lot) {
  TKvADOQuery& shortage = queries.ShortageRow();
  shortage.Close();
  shortage.ParamByName("LG001").SetString(item);
  shortage.ParamByName("LG002").SetString(period);
  shortage.ParamByName("LG011").SetString(lot);
  shortage.Open();
  std::string text;
  // Only the first row is read.
  if (!shortage.Eof()) {
    text = "; issue " + std::string(TrimText(shortage.FieldByName("LG004").AsString())) + "-" +
           std::string(TrimText(shortage.FieldByName("LG005").AsString())) + "-" +
           std::string(TrimText(shortage.FieldByName("LG006").AsString())) + ": " +
           std::string(TrimText(shortage.FieldByName("LG019").AsString()));
  }
  shortage.Close();
  return text;
}

}  // namespace mcost::inline costing
