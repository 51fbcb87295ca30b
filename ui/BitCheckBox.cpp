/*
 * Keeps the state, caption, alignment and glyphs of a check box and draws them into a bitmap on
 * request. Mouse, keyboard and published properties all end in the same setters, which store a
 * value and count a repaint through Invalidate; nothing is drawn until Paint is called. Glyphs and
 * their image counts are held per state in arrays indexed by the state's number, so a state
 * outside 0 to 2 must not get in. Paint reads these fields and changes none.
 */
#include "ui/BitCheckBox.h"

#include <algorithm>
#include <cctype>

#include "common/MessageBox.h"
#include "ui/GlyphStore.h"

namespace mcost::inline ui {

namespace {

constexpr int kGlyphWidth = 19;
constexpr int kGlyphHeight = 14;

}  // namespace

// Olive is both the background and the transparent colour, so whatever stays unpainted lets the
// box's own colour through. The square is 13 x 13 (3 to 16 across, 1 to 14 down), which leaves 3
// columns free on either side of the 19.
TBitmap BuiltInCheckGlyph(TCheckBoxState state) {
  TBitmap glyph(kGlyphWidth, kGlyphHeight, clOlive);
  glyph.SetTransparentColor(clOlive);
  const TRect box{3, 1, 16, 14};
  FillRect(glyph, box, state == TCheckBoxState::cbGrayed ? clBtnFace : clWindow);
  Frame3D(glyph, box, false);
  FrameRect(glyph, {box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1}, 0x404040);
  if (state != TCheckBoxState::cbUnchecked) {
    const TColor ink = state == TCheckBoxState::cbGrayed ? ColorToRGB(clBtnShadow) : clBlack;
    // A tick: down from (6, 6) to (8, 8), then up to (13, 3).
    for (int i = 0; i < 3; ++i) {
      // The strokes are three pixels tall. The first covers columns 6 to 8 with tops at 6 to 8,
      // the second columns 9 to 12 with tops rising from 7 to 4.
      for (int t = 0; t < 3; ++t) glyph.SetPixel(6 + i, 6 + i + t, ink);
    }
    for (int i = 1; i <= 4; ++i) {
      for (int t = 0; t < 3; ++t) glyph.SetPixel(8 + i, 8 - i + t, ink);
    }
  }
  return glyph;
}

// The table is built on the first call, on top of the one of TWinControl. State and Checked are
// two views of the same field: a grayed box reads as Checked False, and writing False to it makes
// it unchecked. The writers shown here use the setters, so a change also counts a repaint.
const TPropertyTable& TBitCheckBox::ClassProperties() {
  static const TPropertyTable table(
      &TWinControl::ClassProperties(),
      {{"Caption",
        "TCaption",
        TTypeKind::tkString,
        [](const TPersistent& o) { return Variant(static_cast<const TBitCheckBox&>(o).Caption()); },
        [](TPersistent& o, const Variant& v) { static_cast<TBitCheckBox&>(o).SetCaption(v.AsString()); },
        nullptr,
        {}},
       {"State",
        "TCheckBoxState",
        TTypeKind::tkEnumeration,
        [](const TPersistent& o) { return Variant(static_cast<int>(static_cast<const TBitCheckBox&>(o).State())); },
        [](TPersistent& o, const Variant& v) {
          const int state = v.AsInteger();
          // The number becomes an index into the glyph arrays, so anything outside 0 to 2 is
          // refused before the cast.
          if (state < 0 || state > 2) {
            throw std::invalid_argument("State of a check box cannot be " + std::to_string(state) +
                                        " (0 unchecked, 1 checked, 2 grayed)");
          }
          static_cast<TBitCheckBox&>(o).SetState(static_cast<TCheckBoxState>(state));
        },
        nullptr,
        {"cbUnchecked", "cbChecked", "cbGrayed"}},
       {"Checked",
        "Boolean",
        TTypeKind::tkEnumeration,
        [](const TPersistent& o) { return Variant(static_cast<int>(static_cast<const TBitCheckBox&>(o).Checked())); },
        [](TPersistent& o, const Variant& v) { static_cast<TBitCheckBox&>(o).SetChecked(v.AsInteger() != 0); },
        nullptr,
        {"False", "True"}},
       {"Alignment",
        "TLeftRight",
        TTypeKind::tkEnumeration,
        [](const TPersistent& o) { return Variant(static_cast<int>(static_cast<const TBitCheckBox&>(o).Alignment())); },
        [](TPersistent& o, const Variant& v) {
          // Zero is left-justified and any other number right-justified; no value is refused.
          static_cast<TBitCheckBox&>(o).SetAlignment(v.AsInteger() == 0 ? TLeftRight::taLeftJustify
                                                                        : TLeftRight::taRightJustify);
        },
        nullptr,
        {"taLeftJustify", "taRightJustify"}},
       BoolProp<TBitCheckBox>("AllowGrayed", &TBitCheckBox::AllowGrayed),
       IntProp<TBitCheckBox>("Color", "TColor", &TBitCheckBox::Color),
       BoolProp<TBitCheckBox>("Ctl3D", &TBitCheckBox::Ctl3D),
       BoolProp<TBitCheckBox>("ParentCtl3D", &TBitCheckBox::ParentCtl3D),
       ObjProp<TBitCheckBox>("Font", "TFont", &TBitCheckBox::Font)});
  return table;
}

TBitCheckBox::TBitCheckBox(TComponent* owner) : TWinControl(owner) {
  Width = 97;
  Height = 17;
  TabStop = true;
  for (TCheckBoxState state : {TCheckBoxState::cbUnchecked, TCheckBoxState::cbChecked, TCheckBoxState::cbGrayed}) {
    // Assigned directly instead of through SetGlyph, so no repaint is counted, and the image
    // counts keep their initial 1.
    glyphs_[Index(state)] = BuiltInCheckGlyph(state);
  }
}

void TBitCheckBox::SetState(TCheckBoxState state) {
  // Setting the value it already has counts no repaint; the alignment and caption setters follow
  // the same rule.
  if (state == state_) return;
  state_ = state;
  Invalidate();
}

void TBitCheckBox::SetAlignment(TLeftRight alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  Invalidate();
}

void TBitCheckBox::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Invalidate();
}

void TBitCheckBox::SetGlyph(TCheckBoxState state, const TBitmap* glyph) {
  TBitmap& own = glyphs_[Index(state)];
  own = glyph != nullptr ? *glyph : BuiltInCheckGlyph(state);
  // Square images are tried first: 28 x 14 gives 2. A 38 x 14 glyph fails that test (38 % 14 is
  // 10) and is counted by the built-in width below. A 30 x 14 glyph fits neither and keeps the
  // count the state had. The height test also prevents a division by zero for an empty glyph.
  if (own.Height() != 0 && own.Width() % own.Height() == 0) {
    SetNumGlyphs(state, own.Width() / own.Height());
  } else if (own.Height() != 0 && own.Width() % kGlyphWidth == 0) {
    // A strip of images of the built-in size (19 x 14): 38 x 14 holds two.
    SetNumGlyphs(state, own.Width() / kGlyphWidth);
  }
  Invalidate();
}

bool TBitCheckBox::LoadGlyphFile(TCheckBoxState state, const std::string& fileName) {
  try {
    // The file is read into a local bitmap first, so a failure leaves before the current glyph is
    // touched. Exceptions other than EGlyphError go on to the caller.
    const TBitmap glyph = LoadBitmapFile(fileName);
    SetGlyph(state, &glyph);
    return true;
  } catch (const EGlyphError& e) {
    ShowMessageBox(std::string(kBmpReadError) + ": " + e.what() + " (the check box " + Name() + " keeps its glyph)");
    return false;
  }
}

void TBitCheckBox::SetNumGlyphs(TCheckBoxState state, int count) {
  // Paint divides the glyph width by this count, so it must not fall to 0.
  numGlyphs_[Index(state)] = std::clamp(count, 1, 2);
  Invalidate();
}

void TBitCheckBox::Toggle() {
  switch (state_) {
    case TCheckBoxState::cbUnchecked:
      SetState(AllowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
      break;
    case TCheckBoxState::cbChecked: SetState(TCheckBoxState::cbUnchecked); break;
    case TCheckBoxState::cbGrayed: SetState(TCheckBoxState::cbChecked); break;
  }
}

void TBitCheckBox::Click() {
  // The state changes before the inherited click, so a handler of the click already sees the new
  // state. Whether the box can take the focus is asked last, after the handlers have run.
  Toggle();
  TWinControl::Click();
  if (CanFocus()) SetFocus();
}

void TBitCheckBox::KeyPress(char& key) {
  TWinControl::KeyPress(key);
  if (key == ' ') Click();
}

bool TBitCheckBox::DialogChar(char key) {
  const char accelerator = AcceleratorOf(caption_);
  // The key is raised to upper case before the comparison, so either case of a letter works. The
  // cast is needed because toupper is undefined for most negative char values.
  if (accelerator == 0 || std::toupper(static_cast<unsigned char>(key)) != accelerator || !CanFocus()) return false;
  SetFocus();
  // Asking for the focus may not bring it, so the box toggles only if it really has it. The key
  // counts as handled either way.
  if (Focused()) Toggle();
  return true;
}

// Entering and leaving count a repaint because Paint draws the focus rectangle only while the box
// is focused.
void TBitCheckBox::DoEnter() {
  Invalidate();
  TWinControl::DoEnter();
}

void TBitCheckBox::DoExit() {
  Invalidate();
  TWinControl::DoExit();
}

TBitmap TBitCheckBox::Paint() const {
  TBitmap canvas(std::max(Width, 0), std::max(Height, 0), ColorToRGB(Color));
  const TRect client{0, 0, Width, Height};
  const TBitmap& glyph = glyphs_[Index(state_)];
  const int count = numGlyphs_[Index(state_)];
  const int glyphWidth = glyph.Width() / count;

  const int textHeight = TextHeight(Font);
  TRect text;
  // With the built-in glyph, right-justified text starts at 19 + 4 = 23, leaving a gap after the
  // image.
  text.Left = alignment_ == TLeftRight::taLeftJustify ? 1 : glyphWidth + 4;
  // The '&' that marks the accelerator is measured as part of the caption but takes no room when
  // drawn, so the width of one is taken off.
  text.Right =
      text.Left + TextWidth(Font, caption_) - (caption_.find('&') != std::string::npos ? TextWidth(Font, "&") : 0);
  text.Top = (Height - textHeight) / 2 - 2;
  text.Bottom = text.Top + textHeight + 3;
  text.Left = std::max(text.Left, 0);
  text.Top = std::max(text.Top, 0);
  text.Right = std::min(text.Right, Width);
  text.Bottom = std::min(text.Bottom, Height);
  const int textY = text.Top + (text.Height() - textHeight) / 2;
  if (Enabled) {
    DrawText(canvas, text.Left, textY, caption_, Font, Font.Color, text, true);
  } else {
    if (Ctl3D) {
      // The highlight copy goes one pixel down and right and is drawn first, so the shadow text
      // lies over it and looks embossed.
      const TRect shifted{text.Left + 1, text.Top + 1, text.Right + 1, text.Bottom + 1};
      DrawText(canvas, text.Left + 1, textY + 1, caption_, Font, clBtnHighlight, shifted, true);
    }
    DrawText(canvas, text.Left, textY, caption_, Font, clBtnShadow, text, true);
  }
  if (Focused()) {
    const TRect focus{std::max(text.Left - 1, 0), std::max(text.Top - 1, 0), text.Right + 1,
                      std::min(text.Bottom + 1, Height)};
    DrawFocusRect(canvas, focus);
  }
  const int x = alignment_ == TLeftRight::taLeftJustify ? client.Width() - glyphWidth : 0;
  const int y = (client.Height() - glyph.Height()) / 2;
  // The second image starts one image width in. With a single image, a disabled box shows the same
  // picture as an enabled one.
  const int source = !Enabled && count == 2 ? glyphWidth : 0;
  DrawTransparent(canvas, x, y, glyph, {source, 0, source + glyphWidth, glyph.Height()});
  return canvas;
}

}  // namespace mcost::inline ui
