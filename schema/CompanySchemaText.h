#pragma once
// The SQL files of schema/ and schema/demo/, compiled in (see EmbedSql.cmake).
#include <vector>

namespace mcost::inline schema {

struct SchemaFile {
  const char* name;  // file name, e.g. "10_inventory_ledger.sql"
  const char* text;  // its statements, MS SQL Server text separated by ";"
};

// Every schema file in file-name order: running them in this order on an
// empty database makes the company database.
const std::vector<SchemaFile>& CompanySchemaFiles();

// The demo company's files (schema/demo/) in file-name order: run on a new
// company database they fill it with the demo company.
const std::vector<SchemaFile>& CompanyDemoFiles();

}  // namespace mcost::inline schema
