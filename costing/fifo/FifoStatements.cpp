#include "costing/fifo/FifoStatements.h"

namespace mcost::inline costing {

const std::string_view kFifoLayerSumsSql =
    "SELECT COSTA=SUM(LF010), COSTB=SUM(LF011), COSTC=SUM(LF012), COSTD=SUM(LF013), "
    "LF008A=SUM(SIGN(LF008)*FLOOR(ABS(LF008))), "
    "LF008B=SUM(LF008)-SUM(SIGN(LF008)*FLOOR(ABS(LF008))) "
    "FROM $$INVLF INVLF WHERE LF001=:LF001 AND LF002=:LF002";

const std::string_view kFifoShortageRowSql =
    "SELECT TOP 1 LG004, LG005, LG006, LG019 FROM $$INVLG INVLG "
    "WHERE LG001=:LG001 AND LG002=:LG002 AND LG009='00000000' AND (:LG011='' OR LG011=:LG011) "
    "ORDER BY LG007 DESC, LG003 DESC";

const std::string_view kFifoDocTableColumns =
    " (Temp_OrderType Char(4) Null, Temp_OrderNo Char(11) Null, Temp_SeqNo CHAR(4) NULL)";
const std::string_view kFifoDocTableFill =
    "insert into {T} (Temp_OrderType, Temp_OrderNo, Temp_SeqNo) "
    "SELECT DISTINCT LG012, LG013, LG014 FROM $$INVLG INVLG WHERE LG001=:LG001 AND LG002=:LG002 "
    "UNION SELECT DISTINCT LF014, LF015, LF016 FROM $$INVLF INVLF WHERE LF001=:LF001 AND LF002=:LF002";
const std::string_view kFifoDocTableSums =
    "SELECT Temp_InPutQty=ISNULL(SUM(LA011*LA005),0), Temp_InPutMaterial=ISNULL(SUM(LA017*LA005),0), "
    "Temp_InPutLabour=ISNULL(SUM(LA018*LA005),0), Temp_InPutFCosts=ISNULL(SUM(LA019*LA005),0), "
    "Temp_InPutSubcontract=ISNULL(SUM(LA020*LA005),0) "
    "FROM $$INVLA INVLA INNER JOIN {T} T ON LA006=T.Temp_OrderType AND LA007=T.Temp_OrderNo "
    "AND LA008=T.Temp_SeqNo";

const std::string_view kFifoIssueListSql =
    " SELECT LA004, LA005, LA006, LA007, LA008, LA011, LA017, LA018, LA019, LA020, LA022, MQ062, LA016,\n"
    " LA001, MQ003\n"
    " FROM $$INVLA LEFT JOIN $$INVMB (NOLOCK) ON MB001 = LA001 LEFT JOIN $$CMSMQ (NOLOCK) ON MQ001 = LA006\n"
    " LEFT JOIN $$CMSMC (NOLOCK) ON MC001 = LA009\n"
    " WHERE MC004 = '1' AND LA001 = :xItem AND LA004 > :xYM00 AND LA004 < :xNext00\n"
    " AND ((MQ062 IN ('2', '3') AND MQ003 NOT IN ('58', '42', '43', '28', '29'))\n"
    " OR (LA005 = -1 AND MQ003 IN ('58', '42', '43', '28', '29')))\n"
    " ORDER BY LA004, LA022, LA008";
const std::string_view kFifoIssueListLotSql =
    " SELECT LA004, LA005, LA006, LA007, LA008, LA011, LA017, LA018, LA019, LA020, LA022, MQ062, LA016,\n"
    " LA001, MQ003\n"
    " FROM $$INVLA LEFT JOIN $$INVMB (NOLOCK) ON MB001 = LA001 LEFT JOIN $$CMSMQ (NOLOCK) ON MQ001 = LA006\n"
    " LEFT JOIN $$CMSMC (NOLOCK) ON MC001 = LA009\n"
    " WHERE MC004 = '1' AND LA001 = :xItem AND LA004 > :xYM00 AND LA004 < :xNext00 AND LA016 = :xLot\n"
    " AND ((MQ062 IN ('2', '3') AND MQ003 NOT IN ('58', '42', '43', '28', '29'))\n"
    " OR (LA005 = -1 AND MQ003 IN ('58', '42', '43', '28', '29')))\n"
    " ORDER BY LA004, LA022, LA008";

}  // namespace mcost::inline costing
