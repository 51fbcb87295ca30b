/*
 * Puts together the select that decides which items the first pass costs and with which columns.
 * Method "1" gets the standard list, methods "2" and "3" the wider actual-cost list, each from a
 * column part and a dialect's FROM and WHERE part. The pieces are joined as plain text, so each
 * must end where the next can follow. The caller binds :LB002, and for the actual-cost lists also
 * :TD003 with the value of BomPeriodBound, which has to suit the comparison chosen here.
 */
#include "costing/prepare/MCOST7ItemLists.h"

#include "framework/WhereBuilders.h"

namespace mcost::inline costing {

namespace {

constexpr const char* kStandardColumns = "SELECT MB001, MB057, MB058, MB059, MB060, MD003, MD004, LB001";

constexpr const char* kActualColumns =
    "SELECT MB001, MB004, MB050, MB057, MB058, MB059, MB060, MD003, MD004, MB442, ME002, MD002, LB001, LB004, "
    "LB006, LB007, LB008, LB009, LB011, LB012, LB013, LB014, LB003";

// The outer joins keep items that have no unit conversion or no cost row for the period; their MD
// and LB columns come back null.
constexpr const char* kStandardFromMsSql =
    " FROM $$INVMB AS INVMB"
    " LEFT JOIN $$INVMD AS INVMD ON MD001=MB001 AND MD002=MB072"
    " LEFT JOIN $$INVLB AS INVLB ON LB001=MB001 AND LB002=:LB002"
    " WHERE MB019='Y' AND MB109='Y'";

constexpr const char* kStandardFromOracle =
    " FROM $$INVMB INVMB, $$INVMD INVMD, $$INVLB INVLB"
    " WHERE MD001(+)=MB001 AND MD002(+)=MB072 AND LB001(+)=MB001 AND LB002(+)=:LB002"
    " AND MB019='Y'";

// Ends inside the open NOT IN sub-select; BomPeriodCondition supplies the last condition and the
// closing bracket.
constexpr const char* kActualFromMsSql =
    " FROM $$INVMB AS INVMB"
    " LEFT JOIN $$INVLB AS INVLB ON LB001=MB001 AND LB002=:LB002"
    " LEFT JOIN $$INVMD AS INVMD ON MD001=MB001 AND MD002=MB072"
    " LEFT JOIN $$INVME AS INVME ON ME001=MB001"
    " WHERE MB019='Y' AND MB109='Y'"
    " AND MB001 NOT IN (SELECT DISTINCT TD004 FROM $$BOMTD AS BOMTD WHERE MB001=TD004 AND TD012='Y' AND ";

constexpr const char* kActualFromOracle =
    " FROM $$INVMB INVMB, $$INVLB INVLB, $$INVMD INVMD, $$INVME INVME"
    " WHERE LB001(+)=MB001 AND LB002(+)=:LB002 AND MD001(+)=MB001 AND MD002(+)=MB072 AND ME001(+)=MB001"
    " AND MB019='Y'"
    " AND MB001 NOT IN (SELECT DISTINCT TD004 FROM $$BOMTD BOMTD WHERE MB001=TD004 AND TD012='Y' AND ";

// The document-date condition of the bill-of-materials sub-select.
const char* BomPeriodCondition(const std::string& method, bool oracle) {
  if (oracle) {
    return method == "2" ? "NVL(SUBSTR(TD003,1,6),CHR(3))=:TD003)" : "NVL(SUBSTR(TD003,1,6),CHR(3))>=:TD003)";
  }
  // LIKE pairs with a bound ending in "%", >= with a first day; method and bound must change
  // together.
  return method == "2" ? "TD003 LIKE :TD003)" : "TD003>=:TD003)";
}

void AddItemCondition(std::string& sql, const Variant& itemSelection) {
  std::string clause;
  BuildConditionWhere(sql, "MB001", itemSelection, kWhereTextValues, clause);
}

}  // namespace

// An empty result means there is no list for this method or dialect; SetFirstPassItemList then
// leaves qryMain as it is.
std::string FirstPassItemListSQL(const std::string& method, std::uint8_t dialect, const Variant& itemSelection) {
  if (dialect > 1) return {};
  const bool oracle = dialect == 1;
  std::string sql;
  if (method == "1") {
    sql = std::string(kStandardColumns) + (oracle ? kStandardFromOracle : kStandardFromMsSql);
    AddItemCondition(sql, itemSelection);
    return sql;
  }
  if (method != "2" && method != "3") return {};
  // The period condition closes the sub-select before the item condition is added, so the latter
  // restricts the outer item list.
  sql = std::string(kActualColumns) + (oracle ? kActualFromOracle : kActualFromMsSql) +
        BomPeriodCondition(method, oracle);
  AddItemCondition(sql, itemSelection);
  // The item passes skip an item's repeated rows (one per lot) by comparing
  // each row with the one before it: both forms keep an item's rows together.
  sql += " ORDER BY MB001";
  return sql;
}

// For period 202403, MS SQL gets "202403%" with method "2" and "20240301" with "3"; Oracle gets
// "202403".
std::string BomPeriodBound(const std::string& method, std::uint8_t dialect, const std::string& period) {
  if (dialect == 1) return period;
  return period + (method == "2" ? "%" : "01");
}

}  // namespace mcost::inline costing
