#include "costing/prepare/PrepareStatements.h"

namespace mcost::inline costing {

// Record mode of the standard cost: the item's ledger lines of the period.
const char* const kPrepareLedgerCountMsSql =
    " SELECT COUNT(*) AS REC FROM $$INVLA AS INVLA WHERE LA001=:LA001 AND LA004 LIKE  :LA004 ";
const char* const kPrepareLedgerCountOracle =
    " SELECT COUNT(*) AS REC  FROM $$INVLA INVLA WHERE LA001=:LA001 AND "
    "NVL(SUBSTR(LA004,1,6),CHR(3))=NVL(:LA004,CHR(3)) ";
// Record mode of the standard cost: the period's cost row of an item.
const char* const kPrepareInsertINVLB =
    "INSERT INTO $$INVLB (LB001, LB002, LB010, LB011, LB012, LB013, LB014) "
    "VALUES (:LB001, :LB002, :LB010, :LB011, :LB012, :LB013, :LB014)";
const char* const kPrepareUpdateINVLB =
    "UPDATE $$INVLB SET LB010=:LB010, LB011=:LB011, LB012=:LB012, LB013=:LB013, LB014=:LB014 "
    "WHERE LB001=:LB001 AND LB002=:LB002";

// The stock of an item, warehouse and lot: the opening lot stock of the month
// plus the item's ledger movements of the warehouse from the date on.
const char* const kPrepareLotStockSelect =
    "SELECT LE001, LE003, LE004, LE005, SUM(TEMP_SDQTY) AS Temp_TOTALSDQTY, SUM(TEMP_BZQTY) AS Temp_TOTALBZQTY "
    "FROM ("
    "SELECT LE001, LE003, LE004, LE005, ISNULL(LE006,0) AS TEMP_SDQTY, ISNULL(LE032,0) AS TEMP_BZQTY "
    "FROM $$INVLE AS INVLE INNER JOIN $$INVMB AS INVMB ON MB001=LE001 "
    "WHERE LE001=:LE001 AND LE003=:LE003 AND LE002=:LE002 "
    "UNION ALL "
    "SELECT LA001 AS LE001, LA009 AS LE003, LA023 AS LE004, LA016 AS LE005, SUM(LA011*LA005) AS TEMP_SDQTY, "
    "SUM(LA021*LA005) AS TEMP_BZQTY "
    "FROM $$INVLA AS INVLA INNER JOIN $$INVMB AS INVMB ON MB001=LA001 "
    "WHERE LA001=:LA001 AND LA009=:LA009 AND LA004>=:LA004 "
    "GROUP BY LA001, LA009, LA023, LA016"
    ") AS LOTSTOCK "
    "GROUP BY LE001, LE003, LE004, LE005 "
    "HAVING SUM(TEMP_SDQTY)<>0 OR SUM(TEMP_BZQTY)<>0 "
    "ORDER BY LE001, LE003, LE004, LE005";
const char* const kPrepareInsertINVML =
    "INSERT INTO $$INVML (ML001, ML002, ML003, ML004, ML005, ML006, ML008, ML009, ML010, ML011) "
    "VALUES (:ML001, :ML002, :ML003, :ML004, :ML005, :ML006, '', '', '', '')";
const char* const kPrepareCountINVML =
    " SELECT COUNT(*) AS REC FROM $$INVML WHERE ML001=:ML001 AND ML002=:ML002 AND ML003=:ML003 AND ML004=:ML004 ";

// The document lines of the end write-back.
const char* const kPrepareSelectINVTB =
    "SELECT TB004, TB007, TB008 FROM $$INVTB WHERE TB001=:TB001 AND TB002=:TB002 AND TB003=:TB003";
const char* const kPrepareSelectINVTM =
    "SELECT TM004, TM007, TM008 FROM $$INVTM WHERE TM001=:TM001 AND TM002=:TM002 AND TM003=:TM003";

// The item's last earlier month with a cost, and its standard element costs.
const char* const kPrepareLastCostedMonth =
    "select TOP 1 LB002,LB011,LB012,LB013,LB014 from $$INVLB where LB001=:LB001 and LB002<:LB002 and LB010>0  "
    "order by LB002 DESC";
const char* const kPrepareItemStandardCosts = "select MB057,MB058,MB059,MB060 from $$INVMB where MB001=:MB001 ";

}  // namespace mcost::inline costing
