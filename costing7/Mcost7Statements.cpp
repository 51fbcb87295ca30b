#include "costing7/Mcost7Statements.h"

#include "framework/WhereBuilders.h"

namespace mcost::inline costing7 {

const char* const kMcost7Decimals = "SELECT MF005, MF006 FROM $$CMSMF CMSMF WHERE MF001=:MF001";
const char* const kMcost7LatestLedger = "SELECT MAX(LA004) MAXLA004 FROM $$INVLA INVLA";
// The month row insert of edition 7: the edition 9 insert sets LB015 as
// well, which the edition 7 build never writes; every other published
// statement of edition 7 has the text of its edition 9 twin (MS SQL Server
// form) and is shared from there (Mcost7PublishedQueries.cpp).
const char* const kMcost7InsertINVLB =
    "INSERT INTO $$INVLB (LB001, LB002, LB003, LB004, LB006, LB007, LB008, LB009, LB010, LB011, LB012, LB013, LB014) "
    "VALUES (:LB001, :LB002, 0, 0, 0, 0, 0, 0, :LB010, :LB011, :LB012, :LB013, :LB014)";
const char* const kMcost7InsertINVMC = "INSERT INTO $$INVMC (MC001,MC002,MC008) VALUES(:MC001,:MC002,:MC008)";
const char* const kMcost7UpdateINVMC = " UPDATE $$INVMC SET MC008=:MC008  WHERE MC001=:MC001 and MC002=:MC002 ";
const char* const kMcost7UpdateINVMB = "UPDATE $$INVMB SET MB065=:MB065  WHERE MB001=:MB001";

namespace {

constexpr const char* kBalance =
    "SELECT LC001, LC003, MC004, SUM(LC005) AS AMT FROM $$INVLC AS INVLC INNER JOIN $$INVMB AS INVMB ON LC001=MB001 "
    "LEFT JOIN $$CMSMC AS CMSMC ON LC003=MC001 WHERE LC002=:LC002";
constexpr const char* kBalanceGroup = " GROUP BY LC001, LC003, MC004 ";
constexpr const char* kMovements =
    "SELECT LA001 AS LC001, LA009 AS LC003, MC004, SUM(LA013*LA005) AS AMT FROM $$INVLA AS INVLA "
    "INNER JOIN $$INVMB AS INVMB ON LA001=MB001 LEFT JOIN $$CMSMC AS CMSMC ON LA009=MC001 WHERE LA004>=:LA004";
constexpr const char* kMovementsGroup = " GROUP BY LA001, LA009, MC004 ";
constexpr const char* kOrder = " ORDER BY LC001,LC003 ";
constexpr std::string_view kMB109Filter = " AND MB109='Y'";

}  // namespace

std::string Mcost7StockAmountsSql(const Variant& itemSelection) {
  std::string where, clause;
  BuildConditionWhere(where, "MB001", itemSelection, kWhereTextValues, clause);
  const std::string items = clause.empty() ? std::string() : " AND " + clause;
  return std::string(kBalance) + items + kBalanceGroup + " UNION ALL " + kMovements + items + kMovementsGroup + kOrder;
}

std::string WithoutMB109Filter(const std::string& text) {
  std::string::size_type at = text.find(kMB109Filter);
  if (at == std::string::npos) return text;  // the common case: no copy of a changed text
  std::string out = text;
  while (at != std::string::npos) {
    out.erase(at, kMB109Filter.size());
    at = out.find(kMB109Filter, at);
  }
  return out;
}

}  // namespace mcost::inline costing7
