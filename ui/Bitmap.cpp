/*
 * Owns a 24-bit Cairo image and offers pixel access, filling, copying, resizing and PNG output on
 * it, plus the embossed look of disabled glyphs. Make is the one place that creates a surface;
 * constructors, assignment and SetSize go through it and then fill or draw. A bitmap with a zero
 * side has no surface, and the drawing methods then do nothing. TColor keeps red in the low byte
 * while Cairo's pixel keeps blue there, so Pixel and SetPixel swap the two.
 */
#include "ui/Bitmap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace mcost::inline ui {

namespace {

constexpr TColor Rgb(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }
int Red(TColor c) { return c & 0xFF; }
int Green(TColor c) { return (c >> 8) & 0xFF; }
int Blue(TColor c) { return (c >> 16) & 0xFF; }

}  // namespace

TColor ColorToRGB(TColor color) {
  // A top byte of 0xFF marks a system colour, which is looked up below. Any other colour just
  // loses its top byte, so a colour already resolved passes through unchanged and resolving twice
  // does no harm.
  if ((static_cast<std::uint32_t>(color) & 0xFF000000u) != 0xFF000000u) return color & 0xFFFFFF;
  switch (color) {
    case clBtnFace: return Rgb(192, 192, 192);
    case clBtnShadow: return Rgb(128, 128, 128);
    case clBtnHighlight:
    case clWindow: return Rgb(255, 255, 255);
    case clWindowText:
    // System colours not listed here come out black, like the window text.
    default: return Rgb(0, 0, 0);
  }
}

const TPropertyTable& TBitmap::ClassProperties() {
  static const TPropertyTable table(
      &TPersistent::ClassProperties(),
      {{"Width",
        "Integer",
        TTypeKind::tkInteger,
        [](const TPersistent& o) { return Variant(static_cast<const TBitmap&>(o).Width()); },
        [](TPersistent& o, const Variant& v) {
          auto& b = static_cast<TBitmap&>(o);
          // Each side is set while the other is kept. Starting from 0 x 0, Width 20 is remembered
          // without a surface, and Height 10 then makes the 20 x 10 image.
          b.SetSize(v.AsInteger(), b.Height());
        },
        nullptr,
        {}},
       {"Height",
        "Integer",
        TTypeKind::tkInteger,
        [](const TPersistent& o) { return Variant(static_cast<const TBitmap&>(o).Height()); },
        [](TPersistent& o, const Variant& v) {
          auto& b = static_cast<TBitmap&>(o);
          b.SetSize(b.Width(), v.AsInteger());
        },
        nullptr,
        {}}});
  return table;
}

TBitmap::TBitmap(int width, int height, TColor fill) {
  Make(width, height);
  Fill(fill);
}

TBitmap::TBitmap(const TBitmap& other)
    : TPersistent(), fixedTransparent_(other.fixedTransparent_), transparent_(other.transparent_) {
  // The copy gets a surface of its own and the pixels are drawn across, so later changes to one
  // bitmap do not show in the other.
  Make(other.width_, other.height_);
  Draw(0, 0, other);
}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  // Without this test, Make would destroy the very pixels that are about to be copied.
  if (&other == this) return *this;
  Make(other.width_, other.height_);
  Draw(0, 0, other);
  fixedTransparent_ = other.fixedTransparent_;
  transparent_ = other.transparent_;
  return *this;
}

TBitmap::~TBitmap() {
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
}

void TBitmap::Make(int width, int height) {
  // Checked before anything is released, so a negative size leaves the bitmap as it was.
  if (width < 0 || height < 0) {
    throw EBitmapError("A bitmap cannot be " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
  }
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
  surface_ = nullptr;
  width_ = width;
  height_ = height;
  // The sides are kept even when one is zero: a 20 x 0 bitmap reports its width of 20 but has no
  // surface.
  if (width == 0 || height == 0) return;
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  // Cairo reports failure through a surface in an error state, not through a null pointer, so the
  // status has to be asked. The bitmap is left at 0 x 0 without a surface before the exception,
  // which keeps the destructor from releasing it twice.
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    const std::string why = cairo_status_to_string(cairo_surface_status(surface_));
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    width_ = height_ = 0;
    throw EBitmapError("A bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels cannot be made: " + why);
  }
}

void TBitmap::SetSize(int width, int height) {
  if (width == width_ && height == height_) return;
  // Make discards the pixels, so they are saved first. Growing shows white to the right and below;
  // shrinking cuts off those sides.
  const TBitmap old(*this);
  Make(width, height);
  Fill(clWhite);
  Draw(0, 0, old);
}

unsigned char* TBitmap::Row(int y) const {
  // Rows lie a stride apart, which Cairo chooses and which may exceed 4 x width. The product is
  // taken in ptrdiff_t so that a large image does not overflow int. The surface must exist; the
  // callers make sure of that through CheckPixel.
  return cairo_image_surface_get_data(surface_) +
         static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
}

void TBitmap::CheckPixel(int x, int y) const {
  // With a zero side no coordinate passes, so a bitmap without a surface throws here and its null
  // surface is not reached.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    throw std::out_of_range("The pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the " +
                            std::to_string(width_) + " x " + std::to_string(height_) + " bitmap");
  }
}

TColor TBitmap::Pixel(int x, int y) const {
  CheckPixel(x, y);
  std::uint32_t p;
  // Copying the four bytes reads the pixel as one number in the machine's byte order, as Cairo
  // stores it, without an unsuitable pointer cast.
  std::memcpy(&p, Row(y) + std::ptrdiff_t{4} * x, 4);
  return Rgb(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF));
}

void TBitmap::SetPixel(int x, int y, TColor color) {
  CheckPixel(x, y);
  const TColor c = ColorToRGB(color);
  const std::uint32_t p = (static_cast<std::uint32_t>(Red(c)) << 16) | (static_cast<std::uint32_t>(Green(c)) << 8) |
                          static_cast<std::uint32_t>(Blue(c));
  // Cairo requires a flush before its memory is written directly and a dirty mark afterwards;
  // otherwise it may draw from or write back stale pixels.
  cairo_surface_flush(surface_);
  std::memcpy(Row(y) + std::ptrdiff_t{4} * x, &p, 4);
  cairo_surface_mark_dirty(surface_);
}

void TBitmap::Fill(TColor color) {
  if (surface_ == nullptr) return;
  const TColor c = ColorToRGB(color);
  cairo_t* cr = cairo_create(surface_);
  cairo_set_source_rgb(cr, Red(c) / 255.0, Green(c) / 255.0, Blue(c) / 255.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Finishes pending drawing, so that Pixel can read the memory directly.
  cairo_surface_flush(surface_);
}

void TBitmap::Draw(int x, int y, const TBitmap& source) {
  if (surface_ == nullptr || source.surface_ == nullptr) return;
  cairo_t* cr = cairo_create(surface_);
  // Replaces the pixels under the source instead of blending. Origin and rectangle share x and y,
  // so only the area of the source is touched, and what falls outside this bitmap is clipped.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, source.surface_, x, y);
  cairo_rectangle(cr, x, y, source.width_, source.height_);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface_);
}

TColor TBitmap::TransparentColor() const {
  // Unless a colour was set, the bottom left pixel decides, so the answer can change with the
  // drawing.
  if (fixedTransparent_ || Empty()) return transparent_;
  return Pixel(0, height_ - 1);
}

void TBitmap::SetTransparentColor(TColor color) {
  fixedTransparent_ = true;
  // Resolved at once, because Pixel answers in plain RGB and a system colour would not equal any
  // pixel.
  transparent_ = ColorToRGB(color);
}

void TBitmap::SaveToPNG(const std::string& fileName) const {
  if (surface_ == nullptr) throw EBitmapError("An empty bitmap cannot be written to " + fileName);
  const cairo_status_t status = cairo_surface_write_to_png(surface_, fileName.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    throw EBitmapError("The bitmap cannot be written to " + fileName + ": " + cairo_status_to_string(status));
  }
}

TBitmap CreateDisabledGlyph(const TBitmap* source) {
  if (source == nullptr || source->Empty()) return TBitmap();
  const int w = source->Width();
  const int h = source->Height();
  const TColor t = source->TransparentColor();
  // The ink of the glyph: dark pixels, and light ones on its outline.
  std::vector<char> ink(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  // Coordinates past the border are pulled back to it, so the neighbour of an edge pixel is the
  // pixel itself. That one is not transparent when this is asked, so the image border alone does
  // not count as outline.
  const auto isT = [&](int x, int y) { return source->Pixel(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)) == t; };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const TColor c = source->Pixel(x, y);
      if (c == t) continue;
      // The sum of the channels runs to 765. A grey of 128 gives 384 and is not dark; 127 gives
      // 381 and is.
      const bool dark = Red(c) + Green(c) + Blue(c) < 384;
      if (dark || isT(x, y - 1) || isT(x, y + 1) || isT(x - 1, y) || isT(x + 1, y)) {
        ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = 1;
      }
    }
  }
  // The embossed image: the ink in the highlight one pixel down and right,
  // then in the shadow where it stands.
  TBitmap result(w, h, clBtnFace);
  const auto paint = [&](int dx, int dy, TColor color) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (!ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]) continue;
        // The shifted copy would leave the image in the last row and column, where SetPixel
        // throws.
        if (x + dx < w && y + dy < h) result.SetPixel(x + dx, y + dy, color);
      }
    }
  };
  // The order matters: the shadow overwrites the highlight where they overlap, leaving a light
  // edge at the lower right.
  paint(1, 1, clBtnHighlight);
  paint(0, 0, clBtnShadow);
  return result;
}

void AddDisabledGlyph(TBitmap* glyph) {
  if (glyph == nullptr || glyph->Empty()) return;
  // The embossed image and the copy are taken while the glyph still has its single width. A 16 x
  // 16 glyph becomes 32 x 16, with the original at 0 and the disabled image at 16, which a check
  // box then counts as two images.
  const TBitmap disabled = CreateDisabledGlyph(glyph);
  const TBitmap copy(*glyph);
  const TColor t = glyph->TransparentColor();
  const int w = glyph->Width();
  glyph->SetSize(2 * w, glyph->Height());
  glyph->Fill(t);
  glyph->Draw(0, 0, copy);
  glyph->Draw(w, 0, disabled);
}

}  // namespace mcost::inline ui
