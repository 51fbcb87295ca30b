#pragma once
// A costing run through the built host program and the edition 9 plug-in,
// as an operator starts one: queue Q1, company C01, user U01, database CO01.
// The test's registry reaches the host through the environment.
#include <string>
#include <vector>

#include "fixtures/ProgramRun.h"

#ifndef MCOST_HOST_PATH
#error "MCOST_HOST_PATH names the built host program"
#endif
#ifndef MCOST_MCOST7_PLUGIN_PATH
#error "MCOST_MCOST7_PLUGIN_PATH names the built costing plug-in"
#endif

// Runs the host on the costing plug-in with the batch parameters given.
inline ProgramRun RunCosting(const std::vector<std::string>& batchParams) {
  std::vector<std::string> args = {"--queue", "Q1",         "--company", "C01",        "--user",
                                   "U01",     "--database", "CO01",      "--log-name", "cost"};
  for (const std::string& p : batchParams) {
    args.push_back("--param");
    args.push_back(p);
  }
  args.push_back(MCOST_MCOST7_PLUGIN_PATH);
  return RunProgram(MCOST_HOST_PATH, args);
}
