#pragma once
// The fixture of costing runs through the host program: an installation
// (CostingInstallation) with the counted warehouse W1 and the document types
// R10 (a receipt) and I20 (an issue that takes cost), and helpers for items,
// ledger lines of December 2026 and reading rows back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/costing/CostingTestSetup.h"
#include "tests/costing/HostCostingRun.h"

class HostMonthTest : public ::testing::Test {
 protected:
  explicit HostMonthTest(const std::string& hint) : install(hint) {}

  void SetUp() override {
    Db().Insert("CMSMC", {{"MC001", "W1"}, {"MC004", "1"}});
    Db().Insert("CMSMQ", {{"MQ001", "R10"}, {"MQ003", "10"}, {"MQ062", "1"}});
    Db().Insert("CMSMQ", {{"MQ001", "I20"}, {"MQ003", "20"}, {"MQ062", "2"}});
  }

  TestCompanyDb& Db() { return install.Db(); }

  void Item(const std::string& item, const std::string& kind) {
    Db().Insert("INVMB", {{"MB001", item}, {"MB019", "Y"}, {"MB109", "Y"}, {"MB442", kind}, {"MB072", "PCS"}});
  }
  // A ledger line of December 2026 at W1 and the location `lineLocation`.
  void Line(const std::string& item, const std::string& type, const std::string& doc, int dir, double qty,
            double amount, const std::string& lot = "", const std::string& day = "05") {
    Db().Insert("INVLA", {{"LA001", item}, {"LA004", "202612" + day}, {"LA005", dir}, {"LA006", type},
                          {"LA007", doc}, {"LA008", "0001"}, {"LA009", "W1"}, {"LA011", qty}, {"LA016", lot},
                          {"LA017", amount}, {"LA013", amount}, {"LA015", dir > 0 ? "Y" : "N"},
                          {"LA023", lineLocation}});
  }

  // Every row of a SELECT, its values joined by '|' (NULL as "null").
  std::vector<std::string> Rows(const std::string& sql) {
    std::vector<std::string> out;
    for (const auto& row : Db().Rows(sql)) {
      std::string text;
      for (const Variant& v : row) text += (text.empty() ? "" : "|") + (v.IsNull() ? "null" : v.AsString());
      out.push_back(text);
    }
    return out;
  }
  // The first row of a SELECT as Rows writes it, "none" without one.
  std::string Row(const std::string& sql) {
    const auto rows = Rows(sql);
    return rows.empty() ? "none" : rows[0];
  }

  CostingInstallation install;
  std::string lineLocation;
};
