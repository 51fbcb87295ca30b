#pragma once
// The company database: making a new one from the schema files, filling it
// with the demo company, and the connection string that opens one.
#include <string>
#include <vector>

#include "schema/CompanySchemaText.h"

namespace mcost::inline platform {
class TKvADOConnection;
}  // namespace mcost::inline platform

namespace mcost::inline schema {

// Makes a new company database file at path with every schema file run in
// file-name order inside one transaction. The file carries the company
// database stamp (platform/CompanyFileStamp.h: this system's application id
// and the schema version kCompanyDbSchemaVersion), by which the backend
// knows it; a file without it, or of another version, is refused. Raises EDatabaseError when the
// file exists (it is left untouched) or a statement fails; then the half-made
// file is removed and the error names the path, the schema file, the
// statement's number and line, and the statement.
void CreateCompanyDatabase(const std::string& path);
// The same from the given files (the schema's own in normal use).
void CreateCompanyDatabase(const std::string& path, const std::vector<SchemaFile>& files);

// Runs the demo company's files on an open company database inside one
// transaction (nested in the caller's when one is open); on failure nothing
// of it stays and the error names the demo file and the statement.
void LoadDemoCompany(TKvADOConnection& connection);

// Runs the files' statements in order inside one transaction; a failure rolls
// it back and raises EDatabaseError whose message names the file, the
// statement's number and line and the engine's message, with the statement.
void RunSqlFiles(TKvADOConnection& connection, const std::vector<SchemaFile>& files);

// The tables the schema creates, in the order it creates them.
std::vector<std::string> CompanyTableNames();

// The connection string that opens the company database file at path. The
// path is quoted, so that no character of it can add a setting.
std::string CompanyConnectionString(const std::string& path);
// The same for reading only: nothing is written to the file.
std::string CompanyReadOnlyConnectionString(const std::string& path);

// Removes a database file with the files its engine keeps beside it while
// it is open (write-ahead log, shared memory, rollback journal).
void RemoveDatabaseFiles(const std::string& path);

}  // namespace mcost::inline schema
