#pragma once
// Runs the built companydb program for the tests, capturing what it prints.
#include <string>
#include <vector>

#include "fixtures/ProgramRun.h"

using CompanyDbRun = ProgramRun;

// The path of the built program (given by the build, else beside the test
// program).
std::string CompanyDbProgram();

// Runs the program with the arguments (no shell involved) and waits for it.
CompanyDbRun RunCompanyDb(const std::vector<std::string>& args);
// The same with `input` as its standard input.
CompanyDbRun RunCompanyDbWithInput(const std::vector<std::string>& args, const std::string& input);
