#include "ui/BitCheckBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/TestPaths.h"
#include "tests/ui/ClientInstallation.h"
#include "tests/ui/ControlTestSupport.h"
#include "tests/ui/UiTestFiles.h"
#include "ui/GlyphStore.h"
#include "ui/PropertyAccess.h"

namespace {

using S = TCheckBoxState;

class BitCheckBoxTest : public ControlTest {};

TEST_F(BitCheckBoxTest, StartsAsMade) {
  TBitCheckBox box(nullptr);
  EXPECT_EQ(box.Width, 97);
  EXPECT_EQ(box.Height, 17);
  EXPECT_EQ(box.State(), S::cbUnchecked);
  EXPECT_FALSE(box.Checked());
  EXPECT_EQ(box.Alignment(), TLeftRight::taRightJustify);
  EXPECT_FALSE(box.AllowGrayed);
  EXPECT_TRUE(box.TabStop);
  for (S state : {S::cbUnchecked, S::cbChecked, S::cbGrayed}) {
    EXPECT_EQ(box.Glyph(state).Width(), 19);
    EXPECT_EQ(box.Glyph(state).Height(), 14);
    EXPECT_EQ(box.NumGlyphs(state), 1);
  }
  // The three built-in glyphs differ from one another.
  EXPECT_NE(box.Glyph(S::cbChecked).Pixel(8, 9), box.Glyph(S::cbUnchecked).Pixel(8, 9));
  EXPECT_NE(box.Glyph(S::cbGrayed).Pixel(8, 9), box.Glyph(S::cbChecked).Pixel(8, 9));
}

TEST_F(BitCheckBoxTest, ClicksCycleThroughTheStates) {
  struct Case {
    bool allowGrayed;
    std::vector<S> states;  // after each click, from unchecked
  };
  const Case cases[] = {{false, {S::cbChecked, S::cbUnchecked, S::cbChecked}},
                        {true, {S::cbGrayed, S::cbChecked, S::cbUnchecked, S::cbGrayed}}};
  for (const Case& c : cases) {
    TBitCheckBox box(nullptr);
    box.AllowGrayed = c.allowGrayed;
    int clicks = 0;
    box.OnClick = [&](TComponent* sender) {
      EXPECT_EQ(sender, &box);
      ++clicks;
    };
    for (std::size_t i = 0; i < c.states.size(); ++i) {
      box.Click();
      EXPECT_EQ(box.State(), c.states[i]) << "allowGrayed " << c.allowGrayed << ", click " << i + 1;
    }
    EXPECT_EQ(clicks, static_cast<int>(c.states.size()));
    EXPECT_TRUE(box.Focused());  // a click takes the focus
  }
  // Grayed always goes to checked, even when grayed is no longer allowed.
  TBitCheckBox box(nullptr);
  box.SetState(S::cbGrayed);
  box.Toggle();
  EXPECT_EQ(box.State(), S::cbChecked);
}

TEST_F(BitCheckBoxTest, SpaceClicksAndTheAcceleratorTogglesWithoutOnClick) {
  TBitCheckBox box(nullptr);
  box.SetCaption("&Lots");
  int clicks = 0;
  box.OnClick = [&](TComponent*) { ++clicks; };
  char key = 'x';
  box.KeyPress(key);
  EXPECT_EQ(box.State(), S::cbUnchecked);
  key = ' ';
  box.KeyPress(key);
  EXPECT_EQ(box.State(), S::cbChecked);
  EXPECT_EQ(clicks, 1);

  TWinControl::ClearFocus();
  EXPECT_FALSE(box.DialogChar('m'));
  EXPECT_TRUE(box.DialogChar('l'));
  EXPECT_TRUE(box.Focused());
  EXPECT_EQ(box.State(), S::cbUnchecked);
  EXPECT_EQ(clicks, 1);
  box.SetEnabled(false);
  EXPECT_FALSE(box.DialogChar('L'));
  EXPECT_EQ(box.State(), S::cbUnchecked);
}

TEST_F(BitCheckBoxTest, GlyphSizeSetsNumGlyphs) {
  struct Case {
    int width, height;
    int numGlyphs;
  };
  // 60 x 14 is a whole multiple of neither the height nor the image width
  // 19, and 14 x 0 has no height: both keep the count. 38 x 14 holds two
  // images of 19 x 14, 28 x 14 two square ones; 57 x 14 three, kept to 2.
  const Case cases[] = {{60, 14, 1}, {38, 14, 2}, {14, 0, 2}, {19, 14, 1}, {28, 14, 2}, {57, 14, 2}};
  TBitCheckBox box(nullptr);
  for (const Case& c : cases) {
    const TBitmap glyph(c.width, c.height);
    box.SetGlyph(S::cbChecked, &glyph);
    EXPECT_EQ(box.NumGlyphs(S::cbChecked), c.numGlyphs) << c.width << " x " << c.height;
    EXPECT_EQ(box.Glyph(S::cbChecked).Width(), c.width);
  }
  EXPECT_EQ(box.NumGlyphs(S::cbUnchecked), 1);
  box.SetGlyph(S::cbChecked, nullptr);  // the built-in glyph again
  EXPECT_EQ(box.Glyph(S::cbChecked).Width(), 19);
  box.SetNumGlyphs(S::cbGrayed, 0);
  EXPECT_EQ(box.NumGlyphs(S::cbGrayed), 1);
  box.SetNumGlyphs(S::cbGrayed, 5);
  EXPECT_EQ(box.NumGlyphs(S::cbGrayed), 2);
}

TEST_F(BitCheckBoxTest, PublishesItsStateByName) {
  TBitCheckBox box(nullptr);
  SetPropertyByPath(&box, "State", Variant(2));
  EXPECT_EQ(box.State(), S::cbGrayed);
  SetPropertyByPath(&box, "Checked", Variant(1));
  EXPECT_EQ(box.State(), S::cbChecked);
  SetPropertyByPath(&box, "State", Variant(" cbGrayed "));  // by name, as a language file gives it
  EXPECT_EQ(box.State(), S::cbGrayed);
  SetPropertyByPath(&box, "Alignment", Variant("taLeftJustify"));
  EXPECT_EQ(box.Alignment(), TLeftRight::taLeftJustify);
  EXPECT_TRUE(HasProperty(&box, "AllowGrayed"));
  EXPECT_TRUE(HasProperty(&box, "Font"));
}

TEST_F(BitCheckBoxTest, ADisabledBoxShowsTheSecondImageAndAGreyCaption) {
  TBitCheckBox box(nullptr);
  box.SetCaption("A");
  TBitmap twoImages(38, 14, clOlive);
  twoImages.SetTransparentColor(clOlive);
  FillRect(twoImages, {2, 2, 17, 12}, clRed);    // enabled image
  FillRect(twoImages, {21, 2, 36, 12}, clBlue);  // disabled image
  box.SetGlyph(S::cbUnchecked, &twoImages);
  ASSERT_EQ(box.NumGlyphs(S::cbUnchecked), 2);

  const TBitmap enabled = box.Paint();
  EXPECT_EQ(enabled.Pixel(5, 8), clRed);
  box.SetEnabled(false);
  const TBitmap disabled = box.Paint();
  EXPECT_EQ(disabled.Pixel(5, 8), clBlue);
  // The caption starts at glyph width + 4 = 23; its first cell's left edge.
  const int textHeight = TextHeight(box.Font), top = (17 - textHeight) / 2 - 2;
  const int y = top + (textHeight + 3 - textHeight) / 2 + 2;
  EXPECT_EQ(enabled.Pixel(24, y), clBlack);
  EXPECT_EQ(disabled.Pixel(24, y), ColorToRGB(clBtnShadow));
  EXPECT_EQ(disabled.Pixel(25, y + 1), ColorToRGB(clBtnHighlight));  // embossed with Ctl3D
  box.Ctl3D = false;
  EXPECT_NE(box.Paint().Pixel(25, y + 1), ColorToRGB(clBtnHighlight));
}

TEST_F(BitCheckBoxTest, AGlyphFileThatCannotBeReadIsReportedAndTheBoxKeepsItsGlyph) {
  const ClientInstallation installation("checkbox-glyph");  // the message box's alert log goes there
  const std::string dir = installation.ClientFolder();
  const std::string broken = dir + "/checked.png";
  WriteFileBytes(broken, "this is no picture");
  TBitCheckBox box(nullptr);
  box.SetName("chkLots");
  const TBitmap before = box.Glyph(S::cbChecked);
  bool loaded = true;
  const std::string said = StandardErrorOf([&] { loaded = box.LoadGlyphFile(S::cbChecked, broken); });
  EXPECT_FALSE(loaded);
  EXPECT_NE(said.find(kBmpReadError), std::string::npos) << said;
  EXPECT_NE(said.find(broken), std::string::npos) << said;
  EXPECT_NE(said.find("chkLots"), std::string::npos) << said;
  EXPECT_NE(said.find("is not a PNG picture"), std::string::npos) << said;
  EXPECT_NE(installation.AlertLog("MessageBox").find(broken), std::string::npos);
  EXPECT_EQ(box.Glyph(S::cbChecked).Width(), before.Width());
  EXPECT_EQ(box.Glyph(S::cbChecked).Pixel(8, 9), before.Pixel(8, 9));
  // It keeps working.
  box.Click();
  EXPECT_TRUE(box.Checked());
  EXPECT_EQ(box.Paint().Width(), 97);

  // A readable file is taken.
  TBitmap two(38, 14, clRed);
  two.SaveToPNG(dir + "/two.png");
  EXPECT_TRUE(box.LoadGlyphFile(S::cbChecked, dir + "/two.png"));
  EXPECT_EQ(box.NumGlyphs(S::cbChecked), 2);
}

TEST_F(BitCheckBoxTest, InputEventsFireInOrderAndAKeyHandlerSteersTheSpace) {
  TBitCheckBox box(nullptr);
  std::vector<std::string> log;
  box.OnClick = [&](TComponent* sender) {
    EXPECT_EQ(sender, &box);
    log.push_back(std::string("click ") + (box.Checked() ? "checked" : "unchecked"));
  };
  box.OnDblClick = [&](TComponent*) { log.push_back("double-click"); };
  box.OnKeyPress = [&](TComponent* sender, char& key) {
    EXPECT_EQ(sender, &box);
    log.push_back(std::string("key ") + key);
    if (key == 'x')
      key = ' ';  // the handler turns an x into a space
    else if (key == ' ')
      key = '\0';  // and swallows a space
  };
  box.OnMouseDown = [&](TComponent*, TMouseButton button, TShiftState shift, int x, int y) {
    EXPECT_EQ(button, TMouseButton::mbLeft);
    log.push_back("down " + std::to_string(shift) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  box.OnMouseUp = [&](TComponent*, TMouseButton, TShiftState, int, int) { log.push_back("up"); };

  char key = ' ';
  box.KeyPress(key);  // swallowed: no click
  key = 'x';
  box.KeyPress(key);  // made a space: a click, after the handler
  box.MouseDown(TMouseButton::mbLeft, ssLeft, 5, 6);
  box.MouseUp(TMouseButton::mbLeft, ssLeft, 5, 6);
  box.Click();
  // No double-clicks: the second click of a double-click toggles again and
  // fires OnClick, never OnDblClick.
  box.DblClick();
  EXPECT_EQ(log, (std::vector<std::string>{"key  ", "key x", "click checked", "down 8 5,6", "up", "click unchecked",
                                           "click checked"}));

  // Disabled: no mouse input reaches the handlers.
  log.clear();
  box.SetEnabled(false);
  box.MouseDown(TMouseButton::mbLeft, ssLeft, 5, 6);
  box.MouseUp(TMouseButton::mbLeft, ssLeft, 5, 6);
  EXPECT_TRUE(log.empty());
}

}  // namespace
