#include "costing/PackingQuantity.h"

namespace mcost::inline costing {

namespace {

// SqlPackingQty with the markers \1, \2, \3 for its three expressions, so
// the run-time form is the compile-time text to the character.
constexpr auto kPackingQuantityForm = SqlPackingQty("\1", "\2", "\3");

}  // namespace

std::string PackingQuantitySql(std::string_view q, std::string_view md003, std::string_view md004) {
  std::string sql;
  sql.reserve(kPackingQuantityForm.view().size() + 6 * q.size() + md003.size() + md004.size());
  for (const char c : kPackingQuantityForm.view()) {
    switch (c) {
      case '\1': sql += q; break;
      case '\2': sql += md003; break;
      case '\3': sql += md004; break;
      default: sql += c;
    }
  }
  return sql;
}

}  // namespace mcost::inline costing
