#pragma once
// The string grids the GB/Big5 conversion converts.
//  - TStringGrid: ColCount x RowCount cells of text, Cells(col, row).
//  - TStringAlignGrid: a string grid with per-cell alignment; besides the
//    texts it keeps, each only where it was set: a hint, a font and an item
//    list per cell, a font, a fixed font and an item list per column and per
//    row.
// A cell outside the grid raises std::out_of_range naming it and the size.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/Control.h"
#include "ui/Strings.h"

namespace mcost::inline ui {

// ColCount, RowCount, Font.
class TStringGrid : public TControl {
 public:
  explicit TStringGrid(TComponent* owner) : TControl(owner) { Resize(); }
  MCOST_PUBLISHED_PROPERTIES;
  TFont* PublishedFont() override { return &Font; }

  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  // The cells are kept where they fit.
  void SetSize(int colCount, int rowCount);
  const std::string& Cells(int col, int row) const;
  void SetCell(int col, int row, std::string text);

  TFont Font;

 protected:
  void CheckCell(int col, int row) const;

 private:
  void Resize();
  int colCount_ = 5;
  int rowCount_ = 5;
  std::vector<std::string> cells_;  // column-major
};

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class TStringAlignGrid : public TStringGrid {
 public:
  explicit TStringAlignGrid(TComponent* owner) : TStringGrid(owner) {}

  // What a cell, a column or a row keeps beside its text; nullptr where
  // nothing was set. The Make* forms create it.
  struct Extras {
    std::string hint;
    std::unique_ptr<TFont> font;
    std::unique_ptr<TFont> fixedFont;
    std::unique_ptr<TStrings> items;
    TAlignment alignment = TAlignment::taLeftJustify;
  };
  Extras* CellExtras(int col, int row);
  Extras& MakeCellExtras(int col, int row);
  Extras* ColExtras(int col);
  Extras& MakeColExtras(int col);
  Extras* RowExtras(int row);
  Extras& MakeRowExtras(int row);

 private:
  std::map<std::pair<int, int>, Extras> cells_;
  std::map<int, Extras> cols_;
  std::map<int, Extras> rows_;
};

}  // namespace mcost::inline ui
