// The write-off of one issue line against the open layers of the FIFO
// receipt queue: the cost-taking form (WriteOffIssue) prices the issue from
// the amounts it takes and writes its cost into the ledger line and the
// document lines that carry it; the no-cost form (WriteOffIssueNoCost)
// removes the issue's quantity and its given element amounts from the
// layers without pricing it. Every take updates its layer and, when it
// takes something, writes a row of INVLG.
//
// Both run inside the item's transaction of FifoMonthEndCost and neither
// commits nor rolls back. Quantities are worked in converted units (see
// TFifoCostCall::Converted) and written back in stored form.
#include <array>
#include <stdexcept>
#include <string>

#include "common/AlertLog.h"
#include "common/NumberRoutines.h"
#include "costing/fifo/FifoCostCall.h"
#include "costing/statements/BankPlaces.h"
#include "costing/statements/QueryAssemble.h"

namespace mcost::inline costing {

namespace {

// Columns of bank query kBankOpenLayers, in its select order.
enum LayerColumn {
  kFI005,
  kFI006,
  kFI007,
  kFI008,
  kFI009,
  kFI010,
  kFI011,
  kFI012,
  kFI013,
  kFI014,
  kFI015,
  kFI016,
  kFI017,
  kFI018,
  kFI019
};

constexpr const char* kCostAlertLog = "FIFO_P1";
constexpr const char* kSalesDelivery = "23";

// The write-off works in long double (CostElements holds double), so its
// element loops stay loops.
using Amounts = std::array<long double, 4>;

bool IsZero(long double x) { return CompareFloat(static_cast<double>(x), 0.0) == 0; }
bool AnyNonZero(const Amounts& a) {
  for (long double x : a) {
    if (!IsZero(x)) return true;
  }
  return false;
}
long double Sum(const Amounts& a) { return a[0] + a[1] + a[2] + a[3]; }

void Bind(TKvADOQuery& q, const char* name, const Variant& value) { q.ParamByName(name).SetValue(value); }
void Bind(TKvADOQuery& q, const char* name, long double value) {
  q.ParamByName(name).SetValue(Variant(static_cast<double>(value)));
}

std::string IssueName(const TFifoCostCall& c) { return c.Issue.LA006 + "-" + c.Issue.LA007 + "-" + c.Issue.LA008; }

// The issue line's keys as the document and return statements name them.
void BindIssueKeys(TKvADOQuery& q, const TFifoCostCall& c) {
  Bind(q, "xLA006", c.Issue.LA006);
  Bind(q, "xLA007", c.Issue.LA007);
  Bind(q, "xLA008", c.Issue.LA008);
}

// The element-detail form (the element split of each take, the issue's
// INVLH and INVLM rows) has no build yet: refuse it before anything is
// written, rather than cost its issues without their element rows.
void RefuseElementDetail(const TFifoCostCall& c) {
  if (c.Sys162 == "Y") throw std::logic_error("element-detail FIFO write-off is not built in this version");
}

// A statement's text or a database message as one alert-log line.
std::string OneLine(std::string text) {
  for (char& ch : text) {
    if (ch == '\r' || ch == '\n') ch = ' ';
  }
  return text;
}

// Runs a statement whose failure is recorded in the routine's alert log:
// the error label with the database's message, the text label with the
// statement's SQL. The failure then stops the item, naming it, the issue and
// the step (FifoMonthEndCost rolls the item's transaction back).
template <class Run>
void Guarded(const TFifoCostCall& c, TKvADOQuery& q, const char* alertLog, const char* errorLabel,
             const char* textLabel, const char* step, Run&& run) {
  try {
    run();
  } catch (const std::exception& e) {
    WriteAlertLog(alertLog, std::string(errorLabel) + OneLine(e.what()), "D");
    WriteAlertLog(alertLog, std::string(textLabel) + OneLine(q.SQL().Text()), "D");
    throw std::runtime_error("FIFO write-off of item " + c.Item + ", issue " + IssueName(c) + ": " + step +
                             " failed: " + e.what());
  }
}

// One open layer of bank query 133, the row the query stands on.
struct LayerRow {
  explicit LayerRow(TKvADOQuery& q) : q(q) {}
  TKvADOQuery& q;
  long double StoredQty() const { return q.Fields(kFI008).AsFloat(); }
  Amounts Elements() const {
    return {q.Fields(kFI010).AsFloat(), q.Fields(kFI011).AsFloat(), q.Fields(kFI012).AsFloat(),
            q.Fields(kFI013).AsFloat()};
  }
  std::string Text(int column) const { return q.Fields(column).AsString(); }
};

// The smaller of the quantity still to write off and the layer's quantity;
// a tie takes the issue's.
long double QuantityTaken(long double x, long double q) {
  return CompareFloat(static_cast<double>(x), static_cast<double>(q)) <= 0 ? x : q;
}

// Writes one take: the layer's new stored quantity and its amounts
// decreased (134), and, when the take moves a quantity or an amount, its
// write-off row (41). A take equal to the layer's quantity within the
// tolerance empties it exactly.
void WriteTake(TFifoCostCall& c, const LayerRow& layer, long double layerQty, long double taken,
               const Amounts& amounts) {
  const long double amount = Sum(amounts);
  const bool emptied = CompareFloat(static_cast<double>(taken), static_cast<double>(layerQty)) == 0;
  TKvADOQuery& take = c.Bank.Query(kBankTakeFromLayer);
  Bind(take, "pFI008", emptied ? 0.0L : c.Stored(layerQty - taken));
  Bind(take, "pFI010", amounts[0]);
  Bind(take, "pFI011", amounts[1]);
  Bind(take, "pFI012", amounts[2]);
  Bind(take, "pFI013", amounts[3]);
  Bind(take, "pFI009", amount);
  Bind(take, "xFI005", layer.Text(kFI005));
  take.ExecSQL();

  if (IsZero(taken) && IsZero(amount)) return;
  TKvADOQuery& row = c.Bank.Query(kBankInsertWriteOff);
  Bind(row, "LG001", c.Item);
  Bind(row, "LG002", c.YM);
  Bind(row, "LG003", c.Issue.Key());
  Bind(row, "LG004", c.Issue.LA006);
  Bind(row, "LG005", c.Issue.LA007);
  Bind(row, "LG006", c.Issue.LA008);
  Bind(row, "LG007", c.Issue.LA004);
  Bind(row, "LG008", c.Issue.LA022);
  Bind(row, "LG009", layer.Text(kFI005));
  Bind(row, "LG010", layer.Text(kFI006));
  Bind(row, "LG011", layer.Text(kFI007));
  Bind(row, "LG012", layer.Text(kFI014));
  Bind(row, "LG013", layer.Text(kFI015));
  Bind(row, "LG014", layer.Text(kFI016));
  Bind(row, "LG015", layer.Text(kFI017));
  Bind(row, "LG016", layer.Text(kFI018));
  Bind(row, "LG017", c.Stored(taken));
  Bind(row, "LG018", amount);
  Bind(row, "LG019", layer.Text(kFI019));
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
void WriteIssueCost(TFifoCostCall& c, long double unitCost, long double total, const Amounts& elements) {
  TKvADOQuery& q = c.Bank.Query(kBankIssueCost);
  Bind(q, "pLA012", unitCost);
  Bind(q, "pLA013", total);
  Bind(q, "pLA017", elements[0]);
  Bind(q, "pLA018", elements[1]);
  Bind(q, "pLA019", elements[2]);
  Bind(q, "pLA020", elements[3]);
  BindIssueKeys(q, c);
  Bind(q, "xLA005", Variant(c.Issue.LA005));
  Guarded(c, q, kCostAlertLog, "UPDATE INVLA ERROR ", "UPDATE INVLA SQL.TEXT ", "the issue cost update of INVLA",
          [&] { q.ExecSQL(); });
}

// The transfer and issue document lines of the issue take the cost of the
// issue line just priced; their documents' totals follow.
void WriteDocuments(TFifoCostCall& c) {
  for (int place : {kBankTransferLine, kBankIssueDocLine}) {
    TKvADOQuery& line = c.Bank.Query(place);
    BindIssueKeys(line, c);
    Bind(line, "xLA005", Variant(c.Issue.LA005));
    Bind(line, "xMF005", Variant(c.PriceDecimals));
    line.ExecSQL();
  }
  for (int place : {kBankTransferTotal, kBankIssueDocTotal}) {
    TKvADOQuery& total = c.Bank.Query(place);
    Bind(total, "xLA006", c.Issue.LA006);
    Bind(total, "xLA007", c.Issue.LA007);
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
    Bind(q, "xConv", Variant(c.Converts() ? 1 : 0));
    Bind(q, "xMD003", Variant(c.Converts() ? static_cast<double>(c.MD003) : 1.0));
    Bind(q, "xMD004", Variant(c.Converts() ? static_cast<double>(c.MD004) : 1.0));
  };
  TKvADOQuery& layers = c.Bank.Query(kBankRepriceReturnLayers);
  BindIssueKeys(layers, c);
  Bind(layers, "pPrice", unitCost);
  bindConversion(layers);
  Guarded(c, layers, kCostAlertLog, "UPDATE FTMPFI ERROR ", "UPDATE FTMPFI SQL.TEXT ",
          "the re-pricing of the queued returns", [&] { layers.ExecSQL(); });

  TKvADOQuery& lines = c.Bank.Query(kBankRepriceReturnLines);
  BindIssueKeys(lines, c);
  Bind(lines, "pPrice", unitCost);
  bindConversion(lines);
  Guarded(c, lines, kCostAlertLog, "UPDATE COPTJ_INVLA ERROR ", "UPDATE COPTJ_INVLA SQL.TEXT ",
          "the re-pricing of the return lines", [&] { lines.ExecSQL(); });
}

}  // namespace

bool TFifoCostCall::WriteOffIssue() {
  RefuseElementDetail(*this);
  const long double issueQty = Converted(Issue.LA011);
  long double& x = RemainingQty;
  x = issueQty;
  RemainingAmount = 0;
  Amounts totals{};

  if (!IsZero(x) && QueuedRowCount == 0) return false;
  TKvADOQuery& layers = OpenLayers(*this);
  if (layers.Eof() && !IsZero(x)) {
    layers.Close();
    return false;
  }

  const LayerRow layer(layers);
  for (; !layers.Eof() && !IsZero(x); layers.Next()) {
    const long double q = Converted(layer.StoredQty());
    const long double t = QuantityTaken(x, q);
    Amounts taken = layer.Elements();
    if (!IsZero(t) && CompareFloat(static_cast<double>(t), static_cast<double>(q)) != 0) {
      for (long double& a : taken) {
        a = IsZero(q) ? 0 : RoundTo(AmountDecimals, static_cast<double>(a * t / q));
      }
    }
    x -= t;
    for (int i = 0; i < 4; ++i) totals[i] += taken[i];
    WriteTake(*this, layer, q, t, taken);
  }
  layers.Close();
  if (!IsZero(x)) return false;

  const long double total = Sum(totals);
  const long double unitCost = IsZero(issueQty) ? 0 : total / issueQty;
  WriteIssueCost(*this, unitCost, total, totals);
  WriteDocuments(*this);
  // Without a quantity the delivery has no unit cost to hand its returns.
  if (Sys162 != "Y" && Issue.MQ003 == kSalesDelivery && !IsZero(issueQty)) RepriceQueuedReturns(*this, unitCost);
  return true;
}

bool TFifoCostCall::WriteOffIssueNoCost() {
  RefuseElementDetail(*this);
  long double& x = RemainingQty;
  x = Converted(Issue.LA011);
  Amounts left{Issue.Elements[0], Issue.Elements[1], Issue.Elements[2], Issue.Elements[3]};
  RemainingAmount = Sum(left);

  if (IsZero(x) && !AnyNonZero(left)) return true;
  if (QueuedRowCount == 0) return false;
  TKvADOQuery& layers = OpenLayers(*this);
  if (layers.Eof()) {
    layers.Close();
    return false;
  }

  const LayerRow layer(layers);
  for (; !layers.Eof() && (!IsZero(x) || AnyNonZero(left)); layers.Next()) {
    const long double q = Converted(layer.StoredQty());
    const long double t = QuantityTaken(x, q);
    // The amounts come off independently of the quantity: the smaller of
    // what is left and what the layer holds, a tie taking the layer's.
    Amounts taken = layer.Elements();
    for (int i = 0; i < 4; ++i) {
      if (CompareFloat(static_cast<double>(left[i]), static_cast<double>(taken[i])) < 0) taken[i] = left[i];
      left[i] -= taken[i];
    }
    x -= t;
    RemainingAmount = Sum(left);
    WriteTake(*this, layer, q, t, taken);
  }
  layers.Close();
  return IsZero(x) && !AnyNonZero(left);
}

}  // namespace mcost::inline costing
