/*
 * Translates column types between the server's names, SqlColumnType and the type text declared in
 * SQLite. ServerColumnType checks a server type and its sizes, SqliteDeclaredType writes the
 * result as declared text, and ReadDeclaredType parses such text back, so the last two must change
 * together. A NUMERIC(10,2) is written as REAL_NUMERIC(10,2) and read back as precision 10, scale
 * 2. A type that is not understood is nothing on the way in and Kind::Other when read back.
 */
#include "platform/SqlDeclaredType.h"

#include <cstddef>

#include "platform/AsciiText.h"

namespace mcost::inline platform {

namespace {

using Kind = SqlColumnType::Kind;

// The comparison is exact, so the caller passes the name already in upper case.
bool IsOneOf(std::string_view upper, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    if (upper == name) return true;
  }
  return false;
}

// A size written in a type's parentheses: digits only, at most 9 of them;
// -1 for anything else.
int SizeValue(std::string_view text) {
  // Nine digits make at most 999999999, which fits an int, so the loop cannot overflow. A sign or
  // a point is refused like any other character.
  if (text.empty() || text.size() > 9) return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The server's limits: CHAR and VARCHAR up to 8000, NUMERIC up to 38 digits.
constexpr int kMaxCharLength = 8000;
constexpr int kMaxPrecision = 38;

// Without a size the length is 1. VARCHAR(MAX) is stored as length 0, which is free for that use
// because a written size of 0 is refused; CHAR(MAX) fails in SizeValue.
std::optional<SqlColumnType> CharType(Kind kind, const std::vector<std::string>& sizes) {
  if (sizes.size() > 1) return std::nullopt;
  if (sizes.empty()) return SqlColumnType{kind, 1, 0};
  if (kind == Kind::VarChar && UpperAscii(sizes[0]) == "MAX") return SqlColumnType{kind, 0, 0};
  const int n = SizeValue(sizes[0]);
  if (n < 1 || n > kMaxCharLength) return std::nullopt;
  return SqlColumnType{kind, n, 0};
}

std::optional<SqlColumnType> NumericType(const std::vector<std::string>& sizes) {
  if (sizes.size() > 2) return std::nullopt;
  // NUMERIC alone means (18,0) and NUMERIC(10) means (10,0). A size that SizeValue refused is -1
  // and fails the range check below.
  const int p = sizes.empty() ? 18 : SizeValue(sizes[0]);
  const int s = sizes.size() < 2 ? 0 : SizeValue(sizes[1]);
  if (p < 1 || p > kMaxPrecision || s < 0 || s > p) return std::nullopt;
  return SqlColumnType{Kind::Numeric, p, s};
}

// The parts of a declared type: its name in upper case and the texts
// between the commas of its parentheses, blanks dropped.
struct DeclaredParts {
  std::string name;
  std::vector<std::string> sizes;
  bool wellFormed = false;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads a name, then optionally one pair of parentheses: " numeric(10, 2) " gives NUMERIC with
// sizes 10 and 2. wellFormed is set only once the whole text has been accounted for, so an early
// return marks a text to be ignored.
DeclaredParts SplitDeclared(std::string_view text) {
  DeclaredParts parts;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  while (i < n && text[i] != '(' && !IsBlank(text[i])) parts.name += UpperAscii(text[i++]);
  while (i < n && IsBlank(text[i])) ++i;
  if (parts.name.empty()) return parts;
  if (i == n) {
    parts.wellFormed = true;
    return parts;
  }
  // A second word after the name ends up here, so a type name of two words is not well formed.
  if (text[i] != '(') return parts;
  std::string size;
  for (++i; i < n; ++i) {
    const char c = text[i];
    if (IsBlank(c)) continue;
    if (c == ',' || c == ')') {
      // Empty parentheses still add one empty size, so CHAR() differs from CHAR and is refused
      // later by SizeValue.
      parts.sizes.push_back(size);
      size.clear();
      if (c == ')') break;
    } else {
      size += c;
    }
  }
  if (i == n) return parts;  // no ')'
  // The break left i on the closing parenthesis; only blanks may follow it.
  for (++i; i < n; ++i) {
    if (!IsBlank(text[i])) return parts;
  }
  parts.wellFormed = true;
  return parts;
}

}  // namespace

std::optional<SqlColumnType> ServerColumnType(std::string_view typeName, const std::vector<std::string>& sizes) {
  const std::string name = UpperAscii(typeName);
  if (IsOneOf(name, {"CHAR", "NCHAR"})) return CharType(Kind::Char, sizes);
  if (IsOneOf(name, {"VARCHAR", "NVARCHAR"})) return CharType(Kind::VarChar, sizes);
  if (name == "TEXT" && sizes.empty()) return SqlColumnType{Kind::VarChar, 0, 0};
  if (IsOneOf(name, {"NUMERIC", "DECIMAL", "DEC"})) return NumericType(sizes);
  if (IsOneOf(name, {"INT", "INTEGER", "SMALLINT", "TINYINT", "BIGINT"}) && sizes.empty()) {
    return SqlColumnType{Kind::Integer, 0, 0};
  }
  if (name == "FLOAT" && sizes.size() <= 1) {
    if (sizes.size() == 1) {
      // The size of a FLOAT is checked but not kept: FLOAT(24) and FLOAT(53) give the same type.
      const int bits = SizeValue(sizes[0]);
      if (bits < 1 || bits > 53) return std::nullopt;
    }
    return SqlColumnType{Kind::Float, 0, 0};
  }
  if (name == "REAL" && sizes.empty()) return SqlColumnType{Kind::Float, 0, 0};
  if (name == "DATETIME" && sizes.empty()) return SqlColumnType{Kind::DateTime, 0, 0};
  return std::nullopt;
}

// SQLite derives a column's affinity from words inside the declared type: REAL_NUMERIC contains
// REAL and stores floating point, DATETIME_TEXT contains TEXT and stores text. Renaming one
// changes how values are stored, as well as what ReadDeclaredType recognises.
std::string SqliteDeclaredType(const SqlColumnType& type) {
  switch (type.kind) {
    case Kind::Char: return "CHAR(" + std::to_string(type.length) + ")";
    case Kind::VarChar: return type.length == 0 ? "TEXT" : "VARCHAR(" + std::to_string(type.length) + ")";
    case Kind::Numeric: return "REAL_NUMERIC(" + std::to_string(type.length) + "," + std::to_string(type.scale) + ")";
    case Kind::Integer: return "INTEGER";
    case Kind::Float: return "REAL";
    case Kind::DateTime: return "DATETIME_TEXT";
    case Kind::Other: break;
  }
  return "";
}

bool IsTextColumnType(const SqlColumnType& type) { return type.kind == Kind::Char || type.kind == Kind::VarChar; }

// More lenient on sizes than ServerColumnType, with no upper limits, but CHAR without a size is
// Other here rather than length 1, and VARCHAR without one has no limit (length 0).
SqlColumnType ReadDeclaredType(std::string_view sqliteType) {
  const DeclaredParts parts = SplitDeclared(sqliteType);
  const SqlColumnType other;
  if (!parts.wellFormed) return other;
  const std::string& name = parts.name;
  const std::vector<std::string>& sizes = parts.sizes;
  if (IsOneOf(name, {"CHAR", "NCHAR"}) && sizes.size() == 1) {
    const int n = SizeValue(sizes[0]);
    return n >= 1 ? SqlColumnType{Kind::Char, n, 0} : other;
  }
  if (IsOneOf(name, {"VARCHAR", "NVARCHAR"}) && sizes.size() == 1) {
    const int n = SizeValue(sizes[0]);
    return n >= 1 ? SqlColumnType{Kind::VarChar, n, 0} : other;
  }
  if (IsOneOf(name, {"TEXT", "VARCHAR", "NVARCHAR"}) && sizes.empty()) return SqlColumnType{Kind::VarChar, 0, 0};
  if (name == "REAL_NUMERIC" && sizes.size() == 2) {
    const int p = SizeValue(sizes[0]);
    const int s = SizeValue(sizes[1]);
    return p >= 1 && s >= 0 && s <= p ? SqlColumnType{Kind::Numeric, p, s} : other;
  }
  if (sizes.empty()) {
    if (IsOneOf(name, {"INTEGER", "INT"})) return SqlColumnType{Kind::Integer, 0, 0};
    if (name == "REAL") return SqlColumnType{Kind::Float, 0, 0};
    if (name == "DATETIME_TEXT") return SqlColumnType{Kind::DateTime, 0, 0};
  }
  return other;
}

}  // namespace mcost::inline platform
