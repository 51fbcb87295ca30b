// WriteItemElementCost: the item's month cost row in INVLB from its element
// unit costs of the month in INVLJ: each kind's sum rounded to the unit-cost
// decimals, the unit cost their sum; the row updated when it exists, else
// inserted. An item without INVLJ rows of the month gets nothing.
#include <exception>
#include <stdexcept>
#include <string>

#include "common/TextRoutines.h"
#include "costing/CostElements.h"
#include "costing/detail/CloseItemCall.h"
#include "costing/statements/BankPlaces.h"

namespace mcost::inline costing {

namespace {

// The element prices of bank query 62 (kinds '1', '2', '3', '4' under the
// names M, L, S, O) in the element order of INVLB: '1', '2', '4', '3'.
constexpr ElementColumns kElementPrices{{"T_MPRICE", "T_LPRICE", "T_OPRICE", "T_SPRICE"}};

// The unit-cost decimals: a whole number 0 to 8 given as text.
int UnitCostDecimals(const std::string& text) {
  const std::string t(TrimText(text));
  bool digits = !t.empty() && t.size() <= 2;
  for (char ch : t) digits = digits && ch >= '0' && ch <= '9';
  if (!digits || std::stoi(t) > 8) {
    throw std::invalid_argument("the unit-cost decimals '" + text + "' are not a whole number from 0 to 8");
  }
  return std::stoi(t);
}

}  // namespace

bool TCloseItemCall::WriteItemElementCost() {
  warehouse_.clear();
  try {
    action_ = "the element prices of the month from INVLJ (bank query 62)";
    const int decimals = UnitCostDecimals(unitCostDecimals_);
    TKvADOQuery& prices = BankQuery(kBankElementPrices);
    for (const char* name : {"xUnitCost", "xUnitCostA", "xUnitCostB", "xUnitCostC"}) {
      prices.ParamByName(name).SetValue(Variant(decimals));
    }
    prices.Open();
    if (prices.Eof()) {  // no INVLJ row of the month: nothing to write
      prices.Close();
      return true;
    }
    const CostElements unitCosts = CostElements::Read(prices, kElementPrices);
    const bool rowExists = !prices.FieldByName("LB001").IsNull();
    prices.Close();

    action_ =
        rowExists ? "updating the INVLB month row (bank query 63)" : "inserting the INVLB month row (bank query 64)";
    TKvADOQuery& write = BankQuery(rowExists ? kBankMonthCostUpdate : kBankMonthCostInsert);
    unitCosts.Bind(write, kMonthUnitCostElements);
    write.ExecSQL();
    return true;
  } catch (const std::exception& e) {
    Report("WriteItemElementCost", e.what());
    return false;
  }
}

}  // namespace mcost::inline costing
