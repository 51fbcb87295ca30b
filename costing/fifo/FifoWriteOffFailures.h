#pragma once
// How a failing statement of the FIFO issue write-off is reported: it is an
// error of the item (FifoMonthEndCost rolls the item back and answers "N"),
// never a false answer that the caller would take for an exhausted queue.
//
// The error raised names the item, the issue (LA006-LA007-LA008), the step
// and the database's message. Guarded() also writes the two alert-log lines
// of the statements that have them (the error label with the database's
// message, the text label with the statement's SQL); RaiseNamed() writes
// none.
#include <exception>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "common/AlertLog.h"
#include "costing/fifo/FifoCostCall.h"
#include "platform/KvADOQuery.h"

namespace mcost::inline costing {

// The alert logs of the two write-off forms.
inline constexpr const char* kCostAlertLog = "FIFO_P1";    // WriteOffIssue
inline constexpr const char* kNoCostAlertLog = "FIFO_P2";  // WriteOffIssueNoCost

// LA006-LA007-LA008 of the call's current issue.
inline std::string IssueName(const TFifoCostCall& c) {
  return c.Issue.LA006 + "-" + c.Issue.LA007 + "-" + c.Issue.LA008;
}

// The error of the item for a failed step of the current issue.
inline std::runtime_error WriteOffError(const TFifoCostCall& c, const std::string& what) {
  return std::runtime_error("FIFO write-off of item " + c.Item + ", issue " + IssueName(c) + ": " + what);
}

// A statement's text or a database message as one alert-log line.
inline std::string OneLine(std::string text) {
  for (char& ch : text) {
    if (ch == '\r' || ch == '\n') ch = ' ';
  }
  return text;
}

// Runs a step; a failure raises the item's error naming the step. The step
// is its text, or a callable that gives it (built only on a failure, so a
// step of every take costs no text).
template <class Step, class Run>
void RaiseNamed(const TFifoCostCall& c, Step&& step, Run&& run) {
  try {
    run();
  } catch (const std::exception& e) {
    if constexpr (std::is_invocable_v<Step&>) {
      throw WriteOffError(c, std::string(step()) + " failed: " + e.what());
    } else {
      throw WriteOffError(c, std::string(step) + " failed: " + e.what());
    }
  }
}

// Runs a statement whose failure is recorded in the routine's alert log
// first, then raises as RaiseNamed does.
template <class Run>
void Guarded(const TFifoCostCall& c, TKvADOQuery& q, const char* alertLog, const char* errorLabel,
             const char* textLabel, const char* step, Run&& run) {
  try {
    run();
  } catch (const std::exception& e) {
    WriteAlertLog(alertLog, std::string(errorLabel) + OneLine(e.what()), "D");
    WriteAlertLog(alertLog, std::string(textLabel) + OneLine(q.SQL().Text()), "D");
    throw WriteOffError(c, std::string(step) + " failed: " + e.what());
  }
}

}  // namespace mcost::inline costing
