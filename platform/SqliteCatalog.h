#pragma once
// The catalog of one SQLite connection (platform/SqlCatalog.h): the declared
// types of the columns of its tables, read from the live schema (the company
// tables and the session's temporary tables; a name is looked up as a
// statement of the connection finds it, temporary tables first) and kept
// per table until the owner says the schema changed (Invalidate).
//
// The owner calls Invalidate after every statement of the connection that
// creates, drops or changes a table (for that table), and after every
// rollback (which may undo one). Changes made by other connections are seen after the next
// Invalidate. Generation() counts the invalidations, so that a user of the
// answers can tell whether they may have changed since it asked.
//
// Lookups raise EDatabaseError when the engine cannot read the schema.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/SqlCatalog.h"

struct sqlite3;
struct sqlite3_stmt;

namespace mcost::inline platform {

class SqliteCatalog : public SqlCatalog {
 public:
  explicit SqliteCatalog(sqlite3* db) : db_(db) {}
  ~SqliteCatalog() override;
  SqliteCatalog(const SqliteCatalog&) = delete;
  SqliteCatalog& operator=(const SqliteCatalog&) = delete;

  bool HasTable(std::string_view table) const override;
  std::optional<SqlColumnType> Column(std::string_view table, std::string_view column) const override;

  // Forgets every table read so far.
  void Invalidate();
  // Forgets one table (a name as the schema has it, any letter case).
  void Invalidate(std::string_view table);
  std::uint64_t Generation() const { return generation_; }

  // Lets go of the prepared lookup before the connection closes.
  void Close();

 private:
  struct Table {
    bool exists = false;
    std::vector<std::pair<std::string, SqlColumnType>> columns;  // upper-case names
  };

  sqlite3* db_;
  mutable sqlite3_stmt* lookup_ = nullptr;
  mutable std::unordered_map<std::string, Table> tables_;  // by upper-case name
  std::uint64_t generation_ = 0;

  const Table& Find(std::string_view table) const;
};

// Whether two column types are the same.
bool SameColumnType(const SqlColumnType& a, const SqlColumnType& b);

// One answer a catalog gave: whether a table exists (column empty), or the
// type of a column (known = false: no such column or table).
struct CatalogAnswer {
  std::string table;
  std::string column;
  bool known = false;
  SqlColumnType type;
};

// A catalog in front of another that keeps the answers it passes on: the
// answers one translation of a statement used. The backend keeps them with
// the statement and translates it again when they no longer hold.
class RecordingCatalog : public SqlCatalog {
 public:
  explicit RecordingCatalog(const SqlCatalog& base) : base_(base) {}

  bool HasTable(std::string_view table) const override;
  std::optional<SqlColumnType> Column(std::string_view table, std::string_view column) const override;

  // Whether some question was about a table the catalog does not know.
  bool SawUnknownTable() const { return sawUnknownTable_; }
  std::vector<CatalogAnswer> TakeAnswers() { return std::move(answers_); }

 private:
  const SqlCatalog& base_;
  mutable std::vector<CatalogAnswer> answers_;
  mutable bool sawUnknownTable_ = false;

  void Keep(std::string_view table, std::string_view column, bool known, const SqlColumnType& type) const;
};

// A catalog in front of another that takes every table the other does not
// know to exist, its columns of unknown type: the translator's view once
// the work tables a statement names are there. A statement refused even so
// is refused whatever the catalog says.
class TablesAssumedCatalog : public SqlCatalog {
 public:
  explicit TablesAssumedCatalog(const SqlCatalog& base) : base_(base) {}
  // Asks the other all the same, for a catalog that records the answers.
  bool HasTable(std::string_view table) const override {
    base_.HasTable(table);
    return true;
  }
  std::optional<SqlColumnType> Column(std::string_view table, std::string_view column) const override {
    return base_.Column(table, column);
  }

 private:
  const SqlCatalog& base_;
};

// Whether the catalog still gives each of the answers.
bool AnswersStillHold(const SqlCatalog& catalog, const std::vector<CatalogAnswer>& answers);

}  // namespace mcost::inline platform
