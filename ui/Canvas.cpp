/*
 * Paints rectangles, frames, glyphs and cell-outline text into a TBitmap one pixel at a time.
 * System colours go through ColorToRGB once per call, while glyph pixels are copied as they are.
 * FillRect and DrawTransparent cut their loops to the picture beforehand; the frames and DrawText
 * walk their full geometry and leave each pixel's bounds to Plot. TextHeight is the base of all
 * text measures: CellWidth derives from it, and TextWidth and DrawText advance by the same cells,
 * so measured and drawn widths agree for text without accelerator marks.
 */
#include "ui/Canvas.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace mcost::inline ui {

namespace {

void Plot(TBitmap& bitmap, int x, int y, TColor color, const TRect& clip) {
  // The clip may reach past the picture, so both tests are needed: SetPixel raises
  // std::out_of_range for a pixel outside it.
  if (x < clip.Left || y < clip.Top || x >= clip.Right || y >= clip.Bottom) return;
  if (x < 0 || y < 0 || x >= bitmap.Width() || y >= bitmap.Height()) return;
  bitmap.SetPixel(x, y, color);
}

TRect Whole(const TBitmap& bitmap) { return {0, 0, bitmap.Width(), bitmap.Height()}; }

// The length in bytes of the UTF-8 character that starts with lead.
std::size_t CharLength(unsigned char lead) {
  // The top bits of the lead byte give the length: 0xE4 >> 4 is 0xE, so 3 bytes. A stray
  // continuation byte such as 0x80 counts as 1, so the loops that step by this length always move
  // forward.
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

// A Height of -12 gives TextHeight 14, so a one-byte character is 7 wide and a longer one 14. The
// minimum of 1 keeps the cell of a tiny font from having no width.
int CellWidth(const TFont& font, std::size_t bytes) {
  const int half = std::max(1, TextHeight(font) / 2);
  return bytes == 1 ? half : 2 * half;
}

}  // namespace

void FillRect(TBitmap& bitmap, const TRect& rect, TColor color) {
  const TColor rgb = ColorToRGB(color);
  // An inverted rectangle, or one wholly outside the picture, leaves left >= right or top >=
  // bottom, and nothing is drawn.
  const int left = std::max(rect.Left, 0), right = std::min(rect.Right, bitmap.Width());
  const int top = std::max(rect.Top, 0), bottom = std::min(rect.Bottom, bitmap.Height());
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) bitmap.SetPixel(x, y, rgb);
  }
}

void FrameRect(TBitmap& bitmap, const TRect& rect, TColor color) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  const TColor rgb = ColorToRGB(color);
  const TRect all = Whole(bitmap);
  for (int x = rect.Left; x < rect.Right; ++x) {
    Plot(bitmap, x, rect.Top, rgb, all);
    Plot(bitmap, x, rect.Bottom - 1, rgb, all);
  }
  for (int y = rect.Top; y < rect.Bottom; ++y) {
    Plot(bitmap, rect.Left, y, rgb, all);
    Plot(bitmap, rect.Right - 1, y, rgb, all);
  }
}

void Frame3D(TBitmap& bitmap, const TRect& rect, bool raised) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  const TColor light = ColorToRGB(raised ? clBtnHighlight : clBtnShadow);
  const TColor dark = ColorToRGB(raised ? clBtnShadow : clBtnHighlight);
  const TRect all = Whole(bitmap);
  // The order of the two loops settles the shared corners: the second one overwrites the first, so
  // the top-right corner ends dark and the bottom-left corner light.
  for (int x = rect.Left; x < rect.Right; ++x) {
    Plot(bitmap, x, rect.Top, light, all);
    Plot(bitmap, x, rect.Bottom - 1, dark, all);
  }
  for (int y = rect.Top; y < rect.Bottom; ++y) {
    Plot(bitmap, rect.Left, y, light, all);
    Plot(bitmap, rect.Right - 1, y, dark, all);
  }
}

void DrawFocusRect(TBitmap& bitmap, const TRect& rect) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  const TRect all = Whole(bitmap);
  // Each edge starts its dots at Left or Top, not where the previous edge ended. In a rectangle 4
  // wide from 0, the top edge has dots at 0 and 2 and the right edge starts at 3, so two dots
  // touch there.
  for (int x = rect.Left; x < rect.Right; x += 2) {
    Plot(bitmap, x, rect.Top, clBlack, all);
    Plot(bitmap, x, rect.Bottom - 1, clBlack, all);
  }
  for (int y = rect.Top; y < rect.Bottom; y += 2) {
    Plot(bitmap, rect.Left, y, clBlack, all);
    Plot(bitmap, rect.Right - 1, y, clBlack, all);
  }
}

void DrawTransparent(TBitmap& bitmap, int x, int y, const TBitmap& glyph, const TRect& source) {
  if (glyph.Empty()) return;
  const TColor transparent = glyph.TransparentColor();
  const TRect all = Whole(bitmap);
  const int right = std::min(source.Right, glyph.Width()), bottom = std::min(source.Bottom, glyph.Height());
  for (int sy = std::max(source.Top, 0); sy < bottom; ++sy) {
    for (int sx = std::max(source.Left, 0); sx < right; ++sx) {
      // Subtracting source.Left, not the clamped start, keeps the glyph in place when the source
      // begins outside it: with Left -2, glyph column 0 lands at x + 2.
      const TColor c = glyph.Pixel(sx, sy);
      if (c != transparent) Plot(bitmap, x + sx - source.Left, y + sy - source.Top, c, all);
    }
  }
}

// A negative Height gets two extra rows (-12 gives 14), a positive one is the cell height itself,
// and 0 gives 1.
int TextHeight(const TFont& font) { return font.Height < 0 ? -font.Height + 2 : std::max(font.Height, 1); }

// "&File" gives "File" and "A&&B" gives "A&B"; a lone "&" at the end is dropped.
std::string StripAccelerator(const std::string& caption) {
  std::string text;
  text.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      text += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
      text += '&';
      ++i;
    }
  }
  return text;
}

char AcceleratorOf(const std::string& caption) {
  // Stopping one byte early keeps caption[i + 1] inside the text, so a trailing "&" yields 0. A
  // "&&" pair is skipped whole: "A&&B&c" gives 'C'.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
  }
  return 0;
}

int TextWidth(const TFont& font, const std::string& text) {
  int width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = CharLength(static_cast<unsigned char>(text[i]));
    width += CellWidth(font, n);
    i += n;
  }
  return width;
}

void DrawText(TBitmap& bitmap, int x, int y, const std::string& text, const TFont& font, TColor color,
              const TRect& clip, bool showAccelerator) {
  const TColor rgb = ColorToRGB(color);
  const int height = TextHeight(font);
  bool underline = false;
  for (std::size_t i = 0; i < text.size();) {
    if (showAccelerator && text[i] == '&') {
      // A lone "&" at the end has no character to mark and draws nothing.
      if (i + 1 >= text.size()) break;
      ++i;
      if (text[i] != '&') underline = true;  // else "&&": one "&" is drawn
    }
    const std::size_t n = CharLength(static_cast<unsigned char>(text[i]));
    const int width = CellWidth(font, n);
    // With height 14 and width 7 the outline covers columns x + 1 to x + 5 and rows y + 1 to y +
    // 11. The underline takes row y + 13, the last of the cell, so it stays clear of the outline.
    for (int cx = x + 1; cx < x + width - 1; ++cx) {
      Plot(bitmap, cx, y + 1, rgb, clip);
      Plot(bitmap, cx, y + height - 3, rgb, clip);
      if (underline) Plot(bitmap, cx, y + height - 1, rgb, clip);
    }
    for (int cy = y + 1; cy < y + height - 2; ++cy) {
      Plot(bitmap, x + 1, cy, rgb, clip);
      Plot(bitmap, x + width - 2, cy, rgb, clip);
    }
    // The mark holds for one character only.
    underline = false;
    x += width;
    i += n;
  }
}

}  // namespace mcost::inline ui
