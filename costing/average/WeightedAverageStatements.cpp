/*
 * Supplies the SQL texts for pricing an item's stock issues at a weighted average, in MS SQL
 * Server and Oracle forms. Receipt sums feed the average, an earlier INVLB month offers a fallback
 * cost, and the counts let WriteItemMonthCost choose between updating and inserting the month row.
 * Only the issue update is assembled at run time, since its shape depends on quantity conversion,
 * database and date range.
 */
#include "costing/average/WeightedAverageStatements.h"

#include "costing/CostElements.h"
#include "costing/PackingQuantity.h"

namespace mcost::inline costing {

// FLOOR works on the absolute value and SIGN restores the sign, so whole units are cut toward
// zero: with LA005 at 1, -2.5 splits into -2 and -0.5, not -3 and 0.5.
const char* const kWavgReceiptsMsSql =
    "SELECT COSTA=ISNULL(SUM(LA017*LA005),0), COSTB=ISNULL(SUM(LA018*LA005),0), "
    "COSTC=ISNULL(SUM(LA019*LA005),0), COSTD=ISNULL(SUM(LA020*LA005),0), "
    "LA011A=ISNULL(SUM(FLOOR(ABS(LA011))*SIGN(LA011)*LA005),0), "
    "LA011B=ISNULL(SUM(LA011*LA005),0)-ISNULL(SUM(FLOOR(ABS(LA011))*SIGN(LA011)*LA005),0) "
    "FROM $$INVLA INVLA INNER JOIN $$CMSMC CMSMC ON MC001=LA009 "
    "WHERE LA001=:LA001 AND MC004='1' AND LA004 LIKE :LA004 AND (LA015='Y' OR LA015='R')";
const char* const kWavgReceiptsOracle =
    "SELECT NVL(SUM(LA017*LA005),0) COSTA, NVL(SUM(LA018*LA005),0) COSTB, "
    "NVL(SUM(LA019*LA005),0) COSTC, NVL(SUM(LA020*LA005),0) COSTD, "
    "NVL(SUM(FLOOR(ABS(LA011))*SIGN(LA011)*LA005),0) LA011A, "
    "NVL(SUM(LA011*LA005),0)-NVL(SUM(FLOOR(ABS(LA011))*SIGN(LA011)*LA005),0) LA011B "
    "FROM $$INVLA INVLA, $$CMSMC CMSMC "
    "WHERE MC001=LA009 AND LA001=:LA001 AND MC004='1' AND SUBSTR(LA004,1,6)=:LA004 "
    "AND (LA015='Y' OR LA015='R')";

const char* const kWavgLastCostMsSql =
    "SELECT TOP 1 LB002, LB011, LB012, LB013, LB014 FROM $$INVLB INVLB "
    "WHERE LB001=:LB001 AND LB002<:LB002 AND LB011+LB012+LB013+LB014>0 ORDER BY LB002 DESC";
// No row limit applies here, so a reader must take the first row, the latest month.
const char* const kWavgLastCostOracle =
    "SELECT LB002, LB011, LB012, LB013, LB014 FROM $$INVLB INVLB "
    "WHERE LB001=:LB001 AND LB002<:LB002 AND NVL(LB011,0)+NVL(LB012,0)+NVL(LB013,0)+NVL(LB014,0)>0 "
    "ORDER BY LB002 DESC";

const char* const kWavgMonthCountMsSql =
    " SELECT COUNT(*) AS REC FROM $$INVLA INVLA WHERE LA001=:LA001 AND LA004 LIKE :LA004 ";
const char* const kWavgMonthCountOracle =
    " SELECT COUNT(*) AS REC FROM $$INVLA INVLA WHERE LA001=:LA001 AND nvl(SUBSTR(LA004,1,6),chr(3))=:LA004 ";
const char* const kWavgMonthRowCount =
    " SELECT COUNT(*) AS REC FROM $$INVLB INVLB WHERE LB001=:LB001 AND LB002=:LB002 ";

const char* const kWavgMonthInsert =
    "INSERT INTO $$INVLB (LB001, LB002, LB015, LB003, LB004, LB006, LB007, LB008, LB009, LB010, LB011, LB012, "
    "LB013, LB014) VALUES (:LB001, :LB002, 0, 0, 0, 0, 0, 0, 0, :LB010, :LB011, :LB012, :LB013, :LB014)";
// The keys come last here but first in the insert, so the two value arrays are not
// interchangeable. LB003 to LB009 keep their values.
const char* const kWavgMonthUpdate =
    " UPDATE $$INVLB SET LB010=:LB010,LB011=:LB011,LB012=:LB012,LB013=:LB013,LB014=:LB014  "
    "WHERE LB001=:LB001 AND LB002=:LB002 ";

namespace {

// The quantity of an issue line: LA011, or its whole units plus its
// thousandths converted through the ratio pair of the term (the statement is
// chosen only for a ratio whose MD003 and MD004 are not 0).
std::string IssueQuantity(bool converted, const std::string& term) {
  if (!converted) return "LA011";
  return "(" + PackingQuantitySql("LA011", ":MD003" + term, ":MD004" + term) + ")";
}

// The suffix gives each ROUND its own parameters: unconverted term A on Oracle reads
// ROUND(LA011*:UNITCOSTA,:MF006A).
std::string IssueTerm(bool converted, bool oracle, const std::string& term) {
  const std::string cost = oracle ? ":UNITCOST" + term : "CAST(:UNITCOST" + term + " AS NUMERIC(17,8))";
  return "ROUND(" + IssueQuantity(converted, term) + "*" + cost + ",:MF006" + term + ")";
}

}  // namespace

std::string WavgIssueUpdateSql(bool converted, bool oracle, bool monthOnly) {
  std::string sql = "UPDATE $$INVLA SET LA012=:UNITCOST";
  const ElementColumns& columns = kLedgerElements;
  const char* terms[] = {"A", "B", "C", "D"};
  for (int i = 0; i < CostElements::kCount; ++i) {
    sql += std::string(", ") + columns[i] + "=" + IssueTerm(converted, oracle, terms[i]);
  }
  // An UPDATE reads old column values on its right side, so LA013 cannot sum the columns set above
  // and repeats their terms under suffixes AA to DD. Summing rounded terms keeps the total equal
  // to its parts: four amounts of 0.004 at 2 decimals give 0.00, not 0.02.
  sql += ", LA013=";
  for (int i = 0; i < CostElements::kCount; ++i) {
    if (i > 0) sql += "+";
    sql += IssueTerm(converted, oracle, std::string(terms[i]) + terms[i]);
  }
  sql +=
      " WHERE LA001=:LA001 AND LA009 IN (SELECT MC001 FROM $$CMSMC CMSMC WHERE MC004='1')"
      " AND (LA015='N' OR LA015='r')";
  if (oracle) {
    // CHR(3) sorts below the digits, so a line with a null LA004 matches neither range.
    sql += monthOnly ? " AND NVL(SUBSTR(LA004,1,6),CHR(3))=:LA004 " : " AND NVL(SUBSTR(LA004,1,6),CHR(3))>=:LA004 ";
  } else {
    sql += monthOnly ? " AND LA004 LIKE :LA004 " : " AND LA004>=:LA004 ";
  }
  return sql;
}

}  // namespace mcost::inline costing
