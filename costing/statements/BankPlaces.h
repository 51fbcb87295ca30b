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

// ---- Returns of earlier sales, element form (Step 3a) -----------------------
inline constexpr int kBankEarlierReturnElementsSelect = 13;  // the month's returns of earlier sales, with the sale
inline constexpr int kBankEarlierReturnLayer = 3;            // a return's queue row takes its targets
inline constexpr int kBankEarlierReturnRowsDeleted = 4;      // the return line's INVLH rows removed
inline constexpr int kBankEarlierReturnRowsFromSale = 36;    // its INVLH rows from the sale's INVLI rows
inline constexpr int kBankEarlierReturnKindSums = 5;         // its INVLH amounts per element kind
inline constexpr int kBankEarlierReturnLargestRow = 1;       // its largest INVLH row of a kind
inline constexpr int kBankEarlierReturnRowCorrected = 2;     // that row takes the kind's difference
inline constexpr int kBankEarlierReturnCostSums = 37;        // its costs and unit prices per kind
inline constexpr int kBankEarlierReturnLineCost = 6;         // its ledger line's cost

// ---- Returns of a delivery of the month (FifoSalesReturnCost) ----------------
inline constexpr int kBankDeliveryReturnRowsCleared = 47;       // the returns' INVLH rows removed
inline constexpr int kBankDeliveryReturnLinesCleared = 48;      // their ledger lines' costs set to 0
inline constexpr int kBankDeliveryReturnLayersCleared = 49;     // their queue rows' amounts set to 0
inline constexpr int kBankDeliveryReturnWalk = 50;              // the returns' queue rows with the delivery line
inline constexpr int kBankCompletingReturnRows = 51;            // the completing return's INVLH rows
inline constexpr int kBankCompletingReturnCostSums = 52;        // its costs and unit prices per kind
inline constexpr int kBankCompletingReturnLineCost = 53;        // its ledger line's cost
inline constexpr int kBankCompletingReturnLine = 54;            // its ledger line read back
inline constexpr int kBankCompletingReturnLayer = 55;           // its queue row takes the line's cost
inline constexpr int kBankProportionalReturnLayer = 56;         // a proportional return's queue row
inline constexpr int kBankProportionalReturnRows = 57;          // its INVLH rows from the delivery's
inline constexpr int kBankProportionalReturnKindSums = 58;      // its INVLH amounts per element kind
inline constexpr int kBankProportionalReturnRowCorrected = 59;  // its largest row of a kind takes the difference
inline constexpr int kBankProportionalReturnCostSums = 60;      // its costs and unit prices per kind
inline constexpr int kBankProportionalReturnLineCost = 61;      // its ledger line's cost

// ---- The issue write-off (FifoWriteOffIssue) --------------------------------
inline constexpr int kBankLayerReceiptLine = 40;        // the receipt line of a layer (element split)
inline constexpr int kBankLineElementRowsDeleted = 42;  // the INVLH rows of a ledger line removed
inline constexpr int kBankInsertWriteOff = 41;          // the write-off row of a take
inline constexpr int kBankTransferTotal = 44;           // the transfer document's total
inline constexpr int kBankIssueDocTotal = 46;           // the issue document's total
inline constexpr int kBankOpenLayers = 133;             // the queue's open layers, oldest first
inline constexpr int kBankTakeFromLayer = 134;          // a take from a layer
inline constexpr int kBankIssueCost = 135;              // the issue's cost on its ledger line
inline constexpr int kBankTransferLine = 136;           // the issue's transfer document line
inline constexpr int kBankIssueDocLine = 137;           // the issue's issue document line
inline constexpr int kBankReturnLayerExists = 138;      // whether a return of the delivery is queued
inline constexpr int kBankRepriceReturnLayers = 139;    // those layers re-priced
inline constexpr int kBankRepriceReturnLines = 144;     // their receipt lines re-priced

// ---- The transfer lines (TFifoCostCall::TransferLinesInline) ----------------
inline constexpr LotPlaces kBankLastIssue{171, 172};               // the month's last cost-taking issue
inline constexpr LotPlaces kBankTransferCostFromIssue{173, 174};   // transfer lines costed from it
inline constexpr LotPlaces kBankTransferLinesExist{175, 176};      // whether the month has transfer lines
inline constexpr LotPlaces kBankTransferCostFromLayers{177, 178};  // costed from the lot's layers
inline constexpr LotPlaces kBankTransferDocLines{179, 180};        // the transfer documents' lines
inline constexpr LotPlaces kBankTransferDocTotals{181, 182};       // their headers' totals

// ---- The transfer lines, element form (TFifoCostCall::TransferCost) ----------
inline constexpr int kBankTransferTableEmptied = 30;        // the transfer-line table truncated
inline constexpr int kBankPriceTableEmptied = 31;           // the element-price table truncated
inline constexpr int kBankPricesFromIssue = 23;             // element prices from the last issue's INVLH rows
inline constexpr int kBankPricesFromMonthReceipt = 66;      // ... from a receipt of the month (INVLH)
inline constexpr int kBankPricesFromEarlierReceipt = 67;    // ... from an earlier receipt (INVLI)
inline constexpr int kBankTransferElementRowsDeleted = 24;  // the transfer lines' INVLH rows removed
inline constexpr int kBankTransferLinesCleared = 25;        // their costs set to 0
inline constexpr int kBankTransferElementRows = 26;         // their INVLH rows from the prices
inline constexpr int kBankTransferLineCosts = 27;           // their costs from their INVLH rows
inline constexpr int kBankTransferElementDocTotals = 29;    // the transfer documents' totals

// ---- The close of an item (CloseItemCost) ------------------------------------
inline constexpr int kBankElementPrices = 62;           // the item's element prices of the month and its INVLB row
inline constexpr int kBankMonthCostUpdate = 63;         // the INVLB row's unit cost and element prices
inline constexpr int kBankMonthCostInsert = 64;         // the INVLB row inserted with them
inline constexpr int kBankEndingStock = 65;             // the item's ending stock per warehouse
inline constexpr int kBankElementTableAEmptied = 68;    // element table A truncated
inline constexpr int kBankElementTableBEmptied = 69;    // element table B truncated
inline constexpr int kBankFlowReceiptLines = 70;        // the receipt lines of the month's FIFO flow into table A
inline constexpr int kBankFlowElementCosts = 71;        // their element unit costs into table B
inline constexpr int kBankMissingElementCostRows = 72;  // the INVLJ rows the month lacks
inline constexpr int kBankElementCostUpdate = 73;       // every INVLJ element unit cost of the month

// ---- The element-level weighted average (AvgCostItem) -----------------------
// A pair by the code list: the form for the list with a comma ('Y','r','R' or
// 'N','r') and the form for the one-code list ('Y' or 'N').
struct CodeListPlaces {
  int wideList;
  int oneCode;
  constexpr int For(bool wide) const { return wide ? wideList : oneCode; }
};
// A pair by the dates: the month's lines and the lines from the month on.
struct RangePlaces {
  int month;
  int fromMonth;
  constexpr int For(bool monthOnly) const { return monthOnly ? month : fromMonth; }
};
// Four forms by the issue list and the dates: wide list over the month, one
// code over the month, wide list from the month on, one code from the month on.
struct IssueFormPlaces {
  int wideMonth;
  int oneCodeMonth;
  int wideFromMonth;
  int oneCodeFromMonth;
  constexpr int For(bool wide, bool monthOnly) const {
    if (monthOnly) return wide ? wideMonth : oneCodeMonth;
    return wide ? wideFromMonth : oneCodeFromMonth;
  }
};

inline constexpr CodeListPlaces kBankAvgMonthTotals{74, 75};  // the month's receipt quantity and value
inline constexpr IssueFormPlaces kBankAvgIssueElementsCleared{76, 77, 78,
                                                              79};            // the issues' earlier INVLH rows removed
inline constexpr int kBankAvgUnitCostsCleared = 80;                           // the month's INVLJ unit costs set to 0
inline constexpr IssueFormPlaces kBankAvgIssueCostsCleared{81, 82, 83, 84};   // the issues' costs set to 0
inline constexpr int kBankAvgTableEmptied = 85;                               // the average table truncated
inline constexpr CodeListPlaces kBankAvgElementTotals{86, 87};                // the month's element totals into it
inline constexpr IssueFormPlaces kBankAvgIssueElements{88, 89, 90, 91};       // the issues' INVLH rows from the totals
inline constexpr IssueFormPlaces kBankAvgIssueElementsFreed{92, 93, 94, 95};  // other rows on the keys they take
inline constexpr int kBankAvgMissingUnitCostRows = 97;                        // the INVLJ rows the totals lack
inline constexpr int kBankAvgUnitCosts = 98;                                  // INVLJ unit costs from the totals
inline constexpr IssueFormPlaces kBankAvgIssueLineCosts{99, 100, 101, 102};   // the issue lines' costs from INVLH
inline constexpr int kBankAvgEarlierMonth = 103;  // the latest earlier month with element costs
inline constexpr IssueFormPlaces kBankAvgIssueElementsOfMonth{104, 105, 106, 107};  // INVLH rows from that month
inline constexpr int kBankAvgUnitCostsOfMonth = 108;                                // INVLJ unit costs from that month
inline constexpr int kBankAvgMissingRowsOfMonth = 109;  // INVLJ rows of that month's elements
inline constexpr IssueFormPlaces kBankAvgIssueElementsOfStandard{110, 111, 112, 113};  // INVLH rows from the rates
inline constexpr int kBankAvgUnitCostsOfStandard = 114;         // INVLJ unit costs from the standard rates
inline constexpr int kBankAvgMissingRowsOfStandard = 115;       // INVLJ rows of the rates' elements
inline constexpr RangePlaces kBankAvgTransferLines{116, 117};   // the item's posted transfer lines
inline constexpr int kBankAvgTransferLine = 118;                // one transfer line's item, quantity and unit
inline constexpr int kBankAvgTransferLineCost = 119;            // its unit cost and cost
inline constexpr RangePlaces kBankAvgTransferTotals{120, 121};  // the transfer documents' totals
inline constexpr RangePlaces kBankAvgIssueDocLines{122, 123};   // the item's posted issue document lines
inline constexpr int kBankAvgIssueDocLine = 124;                // one issue document line's item, quantity and unit
inline constexpr int kBankAvgIssueDocLineCost = 125;            // its unit cost and cost
inline constexpr RangePlaces kBankAvgIssueDocTotals{126, 127};  // the issue documents' totals

}  // namespace mcost::inline costing
