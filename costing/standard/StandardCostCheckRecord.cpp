// The standard cost's row check: the ledger update of the row's form set on
// qryOther and its values bound, for ProcessRecord to run inside the row
// transaction.
#include <exception>
#include <stdexcept>
#include <string>

#include "common/NumberRoutines.h"
#include "common/TextRoutines.h"
#include "costing/PackingQuantity.h"
#include "costing/TdmMCOST7.h"
#include "costing/standard/StandardCost.h"
#include "costing/standard/StandardCostStatements.h"

namespace mcost::inline costing {

namespace {

double FloatOrZero(const TKvADOField& field) { return field.IsNull() ? 0.0 : field.AsFloat(); }

}  // namespace

bool TdmMCOST7::CheckRecord() {
  const bool answer = TdmBatch::CheckRecord();
  // Without a passed check or the query objects the preparation stopped
  // (reported there and by BatchStart): no row is taken.
  if (!ValidateOk || !QueryBank || !LotQueries) return false;
  StandardCost().CheckRecord();
  return answer;
}

void TStandardCost::CheckRecord() {
  const std::string item = CurrentItem("CheckRecord");
  update_ = nullptr;
  if (givenPlain_ == nullptr && dm_.DBDialect > 1) {
    throw std::runtime_error("MCOST7 CheckRecord: item \"" + item + "\": the standard cost has no statement for the " +
                             "database dialect " + std::to_string(dm_.DBDialect));
  }

  // The two forms of this run kind.
  const bool oracle = OracleText();
  const std::string range = dm_.RangeModeText();
  const std::string key = std::to_string(dm_.DBDialect) + "|" + range + "|" + dm_.DatabaseName;
  if (givenPlain_ == nullptr && key_ != key) {
    plain_ = StandardCostLedgerUpdateSql(false, oracle, range == "1");
    converted_ = StandardCostLedgerUpdateSql(true, oracle, range == "1");
    onOther_.clear();
    key_ = key;
  }

  TKvADOQuery& main = *dm_.qryMain;
  const TKvADOField& md003 = main.FieldByName("MD003");
  const TKvADOField& md004 = main.FieldByName("MD004");
  const double ratio3 = FloatOrZero(md003);
  const double ratio4 = FloatOrZero(md004);
  const bool converted =
      StandardCostConvertsQuantity(dm_.QtyConvert, {true, md003.IsNull(), md004.IsNull(), ratio3, ratio4});

  // qryOther keeps its statement while the form stays; anything else that
  // set qryOther in between (the decimals read) makes it set again. The
  // data module's own statements (UseQueries) are set once, by it.
  TKvADOQuery& other = *dm_.qryOther;
  if (givenPlain_ != nullptr) {
    update_ = converted ? givenConverted_ : givenPlain_;
  } else if (onOther_.empty() || onOtherConverted_ != converted || other.SQL().Text() != onOther_) {
    try {
      dm_.SetStatement(other, converted ? converted_ : plain_, dm_.OtherValues);
      dm_.ApplyOwnerPrefix("qryother");
    } catch (const std::exception& e) {
      onOther_.clear();
      throw std::runtime_error("MCOST7 CheckRecord: item \"" + item + "\", setting the ledger update: " + e.what());
    }
    onOther_ = other.SQL().Text();
    onOtherConverted_ = converted;
  }
  if (update_ == nullptr) update_ = &other;
  Variant& values = dm_.OtherValues;
  const int count = converted ? 35 : 19;
  if (!values.IsArray() || values.ElementCount() != count) values = Variant::Array(0, count - 1);

  const CostElements costs = StandardCosts();
  int at = 0;
  values[at++] = Variant(RoundTo(8, costs.Sum()));
  for (int round = 0; round < 2; ++round) {
    for (double cost : costs) {
      if (converted) {
        values[at++] = Variant(ratio3);
        values[at++] = Variant(ratio4);
      }
      values[at++] = Variant(cost);
      values[at++] = Variant(dm_.AmountDecimals);
    }
  }
  values[at++] = Variant(item);
  values[at++] = Variant(PeriodValue());
}

}  // namespace mcost::inline costing
