#pragma once
// The fixed statements of the FIFO item and of the FIFO month-end costing
// that are not places of the query bank: each a named constant defined in
// FifoStatements.cpp. They are MS SQL Server text with "$$" before every
// company table (the owner rule puts the prefix in place when a query takes
// the text) and values as named parameters.
#include <string_view>

#include "costing/statements/SqlText.h"

namespace mcost::inline costing {

// ---- The FIFO item (TFifoItemQueries) -------------------------------------
// The item's remaining layers of a month over all lots: element amounts
// (COSTA .. COSTD) and the quantity split into whole units toward zero
// (LF008A) and the rest (LF008B). Binds :LF001 (item), :LF002 (year-month).
extern const std::string_view kFifoLayerSumsSql;
// The month's shortage row of the item (and lot, when :LG011 is not empty):
// the issue the layers could not cover (LG004 .. LG006) and its note LG019.
extern const std::string_view kFifoShortageRowSql;

// The receipt-document fallback: a local table of the documents behind the
// month's write-offs and layers, and their element amounts and quantity.
// "{T}" stands for the table's name in the fill and the sums.
extern const std::string_view kFifoDocTableColumns;  // the column list after CREATE TABLE <name>
extern const std::string_view kFifoDocTableFill;     // binds :LG001, :LG002, :LF001, :LF002
extern const std::string_view kFifoDocTableSums;     // Temp_InPutQty, Temp_InPutMaterial ...

// ---- The month-end costing's issue lists (TFifoIssueLists) -----------------
// The month's issue lines of the item at counted warehouses, in walking
// order: the whole item, and one lot (:xLot). Lines of the categories that
// count by sign are issues with LA005 -1. Bind :xItem, :xYM00, :xNext00.
extern const std::string_view kFifoIssueListSql;
extern const std::string_view kFifoIssueListLotSql;

// ---- The transfer lines outside costing, both forms -------------------------
// Pieces shared by the query bank's amount-form statements
// (BankStatementsFifoTransfer.cpp) and the element form's own statements.

// The month's transfer lines of the item, after a WHERE: ledger lines with
// LA014 '4' and LA015 'N' at a counted warehouse, dated after :xYM00 and
// before :xNext00.
inline constexpr auto kFifoMonthTransferLines =
    JoinSql(" LA001=:xItem AND LA004>:xYM00 AND LA004<:xNext00 AND LA014='4' AND LA015='N'\n",
            " AND LA009 IN (SELECT MC001 FROM $$CMSMC CMSMC (NOLOCK) WHERE MC004='1')\n");

// The month's cost-taking issue lines of the item with a quantity (the
// month by LA004 LIKE :xYMLike), from FROM on; a form adds its conditions
// and then kFifoLastIssueOrder, latest first.
inline constexpr auto kFifoLastIssueFrom =
    JoinSql(" FROM $$INVLA INVLA (NOLOCK)\n", " LEFT JOIN $$CMSMQ CMSMQ (NOLOCK) ON MQ001=LA006\n",
            " LEFT JOIN $$CMSMC CMSMC (NOLOCK) ON MC001=LA009\n",
            " WHERE MC004='1' AND LA001=:xItem AND LA004 LIKE :xYMLike AND LA011<>0\n",
            " AND ((MQ062='2' AND MQ003 NOT IN ('58','42','43')) OR (LA005=-1 AND MQ003 IN ('58','42','43')))\n");
inline constexpr SqlText kFifoLastIssueOrder(" ORDER BY LA004 DESC, LA022 DESC, LA008 DESC");

// ---- The transfer lines with element rows (TFifoTransferQueries) -----------
// "{T}" stands for the run's transfer-line table (##TEMPTRANS) where a text
// names it. The lot forms bind :xLot too.

// The month's last cost-taking issue with a quantity and an amount:
// LA006, LA007, LA008, LA005, LA011. Binds :xItem, :xYMLike.
extern const std::string_view kFifoTransferLastIssueSql;
extern const std::string_view kFifoTransferLastIssueLotSql;
// The latest receipt line with a quantity and an amount behind the item's
// layers (INVLF) and write-offs (INVLG) up to the month: LA006, LA007,
// LA008, LA005, LA004, LA011. Latest by LA004, then the smaller layer key,
// then the receiving direction first. Binds :xItem, :xYM.
extern const std::string_view kFifoTransferReceiptSql;
extern const std::string_view kFifoTransferReceiptLotSql;
// The month's transfer lines into the transfer-line table ({T}), Temp_YM
// :xYM. Binds :xYM, :xItem, :xYM00, :xNext00.
extern const std::string_view kFifoTransferFillSql;
extern const std::string_view kFifoTransferFillLotSql;
// The transfer-line table's lines ({T}) with their ledger line's cost LA013
// (matched on LA005 too) and their document line of INVTB (TB001 null when
// the line has none): T.LA006, T.LA007, T.LA008, T.LA005, LA013, TB001,
// TB004, TB007, TB008; ordered by the line and then LA005, so that the
// issue line (-1) of a transfer comes before its receipt line.
extern const std::string_view kFifoTransferDocLinesSql;
// One document line's unit cost and cost: binds :xTB010, :xTB011 and the
// line :xTB001, :xTB002, :xTB003.
extern const std::string_view kFifoTransferDocLineUpdateSql;

}  // namespace mcost::inline costing
