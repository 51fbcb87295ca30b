#pragma once
// TKVForm: the base of the library's windows. It owns two components, made
// first: KvConverter (TCodeConverter, the GB/Big5 conversion of the client
// profile's code pages) and LangController (TKvLangController, the language
// files of the client installation).
//  - Creation (FormCreate, the OnCreate handler): clears the texts-converted
//    flag, sets the translate-on-show flag, clears the input-method name of
//    every owned component that has one, on an English user interface (UI
//    code page "437") gives every owned component that has a font the face
//    "Tahoma" with character set 134 (the form's own font is left alone), and
//    (edition 9) doubles the glyph of every image button with one image into
//    a normal and a disabled image. The edition is the form's FormEdition,
//    given by whoever makes the window (the batch: its data module's).
//  - Showing (FormShow, the OnShow handler): translates the form from the
//    language files of its class and its ancestors below TForm, the topmost
//    ancestor first ("TKVForm.Lng", then "TfrmStatus.Lng"), each file when it
//    exists in the client language folder.
//  - ConvertTexts converts the form's texts between GB and Big5 once.
//  - GetLangText looks a single text up by key in a language file of the
//    client installation.
//
// A window never fails to come up for want of its language or conversion
// files: a conversion library that cannot be loaded leaves the texts as they
// are, and a language file that cannot be used (it does not parse) or values
// of one that cannot be applied leave the form's own texts; each is one line
// of the alert log kLangAlertLogName (kConversionAlertLogName for the
// library) saying what was missing.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/BatchEdition.h"
#include "ui/CodeConverter.h"
#include "ui/Form.h"
#include "ui/LanguageController.h"
#include "ui/LanguageFile.h"

namespace mcost::inline ui {

// The alert log that names a conversion library that cannot be loaded.
inline constexpr const char* kConversionAlertLogName = "CodeConverter";

class TKVForm : public TForm {
 public:
  // Makes KvConverter and LangController, then sets the stored settings of
  // the base form (font "宋体" -13, key preview, screen-centre position,
  // hints, not scaled, OnCreate = FormCreate, OnShow = FormShow).
  // edition: the edition of the batch the window belongs to (FormEdition);
  // it must be known before the creation event runs.
  explicit TKVForm(TComponent* owner, BatchEdition edition = BatchEdition::Edition9);

  void FormCreate(TComponent* sender);
  // Translate(true) when the translate-on-show flag is set.
  void FormShow(TComponent* sender);

  // Converts the whole form the first time; later calls do nothing.
  void ConvertTexts();
  // ApplyLanguage(this, withAncestors).
  void Translate(bool withAncestors);
  // Applies the language files of the target's sections (LanguageSectionNames)
  // in order, skipping the files that do not exist. The target may be any
  // component (a form, one of its controls); a null target raises
  // std::invalid_argument.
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
  const std::string& UICodePage() const { return KvConverter->UICodePage(); }
  std::uint8_t ConvertKind() const { return KvConverter->ConvertKind(); }
  // The profile the language controller reads its folder from.
  TDesignType LangDesignType() const { return LangController->DesignType; }

  // The edition the window was made for: edition 7 doubles no glyphs.
  BatchEdition FormEdition() const { return edition_; }

  bool TextsConverted() const { return textsConverted_; }
  bool TranslateOnShow() const { return translateOnShow_; }

  std::vector<std::string> ClassNamesBelowTForm() const override { return {"TKVForm"}; }

  // The language sections of a form, in the order they apply: with ancestors,
  // its class names below TForm from the topmost ancestor down to its own
  // class ({"TKVForm", "TfrmStatus"}), and without TKVForm and what lies above
  // it when exceptBase is set; without ancestors, its own class name only.
  static std::vector<std::string> LanguageSectionNames(const TForm& target, bool withAncestors, bool exceptBase);
  // The same for any component: a form's sections as above; for another
  // component its own class name (TLabel), whose ancestors have no sections.
  static std::vector<std::string> LanguageSectionNames(const TComponent& target, bool withAncestors, bool exceptBase);

  TCodeConverter* KvConverter;        // owned as a component
  TKvLangController* LangController;  // owned as a component

 protected:
  // The code converter's work, virtual so that a window can watch it.
  // ConvertForm(this, true): every text of the form, GB/Big5 as the kind says.
  virtual void ConvertWholeForm();
  // ConvertValue: one text with the converter's own kind.
  virtual void ConvertValueText(std::string& text) const;
  // ConvertCaptionRule: a caption GB to Big5 when the system code page is "950".
  virtual void ConvertCaptionRuleText(std::string& text) const;

  // Opens the language controller on the file of one section and lets its
  // reader apply the document to the target. A file that cannot be loaded
  // raises LanguageControllerError naming the reason; values that cannot be
  // applied go to the alert log, one line each, and the others apply.
  virtual void ApplyLanguageFile(TComponent* target, const std::string& fileName);

  // Text := the message key of the client language file fileName; false
  // (text untouched) when there is none.
  bool FindLangText(const std::string& fileName, const std::string& key, std::string& text) const;

  const std::string& SysCodePage() const { return KvConverter->SysCodePage(); }

 private:
  void ApplySections(TComponent* target, bool withAncestors, bool exceptBase);

  BatchEdition edition_;
  bool textsConverted_ = false;
  bool translateOnShow_ = false;
};

}  // namespace mcost::inline ui
