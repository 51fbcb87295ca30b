#pragma once
// The schema files of schema/, compiled in (see EmbedSql.cmake).
#include <vector>

struct SchemaFile {
  const char* name;  // file name, e.g. "10_costing_tables.sql"
  const char* text;  // its statements, MS SQL Server text separated by ";"
};

// Every schema file in file-name order: running them in this order on an
// empty database makes the company database.
const std::vector<SchemaFile>& CompanySchemaFiles();
