#include <gtest/gtest.h>

#include <string>

#include "fixtures/TestPaths.h"
#include "tests/ui/ClientInstallation.h"
#include "ui/Bitmap.h"
#include "ui/KVForm.h"
#include "ui/StdControls.h"

using namespace mcost;

namespace {

const TColor kFace = ColorToRGB(clBtnFace);
const TColor kShadow = ColorToRGB(clBtnShadow);
const TColor kHighlight = ColorToRGB(clBtnHighlight);
constexpr TColor kFuchsia = 0xFF00FF;  // the transparent colour of the test glyphs

// A w x h glyph on the transparent colour (its bottom-left pixel).
TBitmap Glyph(int w, int h) { return TBitmap(w, h, kFuchsia); }

TEST(DisabledGlyphTest, DarkPixelsAreEmbossedOnTheButtonFace) {
  TBitmap glyph = Glyph(4, 4);
  glyph.SetPixel(1, 1, clBlack);
  const TBitmap disabled = CreateDisabledGlyph(&glyph);
  ASSERT_EQ(disabled.Width(), 4);
  ASSERT_EQ(disabled.Height(), 4);
  EXPECT_EQ(disabled.Pixel(1, 1), kShadow);     // the ink where it stands
  EXPECT_EQ(disabled.Pixel(2, 2), kHighlight);  // and one pixel down and right
  EXPECT_EQ(disabled.Pixel(0, 0), kFace);
  EXPECT_EQ(disabled.Pixel(3, 0), kFace);
  EXPECT_EQ(disabled.Pixel(0, 3), kFace);  // no transparent colour is left
}

TEST(DisabledGlyphTest, ALightPixelIsInkOnlyOnTheOutline) {
  const TColor light = 0x808080;  // red + green + blue = 384
  // On the outline: its left neighbour is transparent.
  TBitmap outline = Glyph(5, 5);
  outline.SetPixel(1, 2, light);
  EXPECT_EQ(CreateDisabledGlyph(&outline).Pixel(1, 2), kShadow);
  // Inside a light block: all four neighbours are opaque.
  TBitmap inside = Glyph(7, 7);
  for (int x = 1; x <= 5; ++x) {
    for (int y = 1; y <= 5; ++y) inside.SetPixel(x, y, light);
  }
  const TBitmap disabled = CreateDisabledGlyph(&inside);
  EXPECT_EQ(disabled.Pixel(3, 3), kFace);
  EXPECT_EQ(disabled.Pixel(1, 1), kShadow);  // the outline of the block is ink
  // One unit darker is ink wherever it stands.
  inside.SetPixel(3, 3, 0x7F8080);
  EXPECT_EQ(CreateDisabledGlyph(&inside).Pixel(3, 3), kShadow);
}

TEST(DisabledGlyphTest, NoSourceGivesAnEmptyBitmap) {
  EXPECT_TRUE(CreateDisabledGlyph(nullptr).Empty());
  AddDisabledGlyph(nullptr);  // nothing to do
}

TEST(DisabledGlyphTest, AddDisabledGlyphPutsBothImagesSideBySide) {
  TBitmap glyph = Glyph(16, 16);
  glyph.SetPixel(3, 4, clBlack);
  AddDisabledGlyph(&glyph);
  ASSERT_EQ(glyph.Width(), 32);
  ASSERT_EQ(glyph.Height(), 16);
  EXPECT_EQ(glyph.Pixel(3, 4), clBlack);  // the normal image
  EXPECT_EQ(glyph.Pixel(0, 0), kFuchsia);
  EXPECT_EQ(glyph.Pixel(16 + 3, 4), kShadow);  // the disabled one
  EXPECT_EQ(glyph.Pixel(16 + 4, 5), kHighlight);
  EXPECT_EQ(glyph.Pixel(16, 0), kFace);
  const std::string png = MakeTestDir("glyph-png") + "/glyph.png";
  glyph.SaveToPNG(png);
  EXPECT_EQ(ReadFileBytes(png).substr(1, 3), "PNG");
}

// A window with two speed buttons and a bit button, made as a concrete window is.
class TButtonForm : public TKVForm {
 public:
  TButtonForm() : TKVForm(nullptr), one(new TSpeedButton(this)), two(new TSpeedButton(this)), bit(new TBitBtn(this)) {
    one->Glyph = Glyph(16, 16);
    two->Glyph = Glyph(16, 16);
    two->NumGlyphs = 2;
    bit->Glyph = Glyph(16, 16);
    DoCreate();
  }
  TSpeedButton* one;
  TSpeedButton* two;
  TBitBtn* bit;
};

TEST(DisabledGlyphTest, FormCreationDoublesTheGlyphsWithOneImage) {
  const ClientInstallation installation("glyph-form");
  const TButtonForm form;
  EXPECT_EQ(form.one->Glyph.Width(), 32);
  EXPECT_EQ(form.one->NumGlyphs, 2);
  EXPECT_EQ(form.bit->Glyph.Width(), 32);
  EXPECT_EQ(form.bit->NumGlyphs, 2);
  // A glyph that already holds two images is left as it is.
  EXPECT_EQ(form.two->Glyph.Width(), 16);
  EXPECT_EQ(form.two->NumGlyphs, 2);
}

}  // namespace
