#pragma once
// One row of the lot stock of an item and warehouse that completes INVML:
// item, warehouse, lot place, lot and the ending quantity and packing
// quantity (0 for a null sum).
#include <string>

namespace mcost::inline costing {

struct TLotStockRow {
  std::string item, warehouse, location, lot;
  double qty = 0, pack = 0;
};

// How a lot stock failure names what it was completing:
// " (item I warehouse W month YYYYMM)".
std::string LotStockWhere(const std::string& item, const std::string& warehouse, const std::string& period);

}  // namespace mcost::inline costing
