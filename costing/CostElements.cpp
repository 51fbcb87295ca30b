#include "costing/CostElements.h"

#include "common/NumberRoutines.h"

CostElements CostElements::Rounded(int decimals) const {
  CostElements out;
  for (int i = 0; i < kCount; ++i) out[i] = RoundTo(decimals, (*this)[i]);
  return out;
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
  for (int i = 0; i < kCount; ++i) query.ParamByName(columns[i]).SetFloat((*this)[i]);
}
