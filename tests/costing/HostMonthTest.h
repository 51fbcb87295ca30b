#pragma once
// The fixture of costing runs through the host program: an installation
// (CostingInstallation) with the counted warehouse W1 and the document types
// R10 (a receipt) and I20 (an issue that takes cost), and readers of rows;
// the tests put their items and ledger lines in with CompanyRows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/costing/CompanyRows.h"
#include "tests/costing/CostingTestSetup.h"
#include "tests/costing/HostCostingRun.h"

using namespace mcost;

class HostMonthTest : public ::testing::Test {
 protected:
  explicit HostMonthTest(const std::string& hint) : install(hint) {}

  void SetUp() override {
    WarehouseRow("W1").Put(Db());
    DocType("R10", "10", "1").Put(Db());
    DocType("I20", "20", "2").Put(Db());
  }

  TestCompanyDb& Db() { return install.Db(); }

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
};
