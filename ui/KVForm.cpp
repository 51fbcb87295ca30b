/*
 * Runs the shared life of a window: its converter and language controller are made in the
 * constructor, its components are adjusted on creation, and its texts are translated on showing.
 * Translation turns a component into a list of section names, finds one language file per section
 * and lets the controller's reader apply it. FormCreate has to run before FormShow, because it
 * sets the flag that FormShow tests. Failures to load the conversion library or a language file
 * end in an alert log, not in the caller.
 */
#include "ui/KVForm.h"

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <typeinfo>

#include "common/AlertLog.h"
#include "platform/FileNameCase.h"
#include "ui/Bitmap.h"
#include "ui/Control.h"
#include "ui/LangReader.h"
#include "ui/PropertyAccess.h"
#include "ui/StdControls.h"

namespace mcost::inline ui {

namespace {

constexpr const char* kBaseFormClass = "TKVForm";

// The converter of the client profile; without its library when that cannot
// be loaded (one alert line says why), so that the window still comes up.
TCodeConverter* MakeConverter(TComponent* owner) {
  // Only a library that cannot be loaded leads to the fallback converter; other exceptions still
  // leave the constructor.
  try {
    return new TCodeConverter(owner);
  } catch (const ELoadLibraryError& e) {
    WriteAlertLog(kConversionAlertLogName,
                  std::string(e.what()) + " The window's texts stay unconverted: " + e.Reason());
    return new TCodeConverter(owner, TCodeConverter::kWithoutLibrary);
  }
}

}  // namespace

// Both components get this form as owner, so the form frees them and also meets them in its own
// component list.
TKVForm::TKVForm(TComponent* owner, BatchEdition edition)
    : TForm(owner), KvConverter(MakeConverter(this)), LangController(new TKvLangController(this)), edition_(edition) {
  KvConverter->SetName("KvConverter");
  LangController->SetName("LangController");
  Font = TFont{"宋体", -13, clWindowText, DEFAULT_CHARSET};
  KeyPreview = true;
  Position = TPosition::poScreenCenter;
  ShowHint = true;
  Scaled = false;
  OnCreate = [this](TComponent* sender) { FormCreate(sender); };
  OnShow = [this](TComponent* sender) { FormShow(sender); };
}

void TKVForm::FormCreate(TComponent* /*sender*/) {
  textsConverted_ = false;
  translateOnShow_ = true;
  const bool englishUi = UICodePage() == "437";
  const bool doubleGlyphs = edition_ != BatchEdition::Edition7;
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* component = Components(i);
    // Not every component publishes an ImeName or a Font, so each is asked before it is set.
    if (HasProperty(component, "ImeName")) SetStrPropByName(component, "ImeName", "");
    if (englishUi && HasProperty(component, "Font")) {
      SetPropertyByPath(PublishedOf(component), "Font.Charset", Variant(GB2312_CHARSET));
      SetPropertyByPath(PublishedOf(component), "Font.Name", Variant("Tahoma"));
    }
    if (auto* control = doubleGlyphs ? dynamic_cast<TControl*>(component) : nullptr) {
      std::vector<TGlyphButton*> buttons;
      // Buttons are gathered through their control because some, like the one inside TKvBtnDBEdit,
      // belong to that control and not to the form.
      control->CollectImageButtons(buttons);
      for (TGlyphButton* button : buttons) {
        // A button that already has several images is left alone. Since NumGlyphs becomes 2 below,
        // a button met again is not doubled twice.
        if (button->NumGlyphs != 1) continue;
        AddDisabledGlyph(&button->Glyph);
        button->NumGlyphs = 2;
      }
    }
  }
}

void TKVForm::FormShow(TComponent* /*sender*/) {
  if (translateOnShow_) Translate(true);
}

void TKVForm::ConvertTexts() {
  if (!textsConverted_) ConvertWholeForm();
  // Set only after the conversion has returned, so one that throws can be tried again. FormCreate
  // clears the flag.
  textsConverted_ = true;
}

void TKVForm::ConvertWholeForm() { KvConverter->ConvertForm(this, true); }

void TKVForm::ConvertValueText(std::string& text) const { text = KvConverter->ConvertText(ConvertKind(), text); }

void TKVForm::ConvertCaptionRuleText(std::string& text) const { text = KvConverter->CaptionRuleText(text); }

// Goes through the virtual ApplyLanguage, so a window that overrides it also changes what happens
// on showing.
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
    // The chain starts at the own class, so stopping here drops the base and what lies above it:
    // TfrmStatus, TKVForm leaves just TfrmStatus.
    if (exceptBase && name == kBaseFormClass) break;
    names.push_back(name);
  }
  // Reversed so that the own class comes last and its file can replace values set by an ancestor's
  // file.
  return {names.rbegin(), names.rend()};
}

std::vector<std::string> TKVForm::LanguageSectionNames(const TComponent& target, bool withAncestors, bool exceptBase) {
  // typeid would give only the form's own class, so forms take the overload that knows their
  // ancestors.
  if (const auto* form = dynamic_cast<const TForm*>(&target))
    return LanguageSectionNames(*form, withAncestors, exceptBase);
  // The class name without its namespaces ("mcost::ui::TLabel" -> "TLabel").
  const char* mangled = typeid(target).name();
  int status = 0;
  // __cxa_demangle returns memory from malloc, hence std::free as the deleter. If it fails, the
  // mangled name serves as the section name.
  const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                         std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  if (const std::size_t colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
  return {name};
}

void TKVForm::ApplySections(TComponent* target, bool withAncestors, bool exceptBase) {
  if (target == nullptr) throw std::invalid_argument("Cannot apply the language files to no component");
  for (const std::string& section : LanguageSectionNames(*target, withAncestors, exceptBase)) {
    // The package name must be set first, because FileName is derived from it.
    LangController->SetLangPackageName(section);
    const std::string file = ResolveFileIgnoringCase(LangController->FileName());
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) continue;
    try {
      ApplyLanguageFile(target, file);
    } catch (const LanguageControllerError& e) {
      WriteAlertLog(kLangAlertLogName, "The language file " + file + " cannot be used, so the window " +
                                           target->Name() + " keeps its own texts of the section " + section + ": " +
                                           e.what());
    }
  }
}

void TKVForm::ApplyLanguageFile(TComponent* target, const std::string& fileName) {
  // ApplySections passes the path as found on disk, whose letter case may differ from the name the
  // controller built. The file must be set before the controller is activated and its reader used.
  LangController->SetFileName(fileName);
  LangController->SetActive(true);
  TLangReader& reader = LangController->GetReader();
  reader.ReadComponent(target);
  // Values the reader could not apply are collected and logged afterwards instead of stopping the
  // reading.
  for (const std::string& problem : reader.TakeProblems()) {
    WriteAlertLog(kLangAlertLogName, "The language file " + fileName + ": " + problem);
  }
}

bool TKVForm::FindLangText(const std::string& fileName, const std::string& key, std::string& text) const {
  return FindLangMsg(LangDesignType(), fileName, key, text);
}

void TKVForm::GetLangText(const std::string& fileName, const std::string& key, const std::string& def,
                          bool convertDefault, std::string& text) const {
  std::string defaultText = def;
  // Only the default is converted, on a copy, so a text found in the file never passes through the
  // converter here.
  if (convertDefault) ConvertValueText(defaultText);
  GetLangMsg(LangDesignType(), fileName, key, defaultText, text);
}

}  // namespace mcost::inline ui
