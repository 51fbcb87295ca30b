#pragma once
// TKVForm: the base of the library's windows.
//  - Creation (FormCreate, the OnCreate handler): clears the texts-converted
//    flag, sets the translate-on-show flag, and on an English user interface
//    (UI code page "437") gives every owned control that has a font the face
//    "Tahoma" with character set 134. The form's own font is left alone.
//  - Showing (FormShow, the OnShow handler): translates the form from the
//    language files of its class and its ancestors below TForm, the topmost
//    ancestor first ("TKVForm.Lng", then "TfrmStatus.Lng"), each file when it
//    exists in the client language folder.
//  - ConvertTexts converts the form's texts between GB and Big5 once.
//  - GetLangText looks a single text up by key in a language file of the
//    client installation.
//
// The code pages and the conversion kind come from the client profile
// (TTressimerIniC), read once when the form is made: that is what the form's
// code converter holds. The GB/Big5 converter and the language controller are
// reached through the protected hooks below; until they exist, conversion
// leaves texts as they are and a language file is only loaded (a file that
// cannot be loaded raises), not applied.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/Form.h"
#include "ui/LanguageFile.h"

namespace mcost::inline ui {

// A language file that exists but cannot be loaded.
class ELanguageFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TKVForm : public TForm {
 public:
  // Sets the stored settings of the base form (font "宋体" -13, key preview,
  // screen-centre position, hints, not scaled, OnCreate = FormCreate, OnShow =
  // FormShow) and reads the code pages of the client profile.
  explicit TKVForm(TComponent* owner);

  void FormCreate(TComponent* sender);
  // Translate(true) when the translate-on-show flag is set. A language file
  // that cannot be loaded raises ELanguageFileError out of it.
  void FormShow(TComponent* sender);

  // Converts the whole form the first time; later calls do nothing.
  void ConvertTexts();
  // ApplyLanguage(this, withAncestors).
  void Translate(bool withAncestors);
  // Applies the language files of the target's sections (LanguageSectionNames)
  // in order, skipping the files that do not exist. The target must be a form:
  // any other component raises std::invalid_argument.
  virtual void ApplyLanguage(TComponent* target, bool withAncestors);
  // The same without the TKVForm section.
  virtual void ApplyLanguageExceptBase(TComponent* target, bool withAncestors);

  // Text := the message key of the language file fileName (no folder, no
  // extension) of the client installation, or def (first converted with the
  // converter's own kind when convertDefault is set). A text found in the file
  // is taken as it stands.
  void GetLangText(const std::string& fileName, const std::string& key, const std::string& def, bool convertDefault,
                   std::string& text) const;

  // The converter's user-interface code page ("936", "950", "437", ...) and
  // its conversion kind (0, 2 or 4).
  const std::string& UICodePage() const { return uiCodePage_; }
  std::uint8_t ConvertKind() const { return convertKind_; }
  // The profile the language controller reads its folder from.
  TDesignType LangDesignType() const { return dtClient; }

  bool TextsConverted() const { return textsConverted_; }
  bool TranslateOnShow() const { return translateOnShow_; }

  std::vector<std::string> ClassNamesBelowTForm() const override { return {"TKVForm"}; }

  // The language sections of a form, in the order they apply: with ancestors,
  // its class names below TForm from the topmost ancestor down to its own
  // class ({"TKVForm", "TfrmStatus"}), and without TKVForm and what lies above
  // it when exceptBase is set; without ancestors, its own class name only.
  static std::vector<std::string> LanguageSectionNames(const TForm& target, bool withAncestors, bool exceptBase);

 protected:
  // Hooks of the code converter (KvConverter).
  // ConvertForm(this, true): every text of the form, GB/Big5 as the kind says.
  virtual void ConvertWholeForm() {}
  // ConvertValue: one text with the converter's own kind.
  virtual void ConvertValueText(std::string& text) const { (void)text; }
  // ConvertCaptionRule: a caption GB to Big5 when the system code page is "950".
  virtual void ConvertCaptionRuleText(std::string& text) const { (void)text; }

  // Hook of the language controller (LangController): activate it on the file
  // of one section and let its reader apply the document to the target. For
  // now the file is loaded, and one that cannot be loaded raises
  // ELanguageFileError naming it; applying its values comes with the
  // controller.
  virtual void ApplyLanguageFile(TComponent* target, const std::string& fileName);

  const std::string& SysCodePage() const { return sysCodePage_; }

 private:
  void ApplySections(TComponent* target, bool withAncestors, bool exceptBase);

  std::string sysCodePage_;
  std::string uiCodePage_;
  std::uint8_t convertKind_ = 0;
  bool textsConverted_ = false;
  bool translateOnShow_ = false;
};

}  // namespace mcost::inline ui
