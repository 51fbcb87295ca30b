/*
 * Supplies button pictures by number, either from a PNG file in a configurable folder or drawn in
 * code. LoadBmp checks the number, then looks in the folder, and falls back to BuiltInGlyph, which
 * picks one of the Draw helpers. The folder is one process-wide string, so SetGlyphFolder affects
 * each later LoadBmp call but not bitmaps already filled.
 */
#include "ui/GlyphStore.h"

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include "ui/Canvas.h"

namespace mcost::inline ui {

namespace {

constexpr int kMaxGlyph = 64;
constexpr int kGlyphSize = 16;

// Handed out by reference, so that SetGlyphFolder replaces the very string LoadBmp reads.
std::string& GlyphFolder() {
  static std::string folder;
  return folder;
}

// The ellipsis of a picking button.
void DrawEllipsis(TBitmap& glyph) {
  for (int dot = 0; dot < 3; ++dot) FillRect(glyph, {3 + dot * 4, 10, 5 + dot * 4, 12}, clBlack);
}

// The cross of a delete-one button.
void DrawCross(TBitmap& glyph) {
  for (int i = 3; i < 13; ++i) {
    glyph.SetPixel(i, i, 0x000080);
    glyph.SetPixel(i, 15 - i, 0x000080);
    // A second pixel to the right thickens the stroke; at i = 12 it falls back on the pixel just
    // drawn, which keeps the cross within columns 3 to 12.
    glyph.SetPixel(i + 1 < 13 ? i + 1 : i, i, 0x000080);
    glyph.SetPixel(i + 1 < 13 ? i + 1 : i, 15 - i, 0x000080);
  }
}

// A waste bin, normal on the left, disabled (grey) on the right.
void DrawBin(TBitmap& glyph) {
  for (int image = 0; image < 2; ++image) {
    const int x = image * kGlyphSize;
    const TColor ink = image == 0 ? clBlack : ColorToRGB(clBtnShadow);
    FillRect(glyph, {x + 3, 3, x + 13, 4}, ink);
    FrameRect(glyph, {x + 4, 4, x + 12, 14}, ink);
    for (int bar = x + 6; bar < x + 11; bar += 2) FillRect(glyph, {bar, 6, bar + 1, 12}, ink);
  }
}

// Any other number: a frame with the number's bits as dots.
void DrawNumbered(TBitmap& glyph, int index) {
  FrameRect(glyph, {1, 1, kGlyphSize - 1, kGlyphSize - 1}, 0x800000);
  for (int bit = 0; bit < 6; ++bit) {
    // Index 5 has bits 0 and 2 set, so its dots start at x = 3 and x = 7.
    if ((index >> bit) & 1) FillRect(glyph, {3 + bit * 2, 7, 4 + bit * 2, 9}, 0x800000);
  }
}

TBitmap BuiltInGlyph(int index) {
  // Glyph 4 needs the double width because DrawBin puts its second image at x = 16. The background
  // and the transparent colour must be the same, or the background would show.
  TBitmap glyph(index == 4 ? 2 * kGlyphSize : kGlyphSize, kGlyphSize, clOlive);
  glyph.SetTransparentColor(clOlive);
  switch (index) {
    case 4: DrawBin(glyph); break;
    case 8: DrawEllipsis(glyph); break;
    case 47: DrawCross(glyph); break;
    default: DrawNumbered(glyph, index); break;
  }
  return glyph;
}

}  // namespace

int GetMaxBmpID() { return kMaxGlyph; }

// The previous folder is returned so that a caller can put it back afterwards.
std::string SetGlyphFolder(std::string folder) { return std::exchange(GlyphFolder(), std::move(folder)); }

bool LoadBmp(TBitmap& bitmap, int index) {
  if (index < 1 || index > kMaxGlyph) return false;
  if (!GlyphFolder().empty()) {
    const std::string file = GlyphFolder() + "/" + std::to_string(index) + ".png";
    std::error_code error;
    // With the error_code form, a path that cannot be examined does not throw but counts as
    // absent, and the built-in glyph is used.
    if (std::filesystem::exists(file, error)) {
      // A file that exists but cannot be read throws here before the assignment, so bitmap keeps
      // its old content and no built-in glyph takes its place.
      bitmap = LoadBitmapFile(file);
      return true;
    }
  }
  bitmap = BuiltInGlyph(index);
  return true;
}

TBitmap LoadBitmapFile(const std::string& fileName) {
  {
    // cairo tells a missing or foreign file apart from a broken PNG poorly.
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw EGlyphError("The picture file " + fileName + " cannot be opened");
    char signature[8] = {};
    in.read(signature, sizeof signature);
    // A file shorter than 8 bytes fails on gcount. The explicit length 8 makes the comparison
    // cover the whole signature.
    if (in.gcount() != 8 || std::string_view(signature, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) {
      throw EGlyphError("The picture file " + fileName + " is not a PNG picture");
    }
  }
  const std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
      cairo_image_surface_create_from_png(fileName.c_str()), cairo_surface_destroy);
  // On failure cairo returns a surface in an error state rather than null, so the status has to be
  // checked before the size or data is used.
  const cairo_status_t status = cairo_surface_status(surface.get());
  if (status != CAIRO_STATUS_SUCCESS) {
    throw EGlyphError("The picture file " + fileName + " cannot be read: " + cairo_status_to_string(status));
  }
  cairo_surface_flush(surface.get());
  const int width = cairo_image_surface_get_width(surface.get());
  const int height = cairo_image_surface_get_height(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  TBitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    // Rows lie stride bytes apart, which may be more than width * 4, so each row's address is
    // computed from the stride.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t argb = row[x];  // 0xAARRGGBB, alpha pre-multiplied
      const auto r = static_cast<int>((argb >> 16) & 0xFF), g = static_cast<int>((argb >> 8) & 0xFF),
                 b = static_cast<int>(argb & 0xFF);
      // TColor holds red in the lowest byte, the reverse of cairo's order: 0xFF102030 becomes
      // 0x302010. The alpha byte is dropped.
      bitmap.SetPixel(x, y, static_cast<TColor>(r | (g << 8) | (b << 16)));
    }
  }
  return bitmap;
}

}  // namespace mcost::inline ui
