/*
 * Turns the text of a month file into a MonthFile and writes its input half into a test database.
 * A Parser lives for one text and walks it line by line: a bracketed name selects the section and
 * its expected header, the next row must equal that header, and later rows go to the section's
 * list in file order. The current section, its header and the line number are state shared by the
 * parsing steps. The first error ends the parse with an exception, so no partly read month is
 * returned. PutMonth then stores items, opening rows and ledger lines, but none of the expected
 * figures.
 */
#include "tests/costing/MonthFile.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "tests/costing/CompanyRows.h"

using namespace mcost;

namespace {

using Row = std::vector<std::string>;

const Row kCostingHeader = {"method", "period"};
const Row kItemsHeader = {"item", "kind", "std.A", "std.B"};
const Row kOpeningHeader = {"item", "qty", "A", "B"};
const Row kLinesHeader = {"doc", "item", "date", "dir", "wh", "qty", "code", "A", "B", "|", "unit", "amount", "A", "B"};
const Row kMonthHeader = {"item", "qty", "unit", "A", "B"};

// Rebuilds a row with single blanks for messages, so the original spacing and any comment are not
// shown.
std::string Joined(const Row& row) {
  std::string text;
  for (const std::string& cell : row) text += (text.empty() ? "" : " ") + cell;
  return text;
}

class Parser {
 public:
  Parser(const std::string& name) { month_.name = name; }

  MonthFile Parse(const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
      ++lineNo_;
      // Without a '#', find gives npos and substr keeps the whole line. Blank and comment lines
      // yield no cells and are skipped, but they have already been counted, so line numbers match
      // the file.
      const Row row = Cells(raw.substr(0, raw.find('#')));
      if (row.empty()) continue;
      // The brackets must form one cell: "[items]" opens a section, while "[ items ]" is three
      // cells and is treated as an ordinary row.
      if (row.size() == 1 && row[0].size() > 2 && row[0].front() == '[' && row[0].back() == ']') {
        Section(row[0].substr(1, row[0].size() - 2));
      } else if (section_.empty()) {
        Fail("a row outside a section: '" + Joined(row) + "'");
      } else if (!headerSeen_) {
        if (row != *header_)
          Fail("the header of [" + section_ + "] must be '" + Joined(*header_) + "', not '" + Joined(row) + "'");
        headerSeen_ = true;
      } else {
        if (row.size() != header_->size()) {
          Fail("[" + section_ + "] rows have " + std::to_string(header_->size()) + " columns, this one " +
               std::to_string(row.size()) + ": '" + Joined(row) + "'");
        }
        Add(row);
      }
    }
    // Checked only at the end because the sections may come in any order. No single line is to
    // blame, so the message carries the file name alone.
    if (month_.method.empty()) Fail0("no [costing] row (method and period)");
    return month_;
  }

 private:
  static Row Cells(const std::string& text) {
    Row cells;
    std::istringstream in(text);
    for (std::string cell; in >> cell;) cells.push_back(cell);
    return cells;
  }

  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(month_.name + ":" + std::to_string(lineNo_) + ": " + what);
  }
  [[noreturn]] void Fail0(const std::string& what) const { throw std::runtime_error(month_.name + ": " + what); }

  // Naming a section again is allowed: its header row is required once more and further rows are
  // appended.
  void Section(const std::string& name) {
    if (name == "costing")
      header_ = &kCostingHeader;
    else if (name == "items")
      header_ = &kItemsHeader;
    else if (name == "opening")
      header_ = &kOpeningHeader;
    else if (name == "lines")
      header_ = &kLinesHeader;
    else if (name == "month")
      header_ = &kMonthHeader;
    else
      Fail("unknown section [" + name + "] (costing, items, opening, lines, month)");
    section_ = name;
    headerSeen_ = false;
  }

  // strtod stops at the first character it cannot use, so the end pointer must reach the end of
  // the cell: "4x" stops after "4" and is refused.
  double Number(const std::string& cell, const std::string& column) const {
    const char* begin = cell.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (cell.empty() || end != begin + cell.size()) Fail("column " + column + ": '" + cell + "' is not a number");
    return value;
  }

  int Direction(const std::string& cell) const {
    if (cell == "+1" || cell == "1") return 1;
    if (cell == "-1") return -1;
    Fail("column dir: '" + cell + "' is not +1 or -1");
  }

  // Relies on Parse having compared the column count with the header, so the fixed indexes are in
  // range. Adding a column means changing the header row and these indexes together.
  void Add(const Row& r) {
    if (section_ == "costing") {
      if (!month_.method.empty()) Fail("[costing] has one row");
      month_.method = r[0];
      month_.period = r[1];
    } else if (section_ == "items") {
      month_.items.push_back({r[0], r[1], Number(r[2], "std.A"), Number(r[3], "std.B")});
    } else if (section_ == "opening") {
      month_.openings.push_back({r[0], Number(r[1], "qty"), Number(r[2], "A"), Number(r[3], "B")});
    } else if (section_ == "lines") {
      if (r[9] != "|") Fail("column 10 of [lines] must be '|', not '" + r[9] + "'");
      MonthFile::Line line;
      line.lineNo = lineNo_;
      line.doc = r[0];
      line.item = r[1];
      line.date = r[2];
      line.dir = Direction(r[3]);
      line.warehouse = r[4];
      line.qty = Number(r[5], "qty");
      line.code = r[6];
      line.a = Number(r[7], "A");
      line.b = Number(r[8], "B");
      // Index 9 is the '|' cell, so the expected figures start at 10. Braces evaluate left to
      // right, so the first bad cell is the one reported.
      line.expected = {Number(r[10], "unit"), Number(r[11], "amount"), Number(r[12], "A"), Number(r[13], "B")};
      month_.lines.push_back(line);
    } else {
      month_.months.push_back(
          {lineNo_, r[0], Number(r[1], "qty"), Number(r[2], "unit"), Number(r[3], "A"), Number(r[4], "B")});
    }
  }

  MonthFile month_;
  int lineNo_ = 0;
  std::string section_;
  const Row* header_ = nullptr;
  bool headerSeen_ = false;
};

}  // namespace

MonthFile ParseMonthFile(const std::string& text, const std::string& name) { return Parser(name).Parse(text); }

MonthFile LoadMonthFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the month file " + path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // For a path without '/', find_last_of gives npos, and adding 1 wraps to 0, which keeps the
  // whole path as the name.
  return ParseMonthFile(text, path.substr(path.find_last_of('/') + 1));
}

void PutMonth(const MonthFile& month, TestCompanyDb& db) {
  for (const MonthFile::Item& item : month.items) {
    ItemRow(item.item).Kind(item.kind).Standard(item.standardA, item.standardB).Put(db);
  }
  for (const MonthFile::Opening& opening : month.openings) {
    // The opening row is stored under the costed period itself, the same item and period under
    // which the expected month row is written.
    MonthRow(opening.item, month.period).Qty(opening.qty).Opening(opening.a, opening.b).Put(db);
  }
  for (const MonthFile::Line& line : month.lines) {
    LedgerLine(line.item)
        .Doc(line.doc)
        .Date(line.date)
        .Dir(line.dir)
        .Qty(line.qty)
        .Code(line.code)
        .Elements(line.a, line.b)
        .Warehouse(line.warehouse)
        .Put(db);
  }
}
