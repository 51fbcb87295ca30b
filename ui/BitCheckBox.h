#pragma once
// TBitCheckBox: a check box drawn from three bitmaps, one per state
// (unchecked, checked, grayed). Each glyph holds one image, or two side by
// side (NumGlyphs 2: the second is shown while the box is disabled).
//  - Clicking toggles: unchecked -> checked -> unchecked, or with
//    AllowGrayed unchecked -> grayed -> checked -> unchecked; then OnClick,
//    then the box takes the focus when it can. A space key acts as a click
//    (after OnKeyPress, which may change or clear the key); the accelerator
//    of the caption focuses the box and toggles it without OnClick.
//  - The box takes no double-clicks: the second click of a double-click is
//    a click of its own (it toggles again and fires OnClick, not
//    OnDblClick). The mouse, drag, dock, key, enter and exit events are the
//    controls' own (Control.h, WinControl.h).
//  - Paint draws the box into a bitmap of its size: Color, the caption
//    (grey, embossed when Ctl3D, while disabled), the focus rectangle, and
//    the glyph of the state at the left (Alignment right-justified: caption
//    right of the box) or at the right.
//
// Failures: a glyph file that cannot be read is reported through the
// non-blocking message box with its file name ("读取 BMP 发生错误"), and the
// box keeps the glyph it had.
#include <functional>
#include <string>

#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "ui/GlyphStore.h"
#include "ui/WinControl.h"

namespace mcost::inline ui {

enum class TLeftRight { taLeftJustify, taRightJustify };
enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// The built-in glyph of a state: 19 x 14 pixels, one image.
TBitmap BuiltInCheckGlyph(TCheckBoxState state);

class TBitCheckBox : public TWinControl {
 public:
  explicit TBitCheckBox(TComponent* owner);

  MCOST_PUBLISHED_PROPERTIES;

  TCheckBoxState State() const { return state_; }
  void SetState(TCheckBoxState state);
  bool Checked() const { return state_ == TCheckBoxState::cbChecked; }
  void SetChecked(bool checked) { SetState(checked ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked); }
  TLeftRight Alignment() const { return alignment_; }
  void SetAlignment(TLeftRight alignment);

  // The glyph of a state. Null puts the built-in glyph back. A glyph whose
  // width is a whole multiple of its (non-zero) height sets the NumGlyphs of
  // that state to width / height, and one whose width is a whole multiple of
  // the built-in image width 19 to width / 19 (38 x 14: two images); within
  // 1..2 as SetNumGlyphs keeps it. Any other glyph keeps the count.
  const TBitmap& Glyph(TCheckBoxState state) const { return glyphs_[Index(state)]; }
  void SetGlyph(TCheckBoxState state, const TBitmap* glyph);
  // Reads the glyph of a state from a PNG file; false (reported, glyph
  // kept) when the file cannot be read.
  bool LoadGlyphFile(TCheckBoxState state, const std::string& fileName);
  int NumGlyphs(TCheckBoxState state) const { return numGlyphs_[Index(state)]; }
  // Below 1 is 1, above 2 is 2.
  void SetNumGlyphs(TCheckBoxState state, int count);

  void Toggle();
  void Click() override;
  void DblClick() override { Click(); }
  // OnKeyPress, then a space acts as a click.
  void KeyPress(char& key) override;
  // The accelerator key of the caption: answers whether it was handled.
  bool DialogChar(char key);

  // What the box shows, Width x Height.
  TBitmap Paint() const;
  // Repaints so far (every state, alignment, glyph, caption or focus change).
  int PaintRequests() const { return paintRequests_; }
  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return caption_; }

  bool AllowGrayed = false;
  TColor Color = clBtnFace;
  bool Ctl3D = true;
  bool ParentCtl3D = true;
  TFont Font;

  TFont* PublishedFont() override { return &Font; }

 protected:
  void DoEnter() override;
  void DoExit() override;
  void EnabledChanged() override { Invalidate(); }
  void Invalidate() { ++paintRequests_; }

 private:
  static int Index(TCheckBoxState state) { return static_cast<int>(state); }

  TCheckBoxState state_ = TCheckBoxState::cbUnchecked;
  TLeftRight alignment_ = TLeftRight::taRightJustify;
  std::string caption_;
  TBitmap glyphs_[3];
  int numGlyphs_[3] = {1, 1, 1};
  int paintRequests_ = 0;
};

}  // namespace mcost::inline ui
