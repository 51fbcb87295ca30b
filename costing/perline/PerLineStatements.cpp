/*
 * Builds the SQL text that the line-by-line pass puts on its queries and runs nothing itself. The
 * ledger select feeds the walk, the ledger update writes a line back, and the document updates
 * carry the cost on to a line and then to its header. The two line updates come from one builder
 * fed with a table of column names, so a change there reaches transfers and issues alike. Totals
 * are summed from stored lines, so a line update has to run before its total.
 */
#include "costing/perline/PerLineStatements.h"

#include "costing/PackingQuantity.h"

namespace mcost::inline costing {

// The walk's order: by date, a day's receipts before its issues, then by the
// ordering key within the date and the line's key, so that every line has
// one place whatever order the ledger's rows are stored in (lines of one day
// and one kind were taken in their stored order before).
std::string PerLineLedgerLinesSql(std::uint8_t dialect, const std::string& period) {
  // Cuts toward zero, so both parts keep the sign and add up to LA011: -2.75 gives -2 and -0.75,
  // where a plain FLOOR would give -3 and 0.25.
  const std::string columns =
      "SELECT LA004, LA006, LA007, LA008, LA005, LA015, LA017, LA018, LA019, LA020, "
      "SIGN(LA011)*FLOOR(ABS(LA011)) AS LA011A, LA011-SIGN(LA011)*FLOOR(ABS(LA011)) AS LA011B";
  if (dialect == 1) {
    return columns +
           " FROM $$INVLA INVLA, $$CMSMC CMSMC WHERE MC001=LA009 AND MC004='1' AND LA015<>'y' AND LA001=:LA001"
           " AND NVL(SUBSTR(LA004,1,6),CHR(3))>='" +
           period + "' ORDER BY LA004, LA015 DESC, LA022, LA006, LA007, LA008, LA005";
  }
  // LA004 is compared as a full date here, hence the "01": period 202403 starts at 20240301. The
  // Oracle form compares the first six characters instead.
  return columns +
         " FROM $$INVLA AS INVLA INNER JOIN $$CMSMC AS CMSMC ON MC001=LA009 AND MC004='1'"
         " WHERE LA015<>'y' AND LA001=:LA001 AND LA004>='" +
         period + "01' ORDER BY LA004, LA015 DESC, LA022, LA006, LA007, LA008, LA005";
}

// LA005 is part of the key: without it, lines that share LA006 to LA008 but differ in LA005 would
// all take the same cost.
const char* const kPerLineLedgerLineUpdate =
    " UPDATE $$INVLA SET LA012=:LA012,LA013=:LA013,LA017=:LA017,LA018=:LA018,LA019=:LA019,LA020=:LA020  "
    "WHERE LA006=:LA006 AND LA007=:LA007 AND LA008=:LA008 AND LA005=:LA005 ";

// With NVL, lines whose TB011 are all null total 0; the MS SQL form gives null for them.
const char* const kPerLineTransferTotalOracle =
    " UPDATE $$INVTA SET TA012=(SELECT SUM(NVL(TB011,0)) FROM $$INVTB WHERE TB001=TA001 AND "
    "TB002=TA002 ) WHERE TA001=:TA001 AND TA002=:TA002 ";
const char* const kPerLineTransferTotalMsSql =
    " UPDATE $$INVTA SET TA012=(SELECT SUM(TB011) FROM $$INVTB WHERE TB001=TA001 AND "
    "TB002=TA002 ) WHERE TA001=:TA001 AND TA002=:TA002 ";
const char* const kPerLineIssueTotal =
    " UPDATE $$INVTL SET TL021=(SELECT SUM(TM013) FROM $$INVTM WHERE TM001=TL001 AND TM002=TL002 ) "
    "WHERE TL001=:TL001 AND TL002=:TL002 ";

const char* const kPerLineTransferTypes = "SELECT DISTINCT TB001 FROM $$INVTB INVTB";
const char* const kPerLineIssueTypes = "SELECT DISTINCT TM001 FROM $$INVTM INVTM";

namespace {

// A document line table's columns by their role.
struct DocLine {
  const char* table;
  const char* unitCost;
  const char* cost;
  const char* qty;
  const char* unit;
  const char* item;
  const char* k1;
  const char* k2;
  const char* k3;
};

// Filled by position in the order of DocLine's fields; as all are plain strings, a swapped pair
// would still compile.
constexpr DocLine kTransferLine{"INVTB", "TB010", "TB011", "TB007", "TB020", "TB004", "TB001", "TB002", "TB003"};
constexpr DocLine kIssueLine{"INVTM", "TM012", "TM013", "TM007", "TM025", "TM004", "TM001", "TM002", "TM003"};

// The sub-select reads the line again as L to join its unit conversion. The outer join keeps a
// line without one; its MD003 and MD004 then count as 0 and the cost is divided by the plain
// quantity: 100 over 8 at two decimals gives 12.50. A zero or null quantity is caught first and
// gives 0, not a division error. Each placeholder has its own name, even where a value recurs.
std::string DocLineUpdateSql(const DocLine& d, bool oracle) {
  const std::string q = std::string("L.") + d.qty;
  const std::string md = oracle ? "NVL(MD003,0)" : "ISNULL(MD003,0)";
  const std::string md4 = oracle ? "NVL(MD004,0)" : "ISNULL(MD004,0)";
  const std::string qtyZero = oracle ? "NVL(" + q + ",0)=0" : "ISNULL(" + q + ",0)=0";
  const std::string from = oracle ? std::string(" FROM $$") + d.table + " L, $$INVMD INVMD WHERE L." + d.item +
                                        "=MD001(+) AND L." + d.unit + "=MD002(+) AND "
                                  : std::string(" FROM $$") + d.table + " AS L LEFT JOIN $$INVMD AS INVMD ON L." +
                                        d.item + "=MD001 AND L." + d.unit + "=MD002 WHERE ";
  return std::string(" UPDATE $$") + d.table + " SET " + d.unitCost + "=(SELECT CASE WHEN " + qtyZero +
         " THEN 0 WHEN " + md + "=0 OR " + md4 + "=0 THEN ROUND(:COSTA/" + q + ", :MF005) ELSE ROUND(:COSTB/(" +
         PackingQuantitySql(q, "MD003", "MD004") + "), :MF005A) END" + from + "L." + d.k1 + "=:" + d.k1 + "C AND L." +
         d.k2 + "=:" + d.k2 + "C AND L." + d.k3 + "=:" + d.k3 + "C), " + d.cost + "=:" + d.cost + "  WHERE " + d.k1 +
         "=:" + d.k1 + " AND " + d.k2 + "=:" + d.k2 + " AND " + d.k3 + "=:" + d.k3 + " ";
}

}  // namespace

std::string PerLineTransferLineUpdateSql(bool oracle) { return DocLineUpdateSql(kTransferLine, oracle); }

std::string PerLineIssueLineUpdateSql() { return DocLineUpdateSql(kIssueLine, false); }

}  // namespace mcost::inline costing
