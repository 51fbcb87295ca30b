/*
 * Pins how an edit control looks after the label and button attached to it. The tests make an
 * edit, change it through its setters and then read the position, visibility or enabled state that
 * label and button ended up with. Both are owned by the edit yet can be deleted on their own,
 * after which the setters must do without them. A click on the button either runs OnDialog or
 * focuses the edit and sends a message to its owner.
 */
#include "ui/KvDBEdit.h"

#include <gtest/gtest.h>

#include "tests/ui/ControlTestSupport.h"
#include "ui/Panels.h"
#include "ui/PropertyAccess.h"

namespace {

using P = TLabelPosition;

class KvDBEditTest : public ControlTest {};

TEST_F(KvDBEditTest, MadeWithItsLabelAndButton) {
  TComponent form;
  auto* edit = new TKvBtnDBEdit(&form);
  ASSERT_NE(edit->EditLabel(), nullptr);
  EXPECT_EQ(edit->EditLabel()->Name(), "EditLabel");
  EXPECT_EQ(edit->EditLabel()->Owner(), edit);
  EXPECT_EQ(edit->Caption(), "");
  EXPECT_EQ(edit->LabelPosition(), P::lpLeft);
  EXPECT_EQ(edit->LabelSpacing(), 4);
  ASSERT_NE(edit->Button(), nullptr);
  EXPECT_EQ(edit->Button()->Name(), "F2Button");
  EXPECT_EQ(edit->Button()->Owner(), edit);
  EXPECT_TRUE(edit->Button()->Flat);
  EXPECT_EQ(edit->Button()->GlyphIndex(), 8);
  EXPECT_FALSE(edit->Button()->Glyph.Empty());
  EXPECT_EQ(edit->ButtonSpacing(), 2);
  EXPECT_EQ(edit->GlyphIndex(), 8);
  // Label and button get the edit's parent when it gets one.
  EXPECT_EQ(edit->EditLabel()->Parent(), nullptr);
  TPanel parent(nullptr);
  edit->SetParent(&parent);
  EXPECT_EQ(edit->EditLabel()->Parent(), &parent);
  EXPECT_EQ(edit->Button()->Parent(), &parent);
  // The panel is a local declared after the form, so it is destroyed first; the edit, still owned
  // by the form, must leave it before that.
  edit->SetParent(nullptr);
}

TEST_F(KvDBEditTest, TheLabelFollowsItsPositionAndSpacing) {
  struct Case {
    P position;
    int editHeight, labelHeight;
    // Expected place from the numbers below: left of the edit is 100 - 40 - 4 = 56, right of it
    // 100 + 121 + 4 = 225, above it 50 - 13 - 4 = 33, below it 50 + 21 + 4 = 75. Beside the edit
    // the label is centred, 50 + (21 - 13) div 2 = 54. For the taller label, truncation toward
    // zero gives 50 - 1 = 49, where rounding down would give 48.
    int left, top;
  };
  // An edit at (100, 50), 121 wide, a label 40 wide, spacing 4.
  const Case cases[] = {
      {P::lpLeft, 21, 13, 56, 54},   {P::lpAbove, 21, 13, 100, 33}, {P::lpBelow, 21, 13, 100, 75},
      {P::lpRight, 21, 13, 225, 54}, {P::lpLeft, 13, 16, 56, 49},  // taller than the edit: (13 - 16) div 2 = -1
      {P::lpRight, 13, 16, 225, 49}};
  for (const Case& c : cases) {
    TKvDBEdit edit(nullptr);
    edit.EditLabel()->SetBounds(0, 0, 40, c.labelHeight);
    edit.SetBounds(100, 50, 121, c.editHeight);
    edit.SetLabelPosition(c.position);
    EXPECT_EQ(edit.EditLabel()->Left, c.left) << static_cast<int>(c.position) << " edit height " << c.editHeight;
    EXPECT_EQ(edit.EditLabel()->Top, c.top) << static_cast<int>(c.position) << " edit height " << c.editHeight;
    EXPECT_EQ(edit.EditLabel()->Width, 40);  // the label keeps its size
    EXPECT_EQ(edit.EditLabel()->Height, c.labelHeight);
  }
}

TEST_F(KvDBEditTest, SpacingCaptionAndBoundsPlaceTheLabelAgain) {
  TKvDBEdit edit(nullptr);
  edit.EditLabel()->SetBounds(0, 0, 40, 13);
  edit.SetBounds(100, 50, 121, 21);
  edit.SetLabelSpacing(10);
  EXPECT_EQ(edit.EditLabel()->Left, 50);
  edit.SetLabelSpacing(-1);  // ignored
  EXPECT_EQ(edit.LabelSpacing(), 10);
  EXPECT_EQ(edit.EditLabel()->Left, 50);
  edit.SetBounds(200, 50, 121, 21);
  EXPECT_EQ(edit.EditLabel()->Left, 150);
  // Moved away by hand, so that the 150 after SetCaption can only come from a new placement: 200 -
  // 40 - 10.
  edit.EditLabel()->Left = 0;
  edit.SetCaption("品号");
  EXPECT_EQ(edit.Caption(), "品号");
  EXPECT_EQ(edit.EditLabel()->Left, 150);
  SetPropertyByPath(&edit, "LabelPosition", Variant(0));
  EXPECT_EQ(edit.LabelPosition(), P::lpAbove);
  EXPECT_EQ(edit.EditLabel()->Top, 50 - 13 - 10);
}

TEST_F(KvDBEditTest, AFreedLabelIsForgotten) {
  TKvDBEdit edit(nullptr);
  edit.SetLabelPosition(P::lpRight);
  // The label must leave its owner's list as it dies; otherwise the edit's destructor would delete
  // it a second time.
  delete edit.EditLabel();
  EXPECT_EQ(edit.EditLabel(), nullptr);
  EXPECT_EQ(edit.ComponentCount(), 0);
  EXPECT_EQ(edit.Caption(), "");
  edit.SetCaption("x");
  EXPECT_EQ(edit.Caption(), "");
  edit.SetLabelPosition(P::lpAbove);  // not even stored
  EXPECT_EQ(edit.LabelPosition(), P::lpRight);
  // These calls have no result to check; they must simply not touch the deleted label.
  edit.SetBounds(1, 2, 3, 4);
  edit.SetEnabled(false);
  edit.SetVisible(false);
}

TEST_F(KvDBEditTest, TheButtonStandsSquareBesideTheEdit) {
  TKvBtnDBEdit edit(nullptr);
  edit.SetBounds(10, 20, 100, 21);
  TGSpeedButton* button = edit.Button();
  // 10 + 100 wide + 2 spacing = 112; the button takes the edit's height of 21 as its width too.
  EXPECT_EQ(button->Left, 112);
  EXPECT_EQ(button->Top, 20);
  EXPECT_EQ(button->Width, 21);
  EXPECT_EQ(button->Height, 21);
  edit.SetButtonSpacing(-1);  // stored: the button reaches one pixel into the edit
  EXPECT_EQ(edit.ButtonSpacing(), -1);
  EXPECT_EQ(button->Left, 109);
  edit.SetGlyphIndex(47);
  EXPECT_EQ(button->GlyphIndex(), 47);
  edit.SetButtonHint("开窗");
  EXPECT_EQ(button->Hint, "开窗");
  EXPECT_EQ(edit.ButtonHint(), "开窗");

  delete button;
  EXPECT_EQ(edit.Button(), nullptr);
  EXPECT_EQ(edit.ButtonHint(), "");
  edit.SetGlyphIndex(9);  // nothing stored without a button
  EXPECT_EQ(edit.GlyphIndex(), 47);
  edit.SetButtonSpacing(3);
  edit.SetBounds(0, 0, 10, 10);
  edit.SetButtonHint("x");
  std::vector<TGlyphButton*> buttons;
  edit.CollectImageButtons(buttons);
  EXPECT_TRUE(buttons.empty());
}

TEST_F(KvDBEditTest, TheButtonOpensTheDialogOrTellsTheOwner) {
  TRecordingOwner form;
  auto* edit = new TKvBtnDBEdit(&form);
  int dialogs = 0;
  edit->Button()->Click();
  EXPECT_TRUE(edit->Focused());
  ASSERT_EQ(form.messages.size(), 1u);
  EXPECT_EQ(form.messages[0].message, WM_OPENWIN);
  EXPECT_EQ(form.messages[0].lParam, edit);

  // The first click left the focus on the edit; without clearing it the check that OnDialog moves
  // no focus would fail.
  TWinControl::ClearFocus();
  edit->OnDialog = [&](TComponent* sender) {
    EXPECT_EQ(sender, edit);
    ++dialogs;
  };
  edit->Button()->Click();
  EXPECT_EQ(dialogs, 1);
  EXPECT_FALSE(edit->Focused());  // OnDialog alone
  EXPECT_EQ(form.messages.size(), 1u);

  edit->OnDialog = nullptr;
  edit->SetEnabled(false);
  edit->ButtonClick();  // a disabled edit cannot take the focus: no message
  EXPECT_EQ(form.messages.size(), 1u);
}

TEST_F(KvDBEditTest, HidingAndDisablingReachTheLabelAndTheButton) {
  TKvBtnDBEdit edit(nullptr);
  edit.SetVisible(false);
  EXPECT_FALSE(edit.EditLabel()->Visible);
  EXPECT_FALSE(edit.Button()->Visible);
  // Disabled while still hidden: the two states are passed on independently.
  edit.SetEnabled(false);
  EXPECT_FALSE(edit.EditLabel()->Enabled);
  EXPECT_FALSE(edit.Button()->Enabled);
  edit.SetVisible(true);
  edit.SetEnabled(true);
  EXPECT_TRUE(edit.EditLabel()->Visible);
  EXPECT_TRUE(edit.Button()->Enabled);
}

}  // namespace
