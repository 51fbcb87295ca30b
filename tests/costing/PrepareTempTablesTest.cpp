// The temporary tables of a costing run: made by the preparation on the
// module's connection under the run's names, with their columns and
// indexes; a create that fails (a table of the same name exists: a second
// run in the same millisecond) reports its text and stops the preparation.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "costing/lot/QueryPNYJQ.h"
#include "costing/statements/QueryAssemble.h"
#include "tests/costing/PrepareTestSetup.h"

using namespace mcost;

namespace {

using Names = std::vector<std::string>;

struct TableCase {
  const char* head;
  std::string TdmMCOST7::*name;
  Names columns;
};

const std::vector<TableCase>& Tables() {
  static const std::vector<TableCase> tables = {
      {"##TMPFI", &TdmMCOST7::TmpFiName, {"FI001", "FI002", "FI003", "FI004", "FI005", "FI006", "FI007", "FI008",
                                          "FI009", "FI010", "FI011", "FI012", "FI013", "FI014", "FI015", "FI016",
                                          "FI017", "FI018", "FI019", "FI020", "FI021", "FI022", "FI023", "FIUpdate"}},
      {"##TEMPTRANS",
       &TdmMCOST7::TempTransName,
       {"Temp_YM", "LA001", "LA004", "LA006", "LA007", "LA008", "LA005", "LA011"}},
      {"##TEMPPRICE", &TdmMCOST7::TempPriceName, {"Temp_CstEleCode", "Temp_CstElePrice"}},
      {"##TEMPA", &TdmMCOST7::TempAName, {"Temp_OrderType", "Temp_OrderNo", "Temp_SeqNo", "Temp_YM", "Temp_InputQty"}},
      {"##TEMPB", &TdmMCOST7::TempBName, {"Temp_StockCode", "Temp_CstEleCode", "Temp_CstEleUnitCst", "Temp_CZBS"}},
      {"##PNYJQ_TempA",
       &TdmMCOST7::PnyjqTempAName,
       {"TEMP_SYSBS", "TEMP_LH001", "Temp_LH006", "Temp_Lot", "Temp_LH007", "Temp_TOTCOST", "Temp_TOTQTY",
        "Temp_CZBS"}},
      {"##TMPFA",
       &TdmMCOST7::TmpFaName,
       {"FA_YM", "FA_OrderType", "FA_OrderNo", "FA_OrderSeqNo", "FA_InputOutput", "FA_StockCode", "FA_TransDate",
        "FA001", "FA002", "FA_SourOrderType", "FA_SourOrderNo", "FA_SourOrderSeqNo", "FA_SourInputOutput"}},
      {"##TEMPA_", &TdmMCOST7::TempA_Name, {"SYSBS", "LH001", "LH006", "LH007", "TOTCOST", "TOTQTY", "CZBS"}},
  };
  return tables;
}

TEST(PrepareTempTablesTest, TablesExistWithTheRunsNamesColumnsAndIndexes) {
  for (const char* method : {"1", "2", "3"}) {
    SCOPED_TRACE(std::string("method ") + method);
    PreparedModule m("prep-tables");
    m.Accept(method);
    m.dm.PrepareBatch();
    ASSERT_EQ(m.dm.Messages, "");
    Names made;
    for (const TableCase& t : Tables()) {
      SCOPED_TRACE(t.head);
      const std::string& name = m.dm.*t.name;
      // The head, then the time of day to the millisecond (##TEMPA_: date and time).
      const bool stamped = std::string(t.head) == "##TEMPA_";
      EXPECT_TRUE(std::regex_match(name, std::regex(std::string(t.head) + (stamped ? "[0-9]{17}" : "[0-9]{9}"))))
          << name;
      EXPECT_EQ(m.Columns(name), t.columns);
      made.push_back(name);
    }
    std::sort(made.begin(), made.end());
    EXPECT_EQ(m.TempTables(), made);
    // The two indexes on the run's tables, their columns in order.
    EXPECT_EQ(m.Rows("SELECT tbl_name FROM sqlite_temp_master WHERE type = 'index' AND sql LIKE "
                     "'%(FI001 ASC, FI002 ASC, FI005 ASC)%' AND name LIKE '%TMPFI_K01'"),
              Names{m.dm.TmpFiName});
    EXPECT_EQ(m.Rows("SELECT tbl_name FROM sqlite_temp_master WHERE type = 'index' AND sql LIKE "
                     "'%(LA006 ASC, LA007 ASC, LA008 ASC, LA005 ASC)%' AND name LIKE '%TEMPTRANS_K01'"),
              Names{m.dm.TempTransName});
    EXPECT_TRUE(m.dm.QueryBank);
    EXPECT_TRUE(m.dm.LotQueries);
  }
}

TEST(PrepareTempTablesTest, TablesRoundOnStoreAndTakeTheirDefaults) {
  PreparedModule m("prep-tables-values");
  m.Accept("2");
  m.dm.PrepareBatch();
  ASSERT_EQ(m.dm.Messages, "");
  m.Rows("SELECT 1");  // the connection is ready
  TKvADOQuery q;
  q.SetConnection(m.dm.dbBatch);
  q.SQL().SetText("INSERT INTO " + m.dm.TempTransName + " (LA001, LA011) VALUES ('X', 1.23456789)");
  q.ExecSQL();
  EXPECT_EQ(m.Rows("SELECT Temp_YM, LA001, LA005, LA011 FROM " + m.dm.TempTransName), Names{"|X|0|1.234568"});
}

TEST(PrepareTempTablesTest, FailingCreateReportsItsTextAndStops) {
  // The failure texts, in the order the tables are made.
  const std::vector<std::string> texts = {
      "创建临时表##TMPFI失败", "创建临时表##TEMPTRANS失败",   "创建临时表##TEMPPRICE失败", "创建临时表##TEMPA失败",
      "创建临时表##TEMPB失败", "创建临时表##PNYJQ_TempA失败", "创建临时表##TMPFA失败",     "建立临时表失败"};
  for (std::size_t failing = 0; failing < Tables().size(); ++failing) {
    const TableCase& t = Tables()[failing];
    SCOPED_TRACE(t.head);
    PreparedModule m("prep-tables-fail");
    m.Accept("2");
    m.dm.TempNameClock = FixedPrepareClock;
    const bool stamped = failing + 1 == Tables().size();
    const std::string taken = std::string(t.head) + (stamped ? kFixedStampSuffix : kFixedTimeSuffix);
    // An earlier run of the same millisecond left its table on the server.
    TKvADOQuery earlier;
    earlier.SetConnection(m.dm.dbBatch);
    earlier.SQL().SetText("CREATE TABLE " + taken + " (X CHAR(1))");
    earlier.ExecSQL();

    m.dm.PrepareBatch();
    EXPECT_EQ(m.dm.ResultCodes, "E;-1; ");
    EXPECT_EQ(m.dm.Messages.rfind(texts[failing], 0), 0u) << m.dm.Messages;
    EXPECT_NE(m.dm.Messages.find(taken), std::string::npos) << m.dm.Messages;
    // The tables before it were made, none after it.
    Names expected{taken};
    for (std::size_t i = 0; i < failing; ++i) expected.push_back(m.dm.*Tables()[i].name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(m.TempTables(), expected);
    for (std::size_t i = failing + 1; i < Tables().size(); ++i) {
      EXPECT_EQ(m.dm.*Tables()[i].name, "") << Tables()[i].head;
    }
    // No query objects and none of the later statements.
    EXPECT_FALSE(m.dm.QueryBank);
    EXPECT_FALSE(m.dm.LotQueries);
    EXPECT_EQ(m.dm.QryINVLB2->SQL().Count(), 0);
    EXPECT_EQ(m.dm.QryINVMB->SQL().Count(), 0);
    EXPECT_EQ(m.dm.qryINVTB->SQL().Count() != 0, stamped);
    // The statements set before the tables are in place.
    EXPECT_NE(m.dm.qryINSERTINVML->SQL().Count(), 0);
  }
}

TEST(PrepareTempTablesTest, FixedClockNamesEveryTable) {
  PreparedModule m("prep-tables-clock");
  m.Accept("3");
  m.dm.TempNameClock = FixedPrepareClock;
  m.dm.PrepareBatch();
  ASSERT_EQ(m.dm.Messages, "");
  EXPECT_EQ(m.dm.TmpFiName, "##TMPFI" + kFixedTimeSuffix);
  EXPECT_EQ(m.dm.PnyjqTempAName, "##PNYJQ_TempA" + kFixedTimeSuffix);
  EXPECT_EQ(m.dm.TempA_Name, "##TEMPA_" + kFixedStampSuffix);
}

}  // namespace
