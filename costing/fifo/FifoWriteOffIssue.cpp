// The write-off of one issue line against the open layers of the FIFO
// receipt queue: the cost-taking form (WriteOffIssue) prices the issue from
// the amounts it takes and writes its cost into the ledger line and the
// document lines that carry it; the no-cost form (WriteOffIssueNoCost)
// removes the issue's quantity and its given element amounts from the
// layers without pricing it. Every take updates its layer and, when it
// takes something, writes a row of INVLG.
//
// In the element-detail form (SYS162 "Y") every take is also split by cost
// element code into the run's split table, and the issue's element rows
// (INVLH, INVLM) are written from it (FifoElementSplit.cpp); the cost-taking
// form then prices its ledger line from those rows in place of the amounts
// taken, and the returns of a delivery are re-costed by SalesReturnCost.
//
// Both run inside the item's transaction of FifoMonthEndCost and neither
// commits nor rolls back. Quantities are worked in converted units (see
// TFifoCostCall::Converted) and written back in stored form.
#include <array>
#include <string>

#include "common/NumberRoutines.h"
#include "costing/fifo/FifoCostCall.h"
#include "costing/fifo/FifoWriteOffBinding.h"
#include "costing/fifo/FifoWriteOffFailures.h"
#include "costing/statements/BankPlaces.h"
#include "costing/statements/QueryAssemble.h"

namespace mcost::inline costing {

namespace {

constexpr const char* kSalesDelivery = "23";

using LayerRow = FifoLayerRow;
constexpr int kFI014 = FifoLayerRow::kFI014;
constexpr int kFI015 = FifoLayerRow::kFI015;
constexpr int kFI016 = FifoLayerRow::kFI016;

// Writes one take: the layer's new stored quantity and its amounts
// decreased (134), and, when the take moves a quantity or an amount, its
// write-off row (41). Edition 9 writes no row for a take that moves
// nothing; the edition 7 routine writes one for every take.
void WriteTake(TFifoCostCall& c, const LayerRow& layer, long double layerQty, long double taken,
               const TakeAmounts& amounts) {
  TKvADOQuery& take = c.Bank.Query(kBankTakeFromLayer);
  BindFifoTake(take, c, layer, layerQty, taken, amounts);
  take.ExecSQL();

  const long double amount = SumOf(amounts);
  if (IsZeroAmount(taken) && IsZeroAmount(amount)) return;
  TKvADOQuery& row = c.Bank.Query(kBankInsertWriteOff);
  BindFifoWriteOffRow(row, c, layer, taken, amount);
  row.ExecSQL();
}

// Opens the open layers of the queue anew (layers closed by earlier issues
// drop out, so the walk starts at the oldest layer still open).
TKvADOQuery& OpenLayers(TFifoCostCall& c) {
  TKvADOQuery& layers = c.Bank.Query(kBankOpenLayers);
  layers.Close();
  layers.Open();
  return layers;
}

// The issue's cost on its ledger line (135), guarded.
void WriteIssueCost(TFifoCostCall& c, long double unitCost, long double total, const TakeAmounts& elements) {
  TKvADOQuery& q = c.Bank.Query(kBankIssueCost);
  BindValue(q, "pLA012", unitCost);
  BindValue(q, "pLA013", total);
  BindValue(q, "pLA017", elements[0]);
  BindValue(q, "pLA018", elements[1]);
  BindValue(q, "pLA019", elements[2]);
  BindValue(q, "pLA020", elements[3]);
  BindIssueLine(q, c);
  Guarded(c, q, kCostAlertLog, "UPDATE INVLA ERROR ", "UPDATE INVLA SQL.TEXT ", "the issue cost update of INVLA",
          [&] { q.ExecSQL(); });
}

// The transfer and issue document lines of the issue take the cost of the
// issue line just priced; their documents' totals follow.
void WriteDocuments(TFifoCostCall& c) {
  for (int place : {kBankTransferLine, kBankIssueDocLine}) {
    TKvADOQuery& line = c.Bank.Query(place);
    BindIssueLine(line, c);
    BindValue(line, "xMF005", Variant(c.PriceDecimals));
    line.ExecSQL();
  }
  for (int place : {kBankTransferTotal, kBankIssueDocTotal}) {
    TKvADOQuery& total = c.Bank.Query(place);
    BindValue(total, "xLA006", c.Issue.LA006);
    BindValue(total, "xLA007", c.Issue.LA007);
    total.ExecSQL();
  }
}

// The queued returns of a sales delivery and their receipt lines take the
// delivery's unit cost.
void RepriceQueuedReturns(TFifoCostCall& c, long double unitCost) {
  TKvADOQuery& exists = c.Bank.Query(kBankReturnLayerExists);
  bool queued = false;
  Guarded(c, exists, kCostAlertLog, "SELECT FTMPFI ERROR ", "SELECT FTMPFI SQL.TEXT ", "the look-up of queued returns",
          [&] {
            exists.Close();
            BindIssueKeys(exists, c);
            exists.Open();
            queued = !exists.Eof();
            exists.Close();
          });
  if (!queued) return;

  // The unit cost is per converted unit: the returns' stored quantities are
  // converted the same way before they are priced.
  const auto bindConversion = [&c](TKvADOQuery& q) {
    BindValue(q, "xConv", Variant(c.Converts() ? 1 : 0));
    BindValue(q, "xMD003", Variant(c.Converts() ? static_cast<double>(c.MD003) : 1.0));
    BindValue(q, "xMD004", Variant(c.Converts() ? static_cast<double>(c.MD004) : 1.0));
  };
  TKvADOQuery& layers = c.Bank.Query(kBankRepriceReturnLayers);
  BindIssueKeys(layers, c);
  BindValue(layers, "pPrice", unitCost);
  bindConversion(layers);
  Guarded(c, layers, kCostAlertLog, "UPDATE FTMPFI ERROR ", "UPDATE FTMPFI SQL.TEXT ",
          "the re-pricing of the queued returns", [&] { layers.ExecSQL(); });

  TKvADOQuery& lines = c.Bank.Query(kBankRepriceReturnLines);
  BindIssueKeys(lines, c);
  BindValue(lines, "pPrice", unitCost);
  bindConversion(lines);
  Guarded(c, lines, kCostAlertLog, "UPDATE COPTJ_INVLA ERROR ", "UPDATE COPTJ_INVLA SQL.TEXT ",
          "the re-pricing of the return lines", [&] { lines.ExecSQL(); });
}

}  // namespace

bool TFifoCostCall::WriteOffIssue() {
  const bool elementDetail = Sys162 == "Y";
  const long double issueQty = StartFifoWriteOff(*this);
  long double& x = RemainingQty;
  TakeAmounts totals{};

  if (!IsZeroAmount(x) && QueuedRowCount == 0) return false;
  TKvADOQuery& layers = OpenLayers(*this);
  if (layers.Eof() && !IsZeroAmount(x)) {
    layers.Close();
    return false;
  }

  const LayerRow layer(layers);
  for (; !layers.Eof() && !IsZeroAmount(x); layers.Next()) {
    const long double q = Converted(layer.StoredQty());
    const long double t = QuantityTaken(x, q);
    TakeAmounts taken = layer.Elements();
    if (!IsZeroAmount(t) && CompareFloat(static_cast<double>(t), static_cast<double>(q)) != 0) {
      for (long double& a : taken) {
        a = IsZeroAmount(q) ? 0 : RoundTo(AmountDecimals, static_cast<double>(a * t / q));
      }
    }
    x -= t;
    for (int i = 0; i < 4; ++i) totals[i] += taken[i];
    if (elementDetail) SplitTake(layer.Text(kFI014), layer.Text(kFI015), layer.Text(kFI016), taken);
    WriteTake(*this, layer, q, t, taken);
  }
  layers.Close();
  if (!IsZeroAmount(x)) {
    // An issue not written off in full gets no cost: its split rows go.
    if (elementDetail) ClearSplitRows();
    return false;
  }

  if (elementDetail) {
    // Priced from its split rows; its returns are re-costed from its
    // element rows afterwards (SalesReturnCost).
    WriteIssueElementCost(issueQty);
    WriteDocuments(*this);
    return true;
  }
  const long double total = SumOf(totals);
  const long double unitCost = IsZeroAmount(issueQty) ? 0 : total / issueQty;
  WriteIssueCost(*this, unitCost, total, totals);
  WriteDocuments(*this);
  // Without a quantity the delivery has no unit cost to hand its returns.
  if (Issue.MQ003 == kSalesDelivery && !IsZeroAmount(issueQty)) RepriceQueuedReturns(*this, unitCost);
  return true;
}

bool TFifoCostCall::WriteOffIssueNoCost() {
  const bool elementDetail = Sys162 == "Y";
  TakeAmounts left = StartFifoWriteOffNoCost(*this);
  long double& x = RemainingQty;

  if (IsZeroAmount(x) && !AnyNonZero(left)) return true;
  if (QueuedRowCount == 0) return false;
  TKvADOQuery& layers = OpenLayers(*this);
  if (layers.Eof()) {
    layers.Close();
    return false;
  }

  const LayerRow layer(layers);
  int takes = 0;
  for (; !layers.Eof() && (!IsZeroAmount(x) || AnyNonZero(left)); layers.Next(), ++takes) {
    const long double q = Converted(layer.StoredQty());
    const long double t = QuantityTaken(x, q);
    // The amounts come off independently of the quantity: the smaller of
    // what is left and what the layer holds, a tie taking the layer's.
    TakeAmounts taken = layer.Elements();
    for (int i = 0; i < 4; ++i) {
      if (CompareFloat(static_cast<double>(left[i]), static_cast<double>(taken[i])) < 0) taken[i] = left[i];
      left[i] -= taken[i];
    }
    x -= t;
    RemainingAmount = SumOf(left);
    WriteTake(*this, layer, q, t, taken);
    if (elementDetail) SplitTake(layer.Text(kFI014), layer.Text(kFI015), layer.Text(kFI016), taken);
  }
  layers.Close();
  const bool done = IsZeroAmount(x) && !AnyNonZero(left);
  if (elementDetail && takes > 0) {
    // The element rows of its takes; its ledger line keeps its given cost.
    // An issue not written off in full leaves no split rows behind.
    if (done) {
      WriteIssueElementRows();
    } else {
      ClearSplitRows();
    }
  }
  return done;
}

}  // namespace mcost::inline costing
