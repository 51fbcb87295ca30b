#pragma once
// What the FIFO issue write-off (FifoWriteOffIssue.cpp) and its element
// split (FifoElementSplit.cpp) both work with: the four element amounts of
// a take in long double, the zero test of the write-off (CompareFloat
// within 1e-10) and the binding of the current issue line's keys to a
// statement's parameters by name.
//
// Failures: a parameter the statement does not name raises what
// TKvADOQuery::ParamByName raises.
#include <array>

#include "common/NumberRoutines.h"
#include "costing/fifo/FifoCostCall.h"
#include "platform/KvADOQuery.h"
#include "platform/Variant.h"

namespace mcost::inline costing {

// The element amounts of a take, in the order of LA017..LA020. The
// write-off works in long double (CostElements holds double).
using TakeAmounts = std::array<long double, 4>;

inline bool IsZeroAmount(long double x) { return CompareFloat(static_cast<double>(x), 0.0) == 0; }

inline void BindValue(TKvADOQuery& q, const char* name, const Variant& value) { q.ParamByName(name).SetValue(value); }
inline void BindValue(TKvADOQuery& q, const char* name, long double value) {
  q.ParamByName(name).SetValue(Variant(static_cast<double>(value)));
}

// :xLA006, :xLA007, :xLA008: the issue line's document keys (the document
// and return statements name no direction).
inline void BindIssueKeys(TKvADOQuery& q, const TFifoCostCall& c) {
  BindValue(q, "xLA006", c.Issue.LA006);
  BindValue(q, "xLA007", c.Issue.LA007);
  BindValue(q, "xLA008", c.Issue.LA008);
}

// The keys and :xLA005: the issue line itself.
inline void BindIssueLine(TKvADOQuery& q, const TFifoCostCall& c) {
  BindIssueKeys(q, c);
  BindValue(q, "xLA005", Variant(c.Issue.LA005));
}

}  // namespace mcost::inline costing
