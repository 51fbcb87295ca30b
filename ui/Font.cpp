/*
 * Builds, once at the first call, the table that publishes a font's face, height, colour and
 * character set by name.
 */
#include "ui/Font.h"

namespace mcost::inline ui {

const TPropertyTable& TFont::ClassProperties() {
  static const TPropertyTable table(
      &TPersistent::ClassProperties(),
      {StrProp<TFont>("Name", &TFont::Name), IntProp<TFont>("Height", "Integer", &TFont::Height),
       IntProp<TFont>("Color", "TColor", &TFont::Color), IntProp<TFont>("Charset", "TFontCharset", &TFont::Charset)});
  return table;
}

}  // namespace mcost::inline ui
