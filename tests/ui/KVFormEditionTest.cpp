// The creation of a window in each edition of the batch: edition 9 doubles
// the glyph of every image button with one image, edition 7 does not; every
// other creation step (input-method names, the English fonts) is the same.
#include <gtest/gtest.h>

#include <string>

#include "common/BatchEdition.h"
#include "tests/ui/ClientInstallation.h"
#include "ui/Bitmap.h"
#include "ui/KVForm.h"
#include "ui/StatusForm.h"
#include "ui/StdControls.h"

using namespace mcost;

namespace {

constexpr TColor kFuchsia = 0xFF00FF;

// Made as a concrete window is: controls first, then the creation event.
class TEditionButtonForm : public TKVForm {
 public:
  explicit TEditionButtonForm(BatchEdition edition)
      : TKVForm(nullptr, edition), speed(new TSpeedButton(this)), bit(new TBitBtn(this)), memo(new TMemo(this)) {
    for (TGlyphButton* button : {static_cast<TGlyphButton*>(speed), static_cast<TGlyphButton*>(bit)}) {
      button->Glyph = TBitmap(16, 16, kFuchsia);
      button->Glyph.SetPixel(3, 3, clBlack);
    }
    memo->ImeName = "Chinese (Simplified) - US Keyboard";
    memo->Font = TFont{"宋体", -13};
    DoCreate();
  }
  TSpeedButton* speed;
  TBitBtn* bit;
  TMemo* memo;
};

TEST(KVFormEditionTest, OnlyEdition9DoublesTheGlyphs) {
  const ClientInstallation installation("edition-glyphs", "437");
  const struct {
    BatchEdition edition;
    int numGlyphs, width;
  } cases[] = {{BatchEdition::Edition9, 2, 32}, {BatchEdition::Edition7, 1, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edition == BatchEdition::Edition7 ? "edition 7" : "edition 9");
    const TEditionButtonForm form(c.edition);
    EXPECT_EQ(form.FormEdition(), c.edition);
    for (const TGlyphButton* button : {static_cast<TGlyphButton*>(form.speed), static_cast<TGlyphButton*>(form.bit)}) {
      EXPECT_EQ(button->NumGlyphs, c.numGlyphs);
      EXPECT_EQ(button->Glyph.Width(), c.width);
      EXPECT_EQ(button->Glyph.Pixel(3, 3), clBlack) << "the normal image stays first";
    }
    // The rest of the creation is the same in both editions.
    EXPECT_EQ(form.memo->ImeName, "");
    EXPECT_EQ(form.memo->Font.Name, "Tahoma");
    EXPECT_TRUE(form.TranslateOnShow());
    EXPECT_FALSE(form.TextsConverted());
  }
}

TEST(KVFormEditionTest, TheProgressWindowTakesTheEditionItIsGiven) {
  const ClientInstallation installation("edition-status");
  EXPECT_EQ(TfrmStatus(nullptr).FormEdition(), BatchEdition::Edition9);
  EXPECT_EQ(TfrmStatus(nullptr, BatchEdition::Edition7).FormEdition(), BatchEdition::Edition7);
}

}  // namespace
