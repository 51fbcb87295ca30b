#include "schema/CompanyDbCommand.h"

#include <filesystem>
#include <stdexcept>
#include <unistd.h>

#include "platform/KvADOConnection.h"
#include "schema/CompanyDbShow.h"
#include "schema/CompanySchema.h"

namespace fs = std::filesystem;

namespace {

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct CreateOptions {
  bool demo = false;
  bool force = false;
  std::string file;
};

CreateOptions ParseCreate(const std::vector<std::string>& args) {
  CreateOptions options;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--demo") {
      options.demo = true;
    } else if (a == "--force") {
      options.force = true;
    } else if (a.size() > 1 && a[0] == '-') {
      throw UsageError("unknown option '" + a + "' for create");
    } else if (!options.file.empty()) {
      throw UsageError("create takes one FILE, got '" + options.file + "' and '" + a + "'");
    } else {
      options.file = a;
    }
  }
  if (options.file.empty()) throw UsageError("create needs the FILE to make");
  return options;
}

std::string OneFile(const std::vector<std::string>& args) {
  if (args.size() != 2) throw UsageError(args[0] + " takes one FILE");
  if (args[1].size() > 1 && args[1][0] == '-') throw UsageError("unknown option '" + args[1] + "' for " + args[0]);
  return args[1];
}

// Makes the database at path (which must not exist), with the demo company
// when asked; nothing stays at path when that fails.
void MakeCompanyFile(const std::string& path, bool demo) {
  CreateCompanyDatabase(path);
  if (!demo) return;
  try {
    TKvADOConnection connection;
    connection.SetConnectionString(CompanyConnectionString(path));
    connection.Open();
    LoadDemoCompany(connection);
    connection.Close();
  } catch (...) {
    RemoveDatabaseFiles(path);
    throw;
  }
}

int Create(const CreateOptions& options, std::ostream& out, std::ostream& err) {
  const std::string& file = options.file;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(file, ec);
  const bool exists = fs::exists(status);
  if (exists && fs::is_directory(status)) {
    err << "companydb: " << file << " is a folder; give the path of the database file to make\n";
    return kCompanyDbFailed;
  }
  if (exists && !options.force) {
    err << "companydb: " << file << " already exists; use --force to replace it\n";
    return kCompanyDbFailed;
  }
  if (!exists) {
    MakeCompanyFile(file, options.demo);
  } else {
    // Made beside the old file and moved over it only when complete, so
    // that a failure leaves the old file as it was.
    const std::string fresh = file + ".new-" + std::to_string(::getpid());
    RemoveDatabaseFiles(fresh);
    MakeCompanyFile(fresh, options.demo);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) fs::remove(file + suffix, ec);
    fs::rename(fresh, file, ec);
    if (ec) {
      RemoveDatabaseFiles(fresh);
      err << "companydb: cannot replace " << file << ": " << ec.message() << "\n";
      return kCompanyDbFailed;
    }
  }
  out << "companydb: created " << file << " (" << CompanyTableNames().size() << " tables"
      << (options.demo ? ", demo company DEMO" : ", empty") << ")\n";
  return kCompanyDbOk;
}

int Show(const std::string& file, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    err << "companydb: " << file << ": no such database file\n";
    return kCompanyDbFailed;
  }
  TKvADOConnection connection;
  connection.SetConnectionString(CompanyConnectionString(file));
  connection.Open();
  ShowCompanyDatabase(connection, out);
  return kCompanyDbOk;
}

}  // namespace

std::string CompanyDbUsage() {
  return "Usage:\n"
         "  companydb create [--demo] [--force] FILE   make a new company database file\n"
         "  companydb show FILE                        show its row counts and main tables\n"
         "  companydb --help                           show this text\n"
         "\n"
         "Options of create:\n"
         "  --demo    fill the new database with the demo company (its month 202612 ready to cost)\n"
         "  --force   replace FILE when it exists\n";
}

int RunCompanyDbCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    if (args.empty()) throw UsageError("no command given");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
      out << CompanyDbUsage();
      return kCompanyDbOk;
    }
    if (command == "create") return Create(ParseCreate(args), out, err);
    if (command == "show") return Show(OneFile(args), out, err);
    throw UsageError("unknown command '" + command + "'");
  } catch (const UsageError& e) {
    err << "companydb: " << e.what() << "\n\n" << CompanyDbUsage();
    return kCompanyDbUsage;
  } catch (const std::exception& e) {
    err << "companydb: " << e.what() << "\n";
    return kCompanyDbFailed;
  }
}
