// The selection panel's events: the list's item events, and the parts'
// clicks, mouse, drag, dock and key events reaching the panel's handlers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/ui/ControlTestSupport.h"
#include "ui/SelectPanel.h"

namespace {

class SelectPanelEventsTest : public ControlTest {};

// What the panel's handlers heard, one line per event.
struct TEventLog {
  std::vector<std::string> lines;
  void Add(const std::string& line) { lines.push_back(line); }
};

std::string NameOf(const TComponent* sender) { return sender == nullptr ? "(none)" : sender->Name(); }

const char* ChangeName(TItemChange change) {
  switch (change) {
    case TItemChange::ctText: return "text";
    case TItemChange::ctImage: return "image";
    case TItemChange::ctState: return "state";
  }
  return "?";
}

TEST_F(SelectPanelEventsTest, AnItemChangeIsAskedThenMadeThenTold) {
  TSelectPanel panel(nullptr);
  panel.SetStyle(TSelectStyle::sp_Discrete);
  panel.ListView()->SetName("List");
  for (const char* text : {"a", "b"}) panel.AddItem(text);
  TEventLog log;
  bool allow = true;
  panel.OnItemChanging = [&](TComponent* sender, TListItem* item, TItemChange change, bool& allowChange) {
    EXPECT_TRUE(allowChange);  // allowed unless the handler refuses
    log.Add("changing " + NameOf(sender) + " " + item->Caption + " " + ChangeName(change));
    allowChange = allow;
  };
  panel.OnItemChange = [&](TComponent* sender, TListItem* item, TItemChange change) {
    log.Add("change " + NameOf(sender) + " " + item->Caption + " " + ChangeName(change));
  };
  panel.OnItemSelect = [&](TComponent* sender, TListItem* item, bool selected) {
    log.Add("select " + NameOf(sender) + " " + item->Caption + (selected ? " on" : " off"));
  };
  TPimListView& list = *panel.ListView();

  EXPECT_TRUE(list.SetSelected(1, true));
  EXPECT_FALSE(list.SetSelected(1, true));  // already selected: nothing asked
  EXPECT_TRUE(list.SetSelected(1, false));
  EXPECT_EQ(log.lines, (std::vector<std::string>{"changing List b state", "change List b state", "select List b on",
                                                 "changing List b state", "change List b state", "select List b off"}));

  // Refused: asked, and nothing changes or is told.
  log.lines.clear();
  allow = false;
  EXPECT_FALSE(list.SetSelected(0, true));
  EXPECT_FALSE(list.Selected(0));
  EXPECT_FALSE(list.SetItemCaption(0, "z"));
  EXPECT_EQ(panel.Items().Item(0).Caption, "a");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"changing List a state", "changing List a text"}));

  // A text change is told as such, and selects nothing.
  log.lines.clear();
  allow = true;
  EXPECT_TRUE(list.SetItemCaption(0, "z"));
  EXPECT_EQ(panel.Items().Item(0).Caption, "z");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"changing List a text", "change List z text"}));
}

TEST_F(SelectPanelEventsTest, DeletingAndClearingDropTheSelection) {
  TSelectPanel panel(nullptr);
  panel.SetStyle(TSelectStyle::sp_Discrete);
  TPimListView& list = *panel.ListView();
  for (const char* text : {"a", "b", "c"}) panel.AddItem(text);
  list.SetSelected(1, true);
  list.SetSelected(2, true);
  list.ItemFocused = 1;
  panel.DeleteButton()->Click();  // deletes the focused, selected "b"
  ASSERT_EQ(panel.Items().Count(), 2);
  EXPECT_FALSE(list.Selected(0));
  EXPECT_TRUE(list.Selected(1));  // "c" keeps its selection
  EXPECT_EQ(list.ItemFocused, 1);

  panel.ClearButton()->Click();
  panel.AddItem("d");
  EXPECT_FALSE(list.Selected(0));
  // Selecting it again is a change: had the cleared selection stayed, this
  // would be refused as already so.
  EXPECT_TRUE(list.SetSelected(0, true));
}

// A part, and whom the panel's click handler hears as the sender.
struct TClickCase {
  const char* part;
  bool partIsSender;
};

TControl* PartNamed(TSelectPanel& panel, const std::string& name) {
  if (name == "check box") return panel.CheckBox();
  if (name == "start label") return panel.StartLabel();
  if (name == "start edit") return panel.StartEdit();
  if (name == "end edit") return panel.EndEdit();
  if (name == "start button") return panel.StartButton();
  if (name == "delete button") return panel.DeleteButton();
  if (name == "range panel") return panel.RangePanel();
  return panel.ListView();
}

TEST_F(SelectPanelEventsTest, ClicksDoubleClicksAndDragsOfThePartsReachThePanel) {
  const TClickCase cases[] = {{"check box", false},   {"start label", false},  {"start edit", true},
                              {"end edit", true},     {"start button", false}, {"delete button", false},
                              {"range panel", false}, {"list view", true}};
  for (const TClickCase& c : cases) {
    SCOPED_TRACE(c.part);
    TRecordingOwner form;
    auto* panel = new TSelectPanel(&form);
    panel->SetStyle(TSelectStyle::sp_UserChoice);  // every part can be shown and clicked
    TControl* part = PartNamed(*panel, c.part);
    TComponent* const expected = c.partIsSender ? static_cast<TComponent*>(part) : panel;
    std::vector<TComponent*> senders;
    panel->OnClick = [&](TComponent* sender) { senders.push_back(sender); };
    panel->OnDblClick = [&](TComponent* sender) { senders.push_back(sender); };
    panel->OnStartDrag = [&](TComponent* sender) { senders.push_back(sender); };
    panel->OnDragDrop = [&](TComponent* sender, TComponent* source, int, int) {
      EXPECT_EQ(source, &form);
      senders.push_back(sender);
    };
    panel->OnEndDrag = [&](TComponent* sender, TComponent* target, int x, int y) {
      EXPECT_EQ(target, &form);
      EXPECT_EQ(x, 7);  // the target's coordinates, not translated
      EXPECT_EQ(y, 8);
      senders.push_back(sender);
    };
    part->Click();
    part->DblClick();
    part->StartDrag();
    part->DragDrop(&form, 1, 1);
    part->EndDrag(&form, 7, 8);
    // The check box takes no double-clicks: its second click is a click.
    EXPECT_EQ(senders, std::vector<TComponent*>(5, expected));
  }
}

TEST_F(SelectPanelEventsTest, ThePartsOwnClickWorkComesBeforeThePanelsClick) {
  TSelectPanel panel(nullptr);
  panel.SetStyle(TSelectStyle::sp_Discrete);
  panel.AddItem("a");
  panel.ListView()->ItemFocused = 0;
  std::vector<std::string> order;
  panel.OnDeleteClick = [&](TComponent*, bool&) { order.push_back("delete"); };
  panel.OnClick = [&](TComponent*) { order.push_back("click, " + std::to_string(panel.Items().Count()) + " left"); };
  panel.DeleteButton()->Click();
  EXPECT_EQ(order, (std::vector<std::string>{"delete", "click, 0 left"}));
}

TEST_F(SelectPanelEventsTest, MouseCoordinatesAreThePanelsAndThePartStaysTheSender) {
  TSelectPanel panel(nullptr);
  panel.SetBounds(0, 0, 353, 45);
  TPimMaskEdit& edit = *panel.EndEdit();
  TComponent* sender = nullptr;
  std::vector<int> seen;
  panel.OnMouseDown = [&](TComponent* from, TMouseButton button, TShiftState shift, int x, int y) {
    EXPECT_EQ(button, TMouseButton::mbRight);
    EXPECT_EQ(shift, ssShift | ssRight);
    sender = from;
    seen = {x, y};
  };
  panel.OnMouseMove = [&](TComponent*, TShiftState, int x, int y) { seen = {x, y}; };
  panel.OnMouseUp = [&](TComponent*, TMouseButton, TShiftState, int x, int y) { seen = {x, y}; };
  // The end edit sits in the range panel, which sits at 2 in the panel: a
  // press at (3, 4) of the edit is at (3 + edit left + 2, 4 + edit top +
  // range top) of the panel.
  const int x = 3 + edit.Left + panel.RangePanel()->Left;
  const int y = 4 + edit.Top + panel.RangePanel()->Top;
  ASSERT_EQ(panel.RangePanel()->Left, 2);
  ASSERT_GT(edit.Left, 0);
  edit.MouseDown(TMouseButton::mbRight, ssShift | ssRight, 3, 4);
  EXPECT_EQ(sender, &edit);
  EXPECT_EQ(seen, (std::vector<int>{x, y}));
  edit.MouseMove(0, 5, 6);
  EXPECT_EQ(seen, (std::vector<int>{5 + x - 3, 6 + y - 4}));
  edit.MouseUp(TMouseButton::mbRight, 0, 0, 0);
  EXPECT_EQ(seen, (std::vector<int>{x - 3, y - 4}));

  // A part that is disabled takes no mouse input.
  seen.clear();
  edit.SetEnabled(false);
  edit.MouseDown(TMouseButton::mbRight, ssShift | ssRight, 3, 4);
  EXPECT_TRUE(seen.empty());
}

TEST_F(SelectPanelEventsTest, ALeftPressOnTheListPassesOnOnlyOnceTheListHasTheFocus) {
  TSelectPanel panel(nullptr);
  int presses = 0;
  panel.OnMouseDown = [&](TComponent* from, TMouseButton, TShiftState, int, int) {
    EXPECT_EQ(from, panel.ListView());
    ++presses;
  };
  // Range style: the list is hidden and cannot take the focus.
  panel.ListView()->MouseDown(TMouseButton::mbLeft, ssLeft, 1, 1);
  EXPECT_EQ(presses, 0);
  panel.ListView()->MouseDown(TMouseButton::mbRight, ssRight, 1, 1);
  EXPECT_EQ(presses, 1);
  panel.SetStyle(TSelectStyle::sp_Discrete);
  panel.ListView()->MouseDown(TMouseButton::mbLeft, ssLeft, 1, 1);
  EXPECT_EQ(presses, 2);
  EXPECT_TRUE(panel.ListView()->Focused());
}

TEST_F(SelectPanelEventsTest, DragOverAsksThePanelsHandlerInThePanelsCoordinates) {
  TSelectPanel panel(nullptr);
  TF2Button& button = *panel.StartButton();
  // No handler on the panel: the part takes no drop.
  EXPECT_FALSE(button.DragOver(&panel, 1, 2, TDragState::dsDragMove));
  std::vector<int> seen;
  bool accept = true;
  panel.OnDragOver = [&](TComponent* sender, TComponent*, int x, int y, TDragState state, bool& accepted) {
    EXPECT_EQ(sender, &panel);
    EXPECT_EQ(state, TDragState::dsDragEnter);
    seen = {x, y};
    accepted = accept;
  };
  EXPECT_TRUE(button.DragOver(&panel, 1, 2, TDragState::dsDragEnter));
  // (1, 2) of the button is (1 + button left + 2, 2 + button top + range top).
  EXPECT_EQ(seen, (std::vector<int>{1 + button.Left + 2, 2 + button.Top + panel.RangePanel()->Top}));
  accept = false;
  EXPECT_FALSE(button.DragOver(&panel, 1, 2, TDragState::dsDragEnter));
}

TEST_F(SelectPanelEventsTest, DockEventsKeepThePartAsSender) {
  TSelectPanel panel(nullptr);
  std::vector<TComponent*> senders;
  panel.OnStartDock = [&](TComponent* sender) { senders.push_back(sender); };
  panel.OnEndDock = [&](TComponent* sender, TComponent* target, int x, int y) {
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(x + y, 9);
    senders.push_back(sender);
  };
  panel.RangePanel()->StartDock();
  panel.StartLabel()->EndDock(nullptr, 4, 5);
  EXPECT_EQ(senders, (std::vector<TComponent*>{panel.RangePanel(), panel.StartLabel()}));
}

TEST_F(SelectPanelEventsTest, KeysOfThePartsReachThePanelWhichMayChangeThem) {
  TSelectPanel panel(nullptr);
  panel.SetStyle(TSelectStyle::sp_UserChoice);
  std::vector<std::string> log;
  panel.OnKeyDown = [&](TComponent* sender, std::uint16_t& key, TShiftState shift) {
    log.push_back("down " + NameOf(sender) + " " + std::to_string(key) + " " + std::to_string(shift));
  };
  panel.OnKeyUp = [&](TComponent* sender, std::uint16_t& key, TShiftState) {
    log.push_back("up " + NameOf(sender) + " " + std::to_string(key));
    key = 0;
  };
  char replacement = ' ';
  panel.OnKeyPress = [&](TComponent* sender, char& key) {
    log.push_back("press " + NameOf(sender) + " " + std::string(1, key));
    key = replacement;
  };
  panel.StartEdit()->SetName("Start");
  panel.CheckBox()->SetName("Box");
  std::uint16_t key = 0x71;  // F2
  panel.StartEdit()->KeyDown(key, ssCtrl);
  panel.StartEdit()->KeyUp(key, ssCtrl);
  EXPECT_EQ(key, 0);  // the handler's change reaches the part
  char typed = 'q';
  panel.StartEdit()->KeyPress(typed);
  EXPECT_EQ(log, (std::vector<std::string>{"down Start 113 4", "up Start 113", "press Start q"}));

  // The check box acts on the key the panel's handler left: a 'q' made a
  // space clicks it, a space made nothing does not.
  int typeClicks = 0;
  panel.OnTypeClick = [&](TComponent*) { ++typeClicks; };
  const bool before = panel.CheckBox()->Checked();
  typed = 'q';
  panel.CheckBox()->KeyPress(typed);
  EXPECT_NE(panel.CheckBox()->Checked(), before);
  EXPECT_EQ(typeClicks, 1);
  replacement = '\0';
  typed = ' ';
  panel.CheckBox()->KeyPress(typed);
  EXPECT_NE(panel.CheckBox()->Checked(), before);
  EXPECT_EQ(typeClicks, 1);
}

}  // namespace
