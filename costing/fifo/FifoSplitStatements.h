#pragma once
// TFifoSplitStatements: the element-detail form's statements of the FIFO
// month-end costing that are not places of the query bank. Most are on the
// run's element split table ##TMPFA (the element split of the FIFO takes):
// the split rows of a take from its receipt's element rows, the take's sums
// per element kind, a kind's rounding difference on its largest row or on a
// row of the kind's first code, and the issue's element rows, ledger cost
// and element write-off rows written from its split rows. One adds a row of
// a kind's first code to a re-costed sales return (FifoReturnTargets).
//
// The first code of an element kind is the lowest ACMMD.MD001 whose MD003
// is the kind: the one code that takes an amount of the kind that no
// element row carries, in the split of a take and in a return alike (both
// statements read it through the same sub-select, and a kind without any
// code is the same failure: FirstCodeMissing).
//
// The data module owns one, created on first use (FifoSplitStatements()) and
// kept as long as the data module. Its queries are components of the data
// module (qryFifoSplit..., on dbBatch), created when first asked for and set
// with their text (MS SQL Server form, "$$" before every company table, the
// split table's name in place) and the dialect's owner rule; the texts are
// set again only when the dialect, the database name or the split table's
// name (TdmMCOST7::TmpFaName) changes. Every value is bound by name:
//   the issue line      :xLA006, :xLA007, :xLA008, :xLA005
//   the receipt line    :xRecType, :xRecNo, :xRecLine, :xRecDir
//   the take            :xYM, :xItem, :xLA004 (the issue's date)
//   see each statement for the rest.
//
// Failures: Query raises std::logic_error when the run has no split table;
// what the owner rule raises passes on, and the texts are then set again on
// the next call.
#include <array>
#include <cstdint>
#include <string>

#include "platform/KvADOQuery.h"

namespace mcost::inline costing {

class TdmMCOST7;

class TFifoSplitStatements {
 public:
  enum Statement {
    // A take's split rows from the receipt line's INVLH rows (a receipt of
    // the month) or INVLI rows (an earlier one): every non-zero row of a
    // code of kind '1' to '4', ROUND(amount / :pLA013 * :pAmount, :xDec),
    // 0 when :pLA013 is 0.
    kTakeRowsFromMonthReceipt,
    kTakeRowsFromEarlierReceipt,
    // MD003, FA002 (the sum): the take's split amounts per element kind.
    kTakeKindSums,
    // :pDiff added to the take's largest row of kind :xKind (ties: the
    // lowest code).
    kTakeLargestRowCorrected,
    // A row of the take with the first code of kind :xKind (the lowest
    // MD001) and the amount :pDiff; no row when the kind has no code.
    kTakeKindRowAdded,
    // A row of the return line (:xFI014, :xFI015, :xFI016, LH005 1; item
    // :xFI001, LH001 :xFI002, date :xFI017) with the first code of kind
    // :xKind and the amount :pDiff; no row when the kind has no code.
    kReturnKindRowAdded,
    // The issue line's INVLH rows: its split rows summed per code.
    kIssueElementRows,
    // The issue line's costs from its split rows per kind (an outer form:
    // a line without split rows gets 0), the unit costs per kind rounded
    // to :xMF005 over the converted quantity :pQty (0 when :pQty is 0).
    kIssueLineCost,
    // The issue line's INVLM rows: one per split row.
    kIssueWriteOffRows,
    // Every row of the split table removed.
    kSplitRowsEmptied,
    kStatementCount
  };

  explicit TFifoSplitStatements(TdmMCOST7& dm) : dm_(dm) {}
  TFifoSplitStatements(const TFifoSplitStatements&) = delete;
  TFifoSplitStatements& operator=(const TFifoSplitStatements&) = delete;

  // The statement, closed, with its text for the run's split table, the
  // owner prefix set and prepared.
  TKvADOQuery& Query(Statement statement);

 private:
  void PrepareTexts();

  TdmMCOST7& dm_;
  std::array<TKvADOQuery*, kStatementCount> queries_{};  // owned by the data module
  // What the texts were set for (compared per call without building a key).
  bool prepared_ = false;
  std::uint8_t dialect_ = 0;
  std::string databaseName_;
  std::string splitTable_;
};

// The failure of an amount of an element kind that no code can take:
// "<holder> carries <amount> of element kind '<kind>', but the cost elements
// (ACMMD) have no code of that kind".
std::string FirstCodeMissing(const std::string& holder, long double amount, const std::string& kind);

}  // namespace mcost::inline costing
