/*
 * Finds the companydb program and passes it, with the caller's arguments and any input text, to
 * the shared program runner, one run per call.
 */
#include "CompanyDbProcess.h"

#include <filesystem>

std::string CompanyDbProgram() {
#ifdef MCOST_COMPANYDB_PATH
  return MCOST_COMPANYDB_PATH;
#else
  // Reads a Linux /proc link; read_symlink throws if that fails.
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "companydb").string();
#endif
}

CompanyDbRun RunCompanyDb(const std::vector<std::string>& args) { return RunProgram(CompanyDbProgram(), args); }

CompanyDbRun RunCompanyDbWithInput(const std::vector<std::string>& args, const std::string& input) {
  return RunProgramWithInput(CompanyDbProgram(), args, input);
}
