#pragma once
// TdmMcost7: the costing data module of the edition 7 plug-in. It runs the
// same hook scheme, batch parameters and item dispatch as the edition 9
// module TdmMCOST7 and reuses its routines (item passes, roll-up, weighted
// average, standard cost, line-by-line costing), with the edition 7
// differences:
//   - no closed-period check (SYS011 is never read), no element-detail path
//     (SYS162), no temporary tables, query bank or lot-level costing: an
//     item of costing kind '5' is skipped like kind '1';
//   - no item filter MB109: every statement is set without it (SetQuerySQL);
//   - the packing-unit conversion applies when SYS024 is not "1" (edition 9:
//     only when it is "2"); the FIFO routine is handed SYS024 as it stands;
//   - the banners, trace texts and commit notes go into the HTML run log
//     (TraceTarget RunLog), written only while logging is on;
//   - the FIFO item calls the edition 7 FIFO routine (costing7/LibTally.h)
//     and writes its month row without the fallbacks of edition 9;
//   - the month row INVLB is inserted without LB015;
//   - the end write-back: "Last1" copies each ledger line's LA012/LA013 into
//     its document line unconverted, "Last2" writes amounts only (MC008 and
//     MB065).
//
// Failures: a failing statement is an error of its item (rolled back,
// reported with the item and the statement); a run whose settings could not
// be read costs and writes back nothing and is reported as failed; a run
// with a failed unit or roll-up writes nothing back (RunOk cleared) and its
// result texts carry the errors.
//
// The members are split over files by job:
//   TdmMcost7.cpp               the steps and the preparation
//   Mcost7PublishedQueries.cpp  the published statements of the costing
//                               methods, handed to the reused routines
//   Mcost7FifoItem.cpp          the FIFO item and the month row
//   Mcost7WriteBack.cpp         the end write-back (TMcost7WriteBack of
//                               Mcost7WriteBack.h)
//   Mcost7Statements.cpp        the edition 7 statement texts
#include <string>

#include "costing/TdmMCOST7.h"
#include "costing7/LibTally.h"

namespace mcost::inline costing7 {

// The data module class for dmBatchClass of the edition 7 plug-in.
TdmBatch* NewMcost7(TComponent* owner);

class TdmMcost7 : public TdmMCOST7 {
 public:
  explicit TdmMcost7(TComponent* owner = nullptr);

  // Published statements of the data module (qryBatch1..4 are inherited).
  // Each is set once, by the step that the comment names, with its own
  // name's owner prefix; the reused routines of edition 9 run on them
  // (TStandardCost / TWeightedAverage UseQueries) in place of building
  // their own. The texts: Mcost7PublishedQueries.cpp.
  TKvADOQuery* const qryCMSMF;        // BatchStart: MF005, MF006 of the local currency
  TKvADOQuery* const qryMAXLA004;     // BatchStart: the latest ledger date
  TKvADOQuery* const qryUPDINVLA1;    // method "1": the standard-cost ledger update
  TKvADOQuery* const qryUPDINVLA2;    // method "1": the same on packing-unit quantities
  TKvADOQuery* const qryCOST;         // method "2": the month's receipts
  TKvADOQuery* const qryINVLB;        // method "2": the item's last earlier month with a cost
  TKvADOQuery* const qryUPDINVLA3;    // method "2": the weighted-average issue update
  TKvADOQuery* const qryUPDINVLA4;    // method "2": the same on packing-unit quantities
  TKvADOQuery* const qryCOUNTINVLA;   // method "2": the item's ledger lines of the month
  TKvADOQuery* const qryINTINVLB;     // method "2": the month row insert (no LB015)
  TKvADOQuery* const qryUPDINVLB;     // method "2": the month row update
  TKvADOQuery* const qryINVLF;        // method "2": the item's FIFO layer sums of a month
  TKvADOQuery* const qryCOUNTINVLB;   // method "2": the month row's count
  TKvADOQuery* const qryCOUNTINVLA2;  // method "2": as qryCOUNTINVLA
  TKvADOQuery* const qryINTINVLB2;    // method "2": as qryINTINVLB
  TKvADOQuery* const qryUPTINVLB2;    // method "2": as qryUPDINVLB

  // The SYS024 value as read; QtyConvert holds "2" when the edition 7 rule
  // converts (this value is not "1") and "1" when not, for the routines
  // shared with edition 9.
  std::string ConversionSwitch;

  // The FIFO routine FifoItem hands an item (or lot) to; null means
  // FifoMonthEndCost of costing7/LibTally.h. Arguments as there.
  using Fifo7Routine = void (*)(TdmMcost7&, const std::string&, const std::string&, const std::string&,
                                const std::string&, const std::string&, const std::string&, Variant&);
  Fifo7Routine Fifo7Cost = nullptr;

  BatchEdition Edition() const override { return BatchEdition::Edition7; }

  // ---- Overridden steps ---------------------------------------------------
  // The inherited check, then the parameters and SYS014, sys003, sys024; no
  // period is refused. Refuses (reported) a run without system settings.
  bool CanRunBatch() override;
  // The item list and statements of the costing method; nothing else.
  void PrepareBatch() override;
  // Decimals, the latest ledger month (range mode "2" only), the costing path.
  void BatchStart() override;
  void ExecuteUnit() override;
  bool CheckRecord() override;
  void ProcessRecord() override;
  // The INVMC statements, then the write-back whatever the method.
  void BatchEnd() override;

  // Every statement of the edition 7 build is set without the item filter
  // MB109='Y' of edition 9.
  bool SetQuerySQL(TKvADOQuery& query, const std::string& text) override;

  // ---- Routines -------------------------------------------------------------
  void FifoItem(const std::string& kind) override;
  // Kind '5' has no routine in edition 7: nothing is costed or written.
  bool RunLotAvgCostItem(const std::string& item) override;
  // The CurrentPeriod INVLB row of the current qryMain item from four unit
  // costs: updated when it exists, inserted (no LB015) when the item has
  // ledger lines in the month, else nothing; nothing for costs that are no
  // array of four. A failing statement raises naming the item.
  void WriteItemMonthCost(const Variant& costs) override;
  // The edition 7 end write-back (see Mcost7WriteBack.h).
  void WriteBackDocsAndStock7();

 private:
  // The published statements of the costing method (Mcost7PublishedQueries.cpp),
  // handed to the reused routines.
  void PreparePublishedQueries();
  // SetQuerySQL of text on query, then the owner prefix of its own name.
  void SetPublished(TKvADOQuery& query, const std::string& text);
  void ReadDecimals7();
  void ReadLatestLedgerMonth7();
};

}  // namespace mcost::inline costing7
