/*
 * Builds the SQL text for the element-detail costing path: the item lists of its two passes, the
 * lot list, and the delete, insert and update of the roll-up. Nothing runs here; callers set the
 * text, apply the owner prefix and bind the parameters. Each monthOnly flag picks between one
 * month and everything from that month on, so the bound value must match the operator chosen. The
 * roll-up texts depend on each other in the order delete, insert, update, because all three work
 * on the INVLH rows with LH004 '0000'.
 */
#include "costing/detail/ElementDetailStatements.h"

#include "costing/passes/ItemPassLists.h"

namespace mcost::inline costing {

namespace {

// The counted bill-of-materials rows of the range.
constexpr const char* kCountedRowsOfMonth = " WHERE TD012='Y' AND TD003 LIKE :TD003";
constexpr const char* kCountedRowsFromMonth = " WHERE TD012='Y' AND TD003>:TD003";

// An anti-join: the date condition goes inside the subquery, between head and tail, so items
// without a counted row in the range survive as NULL. In the outer WHERE it would drop exactly
// those items.
constexpr const char* kNonBomItemsHead =
    " SELECT MB001,MB442 FROM $$INVMB LEFT JOIN (SELECT DISTINCT TD004 FROM $$BOMTD";
constexpr const char* kNonBomItemsTail =
    ") SubQueryA ON SubQueryA.TD004=MB001 WHERE MB019='Y' AND MB109='Y' AND SubQueryA.TD004 IS NULL";

constexpr const char* kBomItemsHead =
    " SELECT MB001,MB442 FROM $$INVMB WHERE MB019='Y' AND MB109='Y'"
    " AND MB001 IN (SELECT TD004 FROM $$BOMTD";

// The element rows' year-month of the range.
constexpr const char* kPeriodOfMonth = "=:LH001";
// LH001 holds a year-month without a day, so >= is needed to include the starting month itself.
constexpr const char* kPeriodFromMonth = ">=:LH001";
// The ledger dates of the range.
constexpr const char* kLedgerDateOfMonth = " LIKE :LA004";
constexpr const char* kLedgerDateFromMonth = ">:LA004";

// Per bill-of-materials document its one product: a document whose rows
// name several products takes the lowest, so that a component row is
// counted once, not once per row of the document.
constexpr const char* kDocumentProducts =
    " SELECT TD001, TD002, MIN(TD004) AS TD004 FROM $$BOMTD GROUP BY TD001, TD002";
// Per document and costed product its additional cost over its rows.
constexpr const char* kDocumentAdditionalCosts =
    " SELECT TD001, TD002, TD004, SUM(TD008) AS TD008 FROM $$BOMTD INNER JOIN $$INVMB ON MB001=TD004"
    " WHERE MB019='Y' AND MB109='Y' AND TD008<>0 GROUP BY TD001, TD002, TD004";
// Per product its first labour element of the roll-up: the additional cost
// goes to one element only, not to each.
constexpr const char* kProductLabourElements =
    " SELECT MJ002, MIN(MJ003) AS MJ003 FROM $$ACMMJ INNER JOIN $$ACMMD ON MD001=MJ003"
    " WHERE MJ001='1' AND MJ004='Y' AND MD003='2' GROUP BY MJ002";

}  // namespace

const char kDetailItemLotsSQL[] = " SELECT ME002 FROM $$INVME WHERE ME001=:ME001 ORDER BY ME002 ";

// Period "202405" gives "202405%" for LIKE, or "20240500" for >, which sorts before day 01 and so
// keeps the whole first month. A trailing blank in period would break both.
std::string DetailDateBound(bool monthOnly, const std::string& period) { return period + (monthOnly ? "%" : "00"); }

std::string DetailNonBomItemsSQL(bool monthOnly, const Variant& itemSelection) {
  std::string sql = kNonBomItemsHead;
  sql += monthOnly ? kCountedRowsOfMonth : kCountedRowsFromMonth;
  sql += kNonBomItemsTail;
  return WithItemCondition(std::move(sql), itemSelection, " ORDER BY MB001");
}

std::string DetailBomItemsSQL(bool monthOnly, const Variant& itemSelection) {
  std::string sql = kBomItemsHead;
  sql += monthOnly ? kCountedRowsOfMonth : kCountedRowsFromMonth;
  // Closes the IN subquery first, so that an item condition added afterwards applies to INVMB and
  // not to the document rows.
  sql += ")";
  return WithItemCondition(std::move(sql), itemSelection, " ORDER BY MB001");
}

std::string DetailRollUpDeleteSQL(bool monthOnly) {
  return std::string(
             " DELETE $$INVLH FROM $$INVLH INNER JOIN $$CMSMQ ON MQ001=LH002 "
             " WHERE MQ003='42' AND LH004='0000' AND LH001") +
         (monthOnly ? kPeriodOfMonth : kPeriodFromMonth);
}

// UNION ALL keeps equal amounts apart: two component lines of 30 and an additional cost of 10 on
// one element sum to 70, where UNION would merge the two 30s.
std::string DetailRollUpInsertSQL(bool monthOnly) {
  const char* period = monthOnly ? kPeriodOfMonth : kPeriodFromMonth;
  const char* ledgerDate = monthOnly ? kLedgerDateOfMonth : kLedgerDateFromMonth;
  std::string sql =
      " INSERT INTO $$INVLH (LH001,LH002,LH003,LH004,LH005,LH006,LH007,LH008,LH009)"
      " SELECT LEFT(U.DOCDATE,6), U.DOCTYPE, U.DOCNO, '0000', 1, U.PRODUCT, U.ELEMENT, SUM(U.AMOUNT), U.DOCDATE"
      " FROM (";
  // The component lines' element rows.
  sql +=
      " SELECT LH002 AS DOCTYPE, LH003 AS DOCNO, P.TD004 AS PRODUCT, LH009 AS DOCDATE, LH007 AS ELEMENT,"
      " LH008 AS AMOUNT FROM $$INVLH"
      " INNER JOIN $$CMSMQ ON MQ001=LH002"
      " INNER JOIN $$INVLA ON LA006=LH002 AND LA007=LH003 AND LA008=LH004 AND LA005=LH005"
      " INNER JOIN $$CMSMC ON MC001=LA009 AND MC004='1'"
      " INNER JOIN (";
  sql += kDocumentProducts;
  // LH004<>'0000' keeps the roll-up's own result rows out of its source.
  sql += ") P ON P.TD001=LA006 AND P.TD002=LA007 WHERE MQ003='42' AND LH004<>'0000' AND LH001";
  sql += period;
  // The document's additional cost on the product's labour element.
  sql +=
      " UNION ALL"
      " SELECT LA006 AS DOCTYPE, LA007 AS DOCNO, LA001 AS PRODUCT, LA004 AS DOCDATE, L.MJ003 AS ELEMENT,"
      " D.TD008 AS AMOUNT FROM $$INVLA"
      " INNER JOIN $$CMSMQ ON MQ001=LA006"
      " INNER JOIN $$CMSMC ON MC001=LA009 AND MC004='1'"
      " INNER JOIN (";
  sql += kDocumentAdditionalCosts;
  sql += ") D ON D.TD001=LA006 AND D.TD002=LA007 INNER JOIN (";
  sql += kProductLabourElements;
  sql += ") L ON L.MJ002=D.TD004 WHERE MQ003='42' AND LA008='0000' AND LA004";
  sql += ledgerDate;
  sql += ") U GROUP BY U.DOCTYPE, U.DOCNO, U.PRODUCT, U.DOCDATE, U.ELEMENT";
  return sql;
}

// Spreads the element sums over the ledger columns by MD003; note that '3' goes to LA020 and '4'
// to LA019. Sums of 60, 20, 5 and 15 for '1' to '4' give LA013 = 100, and with LA011 = 4 a unit
// cost LA012 of 25. A zero quantity gives 0 instead of a division error.
std::string DetailRollUpUpdateSQL(bool monthOnly) {
  std::string sql =
      " UPDATE $$INVLA SET LA017=S.SUMA, LA018=S.SUMB, LA019=S.SUMD, LA020=S.SUMC,"
      " LA013=S.SUMA+S.SUMB+S.SUMC+S.SUMD,"
      " LA012=CASE WHEN LA011<>0 THEN (S.SUMA+S.SUMB+S.SUMC+S.SUMD)/LA011 ELSE 0 END"
      " FROM $$INVLA INNER JOIN ("
      " SELECT LH002, LH003, LH004, LH005,"
      " SUM(CASE WHEN MD003='1' THEN LH008 ELSE 0 END) AS SUMA,"
      " SUM(CASE WHEN MD003='2' THEN LH008 ELSE 0 END) AS SUMB,"
      " SUM(CASE WHEN MD003='3' THEN LH008 ELSE 0 END) AS SUMC,"
      " SUM(CASE WHEN MD003='4' THEN LH008 ELSE 0 END) AS SUMD"
      " FROM $$INVLH INNER JOIN $$CMSMQ ON MQ001=LH002 INNER JOIN $$ACMMD ON MD001=LH007"
      " WHERE MQ003='42' AND LH004='0000' AND LH001";
  sql += monthOnly ? kPeriodOfMonth : kPeriodFromMonth;
  sql +=
      " GROUP BY LH002, LH003, LH004, LH005) S"
      " ON LA006=S.LH002 AND LA007=S.LH003 AND LA008=S.LH004 AND LA005=S.LH005";
  return sql;
}

}  // namespace mcost::inline costing
