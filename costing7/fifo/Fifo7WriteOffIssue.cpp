// The edition 7 write-off of one issue line against the receipt queue
// ##TMPFI: the cost-taking form prices the issue from the amounts it takes,
// unrounded (edition 9 rounds each proportional take to the amount
// decimals), and writes the cost into its ledger line and document lines;
// the no-cost form removes the issue's quantity and given element amounts
// without pricing it. Both walk every queue row (closed ones included) in
// FI005 order and write a row of INVLG for every take, also one that moves
// nothing (edition 9 writes none for those).
//
// Both run inside the item's transaction and neither commits nor rolls
// back; a failing statement raises (TFifo7CostCall::Execute).
#include <array>
#include <string>

#include "common/NumberRoutines.h"
#include "costing/fifo/FifoWriteOffBinding.h"
#include "costing7/fifo/Fifo7CostCall.h"

namespace mcost::inline costing7 {

namespace {

// Passed over by both walks: a queue row whose converted quantity is 0 and
// of whose amounts nothing is left (edition 9 reads only the open rows).
bool Spent(const TFifo7CostCall& c, const FifoLayerRow& layer) {
  return IsZeroAmount(c.Converted(layer.StoredQty())) && IsZeroAmount(SumOf(layer.Elements()));
}

// Writes one take: the layer update and its write-off row. Edition 7 writes
// the row for every take, also one that moves nothing (edition 9 writes
// none for those).
void WriteTake(TFifo7CostCall& c, const FifoLayerRow& layer, long double layerQty, long double taken,
               const TakeAmounts& amounts) {
  TKvADOQuery& take = c.Query(Fifo7Sql::Take);
  BindFifoTake(take, c, layer, layerQty, taken, amounts);
  c.Execute(take);
  TKvADOQuery& row = c.Query(Fifo7Sql::WriteOff);
  BindFifoWriteOffRow(row, c, layer, taken, SumOf(amounts));
  c.Execute(row);
}

}  // namespace

bool TFifo7CostCall::WriteOffIssue() {
  const long double issueQty = StartFifoWriteOff(*this);
  long double& x = RemainingQty;
  TakeAmounts totals{};
  if (!IsZeroAmount(x) && QueuedRowCount == 0) return false;

  TKvADOQuery& layers = Query(Fifo7Sql::Layers);
  Open(layers);
  const FifoLayerRow layer(layers);
  for (; !layers.Eof() && !IsZeroAmount(x); layers.Next()) {
    if (Spent(*this, layer)) continue;
    const long double q = Converted(layer.StoredQty());
    const long double t = QuantityTaken(x, q);
    TakeAmounts taken = layer.Elements();
    // A take of 0 takes what is left of the layer's amounts; otherwise in
    // proportion, unrounded (the server stores LG018 to 2 places).
    if (!IsZeroAmount(t)) {
      for (long double& a : taken) a = IsZeroAmount(q) ? 0 : a * t / q;
    }
    x -= t;
    for (std::size_t i = 0; i < 4; ++i) totals[i] += taken[i];
    WriteTake(*this, layer, q, t, taken);
  }
  layers.Close();
  if (!IsZeroAmount(x)) return false;

  const long double total = SumOf(totals);
  TKvADOQuery& cost = Query(Fifo7Sql::IssueCost);
  // Exactly 0 only: an issue of no quantity has no unit cost.
  BindValue(cost, "pLA012", issueQty == 0 ? 0.0L : total / issueQty);
  BindValue(cost, "pLA013", total);
  BindValue(cost, "pLA017", totals[0]);
  BindValue(cost, "pLA018", totals[1]);
  BindValue(cost, "pLA019", totals[2]);
  BindValue(cost, "pLA020", totals[3]);
  BindIssueLine(cost, *this);
  Execute(cost);
  for (Fifo7Sql doc : {Fifo7Sql::TransferDocLine, Fifo7Sql::IssueDocLine}) {
    TKvADOQuery& line = Query(doc);
    BindIssueLine(line, *this);
    Execute(line);
  }
  RecostIssueReturns(total, issueQty);
  return true;
}

bool TFifo7CostCall::WriteOffIssueNoCost() {
  TakeAmounts left = StartFifoWriteOffNoCost(*this);
  long double& x = RemainingQty;
  if (IsZeroAmount(x) && !AnyNonZero(left)) return true;
  if (QueuedRowCount == 0) return false;

  TKvADOQuery& layers = Query(Fifo7Sql::Layers);
  Open(layers);
  const FifoLayerRow layer(layers);
  for (; !layers.Eof() && (!IsZeroAmount(x) || AnyNonZero(left)); layers.Next()) {
    if (Spent(*this, layer)) continue;
    const long double q = Converted(layer.StoredQty());
    const long double t = QuantityTaken(x, q);
    TakeAmounts taken = layer.Elements();
    for (std::size_t i = 0; i < 4; ++i) {
      if (CompareFloat(static_cast<double>(left[i]), static_cast<double>(taken[i])) < 0) taken[i] = left[i];
      left[i] -= taken[i];
    }
    x -= t;
    RemainingAmount = SumOf(left);
    WriteTake(*this, layer, q, t, taken);
  }
  layers.Close();
  return IsZeroAmount(x) && !AnyNonZero(left);
}

bool TFifo7CostCall::ShortageRowMissing() {
  TKvADOQuery& q = Query(Fifo7Sql::ShortageLookUp);
  BindValue(q, "xKey", Issue.Key());
  Open(q);
  const bool missing = q.Eof();
  q.Close();
  return missing;
}

}  // namespace mcost::inline costing7
