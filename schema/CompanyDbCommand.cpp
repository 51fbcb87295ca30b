/*
 * Carries out the companydb command line: the first argument picks a command, a parser turns the
 * rest into options, and a worker does the job and returns the exit code. Parsers throw UsageError
 * before any database is touched, so a mistyped command changes nothing. Workers report expected
 * failures on err themselves and let other exceptions rise to RunCompanyDbCommand, which turns
 * them into a message and a code. Results go to out, and the commands that only list data open the
 * database read-only.
 */
#include "schema/CompanyDbCommand.h"

#include <unistd.h>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "platform/AsciiText.h"
#include "platform/KvADOConnection.h"
#include "platform/OleDate.h"
#include "platform/SystemInfo.h"
#include "schema/CompanyDbShow.h"
#include "schema/CompanyDbSql.h"
#include "schema/CompanySchema.h"
#include "schema/SystemSettings.h"
#include "schema/TextTable.h"

namespace mcost::inline schema {

namespace fs = std::filesystem;

namespace {

// Marks a mistake in the command line, as opposed to a failure of the work. RunCompanyDbCommand
// answers it with the usage text and kCompanyDbUsage instead of kCompanyDbFailed.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct CreateOptions {
  bool demo = false;
  bool force = false;
  std::string file;
};

// Options and FILE may come in any order, so "create a.db --demo" equals "create --demo a.db". The
// scan starts at 1 because args[0] is the command itself.
CreateOptions ParseCreate(const std::vector<std::string>& args) {
  CreateOptions options;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--demo") {
      options.demo = true;
    } else if (a == "--force") {
      options.force = true;
    } else if (a.size() > 1 && a[0] == '-') {
      // The size test lets a lone "-" through as a file name; the other parsers here follow the
      // same rule.
      throw UsageError("unknown option '" + a + "' for create");
    } else if (!options.file.empty()) {
      throw UsageError("create takes one FILE, got '" + options.file + "' and '" + a + "'");
    } else {
      options.file = a;
    }
  }
  // An empty argument leaves file empty, so it counts as no FILE at all.
  if (options.file.empty()) throw UsageError("create needs the FILE to make");
  return options;
}

// Needs args[0] to exist, since it names the command in the messages; RunCompanyDbCommand has
// ruled out an empty list before calling.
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
    // Declared inside the try block, so that an exception destroys the connection before the
    // handler removes the files under it.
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
  // symlink_status looks at the link itself, so a link whose target is gone still counts as
  // existing and needs --force.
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
    // Clears leftovers of an earlier run that had the same process id, because MakeCompanyFile
    // needs a path where nothing exists.
    RemoveDatabaseFiles(fresh);
    // If this throws, the old file has not been touched yet; the exception goes up to
    // RunCompanyDbCommand.
    MakeCompanyFile(fresh, options.demo);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) fs::remove(file + suffix, ec);
    // The new name lies in the same folder as the old one, so the rename normally stays within one
    // file system and replaces the file in a single step.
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

// Selects the connection string in OpenExisting. Show and ListSettings ask for Read, SetSettings
// for Write.
enum class Access { Read, Write };

// Opens the existing database file; false (with the message written) when
// there is none. Access::Read never writes to the file.
bool OpenExisting(const std::string& file, TKvADOConnection& connection, Access access, std::ostream& err) {
  std::error_code ec;
  // A folder, a missing path and a path that cannot be examined all give false here, and the
  // error_code overload keeps the last case from throwing. Checking before Open gives the user a
  // plain message about the path.
  if (!fs::is_regular_file(file, ec)) {
    err << "companydb: " << file << ": no such database file\n";
    return false;
  }
  connection.SetConnectionString(access == Access::Read ? CompanyReadOnlyConnectionString(file)
                                                        : CompanyConnectionString(file));
  connection.Open();
  return true;
}

int Show(const std::string& file, std::ostream& out, std::ostream& err) {
  TKvADOConnection connection;
  if (!OpenExisting(file, connection, Access::Read, err)) return kCompanyDbFailed;
  ShowCompanyDatabase(connection, out);
  return kCompanyDbOk;
}

struct SettingsOptions {
  std::string file;
  std::string company;  // empty: every company
};

SettingsOptions ParseSettings(const std::vector<std::string>& args) {
  if (args.size() < 2 || args.size() > 3) throw UsageError("settings takes FILE and optionally a COMPANY");
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i].size() > 1 && args[i][0] == '-') throw UsageError("unknown option '" + args[i] + "' for settings");
  }
  // An omitted COMPANY and an empty one both end as an empty string, and so both list every
  // company.
  return {args[1], args.size() == 3 ? args[2] : std::string()};
}

struct SetOptions {
  std::string file;
  std::string company;
  std::vector<std::pair<std::string, std::string>> settings;  // name, value
};

// Checks every NAME=VALUE before returning, so a bad one at the end stops the command before the
// first is written. Pairs keep their order, and a name given twice stays in the list twice.
SetOptions ParseSet(const std::vector<std::string>& args) {
  if (args.size() < 4) throw UsageError("set takes FILE, COMPANY and at least one NAME=VALUE");
  SetOptions options{args[1], args[2], {}};
  if (TrimBlanks(options.company).empty()) throw UsageError("set needs a COMPANY id, got an empty one");
  for (std::size_t i = 3; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Splits at the first '=', so "NOTE=a=b" gives the name "NOTE" and the value "a=b".
    const auto equals = a.find('=');
    if (equals == std::string::npos) throw UsageError("'" + a + "' is no NAME=VALUE");
    std::string name(TrimBlanks(std::string_view(a).substr(0, equals)));
    if (name.empty()) throw UsageError("'" + a + "' has no setting NAME before '='");
    // Only the name is trimmed. The value is kept as typed, blanks included, and "NAME=" passes an
    // empty value.
    options.settings.emplace_back(std::move(name), a.substr(equals + 1));
  }
  return options;
}

int ListSettings(const SettingsOptions& options, std::ostream& out, std::ostream& err) {
  TKvADOConnection connection;
  if (!OpenExisting(options.file, connection, Access::Read, err)) return kCompanyDbFailed;
  TextTable table({"Company", "Setting", "Value"});
  for (SystemSetting& setting : ListSystemSettings(connection, options.company)) {
    // The strings can be moved out because the list is a temporary that lives just for this loop.
    table.AddRow({std::move(setting.company), std::move(setting.name), std::move(setting.value)});
  }
  out << "System settings (SYSSETTING)" << (options.company.empty() ? "" : " of " + options.company) << '\n';
  out << (table.RowCount() == 0 ? std::string("(none)\n") : table.Render());
  return kCompanyDbOk;
}

// Every NAME=VALUE in one transaction: all of them are set, or none.
int SetSettings(const SetOptions& options, std::ostream& out, std::ostream& err) {
  TKvADOConnection connection;
  if (!OpenExisting(options.file, connection, Access::Write, err)) return kCompanyDbFailed;
  const std::string user = CurrentUserName();
  // User and time are taken once, before the loop, so all the changes of one command carry the
  // same stamp.
  const std::string stamp = FormatOleDate("yyyymmddhhnnsszzz", NowOleDate());
  // ParseSet tests the trimmed id but stores it as typed, so it is trimmed again here before use.
  const std::string company(TrimBlanks(options.company));
  std::vector<std::string> lines;
  connection.StartTransaction();
  try {
    for (const auto& [name, value] : options.settings) {
      const SettingChange change = SetSystemSetting(connection, company, name, value, user, stamp);
      // Gives a line such as "DEMO SYS014 = '2' (was '1')", or one ending in "(new)" for an added
      // setting. Lines are held back until after the commit, so that no change is reported that
      // was then rolled back.
      lines.push_back(company + " " + change.name + " = '" + value + "'" +
                      (change.added ? std::string(" (new)") : " (was '" + change.oldValue + "')"));
    }
    connection.Commit();
  } catch (const std::invalid_argument& e) {
    // A setting refused with invalid_argument undoes the ones before it too. It is reported here,
    // not by the general handler, so that the message can say nothing was set.
    connection.Rollback();
    err << "companydb: " << e.what() << "; nothing was set\n";
    return kCompanyDbFailed;
  } catch (...) {
    connection.Rollback();
    // Other errors are rolled back as well and then passed on to RunCompanyDbCommand for the
    // message and exit code.
    throw;
  }
  for (const std::string& line : lines) out << "companydb: " << line << '\n';
  return kCompanyDbOk;
}

// The list holds one statement at most. Being a list, it can tell an empty STATEMENT argument (one
// entry) from none given (no entries), which means standard input.
struct SqlOptions {
  std::string file;
  std::vector<std::string> statement;  // none: the lines of standard input
};

SqlOptions ParseSql(const std::vector<std::string>& args) {
  if (args.size() < 2 || args.size() > 3) throw UsageError("sql takes FILE and optionally one STATEMENT");
  // Only FILE is tested for a leading '-', since a statement may itself begin with one, as an SQL
  // comment does.
  if (args[1].size() > 1 && args[1][0] == '-') throw UsageError("unknown option '" + args[1] + "' for sql");
  SqlOptions options{args[1], {}};
  if (args.size() == 3) options.statement.push_back(args[2]);
  return options;
}

}  // namespace

// Printed to out when asked for, and to err after a usage mistake. A command or option added to
// the parsers needs its lines here too.
std::string CompanyDbUsage() {
  return "Usage:\n"
         "  companydb create [--demo] [--force] FILE   make a new company database file\n"
         "  companydb show FILE                        show its row counts and main tables\n"
         "  companydb settings FILE [COMPANY]          list the system settings (of one company)\n"
         "  companydb set FILE COMPANY NAME=VALUE...   set system settings of a company\n"
         "  companydb sql FILE [STATEMENT]             run statements and print what they give\n"
         "  companydb --help                           show this text\n"
         "\n"
         "Options of create:\n"
         "  --demo    fill the new database with the demo company (its month 202612 ready to cost)\n"
         "  --force   replace FILE when it exists\n"
         "\n"
         "Settings are looked up by name ignoring letter case: set changes the setting of\n"
         "that name whatever its case, and adds it when the company has none. The costing\n"
         "reads SYS011 (closing year-month), SYS014 (costing method), SYS024, SYS162,\n"
         "SYS174 and SYS003 (local currency).\n"
         "\n"
         "show and settings only read the file. sql runs statements written as the system\n"
         "writes them (MS SQL Server text) through the same translator and database rules\n"
         "as the costing: the STATEMENT argument, or else one statement per line of standard\n"
         "input (blank lines and lines starting with -- are skipped). It prints the rows of\n"
         "a SELECT as a table, the number of rows any other statement changed. Each\n"
         "statement commits by itself. A failing statement prints the database error and\n"
         "the statements after it still run; the command then exits with 1.\n";
}

int RunCompanyDbCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // An empty stream stands in for standard input, so "sql FILE" without a STATEMENT meets the end
  // of input at once instead of waiting for the terminal.
  std::istringstream nothing;
  return RunCompanyDbCommand(args, nothing, out, err);
}

int RunCompanyDbCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  try {
    if (args.empty()) throw UsageError("no command given");
    const std::string& command = args[0];
    // Help is answered before any parser runs, so further arguments after it are ignored.
    if (command == "--help" || command == "-h" || command == "help") {
      out << CompanyDbUsage();
      return kCompanyDbOk;
    }
    if (command == "create") return Create(ParseCreate(args), out, err);
    if (command == "show") return Show(OneFile(args), out, err);
    if (command == "settings") return ListSettings(ParseSettings(args), out, err);
    if (command == "set") return SetSettings(ParseSet(args), out, err);
    if (command == "sql") {
      const SqlOptions options = ParseSql(args);
      return RunCompanyDbSql(options.file, options.statement, in, out, err);
    }
    throw UsageError("unknown command '" + command + "'");
  } catch (const UsageError& e) {
    // UsageError is itself a std::exception, so its handler must stay ahead of the general one, or
    // mistakes would lose the usage text and their own exit code.
    err << "companydb: " << e.what() << "\n\n" << CompanyDbUsage();
    return kCompanyDbUsage;
  } catch (const std::exception& e) {
    err << "companydb: " << e.what() << "\n";
    return kCompanyDbFailed;
  }
}

}  // namespace mcost::inline schema
