#pragma once
// What the two re-costings of sales returns with element rows work out
// alike: the returns of earlier sales in the month's queue
// (TFifoCostCall::RecostEarlierReturnsElements) and the returns of a
// delivery of the month (TFifoCostCall::SalesReturnCost).
//
// Both give a return of q units of a sold line (quantity LA011, unit cost
// LA012, amount LA013, element amounts LA017..LA020) its share of the sold
// line's cost:
//   - ShareOfSoldLine: the total T and the element targets E1..E4, rounded
//     to the amount decimals with the rounding difference on one column;
//   - PutKindDifferences: the return's element rows compared with the
//     targets per element kind, each kind's difference put on its largest
//     row (ties broken by element code, so no engine order decides), or,
//     for a kind with a target but no row, onto a row of the kind's first
//     code, as the element split of a take does;
//   - WriteLineCostFromRows: the return's ledger line costed from the sums
//     of its element rows per kind;
//   - CostReturnInProportion: the four in a row, for a return costed in
//     proportion to its sold line's element rows.
// The two rules differ where noted (WholeReturn).
//
// Both read their returns with ReadReturnRow from statements that select
// the same columns in the same order (ReturnRowColumn).
//
// Failures: every statement failure raises std::runtime_error naming the
// item, the return (LA006-LA007-LA008), the step and the database's error;
// so does an amount of a kind that the cost elements (ACMMD) have no code
// for. Nothing here commits or rolls back.
#include <array>
#include <string>

#include "common/NumberRoutines.h"
#include "costing/CostElements.h"
#include "costing/fifo/FifoCostCall.h"
#include "costing/fifo/FifoFieldValues.h"
#include "costing/statements/QueryAssemble.h"
#include "platform/KvADOQuery.h"

namespace mcost::inline costing {

// The sold line a return takes its cost from (the earlier sale or the
// delivery of the month), as the statements read it.
struct SoldLine {
  std::string LA006, LA007, LA008;
  int LA005 = -1;
  double LA011 = 0;       // quantity
  double LA012 = 0;       // unit cost
  double LA013 = 0;       // amount
  CostElements Elements;  // LA017..LA020
};

// A return's queue row (its layer) with its keys, as the statements read it.
struct ReturnLayer {
  std::string FI001, FI002, FI005;  // item, year-month, layer key
  double FI008 = 0;                 // the returned quantity
  std::string FI014, FI015, FI016;  // the return line's LA006, LA007, LA008
  std::string FI017;                // the return's date
  // "LA006-LA007-LA008" of the return line, for messages.
  std::string Name() const;
};

// The columns of a return with its sold line, in the select order of the
// statements that walk the returns (bank query 13, the returns of earlier
// sales, and 50, the returns of a delivery of the month).
enum ReturnRowColumn {
  kReturnFI001,
  kReturnFI002,
  kReturnFI005,
  kReturnFI008,
  kReturnFI014,
  kReturnFI015,
  kReturnFI016,
  kReturnFI017,
  kSoldLA006,
  kSoldLA007,
  kSoldLA008,
  kSoldLA005,
  kSoldLA011,
  kSoldLA012,
  kSoldLA013,
  kSoldLA017,
  kSoldLA018,
  kSoldLA019,
  kSoldLA020
};

// The row q stands on into layer and sold (nulls as empty or 0: a walk
// that left-joins the sold line reads a missing one as an empty LA006).
void ReadReturnRow(TKvADOQuery& q, ReturnLayer& layer, SoldLine& sold);

// How a return of the whole sold quantity is priced.
enum class WholeReturn {
  // It takes the sold line's amount and elements as they stand, unrounded,
  // and nothing is moved between them (the returns of earlier sales).
  AsTheyStand,
  // It takes them as they stand, then the difference between the amount
  // and the elements' sum goes on one column as for a partial return (the
  // returns of a delivery of the month, whose amount is the sum of its
  // elements once written off, so nothing moves in practice).
  WithDifference,
};

// The total and the element targets of a return.
struct ReturnShare {
  double Total = 0;
  CostElements Elements;
};

// Whether q is the sold quantity (CompareFloat, within 1e-10).
bool IsWholeReturn(double q, const SoldLine& sold);

// The share of q units of sold. A whole return (IsWholeReturn) as rule
// says. Otherwise T = RoundTo(q x LA012) and each Ek = RoundTo(the sold
// element / LA011 x q), all 0 when LA011 is 0; the difference T - (E1 + E2
// + E3 + E4) goes on the first of E1, E2, E3 that is not 0 and not smaller
// than any other, else on E4 when it is not 0, else nowhere; then T = the
// sum of the four.
ReturnShare ShareOfSoldLine(double q, const SoldLine& sold, int amountDecimals, WholeReturn rule);

// Binds the return's keys and values to every parameter of q that names
// one: :xFI001, :xFI002, :xFI005, :xFI008, :xFI014, :xFI015, :xFI016,
// :xFI017; the sold line's :xLA006, :xLA007, :xLA008, :xLA005, :xLA011 and
// :xWhole (1 when the return is of the whole quantity, else 0), so that
// the statements take the routine's decision instead of comparing anew.
void BindReturn(TKvADOQuery& q, const ReturnLayer& layer, const SoldLine& sold);

// Runs q (open when it reads rows, else execute); a failure raises naming
// the call's item, what (the routine and the return or delivery) and step.
void RunReturnStatement(const TFifoCostCall& c, TKvADOQuery& q, bool reads, const std::string& what, const char* step);

// The return's queue row takes the share: FIUpdate 'Y', FI009 = T,
// FI010..FI013 = E1..E4 (place layerPlace, binding :pFI009..:pFI013).
void WriteReturnLayer(TFifoCostCall& c, int layerPlace, const ReturnLayer& layer, const SoldLine& sold,
                      const ReturnShare& share, const std::string& what);

// The per-kind rounding difference of the return's element rows: kindSums
// reads MD003 and LH008 (the sum of the kind's rows) per kind present; for
// each of the four kinds whose target minus sum is not 0 (CompareFloat),
// put(kind, difference) moves it onto the kind's largest row when the kind
// has rows, and AddFirstCodeRow gives it a row of its own otherwise.
template <class Put>
void PutKindDifferences(TFifoCostCall& c, TKvADOQuery& kindSums, const ReturnLayer& layer, const SoldLine& sold,
                        const CostElements& targets, const std::string& what, Put&& put);

// The return's ledger line costed from its element rows: sumsPlace reads
// per kind present MD003, the sum of its amounts and its unit price
// ROUND(SUM(LH008 / q), unit-cost decimals) (0 when q is 0); updatePlace
// writes each kind's sum into its element column (ElementOfKind), LA013
// the four added and LA012 the four unit prices added (all 0 for a line
// without element rows). Answers the four costs.
CostElements WriteLineCostFromRows(TFifoCostCall& c, int sumsPlace, int updatePlace, const ReturnLayer& layer,
                                   const SoldLine& sold, const std::string& what);

// The bank places of a return costed in proportion to its sold line, in
// the order they run.
struct ProportionalReturnPlaces {
  int layer;     // its queue row takes the share (WriteReturnLayer)
  int rows;      // its element rows from the sold line's, binding :xMF006
  int kindSums;  // its element amounts per kind (PutKindDifferences)
  int costSums;  // its costs and unit prices per kind (WriteLineCostFromRows)
  int lineCost;  // its ledger line's cost
};

// A return costed in proportion to its sold line, the same in both
// re-costings: the share (ShareOfSoldLine with rule) into its queue row,
// its element rows made from the sold line's (rowsStep names that step in
// a failure), each kind's difference through PutKindDifferences with
// putOnLargestRow, and its ledger line costed from its rows. The return
// line's old element rows must be gone before.
template <class Put>
void CostReturnInProportion(TFifoCostCall& c, const ProportionalReturnPlaces& places, const ReturnLayer& layer,
                            const SoldLine& sold, WholeReturn rule, const char* rowsStep, const std::string& what,
                            Put&& putOnLargestRow);

// A row of the return line of the kind's first code with the amount
// (TFifoSplitStatements::kReturnKindRowAdded); raises naming the return
// and the kind when the cost elements have no code of the kind.
void AddFirstCodeRow(TFifoCostCall& c, const ReturnLayer& layer, const SoldLine& sold, const std::string& kind,
                     double amount, const std::string& what);

// ---- template definitions ---------------------------------------------------

template <class Put>
void PutKindDifferences(TFifoCostCall& c, TKvADOQuery& kindSums, const ReturnLayer& layer, const SoldLine& sold,
                        const CostElements& targets, const std::string& what, Put&& put) {
  kindSums.Close();
  BindReturn(kindSums, layer, sold);
  RunReturnStatement(c, kindSums, true, what, "the element sums per kind");
  CostElements sums;
  std::array<bool, CostElements::kCount> present{};
  for (; !kindSums.Eof(); kindSums.Next()) {
    const int element = ElementOfKind(TextAt(kindSums, 0));
    if (element < 0) continue;  // a code of no element kind has no target
    sums[element] = NumberAt(kindSums, 1);
    present[static_cast<std::size_t>(element)] = true;
  }
  kindSums.Close();
  for (const char* kind : {"1", "2", "3", "4"}) {
    const int element = ElementOfKind(kind);
    const double difference = targets[element] - sums[element];
    if (CompareFloat(difference, 0.0) == 0) continue;
    if (present[static_cast<std::size_t>(element)]) {
      put(std::string(kind), RoundTo(c.AmountDecimals, difference));
    } else {
      // The sold line's element rows have none of this kind (its INVLI or
      // INVLH rows do not cover its cost): the kind's target goes onto its
      // first code, as in the split of a take, so that the return line's
      // rows and cost hold what its queue row holds.
      AddFirstCodeRow(c, layer, sold, kind, RoundTo(c.AmountDecimals, difference), what);
    }
  }
}

template <class Put>
void CostReturnInProportion(TFifoCostCall& c, const ProportionalReturnPlaces& places, const ReturnLayer& layer,
                            const SoldLine& sold, WholeReturn rule, const char* rowsStep, const std::string& what,
                            Put&& putOnLargestRow) {
  const ReturnShare share = ShareOfSoldLine(layer.FI008, sold, c.AmountDecimals, rule);
  WriteReturnLayer(c, places.layer, layer, sold, share, what);
  TKvADOQuery& rows = c.Bank.Query(places.rows);
  rows.Close();
  BindReturn(rows, layer, sold);
  rows.ParamByName("xMF006").SetValue(c.AmountDecimals);
  RunReturnStatement(c, rows, false, what, rowsStep);
  PutKindDifferences(c, c.Bank.Query(places.kindSums), layer, sold, share.Elements, what, putOnLargestRow);
  WriteLineCostFromRows(c, places.costSums, places.lineCost, layer, sold, what);
}

}  // namespace mcost::inline costing
