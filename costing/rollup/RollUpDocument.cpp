// TBomRollUp::RollUpDocument: one document's product line takes the summed
// element amounts of its component lines and the additional cost.
#include <cmath>
#include <stdexcept>
#include <string>

#include "common/NumberRoutines.h"
#include "costing/CostElements.h"
#include "costing/PackingQuantity.h"
#include "costing/TdmMCOST7.h"
#include "costing/rollup/BomRollUp.h"

namespace mcost::inline costing {

namespace {

// A null column counts as zero, as MD003 and MD004 do when the select's outer join finds no INVMD
// row.
double FieldNumber(TKvADOQuery& query, const char* name) {
  TKvADOField& field = query.FieldByName(name);
  return field.IsNull() ? 0.0 : field.AsFloat();
}

std::string Text(double value) { return Variant(value).AsString(); }

}  // namespace

void TBomRollUp::RollUpDocument(const std::string& type, const std::string& number) {
  TKvADOQuery& list = *dm_.qryMain;
  dm_.WriteTrace(" " + std::string(16, '=') + "'" + list.FieldByName("TD004").AsString() + "'" + std::string(16, '='));
  dm_.WriteTrace("  MD003=" + list.FieldByName("MD003").AsString());
  dm_.WriteTrace("  MD004=" + list.FieldByName("MD004").AsString());

  const double quantity = FieldNumber(list, "TD007");
  const double md003 = FieldNumber(list, "MD003");
  const double md004 = FieldNumber(list, "MD004");
  double q = quantity;
  if (RollUpConvertsQuantity(dm_.QtyConvert, {true, false, false, md003, md004})) {
    // Truncation goes toward zero, so both pieces keep the sign: 12.5 splits into 12 and 0.5,
    // -12.5 into -12 and -0.5.
    const double whole = std::trunc(quantity);
    q = PackingQuantity(whole, quantity - whole, md003, md004);
  }
  q = RoundTo(8, q);
  // The summed component amounts, LA017 .. LA020 of the list.
  const CostElements components = CostElements::Read(list, kLedgerElements);
  // TD008 goes into both the total and the labour element, so the four elements still add up to
  // the total. Before rounding, components 100, 20, 5 and 3 with TD008 2 give labour 22 and total
  // 130, and a quantity of 4 gives unit cost 32.5.
  const double extra = FieldNumber(list, "TD008");
  const double total = RoundTo(8, components.Sum() + extra);
  const double labour = components[1] + extra;
  const double unitCost = q == 0 ? 0.0 : RoundTo(dm_.PriceDecimals, total / q);

  Variant& values = dm_.TempValues;
  // The slots follow the parameter order of kRollUpUpdateSQL, where the unit cost LA012 comes
  // after LA020 and before the two document keys.
  values[0] = total;
  values[1] = components[0];
  values[2] = labour;
  values[3] = components[2];
  values[4] = components[3];
  values[5] = unitCost;
  values[6] = type;
  values[7] = number;
  dm_.WriteTrace(" UPDATE INVLA LA013='" + Text(total) + "',LA017='" + Text(components[0]) + "',LA018='" +
                 Text(labour) + "',LA019='" + Text(components[2]) + "',LA020='" + Text(components[3]) +
                 "'  WHERE LA006='" + type + "' AND LA007='" + number + "' AND LA008='0000' ");
  if (!dm_.OpenQueryWithParams(*dm_.qryTemp, values)) {
    // Raised so that Run's handler also rolls back the documents already updated.
    throw std::runtime_error("the update of the product line was not run");
  }
}

}  // namespace mcost::inline costing
