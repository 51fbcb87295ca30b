#pragma once
// Fonts and colours of the headless controls: what a form stores of a font
// (face name, height, colour, character set), with the colour and character
// set values the stored forms use. A font publishes Name, Height, Color
// (a TColor) and Charset (a TFontCharset).
#include <cstdint>
#include <string>
#include <utility>

#include "ui/PropertyTable.h"

namespace mcost::inline ui {

// A colour as the stored forms hold it: 0x00BBGGRR for a plain colour, or a
// system colour (0xFF000000 | the system colour index).
using TColor = std::int32_t;

inline constexpr TColor SystemColor(std::uint32_t index) { return static_cast<TColor>(0xFF000000u | index); }

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clBtnHighlight = SystemColor(20);

inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int GB2312_CHARSET = 134;
inline constexpr int CHINESEBIG5_CHARSET = 136;

class TFont : public TPersistent {
 public:
  TFont() = default;
  TFont(std::string name, int height, TColor color = clWindowText, int charset = DEFAULT_CHARSET)
      : Name(std::move(name)), Height(height), Color(color), Charset(charset) {}
  TFont(const TFont&) = default;
  TFont& operator=(const TFont&) = default;

  MCOST_PUBLISHED_PROPERTIES;

  std::string Name = "MS Sans Serif";
  // Negative: the character height in pixels; positive: the cell height.
  int Height = -11;
  TColor Color = clWindowText;
  int Charset = DEFAULT_CHARSET;

  bool operator==(const TFont& other) const {
    return Name == other.Name && Height == other.Height && Color == other.Color && Charset == other.Charset;
  }
};

}  // namespace mcost::inline ui
