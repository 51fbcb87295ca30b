#pragma once
// The four cost elements of the costing: material, labour, overhead and
// processing (element 1 to 4, index 0 to 3 here), and the column order in
// which each table holds them.
//
// CostElements is a plain value (four doubles, no allocation). Its
// arithmetic is written the way the routines have always done it, one
// element at a time in element order, so replacing a loop by it keeps the
// costs to the last bit: PerUnit divides (a / q, never a * (1 / q)) and
// Rounded rounds each element with RoundTo of NumberRoutines.h.
//
// Reading fails as the query does: a column that is missing raises there,
// naming the column; a null field reads as 0.
#include <array>
#include <string>
#include <string_view>

#include "platform/KvADOQuery.h"
#include "platform/Variant.h"

namespace mcost::inline costing {

// The four element columns of one table, in element order.
struct ElementColumns {
  std::array<const char*, 4> names;
  constexpr const char* operator[](int element) const { return names[static_cast<std::size_t>(element)]; }
};

// Ledger lines INVLA: the element amounts of a line.
inline constexpr ElementColumns kLedgerElements{{"LA017", "LA018", "LA019", "LA020"}};
// Month costs INVLB: the opening element amounts of the month.
inline constexpr ElementColumns kMonthOpeningElements{{"LB006", "LB007", "LB008", "LB009"}};
// Month costs INVLB: the element unit costs of the month.
inline constexpr ElementColumns kMonthUnitCostElements{{"LB011", "LB012", "LB013", "LB014"}};
// Items INVMB: the standard element unit costs.
inline constexpr ElementColumns kStandardElements{{"MB057", "MB058", "MB059", "MB060"}};
// Lot month costs INVLN: the element unit costs of a lot.
inline constexpr ElementColumns kLotUnitCostElements{{"LN012", "LN013", "LN014", "LN015"}};
// The element sums of the costing's own statements (SUM(...) AS COSTA ...).
inline constexpr ElementColumns kSummedElements{{"COSTA", "COSTB", "COSTC", "COSTD"}};

// The element (index 0 to 3) that holds the amounts of a cost element kind
// (ACMMD.MD003): kinds '1', '2', '4' and '3' in this order, the order of the
// ledger's LA017 .. LA020; -1 for any other kind. Blanks around the kind are
// ignored (a CHAR column reads padded).
constexpr int ElementOfKind(std::string_view kind) {
  while (!kind.empty() && kind.front() == ' ') kind.remove_prefix(1);
  while (!kind.empty() && kind.back() == ' ') kind.remove_suffix(1);
  if (kind == "1") return 0;
  if (kind == "2") return 1;
  if (kind == "4") return 2;
  if (kind == "3") return 3;
  return -1;
}

class CostElements {
 public:
  static constexpr int kCount = 4;

  constexpr CostElements() = default;
  constexpr CostElements(double e1, double e2, double e3, double e4) : v_{e1, e2, e3, e4} {}

  constexpr double& operator[](int element) { return v_[static_cast<std::size_t>(element)]; }
  constexpr double operator[](int element) const { return v_[static_cast<std::size_t>(element)]; }

  // ((e1 + e2) + e3) + e4.
  constexpr double Sum() const { return v_[0] + v_[1] + v_[2] + v_[3]; }
  constexpr bool AllZero() const { return v_[0] == 0 && v_[1] == 0 && v_[2] == 0 && v_[3] == 0; }

  constexpr CostElements& Add(const CostElements& other) {
    for (int i = 0; i < kCount; ++i) (*this)[i] += other[i];
    return *this;
  }
  // Each element times factor.
  constexpr CostElements Scaled(double factor) const {
    CostElements out;
    for (int i = 0; i < kCount; ++i) out[i] = (*this)[i] * factor;
    return out;
  }
  // Each element divided by qty: the unit costs; all 0 when qty is 0.
  constexpr CostElements PerUnit(double qty) const {
    CostElements out;
    if (qty == 0) return out;
    for (int i = 0; i < kCount; ++i) out[i] = (*this)[i] / qty;
    return out;
  }
  // Each element rounded to decimals (RoundTo).
  CostElements Rounded(int decimals) const;

  // The sparing forms of the line-by-line walk, where rounding is the most
  // frequent work and elements are often unused: an element that is 0
  // gives +0.0 without being divided, multiplied or rounded.
  // Each element e: e == 0 ? 0 : RoundTo(decimals, e / qty).
  CostElements PerUnitRoundedNonZero(double qty, int decimals) const;
  // Each element e: e == 0 ? 0 : RoundTo(decimals, e * factor).
  CostElements ScaledRoundedNonZero(double factor, int decimals) const;
  // Each element e with its addend x: x == 0 ? e : RoundTo(decimals, e + x),
  // so that an element already rounded stays as it is when nothing is added.
  CostElements& AddRounded(const CostElements& addend, int decimals);

  // The four in element order, for a range-for.
  constexpr const double* begin() const { return v_.data(); }
  constexpr const double* end() const { return v_.data() + kCount; }

  // The four columns of the query's current row; null reads as 0.
  static CostElements Read(TKvADOQuery& query, const ElementColumns& columns);
  // Elements low .. low + 3 of a Variant array (AsDouble each). Raises
  // EVariantBoundsError when the array is shorter.
  static CostElements FromArray(const Variant& values, int low);
  // Binds the four as float parameters named by columns.
  void Bind(TKvADOQuery& query, const ElementColumns& columns) const;
  // The four into values[low] .. values[low + 3] as doubles. Raises
  // EVariantBoundsError when the array is shorter.
  void WriteTo(Variant& values, int low) const;

 private:
  std::array<double, kCount> v_{0, 0, 0, 0};
};

// The four element fields of a query's open result, looked up once by name:
// a walk over many rows then reads each row's elements without a look-up.
// The fields stay valid while the query stays open on the same statement.
class ElementFields {
 public:
  // Raises as FieldByName does for a missing column (naming it).
  ElementFields(TKvADOQuery& query, const ElementColumns& columns);
  // The current row's four; null reads as 0.
  CostElements Read() const;

 private:
  std::array<const TKvADOField*, CostElements::kCount> fields_;
};

}  // namespace mcost::inline costing
