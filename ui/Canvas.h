#pragma once
// Painting on a TBitmap: rectangles, frames, focus rectangles, glyphs copied
// without their transparent colour, and text.
//
// Text is drawn by a headless text metric, the same on every machine, so that
// what a control paints can be compared pixel for pixel: a character cell is
// TextHeight high and half as wide for a one-byte character (twice that for
// any other character); each character is drawn as the outline of its cell,
// inset by one pixel, in the font's colour. "&" marks the accelerator of a
// caption (the next character is underlined); "&&" is a literal "&".
// Everything is clipped to the bitmap (and to the rectangle given).
#include <string>

#include "ui/Bitmap.h"
#include "ui/Font.h"

namespace mcost::inline ui {

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;  // exclusive
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};

void FillRect(TBitmap& bitmap, const TRect& rect, TColor color);
// One-pixel frame inside rect.
void FrameRect(TBitmap& bitmap, const TRect& rect, TColor color);
// A raised (highlight top-left, shadow bottom-right) or sunken frame.
void Frame3D(TBitmap& bitmap, const TRect& rect, bool raised);
// Every other pixel of the frame inside rect, black.
void DrawFocusRect(TBitmap& bitmap, const TRect& rect);
// The source rectangle of glyph at (x, y), its transparent colour left out.
void DrawTransparent(TBitmap& bitmap, int x, int y, const TBitmap& glyph, const TRect& source);

// The text metric (see above); TextWidth measures the text as it stands
// ("&" included).
int TextHeight(const TFont& font);
int TextWidth(const TFont& font, const std::string& text);
// The caption's text without its accelerator marks.
std::string StripAccelerator(const std::string& caption);
// The accelerator character of a caption (upper-cased for a letter), or 0.
char AcceleratorOf(const std::string& caption);
// Draws text from (x, y), clipped to clip; with showAccelerator the
// accelerator marks are read, else "&" is drawn as it stands.
void DrawText(TBitmap& bitmap, int x, int y, const std::string& text, const TFont& font, TColor color,
              const TRect& clip, bool showAccelerator);

}  // namespace mcost::inline ui
