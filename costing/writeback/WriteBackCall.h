#pragma once
// TWriteBackCall: one end write-back of the costing (TdmMCOST7::
// WriteBackDocsAndStock) and what its steps share: what it is doing, for the
// failure report.
//
// Run carries the ledger's costs into the posted transfer and issue
// documents ("Last1", not for the line-by-line method) and the ending stock
// cost into the stock tables ("Last2"), all in one transaction of its own.
// The items whose FIFO or lot-level costing failed (ItemsNotCosted) keep
// their stock rows as they were. While Last1 writes, Last2's stock is read
// on a reading session of its own where it can be (TStockReadAhead), and
// Last1's two statements are read in the same way, in parts side by side
// (TDocumentLinesReadAhead). The
// steps are in files of their own:
//   WriteBackDocsAndStock.cpp  Run: the transaction, the report
//   WriteBackDocuments.cpp     "Last1" (its writes: DocumentLineWrites.h)
//   WriteBackStock.cpp         "Last2" (with AddMissingLotStock.cpp)
// The statements are in WriteBackStatements.*.
//
// Failures: nothing is written while RunOk is clear. A failing step rolls
// the whole write-back back, clears RunOk and is reported (AddError and the
// run log) with the step, the row (document or item and warehouse), the
// statement and the database's error; nothing raises out of Run.
#include <memory>
#include <string>

#include "costing/writeback/DocumentLinesReadAhead.h"
#include "costing/writeback/StockReadAhead.h"
#include "platform/KvADOQuery.h"

namespace mcost::inline costing {

class TdmMCOST7;
class TDocumentLineWrites;

class TWriteBackCall {
 public:
  explicit TWriteBackCall(TdmMCOST7& dm) : dm_(dm) {}
  TWriteBackCall(const TWriteBackCall&) = delete;
  TWriteBackCall& operator=(const TWriteBackCall&) = delete;

  void Run();

  // A field's number, 0 for null.
  static double NumberOrZero(TKvADOField& field) { return field.IsNull() ? 0.0 : field.AsFloat(); }

 private:
  // The two steps, inside the transaction; failures pass on.
  void WriteBackDocuments();  // "Last1": document lines and totals
  void WriteBackStock();      // "Last2": INVMC, INVML and the INVMB totals
  // Last1's walk of the lines of one statement or part; failures pass on.
  void WalkDocumentLines(TKvADOQuery& rows, TDocumentLineWrites& writes, bool tracing);
  // Starts Last2's stock read beside Last1 when it gives the same (see
  // TStockReadAhead), before the write-back's transaction starts.
  void StartStockReadAhead(const std::string& period);
  // Starts Last1's reads of the document lines (TDocumentLinesReadAhead),
  // before the write-back's transaction starts.
  void StartDocumentLinesReadAhead();
  // Last2's stock: the one read ahead, else read on the data module's session.
  std::unique_ptr<TStockMonthScan> StockOfMonth(const std::string& period);

  TdmMCOST7& dm_;
  // What the write-back is doing: the step, the row and the statement.
  const char* step_ = "";
  std::string row_;
  const char* action_ = "";
  std::unique_ptr<TStockReadAhead> readAhead_;
  std::unique_ptr<TDocumentLinesReadAhead> linesReadAhead_;
};

}  // namespace mcost::inline costing
