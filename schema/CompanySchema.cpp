/*
 * Builds company database files and fills them by running embedded SQL files on a connection. The
 * text of a file is split into statements, which run one by one inside a transaction held by
 * TransactionGuard; a failing statement is raised again as EDatabaseError with its place added.
 * CreateCompanyDatabase and LoadDemoCompany both go through RunSqlFiles and put their own context
 * in front of its message. The table names are read out of the same schema text, so they follow it
 * without a second list.
 */
#include "schema/CompanySchema.h"

#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "platform/AsciiText.h"
#include "platform/DatabaseError.h"
#include "platform/KvADOConnection.h"
#include "schema/SqlScript.h"

namespace mcost::inline schema {

namespace {

// A script that cannot be split raises the same error type as a failing statement, with an empty
// statement text, so LoadDemoCompany's handler catches both.
std::vector<SqlScriptStatement> StatementsOf(const SchemaFile& file) {
  try {
    return SplitSqlScript(file.text);
  } catch (const std::invalid_argument& e) {
    throw EDatabaseError(std::string(file.name) + ": " + e.what(), std::string());
  }
}

// Rolls back unless committed; a failing rollback must not hide the error
// that made it necessary.
class TransactionGuard {
 public:
  // If StartTransaction throws, the object was never constructed, so its destructor does not run
  // and no rollback is tried.
  explicit TransactionGuard(TKvADOConnection& connection) : connection_(connection) { connection_.StartTransaction(); }
  ~TransactionGuard() {
    if (open_) {
      try {
        connection_.Rollback();
      } catch (...) {
      }
    }
  }
  void Commit() {
    connection_.Commit();
    // Cleared only after Commit returns: a commit that throws leaves the flag set, and the
    // destructor still tries a rollback.
    open_ = false;
  }

 private:
  TKvADOConnection& connection_;
  bool open_ = true;
};

// Leaves pos just behind the word, so repeated calls give one word after another; at the end of
// the text the result is empty. An opening parenthesis ends a word too.
std::string UpperWord(const std::string& text, std::size_t& pos) {
  while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
  std::string word;
  while (pos < text.size() && !std::isspace(static_cast<unsigned char>(text[pos])) && text[pos] != '(') {
    word += UpperAscii(text[pos]);
    ++pos;
  }
  return word;
}

}  // namespace

void RunSqlFiles(TKvADOConnection& connection, const std::vector<SchemaFile>& files) {
  TransactionGuard transaction(connection);
  for (const SchemaFile& file : files) {
    // Splitting happens inside the transaction, so a file that cannot be split also undoes the
    // files run before it.
    const auto statements = StatementsOf(file);
    for (std::size_t i = 0; i < statements.size(); ++i) {
      const SqlScriptStatement& statement = statements[i];
      try {
        connection.ExecuteSql(statement.text);
      } catch (const std::exception& e) {
        const auto* dbError = dynamic_cast<const EDatabaseError*>(&e);
        const std::string engine = dbError ? dbError->EngineMessage() : std::string(e.what());
        throw EDatabaseError(std::string(file.name) + ", statement " + std::to_string(i + 1) + " (line " +
                                 std::to_string(statement.line) + "): " + engine,
                             statement.text);
      }
    }
  }
  transaction.Commit();
}

void CreateCompanyDatabase(const std::string& path) { CreateCompanyDatabase(path, CompanySchemaFiles()); }

void CreateCompanyDatabase(const std::string& path, const std::vector<SchemaFile>& files) {
  // Raises, touching nothing, when the file exists.
  TKvADOConnection::CreateEmbeddedDatabase(path);
  // The try block starts after the file has been made: if it covered the creation, the handler
  // would delete a database that was already there.
  try {
    TKvADOConnection connection;
    connection.SetConnectionString(CompanyConnectionString(path));
    connection.Open();
    RunSqlFiles(connection, files);
    connection.Close();
  } catch (const std::exception& e) {
    // The connection is local to the try block, so it is already destroyed when its files are
    // removed.
    RemoveDatabaseFiles(path);
    const auto* dbError = dynamic_cast<const EDatabaseError*>(&e);
    throw EDatabaseError("Cannot create the company database '" + path +
                             "': " + (dbError ? dbError->EngineMessage() : std::string(e.what())),
                         dbError ? dbError->Statement() : std::string());
  }
}

void LoadDemoCompany(TKvADOConnection& connection) {
  try {
    RunSqlFiles(connection, CompanyDemoFiles());
  } catch (const EDatabaseError& e) {
    throw EDatabaseError("Cannot load the demo company: " + e.EngineMessage(), e.Statement());
  }
}

std::vector<std::string> CompanyTableNames() {
  std::vector<std::string> names;
  for (const SchemaFile& file : CompanySchemaFiles()) {
    for (const SqlScriptStatement& statement : StatementsOf(file)) {
      std::size_t pos = 0;
      // The second call continues where the first stopped; a statement such as CREATE INDEX is
      // passed over.
      if (UpperWord(statement.text, pos) != "CREATE" || UpperWord(statement.text, pos) != "TABLE") continue;
      while (pos < statement.text.size() && std::isspace(static_cast<unsigned char>(statement.text[pos]))) ++pos;
      std::string name;
      while (pos < statement.text.size() &&
             (std::isalnum(static_cast<unsigned char>(statement.text[pos])) || statement.text[pos] == '_')) {
        name += statement.text[pos++];
      }
      if (!name.empty()) names.push_back(name);
    }
  }
  return names;
}

std::string CompanyConnectionString(const std::string& path) {
  std::string quoted = "\"";
  for (char c : path) {
    // The path a"b;c becomes "a""b;c": the doubled quote does not end the value, and the semicolon
    // stays inside it.
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return "Data Source=" + quoted;
}

std::string CompanyReadOnlyConnectionString(const std::string& path) {
  return CompanyConnectionString(path) + ";Mode=Read";
}

void RemoveDatabaseFiles(const std::string& path) {
  std::error_code ec;
  // With the error_code overload a missing side file raises nothing, so the loop goes on and a
  // caller's own error is kept.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix, ec);
}

}  // namespace mcost::inline schema
