// The statements of the line-by-line path, set before each of its passes:
// the item's ledger lines, the ledger line update and the document line and
// total updates of the two transfer document kinds.
#include <string>

#include "costing/PackingQuantity.h"
#include "costing/TdmMCOST7.h"

namespace {

// The item's ledger lines in costed warehouses from the first day of the
// period on, receipts of a day before its issues. The period is the checked
// "YYYYMM" of the run (six digits), the item the one parameter.
std::string LedgerLinesSQL(std::uint8_t dialect, const std::string& period) {
  const std::string columns =
      "SELECT LA004, LA006, LA007, LA008, LA005, LA015, LA017, LA018, LA019, LA020, "
      "SIGN(LA011)*FLOOR(ABS(LA011)) AS LA011A, LA011-SIGN(LA011)*FLOOR(ABS(LA011)) AS LA011B";
  if (dialect == 1) {
    return columns +
           " FROM $$INVLA INVLA, $$CMSMC CMSMC WHERE MC001=LA009 AND MC004='1' AND LA015<>'y' AND LA001=:LA001"
           " AND NVL(SUBSTR(LA004,1,6),CHR(3))>='" + period + "' ORDER BY LA004, LA015 DESC";
  }
  return columns +
         " FROM $$INVLA AS INVLA INNER JOIN $$CMSMC AS CMSMC ON MC001=LA009 AND MC004='1'"
         " WHERE LA015<>'y' AND LA001=:LA001 AND LA004>='" + period + "01' ORDER BY LA004, LA015 DESC";
}

constexpr const char* kLedgerLineUpdate =
    " UPDATE $$INVLA SET LA012=:LA012,LA013=:LA013,LA017=:LA017,LA018=:LA018,LA019=:LA019,LA020=:LA020  "
    "WHERE LA006=:LA006 AND LA007=:LA007 AND LA008=:LA008 AND LA005=:LA005 ";

// A document line's cost and its unit cost per converted quantity. Values:
// COSTA, MF005, COSTB, MF005A, the line (three), the cost, the line (three).
// key: line key prefix ("TB"/"TM"), the columns by their role.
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

std::string DocLineUpdateSQL(const DocLine& d, bool oracle) {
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
         PackingQuantitySql(q, "MD003", "MD004") + "), :MF005A) END" + from + "L." + d.k1 + "=:" + d.k1 +
         "C AND L." + d.k2 + "=:" + d.k2 + "C AND L." + d.k3 + "=:" + d.k3 + "C), " + d.cost + "=:" + d.cost +
         "  WHERE " + d.k1 + "=:" + d.k1 + " AND " + d.k2 + "=:" + d.k2 + " AND " + d.k3 + "=:" + d.k3 + " ";
}

constexpr DocLine kTransferLine{"INVTB", "TB010", "TB011", "TB007", "TB020", "TB004", "TB001", "TB002", "TB003"};
constexpr DocLine kOtherTransferLine{"INVTM", "TM012", "TM013", "TM007", "TM025", "TM004", "TM001", "TM002", "TM003"};

}  // namespace

void TdmMCOST7::SetPerLineStatements() {
  const bool oracle = DBDialect == 1;
  SetStatement(*qryTemp, LedgerLinesSQL(DBDialect, PeriodYM.AsString()), TempValues);
  ApplyOwnerPrefix("qryTemp");
  SetStatement(*qryOther, kLedgerLineUpdate, OtherValues);
  ApplyOwnerPrefix("qryOther");
  SetStatement(*qryBatch1, DocLineUpdateSQL(kTransferLine, oracle), Batch1Values);
  ApplyOwnerPrefix("qryBatch1");
  SetStatement(*qryBatch2,
               oracle ? " UPDATE $$INVTA SET TA012=(SELECT SUM(NVL(TB011,0)) FROM $$INVTB WHERE TB001=TA001 AND "
                        "TB002=TA002 ) WHERE TA001=:TA001 AND TA002=:TA002 "
                      : " UPDATE $$INVTA SET TA012=(SELECT SUM(TB011) FROM $$INVTB WHERE TB001=TA001 AND "
                        "TB002=TA002 ) WHERE TA001=:TA001 AND TA002=:TA002 ",
               Batch2Values);
  ApplyOwnerPrefix("qryBatch2");
  SetStatement(*qryBatch3, DocLineUpdateSQL(kOtherTransferLine, false), Batch3Values);
  ApplyOwnerPrefix("qryBatch3");
  SetStatement(*qryBatch4,
               " UPDATE $$INVTL SET TL021=(SELECT SUM(TM013) FROM $$INVTM WHERE TM001=TL001 AND TM002=TL002 ) "
               "WHERE TL001=:TL001 AND TL002=:TL002 ",
               Batch4Values);
  ApplyOwnerPrefix("qryBatch4");
}
