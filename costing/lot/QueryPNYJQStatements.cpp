#include "costing/lot/QueryPNYJQStatements.h"

#include "costing/PackingQuantity.h"
#include "costing/statements/SqlText.h"

namespace mcost::inline costing {

// The statements of the item-level lot costing, by place. The places of
// the element-detail form are left empty until that form is built.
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

constexpr StatementEntry kLotStatements[] = {
    {kLotItemRatio, kItemRatioSql},
    {kLotItemLots, kItemLotsSql},
    {kLotMonthTotals, kMonthTotalsSql},
    {kLotIssueLinesZeroed, kIssueLinesZeroedSql},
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
    {kLotItemEarlierUnitCost, kItemEarlierUnitCostSql},
    {kLotItemMonthRowUpdate, kItemMonthRowUpdateSql},
    {kLotItemMonthRowInsert, kItemMonthRowInsertSql},
};

}  // namespace

std::span<const StatementEntry> LotStatementTable() { return kLotStatements; }

}  // namespace mcost::inline costing
