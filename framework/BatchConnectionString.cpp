#include "framework/BatchConnectionString.h"

#include "platform/AsciiText.h"
#include "platform/Utf16Text.h"

namespace mcost::inline framework {

namespace {

bool NeedsQuotes(const std::string& value) {
  if (value.empty()) return false;
  if (IsBlankChar(value.front()) || IsBlankChar(value.back())) return true;  // the reader trims them
  if (value.front() == '\'' || value.front() == '"') return true;            // read as an opening quote
  return value.find_first_of(";\"") != std::string::npos;                    // ends the entry / a quote
}

void CheckShape(const Variant& settings) {
  if (!settings.IsArray() || settings.DimCount() != 2 || settings.LowBound(1) > 0 || settings.HighBound(1) < 0 ||
      settings.LowBound(2) > 0 || settings.HighBound(2) < 7) {
    throw EVariantError(
        "The server settings are no array holding row 0 with columns 0 to 7 (the server profile's "
        "[DBE Setting] keys); no connection string can be built from them");
  }
}

}  // namespace

std::string ConnectionStringValue(const std::string& value) {
  if (!NeedsQuotes(value)) return value;
  std::string quoted;
  quoted.reserve(value.size() + 2);
  quoted += '"';
  for (const char c : value) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  quoted += '"';
  return quoted;
}

std::string BuildConnectionStringUtf8(const Variant& settings) {
  CheckShape(settings);
  auto cell = [&](int column) { return ConnectionStringValue(settings.At(0, column).AsString()); };

  std::string text = "Provider=SQLOLEDB.1;Password=";
  text += cell(2);
  text += ";Persist Security Info=True;User ID=";
  text += cell(1);
  text += ";Initial Catalog=";
  text += cell(4);
  text += ";Data Source=";
  text += cell(5);
  text += ";Auto Translate=False;Connect Timeout=";
  text += cell(6);
  // The command timeout sits inside the quoted Extended Properties, which the
  // reader parses a second time: quoted for the inner reading, then its
  // quotes doubled for the outer one.
  const std::string inner = "Command Timeout=" + cell(7);
  text += ";Extended Properties=\"";
  for (const char c : inner) {
    text += c;
    if (c == '"') text += '"';
  }
  text += '"';
  return text;
}

std::u16string BuildConnectionString(const Variant& settings) {
  return Utf8ToUtf16(BuildConnectionStringUtf8(settings));
}

}  // namespace mcost::inline framework
