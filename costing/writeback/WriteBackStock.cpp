// "Last2" of the end write-back: the ending stock cost of every item and
// warehouse into INVMC (inserted or updated), the missing lot rows of INVML
// (CompleteLotStock), and each item's totals over its costed warehouses
// into INVMB. The items not costed keep their rows as they were. The stock
// and the lot stock are read in one pass per table (TStockMonthScan); when
// the lot stock cannot be read so, it is read per item and warehouse
// (AddMissingLotStock).
#include <cstddef>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/NumberRoutines.h"
#include "common/TextRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/reading/ReadingSession.h"
#include "costing/writeback/StockMonthScan.h"
#include "costing/writeback/StockReadAhead.h"
#include "costing/writeback/WriteBackCall.h"
#include "costing/writeback/WriteBackStatements.h"
#include "ui/StatusForm.h"

namespace mcost::inline costing {

namespace {

std::string Number(double value) { return Variant(value).AsString(); }

}  // namespace

void TWriteBackCall::StartStockReadAhead(const std::string& period) {
  // What the data module's session has not committed would not be read on
  // another one.
  if (!TReadingSession::Committed(dm_)) return;
  auto readAhead = std::make_unique<TStockReadAhead>();
  if (readAhead->Start(dm_, period)) {
    readAhead_ = std::move(readAhead);
    dm_.WriteTrace(
        "Last2: the ending stock is read on a reading session of its own while the document lines are written");
  } else {
    dm_.WriteTrace("Last2: the ending stock is read after the document lines (no reading session: " + readAhead->Why() +
                   ")");
  }
}

std::unique_ptr<TStockMonthScan> TWriteBackCall::StockOfMonth(const std::string& period) {
  action_ = "selecting the ending stock by item and warehouse";
  std::unique_ptr<TStockMonthScan> scan;
  std::string lotsWhy;
  if (readAhead_) {
    scan = readAhead_->Take();
    if (scan) {
      lotsWhy = readAhead_->LotsWhy();
    } else {
      dm_.WriteTrace("Last2: the ending stock could not be read on the reading session (" + readAhead_->Why() +
                     "): read on the costing's session");
    }
    readAhead_.reset();
  }
  if (!scan) {
    scan = std::make_unique<TStockMonthScan>();
    const TStockMonthTexts texts = TStockMonthScan::Texts(dm_);
    scan->ReadStock(*dm_.qryMain, texts, period);
    action_ = "selecting the lot stock of the month";
    try {
      scan->ReadLots(*dm_.qryMain, texts, period);
    } catch (const std::exception& e) {
      lotsWhy = e.what();
    }
  }
  // Read per item and warehouse instead, where each failure is reported
  // with its item and warehouse.
  if (!scan->LotsRead()) {
    dm_.WriteTrace("the lot stock read in one pass failed (" + lotsWhy + "): read per item and warehouse");
  }
  return scan;
}

void TWriteBackCall::WriteBackStock() {
  step_ = "Last2";
  row_.clear();
  const std::string period(TrimText(dm_.PeriodYM.AsString()));
  // The grouped stock statement and the lot stock select per item and
  // warehouse, read in one pass per table and summed in memory.
  const std::unique_ptr<TStockMonthScan> read = StockOfMonth(period);
  const TStockMonthScan& scan = *read;
  dm_.SetStatement(*dm_.qryOther, kWriteBackCountINVMC, dm_.OtherValues);
  dm_.ApplyOwnerPrefix("qryOther");
  dm_.SetStatement(*dm_.qryTemp, kWriteBackUpdateINVMB, dm_.TempValues);
  dm_.ApplyOwnerPrefix("qryTemp");
  if (dm_.StatusForm != nullptr) dm_.StatusForm->StartProgress("B", dm_.QueueID + "Last2", scan.RowCount(), 0);
  const bool tracing = dm_.RunLog.Enabled();

  const std::vector<TStockPair>& pairs = scan.Pairs();
  double itemCost = 0, itemQty = 0, itemPack = 0;
  for (std::size_t index = 0; index < pairs.size(); ++index) {
    const TStockPair& pair = pairs[index];
    const std::string& item = pair.item;
    const std::string& warehouse = pair.warehouse;
    row_ = "item " + item + " warehouse " + warehouse;
    if (dm_.StatusForm != nullptr) {
      for (int r = 0; r < pair.rows; ++r) dm_.StatusForm->StepProgress();
    }
    const double amount = pair.amount, qty = pair.qty, pack = pair.pack;
    const bool costed = pair.costed;
    const bool lastOfItem = index + 1 == pairs.size() || pairs[index + 1].item != item;
    // An item whose FIFO or lot-level costing failed was rolled back: its
    // stock rows stay as they were (reported with the item's failure).
    if (!dm_.ItemsNotCosted.empty() && dm_.ItemsNotCosted.contains(std::string(TrimText(item)))) {
      if (tracing) dm_.WriteTrace("item " + item + " not costed: INVMC, INVML and INVMB not written");
      continue;
    }
    // The lot stock once per item and warehouse.
    if (scan.LotsRead()) {
      dm_.CompleteLotStock(scan.LotsOf(index), LotStockWhere(item, warehouse, period));
    } else {
      dm_.AddMissingLotStock(Variant::ArrayOf({Variant(item), Variant(warehouse), Variant(period)}));
    }

    action_ = "counting the INVMC stock rows";
    if (tracing) {
      dm_.WriteTrace("SELECT count(*) FROM INVMC AS INVMC WHERE MC001='" + item + "' AND MC002='" + warehouse + "' ");
    }
    dm_.OtherValues[0] = item;
    dm_.OtherValues[1] = warehouse;
    if (!dm_.OpenQueryWithParams(*dm_.qryOther, dm_.OtherValues)) {
      throw std::runtime_error("the INVMC count could not be run");
    }
    const bool exists = !dm_.qryOther->Eof() && dm_.qryOther->FieldByName("REC").AsInteger() > 0;
    dm_.qryOther->Close();
    if (!exists) {
      action_ = "inserting the INVMC stock row";
      if (tracing) {
        dm_.WriteTrace("INSERT INTO INVMC (MC001='" + item + "',MC002='" + warehouse + "',MC008='" + Number(amount) +
                       "') ");
      }
      dm_.Batch1Values[0] = item;
      dm_.Batch1Values[1] = warehouse;
      dm_.Batch1Values[2] = amount;
      dm_.Batch1Values[3] = qty;
      dm_.Batch1Values[4] = pack;
      if (!dm_.OpenQueryWithParams(*dm_.qryBatch1, dm_.Batch1Values)) {
        throw std::runtime_error("the INVMC insert could not be run");
      }
    } else {
      action_ = "updating the INVMC stock cost MC008";
      if (tracing) {
        dm_.WriteTrace("update INVMC set MC008='" + Number(amount) + "' where MC001='" + item + "',MC002='" +
                       warehouse + "' ");
      }
      dm_.Batch2Values[0] = amount;
      dm_.Batch2Values[1] = item;
      dm_.Batch2Values[2] = warehouse;
      if (!dm_.OpenQueryWithParams(*dm_.qryBatch2, dm_.Batch2Values)) {
        throw std::runtime_error("the INVMC update could not be run");
      }
    }
    if (costed) {
      itemCost = RoundTo(8, itemCost + amount);
      itemQty = RoundTo(6, itemQty + qty);
      itemPack = RoundTo(6, itemPack + pack);
    }
    if (lastOfItem) {
      row_ = "item " + item;
      action_ = "updating the INVMB totals MB065, MB064, MB089";
      if (tracing) dm_.WriteTrace("update INVMB set MB065='" + Number(itemCost) + "' where MB001='" + item + "'");
      dm_.TempValues[0] = itemCost;
      dm_.TempValues[1] = itemQty;
      dm_.TempValues[2] = itemPack;
      dm_.TempValues[3] = item;
      if (!dm_.OpenQueryWithParams(*dm_.qryTemp, dm_.TempValues)) {
        throw std::runtime_error("the INVMB update could not be run");
      }
      itemCost = itemQty = itemPack = 0;
    }
  }
}

}  // namespace mcost::inline costing
