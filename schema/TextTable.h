#pragma once
// TextTable: rows of texts laid out as an aligned plain-text table for a
// terminal, wide (CJK) characters counted as two columns.
#include <cstddef>
#include <string>
#include <vector>

namespace mcost::inline schema {

class TextTable {
 public:
  explicit TextTable(std::vector<std::string> headings);

  // A row with fewer cells than headings is filled with empty cells; one
  // with more raises std::invalid_argument.
  void AddRow(std::vector<std::string> cells);
  // Right-aligns a column (numbers); columns are left-aligned otherwise.
  void AlignRight(std::size_t column, bool right = true);

  std::size_t RowCount() const { return rows_.size(); }

  // The headings, a rule of dashes and the rows, each line ending in "\n";
  // columns are separated by two blanks and no line has trailing blanks.
  std::string Render() const;

 private:
  std::vector<std::string> headings_;
  std::vector<std::vector<std::string>> rows_;
  std::vector<bool> right_;
};

// The columns a UTF-8 text takes on a terminal: East Asian wide and
// full-width characters count two, combining marks none, others one.
std::size_t DisplayWidth(const std::string& utf8);

}  // namespace mcost::inline schema
