#pragma once
// TBitmap: a 24-bit picture held as a cairo image surface, so that what a
// control paints can be compared pixel by pixel and written as a PNG.
// Colours are TColor values (0x00BBGGRR); the system colours of buttons are
// drawn as the classic button colours (ColorToRGB).
//
// The transparent colour is the colour of the bottom-left pixel unless one is
// set (SetTransparentColor), as a glyph's is.
#include <cairo.h>

#include <stdexcept>
#include <string>

#include "ui/Font.h"
#include "ui/PropertyTable.h"

namespace mcost::inline ui {

// The plain colour a colour is drawn with: a system colour becomes the
// classic colour of that element (button face light grey, shadow dark grey,
// highlight white, window white, window text black).
TColor ColorToRGB(TColor color);

// A picture that cannot be made (a size cairo refuses) or written.
class EBitmapError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TBitmap : public TPersistent {
 public:
  // An empty bitmap (0 x 0).
  TBitmap() = default;
  // width x height, filled with the colour.
  TBitmap(int width, int height, TColor fill = clWhite);
  TBitmap(const TBitmap& other);
  TBitmap& operator=(const TBitmap& other);
  ~TBitmap() override;

  // Publishes Width and Height.
  MCOST_PUBLISHED_PROPERTIES;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  // A new size; the picture is kept where it fits, the rest is white.
  void SetSize(int width, int height);

  // Raises std::out_of_range outside the picture.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);
  void Fill(TColor color);
  // Draws source with its top-left corner at (x, y), clipped to this picture.
  void Draw(int x, int y, const TBitmap& source);

  TColor TransparentColor() const;
  void SetTransparentColor(TColor color);

  // Writes the picture as a PNG file; raises EBitmapError naming the file.
  void SaveToPNG(const std::string& fileName) const;

 private:
  void Make(int width, int height);
  unsigned char* Row(int y) const;
  void CheckPixel(int x, int y) const;

  cairo_surface_t* surface_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool fixedTransparent_ = false;
  TColor transparent_ = clWhite;
};

// The disabled image of a glyph: the dark pixels of source, and the light
// pixels that touch its transparent colour, drawn embossed (the button
// highlight one pixel down and right, the button shadow on top) on the
// button face. An empty source gives an empty bitmap.
TBitmap CreateDisabledGlyph(const TBitmap* source);
// Doubles the glyph's width: the normal image on the left, its disabled image
// on the right, the rest in the glyph's transparent colour. Nothing for null.
void AddDisabledGlyph(TBitmap* glyph);

}  // namespace mcost::inline ui
