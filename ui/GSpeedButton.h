#pragma once
// The glyph buttons of the library's forms.
//  - TGSpeedButton: a speed button whose glyph comes by number from the glyph
//    store (GlyphStore.h). GlyphIndex N loads glyph N and clears the
//    caption; a number outside the store (0, or above GetMaxBmpID) leaves no
//    glyph and shows the number as the caption. HintIndex is stored only.
//  - TF2Button: a small flat square button at the right of an edit
//    (F2Control): it takes the edit's height and top, and stands Gap pixels
//    right of it (AutoAlign). A click focuses the edit and sends
//    WM_OPENWIN (0, the edit) to the edit's owner. The button forgets an
//    edit that is freed.
// Both take the controls' click, double-click and mouse events (Control.h),
// none of them while disabled.
//
// Failures, each through the non-blocking message box, the call answering
// false: a glyph that cannot be loaded (the text "读取 BMP 发生错误" and what
// failed; the button is left as far as it got, without a glyph), and a
// second F2 button for the same edit ("不能同时有两个 F2Button 指到同一个
// Edit."; the button keeps its edit).
#include <cstdint>
#include <string>

#include "ui/Bitmap.h"
#include "ui/GlyphStore.h"
#include "ui/StdControls.h"
#include "ui/WinControl.h"

namespace mcost::inline ui {

inline constexpr const char* kTwoF2ButtonsError = "不能同时有两个 F2Button 指到同一个 Edit.";

class TGSpeedButton : public TSpeedButton {
 public:
  // A speed button of 23 x 22 without a glyph.
  explicit TGSpeedButton(TComponent* owner) : TSpeedButton(owner) {
    Width = 23;
    Height = 22;
  }

  MCOST_PUBLISHED_PROPERTIES;

  int GlyphIndex() const { return glyphIndex_; }
  // False when the glyph could not be loaded (reported).
  bool SetGlyphIndex(int index);

  // OnClick, when the button is enabled.
  void Click() override;
  // What the button shows, Width x Height: the face (raised unless Flat),
  // the glyph centred (its second image while disabled when it has two),
  // or the caption when there is no glyph.
  TBitmap Paint() const;

  int HintIndex = 0;
  bool Flat = false;

 private:
  int glyphIndex_ = 0;
};

class TF2Button : public TGSpeedButton {
 public:
  explicit TF2Button(TComponent* owner);
  ~TF2Button() override;

  MCOST_PUBLISHED_PROPERTIES;

  TWinControl* F2Control() const { return f2Control_; }
  // Refused (false, reported) when another F2 button of the same owner
  // already points to the edit.
  bool SetF2Control(TWinControl* edit);
  bool AutoAlign() const { return autoAlign_; }
  void SetAutoAlign(bool autoAlign);
  int Gap() const { return gap_; }
  void SetGap(int gap);

  void Click() override;
  // Square, the edit's height, Gap right of it (with AutoAlign and an edit).
  void Place();

 protected:
  void Notification(TControl* freed) override;

 private:
  TWinControl* f2Control_ = nullptr;
  bool autoAlign_ = true;
  std::uint8_t gap_ = 2;
};

}  // namespace mcost::inline ui
