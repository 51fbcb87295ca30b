/*
 * Tests the button that takes its glyph by number and the F2 button that sits beside an edit and
 * works for it. A numbered PNG in the glyph folder is used before the built-in glyph, and a number
 * with neither becomes the caption. Failed loads and refused edits are told through the message
 * box, which writes to standard error and to an installation's alert log, so the tests that
 * provoke one make a ClientInstallation first. SetF2Control ties a button to its edit: placement,
 * focus on a click and the message to the owner all depend on that tie.
 */
#include "ui/GSpeedButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/TestPaths.h"
#include "tests/ui/ClientInstallation.h"
#include "tests/ui/ControlTestSupport.h"
#include "tests/ui/UiTestFiles.h"
#include "ui/GlyphStore.h"

namespace {

class GSpeedButtonTest : public ControlTest {
 protected:
  // The glyph folder and the focus are not held by a button, so they outlive the one that a test
  // makes. Both are put back here, or the next test would start with this test's folder.
  void TearDown() override {
    SetGlyphFolder("");
    ControlTest::TearDown();
  }
};

TEST_F(GSpeedButtonTest, GlyphIndexLoadsTheGlyphOrShowsTheNumber) {
  TGSpeedButton button(nullptr);
  EXPECT_EQ(button.GlyphIndex(), 0);
  EXPECT_TRUE(button.Glyph.Empty());

  EXPECT_TRUE(button.SetGlyphIndex(8));
  EXPECT_EQ(button.Caption, "");
  EXPECT_EQ(button.Glyph.Width(), 16);
  EXPECT_EQ(button.NumGlyphs, 1);

  // The image count comes from the width: 32 pixels at a height of 16 make two images. It has to
  // be set again on every load, as the glyph before this one had only one.
  EXPECT_TRUE(button.SetGlyphIndex(4));  // the clear glyph holds two images
  EXPECT_EQ(button.Glyph.Width(), 32);
  EXPECT_EQ(button.NumGlyphs, 2);

  // One past the highest number is no error: the call still returns true, drops the 32-pixel glyph
  // loaded before and shows the number instead.
  EXPECT_TRUE(button.SetGlyphIndex(GetMaxBmpID() + 1));
  EXPECT_EQ(button.Caption, std::to_string(GetMaxBmpID() + 1));
  EXPECT_TRUE(button.Glyph.Empty());

  // Zero is also the starting index, but setting it is treated as a number without a glyph, so the
  // caption becomes "0".
  EXPECT_TRUE(button.SetGlyphIndex(0));
  EXPECT_EQ(button.Caption, "0");
  EXPECT_TRUE(button.Glyph.Empty());
}

TEST_F(GSpeedButtonTest, AGlyphThatCannotBeLoadedIsReportedAndTheButtonStaysWithoutIt) {
  const ClientInstallation installation("glyph-folder");  // the message box's alert log goes there
  const std::string folder = installation.ClientFolder() + "glyphs";
  WriteFileBytes(folder + "/9.png", "not a picture");
  TBitmap wide(80, 16, clRed);  // five images: more than a button holds
  wide.SaveToPNG(folder + "/10.png");
  TBitmap three(48, 16, clRed);
  three.SaveToPNG(folder + "/11.png");
  SetGlyphFolder(folder);

  TGSpeedButton button(nullptr);
  button.SetName("btnPick");
  int clicks = 0;
  button.OnClick = [&](TComponent*) { ++clicks; };
  struct Case {
    int index;
    std::string mentions;
  };
  // Both cases run on the same button, so the second also shows that a failed load does not block
  // the next one. The first file is no picture at all; the second is a valid PNG whose 80 / 16 = 5
  // images are too many.
  for (const Case& c : {Case{9, folder + "/9.png"}, Case{10, "80 x 16"}}) {
    // Starts as true so that the false checked below can only come from the call.
    bool loaded = true;
    const std::string said = StandardErrorOf([&] { loaded = button.SetGlyphIndex(c.index); });
    EXPECT_FALSE(loaded) << c.index;
    EXPECT_NE(said.find(kBmpReadError), std::string::npos) << said;
    EXPECT_NE(said.find(c.mentions), std::string::npos) << said;
    EXPECT_NE(said.find("btnPick"), std::string::npos) << said;
    EXPECT_NE(installation.AlertLog("MessageBox").find(c.mentions), std::string::npos);
    EXPECT_TRUE(button.Glyph.Empty());
    EXPECT_EQ(button.GlyphIndex(), c.index);
    EXPECT_EQ(button.Caption, std::to_string(c.index));  // as far as it got
  }
  button.Click();  // still a working button
  EXPECT_EQ(clicks, 1);
  // 23 is the width of the button itself, which is painted even though it has no glyph.
  EXPECT_EQ(button.Paint().Width(), 23);

  // 48 / 16 = 3 images, which a button still holds.
  EXPECT_TRUE(button.SetGlyphIndex(11));  // a file of the folder overrides the built-in glyph
  EXPECT_EQ(button.NumGlyphs, 3);
  EXPECT_TRUE(button.SetGlyphIndex(12));  // no file: the built-in one
  EXPECT_EQ(button.Glyph.Width(), 16);
}

TEST_F(GSpeedButtonTest, ADisabledButtonPaintsItsSecondImageAndTakesNoClick) {
  TGSpeedButton button(nullptr);
  button.SetGlyphIndex(4);
  int clicks = 0;
  button.OnClick = [&](TComponent*) { ++clicks; };
  const TBitmap enabled = button.Paint();
  button.SetEnabled(false);
  const TBitmap disabled = button.Paint();
  // The bin's lid: black on the first image, grey on the second.
  const int x = (23 - 16) / 2 + 5, y = (22 - 16) / 2 + 3;
  // The 16 x 16 image is centred on the 23 x 22 button with whole-number division, so its corner
  // is at (3, 3) and the tested pixel at (8, 6). Another default button size would move this
  // point.
  EXPECT_EQ(enabled.Pixel(x, y), clBlack);
  EXPECT_EQ(disabled.Pixel(x, y), ColorToRGB(clBtnShadow));
  button.Click();
  EXPECT_EQ(clicks, 0);
}

TEST_F(GSpeedButtonTest, DoubleClicksAndTheMouseReachTheButtonOnlyWhileEnabled) {
  TF2Button button(nullptr);
  std::vector<std::string> log;
  button.OnDblClick = [&](TComponent* sender) {
    EXPECT_EQ(sender, &button);
    log.push_back("double-click");
  };
  button.OnMouseDown = [&](TComponent*, TMouseButton, TShiftState, int x, int y) {
    log.push_back("down " + std::to_string(x) + "," + std::to_string(y));
  };
  button.OnMouseMove = [&](TComponent*, TShiftState shift, int, int) {
    log.push_back("move " + std::to_string(shift));
  };
  // The parameter named button hides the TF2Button outside, so the comparison is about the mouse
  // button.
  button.OnMouseUp = [&](TComponent*, TMouseButton button, TShiftState, int, int) {
    log.push_back(button == TMouseButton::mbMiddle ? "up middle" : "up");
  };
  button.MouseDown(TMouseButton::mbMiddle, ssMiddle, 2, 3);
  button.MouseMove(ssMiddle | ssAlt, 4, 4);
  button.MouseUp(TMouseButton::mbMiddle, 0, 4, 4);
  button.DblClick();
  // 34 is ssMiddle and ssAlt combined in one number, so the handler receives the whole shift
  // state. The log also proves that the four events arrive in the order of the calls.
  EXPECT_EQ(log, (std::vector<std::string>{"down 2,3", "move 34", "up middle", "double-click"}));
  log.clear();
  button.SetEnabled(false);
  button.MouseDown(TMouseButton::mbMiddle, ssMiddle, 2, 3);
  button.MouseMove(ssMiddle, 4, 4);
  button.MouseUp(TMouseButton::mbMiddle, 0, 4, 4);
  button.DblClick();
  EXPECT_TRUE(log.empty());
}

TEST_F(GSpeedButtonTest, AnF2ButtonPlacesItselfBesideItsEdit) {
  TComponent form;
  auto* edit = new TEdit(&form);
  edit->SetBounds(10, 20, 100, 21);
  auto* button = new TF2Button(&form);
  EXPECT_EQ(button->GlyphIndex(), 8);
  EXPECT_TRUE(button->Flat);
  EXPECT_TRUE(button->AutoAlign());
  EXPECT_EQ(button->Gap(), 2);
  // The tie alone places the button: Left is 10 + 100 + 2 = 112, Top is the edit's, and both sides
  // take the edit's height of 21.
  ASSERT_TRUE(button->SetF2Control(edit));
  EXPECT_EQ(button->Left, 112);
  EXPECT_EQ(button->Top, 20);
  EXPECT_EQ(button->Width, 21);
  EXPECT_EQ(button->Height, 21);
  // A new gap moves the button at once, to 10 + 100 + 5 = 115.
  button->SetGap(5);
  EXPECT_EQ(button->Left, 115);
  button->SetAutoAlign(false);
  edit->SetBounds(0, 0, 50, 30);
  button->SetGap(2);
  EXPECT_EQ(button->Left, 115);  // without AutoAlign it stays
  // Turning AutoAlign on places the button again with what changed in the meantime: 0 + 50 + 2 =
  // 52, and a side of 30 from the edit's new height.
  button->SetAutoAlign(true);
  EXPECT_EQ(button->Left, 52);
  EXPECT_EQ(button->Width, 30);
  EXPECT_THROW(button->SetGap(256), std::invalid_argument);
}

TEST_F(GSpeedButtonTest, TwoF2ButtonsCannotServeOneEdit) {
  const ClientInstallation installation("two-f2-buttons");
  TComponent form;
  auto* edit = new TEdit(&form);
  edit->SetName("edtItem");
  auto* other = new TEdit(&form);
  auto* first = new TF2Button(&form);
  auto* second = new TF2Button(&form);
  second->SetName("btnSecond");
  EXPECT_TRUE(first->SetF2Control(edit));
  // The second button gets an edit of its own first, so that the refusal below has something to
  // leave in place.
  EXPECT_TRUE(second->SetF2Control(other));
  bool accepted = true;
  const std::string said = StandardErrorOf([&] { accepted = second->SetF2Control(edit); });
  EXPECT_FALSE(accepted);
  EXPECT_NE(said.find(kTwoF2ButtonsError), std::string::npos) << said;
  EXPECT_NE(said.find("edtItem"), std::string::npos) << said;
  EXPECT_EQ(second->F2Control(), other);   // the old edit is kept
  // The search for another button on the same edit must not count the button that asks, or this
  // call would be refused.
  EXPECT_TRUE(first->SetF2Control(edit));  // pointing again to its own edit is no change
  EXPECT_TRUE(second->SetF2Control(nullptr));
}

TEST_F(GSpeedButtonTest, AClickFocusesTheEditAndTellsItsOwner) {
  TRecordingOwner form;
  auto* edit = new TEdit(&form);
  auto* button = new TF2Button(&form);
  button->SetF2Control(edit);
  int clicks = 0;
  button->OnClick = [&](TComponent*) { ++clicks; };
  button->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(edit->Focused());
  ASSERT_EQ(form.messages.size(), 1u);
  EXPECT_EQ(form.messages[0].message, 0x040Au);
  EXPECT_EQ(form.messages[0].wParam, 0);
  EXPECT_EQ(form.messages[0].lParam, edit);

  // A disabled or hidden edit: no focus, no message.
  TWinControl::ClearFocus();
  // The first click left the edit focused, which is why the focus is cleared before this. The edit
  // is tried disabled but visible, then enabled but hidden, so each state alone must stop the
  // click. The one message counted at the end is that of the first click.
  edit->SetEnabled(false);
  button->Click();
  edit->SetEnabled(true);
  edit->SetVisible(false);
  button->Click();
  EXPECT_EQ(form.messages.size(), 1u);
  EXPECT_FALSE(edit->Focused());
}

TEST_F(GSpeedButtonTest, AButtonForgetsAFreedEdit) {
  TRecordingOwner form;
  auto* edit = new TEdit(&form);
  auto* button = new TF2Button(&form);
  button->SetF2Control(edit);
  // Focused before it is freed, so that its destruction has to release two references: the
  // button's and the one to the focused control.
  edit->SetFocus();
  delete edit;
  EXPECT_EQ(button->F2Control(), nullptr);
  EXPECT_EQ(TWinControl::FocusedControl(), nullptr);
  button->Click();  // nothing to focus, nothing sent
  button->Place();
  EXPECT_TRUE(form.messages.empty());
  // A new edit of the same owner can be served again.
  auto* again = new TEdit(&form);
  EXPECT_TRUE(button->SetF2Control(again));
  // And freeing the button first leaves the edit without a dangling observer.
  delete button;
  // Moving and freeing the edit would call into the deleted button if the button had not taken
  // itself off the edit.
  again->SetBounds(1, 2, 3, 4);
  delete again;
}

}  // namespace
