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
//   dmMCOST7Prepare.cpp        the preparation (item list, statements,
//                              temporary tables, query objects)
//   ItemPasses.cpp             the item passes and the month loop
//   RollUpBomCost.cpp          the bill-of-materials roll-up
//   WeightedAverageItem.cpp    the item-level weighted average
//   FifoItem.cpp               the FIFO item and its month row
//   FifoMonthEndCost.cpp       the FIFO month-end costing (with
//                              FifoWriteOffIssue.cpp, FifoTransferLines.cpp)
//   LotAvgCostItem.cpp         the lot-level costing of one item
//   StandardCostRecord.cpp     the standard cost, record mode
//   CostPerLineItem.cpp,
//   PerLineStatements.cpp      the line-by-line costing
//   WriteBackDocsAndStock.cpp  the end write-back and the unit conversion
//   CostingRoutinesPending.cpp the element-detail path, not built yet
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "costing/UnitConversion.h"
#include "common/AlertLog.h"
#include "framework/TdmBatch.h"
#include "platform/KvADOQuery.h"
#include "platform/Variant.h"

class TQueryAssemble;
class TQueryPNYJQ;

// The data module class for dmBatchClass.
TdmBatch* NewMCOST7(TComponent* owner);

class TdmMCOST7 : public TdmBatch {
 public:
  // Creates the costing's components below as owned, named queries on
  // dbBatch, without SQL, BCD fields and cached updates off.
  explicit TdmMCOST7(TComponent* owner = nullptr);
  ~TdmMCOST7() override;

  // ---- Components (the statements are set by the steps and routines) ----
  TKvADOQuery* const qryBatch1;        // record mode INVLB insert; after-run INVMC insert; INVTB line update
  TKvADOQuery* const qryBatch2;        // record mode INVLB update; after-run INVMC update; INVTA total
  TKvADOQuery* const qryBatch3;        // INVTM line update
  TKvADOQuery* const qryBatch4;        // INVTL total
  TKvADOQuery* const qryBatch5;        // element-detail roll-ups
  TKvADOQuery* const qryTempTable;     // scratch table of the FIFO fallback
  TKvADOQuery* const qryINSERTINVML;   // stock select of INVLE and INVLA completing INVML
  TKvADOQuery* const qryINSINVML;      // INVML insert
  TKvADOQuery* const qrySELINVML;      // INVML count
  TKvADOQuery* const qryOnBatchEnter5; // the lots of an item
  TKvADOQuery* const LogEvent;         // runs no statement
  TKvADOQuery* const qryCRTTable;      // creation of the FIFO receipt-queue table
  TKvADOQuery* const qryCRTIndex;      // creation of the two indexes
  TKvADOQuery* const qryCRTTable2;     // creation of the other temporary tables
  TKvADOQuery* const qryINVTB;         // document line select of the end write-back
  TKvADOQuery* const qryINVTM;         // document line select of the end write-back
  TKvADOQuery* const qrySJ;            // unit-conversion variant read of the end write-back
  TKvADOQuery* const QryINVMB;         // the item's standard element costs
  TKvADOQuery* const QryINVLB2;        // the item's last earlier month with a cost

  // ---- Batch parameters (element [3] of the run parameter array) ---------
  Variant PeriodYM;       // [1]: the costing year-month "YYYYMM", trimmed text
  Variant RangeMode;      // [2] sub-index 0: "1" that month only, "2" up to the latest ledger month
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
  Variant TempValues;            // qryTemp
  Variant OtherValues;           // qryOther
  Variant Batch1Values;          // qryBatch1
  Variant Batch2Values;          // qryBatch2
  Variant Batch3Values;          // qryBatch3
  Variant Batch4Values;          // qryBatch4
  Variant Batch5Values;          // qryBatch5
  Variant InsertINVMLValues;     // qryINSERTINVML
  Variant InsINVMLValues;        // qryINSINVML
  Variant SelINVMLValues;        // qrySELINVML
  Variant OnBatchEnter5Values;   // qryOnBatchEnter5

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

  // Appends one line to the costing's debug trace while the log is on: the
  // alert log "MCOST7" + RunStamp, period kind "D". A failing write is
  // reported through AddError and never stops the costing.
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
  void CostWithElementDetail();  // method "2" with SYS162 "Y"
  void WeightedAverageItem();    // method "2": one item of the unit transaction
  void CostPerLineItem();        // method "3": one item of the unit transaction
  void WriteBackDocsAndStock();  // the end write-back of documents and stock

  // ---- Item passes (ItemPasses.cpp, RollUpBomCost.cpp) --------------------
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
  // The lot-level average of item for PeriodYM, handed the run's range
  // mode, decimals, conversion switch, ##PNYJQ_TempA name, the latest ledger
  // month + "31" and the lot-level query object; true when it committed.
  // A failed item is rolled back, reported (item, lot, statement, the
  // database's error) and put into ItemsNotCosted; the pass goes on.
  virtual bool RunLotAvgCostItem(const std::string& item);
  // The six statements of the line-by-line path (PerLineStatements.cpp):
  // qryTemp the item's ledger lines, qryOther the INVLA line update,
  // qryBatch1/2 the INVTB line and INVTA total, qryBatch3/4 the INVTM line
  // and INVTL total, each with its value array sized and "$$" replaced.
  void SetPerLineStatements();
  // ---- End of item passes -------------------------------------------------

  // ---- Preparation (dmMCOST7Prepare.cpp) ----------------------------------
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
  bool CreateRunTable(TKvADOQuery& create, const std::string& head, const char* columns,
                      const char* suffixPattern, const std::string& failureText, std::string& name);
  // Sets the first-pass item list of the costing method and the dialect in
  // qryMain with its year-month values bound; no list for a method or
  // dialect without one. Raises std::invalid_argument for an item
  // selection BuildConditionWhere refuses.
  void SetFirstPassItemList();

  // ---- End of preparation -------------------------------------------------

  // ---- FIFO item (FifoItem.cpp) --------------------------------------------
  // The FIFO month-end costing FifoItem hands an item (or lot) to; null
  // means FifoMonthEndCost. Arguments as FifoMonthEndCost's (FifoCostCall.h).
  using FifoCostRoutine = void (*)(TdmMCOST7&, const std::string&, const std::string&, const std::string&,
                                   const std::string&, const std::string&, const std::string&,
                                   const std::string&, const std::string&, const std::string&, TQueryAssemble&,
                                   const std::string&, const std::string&, const std::string&,
                                   const std::string&, const std::string&, Variant&);
  FifoCostRoutine FifoCost = nullptr;
  // FifoItem's own statements, created and set on first use and set again
  // only when the database name changes: the layer sums of an item's month
  // and the month's shortage row of an item (or lot).
  struct FifoItemQueries {
    TKvADOQuery* layerSums = nullptr;
    TKvADOQuery* shortage = nullptr;
    std::string preparedFor;  // database name of the texts set
  };
  FifoItemQueries FifoQueries;
  void PrepareFifoItemQueries();
  // The element unit costs of the receipt documents behind the current
  // period's write-offs and layers of item, in a local table
  // "#TempAFIFO" + time made for the call and dropped after it; all 0
  // without such documents or quantity. Raises with the step's text.
  std::array<double, 4> FifoReceiptDocumentCosts(const std::string& item);
  // ---- End of FIFO item -----------------------------------------------------

  // ---- FIFO month-end costing (FifoMonthEndCost.cpp) ------------------------
  // The month's issue list of FifoMonthEndCost in its two forms (whole item,
  // one lot): created on first use, owned by the data module, and its text
  // set again only when the dialect or the database name changes.
  struct FifoIssueListQueries {
    TKvADOQuery* wholeItem = nullptr;
    TKvADOQuery* lot = nullptr;
    std::string preparedFor;  // dialect|database name of the texts set
  };
  FifoIssueListQueries FifoIssueLists;
  // The issue list of the form, closed, with its text and owner prefix set.
  TKvADOQuery& FifoIssueList(bool lot);
  // ---- End of FIFO month-end costing ----------------------------------------

  // ---- Item-level weighted average (WeightedAverageItem.cpp) --------------
  // Writes the current period's INVLB row of the current qryMain item from
  // four element unit costs (indexes 0..3): updated when the row exists,
  // inserted when the item has ledger lines in the month, else nothing.
  void WriteItemMonthCost(const Variant& costs);
  // The statements of both routines, created and set on first use and set
  // again only when the dialect, range mode or database name changes.
  struct WavgQueries {
    TKvADOQuery* receipts = nullptr;
    TKvADOQuery* lastCost = nullptr;
    TKvADOQuery* issues = nullptr;
    TKvADOQuery* issuesConverted = nullptr;
    TKvADOQuery* monthCount = nullptr;
    TKvADOQuery* ledgerCount = nullptr;
    TKvADOQuery* monthRowCount = nullptr;
    TKvADOQuery* monthInsert = nullptr;
    TKvADOQuery* monthUpdate = nullptr;
    std::string preparedFor;  // dialect|range mode|database name of the texts set
  };
  WavgQueries Wavg;
  void PrepareWavgQueries();
  // ---- End of item-level weighted average ---------------------------------

  // ---- Standard cost, record mode (StandardCostRecord.cpp) -----------------
  // The ledger update's two forms (plain, packing-unit quantity) for the
  // dialect, range mode and database name of key, built once per run kind;
  // qryOther takes another text only when a row needs the other form.
  struct StandardCostTexts {
    std::string key;        // dialect|range mode|database name of the texts
    std::string plain;      // SET + WHERE, before the owner prefix
    std::string converted;
    std::string onOther;    // qryOther's text as last set here (prefixed)
    bool onOtherConverted = false;
  };
  StandardCostTexts StdCost;
  // The period value bound to the ledger update's :LA004.
  std::string StandardCostPeriodValue() const;
  // ---- End of standard cost ------------------------------------------------

  // ---- Line-by-line item (CostPerLineItem.cpp) -----------------------------
  // The item list has one row per lot of an item, and the pass runs every
  // row: the row just after a row of the same item that was walked is not
  // walked again (the walk would write the same costs once more). These
  // hold the item and the qryMain row of the last walk.
  std::string PerLineLastItem;
  int PerLineLastRow = 0;
  // The document types (first key column, blanks cut) of the transfer
  // lines INVTB and the issue lines INVTM, read when a pass starts (its
  // first row) on qryPerLineDocTypes: an issue of another type belongs to no
  // line of that table, so its line and total statements would change
  // nothing and are not run.
  TKvADOQuery* qryPerLineDocTypes = nullptr;
  std::vector<std::string> PerLineTransferTypes;
  std::vector<std::string> PerLineIssueTypes;
  bool PerLineTypesRead = false;
  void ReadPerLineDocTypes(const std::string& item);
  // ---- End of line-by-line item --------------------------------------------

 private:
  // Reports once per run that a costing routine of later work is missing,
  // and clears RunOk so that nothing is written back as costed.
  void ReportNotBuilt(const char* routine);
  std::string notBuiltReported_;  // the routines reported in this run, ";" separated
  // The trace file of this run, open from its first line.
  std::unique_ptr<TAlertLogWriter> trace_;
  std::string traceName_;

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

  // ---- End write-back (WriteBackDocsAndStock.cpp) --------------------------
 public:
  // Completes the lot stock INVML of one item and warehouse: key is an array
  // of item, warehouse and costing year-month. Lot rows that are missing are
  // added with their ending stock; existing rows are never changed. A failing
  // statement is reported (AddError, naming item and warehouse) and ends
  // this call only.
  void AddMissingLotStock(const Variant& key);
  // qty + addend converted from fromUnit to toUnit of the item (see
  // costing/UnitConversion.h), on qrySJ with the data module's owner prefix.
  // A failing MA024 read passes on; a failing ratio read is written to the
  // alert log "TallyS" and converts with what was read.
  double GetUnitConvRate(const std::string& item, double qty, double addend, const std::string& fromUnit,
                         const std::string& toUnit);

 private:
  // The two steps of the write-back, inside its transaction; failures pass on.
  void WriteBackDocuments();  // "Last1": document lines and totals
  void WriteBackStock();      // "Last2": INVMC, INVML and the INVMB totals
  // Reads MA024 on qrySJ into unitConvKind_; failures pass on.
  void ReadUnitConvKindOnSJ();
  // The write-back's unit-conversion state: MA024 read once per write-back,
  // the ratio statement set on qrySJ once while the write-back runs.
  bool unitConvCached_ = false;
  bool unitRatiosSet_ = false;
  std::string unitConvKind_;
  // The ratios read while one write-back runs, by item, from-unit and
  // to-unit; no value when the item has no row. The write-back changes no
  // unit or ratio, so each is read once.
  std::unordered_map<std::string, std::optional<UnitRatios>> unitRatiosCache_;
  // What the write-back is doing, for the failure report: the step and the
  // row (document or item and warehouse) and the statement.
  const char* writeBackStep_ = "";
  std::string writeBackRow_;
  const char* writeBackAction_ = "";
  // ---- End of end write-back ------------------------------------------------
};
