#pragma once
// What the FIFO month-end costing of both editions does alike
// (FifoMonthEndCost.cpp, costing7/fifo/Fifo7MonthEndCost.cpp): the step
// texts of the log, the next year-month, the item check of Step 1 and the
// issue walk of Step 4 with its shortage row. Each edition keeps its own
// statements, its own rule of which issue takes cost and its own
// write-off; they are handed in.
//
// Failures: a statement that fails raises what the query raises; the walk
// passes on whatever the steps handed to it raise.
#include <functional>
#include <string>

#include "costing/fifo/FifoCallState.h"
#include "platform/KvADOQuery.h"

namespace mcost::inline costing {

// ---- The step texts, appended in this order ---------------------------------
inline constexpr const char* kFifoStep1 = "Step1: 参数和设置检查……";
inline constexpr const char* kFifoStep1Done = "       参数和设置检查完成。";
inline constexpr const char* kFifoError11 = "       Error11: 参数传入错误！";
inline constexpr const char* kFifoError12 = "       Error12: 品号成本计价方式设置错误！";
inline constexpr const char* kFifoStep2 = "Step2: 成本计价初始化……";
inline constexpr const char* kFifoStep2Done = "       成本计价初始化完成。";
inline constexpr const char* kFifoStep3 = "Step3: 生成本期入库队列……";
inline constexpr const char* kFifoStep3Done = "       生成本期入库队列完成。";
inline constexpr const char* kFifoStep4 = "Step4: 计算本期出库成本……";
inline constexpr const char* kFifoStep4Done = "       计算本期出库成本完成。";
inline constexpr const char* kFifoError41 =
    "       Error41: 所有入库队列核销完毕，本笔出库无法完成核销，无法计算本笔出库成本！";
inline constexpr const char* kFifoStep5 = "Step5: 生成本期FIFO计算后的入库队列……";
inline constexpr const char* kFifoStep5Done = "       生成本期FIFO计算后的入库队列完成。";
inline constexpr const char* kFifoStep6 = "Step6: 计算本期结存单位成本……";
inline constexpr const char* kFifoStep6Done = "       计算本期结存单位成本完成。";
inline constexpr const char* kFifoStep7 = "Step7: 结转生成下月入库队列……";
inline constexpr const char* kFifoStep7Done = "       结转生成下月入库队列完成。";
inline constexpr const char* kFifoStep8 = "Step8: 更新调拨单的成本……";
inline constexpr const char* kFifoStep8Done = "Step8: 更新调拨单的成本完成。";
// The close: "品号: <item>   年月: <ym>  [  批号: <lot>]  先进先出月底成本计价完成。".
std::string FifoCloseText(const TFifoCallState& c);

// The year-month after ym ("YYYYMM"), December followed by January of the
// next year; raises std::invalid_argument for a text of another form.
std::string FifoNextYearMonth(const std::string& ym);

// Step 1's item check on the opened row of the item look-up (MB019, MB442,
// MD002, MD003, MD004 by name; no row: the item is unknown): fills the
// call's switches and answers the refusal text, Error11 for an unknown item
// or a per-lot item without a lot, Error12 for kind '1' or '2' or MB019
// not 'Y', or nullptr when the item may be costed. The query is closed.
const char* FifoItemRefusal(TFifoCallState& c, TKvADOQuery& switches);

// Reads the issue-list row at which list stands (columns LA004, LA005,
// LA006, LA007, LA008, LA011, LA017..LA020, LA022, MQ062, LA016, LA001,
// MQ003 in that order, nulls as empty or 0): the issue lists of both
// editions select them so.
void ReadFifoIssueLine(TKvADOQuery& list, TFifoCallState::IssueLine& issue);

// What an edition's issue walk does with the issue line c.Issue.
struct FifoIssueSteps {
  // Whether the issue takes cost (the editions' rules differ).
  std::function<bool()> takesCost;
  // The write-off (cost-taking or not) and what follows it: true when
  // written off in full, false when the queue ran out.
  std::function<bool(bool costTaking)> writeOff;
  // Whether the month has no shortage row for the issue yet, and the
  // statement that inserts (true) or updates (false) it.
  std::function<bool()> shortageRowMissing;
  std::function<TKvADOQuery&(bool insert)> shortageStatement;
  // Runs a statement.
  std::function<void(TKvADOQuery&)> execute;
};

// Step 4 over the opened issue list: each line read into c.Issue, logged
// and written off. False after a shortage: the shortage row is written
// (inserted, or the month's one updated, with the note of the quantity and
// for a no-cost issue the amount left), Status is "E" and Error41 is in the
// log; the later issues are not walked. The list is closed in both cases.
bool WalkFifoIssues(TFifoCallState& c, TKvADOQuery& list, const FifoIssueSteps& steps);

// Step 6 on the opened row of the queue's sums (CostA .. CostD, the
// quantity's whole units FI008A and the rest FI008B, by name): the ending
// element unit costs c.Cost, unrounded, over the quantity converted when
// c.Converts(); all 0 when that quantity is 0 within the tolerance. The
// query is closed.
void FifoEndingUnitCosts(TFifoCallState& c, TKvADOQuery& sums);

}  // namespace mcost::inline costing
