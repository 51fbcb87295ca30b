#include "ui/KVForm.h"

#include <filesystem>
#include <system_error>

#include "common/TressimerIni.h"
#include "platform/FileNameCase.h"
#include "platform/XmlDocument.h"
#include "ui/Control.h"

namespace mcost::inline ui {

namespace {

constexpr const char* kBaseFormClass = "TKVForm";

}  // namespace

TKVForm::TKVForm(TComponent* owner) : TForm(owner) {
  Font = TFont{"宋体", -13, clWindowText, DEFAULT_CHARSET};
  KeyPreview = true;
  Position = TPosition::poScreenCenter;
  ShowHint = true;
  Scaled = false;
  OnCreate = [this](TComponent* sender) { FormCreate(sender); };
  OnShow = [this](TComponent* sender) { FormShow(sender); };

  const TTressimerIniC profile;
  sysCodePage_ = profile.SysCodePage;
  uiCodePage_ = profile.UICodePage;
  convertKind_ = profile.UIConvertKind;
}

void TKVForm::FormCreate(TComponent* /*sender*/) {
  textsConverted_ = false;
  translateOnShow_ = true;
  const bool englishUi = uiCodePage_ == "437";
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* component = Components(i);
    // Input-method names (ImeName) are cleared here once controls with one
    // (edits, combo boxes) exist.
    if (englishUi) {
      if (auto* control = dynamic_cast<TControl*>(component)) {
        if (TFont* font = control->PublishedFont()) {
          font->Charset = GB2312_CHARSET;
          font->Name = "Tahoma";
        }
      }
    }
    // Image buttons (speed buttons, bit buttons, selection panels) get their
    // disabled glyph here once they exist; the edition 7 build has none.
  }
}

void TKVForm::FormShow(TComponent* /*sender*/) {
  if (translateOnShow_) Translate(true);
}

void TKVForm::ConvertTexts() {
  if (!textsConverted_) ConvertWholeForm();
  textsConverted_ = true;
}

void TKVForm::Translate(bool withAncestors) { ApplyLanguage(this, withAncestors); }

void TKVForm::ApplyLanguage(TComponent* target, bool withAncestors) { ApplySections(target, withAncestors, false); }

void TKVForm::ApplyLanguageExceptBase(TComponent* target, bool withAncestors) {
  ApplySections(target, withAncestors, true);
}

std::vector<std::string> TKVForm::LanguageSectionNames(const TForm& target, bool withAncestors, bool exceptBase) {
  if (!withAncestors) return {target.ClassName()};
  const std::vector<std::string> chain = target.ClassNamesBelowTForm();  // own class first
  std::vector<std::string> names;
  for (const std::string& name : chain) {
    if (exceptBase && name == kBaseFormClass) break;
    names.push_back(name);
  }
  return {names.rbegin(), names.rend()};
}

void TKVForm::ApplySections(TComponent* target, bool withAncestors, bool exceptBase) {
  const auto* form = dynamic_cast<const TForm*>(target);
  if (form == nullptr) {
    throw std::invalid_argument(
        "Cannot apply the language files to " +
        (target == nullptr ? std::string("no component")
                           : "the component " + (target->Name().empty() ? std::string("(unnamed)") : target->Name())) +
        ": only a form knows its language sections");
  }
  const std::vector<std::string> sections = LanguageSectionNames(*form, withAncestors, exceptBase);
  std::string folder;
  GetLangFolder(LangDesignType(), folder);
  for (const std::string& section : sections) {
    const std::string file = ResolveFileIgnoringCase(folder + section + kLangFileExtension);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) continue;
    ApplyLanguageFile(target, file);
  }
}

void TKVForm::ApplyLanguageFile(TComponent* /*target*/, const std::string& fileName) {
  TXmlDocument document;
  if (!document.Load(fileName)) {
    throw ELanguageFileError("The language file " + fileName + " cannot be loaded: " + document.ParseError().Reason);
  }
}

void TKVForm::GetLangText(const std::string& fileName, const std::string& key, const std::string& def,
                          bool convertDefault, std::string& text) const {
  std::string defaultText = def;
  if (convertDefault) ConvertValueText(defaultText);
  GetLangMsg(LangDesignType(), fileName, key, defaultText, text);
}

}  // namespace mcost::inline ui
