/*
 * Builds the item list queries that the passes in ItemPasses.cpp walk through qryMain. A list is
 * put together from a fixed column list and a FROM/WHERE text for the dialect, then
 * WithItemCondition adds the item selection and the sort order. The functions keep no state and
 * run nothing; the "$$" prefixes and the named parameters are filled in by the pass afterwards.
 */
#include "costing/passes/ItemPassLists.h"

#include <utility>

#include "framework/WhereBuilders.h"

namespace mcost::inline costing {

namespace {

// DISTINCT folds a product's several BOMTD documents into one row, but ME002 still gives one row
// per lot. ME002 has to be selected because the list is also sorted by it.
constexpr const char* kProductColumns =
    "SELECT DISTINCT MB001, MB057, MB058, MB059, MB060, MD003, MD004, MB442, ME002, MD002, LB001, LB006, LB007, "
    "LB008, LB009, LB011, LB012, LB013, LB014, LB003";

// The LB002 test belongs in the join: in the WHERE it would drop products that have no INVLB row
// for the month.
constexpr const char* kProductsOfPeriodMsSql =
    " FROM $$INVMB AS INVMB"
    " INNER JOIN $$BOMTD AS BOMTD ON TD004=MB001"
    " LEFT JOIN $$INVLB AS INVLB ON LB001=MB001 AND LB002=:LB002"
    " LEFT JOIN $$INVMD AS INVMD ON MD001=MB001 AND MD002=MB072"
    " LEFT JOIN $$INVME AS INVME ON ME001=MB001"
    " WHERE MB019='Y' AND MB109='Y' AND TD012='Y' AND TD003 LIKE :TD003";

// The (+) on LB002 and MD002 keeps products without a matching row. A null TD003 becomes CHR(3),
// which equals no year-month.
constexpr const char* kProductsOfPeriodOracle =
    " FROM $$INVMB INVMB, $$BOMTD BOMTD, $$INVLB INVLB, $$INVMD INVMD, $$INVME INVME"
    " WHERE TD004=MB001 AND LB001(+)=MB001 AND LB002(+)=:LB002 AND MD001(+)=MB001 AND MD002(+)=MB072"
    " AND ME001(+)=MB001"
    " AND MB019='Y' AND TD012='Y' AND NVL(SUBSTR(TD003,1,6),CHR(3))=:TD003";

// Without ME002 and its join, lots do not multiply the rows.
constexpr const char* kPerLineProductColumns =
    "SELECT DISTINCT MB001, MB057, MB058, MB059, MB060, MD003, MD004, LB001, LB006, LB007, LB008, LB009, LB011, "
    "LB012, LB013, LB014, LB003";

constexpr const char* kProductsFromPeriodMsSql =
    " FROM $$INVMB AS INVMB"
    " INNER JOIN $$BOMTD AS BOMTD ON TD004=MB001"
    " LEFT JOIN $$INVLB AS INVLB ON LB001=MB001 AND LB002=:LB002"
    " LEFT JOIN $$INVMD AS INVMD ON MD001=MB001 AND MD002=MB072"
    " WHERE MB019='Y' AND MB109='Y' AND TD012='Y' AND TD003>=:TD003";

// With period 202403, a TD003 starting 20240415 is cut to 202404 and passes.
constexpr const char* kProductsFromPeriodOracle =
    " FROM $$INVMB INVMB, $$BOMTD BOMTD, $$INVLB INVLB, $$INVMD INVMD"
    " WHERE TD004=MB001 AND LB001(+)=MB001 AND LB002(+)=:LB002 AND MD001(+)=MB001 AND MD002(+)=MB072"
    " AND MB019='Y' AND TD012='Y' AND SUBSTR(TD003,1,6)>=:TD003";

// The subquery is tied to MB001=TD004, so a null TD004 cannot enter it and make NOT IN reject
// every item.
constexpr const char* kMonthFifoItems =
    "SELECT MB001, MB004, MB050, MB057, MB058, MB059, MB060, MD002, MD003, MD004, MB442, ME002, LB001"
    " FROM $$INVMB AS INVMB"
    " LEFT JOIN $$INVLB AS INVLB ON LB001=MB001 AND LB002=:LB002"
    " LEFT JOIN $$INVMD AS INVMD ON MD001=MB001 AND MD002=MB072"
    " LEFT JOIN $$INVME AS INVME ON ME001=MB001"
    " WHERE MB019='Y' AND MB109='Y'"
    " AND MB001 NOT IN (SELECT DISTINCT TD004 FROM $$BOMTD AS BOMTD WHERE MB001=TD004 AND TD012='Y'"
    " AND TD003 LIKE :TD003)"
    " AND MB442 IN ('3','4','5')";

// Uses the same document test that kMonthFifoItems negates, so an item falls in just one of the
// two lists.
constexpr const char* kMonthFifoProducts =
    "SELECT DISTINCT MB001, MB057, MB058, MB059, MB060, MD002, MD003, MD004, MB442, ME002, LB001"
    " FROM $$INVMB AS INVMB"
    " LEFT JOIN $$INVLB AS INVLB ON LB001=MB001 AND LB002=:LB002"
    " INNER JOIN $$BOMTD AS BOMTD ON TD004=MB001"
    " LEFT JOIN $$INVMD AS INVMD ON MD001=MB001 AND MD002=MB072"
    " LEFT JOIN $$INVME AS INVME ON ME001=MB001"
    " WHERE MB019='Y' AND MB109='Y' AND TD012='Y' AND TD003 LIKE :TD003"
    " AND MB442 IN ('3','4','5')";

}  // namespace

std::string ProductsOfPeriodSQL(std::uint8_t dialect, const Variant& itemSelection) {
  // ItemPass::Run reports the empty text as a failed pass.
  if (dialect > 1) return {};
  return WithItemCondition(
      std::string(kProductColumns) + (dialect == 0 ? kProductsOfPeriodMsSql : kProductsOfPeriodOracle), itemSelection,
      " ORDER BY MB001, ME002");
}

std::string ProductsFromPeriodSQL(std::uint8_t dialect, const Variant& itemSelection) {
  if (dialect > 1) return {};
  return WithItemCondition(
      std::string(kPerLineProductColumns) + (dialect == 0 ? kProductsFromPeriodMsSql : kProductsFromPeriodOracle),
      itemSelection, " ORDER BY MB001");
}

std::string MonthFifoItemsSQL(const Variant& itemSelection) {
  return WithItemCondition(kMonthFifoItems, itemSelection, " ORDER BY MB001, ME002");
}

std::string MonthFifoProductsSQL(const Variant& itemSelection) {
  return WithItemCondition(kMonthFifoProducts, itemSelection, " ORDER BY MB001, ME002");
}

// The tail goes on last because the item condition must stand before ORDER BY.
std::string WithItemCondition(std::string sql, const Variant& itemSelection, const char* tail) {
  std::string clause;
  BuildConditionWhere(sql, "MB001", itemSelection, kWhereTextValues, clause);
  sql += tail;
  return sql;
}

}  // namespace mcost::inline costing
