#pragma once
// TSelectPanel: the query-condition input of the library's forms, a group
// box that offers two ways of entering a condition on one field:
//  - a range: a start and an end value in two masked edits, each with a
//    picking button (sp_Range);
//  - a list of chosen values in a list view, with a picking button, a
//    delete-one button and a clear button (sp_Discrete);
//  - or either, as the user chooses with a check box (sp_UserChoice;
//    UserChoice: the range is chosen).
// The panel holds the values; whoever owns it reads the edits and the list
// items and builds the condition.
//
// Leaving the panel (the focus goes to a control outside it) trims the range
// texts (unless the mask starts with "!"), puts start and end in order by the
// value type (SelectRange.h) and calls OnExit. A picking button focuses its
// part, sends WM_OPENWIN (0, the part) to the panel's owner and calls
// OnOpenWinClick. The list keeps itself sorted when SortListBox is set (a
// column click picks the sort column, a second click reverses it) and drops
// adjacent duplicates by CheckDuplicate.
//
// The parts' clicks, double-clicks, mouse, drag, dock and key events reach
// the panel's own handlers (OnClick ... OnKeyPress), after the part's own
// work; mouse and drag-over/drop coordinates are translated into the
// panel's client coordinates. The sender of a click, double-click or drag is
// the panel, but the list view and the edits stay the sender of theirs; the
// sender of a mouse, dock or key event is the part. The list's item events
// reach OnItemChanging (which may refuse the change), OnItemChange and
// OnItemSelect.
//
// An empty word list (BeginWords, FinalWords) is kept empty and the labels
// keep their captions: nothing of the panel fails for want of a line.
#include <functional>
#include <string>
#include <vector>

#include "ui/BitCheckBox.h"
#include "ui/ComCtrls.h"
#include "ui/Controls.h"
#include "ui/GSpeedButton.h"
#include "ui/MaskEdit.h"
#include "ui/Panels.h"
#include "ui/SelectRange.h"

namespace mcost::inline ui {

enum class TSelectStyle { sp_Range, sp_Discrete, sp_UserChoice };
enum class TCheckDuplicate { cd_None, cd_CheckCase, cd_CaseInsensitive };

class TSelectPanel;

using TOpenWinClickEvent = std::function<void(TSelectPanel* senderParent, TWinControl* sender)>;
using TDeleteClickEvent = std::function<void(TComponent* sender, bool& accept)>;
using TStyleChangingEvent =
    std::function<void(TComponent* sender, TSelectStyle nowStyle, TSelectStyle& newStyle, bool& accept)>;
using TStyleChangeEvent = std::function<void(TComponent* sender, TSelectStyle oldStyle, TSelectStyle newStyle)>;

// The parts of a panel, recognisable by class.
class TPimCheckBox : public TBitCheckBox {
 public:
  explicit TPimCheckBox(TComponent* owner) : TBitCheckBox(owner) {}
};

// While SuppressChange is set, the edit raises no change notification.
class TPimMaskEdit : public TMaskEdit {
 public:
  explicit TPimMaskEdit(TComponent* owner) : TMaskEdit(owner) {}
  bool SuppressChange = false;

 protected:
  void Change() override {
    if (!SuppressChange) TMaskEdit::Change();
  }
};

// What of a list item changes: its text, its image or its state (selected).
enum class TItemChange { ctText, ctImage, ctState };

using TLVSelectItemEvent = std::function<void(TComponent* sender, TListItem* item, bool selected)>;
using TLVChangeEvent = std::function<void(TComponent* sender, TListItem* item, TItemChange change)>;
using TLVChangingEvent =
    std::function<void(TComponent* sender, TListItem* item, TItemChange change, bool& allowChange)>;

// The list of a panel. A change of an item asks OnChanging first (which may
// refuse it: nothing changes and nothing more fires), then makes it and
// fires OnChange; a change of the selection then fires OnSelectItem.
// Items go through DeleteItem and ClearItems, which keep the selection and
// the focused item in step (an item deleted through Items() directly leaves
// its selection behind).
class TPimListView : public TListView {
 public:
  explicit TPimListView(TComponent* owner) : TListView(owner) {}
  // A left mouse press focuses the list first; it is passed on (OnMouseDown)
  // only when the list then has the focus. Other buttons pass on at once.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

  bool Selected(int index) const;
  // The user selects or unselects item index (other items keep theirs):
  // false when it already was so or OnChanging refused.
  bool SetSelected(int index, bool selected);
  // The item's caption is edited: false when unchanged or refused.
  bool SetItemCaption(int index, const std::string& caption);
  void DeleteItem(int index);
  void ClearItems();

  TLVSelectItemEvent OnSelectItem;
  TLVChangeEvent OnChange;
  TLVChangingEvent OnChanging;

  bool ColumnsAutoSize = true;
  bool ShowColumnHeaders = false;
  bool HideSelection = false;
  int ItemFocused = -1;  // the focused item's index, -1 for none

 private:
  bool AllowChange(TListItem& item, TItemChange change);
  std::vector<const TListItem*> selected_;
};

class TSelectPanel : public TGroupBox {
 public:
  explicit TSelectPanel(TComponent* owner);

  MCOST_PUBLISHED_PROPERTIES;

  TSelectStyle Style() const { return style_; }
  void SetStyle(TSelectStyle style);
  bool UserChoice() const { return userChoice_; }
  void SetUserChoice(bool userChoice);
  const std::string& HintWord() const { return hintWord_; }
  void SetHintWord(const std::string& word);
  TStrings& BeginWords() { return beginWords_; }
  void SetBeginWords(const TStrings& words);
  TStrings& FinalWords() { return finalWords_; }
  void SetFinalWords(const TStrings& words);
  bool UseVertical() const { return useVertical_; }
  void SetUseVertical(bool vertical);
  const std::string& EditMask() const { return editMask_; }
  void SetEditMask(const std::string& mask);
  // The text a range edit shows when empty under the mask.
  const std::string& EmptyMaskText() const { return emptyMaskText_; }
  bool CanOpenWin() const { return canOpenWin_; }
  void SetCanOpenWin(bool canOpenWin);
  int GlyphIndex() const { return glyphIndex_; }
  void SetGlyphIndex(int index);
  TStrings& ChildHints() { return childHints_; }
  void SetChildHints(const TStrings* hints);
  TCheckDuplicate CheckDuplicate() const { return checkDuplicate_; }
  void SetCheckDuplicate(TCheckDuplicate check);
  bool SortListBox() const { return sortListBox_; }
  void SetSortListBox(bool sort);
  // The list view's column captions; writing makes one column per line.
  TStrings& ColumnCaptions();
  void SetColumnCaptions(const TStrings& captions);
  TListColumns& Columns() { return listView_->Columns; }
  TListItems& Items() { return listView_->Items; }

  // Adds a chosen value (the owner's picking window does), keeping the list
  // sorted and, outside range mode, free of duplicates as set.
  TListItem& AddItem(const std::string& caption, const std::vector<std::string>& subItems = {});
  // Range mode: sp_Range, or sp_UserChoice with the range chosen.
  bool RangeMode() const;

  // The user's actions on the parts.
  void ColumnClick(int column);
  void CheckBoxClick();
  void DeleteClick();
  void ClearClick();
  // Which column the list sorts by and whether ascending.
  int SortColumn() const { return sortColumn_; }
  bool SortAscending() const { return sortAscending_; }

  void SetEnabled(bool enabled) override;
  void SetFocus() override;
  void SetBounds(int left, int top, int width, int height) override;
  void CollectImageButtons(std::vector<TGlyphButton*>& buttons) override;
  // Lays the parts out again (a size or font change does).
  void Layout();
  // What the panel shows, Width x Height, its visible parts included.
  TBitmap Paint() const;

  TPimCheckBox* CheckBox() const { return checkBox_; }
  TPanel* RangePanel() const { return rangePanel_; }
  TLabel* StartLabel() const { return startLabel_; }
  TPimMaskEdit* StartEdit() const { return startEdit_; }
  TF2Button* StartButton() const { return startButton_; }
  TLabel* EndLabel() const { return endLabel_; }
  TPimMaskEdit* EndEdit() const { return endEdit_; }
  TF2Button* EndButton() const { return endButton_; }
  TPanel* ListPanel() const { return listPanel_; }
  TF2Button* ListButton() const { return listButton_; }
  TGSpeedButton* DeleteButton() const { return deleteButton_; }
  TGSpeedButton* ClearButton() const { return clearButton_; }
  TPimListView* ListView() const { return listView_; }

  TValueType ValueType = TValueType::vt_String;
  TDateType DateType = TDateType::dt_NoneCare;
  std::string DateSign = "/";
  bool AutoChangeDateSite = true;
  bool UseDiscard = false;
  std::string Discard;
  int OtherWidth = 200;
  int OtherHeight = 105;
  // Set while the panel is read from a stored form: no size exchange.
  bool Loading = false;

  TNotifyEvent OnTypeClick;
  TNotifyEvent OnClearClick;
  TOpenWinClickEvent OnOpenWinClick;
  TDeleteClickEvent OnDeleteClick;
  TStyleChangingEvent OnStyleChanging;
  TStyleChangeEvent OnStyleChange;
  // The list's item events, the list view their sender.
  TLVSelectItemEvent OnItemSelect;
  TLVChangeEvent OnItemChange;
  TLVChangingEvent OnItemChanging;

 protected:
  // Leaving the panel: trim, put the range in order, OnExit.
  void DoExit() override;

 private:
  // Passes the parts' click, double-click, mouse, drag, dock and key events,
  // and the list's item events, on to the panel's own (SelectPanelEvents.cpp).
  void PassOnPartEvents();
  void PassOnEventsOf(TControl* part);
  // The sender of a part's click, double-click or drag: the panel, or the
  // list view or an edit itself.
  TComponent* ClickSender(TControl* part);
  // (x, y) of part in the panel's client coordinates.
  void ToPanelClient(const TControl& part, int& x, int& y) const;
  void PickClick(TGSpeedButton* button, TWinControl* part);
  void SetVisibility(TSelectStyle style);
  void ExchangeSize();
  void SetWords(TStrings& own, const TStrings& words);
  // Line index of a word list (the last line when it is shorter), or the
  // current caption when the list is empty.
  static std::string Word(const TStrings& words, int index, const std::string& current);
  void ApplyChildHints();
  void LayRange(bool vertical);
  void LayList();
  void SortItems();
  void RemoveDuplicates();
  TRangeRule Rule() const;

  TPimCheckBox* checkBox_;
  TPanel* rangePanel_;
  TLabel* startLabel_;
  TPimMaskEdit* startEdit_;
  TF2Button* startButton_;
  TLabel* endLabel_;
  TPimMaskEdit* endEdit_;
  TF2Button* endButton_;
  TPanel* listPanel_;
  TF2Button* listButton_;
  TGSpeedButton* deleteButton_;
  TGSpeedButton* clearButton_;
  TPimListView* listView_;

  TSelectStyle style_ = TSelectStyle::sp_Range;
  bool userChoice_ = true;
  std::string hintWord_ = "区间选择";
  TStrings beginWords_;
  TStrings finalWords_;
  bool useVertical_ = false;
  std::string editMask_;
  std::string emptyMaskText_;
  bool canOpenWin_ = true;
  int glyphIndex_ = 8;
  TStrings childHints_;
  TCheckDuplicate checkDuplicate_ = TCheckDuplicate::cd_None;
  bool sortListBox_ = false;
  TStrings columnCaptions_;  // the buffer ColumnCaptions answers
  int sortColumn_ = 0;
  bool sortAscending_ = true;
  bool settingWords_ = false;
};

}  // namespace mcost::inline ui
