/*
 * Runs a group box that takes either a start/end range or a list of values, and handles the clicks
 * on its parts. Setters that alter its look store the new value, let SetVisibility pick the panel
 * to show when the mode is concerned, and finish with Layout. Values enter the list through
 * AddItem, which sorts first and removes repeats second, because the order decides which repeat
 * stays. The list view remembers its selection by item address, so DeleteItem drops the address
 * before the item goes. When the focus leaves, DoExit tidies the range before the base class
 * continues.
 */
#include "ui/SelectPanel.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>
#include <utility>

namespace mcost::inline ui {

namespace {

// Matched by position with the parts array in ApplyChildHints: a hint moved here lands on another
// part.
const std::vector<std::string> kDefaultChildHints{"用户自定输入方式",  "区间选择-起始信息",     "区间选择-起始信息开窗",
                                                  "区间选择-截止信息", "区间选择-截止信息开窗", "多选-己选择的信息",
                                                  "多选-信息开窗",     "多选-删除一笔信息",     "多选-删除己选信息"};

std::string Upper(std::string text) {
  // The cast to unsigned char is required: std::toupper is undefined for negative values, which
  // bytes of non-ASCII text can be.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Letters compare ignoring case, every other character by its code.
int CompareTextIgnoringCase(const std::string& a, const std::string& b) {
  // Compares byte by byte over the common length. If that part is equal the shorter text comes
  // first: "abc" against "ABCD" gives -1.
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Column 0 is the caption, column c the (c-1)-th sub-item ("" without one).
const std::string& ColumnText(const TListItem& item, int column) {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kNone;
  if (column <= 0) return item.Caption;
  // With one sub-item, column 1 gives SubItems[0], while column 2 fails the test (1 < 1) and gives
  // the empty text.
  return column - 1 < item.SubItems.Count() ? item.SubItems[column - 1] : kNone;
}

TGSpeedButton* MakeButton(TGSpeedButton* button, int glyph) {
  button->Flat = true;
  button->SetGlyphIndex(glyph);
  button->SetBounds(0, 0, 23, 23);
  return button;
}

}  // namespace

void TPimListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == TMouseButton::mbLeft) {
    if (CanFocus()) SetFocus();
    if (!Focused()) return;
  }
  TListView::MouseDown(button, shift, x, y);
}

// Identity is the item's address, not its index or caption, so a selection can follow an item
// whose index changes. This relies on Items keeping an item at the same address while others are
// added, deleted or sorted.
bool TPimListView::Selected(int index) const {
  const TListItem* item = &Items.Item(index);
  return std::find(selected_.begin(), selected_.end(), item) != selected_.end();
}

bool TPimListView::AllowChange(TListItem& item, TItemChange change) {
  bool allow = true;
  if (OnChanging) OnChanging(this, &item, change, allow);
  return allow;
}

bool TPimListView::SetSelected(int index, bool selected) {
  TListItem& item = Items.Item(index);
  // The order of the tests matters: OnChanging is asked only when the state would really change.
  if (Selected(index) == selected || !AllowChange(item, TItemChange::ctState)) return false;
  if (selected) {
    selected_.push_back(&item);
  } else {
    selected_.erase(std::find(selected_.begin(), selected_.end(), &item));
  }
  // The selection is already updated here, so a handler that calls Selected sees the new state.
  if (OnChange) OnChange(this, &item, TItemChange::ctState);
  if (OnSelectItem) OnSelectItem(this, &item, selected);
  return true;
}

// Changes the text only: the list is neither sorted again nor searched for repeats.
bool TPimListView::SetItemCaption(int index, const std::string& caption) {
  TListItem& item = Items.Item(index);
  if (item.Caption == caption || !AllowChange(item, TItemChange::ctText)) return false;
  item.Caption = caption;
  if (OnChange) OnChange(this, &item, TItemChange::ctText);
  return true;
}

// Example with three items and the focus on 2: deleting item 0 moves the focus to 1, and deleting
// item 2 leaves two items, so the focus also becomes 1. Deleting the only item while it has the
// focus gives -1, the value for none.
void TPimListView::DeleteItem(int index) {
  const TListItem* item = &Items.Item(index);
  // Must come before Items.Delete, or selected_ would keep the address of an item that is gone.
  selected_.erase(std::remove(selected_.begin(), selected_.end(), item), selected_.end());
  Items.Delete(index);
  // The focus stays on the item that takes the deleted one's place.
  if (ItemFocused > index || ItemFocused >= Items.Count()) --ItemFocused;
}

void TPimListView::ClearItems() {
  selected_.clear();
  Items.Clear();
  ItemFocused = -1;
}

TSelectPanel::TSelectPanel(TComponent* owner)
    : TGroupBox(owner),
      checkBox_(new TPimCheckBox(this)),
      rangePanel_(new TPanel(this)),
      startLabel_(new TLabel(this)),
      startEdit_(new TPimMaskEdit(this)),
      startButton_(new TF2Button(this)),
      endLabel_(new TLabel(this)),
      endEdit_(new TPimMaskEdit(this)),
      endButton_(new TF2Button(this)),
      listPanel_(new TPanel(this)),
      listButton_(new TF2Button(this)),
      deleteButton_(new TGSpeedButton(this)),
      clearButton_(new TGSpeedButton(this)),
      listView_(new TPimListView(this)),
      beginWords_(std::vector<std::string>{"起", "起"}),
      finalWords_(std::vector<std::string>{"止", "止"}),
      childHints_(kDefaultChildHints) {
  // Width and Height are assigned directly instead of through SetBounds, so Layout first runs at
  // the end of the constructor, when the parts have their parents and captions.
  Width = 353;
  Height = 45;
  TabStop = true;
  checkBox_->SetParent(this);
  checkBox_->SetBounds(16, 17, checkBox_->Width, checkBox_->Height);
  checkBox_->SetCaption(hintWord_);
  // Set before OnClick is attached, so the initial state cannot reach CheckBoxClick.
  checkBox_->SetChecked(userChoice_);
  checkBox_->OnClick = [this](TComponent*) { CheckBoxClick(); };
  for (TPanel* panel : {rangePanel_, listPanel_}) {
    panel->SetParent(this);
    panel->BevelInner = TPanelBevel::bvNone;
    panel->BevelOuter = TPanelBevel::bvNone;
  }
  rangePanel_->Caption = " ";
  for (TControl* part :
       std::initializer_list<TControl*>{startLabel_, startEdit_, startButton_, endLabel_, endEdit_, endButton_}) {
    part->SetParent(rangePanel_);
  }
  for (TControl* part : std::initializer_list<TControl*>{listButton_, deleteButton_, clearButton_, listView_}) {
    part->SetParent(listPanel_);
  }
  startLabel_->Caption = beginWords_[0];
  endLabel_->Caption = finalWords_[0];
  for (TPimMaskEdit* edit : {startEdit_, endEdit_}) edit->SetBounds(0, 0, 100, 24);
  MakeButton(startButton_, 8);
  MakeButton(endButton_, 8);
  MakeButton(listButton_, 8);
  startButton_->SetF2Control(startEdit_);
  endButton_->SetF2Control(endEdit_);
  listButton_->SetAutoAlign(false);
  MakeButton(deleteButton_, 47);
  MakeButton(clearButton_, 4);
  listView_->ShowColumnHeaders = false;
  listView_->Columns.Add().Caption = "Data";
  startButton_->OnClick = [this](TComponent*) { PickClick(startButton_, startEdit_); };
  endButton_->OnClick = [this](TComponent*) { PickClick(endButton_, endEdit_); };
  listButton_->OnClick = [this](TComponent*) { PickClick(listButton_, listView_); };
  deleteButton_->OnClick = [this](TComponent*) { DeleteClick(); };
  clearButton_->OnClick = [this](TComponent*) { ClearClick(); };

  // Relays edits made directly on the lists that BeginWords() and FinalWords() hand out. A list
  // with fewer than two lines is taken as still being filled and causes no layout. The captured
  // reference is to a member, so it lives as long as the panel.
  const auto relayOnTwoLines = [this](TStrings& words) {
    words.OnChange = [this, &words] {
      if (!settingWords_ && words.Count() >= 2) Layout();
    };
  };
  relayOnTwoLines(beginWords_);
  relayOnTwoLines(finalWords_);
  childHints_.OnChange = [this] { ApplyChildHints(); };
  // The default hints were put in before OnChange was attached, so they are applied by hand once.
  ApplyChildHints();
  PassOnPartEvents();
  SetVisibility(style_);
  Layout();
}

bool TSelectPanel::RangeMode() const {
  return style_ == TSelectStyle::sp_Range || (style_ == TSelectStyle::sp_UserChoice && checkBox_->Checked());
}

// Takes the style as a parameter because SetStyle calls it before style_ is updated; RangeMode
// would still answer for the old style. Exactly one of the two panels is visible afterwards.
void TSelectPanel::SetVisibility(TSelectStyle style) {
  checkBox_->SetVisible(style == TSelectStyle::sp_UserChoice);
  const bool range = style == TSelectStyle::sp_Range || (checkBox_->Visible && checkBox_->Checked());
  rangePanel_->SetVisible(range);
  listPanel_->SetVisible(!range);
}

// Swaps the current size with the stored one, so a second call restores the first. Starting from
// the defaults, 353 x 45 becomes 200 x 105. The fields are written directly, which lays nothing
// out: callers must call Layout afterwards.
void TSelectPanel::ExchangeSize() {
  std::swap(Width, OtherWidth);
  std::swap(Height, OtherHeight);
}

void TSelectPanel::SetStyle(TSelectStyle style) {
  bool accept = true;
  // The handler gets style by reference and may replace it as well as refuse it; everything below
  // uses the value it leaves.
  if (OnStyleChanging) OnStyleChanging(this, style_, style, accept);
  if (!accept) return;
  const TSelectStyle old = style_;
  SetVisibility(style);
  const bool rangeSwitch = (old == TSelectStyle::sp_Range) != (style == TSelectStyle::sp_Range);
  // Only a switch into or out of sp_Range swaps sizes; sp_Discrete to sp_UserChoice does not. A
  // vertical range already took the other size in SetUseVertical, so swapping again would bring
  // back the horizontal one.
  if (rangeSwitch && !useVertical_ && !Loading) ExchangeSize();
  style_ = style;
  Layout();
  if (OnStyleChange) OnStyleChange(this, old, style);
}

void TSelectPanel::SetUseVertical(bool vertical) {
  // Ignored outside sp_Range, so the orientation cannot be set in advance for a later change of
  // style.
  if (style_ != TSelectStyle::sp_Range || vertical == useVertical_) return;
  useVertical_ = vertical;
  if (!Loading) ExchangeSize();
  Layout();
}

void TSelectPanel::SetUserChoice(bool userChoice) {
  if (style_ != TSelectStyle::sp_UserChoice) return;
  checkBox_->SetChecked(userChoice);
  // Called even when the choice is the same as before, so OnTypeClick fires then too.
  CheckBoxClick();
}

void TSelectPanel::CheckBoxClick() {
  if (style_ != TSelectStyle::sp_UserChoice) return;
  userChoice_ = checkBox_->Checked();
  SetVisibility(style_);
  Layout();
  if (OnTypeClick) OnTypeClick(this);
}

void TSelectPanel::SetHintWord(const std::string& word) {
  checkBox_->SetCaption(word);
  hintWord_ = word;
  Layout();
}

// Stores either no line or exactly two: a single line is doubled, and lines after the second are
// dropped. settingWords_ silences the relay from the constructor meanwhile, so the second Add
// causes no layout of its own and the one at the end serves for all.
void TSelectPanel::SetWords(TStrings& own, const TStrings& words) {
  settingWords_ = true;
  own.Clear();
  if (words.Count() == 1) {
    own.Add(words[0]);
    own.Add(words[0]);
  } else if (words.Count() >= 2) {
    own.Add(words[0]);
    own.Add(words[1]);
  }
  settingWords_ = false;
  Layout();
}

void TSelectPanel::SetBeginWords(const TStrings& words) { SetWords(beginWords_, words); }
void TSelectPanel::SetFinalWords(const TStrings& words) { SetWords(finalWords_, words); }

std::string TSelectPanel::Word(const TStrings& words, int index, const std::string& current) {
  if (words.Count() == 0) return current;
  return words[std::min(index, words.Count() - 1)];
}

void TSelectPanel::SetEditMask(const std::string& mask) {
  editMask_ = mask;
  startEdit_->SuppressChange = true;
  // Must be worked out before emptyMaskText_ is overwritten below, since it compares with the old
  // mask's empty text.
  const bool wasEmpty = startEdit_->Text.empty() || startEdit_->Text == emptyMaskText_;
  const std::string remembered = startEdit_->Text;
  // Cleared first so that what the edit shows after SetEditMask is the new mask's empty text,
  // which is then read back into emptyMaskText_. SuppressChange keeps these passing texts of the
  // start edit from being notified.
  startEdit_->Text.clear();
  startEdit_->SetEditMask(mask);
  endEdit_->SetEditMask(mask);
  emptyMaskText_ = startEdit_->Text;
  // An edit that showed the old mask's empty text shows the new one's.
  if (!wasEmpty) startEdit_->Text = remembered;
  startEdit_->SuppressChange = false;
}

void TSelectPanel::SetCanOpenWin(bool canOpenWin) {
  if (canOpenWin == canOpenWin_) return;
  canOpenWin_ = canOpenWin;
  for (TGSpeedButton* button : {static_cast<TGSpeedButton*>(startButton_), static_cast<TGSpeedButton*>(endButton_),
                                static_cast<TGSpeedButton*>(listButton_)}) {
    button->SetVisible(canOpenWin);
  }
  Layout();
}

void TSelectPanel::SetGlyphIndex(int index) {
  if (index == glyphIndex_) return;
  glyphIndex_ = index;
  startButton_->SetGlyphIndex(index);
  // The other two copy what the start button reports after its own setter, so all three agree even
  // if that setter adjusted the index.
  endButton_->SetGlyphIndex(startButton_->GlyphIndex());
  listButton_->SetGlyphIndex(startButton_->GlyphIndex());
}

void TSelectPanel::SetChildHints(const TStrings* hints) {
  // A null pointer leaves the hints as they are. The new ones reach the parts through
  // childHints_.OnChange, attached in the constructor.
  if (hints != nullptr) childHints_.Assign(*hints);
}

void TSelectPanel::ApplyChildHints() {
  TControl* const parts[] = {checkBox_, startEdit_,  startButton_,  endEdit_,    endButton_,
                             listView_, listButton_, deleteButton_, clearButton_};
  // Surplus hints are ignored, and parts beyond a short list keep the hint they had.
  const int count = std::min<int>(childHints_.Count(), std::size(parts));
  for (int i = 0; i < count; ++i) parts[i]->Hint = childHints_[i];
}

// Refills one buffer from the list view on each call, so a reference from an earlier call shows
// the refreshed lines too. Changing a line through the reference rebuilds the columns.
TStrings& TSelectPanel::ColumnCaptions() {
  std::vector<std::string> captions;
  captions.reserve(static_cast<std::size_t>(listView_->Columns.Count()));
  for (int c = 0; c < listView_->Columns.Count(); ++c) captions.push_back(listView_->Columns.Item(c).Caption);
  // Detached during the refill, so that reading the captions cannot write them back and reset the
  // columns.
  columnCaptions_.OnChange = nullptr;
  columnCaptions_ = TStrings(captions);
  // Passes a copy of the lines, so SetColumnCaptions does not read from the buffer while it
  // rebuilds the columns.
  columnCaptions_.OnChange = [this] { SetColumnCaptions(TStrings(columnCaptions_.Lines())); };
  return columnCaptions_;
}

void TSelectPanel::SetColumnCaptions(const TStrings& captions) {
  // Existing columns are discarded, not renamed, so any widths set on them are lost.
  listView_->Columns.Clear();
  for (const std::string& caption : captions.Lines()) {
    TListColumn& column = listView_->Columns.Add();
    column.Caption = caption;
    column.Width = -1;  // automatic
  }
}

void TSelectPanel::SetSortListBox(bool sort) {
  sortListBox_ = sort;
  // Switching sorting off leaves the items in their present order.
  if (sort) SortItems();
}

void TSelectPanel::SetCheckDuplicate(TCheckDuplicate check) {
  // Duplicate checking switches sorting on, and going back to cd_None does not switch it off
  // again.
  if (check != TCheckDuplicate::cd_None) SetSortListBox(true);
  checkDuplicate_ = check;
  // In range mode the list is left alone. Repeats already in it stay until the next call here or
  // to AddItem outside range mode.
  if (!RangeMode()) RemoveDuplicates();
}

void TSelectPanel::RemoveDuplicates() {
  if (checkDuplicate_ == TCheckDuplicate::cd_None) return;
  // Every repeat of an earlier caption goes, not only a neighbour's: the
  // list sorts ignoring case, so under cd_CheckCase "abc", "ABC", "abc" has
  // its repeat one place away.
  TListItems& items = listView_->Items;
  const bool exact = checkDuplicate_ == TCheckDuplicate::cd_CheckCase;
  std::unordered_set<std::string> seen;
  for (int i = 0; i < items.Count();) {
    const std::string& caption = items.Item(i).Caption;
    // The insertion fails when the key was seen before. Only captions count, so items that differ
    // just in their sub-items are repeats. After a deletion i stays put, because the next item has
    // moved into that index.
    if (seen.insert(exact ? caption : Upper(caption)).second) {
      ++i;
      continue;
    }
    listView_->DeleteItem(i);
  }
}

void TSelectPanel::SortItems() {
  const int column = sortColumn_;
  const bool ascending = sortAscending_;
  listView_->Items.Sort([column, ascending](const TListItem& a, const TListItem& b) {
    int result = CompareTextIgnoringCase(ColumnText(a, column), ColumnText(b, column));
    if (result == 0) {
      // Equal texts are decided by the caption, or by the first sub-item when the caption is
      // itself the sort column.
      const int tie = column == 0 ? 1 : 0;
      result = CompareTextIgnoringCase(ColumnText(a, tie), ColumnText(b, tie));
    }
    // Descending tests for > 0 instead of negating the ascending answer: equal items must give
    // false both ways, or the comparison is no valid ordering.
    return ascending ? result < 0 : result > 0;
  });
}

void TSelectPanel::ColumnClick(int column) {
  if (column == sortColumn_) {
    sortAscending_ = !sortAscending_;
  } else {
    sortColumn_ = column;
    sortAscending_ = true;
  }
  // Sorts even when sortListBox_ is off; items added after that are then simply appended.
  SortItems();
}

TListItem& TSelectPanel::AddItem(const std::string& caption, const std::vector<std::string>& subItems) {
  TListItem* item = &listView_->Items.Add();
  item->Caption = caption;
  for (const std::string& text : subItems) item->SubItems.Add(text);
  // Sorting first decides which repeat survives. In ascending caption order with cd_CheckCase,
  // adding "B01" with sub-item "a" to a list holding "B01" with "x" puts the new item first, so
  // the old one is removed.
  if (sortListBox_) SortItems();
  if (!RangeMode()) RemoveDuplicates();
  // The item itself, or the equal one that stayed in its place.
  for (int i = 0; i < listView_->Items.Count(); ++i) {
    // The new item may have been deleted as a repeat, so only its address is compared until it is
    // found in the list.
    if (&listView_->Items.Item(i) == item) return *item;
  }
  for (int i = 0; i < listView_->Items.Count(); ++i) {
    TListItem& other = listView_->Items.Item(i);
    if (checkDuplicate_ == TCheckDuplicate::cd_CheckCase ? other.Caption == caption
                                                         : Upper(other.Caption) == Upper(caption)) {
      return other;
    }
  }
  return listView_->Items.Item(listView_->Items.Count() - 1);
}

// part is where the picked value belongs: an edit or the list view. Nothing is filled in here; the
// owner is told by message first, then the handler is called.
void TSelectPanel::PickClick(TGSpeedButton* /*button*/, TWinControl* part) {
  if (part->CanFocus()) part->SetFocus();
  SendToOwner(*this, WM_OPENWIN, 0, part);
  if (OnOpenWinClick) OnOpenWinClick(this, part);
}

void TSelectPanel::DeleteClick() {
  bool accept = true;
  if (OnDeleteClick) OnDeleteClick(deleteButton_, accept);
  if (!accept) return;
  TListItems& items = listView_->Items;
  // Read after the handler has run, since it may have changed the list. The focused item is
  // deleted, not the selected ones, and with no focus nothing happens although the handler was
  // asked.
  const int focused = listView_->ItemFocused;
  if (focused < 0 || focused >= items.Count()) return;
  listView_->DeleteItem(focused);
}

void TSelectPanel::ClearClick() {
  listView_->ClearItems();
  if (listView_->CanFocus()) listView_->SetFocus();
  if (OnClearClick) OnClearClick(clearButton_);
}

void TSelectPanel::DoExit() {
  if (!startEdit_->EditMask().starts_with("!")) {
    startEdit_->Text = TrimText(startEdit_->Text);
    endEdit_->Text = TrimText(endEdit_->Text);
  }
  if (!startEdit_->Text.empty() && !endEdit_->Text.empty() &&
      RangeNeedsExchange(Rule(), startEdit_->Text, endEdit_->Text)) {
    // A copy is needed, because the next line overwrites the start text.
    const std::string start = startEdit_->Text;
    startEdit_->SetText(endEdit_->Text);
    endEdit_->SetText(start);
  }
  // Runs last, so that whatever the base class notifies finds the range trimmed and in order.
  TGroupBox::DoExit();
}

TRangeRule TSelectPanel::Rule() const {
  // Values are given by position and must follow the order TRangeRule expects. It is built anew on
  // each call, so changes to the public fields count at the next exit.
  return {ValueType, DateType, DateSign, AutoChangeDateSite, UseDiscard, Discard, emptyMaskText_};
}

// Goes two levels deep: the parts, which the panel owns from the constructor, and the controls
// those parts own themselves. A part that was enabled or disabled on its own loses that setting.
void TSelectPanel::SetEnabled(bool enabled) {
  TGroupBox::SetEnabled(enabled);
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* part = dynamic_cast<TControl*>(Components(i));
    if (part == nullptr) continue;
    part->SetEnabled(enabled);
    for (int j = 0; j < part->ComponentCount(); ++j) {
      if (auto* inner = dynamic_cast<TControl*>(part->Components(j))) inner->SetEnabled(enabled);
    }
  }
}

void TSelectPanel::SetFocus() {
  TGroupBox::SetFocus();
  // In list mode the focus moves on to the list view; in range mode the base class's choice
  // stands.
  if (!RangeMode() && listView_->CanFocus()) listView_->SetFocus();
}

void TSelectPanel::SetBounds(int left, int top, int width, int height) {
  TGroupBox::SetBounds(left, top, width, height);
  Layout();
}

void TSelectPanel::CollectImageButtons(std::vector<TGlyphButton*>& buttons) {
  // Appends to what the caller has collected so far; the buttons still belong to the panel.
  buttons.push_back(listButton_);
  buttons.push_back(deleteButton_);
  buttons.push_back(clearButton_);
}

}  // namespace mcost::inline ui
