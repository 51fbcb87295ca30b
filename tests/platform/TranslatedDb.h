#pragma once
// An in-memory SQLite database (or a given file) with the system's SQL
// functions, on which MS SQL text runs after translation with the catalog of
// its live schema: what a statement of the system gives on the embedded
// database.
#include <sqlite3.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/MsSqlTranslator.h"
#include "platform/SqliteCatalog.h"
#include "platform/SqliteFunctions.h"

using namespace mcost;

using SqlValue = std::variant<std::nullptr_t, long long, double, std::string>;

class TranslatedDb {
 public:
  explicit TranslatedDb(const std::string& path = ":memory:") {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
    RegisterSqliteFunctions(db_);
    catalog_ = std::make_unique<SqliteCatalog>(db_);
  }
  ~TranslatedDb() {
    catalog_.reset();
    sqlite3_close(db_);
  }
  TranslatedDb(const TranslatedDb&) = delete;
  TranslatedDb& operator=(const TranslatedDb&) = delete;

  sqlite3* Handle() const { return db_; }

  // The catalog of the database's tables as they are now.
  const SqlCatalog* Catalog() {
    catalog_->Invalidate();
    return catalog_.get();
  }
  TranslatedSql Translate(const std::string& msSql) { return TranslateMsSql(msSql, Catalog()); }

  // Translates and runs an MS SQL text (parameters bound by name, in the
  // order of `params` = the translation's paramNames). Returns the rows of
  // its last statement: columns joined by '|', rows by ';', NULL as "NULL".
  // A SQLite error raises std::runtime_error naming the SQLite statement.
  std::string Run(const std::string& msSql, const std::vector<SqlValue>& params = {}) {
    const TranslatedSql translated = Translate(msSql);
    std::string rows;
    for (const std::string& sql : translated.statements) rows = RunSqlite(sql, params);
    return rows;
  }

  // The first column of the first row of an MS SQL query, as a double.
  double Real(const std::string& msSql) {
    const TranslatedSql translated = Translate(msSql);
    if (translated.statements.size() != 1) throw std::runtime_error("not one statement: " + msSql);
    sqlite3_stmt* stmt = Prepare(translated.statements[0]);
    double value = 0;
    if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_double(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
  }

  // Column names of the last statement that Run ran.
  const std::vector<std::string>& ColumnNames() const { return columns_; }

  // Runs SQLite text as it stands.
  std::string RunSqlite(const std::string& sql, const std::vector<SqlValue>& params = {}) {
    sqlite3_stmt* stmt = Prepare(sql);
    Bind(stmt, params);
    columns_.clear();
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) columns_.push_back(sqlite3_column_name(stmt, c));
    std::string rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      if (!rows.empty()) rows += ';';
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        if (c != 0) rows += '|';
        const auto* text = sqlite3_column_text(stmt, c);
        rows += text ? reinterpret_cast<const char*>(text) : "NULL";
      }
    }
    const std::string message = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) throw std::runtime_error(message + " [" + sql + "]");
    return rows;
  }

 private:
  sqlite3* db_ = nullptr;
  std::unique_ptr<SqliteCatalog> catalog_;
  std::vector<std::string> columns_;

  sqlite3_stmt* Prepare(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " [" + sql + "]");
    }
    return stmt;
  }

  // ?N takes params[N-1].
  static void Bind(sqlite3_stmt* stmt, const std::vector<SqlValue>& params) {
    for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) {
      const char* name = sqlite3_bind_parameter_name(stmt, i);
      if (name == nullptr) continue;
      const std::size_t n = std::strtoul(name + 1, nullptr, 10);
      if (n == 0 || n > params.size()) throw std::runtime_error(std::string("no value for ") + name);
      const SqlValue& v = params[n - 1];
      if (std::holds_alternative<long long>(v))
        sqlite3_bind_int64(stmt, i, std::get<long long>(v));
      else if (std::holds_alternative<double>(v))
        sqlite3_bind_double(stmt, i, std::get<double>(v));
      else if (std::holds_alternative<std::string>(v))
        sqlite3_bind_text(stmt, i, std::get<std::string>(v).c_str(), -1, SQLITE_TRANSIENT);
      else
        sqlite3_bind_null(stmt, i);
    }
  }
};
