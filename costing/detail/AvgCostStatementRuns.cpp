// How a bank statement of the element-level weighted average is bound, run
// and named when it fails.
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include "costing/detail/AvgCostCall.h"
#include "costing/statements/QueryAssemble.h"

namespace mcost::inline costing {

namespace {

// The role of a bank place, for the failure texts.
const char* Role(int n) {
  // These numbers mirror the bank's places and serve only the failure texts. If a statement moves
  // in the bank, its range must move here too, or an error will name the wrong role.
  if (n == 74 || n == 75) return "the month's receipt totals";
  if (n >= 76 && n <= 79) return "removing the issue lines' element rows";
  if (n == 80) return "clearing the month's element unit costs";
  if (n >= 81 && n <= 84) return "clearing the issue lines' costs";
  if (n == 85) return "emptying the average table";
  if (n == 86 || n == 87) return "the month's element totals";
  if (n >= 88 && n <= 91) return "inserting the issue lines' element rows";
  if (n >= 92 && n <= 95) return "removing other rows on the issue lines' element keys";
  if (n == 97) return "inserting the month's missing INVLJ rows";
  if (n == 98) return "the month's element unit costs";
  if (n >= 99 && n <= 102) return "the issue lines' costs from their element rows";
  if (n == 103) return "the latest earlier month with element unit costs";
  if (n >= 104 && n <= 107) return "element rows from the earlier month";
  if (n == 108 || n == 109) return "element unit costs from the earlier month";
  if (n >= 110 && n <= 113) return "element rows from the standard rates";
  if (n == 114 || n == 115) return "element unit costs from the standard rates";
  if (n == 116 || n == 117) return "the posted transfer lines";
  if (n == 118) return "a transfer line's quantity and unit";
  if (n == 119) return "a transfer line's cost";
  if (n == 120 || n == 121) return "transfer document totals INVTA";
  if (n == 122 || n == 123) return "the posted issue document lines";
  if (n == 124) return "an issue document line's quantity and unit";
  if (n == 125) return "an issue document line's cost";
  if (n == 126 || n == 127) return "issue document totals INVTL";
  // A place outside the ranges above, such as 96, gets this general name.
  return "bank statement";
}

}  // namespace

std::string TAvgCostCall::Where(int n, const char* step) const {
  return "AvgCostItem: item \"" + Item + "\", year-month " + YM + ", step " + step + ", bank query " +
         std::to_string(n) + " (" + Role(n) + ")";
}

TKvADOQuery& TAvgCostCall::Bound(int n, const std::string& earlierMonth) {
  TKvADOQuery& q = Bank.Query(n);
  // The bank's query is reused from call to call, so a result left open by an earlier use is
  // closed before new values are bound.
  q.Close();
  for (int i = 0; i < q.ParamCount(); ++i) {
    TKvADOParameter& p = q.Param(i);
    const std::string_view name = p.Name();
    if (name == "xItem") {
      p.SetString(Item);
    } else if (name == "xDate") {
      p.SetString(YM);
    } else if (name == "mLA004B") {
      // The bounds are texts that no real day equals: for 202405 they are 20240500 and 20240532,
      // and days 01 to 31 sort strictly between them.
      p.SetString(DateFrom);
    } else if (name == "mLA004E") {
      p.SetString(DateUntil);
    } else if (name == "mYGYM") {
      p.SetString(earlierMonth);
    } else if (name == "xTOTQTY") {
      // Run reads TotalQty from the month totals, its first statement. A text using this value
      // must be bound after that, because until then it is 0.
      p.SetFloat(TotalQty);
    } else if (name == "xDEC_CstValue") {
      p.SetInteger(AmountDecimals);
    } else if (name.rfind("xDEC_CstPrice", 0) == 0) {
      // The test above accepts any name that starts with xDEC_CstPrice, so a text can carry
      // several numbered copies; xDEC_CstValue must match exactly.
      p.SetInteger(UnitCostDecimals);
    }
  }
  // A parameter with an unlisted name is skipped without an error, so a misspelt one goes
  // unnoticed here.
  return q;
}

void TAvgCostCall::Execute(TKvADOQuery& q, int n, const char* step) {
  try {
    q.ExecSQL();
  } catch (const std::exception& e) {
    throw std::runtime_error(Where(n, step) + ": " + e.what());
  }
}

// On success the query stays open for the caller to read and close, as Run and MonthElementCost
// do.
void TAvgCostCall::Open(TKvADOQuery& q, int n, const char* step) {
  try {
    q.Open();
  } catch (const std::exception& e) {
    try {
      // Close has its own try because an exception from it would replace the database error still
      // held in e.
      q.Close();
    } catch (...) {
      // The failure below is what the caller needs.
    }
    throw std::runtime_error(Where(n, step) + ": " + e.what());
  }
}

}  // namespace mcost::inline costing
