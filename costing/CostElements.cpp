/*
 * Rounds four-element costs and moves them between query rows, statement parameters and Variant
 * arrays. The rounding forms return a new value, except AddRounded, which changes its own object.
 * Rows are read by column name on each call, or through ElementFields, which keeps the looked-up
 * fields for repeated reads.
 */
#include "costing/CostElements.h"

#include "common/NumberRoutines.h"

namespace mcost::inline costing {

CostElements CostElements::Rounded(int decimals) const {
  CostElements out;
  for (int i = 0; i < kCount; ++i) out[i] = RoundTo(decimals, (*this)[i]);
  return out;
}

// The zero test covers the element, not qty: unlike PerUnit, this needs a non-zero qty from the
// caller.
CostElements CostElements::PerUnitRoundedNonZero(double qty, int decimals) const {
  CostElements out;
  for (int i = 0; i < kCount; ++i) out[i] = (*this)[i] == 0 ? 0.0 : RoundTo(decimals, (*this)[i] / qty);
  return out;
}

CostElements CostElements::ScaledRoundedNonZero(double factor, int decimals) const {
  CostElements out;
  for (int i = 0; i < kCount; ++i) out[i] = (*this)[i] == 0 ? 0.0 : RoundTo(decimals, (*this)[i] * factor);
  return out;
}

CostElements& CostElements::AddRounded(const CostElements& addend, int decimals) {
  for (int i = 0; i < kCount; ++i) {
    // A zero addend also leaves an unrounded element unrounded: at 2 decimals, 1.239 plus 0 stays
    // 1.239, while plus 0.002 gives 1.24.
    if (addend[i] != 0) (*this)[i] = RoundTo(decimals, (*this)[i] + addend[i]);
  }
  return *this;
}

CostElements CostElements::Read(TKvADOQuery& query, const ElementColumns& columns) {
  CostElements out;
  for (int i = 0; i < kCount; ++i) {
    const TKvADOField& field = query.FieldByName(columns[i]);
    out[i] = field.IsNull() ? 0.0 : field.AsFloat();
  }
  return out;
}

CostElements CostElements::FromArray(const Variant& values, int low) {
  CostElements out;
  for (int i = 0; i < kCount; ++i) out[i] = values[low + i].AsDouble();
  return out;
}

void CostElements::Bind(TKvADOQuery& query, const ElementColumns& columns) const {
  // Column names double as parameter names, so the statement must name its parameters after the
  // columns, as in :LA017.
  for (int i = 0; i < kCount; ++i) query.ParamByName(columns[i]).SetFloat((*this)[i]);
}

void CostElements::WriteTo(Variant& values, int low) const {
  for (int i = 0; i < kCount; ++i) values[low + i] = Variant((*this)[i]);
}

// Keeps field addresses, not values, so Read follows the query's current row.
ElementFields::ElementFields(TKvADOQuery& query, const ElementColumns& columns)
    : fields_{&query.FieldByName(columns[0]), &query.FieldByName(columns[1]), &query.FieldByName(columns[2]),
              &query.FieldByName(columns[3])} {}

CostElements ElementFields::Read() const {
  CostElements out;
  for (int i = 0; i < CostElements::kCount; ++i) {
    const TKvADOField& field = *fields_[static_cast<std::size_t>(i)];
    out[i] = field.IsNull() ? 0.0 : field.AsFloat();
  }
  return out;
}

}  // namespace mcost::inline costing
