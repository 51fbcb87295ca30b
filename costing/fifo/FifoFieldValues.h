#pragma once
// The value of one result column of a FIFO statement, by its position in
// the select, with a null read as the empty text or 0: an outer join's
// missing row, a sum over no row or a column the company left empty. The
// routines that read their rows by position (the issue walk, the returns,
// the transfer lines) take their values through these, so that a null
// never raises and never reads as anything but empty or 0.
//
// Failures: a position outside the select raises what TKvADOQuery::Fields
// raises.
#include <string>

#include "platform/KvADOQuery.h"

namespace mcost::inline costing {

inline std::string TextAt(TKvADOQuery& q, int column) {
  TKvADOField& f = q.Fields(column);
  return f.IsNull() ? std::string() : f.AsString();
}

inline double NumberAt(TKvADOQuery& q, int column) {
  TKvADOField& f = q.Fields(column);
  return f.IsNull() ? 0.0 : f.AsFloat();
}

}  // namespace mcost::inline costing
