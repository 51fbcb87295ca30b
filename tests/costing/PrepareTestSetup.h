#pragma once
// A costing data module connected to a company database in the state that a
// passed may-run check leaves, for tests of its preparation, and a reader of
// the rows of a query on the module's own connection (the run's temporary
// tables exist only there).
#include <string>
#include <vector>

#include "costing/TdmMCOST7.h"
#include "platform/OleDate.h"
#include "tests/costing/CostingTestSetup.h"

using namespace mcost;

// A fixed clock: 2024-05-31 12:34:56.789, so suffix "123456789".
inline double FixedPrepareClock() { return EncodeDateTime({2024, 5, 31, 12, 34, 56, 789}); }
inline const std::string kFixedTimeSuffix = "123456789";
inline const std::string kFixedStampSuffix = "20240531123456789";

class PreparedModule {
 public:
  explicit PreparedModule(const std::string& hint) : db(hint) {
    ConnectToCompanyDb(dm, db.Path());
    dm.DatabaseName = "CO01";
    dm.CompanyID = "C01";
    dm.UserID = "U01";
  }

  // The accepted parameters of a run of the costing method.
  void Accept(const std::string& method, std::uint8_t dialect = 0, const Variant& items = Variant(),
              const std::string& period = "202405") {
    dm.ValidateOk = true;
    dm.CostMethod = method;
    dm.DBDialect = dialect;
    dm.PeriodYM = period;
    dm.ItemSelection = items;
  }

  // Every row of sql (MS SQL text) on the module's connection, each row's
  // columns joined with "|" (null as "<null>").
  std::vector<std::string> Rows(const std::string& sql) {
    TKvADOQuery q;
    q.SetConnection(dm.dbBatch);
    q.SQL().SetText(sql);
    q.Open();
    return ReadRows(q);
  }

  static std::vector<std::string> ReadRows(TKvADOQuery& q) {
    std::vector<std::string> rows;
    for (q.First(); !q.Eof(); q.Next()) {
      std::string row;
      for (int i = 0; i < q.FieldCount(); ++i) {
        if (i > 0) row += "|";
        row += q.Fields(i).IsNull() ? "<null>" : q.Fields(i).AsString();
      }
      rows.push_back(row);
    }
    return rows;
  }

  // The column names of a table on the module's connection.
  std::vector<std::string> Columns(const std::string& table) {
    TKvADOQuery q;
    q.SetConnection(dm.dbBatch);
    q.SQL().SetText("SELECT * FROM " + table + " WHERE 1=0");
    q.Open();
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(q.FieldCount()));
    for (int i = 0; i < q.FieldCount(); ++i) names.push_back(q.Fields(i).FieldName());
    return names;
  }

  // The temporary tables of the module's connection, by name.
  std::vector<std::string> TempTables() {
    return Rows("SELECT name FROM sqlite_temp_master WHERE type = 'table' ORDER BY name");
  }

  TestCompanyDb db;
  TdmMCOST7 dm;
};
