#pragma once
// TCodeConverter: the GB/Big5 conversion of a window (every TKVForm carries
// one as KvConverter). It reads the system code page, the user-interface
// code page and the user-interface conversion kind of the client profile
// when it is made, and with a kind other than 0 binds the conversion library
// of the client folder (Translator.h):
//   kind 0  nothing is converted, no library is loaded
//   kind 2  (UI code page 950) texts GB -> Big5; fonts "SimSun", charset 136
//   kind 4  (UI 936 on a 950 system) texts kept; fonts "SimSun", charset 134
// ConvertVariant also takes kind 1 (Big5 -> GB).
//
// ConvertForm works on the form and the components it owns, and on nothing
// else: no font or hint of another window, nor any setting of the process,
// changes. Each text is converted by one call of the library (a string list
// as one text).
//
// Failures: the constructor raises the translator's ELoadLibraryError when
// the library is missing; a window that must come up without it makes its
// converter with kWithoutLibrary (its texts then stay as they are). A text
// the library refuses raises std::runtime_error naming it.
#include <cstdint>
#include <string>

#include "platform/Variant.h"
#include "ui/Font.h"
#include "ui/LanguageFile.h"
#include "ui/PropertyTable.h"
#include "ui/Translator.h"

namespace mcost::inline ui {

class TForm;
class TListView;

class TCodeConverter : public TComponent, public TPersistent {
 public:
  struct WithoutLibrary {};
  static constexpr WithoutLibrary kWithoutLibrary{};

  explicit TCodeConverter(TComponent* owner);
  // The same settings, but no library: nothing is converted.
  TCodeConverter(TComponent* owner, WithoutLibrary);
  ~TCodeConverter() override;

  // Publishes Name and DesignType.
  MCOST_PUBLISHED_PROPERTIES;

  // Result := value with its texts converted by kind (1 Big5->GB, 2 GB->Big5;
  // any other kind, no library, empty or null: unchanged). An array converts
  // element by element (nested arrays of a one-dimensional array too).
  // Numbers, dates and booleans stay as they are.
  void ConvertVariant(std::uint8_t kind, const Variant& value, Variant& result) const;
  // ConvertVariant with the converter's own kind.
  void ConvertValue(const Variant& value, Variant& result) const;
  // A text converted by kind (the text form of ConvertVariant).
  std::string ConvertText(std::uint8_t kind, const std::string& text) const;
  // The Caption of control (a form's caption) GB -> Big5 when the system
  // code page is "950", whatever the kind.
  void ConvertCaptionRule(TPersistent* control) const;
  // The caption rule on a text.
  std::string CaptionRuleText(const std::string& text) const;
  // Font: "SimSun", charset 136 for kinds 2 and 3, 134 for the others.
  static void FixFont(std::uint8_t kind, TFont* font);
  // Converts the form's caption and hints and every owned component (fonts,
  // captions, hints, item lists, lines, styles, panels, then by class: tab
  // sets, menus, list views, selection panels (hints, word lists, hint word,
  // list view), combo boxes, navigators, and with
  // includeTreesAndGrids tree views and string grids). Nothing without a
  // library.
  void ConvertForm(TComponent* form, bool includeTreesAndGrids) const;

  const std::string& SysCodePage() const { return sysCodePage_; }
  const std::string& UICodePage() const { return uiCodePage_; }
  std::uint8_t ConvertKind() const { return kind_; }
  bool HasTranslator() const { return translator_ != nullptr; }
  const TTranslator* Translator() const { return translator_; }

  TDesignType DesignType = dtClient;

 private:
  void ReadProfile();
  void ConvertComponent(TPersistent* component, bool includeTreesAndGrids) const;
  void ConvertPropertySteps(TPersistent* component) const;
  // Column captions, item captions and the sub-items of further columns.
  void ConvertListView(TListView& view) const;

  TTranslator* translator_ = nullptr;  // owned
  std::string sysCodePage_ = "936";
  std::string uiCodePage_ = "936";
  std::uint8_t kind_ = 0;
  std::string clientFolder_;  // where the conversion library is
};

}  // namespace mcost::inline ui
