#pragma once
// What the FIFO issue write-off of both editions (FifoWriteOffIssue.cpp,
// costing7/fifo/Fifo7WriteOffIssue.cpp) and the element split
// (FifoElementSplit.cpp) work with: the four element amounts of a take in
// long double, the zero test of the write-off (CompareFloat within 1e-10),
// the queue row the walk stands on, the binding of the current issue
// line's keys to a statement's parameters by name, and the binding of the
// two rows every take writes (the layer update and the INVLG write-off row,
// FifoWriteOffBinding.cpp). Which takes write a write-off row, and how the
// statements run, is each edition's own.
//
// Failures: a parameter the statement does not name raises what
// TKvADOQuery::ParamByName raises.
#include <array>
#include <string>

#include "common/NumberRoutines.h"
#include "costing/fifo/FifoCallState.h"
#include "costing/fifo/FifoCostCall.h"
#include "platform/KvADOQuery.h"
#include "platform/Variant.h"

namespace mcost::inline costing {

// The element amounts of a take, in the order of LA017..LA020. The
// write-off works in long double (CostElements holds double).
using TakeAmounts = std::array<long double, 4>;

inline bool IsZeroAmount(long double x) { return CompareFloat(static_cast<double>(x), 0.0) == 0; }
inline long double SumOf(const TakeAmounts& a) { return a[0] + a[1] + a[2] + a[3]; }
inline bool AnyNonZero(const TakeAmounts& a) {
  for (long double x : a) {
    if (!IsZeroAmount(x)) return true;
  }
  return false;
}

// The smaller of the quantity still to write off and the layer's quantity;
// a tie takes the issue's.
inline long double QuantityTaken(long double x, long double q) {
  return CompareFloat(static_cast<double>(x), static_cast<double>(q)) <= 0 ? x : q;
}

// The start of a cost-taking write-off of c.Issue: RemainingQty its
// converted quantity, RemainingAmount 0; answers that quantity.
inline long double StartFifoWriteOff(TFifoCallState& c) {
  c.RemainingQty = c.Converted(c.Issue.LA011);
  c.RemainingAmount = 0;
  return c.RemainingQty;
}
// The start of a no-cost write-off of c.Issue: RemainingQty its converted
// quantity; answers its element amounts, whose sum is RemainingAmount.
inline TakeAmounts StartFifoWriteOffNoCost(TFifoCallState& c) {
  c.RemainingQty = c.Converted(c.Issue.LA011);
  const TakeAmounts left{c.Issue.Elements[0], c.Issue.Elements[1], c.Issue.Elements[2], c.Issue.Elements[3]};
  c.RemainingAmount = SumOf(left);
  return left;
}

// The queue row a write-off walk stands on. Both editions' walks select
// FI005, FI006, FI007, FI008, FI009, FI010 .. FI013, FI014 .. FI019 in that
// order; a null reads as the empty text.
struct FifoLayerRow {
  enum Column { kFI005, kFI006, kFI007, kFI008, kFI009, kFI010, kFI014 = 9, kFI015, kFI016, kFI017, kFI018, kFI019 };
  explicit FifoLayerRow(TKvADOQuery& q) : q(q) {}
  TKvADOQuery& q;
  long double StoredQty() const { return q.Fields(kFI008).AsFloat(); }
  TakeAmounts Elements() const {
    return {q.Fields(kFI010).AsFloat(), q.Fields(kFI010 + 1).AsFloat(), q.Fields(kFI010 + 2).AsFloat(),
            q.Fields(kFI010 + 3).AsFloat()};
  }
  std::string Text(int column) const { return q.Fields(column).IsNull() ? std::string() : q.Fields(column).AsString(); }
};

// The layer update of a take: :pFI008 the layer's new stored quantity (0
// when the take equals layerQty within the tolerance, so that it empties
// exactly), :pFI010 .. :pFI013 the amounts taken, :pFI009 their sum, the
// layer's :xFI005 and, where the statement names them, :xFI014 .. :xFI016.
void BindFifoTake(TKvADOQuery& take, const TFifoCallState& c, const FifoLayerRow& layer, long double layerQty,
                  long double taken, const TakeAmounts& amounts);
// The 19 columns :LG001 .. :LG019 of the write-off row of a take: the
// issue's keys, the layer's, the quantity taken (converted units, written
// in stored form) and the amount taken.
void BindFifoWriteOffRow(TKvADOQuery& row, const TFifoCallState& c, const FifoLayerRow& layer, long double taken,
                         long double amount);

inline void BindValue(TKvADOQuery& q, const char* name, const Variant& value) { q.ParamByName(name).SetValue(value); }
inline void BindValue(TKvADOQuery& q, const char* name, long double value) {
  q.ParamByName(name).SetValue(Variant(static_cast<double>(value)));
}

// :xLA006, :xLA007, :xLA008: the issue line's document keys (the document
// and return statements name no direction).
inline void BindIssueKeys(TKvADOQuery& q, const TFifoCallState& c) {
  BindValue(q, "xLA006", c.Issue.LA006);
  BindValue(q, "xLA007", c.Issue.LA007);
  BindValue(q, "xLA008", c.Issue.LA008);
}

// The keys and :xLA005: the issue line itself.
inline void BindIssueLine(TKvADOQuery& q, const TFifoCallState& c) {
  BindIssueKeys(q, c);
  BindValue(q, "xLA005", Variant(c.Issue.LA005));
}

}  // namespace mcost::inline costing
