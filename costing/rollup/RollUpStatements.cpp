/*
 * Builds the roll-up's SQL for two dialects: the select is a base text extended by a date
 * comparison, the item condition and the grouping. RollUpDateBound makes the value for that
 * comparison, so both functions must get the same dialect and byMonth. The update is one text for
 * both dialects, keyed by the TD001 and TD002 of a selected row.
 */
#include "costing/rollup/RollUpStatements.h"

#include <utility>

#include "costing/passes/ItemPassLists.h"

namespace mcost::inline costing {

namespace {

constexpr const char* kRollUpMsSql =
    "SELECT TD001, TD002, TD004, TD007, TD008, MD003, MD004, SUM(LA017) AS LA017, SUM(LA018) AS LA018, "
    "SUM(LA019) AS LA019, SUM(LA020) AS LA020"
    " FROM $$BOMTD AS BOMTD"
    " INNER JOIN $$INVLA AS INVLA ON TD001=LA006 AND TD002=LA007"
    " INNER JOIN $$CMSMQ AS CMSMQ ON MQ001=LA006"
    " INNER JOIN $$INVMB AS INVMB ON TD004=MB001"
    " LEFT JOIN $$INVMD AS INVMD ON MD001=MB001 AND MD002=MB072"
    " INNER JOIN $$CMSMC AS CMSMC ON MC001=LA009 AND MC004='1'"
    " WHERE MB019='Y' AND MB109='Y' AND LA008<>'0000'";

// (+) is Oracle's outer join: as with the LEFT JOIN above, a product without an INVMD row stays in
// the list.
constexpr const char* kRollUpOracle =
    "SELECT TD001, TD002, TD004, TD007, TD008, MD003, MD004, SUM(NVL(LA017,0)) AS LA017, "
    "SUM(NVL(LA018,0)) AS LA018, SUM(NVL(LA019,0)) AS LA019, SUM(NVL(LA020,0)) AS LA020"
    " FROM $$BOMTD BOMTD, $$INVLA INVLA, $$CMSMQ CMSMQ, $$INVMB INVMB, $$INVMD INVMD, $$CMSMC CMSMC"
    " WHERE TD001=LA006 AND TD002=LA007 AND MQ001=LA006 AND TD004=MB001 AND MD001(+)=MB001"
    " AND MD002(+)=MB072 AND MC001=LA009 AND MC004='1'"
    " AND MB019='Y' AND LA008<>'0000'";

// Names every selected column that is not summed; one added to the selects must be added here too.
constexpr const char* kRollUpGrouping = " GROUP BY TD001, TD002, TD004, TD007, TD008, MD003, MD004";

}  // namespace

const char kRollUpUpdateSQL[] =
    " UPDATE $$INVLA SET LA013=:LA013,LA017=:LA017,LA018=:LA018,LA019=:LA019,LA020=:LA020,LA012=:LA012  "
    "WHERE LA006=:LA006 AND LA007=:LA007 AND LA008='0000' ";

std::string RollUpSelectSQL(std::uint8_t dialect, bool byMonth, const Variant& itemSelection) {
  if (dialect > 1) return {};
  std::string sql = dialect == 0 ? kRollUpMsSql : kRollUpOracle;
  if (dialect == 0) {
    sql += byMonth ? " AND LA004 LIKE :LA004" : " AND LA004>=:LA004";
  } else {
    // Six characters are compared, so the bound is the bare month; a null LA004 becomes CHR(3),
    // which equals no month.
    sql += byMonth ? " AND NVL(SUBSTR(LA004,1,6),CHR(3))=:LA004" : " AND NVL(SUBSTR(LA004,1,6),CHR(3))>=:LA004";
  }
  return WithItemCondition(std::move(sql), itemSelection, kRollUpGrouping);
}

std::string RollUpDateBound(std::uint8_t dialect, bool byMonth, const std::string& month) {
  if (dialect == 1) return month;
  // Month 202403 gives 202403% for LIKE or 20240301 for the comparison from the month on.
  return month + (byMonth ? "%" : "01");
}

}  // namespace mcost::inline costing
