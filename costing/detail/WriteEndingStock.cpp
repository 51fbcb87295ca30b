// WriteEndingStock: the item's ending stock per warehouse (bank query 65)
// written into its stock rows: a warehouse without an INVMC row gets one
// with the quantity, cost and packing quantity, and its lot rows in INVML
// rebuilt; a warehouse with one gets its cost MC008 only; the totals over
// the costed warehouses go into the item's INVMB row.
//
// The end write-back of the item-level path (writeback/WriteBackStock.cpp)
// does the same job for every item at once, and the two share their
// statement texts: the INVMC insert and update and the INVMB totals of
// writeback/WriteBackStatements.h, the lot stock select and the INVML insert
// of prepare/PrepareStatements.h. Where they differ, they differ on purpose:
//   - the close takes only the warehouses with a CMSMC row (the write-back
//     every warehouse of INVLC and INVLA);
//   - the close deletes and rebuilds the lot rows of a warehouse that gets
//     its first INVMC row, and leaves them alone otherwise; the write-back
//     adds the missing lot rows of every warehouse and never changes one;
//   - the close sets its texts as a statement built at run time is set (the
//     owner prefix only, no audit columns), the write-back through the data
//     module's SetQuerySQL (audit columns added).
#include <exception>
#include <string>

#include "common/AlertLog.h"
#include "common/NumberRoutines.h"
#include "common/TextRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/detail/CloseItemCall.h"
#include "costing/prepare/PrepareStatements.h"
#include "costing/statements/BankPlaces.h"
#include "costing/statements/OwnerPrefix.h"
#include "costing/statements/QueryAssemble.h"
#include "costing/writeback/WriteBackStatements.h"

namespace mcost::inline costing {

namespace {

// The item's lot rows of one warehouse, before they are rebuilt.
constexpr const char* kDeleteLotStock = " DELETE FROM $$INVML WHERE ML001=:ML001 AND ML002=:ML002 ";

double NumberOrZero(TKvADOField& field) { return field.IsNull() ? 0.0 : field.AsFloat(); }

}  // namespace

void TCloseItemCall::PrepareStockStatements() {
  if (itemTotals_) return;
  struct Slot {
    std::unique_ptr<TKvADOQuery>& query;
    const char* text;
  };
  Slot slots[] = {{insertStock_, kWriteBackInsertINVMC}, {updateStock_, kWriteBackUpdateINVMC},
                  {deleteLots_, kDeleteLotStock},        {lotStock_, kPrepareLotStockSelect},
                  {insertLot_, kPrepareInsertINVML},     {itemTotals_, kWriteBackUpdateINVMB}};
  std::string text;
  for (Slot& slot : slots) {
    auto query = std::make_unique<TKvADOQuery>();
    query->SetConnection(dm_.dbBatch);
    ReplaceOwnerInText(slot.text, dm_, text);
    query->SQL().SetText(text);
    query->Prepare();
    slot.query = std::move(query);
  }
}

void TCloseItemCall::PutLotStock(const std::string& warehouse) {
  action_ = "deleting the INVML lot rows";
  deleteLots_->ParamByName("ML001").SetValue(Variant(item_));
  deleteLots_->ParamByName("ML002").SetValue(Variant(warehouse));
  deleteLots_->ExecSQL();

  action_ = "the lot stock of INVLE and INVLA";
  TKvADOQuery& lots = *lotStock_;
  lots.Close();
  lots.ParamByName("LE001").SetValue(Variant(item_));
  lots.ParamByName("LE003").SetValue(Variant(warehouse));
  lots.ParamByName("LE002").SetValue(Variant(ym_));
  lots.ParamByName("LA001").SetValue(Variant(item_));
  lots.ParamByName("LA009").SetValue(Variant(warehouse));
  lots.ParamByName("LA004").SetValue(Variant(ym_ + "01"));
  lots.Open();
  action_ = "inserting an INVML lot row";
  TKvADOQuery& insert = *insertLot_;
  for (; !lots.Eof(); lots.Next()) {
    insert.ParamByName("ML001").SetValue(Variant(lots.Fields(0).AsString()));
    insert.ParamByName("ML002").SetValue(Variant(lots.Fields(1).AsString()));
    insert.ParamByName("ML003").SetValue(Variant(lots.Fields(2).AsString()));
    insert.ParamByName("ML004").SetValue(Variant(lots.Fields(3).AsString()));
    insert.ParamByName("ML005").SetFloat(NumberOrZero(lots.Fields(4)));
    insert.ParamByName("ML006").SetFloat(NumberOrZero(lots.Fields(5)));
    insert.ExecSQL();
  }
  lots.Close();
}

bool TCloseItemCall::WriteEndingStock() {
  warehouse_.clear();
  TKvADOQuery* stock = nullptr;
  try {
    action_ = "setting the ending stock statements";
    PrepareStockStatements();
    action_ = "the ending stock per warehouse (bank query 65)";
    stock = &BankQuery(kBankEndingStock);
    stock->ParamByName("xYM01").SetValue(Variant(ym_ + "01"));
    try {
      stock->Open();
    } catch (const std::exception& e) {
      WriteAlertLog("MCOST7", std::string("执行失败：") + e.what());
      throw;
    }
    TKvADOField& warehouseField = stock->FieldByName("LC003");
    TKvADOField& costedField = stock->FieldByName("MC004");
    TKvADOField& stockRowField = stock->FieldByName("INVMC_MC002");
    TKvADOField& qtyField = stock->FieldByName("QTY");
    TKvADOField& packField = stock->FieldByName("PACKQTY");
    TKvADOField& costField = stock->FieldByName("AMT");
    // The totals add up as the write-back adds them: costs to 8 places,
    // quantities to 6.
    double totalQty = 0, totalPack = 0, totalCost = 0;
    for (; !stock->Eof(); stock->Next()) {
      warehouse_ = warehouseField.AsString();
      const double qty = NumberOrZero(qtyField);
      const double pack = NumberOrZero(packField);
      const double cost = NumberOrZero(costField);
      if (stockRowField.IsNull()) {
        action_ = "inserting the INVMC stock row";
        insertStock_->ParamByName("MC001").SetValue(Variant(item_));
        insertStock_->ParamByName("MC002").SetValue(Variant(warehouse_));
        insertStock_->ParamByName("MC008").SetFloat(cost);
        insertStock_->ParamByName("MC007").SetFloat(qty);
        insertStock_->ParamByName("MC014").SetFloat(pack);
        insertStock_->ExecSQL();
        PutLotStock(warehouse_);
      } else {
        action_ = "updating the INVMC stock cost MC008";
        updateStock_->ParamByName("MC008").SetFloat(cost);
        updateStock_->ParamByName("MC001").SetValue(Variant(item_));
        updateStock_->ParamByName("MC002").SetValue(Variant(warehouse_));
        updateStock_->ExecSQL();
      }
      if (!costedField.IsNull() && TrimText(costedField.AsString()) == "1") {
        totalQty = RoundTo(6, totalQty + qty);
        totalPack = RoundTo(6, totalPack + pack);
        totalCost = RoundTo(8, totalCost + cost);
      }
    }
    stock->Close();
    warehouse_.clear();
    action_ = "updating the INVMB totals MB064, MB089, MB065";
    itemTotals_->ParamByName("MB065").SetFloat(totalCost);
    itemTotals_->ParamByName("MB064").SetFloat(totalQty);
    itemTotals_->ParamByName("MB089").SetFloat(totalPack);
    itemTotals_->ParamByName("MB001").SetValue(Variant(item_));
    itemTotals_->ExecSQL();
    return true;
  } catch (const std::exception& e) {
    if (stock != nullptr) stock->Close();
    if (lotStock_) lotStock_->Close();
    Report("WriteEndingStock", e.what());
    return false;
  }
}

}  // namespace mcost::inline costing
