/*
 * Implements the buttons that take their picture from the numbered glyph store, and the variant
 * that attaches itself to an edit. A glyph number is turned into a bitmap and an image count when
 * it is set; painting then only picks one of the images or falls back to the caption. The attached
 * button registers with its edit for free notification, so its plain pointer is cleared when the
 * edit goes. A change of edit, gap or alignment ends in the same placement step.
 */
#include "ui/GSpeedButton.h"

#include <stdexcept>

#include "common/MessageBox.h"
#include "ui/BitCheckBox.h"
#include "ui/Canvas.h"
#include "ui/GlyphStore.h"

namespace mcost::inline ui {

const TPropertyTable& TGSpeedButton::ClassProperties() {
  // GlyphIndex goes through its getter and setter instead of a plain field, so that writing the
  // property also loads the glyph.
  static const TPropertyTable table(
      &TGlyphButton::ClassProperties(),
      {{"GlyphIndex",
        "Integer",
        TTypeKind::tkInteger,
        [](const TPersistent& o) { return Variant(static_cast<const TGSpeedButton&>(o).GlyphIndex()); },
        [](TPersistent& o, const Variant& v) { static_cast<TGSpeedButton&>(o).SetGlyphIndex(v.AsInteger()); },
        nullptr,
        {}},
       IntProp<TGSpeedButton>("HintIndex", "Integer", &TGSpeedButton::HintIndex),
       BoolProp<TGSpeedButton>("Flat", &TGSpeedButton::Flat)});
  return table;
}

bool TGSpeedButton::SetGlyphIndex(int index) {
  if (index == glyphIndex_) return true;
  glyphIndex_ = index;
  // The number is the caption until a load succeeds, so an empty or failed glyph leaves it visible
  // on the button.
  Caption = std::to_string(index);
  try {
    if (index == 0 || index > GetMaxBmpID()) {
      Glyph = TBitmap();
      return true;
    }
    TBitmap glyph;
    if (!LoadBmp(glyph, index)) throw EGlyphError("the glyph store has no glyph " + std::to_string(index));
    if (glyph.Height() == 0) throw EGlyphError("glyph " + std::to_string(index) + " has no height");
    // Images lie side by side and are as wide as the glyph is high: 32 x 16 gives 2, 80 x 16 gives
    // 5 and is refused, 10 x 16 gives 0 and is refused. The height was checked above because it is
    // the divisor.
    const int images = glyph.Width() / glyph.Height();
    if (images < 1 || images > 4) {
      throw EGlyphError("glyph " + std::to_string(index) + " is " + std::to_string(glyph.Width()) + " x " +
                        std::to_string(glyph.Height()) + " pixels, not 1 to 4 square images");
    }
    Glyph = glyph;
    Caption.clear();
    NumGlyphs = images;
    return true;
  } catch (const std::exception& e) {
    // Drops the former glyph too, so the button does not show a picture that belongs to another
    // number.
    Glyph = TBitmap();
    ShowMessageBox(std::string(kBmpReadError) + ": " + e.what() + " (button " + Name() + ", glyph " +
                   std::to_string(index) + ")");
    return false;
  }
}

void TGSpeedButton::Click() {
  if (Enabled) TGlyphButton::Click();
}

TBitmap TGSpeedButton::Paint() const {
  TBitmap canvas(std::max(Width, 0), std::max(Height, 0), ColorToRGB(clBtnFace));
  if (!Flat) Frame3D(canvas, {0, 0, Width, Height}, true);
  if (!Glyph.Empty()) {
    const int images = std::max(NumGlyphs, 1);
    const int width = Glyph.Width() / images;
    // For a 32 x 16 glyph of two images, width is 16: an enabled button draws from x 0, a disabled
    // one from x 16. With a single image both states draw the same.
    const int source = !Enabled && images >= 2 ? width : 0;
    DrawTransparent(canvas, (Width - width) / 2, (Height - Glyph.Height()) / 2, Glyph,
                    {source, 0, source + width, Glyph.Height()});
  } else if (!Caption.empty()) {
    const int x = (Width - TextWidth(Font, Caption)) / 2, y = (Height - TextHeight(Font)) / 2;
    DrawText(canvas, x, y, Caption, Font, Enabled ? Font.Color : clBtnShadow, {0, 0, Width, Height}, true);
  }
  return canvas;
}

const TPropertyTable& TF2Button::ClassProperties() {
  static const TPropertyTable table(
      &TGSpeedButton::ClassProperties(),
      {{"AutoAlign",
        "Boolean",
        TTypeKind::tkEnumeration,
        [](const TPersistent& o) { return Variant(static_cast<int>(static_cast<const TF2Button&>(o).AutoAlign())); },
        [](TPersistent& o, const Variant& v) { static_cast<TF2Button&>(o).SetAutoAlign(v.AsInteger() != 0); },
        nullptr,
        {"False", "True"}},
       {"Gap",
        "Byte",
        TTypeKind::tkInteger,
        [](const TPersistent& o) { return Variant(static_cast<const TF2Button&>(o).Gap()); },
        [](TPersistent& o, const Variant& v) { static_cast<TF2Button&>(o).SetGap(v.AsInteger()); },
        nullptr,
        {}}});
  return table;
}

TF2Button::TF2Button(TComponent* owner) : TGSpeedButton(owner) {
  // A glyph that cannot be loaded is reported by message box and does not stop the construction.
  SetGlyphIndex(8);
  Flat = true;
}

TF2Button::~TF2Button() {
  if (f2Control_ != nullptr) f2Control_->RemoveFreeNotification(this);
}

bool TF2Button::SetF2Control(TWinControl* edit) {
  if (edit == f2Control_) return true;
  if (edit != nullptr && Owner() != nullptr) {
    // Only buttons with the same owner are compared, and a refusal comes before any change, so the
    // present edit and its registration stay as they were.
    for (int i = 0; i < Owner()->ComponentCount(); ++i) {
      auto* other = dynamic_cast<TF2Button*>(Owner()->Components(i));
      if (other != nullptr && other != this && other->F2Control() == edit) {
        ShowMessageBox(std::string(kTwoF2ButtonsError) + " (" + (Name().empty() ? "a button" : Name()) +
                       " for the edit " + edit->Name() + ", which " + other->Name() + " already serves)");
        return false;
      }
    }
  }
  // The old registration must go first; otherwise the former edit would still notify a button that
  // no longer serves it.
  if (f2Control_ != nullptr) f2Control_->RemoveFreeNotification(this);
  f2Control_ = edit;
  if (f2Control_ != nullptr) f2Control_->FreeNotification(this);
  Place();
  return true;
}

void TF2Button::SetAutoAlign(bool autoAlign) {
  if (autoAlign == autoAlign_) return;
  autoAlign_ = autoAlign;
  Place();
}

void TF2Button::SetGap(int gap) {
  // Checked before the narrowing to a byte, where 256 would silently become 0.
  if (gap < 0 || gap > 255) {
    throw std::invalid_argument("Gap of the button " + Name() + " cannot be " + std::to_string(gap) +
                                " (a byte, 0 to 255)");
  }
  if (gap == gap_) return;
  gap_ = static_cast<std::uint8_t>(gap);
  Place();
}

void TF2Button::Place() {
  if (f2Control_ == nullptr || !autoAlign_) return;
  // An edit at left 10, top 5, 100 wide and 21 high, with a gap of 2, puts a 21 x 21 button at
  // left 112, top 5. Nothing here watches the edit's bounds, so moving the edit later needs
  // another call.
  Height = f2Control_->Height;
  Width = Height;
  Top = f2Control_->Top;
  Left = f2Control_->Left + f2Control_->Width + gap_;
}

void TF2Button::Click() {
  TGSpeedButton::Click();
  if (f2Control_ == nullptr || !f2Control_->Enabled) return;
  if (f2Control_->CanFocus()) f2Control_->SetFocus();
  // The pointer is tested again in case taking the focus ran code that freed the edit, which
  // Notification turns into null.
  if (f2Control_ != nullptr && f2Control_->Focused()) SendToOwner(*f2Control_, WM_OPENWIN, 0, f2Control_);
}

void TF2Button::Notification(TControl* freed) {
  // Compares addresses only, since the edit is being destroyed. Its destructor has already removed
  // the link, so there is nothing to unregister.
  if (freed == f2Control_) f2Control_ = nullptr;
}

}  // namespace mcost::inline ui
