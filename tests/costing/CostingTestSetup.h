#pragma once
// Set-ups for the costing data module's tests: an installation whose company
// database holds the costing's settings, the local currency and the two
// closed-period messages, and the run parameter arrays of a costing run.
#include <filesystem>
#include <string>
#include <vector>

#include "costing/TdmMCOST7.h"
#include "framework/BatchTestSetup.h"
#include "tests/costing/CompanyRows.h"

using namespace mcost;

inline const std::string kClosedMsgHead = "Closed period: ";
inline const std::string kClosedMsgTail = " lies before the closing month ";

// A TestInstallation for company C01 with the user U01, the local currency
// NTD (unit-price decimals 4, amount decimals 2) and the settings given.
class CostingInstallation : public TestInstallation {
 public:
  explicit CostingInstallation(const std::string& hint, const std::string& method = "2",
                               const std::string& closedMonth = "202401")
      : TestInstallation(hint) {
    Db().Insert("ADMMF", {{"MF001", "U01"}, {"MF004", "G1"}});
    Db().Insert("CMSMF", {{"MF001", "NTD"}, {"MF005", 4}, {"MF006", 2}});
    Db().Insert("MSGCHT", {{"TYPE", "B"}, {"ID", "200357"}, {"MSG", kClosedMsgHead}});
    Db().Insert("MSGCHT", {{"TYPE", "B"}, {"ID", "200358"}, {"MSG", kClosedMsgTail}});
    SetSetting("SYS014", method);
    SetSetting("sys003", "NTD");
    SetSetting("sys024", "1");
    SetSetting("SYS011", closedMonth);
  }

  void SetSetting(const std::string& name, const std::string& value) {
    Db().Exec("DELETE FROM SYSSETTING WHERE SS001='C01' AND SS002='" + name + "'");
    Db().Insert("SYSSETTING", {{"SS001", "C01"}, {"SS002", name}, {"SS003", value}});
  }

  // The trace files of the costing written so far (Alert_MCOST7<stamp>_...).
  std::vector<std::string> TraceFiles() const {
    std::vector<std::string> files;
    const std::filesystem::path dir = std::filesystem::path(ServerDir()) / "Log";
    if (!std::filesystem::exists(dir)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("Alert_MCOST7", 0) == 0 && name.rfind("Alert_MCOST7LOGERROR", 0) != 0) files.push_back(name);
    }
    return files;
  }
};

// The batch parameter array of a costing run: [1] the year-month, [2] the
// range mode, [3] the item selection, then the log switch and a note.
inline Variant CostingBatchParams(const std::string& period, const Variant& range = Variant::ArrayOf({"1"}),
                                  const std::string& log = "Y") {
  return Variant::ArrayOf({"", period, range, Variant::ArrayOf({"", ""}), log, "note"});
}

inline Variant CostingRunParams(const Variant& batch) {
  return Variant::ArrayOf({"Q001", "C01", "U01", batch, "CO01", "cost"});
}

inline bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

inline int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// A data module on db's company database with the state a passed check
// leaves for one costing month: company C01, user U01, database CO01, the
// costing method, the period as the current one, range mode "1", no
// conversion, decimals 4 and 2, and the warehouses W1 (costed) and W9 (not).
inline void AcceptCostingMonth(TdmMCOST7& dm, TestCompanyDb& db, const std::string& method, const std::string& period) {
  ConnectToCompanyDb(dm, db.Path());
  dm.DatabaseName = "CO01";
  dm.CompanyID = "C01";
  dm.UserID = "U01";
  dm.ValidateOk = true;
  dm.CostMethod = method;
  dm.PeriodYM = period;
  dm.CurrentPeriod = period;
  dm.RangeMode = std::string("1");
  dm.QtyConvert = "1";
  dm.PriceDecimals = 4;
  dm.AmountDecimals = 2;
  WarehouseRow("W1").Put(db);
  WarehouseRow("W9").NotCounted().Put(db);  // not costed
}

// Sets the item list of the costing path in qryMain and puts it on the row
// of item; false when the list has no such row.
inline bool PutOnItem(TdmMCOST7& dm, const std::string& item) {
  dm.SetFirstPassItemList();
  dm.ApplyOwnerPrefix("qryMain");
  dm.qryMain->Open();
  for (dm.qryMain->First(); !dm.qryMain->Eof(); dm.qryMain->Next()) {
    if (dm.qryMain->FieldByName("MB001").AsString() == item) return true;
  }
  return false;
}

// Every row of sql as "a|b|...", null as "null", in the statement's order.
inline std::vector<std::string> RowTexts(TestCompanyDb& db, const std::string& sql) {
  std::vector<std::string> texts;
  for (const auto& row : db.Rows(sql)) {
    std::string text;
    for (std::size_t i = 0; i < row.size(); ++i) {
      text += (i ? "|" : "") + (row[i].IsNull() ? std::string("null") : row[i].AsString());
    }
    texts.push_back(text);
  }
  return texts;
}

// The first row of sql as "a|b|...", null as "null"; "none" without a row.
inline std::string FirstRowText(TestCompanyDb& db, const std::string& sql) {
  const auto rows = db.Rows(sql);
  if (rows.empty()) return "none";
  std::string text;
  for (const Variant& v : rows[0]) text += (text.empty() ? "" : "|") + (v.IsNull() ? "null" : v.AsString());
  return text;
}
