#pragma once
// The installation a costing run needs beside a company database: a work
// folder with the registry file, the server and client profiles and the
// folder of run logs, as the host expects to find them.
#include <string>

namespace mcost::inline bench {

struct CostWorkFolder {
  std::string folder;
  std::string registryFile;  // handed to the host as MCOST_REGISTRY
  std::string logFolder;
};

// Makes (or refreshes) the work folder for the company database file:
// MainServerName is the database, MainDBName the database name. Raises
// std::runtime_error naming the file it could not write, or
// std::invalid_argument for a path or name holding a line break, which
// would add settings of its own to the profiles.
CostWorkFolder WriteCostWorkFolder(const std::string& folder, const std::string& databaseFile,
                                   const std::string& databaseName);

// Sets the costing method (the setting SYS014 of company) in the company
// database file before a run, as `companydb set` does. method is "1", "2" or
// "3"; raises std::invalid_argument for another value and
// std::runtime_error with the command's own message when the setting cannot
// be written.
void SetCostingMethod(const std::string& databaseFile, const std::string& company, const std::string& method);
// Sets the company's system setting name (SYS162, ...) to value, through the
// companydb command; raises std::runtime_error with its message on failure.
void SetSystemSetting(const std::string& databaseFile, const std::string& company, const std::string& name,
                      const std::string& value);

}  // namespace mcost::inline bench
