// companydb: makes, shows and changes company database files (see CompanyDbCommand.h).
#include <iostream>
#include <string>
#include <vector>

#include "schema/CompanyDbCommand.h"

using namespace mcost;

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunCompanyDbCommand(args, std::cin, std::cout, std::cerr);
}
