#pragma once
// The close of one item's month in the element-detail costing path, right
// after the item has been costed: for a FIFO item (kind "3", "4") the
// month's element unit costs in INVLJ from the receipts behind its FIFO
// flow; the item's month cost row in INVLB from INVLJ (every kind but "1"
// and "5"); its ending stock: cost per warehouse in INVMC, the lot rows of a
// warehouse new to the item in INVML and the item's totals in INVMB (every
// kind but "1").
//
// TCloseItemCall is held for a run: the bank's statements (62 to 65, 70 to
// 73 of the close's bank part) and the ending stock's own statements, which
// it sets on dbBatch on first use and keeps, are bound anew per item. Its
// steps are in files of their own:
//   CloseItemCost.cpp          Close, CloseItemCost, the failure reports
//   FifoEndElementCost.cpp     FifoEndElementCost
//   WriteItemElementCost.cpp   WriteItemElementCost
//   WriteEndingStock.cpp       WriteEndingStock and its statements
//
// Transactions: Close runs the steps on the connection as it stands, inside
// whatever transaction the caller holds (a TransactionScope of its own
// around the item's costing and its close): on a false answer the caller
// rolls that transaction back. CloseItemCost runs Close in a transaction of
// its own, committed only when every step succeeded.
//
// Failures: each step catches every error of its own work, answers false
// and reports it (item, step, warehouse where there is one, the statement
// and the database's error); the later steps still run. A report goes into
// the failures list given, or, without one, to the data module's result
// texts (AddError) and run log. A failure to open the ending-stock select
// also writes "执行失败：" and the error to the daily alert log "MCOST7".
#include <memory>
#include <string>
#include <vector>

#include "platform/KvADOQuery.h"

namespace mcost::inline costing {

class TdmMCOST7;
class TQueryAssemble;

class TCloseItemCall {
 public:
  // Runs nothing. bank must have been prepared (PrepareQueries) with the
  // run's element tables A and B.
  TCloseItemCall(TdmMCOST7& dm, TQueryAssemble& bank);
  ~TCloseItemCall();
  TCloseItemCall(const TCloseItemCall&) = delete;
  TCloseItemCall& operator=(const TCloseItemCall&) = delete;

  // The steps of kind for item and ym ("YYYYMM") on the open connection; no
  // transaction is started, committed or rolled back. unitCostDecimals is
  // MF005 as text (a whole number); amountDecimals is not used by the
  // close. True when every step it ran succeeded.
  bool Close(const std::string& item, const std::string& ym, const std::string& amountDecimals,
             const std::string& unitCostDecimals, const std::string& kind,
             std::vector<std::string>* failures = nullptr);

  // Close in a transaction of its own: committed when Close answered true,
  // else rolled back (a failed rollback is reported as a failure too).
  // Neither is counted in the run's commit and rollback counts. A failure to
  // start or to commit the transaction raises (after the commit's work is
  // rolled back).
  bool CloseItemCost(const std::string& item, const std::string& ym, const std::string& amountDecimals,
                     const std::string& unitCostDecimals, const std::string& kind,
                     std::vector<std::string>* failures = nullptr);

 private:
  // ---- The steps: each answers false after a reported failure -------------
  bool FifoEndElementCost();    // FifoEndElementCost.cpp
  bool WriteItemElementCost();  // WriteItemElementCost.cpp
  bool WriteEndingStock();      // WriteEndingStock.cpp

  // ---- CloseItemCost.cpp ------------------------------------------------------
  // Reports the failure of step: "CloseItemCost: item "<item>", <step>
  // [, warehouse <w>], <what is done>: <error>".
  void Report(const char* step, const std::string& error);
  // Bank query n, closed, with :xItem and :xYM bound where it has them.
  TKvADOQuery& BankQuery(int n);

  // ---- WriteEndingStock.cpp ---------------------------------------------------
  // Sets the ending stock's own statements on first use.
  void PrepareStockStatements();
  void PutLotStock(const std::string& warehouse);

  TdmMCOST7& dm_;
  TQueryAssemble& bank_;

  // ---- The call being closed --------------------------------------------------
  std::string item_;
  std::string ym_;
  std::string unitCostDecimals_;
  std::vector<std::string>* failures_ = nullptr;
  // What the current step is doing, and the warehouse it is at: for the
  // failure report.
  const char* action_ = "";
  std::string warehouse_;

  // ---- The ending stock's own statements: working queries on dm.dbBatch,
  // the owner prefix applied as for a statement text set at run time
  // (ReplaceOwnerInText), null until first used -------------------------------
  std::unique_ptr<TKvADOQuery> insertStock_;  // a new INVMC row
  std::unique_ptr<TKvADOQuery> updateStock_;  // the INVMC cost MC008
  std::unique_ptr<TKvADOQuery> deleteLots_;   // the INVML rows of the item and warehouse
  std::unique_ptr<TKvADOQuery> lotStock_;     // the lot stock of the item and warehouse
  std::unique_ptr<TKvADOQuery> insertLot_;    // an INVML row
  std::unique_ptr<TKvADOQuery> itemTotals_;   // the INVMB totals
};

// The close of one item in a transaction of its own, with the arguments the
// element-detail path hands it: as TCloseItemCall::CloseItemCost on a call
// made for this item only (its own statements are set for the one call; a
// path that closes many items holds one TCloseItemCall for the run). Every
// failure goes to the data module's result texts and run log.
bool CloseItemCost(TdmMCOST7& dm, const std::string& item, const std::string& ym, const std::string& amountDecimals,
                   const std::string& unitCostDecimals, const std::string& kind, TQueryAssemble& bank);

}  // namespace mcost::inline costing
