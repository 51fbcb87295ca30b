// The element-detail form (SYS162 "Y") of the FIFO issue write-off: every
// take of an issue split by cost element code into the run's split table
// (##TMPFA), and the issue's element rows written from its split rows: its
// INVLH rows (one per code), its INVLA cost per kind (cost-taking form only)
// and its INVLM rows (one per split row, naming the receipt each amount
// came from). The split table is emptied after every issue.
//
// Per take: one look-up of the receipt line (bank), one insert-select of the
// split rows, one grouped select of their kind sums, and one statement for
// each kind whose sum differs from the take's amount of that kind. Per
// issue: one delete and three insert/update statements, and the emptying.
// All are prepared once per run (the bank; TFifoSplitStatements).
#include <array>
#include <string>
#include <string_view>

#include "common/NumberRoutines.h"
#include "costing/CostElements.h"
#include "costing/TdmMCOST7.h"
#include "costing/fifo/FifoCostCall.h"
#include "costing/fifo/FifoFieldValues.h"
#include "costing/fifo/FifoSplitStatements.h"
#include "costing/fifo/FifoWriteOffBinding.h"
#include "costing/fifo/FifoWriteOffFailures.h"
#include "costing/statements/BankPlaces.h"
#include "costing/statements/QueryAssemble.h"

namespace mcost::inline costing {

namespace {

using S = TFifoSplitStatements;

// The receipt line a take comes from: its document keys (the layer's
// FI014..FI016) and what bank query kBankLayerReceiptLine found of it.
struct ReceiptLine {
  const std::string& type;
  const std::string& number;
  const std::string& line;
  std::string date;   // LA004, empty when no receipt line was found
  int direction = 0;  // LA005, 0 when none was found
  double amount = 0;  // LA013, 0 when none was found
  std::string Name() const { return type + "-" + number + "-" + line; }
};

// The rows of one take: the issue line and the receipt line.
void BindTake(TKvADOQuery& q, const TFifoCostCall& c, const ReceiptLine& r) {
  BindIssueLine(q, c);
  BindValue(q, "xRecType", r.type);
  BindValue(q, "xRecNo", r.number);
  BindValue(q, "xRecLine", r.line);
  BindValue(q, "xRecDir", Variant(r.direction));
}
// A new split row of the take: the keys and the issue's item, month, date.
void BindNewTakeRow(TKvADOQuery& q, const TFifoCostCall& c, const ReceiptLine& r) {
  BindTake(q, c, r);
  BindValue(q, "xYM", c.YM);
  BindValue(q, "xItem", c.Issue.LA001);
  BindValue(q, "xLA004", c.Issue.LA004);
}

// Reads the receipt line of the take's layer.
void FindReceiptLine(TFifoCostCall& c, ReceiptLine& r) {
  TKvADOQuery& q = c.Bank.Query(kBankLayerReceiptLine);
  RaiseNamed(
      c, [&] { return "the look-up of the receipt line " + r.Name() + " of a take"; },
      [&] {
        BindValue(q, "xFI014", r.type);
        BindValue(q, "xFI015", r.number);
        BindValue(q, "xFI016", r.line);
        q.Open();
        if (!q.Eof()) {
          r.date = TextAt(q, 0);
          r.direction = static_cast<int>(NumberAt(q, 1));
          r.amount = NumberAt(q, 2);
        }
        q.Close();
      });
}

// The take's split amounts per element (element order) and which elements
// have a split row.
void ReadKindSums(TFifoCostCall& c, const ReceiptLine& r, TakeAmounts& sums, std::array<bool, 4>& present) {
  TKvADOQuery& q = c.Dm.FifoSplitStatements().Query(S::kTakeKindSums);
  RaiseNamed(
      c, [&] { return "the element sums of the take from receipt " + r.Name(); },
      [&] {
        BindTake(q, c, r);
        q.Open();
        for (; !q.Eof(); q.Next()) {
          const int element = ElementOfKind(q.Fields(0).AsString());
          if (element < 0) continue;  // the split rows hold the four kinds only
          sums[static_cast<std::size_t>(element)] += NumberAt(q, 1);
          present[static_cast<std::size_t>(element)] = true;
        }
        q.Close();
      });
}

// The split rows of the issue line: its INVLH rows (replacing the line's
// old ones) and, after the cost-taking form's pricing step, its INVLM
// rows; the split table emptied.
template <class PriceLine>
void WriteIssueRows(TFifoCostCall& c, const char* alertLog, PriceLine&& priceLine) {
  TKvADOQuery& removed = c.Bank.Query(kBankLineElementRowsDeleted);
  RaiseNamed(c, "the removal of the issue line's element rows (INVLH)", [&] {
    BindIssueLine(removed, c);
    removed.ExecSQL();
  });
  TKvADOQuery& rows = c.Dm.FifoSplitStatements().Query(S::kIssueElementRows);
  RaiseNamed(c, "the insert of the issue line's element rows (INVLH)", [&] {
    BindIssueLine(rows, c);
    rows.ExecSQL();
  });
  priceLine();
  TKvADOQuery& writeOffs = c.Dm.FifoSplitStatements().Query(S::kIssueWriteOffRows);
  Guarded(c, writeOffs, alertLog, "INSERT INTO INVLM ERROR ", "INSERT INTO INVLM SQL.TEXT ",
          "the insert of the issue's element write-off rows (INVLM)", [&] {
            BindIssueLine(writeOffs, c);
            writeOffs.ExecSQL();
          });
  c.ClearSplitRows();
}

}  // namespace

void TFifoCostCall::SplitTake(const std::string& receiptType, const std::string& receiptNo,
                              const std::string& receiptLine, const TakeAmounts& taken) {
  // A take of no amount has nothing to split.
  if (IsZeroAmount(taken[0]) && IsZeroAmount(taken[1]) && IsZeroAmount(taken[2]) && IsZeroAmount(taken[3])) return;
  ReceiptLine r{receiptType, receiptNo, receiptLine, {}, 0, 0};
  FindReceiptLine(*this, r);

  // A receipt of this month has its element rows in INVLH; an earlier one
  // (or one whose line was not found) in INVLI.
  const bool ofThisMonth = r.date > YM00;
  TKvADOQuery& rows =
      Dm.FifoSplitStatements().Query(ofThisMonth ? S::kTakeRowsFromMonthReceipt : S::kTakeRowsFromEarlierReceipt);
  RaiseNamed(
      *this, [&] { return "the element split of the take from receipt " + r.Name(); },
      [&] {
        BindNewTakeRow(rows, *this, r);
        BindValue(rows, "pLA013", Variant(r.amount));
        BindValue(rows, "pAmount", taken[0] + taken[1] + taken[2] + taken[3]);
        BindValue(rows, "xDec", Variant(AmountDecimals));
        rows.ExecSQL();
      });

  TakeAmounts sums{};
  std::array<bool, 4> present{};
  ReadKindSums(*this, r, sums, present);

  // The split never loses value: each kind's rows add up to the take's
  // amount of that kind. A rounding difference goes onto the kind's largest
  // row (a tie: the lowest code); a kind the receipt's element rows do not
  // cover (no rows of that kind, none at all, no receipt line, or a receipt
  // amount of 0) gets a row of its first element code with the whole
  // difference. So the issue's INVLH rows always add up to its cost.
  for (std::string_view kind : {"1", "2", "3", "4"}) {
    const auto element = static_cast<std::size_t>(ElementOfKind(kind));
    const long double difference = taken[element] - sums[element];
    if (IsZeroAmount(difference)) continue;
    const bool onLargestRow = present[element];
    TKvADOQuery& q = Dm.FifoSplitStatements().Query(onLargestRow ? S::kTakeLargestRowCorrected : S::kTakeKindRowAdded);
    std::int64_t changed = 0;
    RaiseNamed(
        *this,
        [&] {
          return std::string(onLargestRow ? "the rounding difference" : "the uncovered amount") + " of element kind '" +
                 std::string(kind) + "' of the take from receipt " + r.Name();
        },
        [&] {
          if (onLargestRow) {
            BindTake(q, *this, r);
          } else {
            BindNewTakeRow(q, *this, r);
          }
          BindValue(q, "pDiff", Variant(RoundTo(AmountDecimals, static_cast<double>(difference))));
          BindValue(q, "xKind", std::string(kind));
          changed = q.ExecSQL();
        });
    if (onLargestRow && changed != 1) {
      throw WriteOffError(*this, "the rounding difference of element kind '" + std::string(kind) +
                                     "' of the take from receipt " + r.Name() + " changed " + std::to_string(changed) +
                                     " split rows instead of one");
    }
    if (changed != 1) {
      throw WriteOffError(*this,
                          FirstCodeMissing("the take from receipt " + r.Name(), taken[element], std::string(kind)));
    }
  }
}

void TFifoCostCall::WriteIssueElementCost(long double issueQty) {
  WriteIssueRows(*this, kCostAlertLog, [&] {
    TKvADOQuery& cost = Dm.FifoSplitStatements().Query(S::kIssueLineCost);
    RaiseNamed(*this, "the issue cost of INVLA from its element rows", [&] {
      BindIssueLine(cost, *this);
      BindValue(cost, "pQty", IsZeroAmount(issueQty) ? 0.0L : issueQty);
      BindValue(cost, "xMF005", Variant(PriceDecimals));
      cost.ExecSQL();
    });
  });
}

void TFifoCostCall::WriteIssueElementRows() {
  WriteIssueRows(*this, kNoCostAlertLog, [] {});
}

void TFifoCostCall::ClearSplitRows() {
  TKvADOQuery& q = Dm.FifoSplitStatements().Query(S::kSplitRowsEmptied);
  RaiseNamed(*this, "the emptying of the element split table", [&] { q.ExecSQL(); });
}

}  // namespace mcost::inline costing
