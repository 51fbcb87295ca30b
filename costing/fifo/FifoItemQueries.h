#pragma once
// TFifoItemQueries: the statements of the FIFO item (TdmMCOST7::FifoItem)
// that it reuses over the items of a run, and the receipt-document
// fallback of its month row.
//
// The data module owns one, created on first use (FifoItemQueries()) and
// kept as long as the data module. Its two queries are components of the
// data module (named qryFifoLayerSums and qryFifoShortageRow, on dbBatch,
// the owner rule applied), created and set when first asked for and set
// again only when the database name changes; nothing else runs before a
// caller opens them. The texts are in FifoStatements.cpp.
//
// Failures: what setting a query's text raises (the owner rule refusing
// the database name) passes on; the fallback raises std::runtime_error with
// the step's text (see ReceiptDocumentCosts).
#include <string>

#include "costing/CostElements.h"
#include "platform/KvADOQuery.h"

namespace mcost::inline costing {

class TdmMCOST7;

class TFifoItemQueries {
 public:
  explicit TFifoItemQueries(TdmMCOST7& dm) : dm_(dm) {}
  TFifoItemQueries(const TFifoItemQueries&) = delete;
  TFifoItemQueries& operator=(const TFifoItemQueries&) = delete;

  // The item's remaining layers of a month over all lots (kFifoLayerSumsSql)
  // as the last caller left it (closed when just set), its parameters
  // :LF001 and :LF002 to bind.
  TKvADOQuery& LayerSums();
  // The month's shortage row of an item (and lot) (kFifoShortageRowSql), the
  // same way, its parameters :LG001, :LG002 and :LG011 to bind.
  TKvADOQuery& ShortageRow();

  // The element unit costs of the receipt documents behind the current
  // period's write-offs and layers of item, on the data module's
  // qryTempTable, through a local table "#TempAFIFO" + time made for the
  // call and dropped after it; all 0 without such documents or quantity.
  // A failing step raises std::runtime_error with the step's text and the
  // database's error, after the table is dropped.
  CostElements ReceiptDocumentCosts(const std::string& item);

 private:
  TdmMCOST7& dm_;
  TKvADOQuery* layerSums_ = nullptr;  // owned by the data module
  TKvADOQuery* shortage_ = nullptr;   // owned by the data module
  std::string preparedFor_;           // database name of the texts set

  // Sets both texts unless they are set for the data module's database name.
  void Prepare();
};

}  // namespace mcost::inline costing
