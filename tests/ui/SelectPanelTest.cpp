/*
 * Checks the selection panel as a whole: its parts and layout, the ordering of a typed range,
 * changes of style, the sorted list without duplicates, and the buttons that pick, delete and
 * clear. The style decides whether the range edits or the list view is in use, and many
 * expectations turn on that mode. Tests act through the parts as a user would, by clicking, typing
 * and moving the focus, or through the panel's setters, and then read the public state back. Focus
 * is shared between controls, so tests that depend on leaving the panel add a second edit to move
 * to.
 */
#include "ui/SelectPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/ControlTestSupport.h"
#include "ui/PropertyAccess.h"

namespace {

// Reads the captions in list order, so one comparison covers both which items remain and how they
// are sorted.
std::vector<std::string> Captions(TSelectPanel& panel) {
  std::vector<std::string> captions;
  for (int i = 0; i < panel.Items().Count(); ++i) captions.push_back(panel.Items().Item(i).Caption);
  return captions;
}

class SelectPanelTest : public ControlTest {
 protected:
  // Types start and end into the panel's edits and moves the focus away.
  static void EnterAndLeave(TSelectPanel& panel, TWinControl& elsewhere, const std::string& start,
                            const std::string& end) {
    // The focus goes in before the text is set, so that the last step is a real departure from the
    // panel; that departure is what puts the range in order.
    panel.StartEdit()->SetFocus();
    panel.StartEdit()->SetText(start);
    panel.EndEdit()->SetFocus();  // inside the panel: no leaving yet
    panel.EndEdit()->SetText(end);
    elsewhere.SetFocus();
  }
};

TEST_F(SelectPanelTest, MadeWithItsPartsInOrder) {
  TSelectPanel panel(nullptr);
  EXPECT_EQ(panel.Width, 353);
  EXPECT_EQ(panel.Height, 45);
  EXPECT_EQ(panel.Style(), TSelectStyle::sp_Range);
  ASSERT_EQ(panel.ComponentCount(), 13);
  // The component indexes follow the order in which the panel makes its parts.
  EXPECT_EQ(panel.Components(0), panel.CheckBox());
  EXPECT_EQ(panel.Components(3), panel.StartEdit());
  EXPECT_EQ(panel.Components(12), panel.ListView());
  EXPECT_EQ(panel.StartButton()->F2Control(), panel.StartEdit());
  EXPECT_EQ(panel.EndButton()->F2Control(), panel.EndEdit());
  EXPECT_EQ(panel.DeleteButton()->GlyphIndex(), 47);
  EXPECT_EQ(panel.ClearButton()->NumGlyphs, 2);
  EXPECT_EQ(panel.StartLabel()->Caption, "起");
  EXPECT_EQ(panel.EndLabel()->Caption, "止");
  EXPECT_EQ(panel.CheckBox()->Caption(), "区间选择");
  EXPECT_EQ(panel.ColumnCaptions().Lines(), std::vector<std::string>{"Data"});
  EXPECT_EQ(panel.CheckBox()->Hint, "用户自定输入方式");
  EXPECT_EQ(panel.ClearButton()->Hint, "多选-删除己选信息");
  // Range style: the range part only.
  EXPECT_FALSE(panel.CheckBox()->Visible);
  EXPECT_TRUE(panel.RangePanel()->Visible);
  EXPECT_FALSE(panel.ListPanel()->Visible);
  // The two edits share the row equally, each with its button beside it.
  EXPECT_EQ(panel.StartEdit()->Width, panel.EndEdit()->Width);
  EXPECT_GT(panel.StartEdit()->Width, 0);
  // The button starts 2 to the right of its edit's right edge.
  EXPECT_EQ(panel.StartButton()->Left, panel.StartEdit()->Left + panel.StartEdit()->Width + 2);
  EXPECT_LT(panel.EndButton()->Left + panel.EndButton()->Width, panel.RangePanel()->Width);
}

TEST_F(SelectPanelTest, LeavingThePanelPutsTheRangeInOrder) {
  struct Case {
    const char* what;
    TValueType type;
    TDateType dateType;
    std::string start, end;
    std::string startAfter, endAfter;
  };
  using V = TValueType;
  using D = TDateType;
  // Each type compares in its own way. As numbers 9 comes before 12, though as text "12" would
  // come first. Dates with dt_NoneCare compare as text, so "2004/10/1" goes before "2004/3/1"
  // because '1' is less than '3'. Exchanged floats keep their typed form, so "10.50" keeps its
  // last zero. With vt_OtherMask nothing is exchanged, and "B", "A" stays.
  const Case cases[] = {
      {"text", V::vt_String, D::dt_NoneCare, "B", "A", "A", "B"},
      {"text in order", V::vt_String, D::dt_NoneCare, "A", "B", "A", "B"},
      {"number, trimmed", V::vt_Number, D::dt_NoneCare, " 12", "9", "9", "12"},
      {"number against text", V::vt_Number, D::dt_NoneCare, "x", "-1", "-1", "x"},
      {"date without its day", V::vt_Date, D::dt_YYYYMMDD, "2004/03", "2004/02/15", "2004/02/15", "2004/03"},
      {"ROC date", V::vt_Date, D::dt_YYMMDD, "93/01/01", "92/12/31", "92/12/31", "93/01/01"},
      {"date by text", V::vt_Date, D::dt_NoneCare, "2004/3/1", "2004/10/1", "2004/10/1", "2004/3/1"},
      {"float as typed", V::vt_Float, D::dt_NoneCare, "1.05", "1.5", "1.05", "1.5"},
      {"float exchanged as typed", V::vt_Float, D::dt_NoneCare, "10.50", "9.075", "9.075", "10.50"},
      {"float without a point", V::vt_Float, D::dt_NoneCare, "3", "2.5", "2.5", "3"},
      {"other mask", V::vt_OtherMask, D::dt_NoneCare, "B", "A", "B", "A"},
  };
  for (const Case& c : cases) {
    // A new form for each row keeps text, settings and handlers of one case out of the next.
    TPanel form(nullptr);
    auto* panel = new TSelectPanel(&form);
    panel->SetParent(&form);
    auto* elsewhere = new TEdit(&form);
    elsewhere->SetParent(&form);
    panel->ValueType = c.type;
    panel->DateType = c.dateType;
    int exits = 0;
    panel->OnExit = [&](TComponent*) { ++exits; };
    EnterAndLeave(*panel, *elsewhere, c.start, c.end);
    EXPECT_EQ(panel->StartEdit()->Text, c.startAfter) << c.what;
    EXPECT_EQ(panel->EndEdit()->Text, c.endAfter) << c.what;
    // Exactly one exit: the step from the start edit to the end edit stays inside the panel and
    // must not count.
    EXPECT_EQ(exits, 1) << c.what;
  }
}

TEST_F(SelectPanelTest, DiscardEmptyMaskAndTheAutoFlagStopTheExchange) {
  TPanel form(nullptr);
  auto* panel = new TSelectPanel(&form);
  panel->SetParent(&form);
  auto* elsewhere = new TEdit(&form);
  elsewhere->SetParent(&form);
  panel->UseDiscard = true;
  panel->Discard = "*";
  EnterAndLeave(*panel, *elsewhere, "*", "A");
  EXPECT_EQ(panel->StartEdit()->Text, "*");
  // " * " matches the discard text despite its blanks, so the pair is left alone. Compared as text
  // it would have been exchanged, as the same pair is once UseDiscard is off.
  EnterAndLeave(*panel, *elsewhere, "Z", " * ");
  EXPECT_EQ(panel->StartEdit()->Text, "Z");
  panel->UseDiscard = false;
  EnterAndLeave(*panel, *elsewhere, "Z", "*");
  EXPECT_EQ(panel->StartEdit()->Text, "*");

  panel->ValueType = TValueType::vt_Date;
  panel->DateType = TDateType::dt_YYYYMMDD;
  // With the flag off, a start in March stays in front of an end in February.
  panel->AutoChangeDateSite = false;
  EnterAndLeave(*panel, *elsewhere, "2004/03/01", "2004/02/01");
  EXPECT_EQ(panel->StartEdit()->Text, "2004/03/01");

  // A mask starting with "!" keeps the blanks; its empty text is left alone.
  panel->AutoChangeDateSite = true;
  panel->SetEditMask("!9999/99/99;1; ");
  EXPECT_EQ(panel->EmptyMaskText(), "    /  /  ");
  EXPECT_EQ(panel->StartEdit()->Text, "2004/03/01");  // what was typed stays
  // Clearing an edit under a mask leaves the mask's blanks and slashes, the same text that
  // EmptyMaskText returns, and not an empty string.
  panel->EndEdit()->SetText("");
  EXPECT_EQ(panel->EndEdit()->Text, "    /  /  ");
  elsewhere->SetFocus();
  EXPECT_EQ(panel->StartEdit()->Text, "2004/03/01");
  EXPECT_EQ(panel->EndEdit()->Text, "    /  /  ");
}

TEST_F(SelectPanelTest, TheMaskIsAppliedWithoutAChangeOfTheStartEdit) {
  TSelectPanel panel(nullptr);
  int startChanges = 0, endChanges = 0;
  panel.StartEdit()->OnChange = [&](TComponent*) { ++startChanges; };
  panel.EndEdit()->OnChange = [&](TComponent*) { ++endChanges; };
  panel.SetEditMask("000;1;_");
  // The start edit's text does become "___", but its handler hears nothing; only the end edit
  // reports the change, once. Code that watches the start edit cannot rely on OnChange to notice a
  // new mask.
  EXPECT_EQ(startChanges, 0);
  EXPECT_EQ(endChanges, 1);
  EXPECT_EQ(panel.EmptyMaskText(), "___");
  EXPECT_EQ(panel.StartEdit()->Text, "___");
  EXPECT_EQ(panel.StartEdit()->EditMask(), "000;1;_");
  EXPECT_EQ(panel.EndEdit()->EditMask(), "000;1;_");
}

TEST_F(SelectPanelTest, StyleChangesResizeAndAsk) {
  TSelectPanel panel(nullptr);
  std::vector<std::string> seen;
  panel.OnStyleChange = [&](TComponent*, TSelectStyle from, TSelectStyle to) {
    seen.push_back(std::to_string(static_cast<int>(from)) + "->" + std::to_string(static_cast<int>(to)));
  };
  // Leaving sp_Range exchanges the current size with the stored one: 353 by 45 moves into
  // OtherWidth and OtherHeight, and 200 by 105 comes out.
  panel.SetStyle(TSelectStyle::sp_Discrete);
  EXPECT_EQ(panel.Width, 200);
  EXPECT_EQ(panel.Height, 105);
  EXPECT_EQ(panel.OtherWidth, 353);
  EXPECT_EQ(panel.OtherHeight, 45);
  EXPECT_FALSE(panel.RangePanel()->Visible);
  EXPECT_TRUE(panel.ListPanel()->Visible);
  // The list view fills the list panel beside the column of three buttons.
  EXPECT_EQ(panel.ListView()->Height, panel.ListPanel()->Height);
  EXPECT_EQ(panel.DeleteButton()->Top, panel.ListButton()->Top + 23);
  EXPECT_EQ(panel.ClearButton()->Top, panel.DeleteButton()->Top + 23);
  EXPECT_LE(panel.ListView()->Width, panel.ListButton()->Left);

  panel.SetStyle(TSelectStyle::sp_UserChoice);  // not across sp_Range: no exchange
  EXPECT_EQ(panel.Width, 200);
  EXPECT_TRUE(panel.CheckBox()->Visible);
  EXPECT_TRUE(panel.RangePanel()->Visible);  // UserChoice: the range is chosen
  EXPECT_EQ(panel.CheckBox()->Left, 16);
  EXPECT_EQ(panel.StartLabel()->Caption, "起");
  EXPECT_GT(panel.EndEdit()->Top, panel.StartEdit()->Top);  // two rows

  // The target style is passed by reference beside the accept flag, so a handler can refuse a
  // change, as here, or redirect it, as the next handler does.
  panel.OnStyleChanging = [](TComponent*, TSelectStyle, TSelectStyle& to, bool& accept) {
    if (to == TSelectStyle::sp_Range) accept = false;
  };
  panel.SetStyle(TSelectStyle::sp_Range);
  EXPECT_EQ(panel.Style(), TSelectStyle::sp_UserChoice);
  // The numbers are the enum values: range to discrete, then discrete to user choice. The refused
  // change adds no entry, so OnStyleChange reports only changes that were made.
  EXPECT_EQ(seen, (std::vector<std::string>{"0->1", "1->2"}));

  panel.OnStyleChanging = [](TComponent*, TSelectStyle, TSelectStyle& to, bool&) { to = TSelectStyle::sp_Discrete; };
  panel.SetStyle(TSelectStyle::sp_Range);
  EXPECT_EQ(panel.Style(), TSelectStyle::sp_Discrete);
}

TEST_F(SelectPanelTest, UserChoiceActsOnlyInTheUserChoiceStyle) {
  TSelectPanel panel(nullptr);
  int typeClicks = 0;
  panel.OnTypeClick = [&](TComponent*) { ++typeClicks; };
  panel.SetUserChoice(false);  // sp_Range: no effect
  EXPECT_TRUE(panel.UserChoice());
  EXPECT_TRUE(panel.RangePanel()->Visible);
  EXPECT_EQ(typeClicks, 0);

  panel.SetStyle(TSelectStyle::sp_UserChoice);
  panel.SetUserChoice(false);
  EXPECT_FALSE(panel.UserChoice());
  EXPECT_FALSE(panel.CheckBox()->Checked());
  EXPECT_FALSE(panel.RangePanel()->Visible);
  EXPECT_TRUE(panel.ListPanel()->Visible);
  // Setting the choice from code raises OnTypeClick just as ticking the box does, so a handler
  // cannot take the event as proof of a user's click.
  EXPECT_EQ(typeClicks, 1);
  panel.CheckBox()->Click();  // the user ticks the box
  EXPECT_TRUE(panel.UserChoice());
  EXPECT_TRUE(panel.RangePanel()->Visible);
  EXPECT_EQ(typeClicks, 2);
  EXPECT_TRUE(panel.RangeMode());
}

TEST_F(SelectPanelTest, VerticalRangeSwapsTheSizeInRangeStyleOnly) {
  TSelectPanel panel(nullptr);
  // Turning the range vertical uses the same exchange of sizes as a style change, from 353 by 45
  // to 200 by 105.
  panel.SetUseVertical(true);
  EXPECT_EQ(panel.Width, 200);
  EXPECT_EQ(panel.Height, 105);
  EXPECT_GT(panel.EndEdit()->Top, panel.StartEdit()->Top);
  EXPECT_EQ(panel.EndEdit()->Left, panel.StartEdit()->Left);
  // A repeated call must do nothing, since a second exchange would bring back the width of 353.
  panel.SetUseVertical(true);  // no change
  EXPECT_EQ(panel.Width, 200);
  // The vertical range already has the exchanged size, so leaving sp_Range must not exchange it
  // again.
  panel.SetStyle(TSelectStyle::sp_Discrete);  // vertical: no exchange
  EXPECT_EQ(panel.Width, 200);
  panel.SetUseVertical(false);  // not in sp_Range: ignored
  EXPECT_TRUE(panel.UseVertical());
}

TEST_F(SelectPanelTest, WordListsTakeOneOrTwoLinesAndMayBeEmpty) {
  TSelectPanel panel(nullptr);
  panel.SetBeginWords(TStrings(std::vector<std::string>{"From"}));
  // A single line is doubled so that both layouts have a word: the horizontal one takes the first
  // line and the vertical one the second.
  EXPECT_EQ(panel.BeginWords().Lines(), (std::vector<std::string>{"From", "From"}));
  EXPECT_EQ(panel.StartLabel()->Caption, "From");
  panel.SetFinalWords(TStrings(std::vector<std::string>{"To", "Up to", "ignored"}));
  EXPECT_EQ(panel.FinalWords().Lines(), (std::vector<std::string>{"To", "Up to"}));
  EXPECT_EQ(panel.EndLabel()->Caption, "To");
  panel.SetStyle(TSelectStyle::sp_UserChoice);  // the vertical layout takes the second lines
  EXPECT_EQ(panel.EndLabel()->Caption, "Up to");

  // An empty list is accepted as it is and not doubled; the layouts that follow must cope with
  // having no line to take and keep the old caption.
  panel.SetBeginWords(TStrings());
  EXPECT_EQ(panel.BeginWords().Count(), 0);
  EXPECT_EQ(panel.StartLabel()->Caption, "From");  // kept
  panel.SetStyle(TSelectStyle::sp_Range);
  panel.SetUseVertical(true);
  panel.SetBounds(0, 0, 300, 120);
  EXPECT_EQ(panel.StartLabel()->Caption, "From");
  panel.BeginWords().Add("Only one line");  // a list edited in place
  // Adding to the list in place bypasses the setter, so nothing is doubled and the label changes
  // with the next layout. The vertical layout then falls back on the only line there is.
  panel.Layout();
  EXPECT_EQ(panel.StartLabel()->Caption, "Only one line");
  EXPECT_NO_THROW(panel.Paint());
}

TEST_F(SelectPanelTest, DuplicatesAreRemovedAndTheListSorted) {
  using C = TCheckDuplicate;
  // cd_CaseInsensitive on a sorted list "abc", "ABC", "abd".
  {
    TSelectPanel panel(nullptr);
    panel.SetStyle(TSelectStyle::sp_Discrete);
    // Items are added straight to the list, not through AddItem, so the repeats are still there
    // when the duplicate check is set.
    for (const char* text : {"abc", "ABC", "abd"}) panel.Items().Add().Caption = text;
    panel.SetCheckDuplicate(C::cd_CaseInsensitive);
    EXPECT_TRUE(panel.SortListBox());
    EXPECT_EQ(Captions(panel), (std::vector<std::string>{"abc", "abd"}));
  }
  // cd_CheckCase keeps letters of another case and drops exact repeats, also
  // where the sort (ignoring case) puts another case between them.
  {
    TSelectPanel panel(nullptr);
    panel.SetStyle(TSelectStyle::sp_Discrete);
    // Sorted without regard to case, the three forms of "abc" stand together as abc, ABC, abc.
    // Comparing neighbours alone would miss the second "abc", so the check has to look across the
    // whole group.
    for (const char* text : {"abd", "abc", "ABC", "abc"}) panel.Items().Add().Caption = text;
    panel.SetCheckDuplicate(C::cd_CheckCase);
    EXPECT_EQ(Captions(panel), (std::vector<std::string>{"abc", "ABC", "abd"}));
    // With the check set, AddItem keeps the list in shape by itself: the repeated "ABC" is dropped
    // and "aaa" moves to the front.
    panel.AddItem("ABC");
    panel.AddItem("aaa");
    EXPECT_EQ(Captions(panel), (std::vector<std::string>{"aaa", "abc", "ABC", "abd"}));
  }
  // In range mode the list is left alone.
  {
    TSelectPanel panel(nullptr);
    for (const char* text : {"b", "a", "a"}) panel.Items().Add().Caption = text;
    panel.SetCheckDuplicate(C::cd_CheckCase);
    EXPECT_EQ(Captions(panel), (std::vector<std::string>{"a", "a", "b"}));  // sorted, not thinned
  }
}

TEST_F(SelectPanelTest, ColumnClicksChooseTheSortColumnAndOrder) {
  TSelectPanel panel(nullptr);
  panel.SetStyle(TSelectStyle::sp_Discrete);
  panel.SetColumnCaptions(TStrings(std::vector<std::string>{"Code", "Name"}));
  EXPECT_EQ(panel.Columns().Count(), 2);
  EXPECT_EQ(panel.ColumnCaptions().Lines(), (std::vector<std::string>{"Code", "Name"}));
  panel.AddItem("B2", {"pear"});
  panel.AddItem("a1", {"Apple"});
  panel.AddItem("C3", {"apple"});
  panel.AddItem("A1", {"fig"});
  panel.AddItem("d4");  // no name: sorts as the empty text

  // The panel starts out sorted by column 0 ascending, so even the first click on that column
  // turns the order round.
  panel.ColumnClick(0);  // column 0 again: descending
  EXPECT_EQ(panel.SortColumn(), 0);
  EXPECT_FALSE(panel.SortAscending());
  // a1 and A1 are equal without regard to case, so the names decide: Apple before fig gives a1,
  // A1, and the descending order reverses that tie as well.
  EXPECT_EQ(Captions(panel), (std::vector<std::string>{"d4", "C3", "B2", "A1", "a1"}));  // a1/A1 by name, reversed
  // Clicking another column starts again in ascending order, whatever the order was before.
  panel.ColumnClick(1);
  EXPECT_TRUE(panel.SortAscending());
  // By name ignoring case; ties (Apple, apple) by the caption.
  EXPECT_EQ(Captions(panel), (std::vector<std::string>{"d4", "a1", "C3", "A1", "B2"}));
  panel.ColumnClick(1);
  EXPECT_EQ(Captions(panel), (std::vector<std::string>{"B2", "A1", "C3", "a1", "d4"}));
}

TEST_F(SelectPanelTest, PickingDeletingAndClearing) {
  TRecordingOwner form;
  auto* panel = new TSelectPanel(&form);
  std::vector<TWinControl*> opened;
  // A pick is announced twice: to this handler, and as a WM_OPENWIN message to the owner whose
  // lParam is the part to be filled.
  panel->OnOpenWinClick = [&](TSelectPanel* parent, TWinControl* part) {
    EXPECT_EQ(parent, panel);
    opened.push_back(part);
  };
  panel->StartButton()->Click();
  // The button moves the focus to its edit, not to itself.
  EXPECT_TRUE(panel->StartEdit()->Focused());
  panel->EndButton()->Click();
  ASSERT_EQ(form.messages.size(), 2u);
  EXPECT_EQ(form.messages[0].message, WM_OPENWIN);
  EXPECT_EQ(form.messages[0].lParam, panel->StartEdit());
  EXPECT_EQ(form.messages[1].lParam, panel->EndEdit());

  panel->SetStyle(TSelectStyle::sp_Discrete);
  panel->ListButton()->Click();
  EXPECT_TRUE(panel->ListView()->Focused());
  EXPECT_EQ(opened, (std::vector<TWinControl*>{panel->StartEdit(), panel->EndEdit(), panel->ListView()}));
  EXPECT_EQ(form.messages.back().lParam, panel->ListView());

  for (const char* text : {"a", "b", "c"}) panel->AddItem(text);
  panel->ListView()->ItemFocused = 1;
  // The first click is refused by the handler. Item 1 stays focused through the refusal, so the
  // second click deletes "b" without choosing it again.
  bool accept = false;
  panel->OnDeleteClick = [&](TComponent* sender, bool& accepted) {
    EXPECT_EQ(sender, panel->DeleteButton());
    accepted = accept;
  };
  panel->DeleteButton()->Click();
  EXPECT_EQ(Captions(*panel), (std::vector<std::string>{"a", "b", "c"}));
  accept = true;
  panel->DeleteButton()->Click();
  EXPECT_EQ(Captions(*panel), (std::vector<std::string>{"a", "c"}));
  panel->ListView()->ItemFocused = -1;
  panel->DeleteButton()->Click();  // nothing focused: nothing deleted
  EXPECT_EQ(panel->Items().Count(), 2);

  int clears = 0;
  panel->OnClearClick = [&](TComponent* sender) {
    EXPECT_EQ(sender, panel->ClearButton());
    ++clears;
  };
  // The list already has the focus from the pick above, so it is cleared first; otherwise the
  // check below would pass even if the clear button did not move it.
  TWinControl::ClearFocus();
  panel->ClearButton()->Click();
  EXPECT_EQ(panel->Items().Count(), 0);
  EXPECT_TRUE(panel->ListView()->Focused());
  EXPECT_EQ(clears, 1);
}

TEST_F(SelectPanelTest, EnablingReachesEveryPartAndFocusGoesToTheList) {
  TSelectPanel panel(nullptr);
  panel.SetEnabled(false);
  for (int i = 0; i < panel.ComponentCount(); ++i) {
    // The parts are found through the component list, so a part added later is covered too, as
    // long as it is a TControl; for anything else the cast gives null.
    EXPECT_FALSE(dynamic_cast<TControl*>(panel.Components(i))->Enabled) << i;
  }
  EXPECT_FALSE(panel.StartEdit()->CanFocus());
  panel.SetEnabled(true);
  EXPECT_TRUE(panel.ClearButton()->Enabled);
  panel.SetFocus();
  EXPECT_TRUE(panel.Focused());  // range mode: the panel itself
  panel.SetStyle(TSelectStyle::sp_Discrete);
  // The same call ends up elsewhere in list mode, where the panel hands the focus on to its list
  // view.
  panel.SetFocus();
  EXPECT_TRUE(panel.ListView()->Focused());
}

TEST_F(SelectPanelTest, HintsAndPublishedProperties) {
  TSelectPanel panel(nullptr);
  panel.SetChildHints(nullptr);  // ignored
  EXPECT_EQ(panel.ChildHints().Count(), 9);
  const TStrings two(std::vector<std::string>{"h0", "h1"});
  panel.SetChildHints(&two);
  EXPECT_EQ(panel.CheckBox()->Hint, "h0");
  EXPECT_EQ(panel.StartEdit()->Hint, "h1");
  EXPECT_EQ(panel.StartButton()->Hint, "区间选择-起始信息开窗");  // only as many parts as lines
  // Unlike the begin words, a hint added in place reaches its part at once, without a call to
  // Layout.
  panel.ChildHints().Add("h2");
  EXPECT_EQ(panel.StartButton()->Hint, "h2");

  SetPropertyByPath(&panel, "HintWord", Variant("Range"));
  EXPECT_EQ(panel.CheckBox()->Caption(), "Range");
  // The check box grows with its caption: the width of the text plus 24.
  EXPECT_EQ(panel.CheckBox()->Width, TextWidth(panel.Font, "Range") + 24);
  // A style can also be given as a number, 1 being sp_Discrete.
  SetPropertyByPath(&panel, "Style", Variant(1));
  EXPECT_EQ(panel.Style(), TSelectStyle::sp_Discrete);
  SetPropertyByPath(&panel, "GlyphIndex", Variant(12));
  EXPECT_EQ(panel.EndButton()->GlyphIndex(), 12);
  EXPECT_EQ(panel.ListButton()->GlyphIndex(), 12);
  // Hides the buttons that open a window, in the range part and the list part alike.
  SetPropertyByPath(&panel, "CanOpenWin", Variant(0));
  EXPECT_FALSE(panel.ListButton()->Visible);
  EXPECT_FALSE(panel.StartButton()->Visible);
  EXPECT_EQ(panel.DeleteButton()->Top, 0);  // the column closes up
  EXPECT_TRUE(HasProperty(&panel, "ChildHints"));
  EXPECT_TRUE(HasProperty(&panel, "OtherHeight"));
}

}  // namespace
