// The lot costing (LotAvgCostItem), its call's run over the item's lots,
// and the data module's call of it for one item of the item passes, in a
// transaction level of its own.
#include "costing/lot/LotAvgCostItem.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/TextRoutines.h"
#include "costing/PackingQuantity.h"
#include "costing/TdmMCOST7.h"
#include "costing/lot/LotCostCall.h"
#include "costing/lot/QueryPNYJQ.h"
#include "costing/lot/QueryPNYJQStatements.h"
#include "platform/TransactionScope.h"

namespace mcost::inline costing {

namespace {

double FloatOrZero(const TKvADOField& field) { return field.IsNull() ? 0.0 : field.AsFloat(); }

}  // namespace

TLotCostCall::TLotCostCall(TdmMCOST7& dm, const std::string& item, const std::string& ym, const std::string& rangeMode,
                           bool elementDetail, int unitCostDecimals, int amountDecimals, const std::string& sys024,
                           const std::string& rangeEnd, TQueryPNYJQ& set, std::vector<std::string>* failures)
    : dm_(dm),
      item_(item),
      ym_(ym),
      unitDecimals_(unitCostDecimals),
      amountDecimals_(amountDecimals),
      sys024_(sys024),
      elementDetail_(elementDetail),
      set_(set),
      failures_(failures) {
  const std::string mode(TrimText(rangeMode));
  const bool monthOnly = mode.empty() || mode == "1";
  dateFrom_ = ym + "00";
  dateTo_ = monthOnly ? ym + "32" : rangeEnd;
  monthLike_ = ym + "%";
  monthFrom_ = ym;
  monthTo_ = monthOnly ? ym : rangeEnd.substr(0, 6);
}

bool TLotCostCall::Run() {
  // The element-detail form counts stored quantities and takes standard
  // rates from ACMMJ: the item's ratio and standard costs are not read.
  if (!elementDetail_) ReadItem();
  TKvADOQuery& lots = Read(kLotItemLots, "", {{"ME001", Variant(item_)}});
  std::vector<std::string> lotNumbers;
  for (lots.First(); !lots.Eof(); lots.Next()) lotNumbers.push_back(lots.FieldByName("ME002").AsString());
  lots.Close();
  if (elementDetail_) ReportUnlistedLots();
  for (const std::string& lot : lotNumbers) CostLot(lot);
  DocumentTotals();
  if (elementDetail_) {
    ReportElementsWithoutKind();
    ItemElementCosts();
  } else {
    ItemMonthRow();
  }
  return ok_;
}

void TLotCostCall::ReadItem() {
  TKvADOQuery& standard = Read(kLotItemStandardCosts, "", {{"MB001", Variant(item_)}});
  if (!standard.Eof()) standard_ = CostElements::Read(standard, kStandardElements);
  standard.Close();
  // The ratio row matters only when the setting can convert (see
  // LotAverageConvertsQuantity).
  if (sys024_ != "2") return;
  TKvADOQuery& ratio = Read(kLotItemRatio, "", {{"MB001", Variant(item_)}});
  if (!ratio.Eof()) {
    const std::string unit(TrimText(ratio.FieldByName("MD002").AsString()));
    md003_ = FloatOrZero(ratio.FieldByName("MD003"));
    md004_ = FloatOrZero(ratio.FieldByName("MD004"));
    convert_ = LotAverageConvertsQuantity(
        sys024_, {!ratio.FieldByName("MD002").IsNull() && !unit.empty(), false, false, md003_, md004_});
  }
  ratio.Close();
}

bool LotAvgCostItem(TdmMCOST7& dm, const std::string& item, const std::string& ym, const std::string& rangeMode,
                    const std::string& /*flag*/, const std::string& elementDetail, int unitCostDecimals,
                    int amountDecimals, const std::string& sys024, const std::string& /*tempName*/,
                    const std::string& rangeEnd, TQueryPNYJQ& set, std::vector<std::string>* failures) {
  // The set's statements already hold the run's lot element table: tempName
  // names the same table.
  TLotCostCall costing(dm, item, ym, rangeMode, elementDetail == "Y", unitCostDecimals, amountDecimals, sys024,
                       rangeEnd, set, failures);
  return costing.Run();
}

bool TdmMCOST7::RunLotAvgCostItem(const std::string& item) {
  const std::string period(TrimText(PeriodYM.AsString()));
  const std::string range = RangeModeText();
  std::vector<std::string> failures;
  std::string why;
  // The item's transaction is rolled back on every way out but its commit.
  RollbackFailureRecord rollbackFailure;
  try {
    if (!LotQueries) throw std::runtime_error("the lot-level statements are not prepared");
    TransactionScope transaction(*dbBatch, &rollbackFailure);
    if (LotAvgCostItem(*this, item, period, range, "N", "N", PriceDecimals, AmountDecimals, QtyConvert, PnyjqTempAName,
                       LatestLedgerMonth + "31", *LotQueries, &failures)) {
      transaction.Commit();
      return true;
    }
    for (const std::string& failure : failures) why += (why.empty() ? "" : "; ") + failure;
    if (why.empty()) why = "LotAvgCostItem: item \"" + item + "\": the costing answered false";
  } catch (const std::exception& e) {
    why = e.what();
  } catch (...) {
    why = "LotAvgCostItem: item \"" + item + "\": unknown exception";
  }
  std::string text = "MCOST7 lot costing (period " + period + "), item '" + item + "': " + why +
                     "; not costed: the item is rolled back and its stock rows are not written back";
  if (rollbackFailure.Failed()) text += " (the rollback failed: " + rollbackFailure.Error() + ")";
  // The other items go on and are written back.
  ItemsNotCosted.insert(std::string(TrimText(item)));
  AddError(text);
  AddLogLine(text);
  WriteTrace(text);
  return false;
}

}  // namespace mcost::inline costing
