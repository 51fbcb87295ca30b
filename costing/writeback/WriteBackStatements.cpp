#include "costing/writeback/WriteBackStatements.h"

#include "framework/WhereBuilders.h"

namespace mcost::inline costing {

namespace {

// ---- "Last1": the document lines of the costed ledger lines ---------------
// Each row carries its document line's key, item, quantity and unit (null
// when the document has no such line), which the unit conversion needs.
// Actual cost (SYS014 "2"): only the lines of weighted-average items; FIFO
// and lot-level items have their documents written by their own costing.
constexpr const char* kDocLinesAverageA =
    "SELECT 'A' AS ITEM, LA006, LA007, LA008, LA012, LA013, "
    "TB001 AS DOCKEY, TB004 AS DOCITEM, TB007 AS DOCQTY, TB008 AS DOCUNIT FROM $$INVTA AS INVTA "
    "INNER JOIN $$INVTB AS INVTB ON TA001=TB001 AND TA002=TB002 "
    "INNER JOIN $$INVLA AS INVLA ON LA006=TB001 AND LA007=TB002 AND LA008=TB003 "
    "INNER JOIN $$CMSMC AS CMSMC ON MC001=LA009 AND MC004='1' "
    "LEFT JOIN $$INVMB AS INVMB ON MB001=TB004 "
    "WHERE TA006='Y' AND LA015='N' AND MB442='2' AND ";
constexpr const char* kDocLinesAverageB =
    "SELECT 'B' AS ITEM, LA006, LA007, LA008, LA012, LA013, "
    "TM001 AS DOCKEY, TM004 AS DOCITEM, TM007 AS DOCQTY, TM008 AS DOCUNIT FROM $$INVTL AS INVTL "
    "INNER JOIN $$INVTM AS INVTM ON TL001=TM001 AND TL002=TM002 "
    "INNER JOIN $$INVLA AS INVLA ON LA006=TM001 AND LA007=TM002 AND LA008=TM003 "
    "INNER JOIN $$CMSMC AS CMSMC ON MC001=LA009 AND MC004='1' "
    "LEFT JOIN $$INVMB AS INVMB ON MB001=TM004 "
    "WHERE TL014='Y' AND LA015='N' AND MB442='2' AND ";
// Standard cost (SYS014 "1"): every ledger line of a posted document.
constexpr const char* kDocLinesStandardA =
    "SELECT 'A' AS ITEM, LA006, LA007, LA008, LA012, LA013, "
    "TB001 AS DOCKEY, TB004 AS DOCITEM, TB007 AS DOCQTY, TB008 AS DOCUNIT FROM $$INVTA AS INVTA "
    "INNER JOIN $$INVLA AS INVLA ON LA006=TA001 AND LA007=TA002 "
    "INNER JOIN $$CMSMC AS CMSMC ON MC001=LA009 AND MC004='1' "
    "LEFT JOIN $$INVTB AS INVTB ON TB001=LA006 AND TB002=LA007 AND TB003=LA008 "
    "WHERE TA006='Y' AND LA015<>'y' AND ";
constexpr const char* kDocLinesStandardB =
    "SELECT 'B' AS ITEM, LA006, LA007, LA008, LA012, LA013, "
    "TM001 AS DOCKEY, TM004 AS DOCITEM, TM007 AS DOCQTY, TM008 AS DOCUNIT FROM $$INVTL AS INVTL "
    "INNER JOIN $$INVLA AS INVLA ON LA006=TL001 AND LA007=TL002 "
    "INNER JOIN $$CMSMC AS CMSMC ON MC001=LA009 AND MC004='1' "
    "LEFT JOIN $$INVTM AS INVTM ON TM001=LA006 AND TM002=LA007 AND TM003=LA008 "
    "WHERE TL014='Y' AND LA015<>'y' AND ";
// The lines of a document kind in the order of the ledger's key, the lines
// of one document line (a transfer's out and in line) by LA005, written as
// the columns that the joins' order reads in that order: the document's key,
// its line, the ledger line's LA005. The key columns equal LA006, LA007 and
// LA008 under the same trailing-blank collation, so that this is the order
// of LA006, LA007, LA008 and LA005, read without a sort. The joins in the
// order written: from the documents to their ledger lines by the ledger's
// key, not the whole ledger scanned for its documents.
constexpr const char* kDocLinesOrderAverageA = " ORDER BY TA001,TA002,TB003,LA005 OPTION (FORCE ORDER)";
constexpr const char* kDocLinesOrderAverageB = " ORDER BY TL001,TL002,TM003,LA005 OPTION (FORCE ORDER)";
constexpr const char* kDocLinesOrderStandardA = " ORDER BY TA001,TA002,LA008,LA005 OPTION (FORCE ORDER)";
constexpr const char* kDocLinesOrderStandardB = " ORDER BY TL001,TL002,LA008,LA005 OPTION (FORCE ORDER)";
// The document ranges of the parts: the key (type, number) from a document
// on, and before one. The type's own range lets the documents' key index
// start and end there.
constexpr const char* kDocumentsFromA =
    " AND TA001>=:DOCFROM0 AND (TA001>:DOCFROM1 OR TA001=:DOCFROM2 AND TA002>=:DOCFROM3)";
constexpr const char* kDocumentsBeforeA = " AND TA001<=:DOCTO0 AND (TA001<:DOCTO1 OR TA001=:DOCTO2 AND TA002<:DOCTO3)";
constexpr const char* kDocumentsFromB =
    " AND TL001>=:DOCFROM0 AND (TL001>:DOCFROM1 OR TL001=:DOCFROM2 AND TL002>=:DOCFROM3)";
constexpr const char* kDocumentsBeforeB = " AND TL001<=:DOCTO0 AND (TL001<:DOCTO1 OR TL001=:DOCTO2 AND TL002<:DOCTO3)";
constexpr const char* kMonthCondition = "LA004 LIKE :LA004";
constexpr const char* kFromCondition = "LA004>=:LA004";

// ---- "Last2": the ending stock by item and warehouse ----------------------
constexpr const char* kStockBalance =
    "SELECT LC001, LC003, MC004, SUM(LC005) AS AMT, ISNULL(SUM(LC004),0) AS QTY, ISNULL(SUM(LC030),0) AS PACKQTY "
    "FROM $$INVLC AS INVLC INNER JOIN $$INVMB AS INVMB ON LC001=MB001 "
    "LEFT JOIN $$CMSMC AS CMSMC ON LC003=MC001 WHERE LC002=:LC002";
constexpr const char* kStockBalanceGroup = " GROUP BY LC001, LC003, MC004 ";
constexpr const char* kStockMovements =
    "SELECT LA001 AS LC001, LA009 AS LC003, MC004, SUM(LA013*LA005) AS AMT, ISNULL(SUM(LA011*LA005),0) AS QTY, "
    "ISNULL(SUM(LA021*LA005),0) AS PACKQTY "
    "FROM $$INVLA AS INVLA INNER JOIN $$INVMB AS INVMB ON LA001=MB001 "
    "LEFT JOIN $$CMSMC AS CMSMC ON LA009=MC001 WHERE LA004>=:LA004";
constexpr const char* kStockMovementsGroup = " GROUP BY LA001, LA009, MC004 ";
constexpr const char* kStockOrder = " ORDER BY LC001,LC003 ";
// The rows of the movement part and of the lot stock's ledger part, ungrouped:
// one read of the month's ledger serves both.
constexpr const char* kStockMovementLines =
    "SELECT LA001, LA009, MC004, LA023, LA016, LA013*LA005 AS AMT, LA011*LA005 AS QTY, LA021*LA005 AS PACKQTY "
    "FROM $$INVLA AS INVLA INNER JOIN $$INVMB AS INVMB ON LA001=MB001 "
    "LEFT JOIN $$CMSMC AS CMSMC ON LA009=MC001 WHERE LA004>=:LA004";
constexpr const char* kLotOpening =
    "SELECT LE001, LE003, LE004, LE005, ISNULL(LE006,0) AS TEMP_SDQTY, ISNULL(LE032,0) AS TEMP_BZQTY "
    "FROM $$INVLE AS INVLE INNER JOIN $$INVMB AS INVMB ON MB001=LE001 WHERE LE002=:LE002";

// The item condition on column, as " AND (...)", or empty without one.
std::string ItemCondition(const char* column, const Variant& selection) {
  std::string where, clause;
  BuildConditionWhere(where, column, selection, kWhereTextValues, clause);
  return clause.empty() ? std::string() : " AND " + clause;
}

}  // namespace

const char* const kWriteBackUpdateINVTB =
    " UPDATE $$INVTB SET TB010=:TB010,   TB011=:TB011  WHERE TB001=:TB001 AND TB002=:TB002 AND TB003=:TB003 ";
const char* const kWriteBackUpdateINVTA =
    " UPDATE $$INVTA SET TA012=(SELECT SUM(TB011) FROM $$INVTB WHERE TB001=TA001 AND TB002=TA002 ) "
    "WHERE TA001=:TA001 AND TA002=:TA002 ";
const char* const kWriteBackUpdateINVTM =
    " UPDATE $$INVTM SET TM012=:TM012,TM013=:TM013  WHERE TM001=:TM001 AND TM002=:TM002 AND TM003=:TM003 ";
const char* const kWriteBackUpdateINVTL =
    " UPDATE $$INVTL SET TL021=(SELECT SUM(TM013) FROM $$INVTM WHERE TL001=TM001 AND TL002=TM002 ) "
    "WHERE TL001=:TL001 AND TL002=:TL002 ";
const char* const kLast1WorkLinesCreate =
    "CREATE TABLE #MCOSTLAST1L (DKIND CHAR(1) NOT NULL, K1 CHAR(4) NOT NULL, K2 CHAR(11) NOT NULL, "
    "K3 CHAR(4) NOT NULL, V1 FLOAT, V2 FLOAT, N INT)";
const char* const kLast1WorkLinesInsert =
    "INSERT INTO #MCOSTLAST1L (DKIND, K1, K2, K3, V1, V2, N) VALUES (:DKIND, :K1, :K2, :K3, :V1, :V2, :N)";
std::string Last1WorkLinesInsertSql(int rows) {
  std::string sql = "INSERT INTO #MCOSTLAST1L (DKIND, K1, K2, K3, V1, V2, N) VALUES ";
  for (int r = 0; r < rows; ++r) {
    const std::string n = std::to_string(r);
    if (r > 0) sql += ", ";
    sql += "(:DKIND" + n + ", :K1_" + n + ", :K2_" + n + ", :K3_" + n + ", :V1_" + n + ", :V2_" + n + ", :N" + n + ")";
  }
  return sql;
}
const char* const kLast1WorkDocsCreate =
    "CREATE TABLE #MCOSTLAST1D (DKIND CHAR(1) NOT NULL, K1 CHAR(4) NOT NULL, K2 CHAR(11) NOT NULL)";
const char* const kLast1WorkDocsInsert = "INSERT INTO #MCOSTLAST1D (DKIND, K1, K2) VALUES (:DKIND, :K1, :K2)";
const char* const kLast1WorkDrop[] = {"DROP TABLE #MCOSTLAST1L", "DROP TABLE #MCOSTLAST1D"};
const char* const kLast1SetINVTB =
    " UPDATE $$INVTB SET TB010=W.V1, TB011=W.V2 FROM $$INVTB INVTB INNER JOIN #MCOSTLAST1L W "
    "ON W.DKIND='A' AND W.K1=TB001 AND W.K2=TB002 AND W.K3=TB003 WHERE W.N>=:N ";
const char* const kLast1SetINVTM =
    " UPDATE $$INVTM SET TM012=W.V1, TM013=W.V2 FROM $$INVTM INVTM INNER JOIN #MCOSTLAST1L W "
    "ON W.DKIND='B' AND W.K1=TM001 AND W.K2=TM002 AND W.K3=TM003 WHERE W.N>=:N ";
const char* const kLast1SetINVTA =
    " UPDATE $$INVTA SET TA012=(SELECT SUM(TB011) FROM $$INVTB WHERE TB001=TA001 AND TB002=TA002 ) "
    "FROM $$INVTA INVTA INNER JOIN #MCOSTLAST1D D ON D.DKIND='A' AND D.K1=TA001 AND D.K2=TA002 ";
const char* const kLast1SetINVTL =
    " UPDATE $$INVTL SET TL021=(SELECT SUM(TM013) FROM $$INVTM WHERE TL001=TM001 AND TL002=TM002 ) "
    "FROM $$INVTL INVTL INNER JOIN #MCOSTLAST1D D ON D.DKIND='B' AND D.K1=TL001 AND D.K2=TL002 ";
const char* const kWriteBackCountINVMC =
    " SELECT count(*) AS REC FROM $$INVMC INVMC WHERE MC001=:MC001 AND MC002=:MC002 ";
const char* const kWriteBackInsertINVMC =
    "INSERT INTO $$INVMC (MC001, MC002, MC008, MC007, MC014, MC003, MC004, MC005, MC006, MC009, MC010, "
    "MC011, MC012, MC013, MC015) VALUES (:MC001, :MC002, :MC008, :MC007, :MC014, '', 0, 0, 0, 0, 0, "
    "'', '', '', '')";
const char* const kWriteBackUpdateINVMC = " UPDATE $$INVMC SET MC008=:MC008  WHERE MC001=:MC001 and MC002=:MC002 ";
const char* const kWriteBackUpdateINVMB =
    " UPDATE $$INVMB SET MB065=:MB065,MB064=:MB064,MB089=:MB089  WHERE MB001=:MB001 ";

const char* const kUnitConvKindSQL = " SELECT MA024 FROM $$CMSMA  ";
const char* const kUnitRatiosSQL =
    "SELECT MB004, MB072, ISNULL(A.MD003,0) AS F1, ISNULL(A.MD004,0) AS F2, ISNULL(B.MD003,0) AS F3, "
    "ISNULL(B.MD004,0) AS F4, ISNULL(C.MD003,0) AS F5, ISNULL(C.MD004,0) AS F6 "
    "FROM $$INVMB INVMB (NOLOCK) "
    "LEFT JOIN $$INVMD A (NOLOCK) ON A.MD001=MB001 AND A.MD002=:FROMUNIT "
    "LEFT JOIN $$INVMD B (NOLOCK) ON B.MD001=MB001 AND B.MD002=(CASE WHEN :TOUNIT='' THEN MB004 ELSE :TOUNIT2 END) "
    "LEFT JOIN $$INVMD C (NOLOCK) ON C.MD001=MB001 AND C.MD002=MB072 "
    "WHERE MB001=:MB001";

std::array<std::string, 2> WriteBackDocumentLinesSql(bool standard, bool wholeMonth, const Variant& itemSelection) {
  return WriteBackDocumentLinesSql(standard, wholeMonth, itemSelection, false, false);
}

std::array<std::string, 2> WriteBackDocumentLinesSql(bool standard, bool wholeMonth, const Variant& itemSelection,
                                                     bool from, bool before) {
  const std::string periodCondition = wholeMonth ? kMonthCondition : kFromCondition;
  const std::string items = ItemCondition("LA001", itemSelection);
  const std::string rangeA = std::string(from ? kDocumentsFromA : "") + (before ? kDocumentsBeforeA : "");
  const std::string rangeB = std::string(from ? kDocumentsFromB : "") + (before ? kDocumentsBeforeB : "");
  return {std::string(standard ? kDocLinesStandardA : kDocLinesAverageA) + periodCondition + items + rangeA +
              (standard ? kDocLinesOrderStandardA : kDocLinesOrderAverageA),
          std::string(standard ? kDocLinesStandardB : kDocLinesAverageB) + periodCondition + items + rangeB +
              (standard ? kDocLinesOrderStandardB : kDocLinesOrderAverageB)};
}

const char* const kDocumentLinesKeys[2] = {
    "SELECT TA001, TA002 FROM $$INVTA AS INVTA WHERE TA006='Y' ORDER BY TA001, TA002",
    "SELECT TL001, TL002 FROM $$INVTL AS INVTL WHERE TL014='Y' ORDER BY TL001, TL002"};

std::string WriteBackStockSql(const Variant& itemSelection) {
  const std::string items = ItemCondition("MB001", itemSelection);
  return std::string(kStockBalance) + items + kStockBalanceGroup + " UNION ALL " + kStockMovements + items +
         kStockMovementsGroup + kStockOrder;
}

std::string WriteBackStockBalanceSql(const Variant& itemSelection) {
  return std::string(kStockBalance) + ItemCondition("MB001", itemSelection) + kStockBalanceGroup;
}

std::string WriteBackStockMovementLinesSql(const Variant& itemSelection, bool from, bool before) {
  return std::string(kStockMovementLines) + ItemCondition("MB001", itemSelection) +
         (from ? " AND MB001>=:MB001FROM" : "") + (before ? " AND MB001<:MB001BEFORE" : "");
}

std::string WriteBackStockItemsSql(const Variant& itemSelection) {
  return "SELECT MB001 FROM $$INVMB AS INVMB WHERE MB001 IS NOT NULL" + ItemCondition("MB001", itemSelection) +
         " ORDER BY MB001";
}

std::string WriteBackLotOpeningSql(const Variant& itemSelection) {
  return std::string(kLotOpening) + ItemCondition("MB001", itemSelection);
}

}  // namespace mcost::inline costing
