#pragma once
// MonthFile: one costing month written as small tables in a text file, the
// way a cost accountant writes it down: the items, the opening month rows,
// the ledger lines with the costs each line must have after the costing
// beside them, and the month rows the costing must leave.
//
//   # a comment (the arithmetic of the expected figures goes here)
//   [costing]
//   method  period
//   2       202405
//   [items]
//   item  kind  std.A  std.B
//   P1    2     0      0
//   [opening]
//   item  qty  A    B
//   P1    10   100  20
//   [lines]
//   doc  item  date      dir  wh  qty  code  A   B  |  unit  amount  A   B
//   R1   P1    20240503  +1   W1  6    Y     30  4  |  0     0       30  4
//   [month]
//   item  qty  unit  A    B
//   P1    10   9     7.5  1.5
//
// Columns are separated by blanks; a section's first row names its columns
// and must be the header shown. Text after '#' on a line is a comment.
// ParseMonthFile refuses a malformed file (an unknown section, a wrong
// header, a row with too few or too many columns, a value that is not a
// number or direction, a row outside a section, a missing [costing]) with
// std::runtime_error naming the file and the line number.
#include <string>
#include <vector>

#include "fixtures/TestCompanyDb.h"

using namespace mcost;

struct MonthFile {
  struct Item {
    std::string item, kind;
    double standardA = 0, standardB = 0;
  };
  struct Opening {
    std::string item;
    double qty = 0, a = 0, b = 0;
  };
  // LA012, LA013, LA017, LA018 of a ledger line.
  struct Priced {
    double unit = 0, amount = 0, a = 0, b = 0;
  };
  struct Line {
    int lineNo = 0;  // in the file, for the messages of a failed comparison
    std::string doc, item, date;
    int dir = 1;
    std::string warehouse;
    double qty = 0;
    std::string code;
    double a = 0, b = 0;
    Priced expected;
  };
  // LB003, LB010, LB011, LB012 of the item's month row of the period.
  struct MonthCost {
    int lineNo = 0;
    std::string item;
    double qty = 0, unit = 0, a = 0, b = 0;
  };

  std::string name;
  std::string method, period;
  std::vector<Item> items;
  std::vector<Opening> openings;
  std::vector<Line> lines;
  std::vector<MonthCost> months;
};

// The month of text; name (the file name) leads every message.
MonthFile ParseMonthFile(const std::string& text, const std::string& name);
// The month of the file at path; raises std::runtime_error when it cannot
// be read.
MonthFile LoadMonthFile(const std::string& path);
// Puts the items, their opening month rows and the ledger lines (type T1,
// line 0001) into db in the order of the file.
void PutMonth(const MonthFile& month, TestCompanyDb& db);
