/*
 * Stores grid texts in one flat vector and the optional extras of an aligned grid in maps. Each
 * access by column or row checks its indices first, so a bad index throws before storage is
 * touched. SetSize is the one way to change the dimensions, and the ColCount and RowCount
 * properties go through it too.
 */
#include "ui/Grids.h"

#include <stdexcept>

namespace mcost::inline ui {

namespace {

// Valid indices are 0 to count - 1, so a count of 0 refuses every index. Column 7 of 5 reads: The
// column 7 lies outside the grid's 5 columns.
void CheckLine(int index, int count, const char* what) {
  if (index < 0 || index >= count) {
    throw std::out_of_range(std::string("The ") + what + " " + std::to_string(index) + " lies outside the grid's " +
                            std::to_string(count) + " " + what + "s");
  }
}

}  // namespace

const TPropertyTable& TStringGrid::ClassProperties() {
  static const TPropertyTable table(
      &TControl::ClassProperties(),
      {{"ColCount",
        "Integer",
        TTypeKind::tkInteger,
        [](const TPersistent& o) { return Variant(static_cast<const TStringGrid&>(o).ColCount()); },
        [](TPersistent& o, const Variant& v) {
          auto& g = static_cast<TStringGrid&>(o);
          // Passes the current row count along, so that setting one dimension leaves the other as
          // it is.
          g.SetSize(v.AsInteger(), g.RowCount());
        },
        nullptr,
        {}},
       {"RowCount",
        "Integer",
        TTypeKind::tkInteger,
        [](const TPersistent& o) { return Variant(static_cast<const TStringGrid&>(o).RowCount()); },
        [](TPersistent& o, const Variant& v) {
          auto& g = static_cast<TStringGrid&>(o);
          g.SetSize(g.ColCount(), v.AsInteger());
        },
        nullptr,
        {}},
       ObjProp<TStringGrid>("Font", "TFont", &TStringGrid::Font)});
  return table;
}

// Empties the whole grid; SetSize therefore takes the old texts out before calling it.
void TStringGrid::Resize() {
  cells_.assign(static_cast<std::size_t>(colCount_) * static_cast<std::size_t>(rowCount_), std::string());
}

void TStringGrid::SetSize(int colCount, int rowCount) {
  if (colCount < 0 || rowCount < 0) {
    throw std::out_of_range("A grid cannot have " + std::to_string(colCount) + " columns and " +
                            std::to_string(rowCount) + " rows");
  }
  std::vector<std::string> old = std::move(cells_);
  // The old row count is still needed to find texts in the old vector once rowCount_ has changed.
  const int oldRows = rowCount_;
  const int keepCols = std::min(colCount, colCount_);
  const int keepRows = std::min(rowCount, rowCount_);
  colCount_ = colCount;
  rowCount_ = rowCount;
  Resize();
  for (int c = 0; c < keepCols; ++c) {
    for (int r = 0; r < keepRows; ++r) {
      // A cell's position depends on the row count, so the two sides differ: going from 5 to 3
      // rows, cell (2, 1) moves from 2 * 5 + 1 = 11 to 2 * 3 + 1 = 7.
      cells_[static_cast<std::size_t>(c * rowCount_ + r)] = std::move(old[static_cast<std::size_t>(c * oldRows + r)]);
    }
  }
}

void TStringGrid::CheckCell(int col, int row) const {
  CheckLine(col, colCount_, "column");
  CheckLine(row, rowCount_, "row");
}

const std::string& TStringGrid::Cells(int col, int row) const {
  CheckCell(col, row);
  return cells_[static_cast<std::size_t>(col * rowCount_ + row)];
}

void TStringGrid::SetCell(int col, int row, std::string text) {
  CheckCell(col, row);
  cells_[static_cast<std::size_t>(col * rowCount_ + row)] = std::move(text);
}

TStringAlignGrid::Extras* TStringAlignGrid::CellExtras(int col, int row) {
  CheckCell(col, row);
  // This cells_ is the class's own map of extras, not the text vector of TStringGrid. Looking up
  // with find keeps a mere query from creating an entry.
  auto it = cells_.find({col, row});
  return it == cells_.end() ? nullptr : &it->second;
}

TStringAlignGrid::Extras& TStringAlignGrid::MakeCellExtras(int col, int row) {
  CheckCell(col, row);
  // Creates the entry on first use, with an empty hint, null pointers and left alignment, and
  // returns the existing one after that. Being a map element, it stays in place when others are
  // added.
  return cells_[{col, row}];
}

TStringAlignGrid::Extras* TStringAlignGrid::ColExtras(int col) {
  CheckLine(col, ColCount(), "column");
  auto it = cols_.find(col);
  return it == cols_.end() ? nullptr : &it->second;
}

TStringAlignGrid::Extras& TStringAlignGrid::MakeColExtras(int col) {
  CheckLine(col, ColCount(), "column");
  // Column extras are separate from the extras of the cells in that column; setting one does not
  // touch the other.
  return cols_[col];
}

TStringAlignGrid::Extras* TStringAlignGrid::RowExtras(int row) {
  CheckLine(row, RowCount(), "row");
  auto it = rows_.find(row);
  return it == rows_.end() ? nullptr : &it->second;
}

TStringAlignGrid::Extras& TStringAlignGrid::MakeRowExtras(int row) {
  CheckLine(row, RowCount(), "row");
  return rows_[row];
}

}  // namespace mcost::inline ui
