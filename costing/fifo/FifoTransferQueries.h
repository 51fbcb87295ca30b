#pragma once
// TFifoTransferQueries: the fixed statements of the element-form transfer
// lines of the FIFO month-end costing (TFifoCostCall::TransferCost) that
// are not places of the query bank: the month's last cost-taking issue, the
// latest receipt behind the item's layers, the fill of the transfer-line
// table (each in a whole-item and a lot form), the read of the transfer
// lines' document lines and the update of one document line. Texts in
// FifoStatements.cpp.
//
// The data module owns one, created on first use (FifoTransferQueries())
// and kept as long as the data module. Its queries are components of the
// data module (qryFifoTrans..., on dbBatch), created when first asked for
// and prepared once with their text, the run's transfer-line table and the
// dialect's owner rule; the texts are set again only when the dialect, the
// database name or the transfer-line table changes. A call only binds
// values.
//
// Failures: what the owner rule or the prepare raises passes on; every
// text is then set again on the next call.
#include <string>

#include "platform/KvADOQuery.h"

namespace mcost::inline costing {

class TdmMCOST7;

class TFifoTransferQueries {
 public:
  explicit TFifoTransferQueries(TdmMCOST7& dm) : dm_(dm) {}
  TFifoTransferQueries(const TFifoTransferQueries&) = delete;
  TFifoTransferQueries& operator=(const TFifoTransferQueries&) = delete;

  // Each answers the query closed, its text and owner prefix set for the
  // run's transfer-line table transferTable. The lot forms bind :xLot too.

  // The month's last cost-taking issue (binds :xItem, :xYMLike).
  TKvADOQuery& LastIssue(bool lot, const std::string& transferTable);
  // The latest receipt behind the layers up to the month (binds :xItem, :xYM).
  TKvADOQuery& LatestReceipt(bool lot, const std::string& transferTable);
  // The month's transfer lines into the table (binds :xYM, :xItem, :xYM00,
  // :xNext00).
  TKvADOQuery& Fill(bool lot, const std::string& transferTable);
  // The table's lines with their cost and document line (no parameter).
  TKvADOQuery& DocLines(const std::string& transferTable);
  // One document line's TB010 and TB011 (binds :xTB010, :xTB011, :xTB001,
  // :xTB002, :xTB003).
  TKvADOQuery& DocLineUpdate(const std::string& transferTable);

 private:
  enum Slot { kLastIssue, kLastIssueLot, kReceipt, kReceiptLot, kFill, kFillLot, kDocLines, kDocLineUpdate, kCount };
  TKvADOQuery& Ready(Slot slot, const std::string& transferTable);

  TdmMCOST7& dm_;
  TKvADOQuery* queries_[kCount] = {};  // owned by the data module
  std::string preparedFor_;            // dialect|database name|table of the texts set
};

}  // namespace mcost::inline costing
