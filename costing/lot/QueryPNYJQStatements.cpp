#include "costing/lot/QueryPNYJQStatements.h"

#include "costing/PackingQuantity.h"
#include "costing/statements/SqlText.h"

namespace mcost::inline costing {

// The statements of the lot costing, by place: the item-level form and the
// element-detail form.
//
// Date bounds: :DATEFROM is the year-month followed by "00", :DATETO the
// year-month followed by "32" (the month only) or the latest ledger month
// followed by "31" (the month and every later one).
namespace {

// 1: the item's conversion ratio for its packing unit.
constexpr char kItemRatioSql[] =
    "SELECT MD002, MD003, MD004 FROM $$INVMD INVMD INNER JOIN $$INVMB INVMB ON MB001=MD001 AND MB072=MD002 "
    "WHERE MD001=:MB001";
// 2: the item's lots.
constexpr char kItemLotsSql[] = "SELECT ME001, ME002 FROM $$INVME INVME WHERE ME001=:ME001 ORDER BY ME002";
// 3: the lot's totals of the month: the cost-taking receipts of costed
// warehouses plus the lot's opening row. The quantity comes whole and split
// into whole units (WHOLEQTY) and the rest (RESTQTY).
constexpr char kMonthTotalsSql[] =
    "SELECT TOTQTY=ISNULL(SUM(QTY),0), TOTCOST=ISNULL(SUM(COST),0), COSTA=ISNULL(SUM(CA),0), "
    "COSTB=ISNULL(SUM(CB),0), COSTC=ISNULL(SUM(CC),0), COSTD=ISNULL(SUM(CD),0), "
    "WHOLEQTY=ISNULL(SUM(WQ),0), RESTQTY=ISNULL(SUM(QTY),0)-ISNULL(SUM(WQ),0) FROM ("
    "SELECT QTY=SUM(LA011*LA005), COST=SUM(LA013*LA005), CA=SUM(LA017*LA005), CB=SUM(LA018*LA005), "
    "CC=SUM(LA019*LA005), CD=SUM(LA020*LA005), WQ=SUM(FLOOR(ABS(LA011))*SIGN(LA011)*LA005) "
    "FROM $$INVLA INVLA INNER JOIN $$CMSMC CMSMC ON MC001=LA009 "
    "WHERE LA001=:LA001 AND LA016=:LA016 AND LA004 LIKE :LA004 AND LA015='Y' AND MC004='1' "
    "UNION ALL "
    "SELECT QTY=LN004, COST=LN005, CA=LN007, CB=LN008, CC=LN009, CD=LN010, WQ=FLOOR(ABS(LN004))*SIGN(LN004) "
    "FROM $$INVLN INVLN WHERE LN001=:LA001 AND LN002=:LA016 AND LN003=:LN003) LOTTOTALS";
// 4: the lot's issue lines of costed warehouses in the range zeroed
// (statement 24 prices the same lines; lines of other warehouses keep their
// costs).
constexpr char kIssueLinesZeroedSql[] =
    "UPDATE $$INVLA SET LA017=0, LA018=0, LA019=0, LA020=0, LA013=0, LA012=0 "
    "WHERE LA001=:LA001 AND LA016=:LA016 AND LA015 IN ('N','r') "
    "AND LA009 IN (SELECT MC001 FROM $$CMSMC CMSMC WHERE MC004='1') "
    "AND LA004>:DATEFROM AND LA004<=:DATETO";
// 22: the lot's latest earlier month with a unit cost.
constexpr char kEarlierUnitCostSql[] =
    "SELECT TOP 1 LN003, LN012, LN013, LN014, LN015 FROM $$INVLN INVLN "
    "WHERE LN001=:LN001 AND LN002=:LN002 AND LN003<:LN003 AND LN011>0 ORDER BY LN003 DESC";
// 23: the item's standard costs.
constexpr char kItemStandardCostsSql[] = "SELECT MB057, MB058, MB059, MB060 FROM $$INVMB INVMB WHERE MB001=:MB001";
// 24 (kIssueLinesPricedSql below): the tail after the four element amounts
// and their total.
constexpr char kIssueLinesPricedTail[] =
    "LA012=:UnitCost WHERE LA001=:LA001 AND LA016=:LA016 AND LA015 IN ('N','r') "
    "AND LA009 IN (SELECT MC001 FROM $$CMSMC CMSMC WHERE MC004='1') "
    "AND LA004>=:DATEFROM AND LA004<=:DATETO";
// 25: the lot's month row takes the unit costs.
constexpr char kMonthRowUpdateSql[] =
    "UPDATE $$INVLN SET LN011=:LN011, LN012=:LN012, LN013=:LN013, LN014=:LN014, LN015=:LN015 "
    "WHERE LN001=:LN001 AND LN002=:LN002 AND LN003=:LN003";
// 26: whether the lot has a ledger line in the month.
constexpr char kLedgerLineInMonthSql[] =
    "SELECT TOP 1 LA001 FROM $$INVLA INVLA WHERE LA001=:LA001 AND LA016=:LA016 AND LA004 LIKE :LA004";
// 27: the lot's month row inserted with the unit costs.
constexpr char kMonthRowInsertSql[] =
    "INSERT INTO $$INVLN (LN001, LN002, LN003, LN004, LN005, LN006, LN007, LN008, LN009, LN010, LN011, LN012, "
    "LN013, LN014, LN015, LN016) VALUES (:LN001, :LN002, :LN003, 0, 0, ' ', 0, 0, 0, 0, :LN011, :LN012, :LN013, "
    ":LN014, :LN015, 0)";
// The ledger conditions a transfer line must meet to take its lot's cost
// (28 and 30): an issue ('N') of a costed warehouse in the date range, of a
// document type outside category 12 or, for category 12, the line's
// receiving side.
constexpr char kTransferLedgerCondition[] =
    "LA015='N' AND MC004='1' AND (MQ003<>'12' OR LA005=1) AND LA004>=:DATEFROM AND "
    "LA004<=:DATETO";
// 28 (kTransferLinesSql below): the joins of the lot's transfer lines of
// posted documents, which take their ledger cost.
constexpr char kTransferLinesJoins[] =
    "FROM $$INVTB INVTB INNER JOIN $$INVTA INVTA ON TA001=TB001 AND TA002=TB002 "
    "INNER JOIN $$INVLA INVLA ON LA006=TB001 AND LA007=TB002 AND LA008=TB003 "
    "INNER JOIN $$CMSMC CMSMC ON MC001=LA009 INNER JOIN $$CMSMQ CMSMQ ON MQ001=TB001 "
    "WHERE TB004=:TB004 AND TB014=:TB014 AND TA006='Y' AND ";
// 29 (kIssueDocLinesSql below): the joins of the lot's issue document lines
// of posted documents.
constexpr char kIssueDocLinesJoins[] =
    "FROM $$INVTM INVTM INNER JOIN $$INVTL INVTL ON TL001=TM001 AND TL002=TM002 "
    "INNER JOIN $$INVLA INVLA ON LA006=TM001 AND LA007=TM002 AND LA008=TM003 "
    "INNER JOIN $$CMSMC CMSMC ON MC001=LA009 "
    "WHERE TM004=:TM004 AND TM016=:TM016 AND TL014='Y' AND LA015='N' AND MC004='1' "
    "AND LA004>=:DATEFROM AND LA004<=:DATETO";
// 30 (kTransferDocTotalsSql below): the totals of the transfer
// documents with a costed line of the item.
constexpr char kTransferDocTotalsHead[] =
    "UPDATE INVTA SET TA012=(SELECT ISNULL(SUM(TB011),0) FROM $$INVTB LINES WHERE LINES.TB001=TA001 AND "
    "LINES.TB002=TA002) "
    "FROM $$INVTA INVTA INNER JOIN (SELECT DISTINCT TB001, TB002 FROM $$INVTB INVTB "
    "INNER JOIN $$INVLA INVLA ON LA006=TB001 AND LA007=TB002 AND LA008=TB003 "
    "INNER JOIN $$CMSMC CMSMC ON MC001=LA009 INNER JOIN $$CMSMQ CMSMQ ON MQ001=TB001 "
    "WHERE TB004=:TB004 AND ";
constexpr char kTransferDocTotalsTail[] = ") DOCS ON DOCS.TB001=TA001 AND DOCS.TB002=TA002";
// 31: the totals of the issue documents with a costed line of the item.
constexpr char kIssueDocTotalsSql[] =
    "UPDATE INVTL SET TL021=(SELECT ISNULL(SUM(TM013),0) FROM $$INVTM LINES WHERE LINES.TM001=TL001 AND "
    "LINES.TM002=TL002) "
    "FROM $$INVTL INVTL INNER JOIN (SELECT DISTINCT TM001, TM002 FROM $$INVTM INVTM "
    "INNER JOIN $$INVLA INVLA ON LA006=TM001 AND LA007=TM002 AND LA008=TM003 "
    "INNER JOIN $$CMSMC CMSMC ON MC001=LA009 "
    "WHERE TM004=:TM004 AND LA015='N' AND MC004='1' AND LA004>=:DATEFROM AND LA004<=:DATETO) DOCS "
    "ON DOCS.TM001=TL001 AND DOCS.TM002=TL002";
// 37: the item's latest earlier month with a unit cost.
constexpr char kItemEarlierUnitCostSql[] =
    "SELECT TOP 1 LB002, LB011, LB012, LB013, LB014 FROM $$INVLB INVLB "
    "WHERE LB001=:LB001 AND LB002<:LB002 AND LB010>0 ORDER BY LB002 DESC";
// 38: the item's month row takes the element prices.
constexpr char kItemMonthRowUpdateSql[] =
    "UPDATE $$INVLB SET LB010=:LB010, LB011=:LB011, LB012=:LB012, LB013=:LB013, LB014=:LB014 "
    "WHERE LB001=:LB001 AND LB002=:LB002";
// 39: the item's month row inserted when the item has a ledger line in the
// month and no row.
constexpr char kItemMonthRowInsertSql[] =
    "INSERT INTO $$INVLB (LB001, LB002, LB003, LB004, LB005, LB006, LB007, LB008, LB009, LB010, LB011, LB012, "
    "LB013, LB014, LB015) SELECT :LB001, :LB002, 0, 0, ' ', 0, 0, 0, 0, :LB010, :LB011, :LB012, :LB013, :LB014, 0 "
    "WHERE EXISTS (SELECT 1 FROM $$INVLA INVLA WHERE LA001=:LB001 AND LA004 LIKE :LA004) "
    "AND NOT EXISTS (SELECT 1 FROM $$INVLB INVLB WHERE LB001=:LB001 AND LB002=:LB002)";

// The amount of element x ("A" .. "D") of a lot's issue line as statement 24
// prices it: the line's quantity, LA011 or, with the packing-unit conversion
// switched on (:HuanSuanX = 1), its whole units plus the rest in thousandths
// through the item's ratio, times :UnitCostX, rounded to :MF006. :MD003 is
// bound as 1 when the conversion is off, so the division never meets 0.
template <class X>
constexpr auto IssueLineAmountSql(const X& x) {
  return JoinSql(
      "ROUND(",
      JoinSql("(CASE WHEN :HuanSuan", x, "=1 THEN ", SqlPackingQty("LA011", ":MD003", ":MD004"), " ELSE LA011 END)"),
      "*CAST(:UnitCost", x, " AS NUMERIC(17,8)),:MF006)");
}

// 24: the lot's issue lines of costed warehouses in the range priced.
constexpr auto kIssueLinesPricedSql =
    JoinSql("UPDATE $$INVLA SET LA017=", IssueLineAmountSql("A"), ", LA018=", IssueLineAmountSql("B"), ", ",
            "LA019=", IssueLineAmountSql("C"), ", LA020=", IssueLineAmountSql("D"), ", ",
            "LA013=", IssueLineAmountSql("A"), "+", IssueLineAmountSql("B"), "+", IssueLineAmountSql("C"), "+",
            IssueLineAmountSql("D"), ", ", kIssueLinesPricedTail);

// The item's ratio column of a document line's unit: (SELECT column FROM
// INVMD WHERE MD001=item AND MD002=unit).
template <class I, class U, class C>
constexpr auto DocLineRatioSql(const I& item, const U& unit, const C& column) {
  return JoinSql("(SELECT ", column, " FROM $$INVMD INVMD WHERE MD001=", item, " AND MD002=", unit, ")");
}

// The unit cost of a document line of quantity q (TB007 or TM007) and unit
// (TB020 or TM025) of item (TB004 or TM004) from the line's ledger cost
// LA013: 0 for a quantity of 0; LA013 / q when the item has no usable ratio
// for the unit; else LA013 over the whole units plus the rest in
// thousandths through the ratio (0 when that quantity comes to 0).
template <class Q, class I, class U>
constexpr auto DocLineUnitCostSql(const Q& q, const I& item, const U& unit) {
  const auto md003 = DocLineRatioSql(item, unit, "MD003");
  const auto md004 = DocLineRatioSql(item, unit, "MD004");
  const auto converted = JoinSql("(", SqlPackingQty(q, md003, md004), ")");
  return JoinSql("CASE WHEN ", q, "=0 THEN 0 ", "WHEN ISNULL(", md003, ",0)=0 OR ISNULL(", md004, ",0)=0 ",
                 "THEN ROUND(LA013/", q, ",:MF005) ", "WHEN ", converted, "=0 THEN 0 ", "ELSE ROUND(LA013/", converted,
                 ",:MF005) END");
}

// 28: the lot's transfer lines of posted documents take their ledger cost.
constexpr auto kTransferLinesSql =
    JoinSql("UPDATE INVTB SET TB011=LA013, TB010=", DocLineUnitCostSql("TB007", "TB004", "TB020"), " ",
            kTransferLinesJoins, kTransferLedgerCondition);
// 29: the lot's issue document lines of posted documents.
constexpr auto kIssueDocLinesSql = JoinSql(
    "UPDATE INVTM SET TM013=LA013, TM012=", DocLineUnitCostSql("TM007", "TM004", "TM025"), " ", kIssueDocLinesJoins);
// 30: the totals of the transfer documents with a costed line of the item.
constexpr auto kTransferDocTotalsSql =
    JoinSql(kTransferDocTotalsHead, kTransferLedgerCondition, kTransferDocTotalsTail);

// ---- The element-detail form --------------------------------------------
//
// Month bounds of element rows: :MONTHFROM is the year-month, :MONTHTO the
// year-month (the month only) or the latest ledger month (the month and
// every later one).
//
// Element columns: the four-column sets hold the kinds of ACMMD.MD003 in
// the order '1', '2', '4', '3': LA019, LN014 and LB013 take kind '4',
// LA020, LN015 and LB014 kind '3', as every other routine of the costing
// writes them (the element-detail roll-up, the query bank's FIFO and
// average statements, the close). The lot costing was once described with
// kind '3' third; it follows the common order here so that the stored data
// has one order only.

// A lot's issue lines: the cost-taking issues of the item's lot in a
// costed warehouse, dated in the range.
constexpr char kLotIssueLines[] =
    "LA001=:LA001 AND LA016=:LA016 AND LA015 IN ('N','r') "
    "AND LA009 IN (SELECT MC001 FROM $$CMSMC CMSMC WHERE MC004='1') "
    "AND LA004>=:DATEFROM AND LA004<=:DATETO";
// The join of an element row to its ledger line (the line's whole key, its
// direction included: the two sides of a transfer share type, number and
// line).
constexpr char kElementRowLine[] = "LA006=LH002 AND LA007=LH003 AND LA008=LH004 AND LA005=LH005";

// An element amount of kind k of an element-code column: CASE WHEN MD003 =
// k THEN value ELSE 0 END, summed.
template <class V, class K>
constexpr auto KindSumSql(const V& value, const K& kind) {
  return JoinSql("ISNULL(SUM(CASE WHEN MD003='", kind, "' THEN ", value, " ELSE 0 END),0)");
}
// The four rounded element prices E1 .. E4 in column order (kinds '1', '2',
// '4', '3') of the values of a table whose element code joins ACMMD.
template <class V>
constexpr auto ColumnPricesSql(const V& value) {
  return JoinSql("E1=ROUND(", KindSumSql(value, "1"), ",:MF005), E2=ROUND(", KindSumSql(value, "2"),
                 ",:MF005), E3=ROUND(", KindSumSql(value, "4"), ",:MF005), E4=ROUND(", KindSumSql(value, "3"),
                 ",:MF005)");
}

// 5: the element rows of the lot's issue lines (costed warehouses) of the
// month range deleted; lines of other warehouses keep theirs.
constexpr char kIssueElementRowsDeletedSql[] =
    "DELETE INVLH FROM $$INVLH INVLH INNER JOIN $$INVLA INVLA ON LA006=LH002 AND LA007=LH003 AND LA008=LH004 "
    "AND LA005=LH005 "
    "WHERE LH006=:LA001 AND LH001>=:MONTHFROM AND LH001<=:MONTHTO AND LA001=:LA001 AND LA016=:LA016 "
    "AND LA015 IN ('N','r') AND LA009 IN (SELECT MC001 FROM $$CMSMC CMSMC WHERE MC004='1')";
// 6: the lot's element unit costs of the month zeroed.
constexpr char kElementCostsZeroedSql[] =
    "UPDATE $$INVLP SET LP006=0 WHERE LP001=:LP001 AND LP002=:LP002 AND LP003=:LP003";
// 7: the lot element table emptied.
constexpr char kElementTableEmptiedSql[] = "TRUNCATE TABLE  {LOTTEMPA}";
// 8: the lot's element totals of the month, one row per element: the
// element rows of its cost-taking receipts, counted over the lines that
// its quantity :TOTQTY counts (same lot, month, code and costed
// warehouses), plus the amounts carried into the month (LP005).
constexpr auto kElementTotalsSql = JoinSql(
    "INSERT INTO {LOTTEMPA} (TEMP_SYSBS, TEMP_LH001, Temp_LH006, Temp_Lot, Temp_LH007, Temp_TOTCOST, Temp_TOTQTY, "
    "Temp_CZBS) SELECT '1', :LH001, :LA001, :LA016, ELEMENT, SUM(COST), :TOTQTY, 'N' FROM ("
    "SELECT ELEMENT=LH007, COST=LH005*LH008 FROM $$INVLH INVLH INNER JOIN $$INVLA INVLA ON ",
    kElementRowLine,
    " WHERE LH006=:LA001 AND LH001=:LH001 AND LA001=:LA001 AND LA016=:LA016 AND LA004 LIKE :LA004 "
    "AND LA015='Y' AND LA009 IN (SELECT MC001 FROM $$CMSMC CMSMC WHERE MC004='1') "
    "UNION ALL SELECT ELEMENT=LP004, COST=LP005 FROM $$INVLP INVLP "
    "WHERE LP001=:LA001 AND LP002=:LA016 AND LP003=:LH001) LOTELEMENTS GROUP BY ELEMENT");
// The columns of an issue element row inserted for a ledger line, up to
// the element code and amount.
constexpr char kIssueElementRowInsert[] =
    "INSERT INTO $$INVLH (LH001, LH002, LH003, LH004, LH005, LH006, LH007, LH008, LH009) "
    "SELECT LEFT(LA004,6), LA006, LA007, LA008, LA005, LA001, ";
// 9: the lot's issue element rows from its element totals: an issue of the
// whole lot quantity takes the total, any other its quantity at the
// rounded unit cost.
constexpr auto kIssueElementsAveragedSql =
    JoinSql(kIssueElementRowInsert,
            "Temp_LH007, CASE WHEN LA011=Temp_TOTQTY THEN Temp_TOTCOST WHEN Temp_TOTQTY=0 THEN 0 "
            "ELSE ROUND(ROUND(Temp_TOTCOST/Temp_TOTQTY,:MF005)*LA011,:MF006) END, LA004 "
            "FROM $$INVLA INVLA INNER JOIN {LOTTEMPA} LOTTEMPA ON Temp_LH006=LA001 AND Temp_Lot=LA016 "
            "WHERE TEMP_SYSBS='1' AND Temp_TOTCOST<>0 AND ",
            kLotIssueLines);
// 10: an INVLP row for every element of the lot's totals that has none.
constexpr char kElementCostRowsAddedSql[] =
    "INSERT INTO $$INVLP (LP001, LP002, LP003, LP004, LP005, LP006) "
    "SELECT Temp_LH006, Temp_Lot, TEMP_LH001, Temp_LH007, 0, 0 FROM {LOTTEMPA} LOTTEMPA "
    "WHERE TEMP_SYSBS='1' AND Temp_LH006=:LP001 AND Temp_Lot=:LP002 AND TEMP_LH001=:LP003 "
    "AND NOT EXISTS (SELECT 1 FROM $$INVLP INVLP WHERE LP001=Temp_LH006 AND LP002=Temp_Lot AND LP003=TEMP_LH001 "
    "AND LP004=Temp_LH007)";
// 11: the lot's element unit costs from its totals.
constexpr char kElementCostsAveragedSql[] =
    "UPDATE INVLP SET LP006=CASE WHEN Temp_TOTQTY=0 THEN 0 ELSE Temp_TOTCOST/Temp_TOTQTY END "
    "FROM $$INVLP INVLP INNER JOIN {LOTTEMPA} LOTTEMPA ON Temp_LH006=LP001 AND Temp_Lot=LP002 "
    "AND TEMP_LH001=LP003 AND Temp_LH007=LP004 "
    "WHERE TEMP_SYSBS='1' AND LP001=:LP001 AND LP002=:LP002 AND LP003=:LP003";
// 12: the lot's latest earlier month with a unit cost.
constexpr char kEarlierCostMonthSql[] =
    "SELECT TOP 1 LN003 FROM $$INVLN INVLN WHERE LN001=:LN001 AND LN002=:LN002 AND LN003<:LN003 AND LN011>0 "
    "ORDER BY LN003 DESC";
// 13: the lot's issue element rows at the earlier month's (:PREVYM) element
// unit costs.
constexpr auto kIssueElementsFromEarlierSql =
    JoinSql(kIssueElementRowInsert,
            "LP004, ROUND(LA011*LP006,:MF006), LA004 FROM $$INVLA INVLA INNER JOIN $$INVLP INVLP ON LP001=LA001 "
            "AND LP002=LA016 WHERE LP003=:PREVYM AND LP006<>0 AND ",
            kLotIssueLines);
// 14: the lot's element unit costs of the month from the earlier month.
constexpr char kElementCostsFromEarlierSql[] =
    "UPDATE INVLP SET LP006=PREV.LP006 FROM $$INVLP INVLP INNER JOIN $$INVLP PREV ON PREV.LP001=INVLP.LP001 "
    "AND PREV.LP002=INVLP.LP002 AND PREV.LP004=INVLP.LP004 "
    "WHERE INVLP.LP001=:LP001 AND INVLP.LP002=:LP002 AND INVLP.LP003=:LP003 AND PREV.LP003=:PREVYM "
    "AND PREV.LP006<>0";
// 15: the earlier month's elements that the month has no row for.
constexpr char kElementCostRowsFromEarlierSql[] =
    "INSERT INTO $$INVLP (LP001, LP002, LP003, LP004, LP005, LP006) "
    "SELECT PREV.LP001, PREV.LP002, :LP003, PREV.LP004, 0, PREV.LP006 FROM $$INVLP PREV "
    "WHERE PREV.LP001=:LP001 AND PREV.LP002=:LP002 AND PREV.LP003=:PREVYM AND PREV.LP006<>0 "
    "AND NOT EXISTS (SELECT 1 FROM $$INVLP CUR WHERE CUR.LP001=PREV.LP001 AND CUR.LP002=PREV.LP002 "
    "AND CUR.LP003=:LP003 AND CUR.LP004=PREV.LP004)";
// 16: the lot's issue element rows at the item's standard rates.
constexpr auto kIssueElementsFromStandardSql =
    JoinSql(kIssueElementRowInsert,
            "MJ003, ROUND(LA011*MJ007,:MF006), LA004 FROM $$INVLA INVLA INNER JOIN $$ACMMJ ACMMJ ON MJ002=LA001 "
            "WHERE MJ001='2' AND MJ007<>0 AND ",
            kLotIssueLines);
// 17: the lot's element unit costs of the month from the standard rates.
constexpr char kElementCostsFromStandardSql[] =
    "UPDATE INVLP SET LP006=MJ007 FROM $$INVLP INVLP INNER JOIN $$ACMMJ ACMMJ ON MJ002=LP001 AND MJ003=LP004 "
    "WHERE MJ001='2' AND LP001=:LP001 AND LP002=:LP002 AND LP003=:LP003";
// 18: the standard rates' elements that the month has no row for.
constexpr char kElementCostRowsFromStandardSql[] =
    "INSERT INTO $$INVLP (LP001, LP002, LP003, LP004, LP005, LP006) "
    "SELECT MJ002, :LP002, :LP003, MJ003, 0, MJ007 FROM $$ACMMJ ACMMJ WHERE MJ001='2' AND MJ002=:LP001 "
    "AND NOT EXISTS (SELECT 1 FROM $$INVLP INVLP WHERE LP001=MJ002 AND LP002=:LP002 AND LP003=:LP003 "
    "AND LP004=MJ003)";
// 19: the lot's issue lines take the sums of their element rows by column
// (kind '4' third), their total and the sum of the four rounded element
// unit costs.
constexpr auto kIssueLinesFromElementsSql = JoinSql(
    "UPDATE INVLA SET LA017=SUMS.S1, LA018=SUMS.S2, LA019=SUMS.S3, LA020=SUMS.S4, "
    "LA013=SUMS.S1+SUMS.S2+SUMS.S3+SUMS.S4, "
    "LA012=CASE WHEN LA011=0 THEN 0 ELSE ROUND(SUMS.S1/LA011,:MF005)+ROUND(SUMS.S2/LA011,:MF005)"
    "+ROUND(SUMS.S3/LA011,:MF005)+ROUND(SUMS.S4/LA011,:MF005) END "
    "FROM $$INVLA INVLA INNER JOIN (SELECT LH002, LH003, LH004, LH005, S1=",
    KindSumSql("LH008", "1"), ", S2=", KindSumSql("LH008", "2"), ", S3=", KindSumSql("LH008", "4"),
    ", S4=", KindSumSql("LH008", "3"),
    " FROM $$INVLH INVLH INNER JOIN $$ACMMD ACMMD ON MD001=LH007 INNER JOIN $$INVLA LINES ON "
    "LINES.LA006=LH002 AND LINES.LA007=LH003 AND LINES.LA008=LH004 AND LINES.LA005=LH005 "
    "WHERE LH006=:LA001 AND LH001>=:MONTHFROM AND LH001<=:MONTHTO AND LINES.LA016=:LA016 "
    "AND LINES.LA015 IN ('N','r') GROUP BY LH002, LH003, LH004, LH005) SUMS "
    "ON SUMS.LH002=LA006 AND SUMS.LH003=LA007 AND SUMS.LH004=LA008 AND SUMS.LH005=LA005 WHERE ",
    kLotIssueLines);
// The lot's four rounded element prices of the month from its INVLP rows.
constexpr auto kLotColumnPrices = JoinSql("(SELECT ", ColumnPricesSql("LP006"),
                                          " FROM $$INVLP INVLP INNER JOIN $$ACMMD ACMMD ON MD001=LP004 "
                                          "WHERE LP001=:LN001 AND LP002=:LN002 AND LP003=:LN003) PRICES");
// 20: the lot's month row inserted with its element prices when it has
// none.
constexpr auto kElementMonthRowInsertSql = JoinSql(
    "INSERT INTO $$INVLN (LN001, LN002, LN003, LN004, LN005, LN006, LN007, LN008, LN009, LN010, LN011, LN012, "
    "LN013, LN014, LN015, LN016) SELECT :LN001, :LN002, :LN003, 0, 0, ' ', 0, 0, 0, 0, E1+E2+E3+E4, E1, E2, E3, "
    "E4, 0 FROM ",
    kLotColumnPrices,
    " WHERE NOT EXISTS (SELECT 1 FROM $$INVLN INVLN WHERE LN001=:LN001 AND LN002=:LN002 AND LN003=:LN003)");
// 21: the lot's month row takes its element prices.
constexpr auto kElementMonthRowUpdateSql = JoinSql(
    "UPDATE INVLN SET LN011=E1+E2+E3+E4, LN012=E1, LN013=E2, LN014=E3, LN015=E4 FROM $$INVLN INVLN "
    "INNER JOIN ",
    kLotColumnPrices, " ON 1=1 WHERE LN001=:LN001 AND LN002=:LN002 AND LN003=:LN003");
// 32: the item's element unit costs of the month zeroed.
constexpr char kItemElementCostsZeroedSql[] = "UPDATE $$INVLJ SET LJ005=0 WHERE LJ001=:LJ001 AND LJ002=:LJ002";
// The item's element values of the month over its listed lots: the element
// rows of the cost-taking receipts that the lots' quantities count, plus
// the amounts the lots carry into the month; each summed on its own, so a
// receipt counts once whatever the number of lots.
constexpr char kItemElementValues[] =
    "(SELECT ELEMENT, COST=SUM(COST) FROM ("
    "SELECT ELEMENT=LH007, COST=LH005*LH008 FROM $$INVLH INVLH INNER JOIN $$INVLA INVLA ON LA006=LH002 "
    "AND LA007=LH003 AND LA008=LH004 AND LA005=LH005 "
    "WHERE LH006=:LJ001 AND LH001=:LJ002 AND LA001=:LJ001 AND LA004 LIKE :LA004 AND LA015='Y' "
    "AND LA009 IN (SELECT MC001 FROM $$CMSMC CMSMC WHERE MC004='1') "
    "AND LA016 IN (SELECT ME002 FROM $$INVME INVME WHERE ME001=:LJ001) "
    "UNION ALL SELECT ELEMENT=LP004, COST=LP005 FROM $$INVLP INVLP WHERE LP001=:LJ001 AND LP003=:LJ002 "
    "AND LP002 IN (SELECT ME002 FROM $$INVME INVME WHERE ME001=:LJ001)"
    ") ITEMELEMENTS GROUP BY ELEMENT) VALUESBYELEMENT";
// An element's unit cost over the item's quantity :ITEMQTY (0 for none).
constexpr char kItemElementUnitCost[] =
    "CASE WHEN CAST(:ITEMQTY AS NUMERIC(16,6))=0 THEN 0 ELSE COST/CAST(:ITEMQTY AS NUMERIC(16,6)) END";
// 33: the item's INVLJ rows of the elements that have none.
constexpr auto kItemElementCostsInsertSql =
    JoinSql("INSERT INTO $$INVLJ (LJ001, LJ002, LJ003, LJ004, LJ005) SELECT :LJ001, :LJ002, ELEMENT, 0, ",
            kItemElementUnitCost, " FROM ", kItemElementValues,
            " WHERE NOT EXISTS (SELECT 1 FROM $$INVLJ INVLJ WHERE LJ001=:LJ001 AND LJ002=:LJ002 AND LJ003=ELEMENT)");
// 34: the item's existing INVLJ rows take their element unit costs.
constexpr auto kItemElementCostsUpdateSql =
    JoinSql("UPDATE INVLJ SET LJ005=", kItemElementUnitCost, " FROM $$INVLJ INVLJ INNER JOIN ", kItemElementValues,
            " ON ELEMENT=LJ003 WHERE LJ001=:LJ001 AND LJ002=:LJ002");
// The item's four rounded element prices of the month from INVLJ.
constexpr auto kItemColumnPrices =
    JoinSql("(SELECT ", ColumnPricesSql("LJ005"),
            " FROM $$INVLJ INVLJ INNER JOIN $$ACMMD ACMMD ON MD001=LJ003 WHERE LJ001=:LB001 AND LJ002=:LB002) PRICES");
// 35: the item's month row inserted with its element prices when it has
// none.
constexpr auto kItemElementMonthInsertSql = JoinSql(
    "INSERT INTO $$INVLB (LB001, LB002, LB003, LB004, LB005, LB006, LB007, LB008, LB009, LB010, LB011, LB012, "
    "LB013, LB014, LB015) SELECT :LB001, :LB002, 0, 0, ' ', 0, 0, 0, 0, E1+E2+E3+E4, E1, E2, E3, E4, 0 FROM ",
    kItemColumnPrices, " WHERE NOT EXISTS (SELECT 1 FROM $$INVLB INVLB WHERE LB001=:LB001 AND LB002=:LB002)");
// 36: the item's month row takes its element prices.
constexpr auto kItemElementMonthUpdateSql = JoinSql(
    "UPDATE INVLB SET LB010=E1+E2+E3+E4, LB011=E1, LB012=E2, LB013=E3, LB014=E4 FROM $$INVLB INVLB "
    "INNER JOIN ",
    kItemColumnPrices, " ON 1=1 WHERE LB001=:LB001 AND LB002=:LB002");
// 40: the lots of the item's cost-taking issue lines in the range that the
// item does not list: the lot costing would leave those lines uncosted.
constexpr char kLedgerLotsNotListedSql[] =
    "SELECT DISTINCT LA016 FROM $$INVLA INVLA WHERE LA001=:LA001 AND LA015 IN ('N','r') "
    "AND LA009 IN (SELECT MC001 FROM $$CMSMC CMSMC WHERE MC004='1') AND LA004>=:DATEFROM AND LA004<=:DATETO "
    "AND NOT EXISTS (SELECT 1 FROM $$INVME INVME WHERE ME001=LA001 AND ME002=LA016) ORDER BY LA016";
// 41: the element codes of the item's element rows and lot unit costs
// without a kind '1' to '4' in ACMMD: their amounts fit no element column.
constexpr char kElementsWithoutKindSql[] =
    "SELECT DISTINCT ELEMENT FROM (SELECT ELEMENT=LH007 FROM $$INVLH INVLH WHERE LH006=:LA001 "
    "AND LH001>=:MONTHFROM AND LH001<=:MONTHTO UNION ALL SELECT ELEMENT=LP004 FROM $$INVLP INVLP "
    "WHERE LP001=:LA001 AND LP003=:MONTHFROM) CODES WHERE NOT EXISTS (SELECT 1 FROM $$ACMMD ACMMD "
    "WHERE MD001=ELEMENT AND MD003 IN ('1','2','3','4')) ORDER BY ELEMENT";

constexpr StatementEntry kLotStatements[] = {
    {kLotItemRatio, kItemRatioSql},
    {kLotItemLots, kItemLotsSql},
    {kLotMonthTotals, kMonthTotalsSql},
    {kLotIssueLinesZeroed, kIssueLinesZeroedSql},
    {kLotIssueElementRowsDeleted, kIssueElementRowsDeletedSql},
    {kLotElementCostsZeroed, kElementCostsZeroedSql},
    {kLotElementTableEmptied, kElementTableEmptiedSql},
    {kLotElementTotals, kElementTotalsSql},
    {kLotIssueElementsAveraged, kIssueElementsAveragedSql},
    {kLotElementCostRowsAdded, kElementCostRowsAddedSql},
    {kLotElementCostsAveraged, kElementCostsAveragedSql},
    {kLotEarlierCostMonth, kEarlierCostMonthSql},
    {kLotIssueElementsFromEarlier, kIssueElementsFromEarlierSql},
    {kLotElementCostsFromEarlier, kElementCostsFromEarlierSql},
    {kLotElementCostRowsFromEarlier, kElementCostRowsFromEarlierSql},
    {kLotIssueElementsFromStandard, kIssueElementsFromStandardSql},
    {kLotElementCostsFromStandard, kElementCostsFromStandardSql},
    {kLotElementCostRowsFromStandard, kElementCostRowsFromStandardSql},
    {kLotIssueLinesFromElements, kIssueLinesFromElementsSql},
    {kLotElementMonthRowInsert, kElementMonthRowInsertSql},
    {kLotElementMonthRowUpdate, kElementMonthRowUpdateSql},
    {kLotEarlierUnitCost, kEarlierUnitCostSql},
    {kLotItemStandardCosts, kItemStandardCostsSql},
    {kLotIssueLinesPriced, kIssueLinesPricedSql},
    {kLotMonthRowUpdate, kMonthRowUpdateSql},
    {kLotLedgerLineInMonth, kLedgerLineInMonthSql},
    {kLotMonthRowInsert, kMonthRowInsertSql},
    {kLotTransferLines, kTransferLinesSql},
    {kLotIssueDocLines, kIssueDocLinesSql},
    {kLotTransferDocTotals, kTransferDocTotalsSql},
    {kLotIssueDocTotals, kIssueDocTotalsSql},
    {kLotItemElementCostsZeroed, kItemElementCostsZeroedSql},
    {kLotItemElementCostsInsert, kItemElementCostsInsertSql},
    {kLotItemElementCostsUpdate, kItemElementCostsUpdateSql},
    {kLotItemElementMonthInsert, kItemElementMonthInsertSql},
    {kLotItemElementMonthUpdate, kItemElementMonthUpdateSql},
    {kLotItemEarlierUnitCost, kItemEarlierUnitCostSql},
    {kLotItemMonthRowUpdate, kItemMonthRowUpdateSql},
    {kLotItemMonthRowInsert, kItemMonthRowInsertSql},
    {kLotLedgerLotsNotListed, kLedgerLotsNotListedSql},
    {kLotElementsWithoutKind, kElementsWithoutKindSql},
};

}  // namespace

std::span<const StatementEntry> LotStatementTable() { return kLotStatements; }

}  // namespace mcost::inline costing
