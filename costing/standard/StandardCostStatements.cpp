#include "costing/standard/StandardCostStatements.h"

#include "costing/CostElements.h"
#include "costing/PackingQuantity.h"

namespace mcost::inline costing {

namespace {

// The quantity a term prices: LA011, or its whole units plus its fraction
// × 1000 / MD003 × MD004 with the term's own ratio parameters. The
// converted form is chosen only for a ratio whose MD003 and MD004 are not 0.
std::string TermQuantity(bool converted, bool oracle, const std::string& term) {
  std::string q = oracle ? "NVL(LA011,0)" : "LA011";
  if (!converted) return q;
  return "(" + PackingQuantitySql(q, ":MD003" + term, ":MD004" + term) + ")";
}

std::string Term(bool converted, bool oracle, const std::string& term) {
  const std::string cost = oracle ? ":UNITCOST" + term : "CAST(:UNITCOST" + term + " AS NUMERIC(17, 8))";
  return "ROUND(" + TermQuantity(converted, oracle, term) + "*" + cost + ", :MF006" + term + ")";
}

}  // namespace

std::string StandardCostLedgerUpdateSql(bool converted, bool oracle, bool monthOnly) {
  std::string sql = "UPDATE $$INVLA SET LA012=:UNITCOST";
  const ElementColumns& columns = kLedgerElements;
  const char* terms[] = {"A", "B", "C", "D"};
  for (int i = 0; i < CostElements::kCount; ++i) {
    sql += std::string(", ") + columns[i] + "=" + Term(converted, oracle, terms[i]);
  }
  sql += ", LA013=";
  for (int i = 0; i < CostElements::kCount; ++i) {
    if (i > 0) sql += "+";
    sql += Term(converted, oracle, std::string(terms[i]) + "C");
  }
  sql +=
      " WHERE LA001=:LA001 AND LA009 IN ( SELECT MC001 FROM $$CMSMC CMSMC WHERE MC001=LA009 AND MC004='1' ) "
      "AND LA015<>'y' ";
  if (oracle) {
    sql += monthOnly ? " AND nvl(SUBSTR(LA004,1,6),chr(3))=:LA004 " : " AND nvl(SUBSTR(LA004,1,6),chr(3))>=:LA004 ";
  } else {
    sql += monthOnly ? " AND LA004 LIKE :LA004 " : " AND LA004>= :LA004 ";
  }
  return sql;
}

}  // namespace mcost::inline costing
