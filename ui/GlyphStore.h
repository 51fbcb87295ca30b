#pragma once
// The glyph store of the library's buttons: glyphs by number, 1 to
// GetMaxBmpID(). Every number has a built-in glyph of 16 x 16 pixels (4, the
// clear glyph, holds two images side by side, 32 x 16) on the transparent
// colour clOlive; a glyph folder, when one is set, overrides a number with
// the PNG file "<number>.png" found there.
//
// Failures: a glyph file that exists but cannot be read raises EGlyphError
// naming the file and the reason; so does LoadBitmapFile.
#include <stdexcept>
#include <string>

#include "ui/Bitmap.h"

namespace mcost::inline ui {

inline constexpr TColor clOlive = 0x008080;

// The message of a glyph that cannot be read, followed by what failed.
inline constexpr const char* kBmpReadError = "读取 BMP 发生错误";

class EGlyphError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The highest glyph number.
int GetMaxBmpID();
// Fills bitmap with glyph index; false (bitmap untouched) outside
// 1..GetMaxBmpID().
bool LoadBmp(TBitmap& bitmap, int index);
// The folder whose "<number>.png" files override the built-in glyphs
// ("" for none, the default). Returns the folder that was set before.
std::string SetGlyphFolder(std::string folder);

// A picture read from a PNG file.
TBitmap LoadBitmapFile(const std::string& fileName);

}  // namespace mcost::inline ui
