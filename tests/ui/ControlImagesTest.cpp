// What the controls paint, compared pixel for pixel with the pictures in
// tests/ui/images. MCOST_WRITE_UI_IMAGES=1 writes the pictures instead (to
// look at them, or after a deliberate change of what a control paints); a
// picture that differs is also written beside the test's scratch files so
// that both can be opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "fixtures/TestPaths.h"
#include "tests/ui/ControlTestSupport.h"
#include "ui/BitCheckBox.h"
#include "ui/GSpeedButton.h"
#include "ui/GlyphStore.h"
#include "ui/SelectPanel.h"

namespace {

// Only the exact value 1 turns writing on; an unset variable or another value such as 0 or true
// leaves the tests comparing.
bool WritingImages() {
  const char* value = std::getenv("MCOST_WRITE_UI_IMAGES");
  return value != nullptr && std::string(value) == "1";
}

// The first pixel where the two differ, and how many do.
std::string Difference(const TBitmap& expected, const TBitmap& actual) {
  // Sizes are compared first because the loops below run over the actual size and read the same
  // positions from both pictures.
  if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) {
    return "size " + std::to_string(actual.Width()) + " x " + std::to_string(actual.Height()) + ", expected " +
           std::to_string(expected.Width()) + " x " + std::to_string(expected.Height());
  }
  int count = 0;
  std::string first;
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      if (expected.Pixel(x, y) == actual.Pixel(x, y)) continue;
      // The scan goes row by row, so the first difference is the topmost one, and the leftmost
      // within its row. With differences at (5, 0) and (2, 1) the result is "2 pixels differ, the
      // first at (5, 0)".
      if (count++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  }
  return count == 0 ? "" : std::to_string(count) + " pixels differ, the first at " + first;
}

void ExpectImage(const std::string& name, const TBitmap& actual) {
  const std::string expectedFile = std::string(MCOST_UI_IMAGES_DIR) + "/" + name + ".png";
  // In writing mode the function returns before any comparison, so such a run replaces the
  // expected pictures and does not check them.
  if (WritingImages()) {
    actual.SaveToPNG(expectedFile);
    return;
  }
  // A failed ASSERT leaves only this function, not the calling test, so the pictures after a
  // missing one are still compared.
  ASSERT_TRUE(std::filesystem::exists(expectedFile))
      << expectedFile << " is missing: run with MCOST_WRITE_UI_IMAGES=1 to draw it";
  const std::string difference = Difference(LoadBitmapFile(expectedFile), actual);
  if (!difference.empty()) {
    const std::string actualFile = MakeTestDir("images") + "/" + name + ".png";
    actual.SaveToPNG(actualFile);
    ADD_FAILURE() << name << ": " << difference << "; painted " << actualFile << ", expected " << expectedFile;
  }
}

// Builds and paints one box per picture. The focus is set while the box is still enabled, and
// AllowGrayed is on for each state, so that only the arguments differ between pictures.
TBitmap CheckBox(TCheckBoxState state, bool enabled, bool focused) {
  TBitCheckBox box(nullptr);
  box.SetCaption("&Lots");
  box.AllowGrayed = true;
  box.SetState(state);
  if (focused) box.SetFocus();
  box.SetEnabled(enabled);
  TBitmap painted = box.Paint();
  // The focus is kept outside the box, in state shared by the controls, so it is cleared before
  // this box goes out of scope and the next picture is painted.
  TWinControl::ClearFocus();
  return painted;
}

class ControlImagesTest : public ControlTest {};

TEST_F(ControlImagesTest, CheckBoxStates) {
  ExpectImage("checkbox-unchecked", CheckBox(TCheckBoxState::cbUnchecked, true, false));
  ExpectImage("checkbox-checked-focused", CheckBox(TCheckBoxState::cbChecked, true, true));
  ExpectImage("checkbox-grayed", CheckBox(TCheckBoxState::cbGrayed, true, false));
  ExpectImage("checkbox-checked-disabled", CheckBox(TCheckBoxState::cbChecked, false, false));
  TBitCheckBox left(nullptr);
  left.SetCaption("Left");
  left.SetAlignment(TLeftRight::taLeftJustify);
  left.SetChecked(true);
  ExpectImage("checkbox-left-justified", left.Paint());
}

TEST_F(ControlImagesTest, GlyphButtons) {
  TGSpeedButton clear(nullptr);
  clear.SetGlyphIndex(4);
  ExpectImage("speedbutton-clear", clear.Paint());
  // The same button is painted again, so the two pictures differ only by the enabled state.
  clear.SetEnabled(false);
  ExpectImage("speedbutton-clear-disabled", clear.Paint());
  TGSpeedButton numbered(nullptr);
  // One past the highest glyph number, so this stays an index without a glyph when glyphs are
  // added.
  numbered.SetGlyphIndex(GetMaxBmpID() + 1);  // no glyph: the number
  ExpectImage("speedbutton-no-glyph", numbered.Paint());
  TF2Button pick(nullptr);
  pick.SetBounds(0, 0, 21, 21);
  ExpectImage("f2button", pick.Paint());
}

TEST_F(ControlImagesTest, SelectionPanel) {
  TSelectPanel range(nullptr);
  range.Caption = "品号";
  range.StartEdit()->SetText("A001");
  range.EndEdit()->SetText("Z999");
  ExpectImage("selectpanel-range", range.Paint());

  TSelectPanel list(nullptr);
  list.Caption = "品号";
  list.SetStyle(TSelectStyle::sp_Discrete);
  list.ListView()->ShowColumnHeaders = true;
  for (const char* item : {"A001", "B002", "C003"}) list.AddItem(item);
  // Positions count from 0, so the focused item is B002, the middle one of the three.
  list.ListView()->ItemFocused = 1;
  ExpectImage("selectpanel-discrete", list.Paint());

  TSelectPanel choice(nullptr);
  choice.SetBounds(0, 0, 260, 110);
  choice.SetStyle(TSelectStyle::sp_UserChoice);
  ExpectImage("selectpanel-userchoice", choice.Paint());
}

}  // namespace
