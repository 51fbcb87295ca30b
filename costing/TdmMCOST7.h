#pragma once
// TdmMCOST7: the month-end costing batch. The framework's run drives it
// through the overridden steps: the may-run check reads the costing
// parameters and settings and refuses a closed period or an invalid
// parameter, the preparation builds the item list, the statements, the
// temporary tables and the two query objects, BatchStart reads the local
// currency's decimals and the latest ledger month and runs the costing path
// the costing method chooses, ExecuteUnit costs one item inside the unit
// transaction, and BatchEnd writes documents and stock back and frees the
// query objects.
//
// The members are split over files by job:
//   TdmMCOST7.cpp              the steps, the dispatch and the trace
//   prepare/dmMCOST7Prepare.cpp the preparation (item list, statements,
//                              temporary tables, query objects; the texts
//                              in prepare/PrepareStatements.cpp,
//                              prepare/MCOST7ItemLists.cpp and
//                              prepare/MCOST7TempTables.cpp)
//   passes/ItemPasses.cpp      the item passes and the month loop (the
//                              lists in passes/ItemPassLists.cpp)
//   rollup/RollUpBomCost.cpp   the bill-of-materials roll-up (TBomRollUp of
//                              rollup/BomRollUp.h)
//   average/                   the item-level weighted average and the
//                              item month row (TWeightedAverage of
//                              average/WeightedAverage.h)
//   fifo/FifoItem.cpp          the FIFO item and its month row (its
//                              statements: fifo/FifoItemQueries.h,
//                              texts in fifo/FifoStatements.cpp)
//   fifo/FifoMonthEndCost.cpp  the FIFO month-end costing (TFifoCostCall of
//                              fifo/FifoCostCall.h, its issue lists in
//                              fifo/FifoIssueLists.h)
//   statements/                the query bank of the FIFO routines
//                              (QueryAssemble.h) and the owner rule
//   lot/LotAvgCostItem.cpp     the lot-level costing of one item (TLotCostCall
//                              of lot/LotCostCall.h, its statements
//                              TQueryPNYJQ of lot/QueryPNYJQ.h)
//   standard/                  the standard cost, record mode
//                              (TStandardCost of standard/StandardCost.h)
//   perline/                   the line-by-line costing (TPerLineCosting of
//                              perline/PerLineCosting.h)
//   writeback/                 the end write-back (TWriteBackCall of
//                              writeback/WriteBackCall.h) and the unit
//                              conversion (writeback/UnitConvOnSJ.h)
//   CostingRoutinesPending.cpp the element-detail path, not built yet
#include <array>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/AlertLog.h"
#include "costing/CostElements.h"
#include "costing/writeback/LotStockRow.h"
#include "framework/TdmBatch.h"
#include "platform/KvADOQuery.h"
#include "platform/Variant.h"

namespace mcost::inline costing {

class TCloseItemCall;
class TFifoIssueLists;
class TFifoSplitStatements;
class TFifoTransferQueries;
class TPerLineCosting;
class TStandardCost;
class TWeightedAverage;
class TFifoItemQueries;
class TQueryAssemble;
class TQueryPNYJQ;
class TUnitConvOnSJ;

// The data module class for dmBatchClass.
TdmBatch* NewMCOST7(TComponent* owner);

class TdmMCOST7 : public TdmBatch {
 public:
  // Creates the costing's components below as owned, named queries on
  // dbBatch, without SQL, BCD fields and cached updates off.
  explicit TdmMCOST7(TComponent* owner = nullptr);
  ~TdmMCOST7() override;

  // ---- Components (the statements are set by the steps and routines) ----
  TKvADOQuery* const qryBatch1;         // record mode INVLB insert; after-run INVMC insert; INVTB line update
  TKvADOQuery* const qryBatch2;         // record mode INVLB update; after-run INVMC update; INVTA total
  TKvADOQuery* const qryBatch3;         // INVTM line update
  TKvADOQuery* const qryBatch4;         // INVTL total
  TKvADOQuery* const qryBatch5;         // element-detail roll-ups
  TKvADOQuery* const qryTempTable;      // scratch table of the FIFO fallback
  TKvADOQuery* const qryINSERTINVML;    // stock select of INVLE and INVLA completing INVML
  TKvADOQuery* const qryINSINVML;       // INVML insert
  TKvADOQuery* const qrySELINVML;       // INVML count
  TKvADOQuery* const qryOnBatchEnter5;  // the lots of an item
  TKvADOQuery* const LogEvent;          // runs no statement
  TKvADOQuery* const qryCRTTable;       // creation of the FIFO receipt-queue table
  TKvADOQuery* const qryCRTIndex;       // creation of the two indexes
  TKvADOQuery* const qryCRTTable2;      // creation of the other temporary tables
  TKvADOQuery* const qryINVTB;          // document line select of the end write-back
  TKvADOQuery* const qryINVTM;          // document line select of the end write-back
  TKvADOQuery* const qrySJ;             // unit-conversion variant read of the end write-back
  TKvADOQuery* const QryINVMB;          // the item's standard element costs
  TKvADOQuery* const QryINVLB2;         // the item's last earlier month with a cost

  // ---- Batch parameters (element [3] of the run parameter array) ---------
  Variant PeriodYM;   // [1]: the costing year-month "YYYYMM", trimmed text
  Variant RangeMode;  // [2] sub-index 0: "1" that month only, "2" up to the latest ledger month
  // RangeMode as trimmed text; empty when it is an array.
  std::string RangeModeText() const;
  Variant ItemSelection;  // [3]: the item condition on MB001

  // ---- Settings ---------------------------------------------------------
  std::string CostMethod;     // SYS014: "1" standard, "2" by item costing kind, "3" line by line
  std::string LocalCurrency;  // sys003: MF001 of CMSMF
  std::string QtyConvert;     // sys024: "2" converts quantities through the unit ratio
  int PriceDecimals = 0;      // MF005 of the local currency
  int AmountDecimals = 0;     // MF006 of the local currency

  // ---- Run flags and periods ----------------------------------------------
  // Set by BatchStart; cleared when something stops a whole pass (a failed
  // weighted-average or line-by-line item, a failed roll-up, a missing
  // routine). The end write-back writes nothing while it is clear.
  bool RunOk = false;
  // The items whose FIFO or lot-level costing failed in this run (trimmed
  // item numbers): each was rolled back and reported, the other items go
  // on, and the end write-back leaves the stock rows of these items as
  // they were.
  std::unordered_set<std::string> ItemsNotCosted;
  std::string LatestLedgerMonth;  // first six characters of the latest INVLA.LA004
  std::string CurrentPeriod;      // "YYYYMM": the month being costed
  bool InMonthLoop = false;       // the month loop of range mode "2" runs
  bool ElementDetail = false;     // SYS162 is "Y"

  // ---- Value arrays of the statements run through OpenQueryWithParams ---
  // Each is sized to its statement's parameter count when the statement is
  // set, and filled in parameter order before each run.
  Variant TempValues;           // qryTemp
  Variant OtherValues;          // qryOther
  Variant Batch1Values;         // qryBatch1
  Variant Batch2Values;         // qryBatch2
  Variant Batch3Values;         // qryBatch3
  Variant Batch4Values;         // qryBatch4
  Variant Batch5Values;         // qryBatch5
  Variant InsertINVMLValues;    // qryINSERTINVML
  Variant InsINVMLValues;       // qryINSINVML
  Variant SelINVMLValues;       // qrySELINVML
  Variant OnBatchEnter5Values;  // qryOnBatchEnter5

  // ---- Query objects (from PrepareBatch to BatchEnd) ----------------------
  std::unique_ptr<TQueryAssemble> QueryBank;
  std::unique_ptr<TQueryPNYJQ> LotQueries;

  Variant INVTBValues;   // qryINVTB
  Variant INVLB2Values;  // QryINVLB2
  Variant INVMBValues;   // QryINVMB

  // ---- Temporary tables of this run (each name with its time suffix) -----
  std::string TmpFiName;       // ##TMPFI
  std::string TempTransName;   // ##TEMPTRANS
  std::string TempPriceName;   // ##TEMPPRICE
  std::string TempAName;       // ##TEMPA
  std::string TempBName;       // ##TEMPB
  std::string PnyjqTempAName;  // ##PNYJQ_TempA
  std::string TmpFaName;       // ##TMPFA, the element split of the FIFO takes

  // CanRunBatch passed its checks; every later step tests it.
  bool ValidateOk = false;
  // Local time "yyyymmddhhnnsszzz" when CanRunBatch reads the parameters;
  // part of the trace file's name.
  std::string RunStamp;
  Variant INVTMValues;     // qryINVTM
  std::string TempA_Name;  // ##TEMPA_

  // ---- Overridden steps ---------------------------------------------------
  // The base's options, then the program code "Mcost7" and the service
  // flags 3 (only the tally service).
  void InitBatch() override;
  // Reads the parameters and settings, checks them and the closed period;
  // yes lets the set-up go on. Sets ValidateOk.
  bool CanRunBatch() override;
  // The item list, statements, temporary tables and query objects.
  void PrepareBatch() override;
  // Decimals, latest ledger month, then the costing path of CostMethod.
  void BatchStart() override;
  // One item of the custom run, inside the unit transaction.
  void ExecuteUnit() override;
  // Record mode of the standard cost: one row of qryMain.
  bool CheckRecord() override;
  void ProcessRecord() override;
  // The after-run write-back and the release of the query objects.
  void BatchEnd() override;
  // Empties every per-run field before a run reads its parameters.
  void ResetRun() override;
  // The base's run. While it runs, the trace's lines wait in a buffer and
  // are written in batches, the last ones at the end of the run; a step
  // called on its own writes each trace line at once.
  void RunBatch(const Variant& params) override;

  // Appends one line to the costing's debug trace while the log is on: the
  // alert log "MCOST7" + RunStamp, period kind "D". A failing write is
  // reported through AddError and never stops the costing. A data module of
  // edition 7 (TraceTarget RunLog) writes the line into the run log instead.
  void WriteTrace(const std::string& text);
  // Sets the query's SQL (SetQuerySQL) and sizes its value array to the
  // statement's parameter count.
  void SetStatement(TKvADOQuery& query, const std::string& text, Variant& values);
  // A statement of the data module's own: the query in slot is created on
  // first use (owned by the data module, named name, BCD fields and cached
  // updates off), then put on dbBatch with text and the owner prefix.
  TKvADOQuery& SetOwnQuery(TKvADOQuery*& slot, const char* name, const std::string& text);
  // Runs query with values through OpenQueryWithParams; a failure, or a
  // refusal (too few values, reported there), raises std::runtime_error
  // "<what>: <why>".
  void RunItemStatement(TKvADOQuery& query, const Variant& values, const std::string& what);

  // ---- Costing routines --------------------------------------------------
  void CostByItemKind();         // method "2": the item-level path
  void CostPerLine();            // method "3": the line-by-line path
  void CostWithElementDetail();  // method "2" with SYS162 "Y" (detail/ElementDetailPath.cpp)
  // AvgCostItem (detail/AvgCostCall.h) of item with the run's decimals, query bank and ##TEMPA_.
  void RunAvgCostItem(const std::string& item, const std::string& ym, const std::string& rangeMode,
                      const std::string& flag);
  void WeightedAverageItem();    // method "2": one item of the unit transaction
  void CostPerLineItem();        // method "3": one item of the unit transaction
  void WriteBackDocsAndStock();  // the end write-back of documents and stock

  // ---- Element-detail path (detail/ElementDetailPath.cpp,
  // detail/RollUpBomCostDetail.cpp, detail/ElementDetailFifo.cpp; texts in
  // detail/ElementDetailStatements.h) ----------------------------------------
  // Pass "2/4" (qryMain: the items outside the range's counted bills of
  // materials) and pass "4/4" (qryTemp: their products), ordered by item.
  // Each item runs in one transaction: its costing by kind, then its close
  // (kinds other than "1"); a failed item is rolled back, counted, reported
  // (pass, item, step, error) and put into ItemsNotCosted, and the pass goes
  // on. False when a failure outside an
  // item stopped the pass (reported, run-ok cleared): the path stops.
  bool CostNonBomItemsDetail();
  bool CostBomItemsDetail();
  // The element-detail roll-up "3/4": three statements on qryBatch5, each in
  // a transaction of its own. False after a failed statement (rolled back,
  // counted, reported, run-ok cleared).
  bool RollUpBomCostDetail();
  // What the FIFO month-end costing of an item or a lot answered: its
  // status ("Y" costed, "E" the layers ran out for an issue, "N" refused or
  // failed and rolled back) and its log text.
  struct FifoAnswer {
    std::string status;
    std::string log;
  };
  // FifoMonthEndCost (or FifoCost) of item or of one lot with SYS024 and
  // SYS162 as the settings read now. A failure of the routine passes on.
  virtual FifoAnswer RunFifoItem(const std::string& item, const std::string& ym, const std::string& flagA,
                                 const std::string& lot, const std::string& flagB);
  // The FIFO costing of an item of kind "3" (lot empty) or of one lot of an
  // item of kind "4" in the element-detail path, inside the item's
  // transaction: "Y" is costed; "E" is reported (the item, lot, issue and
  // quantity not covered) and what the FIFO costing wrote stays, as the
  // item-level path keeps it; any other answer raises, naming the item,
  // the lot, the FIFO step and the log's error, so that the path rolls the
  // item back whole.
  void RunFifoDetailItem(const std::string& item, const std::string& lot);
  // RunFifoDetailItem for every lot ME002 of item in INVME
  // (qryOnBatchEnter5, as CostWithElementDetail sets it), in lot order;
  // "NO DATAS!!" traced for an item without lots.
  void RunFifoItemLots(const std::string& item);
  // The routines the passes hand an item to, inside the item's transaction
  // (detail/ElementDetailRoutines.cpp): true when the item's work succeeded;
  // a failure raises, naming the item, the step, the statement and the
  // database's error.
  virtual bool RunElementAvgCost(const std::string& item);  // kind "2": AvgCostItem
  virtual bool RunLotElementCost(const std::string& item);  // kind "5": LotAvgCostItem, element case
  // The close of item after its costing (every kind but "1"): CloseItemCost's
  // steps on the open transaction.
  virtual bool RunCloseItemCost(const std::string& item, const std::string& kind);
  // ---- End of element-detail path -------------------------------------------

  // ---- Item passes (passes/ItemPasses.cpp, rollup/RollUpBomCost.cpp) -------------
  // The bill-of-materials roll-up between the passes, in a transaction of
  // its own: every counted document's product line gets the summed element
  // amounts of its component lines plus the document's additional cost.
  // False (rolled back, reported) when the transaction failed.
  bool RollUpBomCost();
  // One later month of the month loop (CurrentPeriod): the FIFO pass, the
  // roll-up of the month and the FIFO pass of the month's products. False
  // when one of them failed (reported, run-ok cleared).
  bool FifoMonthPass();
  // The FIFO costing of the current row of qryMain for CurrentPeriod: kind
  // "3" the whole item, "4" the row's lot. Counts itself in the commit or
  // rollback count. An item (or lot) whose FIFO costing was refused or
  // failed counts a rollback, is reported with the item, the lot, the FIFO
  // step and the reason, and goes into ItemsNotCosted; the pass goes on.
  virtual void FifoItem(const std::string& kind);
  // The FIFO item of qryMain's current row for both editions' FifoItem: its
  // MB001, for kind "4" its lot ME002, and where names them for a report
  // ("<module> FIFO item 'X', lot 'L', period P"). Without a current row:
  // false, reported, RunOk cleared.
  bool CurrentFifoItem(const std::string& kind, const char* module, std::string& item, std::string& lot,
                       std::string& where);
  // The element unit costs of a FIFO item of kind "4" from its layer sums of
  // the period, run on sums (the layer sums statement, :LF001 and :LF002;
  // the current qryMain item's units, converted as conversionSwitch says),
  // and those a FIFO answer carries (elements 2..5,
  // null or missing read as 0): the month row's costs of both editions.
  CostElements FifoLayerUnitCosts(TKvADOQuery& sums, const std::string& item, const std::string& period,
                                  const std::string& conversionSwitch);
  static CostElements FifoAnswerCosts(const Variant& answer);
  // A query owned by dm on its connection, named, BCD fields and cached
  // updates off: the data module's components of both editions.
  static TKvADOQuery* NewOwnedQuery(TdmBatch& dm, const char* name);
  // The text as an integer; 0 when it is no whole number.
  static int IntegerOrZero(std::string_view text);
  // The lot-level average of item for PeriodYM, handed the run's range
  // mode, decimals, conversion switch, ##PNYJQ_TempA name, the latest ledger
  // month + "31" and the lot-level query object; true when it committed.
  // A failed item is rolled back, reported (item, lot, statement, the
  // database's error) and put into ItemsNotCosted; the pass goes on.
  virtual bool RunLotAvgCostItem(const std::string& item);
  // The six statements of the line-by-line path (TPerLineCosting):
  // qryTemp the item's ledger lines, qryOther the INVLA line update,
  // qryBatch1/2 the INVTB line and INVTA total, qryBatch3/4 the INVTM line
  // and INVTL total, each with its value array sized and "$$" replaced.
  void SetPerLineStatements();
  // ---- End of item passes -------------------------------------------------

  // ---- Preparation (prepare/dmMCOST7Prepare.cpp) ----------------------------------
  // The clock of the temporary-table names: local time as an OLE date.
  // Null means the system clock; a test sets a fixed one to make two runs
  // meet in one millisecond.
  double (*TempNameClock)() = nullptr;
  // The time of day now, for the names of the temporary tables.
  double TempNameNow() const;
  // Creates one temporary table of the run: name := head + the suffix of
  // now in the given pattern, the create query closed, its text replaced by
  // the CREATE TABLE of name and columns, and run. A failing create is
  // reported as failureText followed by the database's error; the answer
  // is then no.
  bool CreateRunTable(TKvADOQuery& create, const std::string& head, const char* columns, const char* suffixPattern,
                      const std::string& failureText, std::string& name);
  // Sets the first-pass item list of the costing method and the dialect in
  // qryMain with its year-month values bound; no list for a method or
  // dialect without one. Raises std::invalid_argument for an item
  // selection BuildConditionWhere refuses.
  void SetFirstPassItemList();

  // ---- End of preparation -------------------------------------------------

  // ---- FIFO item (fifo/FifoItem.cpp) --------------------------------------------
  // The FIFO month-end costing FifoItem hands an item (or lot) to; null
  // means FifoMonthEndCost. Arguments as FifoMonthEndCost's (fifo/FifoCostCall.h).
  using FifoCostRoutine = void (*)(TdmMCOST7&, const std::string&, const std::string&, const std::string&,
                                   const std::string&, const std::string&, const std::string&, const std::string&,
                                   const std::string&, const std::string&, TQueryAssemble&, const std::string&,
                                   const std::string&, const std::string&, const std::string&, const std::string&,
                                   Variant&);
  FifoCostRoutine FifoCost = nullptr;
  // The FIFO item's statements and receipt-document fallback
  // (costing/fifo/FifoItemQueries.h): created on first use, kept as long as
  // the data module.
  TFifoItemQueries& FifoItemQueries();
  // ---- End of FIFO item -----------------------------------------------------

  // ---- FIFO month-end costing (fifo/) ------------------------
  // The month's issue lists of FifoMonthEndCost (costing/fifo/FifoIssueLists.h):
  // created on first use, kept as long as the data module.
  TFifoIssueLists& FifoIssueLists();
  // The statements on the run's element split table TmpFaName
  // (costing/fifo/FifoSplitStatements.h): created on first use, kept as long
  // as the data module, prepared again when the table's name changes.
  TFifoSplitStatements& FifoSplitStatements();
  // The fixed statements of the element-form transfer lines
  // (costing/fifo/FifoTransferQueries.h): created on first use, kept as long
  // as the data module.
  TFifoTransferQueries& FifoTransferQueries();

 private:
  std::unique_ptr<TFifoItemQueries> fifoItemQueries_;
  std::unique_ptr<TFifoIssueLists> fifoIssueLists_;
  std::unique_ptr<TFifoSplitStatements> fifoSplitStatements_;
  std::unique_ptr<TFifoTransferQueries> fifoTransferQueries_;

 public:
  // ---- End of FIFO month-end costing ----------------------------------------

  // ---- Item-level weighted average (average/) ---------------------------------
  // Writes the current period's INVLB row of the current qryMain item from
  // four element unit costs (indexes 0..3): updated when the row exists,
  // inserted when the item has ledger lines in the month, else nothing.
  // The edition 7 module writes its own form of the row.
  virtual void WriteItemMonthCost(const Variant& costs);
  // The weighted average's statements, created on first use and kept as
  // long as the data module (set again only when the run kind changes).
  TWeightedAverage& WeightedAverage();
  // ---- End of item-level weighted average ---------------------------------

  // ---- Standard cost, record mode (standard/) ------------------------------
  // The ledger update's texts, created on first use and kept as long as the
  // data module (built again only when the run kind changes).
  TStandardCost& StandardCost();
  // ---- End of standard cost ------------------------------------------------

  // ---- Line-by-line item (perline/) ------------------------------------------
  // What the line-by-line pass carries from row to row (the last item walked,
  // the document types), created on first use and kept as long as the data
  // module.
  TPerLineCosting& PerLine();
  // ---- End of line-by-line item --------------------------------------------

 private:
  // Reports once per run that a costing routine of later work is missing,
  // and clears RunOk so that nothing is written back as costed.
  void ReportNotBuilt(const char* routine);
  std::string notBuiltReported_;  // the routines reported in this run, ";" separated
  // The trace file of this run, open from its first line; its lines are
  // written in batches (common/AlertLog.h), the last ones at the end of the
  // run.
  std::unique_ptr<TAlertLogWriter> trace_;
  // AddError and the alert log MCOST7LOGERROR: the trace cannot be written.
  void ReportTraceFailure();
  bool inRun_ = false;  // inside RunBatch: the trace is buffered
  std::string traceName_;
  // The routine objects of the accessors above, null until first used; they
  // live as long as the data module (the queries they set are its
  // components).
  std::unique_ptr<TWeightedAverage> weightedAverage_;
  std::unique_ptr<TStandardCost> standardCost_;
  std::unique_ptr<TPerLineCosting> perLine_;

  // Reads the parameters and settings; raises on a missing element.
  void ReadParameters();
  // The form of the costing year-month; false with the problem reported.
  bool CheckPeriodForm();
  // The forms of the range mode and the costing method; false with the
  // problem reported.
  bool CheckParameterForms();
  // The local currency's decimals on qryOther; false with the problem reported.
  bool ReadDecimals();
  // The closed-period check against SYS011; false with the problem reported.
  bool CheckClosedPeriod();
  // The latest ledger month, empty when it cannot be read.
  void ReadLatestLedgerMonth();
  // Frees both query objects and the queries they hold.
  void FreeQueryObjects() noexcept;
  // Reports and logs a problem of a step that must not raise.
  void LogQuietly(const std::string& text) noexcept;

  // ---- End write-back (writeback/, TWriteBackCall of WriteBackCall.h) ------
 public:
  // Completes the lot stock INVML of one item and warehouse: key is an array
  // of item, warehouse and costing year-month. Lot rows that are missing are
  // added with their ending stock; existing rows are never changed. A failing
  // statement is reported (AddError, naming item and warehouse) and ends
  // this call only.
  void AddMissingLotStock(const Variant& key);
  // The second half of AddMissingLotStock on lot rows read already (the one
  // pass over the month of the write-back): each missing INVML row added;
  // failures reported as there, with `where` naming item and warehouse.
  void CompleteLotStock(const std::vector<TLotStockRow>& lots, const std::string& where);
  void ReportLotStockFailure(const char* failure, const std::string& where, const std::exception& e);
  // qty + addend converted from fromUnit to toUnit of the item (see
  // costing/writeback/UnitConversion.h), on qrySJ with the data module's
  // owner prefix. A failing MA024 read passes on; a failing ratio read is
  // written to the alert log "TallyS" and converts with what was read.
  double GetUnitConvRate(const std::string& item, double qty, double addend, const std::string& fromUnit,
                         const std::string& toUnit);
  // The unit conversion on qrySJ behind GetUnitConvRate and the cache it
  // keeps while a write-back runs; created on first use.
  TUnitConvOnSJ& UnitConv();

 private:
  std::unique_ptr<TUnitConvOnSJ> unitConv_;
  // The close of the element-detail path's items, set on the run's query
  // bank on first use and freed with it.
  std::unique_ptr<TCloseItemCall> closeItem_;
  // ---- End of end write-back ------------------------------------------------
};

}  // namespace mcost::inline costing
