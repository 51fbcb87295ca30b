/*
 * Lays out rows of UTF-8 text in columns that line up in a fixed-width display. Headings fix the
 * number of columns, AddRow brings each row to that number, and Render measures all cells before
 * it writes the first line. Widths are display columns from DisplayWidth, not bytes or characters,
 * since East Asian characters take two columns and combining marks none.
 */
#include "schema/TextTable.h"

#include <algorithm>
#include <stdexcept>

namespace mcost::inline schema {

namespace {

// Ranges of characters drawn two columns wide, such as CJK ideographs, Hangul syllables and
// fullwidth forms.
bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Combining marks and zero-width characters, which add nothing to the width of a line.
bool IsCombining(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) || (c >= 0xFE20 && c <= 0xFE2F);
}

void AppendPadding(std::string& line, std::size_t count) { line.append(count, ' '); }

}  // namespace

// Decodes each character from its lead byte and adds 0, 1 or 2 columns. For E4 B8 AD the lead
// gives 4, the next bytes make it 0x138 and then 0x4E2D, which is wide, so the width is 2.
std::size_t DisplayWidth(const std::string& utf8) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    char32_t c = lead;
    std::size_t length = 1;
    if (lead >= 0xF0) {
      c = lead & 0x07;
      length = 4;
    } else if (lead >= 0xE0) {
      c = lead & 0x0F;
      length = 3;
    } else if (lead >= 0xC0) {
      c = lead & 0x1F;
      length = 2;
    }
    // Without this the loop below would read past the end of a text cut off inside a character.
    if (i + length > utf8.size()) length = 1;  // a broken sequence counts as one byte each
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    if (IsCombining(c)) continue;
    width += IsWide(c) ? 2 : 1;
  }
  return width;
}

TextTable::TextTable(std::vector<std::string> headings)
    : headings_(std::move(headings)), right_(headings_.size(), false) {}

void TextTable::AddRow(std::vector<std::string> cells) {
  if (cells.size() > headings_.size()) {
    throw std::invalid_argument("TextTable: a row of " + std::to_string(cells.size()) + " cells for " +
                                std::to_string(headings_.size()) + " columns");
  }
  // Short rows are filled with empty cells, so Render can index each row by any column.
  cells.resize(headings_.size());
  rows_.push_back(std::move(cells));
}

void TextTable::AlignRight(std::size_t column, bool right) {
  if (column >= right_.size()) throw std::out_of_range("TextTable: no column " + std::to_string(column));
  right_[column] = right;
}

std::string TextTable::Render() const {
  const std::size_t columns = headings_.size();
  std::vector<std::size_t> widths(columns);
  for (std::size_t c = 0; c < columns; ++c) {
    widths[c] = DisplayWidth(headings_[c]);
    for (const auto& row : rows_) widths[c] = std::max(widths[c], DisplayWidth(row[c]));
  }
  std::string out;
  auto renderLine = [&](const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t c = 0; c < columns; ++c) {
      if (c > 0) line += "  ";
      // Cannot go below zero: the width is the maximum over the heading and all cells of the
      // column, and the rule line is exactly that wide.
      const std::size_t pad = widths[c] - DisplayWidth(cells[c]);
      if (right_[c]) AppendPadding(line, pad);
      line += cells[c];
      if (!right_[c]) AppendPadding(line, pad);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    out += '\n';
  };
  renderLine(headings_);
  std::vector<std::string> rule(columns);
  for (std::size_t c = 0; c < columns; ++c) rule[c] = std::string(widths[c], '-');
  renderLine(rule);
  for (const auto& row : rows_) renderLine(row);
  return out;
}

}  // namespace mcost::inline schema
