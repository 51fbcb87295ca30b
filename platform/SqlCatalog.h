#pragma once
// What the MS SQL translator needs to know of the database's tables: the
// declared type of a column. The server keeps a CHAR(n) value padded with
// blanks to n, and a statement that uses the text of such a value
// (concatenation, SUBSTRING, LEFT, RIGHT, DATALENGTH) sees the blanks; the
// embedded database keeps the value as written, so the translator pads it
// where its text is used, and needs n for that.
//
// The backend answers from the database's live schema (the company tables
// and the session's temporary tables). Names compare ignoring letter case.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mcost::inline platform {

struct SqlColumnType {
  enum class Kind { Char, VarChar, Numeric, Integer, Float, DateTime, Other };
  Kind kind = Kind::Other;
  int length = 0;  // CHAR(n) / VARCHAR(n): n (0 for MAX); NUMERIC(p,s): p
  int scale = 0;   // NUMERIC(p,s): s
};

class SqlCatalog {
 public:
  virtual ~SqlCatalog() = default;

  // Whether the database has a table of this name. `table` is the name as the
  // statement writes it after the owner prefix: "INVLA", "#T", "##TMPFI_...".
  virtual bool HasTable(std::string_view table) const = 0;

  // The declared type of a column of a table, or nothing when the table or
  // the column is unknown.
  virtual std::optional<SqlColumnType> Column(std::string_view table, std::string_view column) const = 0;
};

}  // namespace mcost::inline platform
