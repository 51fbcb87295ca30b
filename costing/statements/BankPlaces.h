#pragma once

namespace mcost::inline costing {

// The places of the query bank (TQueryAssemble) that the costing routines
// take, by what the statement there does. The texts are in
// BankStatements<Routine>.cpp under the same numbers; a routine takes a
// statement only through these names.
//
// Most FIFO statements come in a pair: one form for a call with a lot (it
// binds :xLot) and one for the whole item. LotPlaces names such a pair.

// A pair of places: the with-lot form and the whole-item form.
struct LotPlaces {
  int withLot;
  int withoutLot;
  // The place for a call with (true) or without a lot.
  constexpr int For(bool lot) const { return lot ? withLot : withoutLot; }
};

// ---- The month-end FIFO (FifoMonthEndCost) ----------------------------------
inline constexpr int kBankItemSwitches = 7;                              // the item's switches and conversion unit
inline constexpr LotPlaces kBankLaterLayersCleanUp{8, 32};               // layers of the month and later removed
inline constexpr LotPlaces kBankLaterWriteOffsCleanUp{9, 33};            // write-offs of the month and later removed
inline constexpr LotPlaces kBankOpeningLayersReset{10, 34};              // opening layers back to the month's start
inline constexpr int kBankQueueEmptied = 11;                             // the receipt queue truncated
inline constexpr LotPlaces kBankQueueFill{12, 35};                       // the month's queue filled
inline constexpr int kBankShortageRowLookUp = 15;                        // the shortage row of an issue: look-up
inline constexpr int kBankQueueToLayers = 18;                            // changed queue rows back into INVLF
inline constexpr int kBankQueueNewLayers = 19;                           // queue rows without INVLF row become layers
inline constexpr int kBankEndingSums = 20;                               // the queue's ending sums
inline constexpr int kBankNextMonthLayers = 21;                          // what is left becomes next month's layers
inline constexpr int kBankShortageRowInsert = 38;                        // the shortage row: insert
inline constexpr int kBankShortageRowUpdate = 39;                        // the shortage row: update
inline constexpr LotPlaces kBankLaterElementWriteOffsCleanUp{129, 128};  // element write-offs removed
inline constexpr LotPlaces kBankEarlierReturnsSelect{149, 150};          // returns of sales of earlier months
inline constexpr LotPlaces kBankEarlierReturnsQueue{151, 152};           // their queue rows take the sale's cost
inline constexpr LotPlaces kBankEarlierReturnsLedger{161, 162};          // and their ledger lines

// ---- The issue write-off (FifoWriteOffIssue) --------------------------------
inline constexpr int kBankInsertWriteOff = 41;        // the write-off row of a take
inline constexpr int kBankTransferTotal = 44;         // the transfer document's total
inline constexpr int kBankIssueDocTotal = 46;         // the issue document's total
inline constexpr int kBankOpenLayers = 133;           // the queue's open layers, oldest first
inline constexpr int kBankTakeFromLayer = 134;        // a take from a layer
inline constexpr int kBankIssueCost = 135;            // the issue's cost on its ledger line
inline constexpr int kBankTransferLine = 136;         // the issue's transfer document line
inline constexpr int kBankIssueDocLine = 137;         // the issue's issue document line
inline constexpr int kBankReturnLayerExists = 138;    // whether a return of the delivery is queued
inline constexpr int kBankRepriceReturnLayers = 139;  // those layers re-priced
inline constexpr int kBankRepriceReturnLines = 144;   // their receipt lines re-priced

// ---- The transfer lines (TFifoCostCall::TransferLinesInline) ----------------
inline constexpr LotPlaces kBankLastIssue{171, 172};               // the month's last cost-taking issue
inline constexpr LotPlaces kBankTransferCostFromIssue{173, 174};   // transfer lines costed from it
inline constexpr LotPlaces kBankTransferLinesExist{175, 176};      // whether the month has transfer lines
inline constexpr LotPlaces kBankTransferCostFromLayers{177, 178};  // costed from the lot's layers
inline constexpr LotPlaces kBankTransferDocLines{179, 180};        // the transfer documents' lines
inline constexpr LotPlaces kBankTransferDocTotals{181, 182};       // their headers' totals

}  // namespace mcost::inline costing
