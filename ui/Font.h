#pragma once
// Fonts and colours of the headless controls: what a form stores of a font
// (face name, height, colour, character set), with the colour and character
// set values the stored forms use.
#include <cstdint>
#include <string>

namespace mcost::inline ui {

// A colour as the stored forms hold it: 0x00BBGGRR for a plain colour, or a
// system colour (0xFF000000 | the system colour index).
using TColor = std::int32_t;

inline constexpr TColor SystemColor(std::uint32_t index) { return static_cast<TColor>(0xFF000000u | index); }

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clBtnFace = SystemColor(15);

inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int GB2312_CHARSET = 134;
inline constexpr int CHINESEBIG5_CHARSET = 136;

struct TFont {
  std::string Name = "MS Sans Serif";
  // Negative: the character height in pixels; positive: the cell height.
  int Height = -11;
  TColor Color = clWindowText;
  int Charset = DEFAULT_CHARSET;

  bool operator==(const TFont&) const = default;
};

}  // namespace mcost::inline ui
