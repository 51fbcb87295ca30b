// "Last2" of the end write-back: the ending stock cost of every item and
// warehouse into INVMC (inserted or updated), the missing lot rows of INVML
// (AddMissingLotStock), and each item's totals over its costed warehouses
// into INVMB. The items not costed keep their rows as they were.
#include <stdexcept>
#include <string>

#include "common/NumberRoutines.h"
#include "common/TextRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/writeback/WriteBackCall.h"
#include "costing/writeback/WriteBackStatements.h"
#include "ui/StatusForm.h"

namespace mcost::inline costing {

namespace {

std::string Number(double value) { return Variant(value).AsString(); }

}  // namespace

void TWriteBackCall::WriteBackStock() {
  step_ = "Last2";
  row_.clear();
  action_ = "selecting the ending stock by item and warehouse";
  const std::string period(TrimText(dm_.PeriodYM.AsString()));
  const std::string sql = WriteBackStockSql(dm_.ItemSelection);
  dm_.SetQuerySQL(*dm_.qryMain, sql);
  dm_.ApplyOwnerPrefix("qryMain");
  dm_.SetStatement(*dm_.qryOther, kWriteBackCountINVMC, dm_.OtherValues);
  dm_.ApplyOwnerPrefix("qryOther");
  dm_.SetStatement(*dm_.qryTemp, kWriteBackUpdateINVMB, dm_.TempValues);
  dm_.ApplyOwnerPrefix("qryTemp");
  if (!dm_.OpenQueryWithParams(*dm_.qryMain, Variant::ArrayOf({Variant(period), Variant(period + "01")}))) {
    throw std::runtime_error("the stock selection could not be run");
  }
  dm_.qryMain->First();
  if (dm_.StatusForm != nullptr)
    dm_.StatusForm->StartProgress("B", dm_.QueueID + "Last2", dm_.qryMain->RecordCount(), 0);
  const bool tracing = dm_.RunLog.Enabled();

  TKvADOField& itemField = dm_.qryMain->FieldByName("LC001");
  TKvADOField& warehouseField = dm_.qryMain->FieldByName("LC003");
  TKvADOField& costedField = dm_.qryMain->FieldByName("MC004");
  TKvADOField& amountField = dm_.qryMain->FieldByName("AMT");
  TKvADOField& qtyField = dm_.qryMain->FieldByName("QTY");
  TKvADOField& packField = dm_.qryMain->FieldByName("PACKQTY");
  double itemCost = 0, itemQty = 0, itemPack = 0;
  while (!dm_.qryMain->Eof()) {
    const std::string item = itemField.AsString();
    const std::string warehouse = warehouseField.AsString();
    const bool costed = !costedField.IsNull() && TrimText(costedField.AsString()) == "1";
    row_ = "item " + item + " warehouse " + warehouse;
    double amount = 0, qty = 0, pack = 0;
    while (!dm_.qryMain->Eof() && itemField.AsString() == item && warehouseField.AsString() == warehouse) {
      if (dm_.StatusForm != nullptr) dm_.StatusForm->StepProgress();
      amount = RoundTo(8, amount + NumberOrZero(amountField));
      qty = RoundTo(6, qty + NumberOrZero(qtyField));
      pack = RoundTo(6, pack + NumberOrZero(packField));
      dm_.qryMain->Next();
    }
    // An item whose FIFO or lot-level costing failed was rolled back: its
    // stock rows stay as they were (reported with the item's failure).
    if (!dm_.ItemsNotCosted.empty() && dm_.ItemsNotCosted.contains(std::string(TrimText(item)))) {
      if (tracing) dm_.WriteTrace("item " + item + " not costed: INVMC, INVML and INVMB not written");
      continue;
    }
    // The lot stock once per item and warehouse: it reads the stock of both
    // parts of the union itself, so a second call would find nothing to add.
    dm_.AddMissingLotStock(Variant::ArrayOf({Variant(item), Variant(warehouse), Variant(period)}));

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
    if (dm_.qryMain->Eof() || itemField.AsString() != item) {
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
  dm_.qryMain->Close();
}

}  // namespace mcost::inline costing
