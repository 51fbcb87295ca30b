/*
 * Runs the parts of a FIFO month-end costing that need no statement of their own: callers hand in
 * opened queries and the steps to call. The call state c ties the parts together. FifoItemRefusal
 * fills MD003 and MD004, which FifoEndingUnitCosts needs later for a converted quantity, and
 * WalkFifoIssues loads each row into c.Issue before any step looks at it. When a write-off answers
 * false, the shortage row is built from that same c.Issue and the remainders held in c.
 */
#include "costing/fifo/FifoMonthSteps.h"

#include <cstdio>
#include <stdexcept>

#include "common/NumberRoutines.h"
#include "costing/PackingQuantity.h"
#include "costing/fifo/FifoFieldValues.h"
#include "platform/Variant.h"

namespace mcost::inline costing {

namespace {

// The issue list's columns by position (the order of its SELECT): the walk
// reads each row without a look-up by name.
enum IssueColumn {
  // Counting starts at 0, so LA004 is column 0 and MQ003 column 14. An entry moved here without
  // the same move in the SELECT fills the issue's fields from the wrong columns.
  kLA004,
  kLA005,
  kLA006,
  kLA007,
  kLA008,
  kLA011,
  kLA017,
  kLA018,
  kLA019,
  kLA020,
  kLA022,
  kMQ062,
  kLA016,
  kLA001,
  kMQ003
};

std::string FieldText(TKvADOQuery& q, const char* name) {
  TKvADOField& f = q.FieldByName(name);
  return f.IsNull() ? std::string() : f.AsString();
}
// An SQL sum over no rows is null; read as 0 here, it leads FifoEndingUnitCosts to a quantity of 0
// and so to unit costs of 0.
double FieldNumber(TKvADOQuery& q, const char* name) {
  TKvADOField& f = q.FieldByName(name);
  return f.IsNull() ? 0.0 : f.AsFloat();
}

// A number written with two decimals, as "%.2f" writes it.
std::string TwoDecimals(long double value) {
  const double v = static_cast<double>(value);
  // This call only measures: 12.5 gives 5, the length of "12.50". The second call is allowed one
  // byte more, for the terminating zero.
  const int size = std::snprintf(nullptr, 0, "%.2f", v);
  std::string text(static_cast<std::size_t>(size), '\0');
  std::snprintf(text.data(), text.size() + 1, "%.2f", v);
  return text;
}

// The shortage row of the current issue: inserted, or the month's existing
// one updated, with the note of what is left.
void WriteShortageRow(const TFifoCallState& c, bool costTaking, const FifoIssueSteps& steps) {
  std::string note = "所有入库队列核销完毕,本笔出库无法完成核销,未核销数量:[" + TwoDecimals(c.RemainingQty) + "]";
  if (!costTaking) note += ",未核销金额:[" + TwoDecimals(c.RemainingAmount) + "]";
  // Asked before anything is bound, because the answer picks the statement and also decides
  // whether xLot is bound below: only the insert is given the lot.
  const bool missing = steps.shortageRowMissing();
  TKvADOQuery& q = steps.shortageStatement(missing);
  q.Close();
  q.ParamByName("xItem").SetValue(c.Item);
  q.ParamByName("xYM").SetValue(c.YM);
  q.ParamByName("xKey").SetValue(c.Issue.Key());
  q.ParamByName("xLA006").SetValue(c.Issue.LA006);
  q.ParamByName("xLA007").SetValue(c.Issue.LA007);
  q.ParamByName("xLA008").SetValue(c.Issue.LA008);
  q.ParamByName("xLA004").SetValue(c.Issue.LA004);
  q.ParamByName("xLA022").SetValue(c.Issue.LA022);
  q.ParamByName("xNote").SetValue(note);
  if (missing) q.ParamByName("xLot").SetValue(c.Issue.LA016);
  steps.execute(q);
}

}  // namespace

std::string FifoCloseText(const TFifoCallState& c) {
  return "品号: " + c.Item + "   年月: " + c.YM + "  " + (c.Lot.empty() ? std::string() : "  批号: " + c.Lot) +
         "  先进先出月底成本计价完成。";
}

std::string FifoNextYearMonth(const std::string& ym) {
  bool digits = ym.size() == 6;
  for (char ch : ym) digits = digits && ch >= '0' && ch <= '9';
  if (!digits) throw std::invalid_argument("FifoMonthEndCost: year-month '" + ym + "' is not YYYYMM");
  const int year = std::stoi(ym.substr(0, 4));
  const int month = std::stoi(ym.substr(4, 2));
  char text[16];
  // 202412 becomes 202501, and 202401 becomes 202402, where %02d keeps the month's leading zero.
  if (ym.substr(4, 2) == "12") {
    std::snprintf(text, sizeof text, "%02d01", year + 1);
  } else {
    std::snprintf(text, sizeof text, "%s%02d", ym.substr(0, 4).c_str(), month + 1);
  }
  return text;
}

const char* FifoItemRefusal(TFifoCallState& c, TKvADOQuery& switches) {
  if (switches.Eof()) {
    switches.Close();
    return kFifoError11;
  }
  c.MB019 = FieldText(switches, "MB019");
  c.MB442 = FieldText(switches, "MB442");
  c.MD002 = FieldText(switches, "MD002");
  c.MD003 = static_cast<int>(Variant(FieldNumber(switches, "MD003")).AsInteger());
  c.MD004 = static_cast<int>(Variant(FieldNumber(switches, "MD004")).AsInteger());
  switches.Close();
  // Tested before the costing kind, so a per-lot item without a lot answers Error11 even when its
  // MB019 is not "Y".
  if (c.MB442 == "4" && c.Lot.empty()) return kFifoError11;
  if (c.MB442 == "1" || c.MB442 == "2" || c.MB019 != "Y") return kFifoError12;
  return nullptr;
}

void ReadFifoIssueLine(TKvADOQuery& list, TFifoCallState::IssueLine& issue) {
  issue.LA001 = TextAt(list, kLA001);
  issue.LA004 = TextAt(list, kLA004);
  issue.LA005 = static_cast<int>(NumberAt(list, kLA005));
  issue.LA006 = TextAt(list, kLA006);
  issue.LA007 = TextAt(list, kLA007);
  issue.LA008 = TextAt(list, kLA008);
  issue.LA011 = NumberAt(list, kLA011);
  issue.LA016 = TextAt(list, kLA016);
  issue.LA022 = TextAt(list, kLA022);
  issue.MQ003 = TextAt(list, kMQ003);
  issue.MQ062 = TextAt(list, kMQ062);
  issue.Elements = {NumberAt(list, kLA017), NumberAt(list, kLA018), NumberAt(list, kLA019), NumberAt(list, kLA020)};
}

void FifoEndingUnitCosts(TFifoCallState& c, TKvADOQuery& q) {
  const long double whole = FieldNumber(q, "FI008A");
  const long double rest = FieldNumber(q, "FI008B");
  const long double sums[4] = {FieldNumber(q, "CostA"), FieldNumber(q, "CostB"), FieldNumber(q, "CostC"),
                               FieldNumber(q, "CostD")};
  q.Close();
  const long double qty =
      c.Converts() ? PackingQuantityRatioFirst<long double>(whole, rest, c.MD003, c.MD004) : whole + rest;
  // In long double throughout (CostElements holds double).
  for (std::size_t i = 0; i < 4; ++i) {
    // A sum of 150 over a quantity of 12 gives 12.5. The quantity is narrowed to double for the
    // zero test only; the division keeps the long double value.
    c.Cost[i] = CompareFloat(static_cast<double>(qty), 0.0) != 0 ? sums[i] / qty : 0.0L;
  }
}

// An empty list answers true. The row is read first because takesCost gets no argument and has to
// judge by the call state.
bool WalkFifoIssues(TFifoCallState& c, TKvADOQuery& list, const FifoIssueSteps& steps) {
  for (; !list.Eof(); list.Next()) {
    ReadFifoIssueLine(list, c.Issue);
    c.AppendLog("       出库序号：" + c.Issue.LA006 + "-" + c.Issue.LA007 + "-" + c.Issue.LA008);
    const bool costTaking = steps.takesCost();
    // Zeroed for each line, so that what an earlier issue left over cannot show up in this issue's
    // shortage note.
    c.RemainingQty = 0;
    c.RemainingAmount = 0;
    if (!steps.writeOff(costTaking)) {
      // Written before the list moves on, while c.Issue still holds the issue that ran short.
      WriteShortageRow(c, costTaking, steps);
      list.Close();
      c.Status = "E";
      c.AppendLog(kFifoError41);
      return false;
    }
  }
  list.Close();
  return true;
}

}  // namespace mcost::inline costing
