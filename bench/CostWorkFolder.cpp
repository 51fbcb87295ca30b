/*
 * Lays out the work folder of a costing run and changes system settings in a company database. The
 * registry file's ServerPath names the work folder, which holds the two profiles; the server
 * profile in turn names the database file, the database name and the log folder. Settings go
 * through RunCompanyDbCommand, called as a function and not as a child process, and
 * SetCostingMethod checks its value before handing it on to SetSystemSetting.
 */
#include "bench/CostWorkFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "schema/CompanyDbCommand.h"

namespace mcost::inline bench {

namespace {

void CheckOneLine(const char* what, const std::string& text) {
  if (text.find_first_of("\r\n") != std::string::npos) {
    throw std::invalid_argument(std::string("the ") + what + " holds a line break: '" + text + "'");
  }
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so the test after it also catches a write that fails late, such as
  // on a full disk.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

CostWorkFolder WriteCostWorkFolder(const std::string& folder, const std::string& databaseFile,
                                   const std::string& databaseName) {
  namespace fs = std::filesystem;
  // The paths are made absolute because another process reads them from the profiles. They are
  // checked before anything is created.
  const std::string work = fs::absolute(folder).lexically_normal().string();
  const std::string database = fs::absolute(databaseFile).lexically_normal().string();
  CheckOneLine("work folder", work);
  CheckOneLine("database file", database);
  CheckOneLine("database name", databaseName);

  CostWorkFolder result{work, work + "/registry.ini", work + "/logs"};
  std::error_code error;
  // Making the log folder also makes the work folder above it, so the files below can be written;
  // a folder that already exists is no error.
  fs::create_directories(result.logFolder, error);
  if (error) throw std::runtime_error("cannot make the folder " + result.logFolder + ": " + error.message());

  WriteFile(result.registryFile,
            "[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\n"
            "ServerPath=" +
                work +
                "\n"
                "ClientPath=\n"
                "ProfileType=0\n");
  WriteFile(work + "/TressimerS.ini",
            "[DBE Setting]\n"
            "MainServerName=" +
                database +
                "\n"
                "MainDBName=" +
                databaseName +
                "\n"
                "[BATCH Setting]\n"
                "BATCHPath=" +
                result.logFolder +
                "\n"
                "[CodePage]\n"
                "UICodePage=936\n");
  WriteFile(work + "/TressimerC.ini",
            "[Client Components]\n"
            "LangType=CHS\n"
            "[CodePage]\n"
            "UICodePage=936\n");
  return result;
}

void SetSystemSetting(const std::string& databaseFile, const std::string& company, const std::string& name,
                      const std::string& value) {
  std::ostringstream out, err;
  // The command's normal output is dropped; its error text goes into the exception.
  if (RunCompanyDbCommand({"set", databaseFile, company, name + "=" + value}, out, err) != kCompanyDbOk) {
    throw std::runtime_error("cannot set " + name + "=" + value + " for company " + company + " in " + databaseFile +
                             ": " + err.str());
  }
}

void SetCostingMethod(const std::string& databaseFile, const std::string& company, const std::string& method) {
  if (method != "1" && method != "2" && method != "3") {
    throw std::invalid_argument("the costing method must be 1, 2 or 3, not '" + method + "'");
  }
  SetSystemSetting(databaseFile, company, "SYS014", method);
}

}  // namespace mcost::inline bench
