#pragma once
// The `companydb` command: makes, shows and changes company database files.
//   companydb create [--demo] [--force] FILE
//   companydb show FILE
//   companydb settings FILE [COMPANY]
//   companydb set FILE COMPANY NAME=VALUE [NAME=VALUE ...]
//   companydb sql FILE [STATEMENT]
//   companydb --help
// show and settings open the file for reading only: they never write to it.
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace mcost::inline schema {

// Exit codes of the command.
enum CompanyDbExit : int { kCompanyDbOk = 0, kCompanyDbFailed = 1, kCompanyDbUsage = 2 };

// Runs the command with its arguments (without the program name). Statements
// of `sql` without a STATEMENT come from in; results go to out, failures with
// what to do about them to err.
int RunCompanyDbCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);
// The same with nothing to read.
int RunCompanyDbCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The help text.
std::string CompanyDbUsage();

}  // namespace mcost::inline schema
