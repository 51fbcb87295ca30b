// TSelectPanel: where its parts go, what it paints, and its published
// properties.
#include <algorithm>

#include "ui/Canvas.h"
#include "ui/SelectPanel.h"

namespace mcost::inline ui {

namespace {

// LayRange also reserves this many pixels as the width of a range button, while LayRow advances by
// the button's real Width; the edits end where planned as long as the two agree.
constexpr int kEditHeight = 24;
// Two pixels more than kListButton: the buttons stand against the right edge, so this leaves a gap
// of two between them and the list.
constexpr int kButtonColumn = 25;
constexpr int kListButton = 23;

// The label's size follows its caption (auto-size).
void AutoSize(TLabel* label, const TFont& font) {
  label->Width = TextWidth(font, label->Caption);
  label->Height = TextHeight(font);
}

// One row of the range: label, edit of the width, button (placed by its
// auto-alignment when shown).
int LayRow(TLabel* label, TPimMaskEdit* edit, TF2Button* button, int x, int y, int labelWidth, int editWidth,
           bool withButton) {
  // Centres the label on the edit's height: a label 12 high starts (24 - 12) / 2 = 6 pixels below
  // the row's top.
  label->SetBounds(x, y + (kEditHeight - label->Height) / 2, label->Width, label->Height);
  // Advances by the labelWidth passed in, not by the label's own width, so that stacked rows given
  // the same value have their edits in line.
  x += labelWidth + 2;
  edit->SetBounds(x, y, std::max(editWidth, 0), kEditHeight);
  button->Place();
  x += std::max(editWidth, 0);
  if (withButton) x += button->Gap() + button->Width;
  // The right end of the row, from which LayRange starts the second row when both stand side by
  // side.
  return x;
}

// Declared ahead because PaintChildren and PaintPart call each other, one level of nesting per
// round.
void PaintPart(TBitmap& canvas, const TControl* part, int ox, int oy);

// Left and Top count from the parent, so the parent's canvas position is added at each level. A
// hidden child is skipped together with everything inside it, and a later child paints over an
// earlier one.
void PaintChildren(TBitmap& canvas, const TWinControl* window, int ox, int oy) {
  for (const TControl* child : window->Children()) {
    if (child->Visible) PaintPart(canvas, child, ox + child->Left, oy + child->Top);
  }
}

// Picks the drawing by the part's run-time type, and the first cast that succeeds wins, so the
// order of the tests matters for types derived from one another. A part that matches none of them
// is not drawn, and neither are its children. x and y are canvas coordinates, already summed up by
// the caller.
void PaintPart(TBitmap& canvas, const TControl* part, int x, int y) {
  const TRect box{x, y, x + part->Width, y + part->Height};
  if (const auto* check = dynamic_cast<const TBitCheckBox*>(part)) {
    canvas.Draw(x, y, check->Paint());
  } else if (const auto* button = dynamic_cast<const TGSpeedButton*>(part)) {
    canvas.Draw(x, y, button->Paint());
  } else if (const auto* panel = dynamic_cast<const TPanel*>(part)) {
    FillRect(canvas, box, panel->Color);
    if (panel->BevelOuter != TPanelBevel::bvNone) Frame3D(canvas, box, panel->BevelOuter == TPanelBevel::bvRaised);
    PaintChildren(canvas, panel, x, y);
  } else if (const auto* label = dynamic_cast<const TLabel*>(part)) {
    DrawText(canvas, x, y, label->Caption, label->Font, label->Enabled ? label->Font.Color : clBtnShadow, box, true);
  } else if (const auto* edit = dynamic_cast<const TEdit*>(part)) {
    FillRect(canvas, box, edit->Enabled ? clWindow : clBtnFace);
    Frame3D(canvas, box, false);
    // Two pixels less on each side than box, to keep the text off the frame just drawn.
    const TRect inner{box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2};
    // Disabled edits change both the ground above and the ink here. The text is centred by its own
    // height: 12 high in an edit of 24, it starts 6 pixels down.
    DrawText(canvas, inner.Left + 1, box.Top + (part->Height - TextHeight(edit->Font)) / 2, edit->Text, edit->Font,
             edit->Enabled ? edit->Font.Color : clBtnShadow, inner, false);
  } else if (const auto* view = dynamic_cast<const TPimListView*>(part)) {
    FillRect(canvas, box, view->Enabled ? clWindow : clBtnFace);
    Frame3D(canvas, box, false);
    const TRect inner{box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2};
    // One height serves the heading and the items, so the items start exactly one row lower when
    // headings are shown.
    const int row = TextHeight(view->Font) + 1;
    int top = inner.Top;
    if (view->ShowColumnHeaders) {
      FillRect(canvas, {inner.Left, top, inner.Right, top + row}, clBtnFace);
      int left = inner.Left;
      const int columns = std::max(view->Columns.Count(), 1);
      for (int c = 0; c < view->Columns.Count(); ++c) {
        DrawText(canvas, left + 2, top, view->Columns.Item(c).Caption, view->Font, view->Font.Color, inner, false);
        // Headings share the width equally, whatever widths the columns themselves have. The
        // division drops the remainder: 200 pixels and three columns give steps of 66, so the
        // headings start at 0, 66 and 132 from the inner edge.
        left += inner.Width() / columns;
      }
      top += row;
    }
    // Starts at item 0 and stops at the first row that would begin at or below the inner bottom;
    // the last row drawn may therefore run past it.
    for (int i = 0; i < view->Items.Count() && top < inner.Bottom; ++i, top += row) {
      const TListItem& item = view->Items.Item(i);
      TColor ink = view->Font.Color;
      // A negative ItemFocused matches no row, so nothing is highlighted then.
      if (i == view->ItemFocused) {
        // The bar is cut at the inner bottom, since a last row that fits only in part would
        // otherwise paint over the frame.
        FillRect(canvas, {inner.Left, top, inner.Right, std::min(top + row, inner.Bottom)}, 0x800000);
        ink = clWhite;
      }
      // Only the item's caption is drawn, from the left edge, even when there are several columns.
      DrawText(canvas, inner.Left + 2, top, item.Caption, view->Font, ink, inner, false);
    }
  }
}

}  // namespace

// Places the labels, edits and buttons of the range, stacked when vertical is true and side by
// side otherwise. The steps depend on each other: the captions are chosen first, then the labels
// are measured, and only then can the edits share what width is left.
void TSelectPanel::LayRange(bool vertical) {
  const int width = rangePanel_->Width, height = rangePanel_->Height;
  // Row 0 of the two word lists belongs to the side-by-side layout, row 1 to the stacked one.
  const int row = vertical ? 1 : 0;
  startLabel_->Caption = Word(beginWords_, row, startLabel_->Caption);
  endLabel_->Caption = Word(finalWords_, row, endLabel_->Caption);
  AutoSize(startLabel_, Font);
  AutoSize(endLabel_, Font);
  const int buttonRoom = canOpenWin_ ? startButton_->Gap() + kEditHeight : 0;
  if (!vertical) {
    // All that is not edit: a margin of 4 at both ends, 2 after each label, 6 between the halves,
    // and the buttons. With a width of 300, labels of 30 and no buttons this is 78, so each edit
    // gets (300 - 78) / 2 = 111. The first half then ends at 147, the second starts at 153 and
    // ends at 296, 4 short of the edge.
    const int fixed = 4 + startLabel_->Width + 2 + buttonRoom + 6 + endLabel_->Width + 2 + buttonRoom + 4;
    const int editWidth = std::max((width - fixed) / 2, 0);
    const int y = (height - kEditHeight) / 2;
    const int x = LayRow(startLabel_, startEdit_, startButton_, 4, y, startLabel_->Width, editWidth, canOpenWin_);
    LayRow(endLabel_, endEdit_, endButton_, x + 6, y, endLabel_->Width, editWidth, canOpenWin_);
    return;
  }
  // The wider label sets the width for both rows, which puts the two edits under each other.
  const int labelWidth = std::max(startLabel_->Width, endLabel_->Width);
  const int editWidth = std::max(width - 4 - labelWidth - 2 - buttonRoom - 4, 0);
  // The spare height is split in three: above, between and below the rows. A height of 78 gives
  // (78 - 48) / 3 = 10, so the rows start at 10 and 44. Below 48 the gap is 0 and the second row
  // runs out of the panel.
  const int gap = std::max((height - 2 * kEditHeight) / 3, 0);
  LayRow(startLabel_, startEdit_, startButton_, 4, gap, labelWidth, editWidth, canOpenWin_);
  LayRow(endLabel_, endEdit_, endButton_, 4, 2 * gap + kEditHeight, labelWidth, editWidth, canOpenWin_);
}

void TSelectPanel::LayList() {
  const int width = listPanel_->Width, height = listPanel_->Height;
  listView_->SetBounds(0, 0, std::max(width - kButtonColumn, 0), height);
  const int x = std::max(width - kListButton, 0);
  int y = 0;
  // The cast gives the three pointers one common type, without which the braced list has no type
  // to deduce.
  for (TGSpeedButton* button : {static_cast<TGSpeedButton*>(listButton_), deleteButton_, clearButton_}) {
    // A hidden button keeps its old bounds and takes no room, so the visible ones close up from
    // the top.
    if (!button->Visible) continue;
    button->SetBounds(x, y, kListButton, kListButton);
    y += kListButton;
  }
}

// Hands the panel's font and ShowHint down to the parts, then places everything from the outside
// in: the two inner panels get their bounds first, because LayRange and LayList read their sizes
// from them. It has to run again after a change of size, font, style or caption words for the
// positions to follow.
void TSelectPanel::Layout() {
  const int captionHeight = TextHeight(Font);
  checkBox_->Font = Font;
  // Only the size changes here; the position is set below, and only for sp_UserChoice.
  checkBox_->SetBounds(checkBox_->Left, checkBox_->Top, TextWidth(Font, hintWord_) + 24, TextHeight(Font) + 2);
  for (TControl* part : std::initializer_list<TControl*>{startLabel_, endLabel_})
    static_cast<TLabel*>(part)->Font = Font;
  for (TPimMaskEdit* edit : {startEdit_, endEdit_}) edit->Font = Font;
  listView_->Font = Font;
  for (TControl* part :
       std::initializer_list<TControl*>{checkBox_, startLabel_, startEdit_, startButton_, endLabel_, endEdit_,
                                        endButton_, listButton_, deleteButton_, clearButton_, listView_}) {
    part->ShowHint = ShowHint;
  }
  // Everything below hangs on the caption's height. At 12 the inner panels start at 15; with the
  // check box, which then sits at 13 and is 14 high, they start at 13 + 14 + 2 = 29.
  int top = captionHeight + 3;
  if (style_ == TSelectStyle::sp_UserChoice) {
    checkBox_->SetBounds(16, captionHeight + 1, checkBox_->Width, checkBox_->Height);
    top = checkBox_->Top + checkBox_->Height + 2;
  }
  const int width = std::max(Width - 4, 0), height = std::max(Height - top - 2, 0);
  // Both panels get the same rectangle; which of them is seen is not decided here.
  rangePanel_->SetBounds(2, top, width, height);
  listPanel_->SetBounds(2, top, width, height);
  // sp_UserChoice stacks the range whatever useVertical_ says.
  LayRange(style_ == TSelectStyle::sp_UserChoice || useVertical_);
  LayList();
}

// Draws from back to front into a new bitmap: frame, caption, parts. It places nothing itself, so
// it shows the bounds that the last Layout left.
TBitmap TSelectPanel::Paint() const {
  TBitmap canvas(std::max(Width, 0), std::max(Height, 0), ColorToRGB(Color));
  const int captionHeight = TextHeight(Font);
  // The frame's top line runs at half the caption's height. The second frame, one pixel further in
  // and of the opposite relief, turns the line into a groove.
  Frame3D(canvas, {0, captionHeight / 2, Width, Height}, false);
  Frame3D(canvas, {1, captionHeight / 2 + 1, Width, Height}, true);
  if (!Caption.empty()) {
    const int width = TextWidth(Font, Caption);
    // Wipes the groove behind the caption, two pixels wider on each side than the text: a caption
    // 40 wide is drawn from 8 to 48 on a ground from 6 to 50.
    FillRect(canvas, {6, 0, 10 + width, captionHeight}, Color);
    DrawText(canvas, 8, 0, Caption, Font, Enabled ? Font.Color : clBtnShadow, {0, 0, Width, Height}, true);
  }
  PaintChildren(canvas, this, 0, 0);
  return canvas;
}

namespace {

// Wraps a getter and a setter that take a TSelectPanel into accessors on TPersistent. The
// downcasts are not checked, so an entry made here may only be used on a TSelectPanel or a class
// derived from it.
template <class Get, class Set>
TPropertyInfo PanelProp(std::string name, std::string type, TTypeKind kind, Get get, Set set,
                        std::vector<std::string> names = {}) {
  return {std::move(name),
          std::move(type),
          kind,
          [get](const TPersistent& o) {
            // The panel's accessors are called on a non-const panel, hence the const_cast; a
            // getter passed in must not change the panel.
            return Variant(get(const_cast<TSelectPanel&>(static_cast<const TSelectPanel&>(o))));
          },
          [set](TPersistent& o, const Variant& v) { set(static_cast<TSelectPanel&>(o), v); },
          nullptr,
          std::move(names)};
}

// Checks the number before the cast, so a bad value throws before the setter is reached and the
// panel keeps its state. count is the number of enumerators: with 3, the values 0 to 2 pass and 3
// or -1 throws.
template <class E>
E EnumValue(const Variant& v, int count, const char* property) {
  const int value = v.AsInteger();
  if (value < 0 || value >= count) {
    throw std::invalid_argument(std::string(property) + " of a selection panel cannot be " + std::to_string(value));
  }
  return static_cast<E>(value);
}

// These functions turn the panel's references into the pointers that ObjPropOf is given. The
// objects stay the panel's own; callers must not delete them.
TPersistent* BeginWordsOf(TSelectPanel& p) { return &p.BeginWords(); }
TPersistent* FinalWordsOf(TSelectPanel& p) { return &p.FinalWords(); }
TPersistent* ChildHintsOf(TSelectPanel& p) { return &p.ChildHints(); }
TPersistent* ColumnCaptionsOf(TSelectPanel& p) { return &p.ColumnCaptions(); }
TPersistent* ColumnsOf(TSelectPanel& p) { return &p.Columns(); }
TPersistent* ItemsOf(TSelectPanel& p) { return &p.Items(); }

}  // namespace

const TPropertyTable& TSelectPanel::ClassProperties() {
  using K = TTypeKind;
  // Built once, at the first call, and linked to the group box's table. PanelProp entries go
  // through the panel's setters or to its list view; the other helpers are given a member of the
  // panel directly. A new enumerator needs its name in the list here and, where EnumValue is used,
  // a higher count.
  static const TPropertyTable table(
      &TGroupBox::ClassProperties(),
      {PanelProp(
           "Style", "TSelectStyle", K::tkEnumeration, [](TSelectPanel& p) { return static_cast<int>(p.Style()); },
           [](TSelectPanel& p, const Variant& v) { p.SetStyle(EnumValue<TSelectStyle>(v, 3, "Style")); },
           {"sp_Range", "sp_Discrete", "sp_UserChoice"}),
       PanelProp(
           "UserChoice", "Boolean", K::tkEnumeration, [](TSelectPanel& p) { return static_cast<int>(p.UserChoice()); },
           [](TSelectPanel& p, const Variant& v) { p.SetUserChoice(v.AsInteger() != 0); }, {"False", "True"}),
       PanelProp(
           "HintWord", "string", K::tkString, [](TSelectPanel& p) { return p.HintWord(); },
           [](TSelectPanel& p, const Variant& v) { p.SetHintWord(v.AsString()); }),
       ObjPropOf<TSelectPanel>("BeginWords", "TStringList", &BeginWordsOf),
       ObjPropOf<TSelectPanel>("FinalWords", "TStringList", &FinalWordsOf),
       PanelProp(
           "UseVertical", "Boolean", K::tkEnumeration,
           [](TSelectPanel& p) { return static_cast<int>(p.UseVertical()); },
           [](TSelectPanel& p, const Variant& v) { p.SetUseVertical(v.AsInteger() != 0); }, {"False", "True"}),
       EnumProp<TSelectPanel>("ValueType", "TValueType", &TSelectPanel::ValueType,
                              {"vt_String", "vt_Number", "vt_Date", "vt_Time", "vt_Float", "vt_OtherMask"}),
       EnumProp<TSelectPanel>("DateType", "TDateType", &TSelectPanel::DateType,
                              {"dt_NoneCare", "dt_YYYYMMDD", "dt_MMDDYYYY", "dt_DDMMYYYY", "dt_YYMMDD", "dt_YYYMMDD"}),
       StrProp<TSelectPanel>("DateSign", &TSelectPanel::DateSign),
       BoolProp<TSelectPanel>("AutoChangeDateSite", &TSelectPanel::AutoChangeDateSite),
       PanelProp(
           "EditMask", "string", K::tkString, [](TSelectPanel& p) { return p.EditMask(); },
           [](TSelectPanel& p, const Variant& v) { p.SetEditMask(v.AsString()); }),
       BoolProp<TSelectPanel>("UseDiscard", &TSelectPanel::UseDiscard),
       StrProp<TSelectPanel>("Discard", &TSelectPanel::Discard),
       PanelProp(
           "CanOpenWin", "Boolean", K::tkEnumeration, [](TSelectPanel& p) { return static_cast<int>(p.CanOpenWin()); },
           [](TSelectPanel& p, const Variant& v) { p.SetCanOpenWin(v.AsInteger() != 0); }, {"False", "True"}),
       PanelProp(
           "GlyphIndex", "Integer", K::tkInteger, [](TSelectPanel& p) { return p.GlyphIndex(); },
           [](TSelectPanel& p, const Variant& v) { p.SetGlyphIndex(v.AsInteger()); }),
       ObjPropOf<TSelectPanel>("ChildHints", "TStringList", &ChildHintsOf),
       PanelProp(
           "CheckDuplicate", "TCheckDuplicate", K::tkEnumeration,
           [](TSelectPanel& p) { return static_cast<int>(p.CheckDuplicate()); },
           [](TSelectPanel& p, const Variant& v) {
             // The count matches the three names below.
             p.SetCheckDuplicate(EnumValue<TCheckDuplicate>(v, 3, "CheckDuplicate"));
           },
           {"cd_None", "cd_CheckCase", "cd_CaseInsensitive"}),
       PanelProp(
           "SortListBox", "Boolean", K::tkEnumeration,
           [](TSelectPanel& p) { return static_cast<int>(p.SortListBox()); },
           [](TSelectPanel& p, const Variant& v) { p.SetSortListBox(v.AsInteger() != 0); }, {"False", "True"}),
       ObjPropOf<TSelectPanel>("ColumnCaptions", "TStringList", &ColumnCaptionsOf),
       ObjPropOf<TSelectPanel>("Columns", "TListColumns", &ColumnsOf),
       ObjPropOf<TSelectPanel>("Items", "TListItems", &ItemsOf),
       PanelProp(
           "ShowColumnHeader", "Boolean", K::tkEnumeration,
           [](TSelectPanel& p) { return static_cast<int>(p.ListView()->ShowColumnHeaders); },
           [](TSelectPanel& p, const Variant& v) { p.ListView()->ShowColumnHeaders = v.AsInteger() != 0; },
           {"False", "True"}),
       PanelProp(
           "ColumnsAutoSize", "Boolean", K::tkEnumeration,
           [](TSelectPanel& p) { return static_cast<int>(p.ListView()->ColumnsAutoSize); },
           [](TSelectPanel& p, const Variant& v) { p.ListView()->ColumnsAutoSize = v.AsInteger() != 0; },
           {"False", "True"}),
       PanelProp(
           "HideSelection", "Boolean", K::tkEnumeration,
           [](TSelectPanel& p) { return static_cast<int>(p.ListView()->HideSelection); },
           [](TSelectPanel& p, const Variant& v) { p.ListView()->HideSelection = v.AsInteger() != 0; },
           {"False", "True"}),
       IntProp<TSelectPanel>("OtherWidth", "Integer", &TSelectPanel::OtherWidth),
       IntProp<TSelectPanel>("OtherHeight", "Integer", &TSelectPanel::OtherHeight)});
  return table;
}

}  // namespace mcost::inline ui
