#pragma once
// Set-ups for the tests that drive the test plug-in TestBatchS.so (see
// tests/plugin/TdmTestBatch.h): an installation whose company database holds
// the test batch's tables, the run parameter arrays of the test batch, and
// its trace read back.
#include <string>
#include <vector>

#include "framework/BatchTestSetup.h"

using namespace mcost;

#ifndef MCOST_TEST_PLUGIN_PATH
#error "MCOST_TEST_PLUGIN_PATH names the built test plug-in"
#endif

inline const std::string kTestPluginPath = MCOST_TEST_PLUGIN_PATH;

// A TestInstallation whose database has TSTITEM (the work) and TSTLOG (the
// trace) and the items given, each as "ITEM=ACTION".
class TestBatchInstallation : public TestInstallation {
 public:
  explicit TestBatchInstallation(const std::string& hint, const std::vector<std::string>& items = {})
      : TestInstallation(hint) {
    Db().Exec("CREATE TABLE TSTITEM (ITEM VARCHAR(20), ACTION VARCHAR(10))");
    Db().Exec("CREATE TABLE TSTLOG (SEQ INT, DM INT, RUNNO INT, STEP VARCHAR(30), ITEM VARCHAR(20))");
    SetItems(items);
  }

  void SetItems(const std::vector<std::string>& items) {
    Db().Exec("DELETE FROM TSTITEM");
    for (const std::string& item : items) {
      const auto eq = item.find('=');
      Db().Insert("TSTITEM", {{"ITEM", item.substr(0, eq)}, {"ACTION", item.substr(eq + 1)}});
    }
  }

  // The trace, one "DM/RUNNO STEP[ ITEM]" text per row in the order written;
  // DM counts from the first data module of the trace as 1.
  std::vector<std::string> Trace() {
    std::vector<std::string> lines;
    int firstDm = 0;
    for (const auto& row : Db().Rows("SELECT DM, RUNNO, STEP, ITEM FROM TSTLOG ORDER BY SEQ")) {
      if (firstDm == 0) firstDm = row[0].AsInteger();
      std::string line =
          std::to_string(row[0].AsInteger() - firstDm + 1) + "/" + row[1].AsString() + " " + row[2].AsString();
      if (!row[3].AsString().empty()) line += " " + row[3].AsString();
      lines.push_back(line);
    }
    return lines;
  }
  void ClearTrace() { Db().Exec("DELETE FROM TSTLOG"); }
};

// The run parameter array of a test batch run with every identifier given;
// mode "RECORD" or "CUSTOM", failAt the step that raises or "".
inline Variant TestBatchParams(const std::string& mode, const std::string& failAt = "") {
  return Variant::ArrayOf({"Q1", "C01", "U01", Variant::ArrayOf({mode, failAt, "N", "note"}), "CO01", "hosttest"});
}
