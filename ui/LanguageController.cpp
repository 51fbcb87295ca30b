/*
 * Opens and closes a language document and gives access to the reader built on it. SetActive is
 * the central switch: it runs Open or Close with their events, or only remembers the value while a
 * form is loading. Changes to the file name or the XML text pass through SetActive(false), so a
 * reader does not outlive its source. The reader's events come back through the virtual Do
 * methods, and TKvLangController adds a file name derived from a package name.
 */
#include "ui/LanguageController.h"

#include "ui/LangReader.h"

namespace mcost::inline ui {

namespace {

// Replaces the first %s only; a pattern without one is returned unchanged.
std::string Format(const char* pattern, const std::string& argument) {
  std::string text = pattern;
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, argument);
  return text;
}

}  // namespace

const char* LangControllerResourceString(int id) {
  switch (id) {
    case kResCannotFindFile: return "Cannot Find File %s!";
    case kResNoActiveController: return "No active LanguageController!";
    default: return "";
  }
}

const TPropertyTable& TLanguageController::ClassProperties() {
  // Built once, on the first call, and chained to the component's own table. Active is read as 0
  // or 1, and any nonzero number written counts as true.
  static const TPropertyTable table(
      &ComponentProperties(),
      {{"Active",
        "Boolean",
        TTypeKind::tkEnumeration,
        [](const TPersistent& o) {
          return Variant(static_cast<int>(static_cast<const TLanguageController&>(o).Active()));
        },
        [](TPersistent& o, const Variant& v) { static_cast<TLanguageController&>(o).SetActive(v.AsInteger() != 0); },
        nullptr,
        {"False", "True"}},
       ObjPropOf<TLanguageController>("ExcludeControls", "TStrings",
                                      [](TLanguageController& c) -> TPersistent* { return &c.ExcludeControls(); })});
  return table;
}

TLanguageController::TLanguageController(TComponent* owner) : TComponent(owner) {
  // The reader works on its own copy of the list, so a change must be handed to it again while it
  // exists.
  excludeControls_.OnChange = [this] {
    if (reader_) reader_->SetExcludeList(&excludeControls_);
  };
  xml_.OnChange = [this] { XmlChanged(); };
}

// Defined here because the header only forward-declares TLangReader, and unique_ptr needs the full
// type to delete it. No close events are raised.
TLanguageController::~TLanguageController() = default;

bool TLanguageController::Active() const { return document_ && document_->DocumentElement(); }

void TLanguageController::SetActive(bool value) {
  if (loading_) {
    streamedActive_ = value;
    return;
  }
  // Setting the present state again raises no events.
  if (value == Active()) return;
  if (value) {
    Open();
  } else {
    DoBeforeClose();
    Close();
    DoAfterClose();
  }
}

void TLanguageController::Loaded() {
  // Must be cleared first, or SetActive would only remember the value again.
  loading_ = false;
  if (streamedActive_) SetActive(true);
}

void TLanguageController::Open() {
  DoBeforeOpen();
  // Drops a document left by a failed opening, without close events.
  Close();
  auto document = std::make_unique<TXmlDocument>();
  if (xml_.Count() > 0) {
    LoadXMLText(xml_.Text(), *document);
  } else if (!fileName_.empty()) {
    LoadXMLFile(fileName_, *document);
  } else {
    throw LanguageControllerError(Format(LangControllerResourceString(kResCannotFindFile), fileName_));
  }
  // Stored before the error test, so Document() still offers the ParseError after the throw.
  // reader_ stays null in that case.
  document_ = std::move(document);
  if (document_->ParseError().ErrorCode != 0) throw LanguageControllerError(document_->ParseError().Reason);
  reader_ = std::make_unique<TLangReader>(*document_);
  reader_->SetExcludeList(&excludeControls_);
  reader_->BeforeLoadComponent = [this](TComponent* c, const TXmlNode& n) { DoBeforeLoadComponent(c, n); };
  reader_->AfterLoadComponent = [this](TComponent* c, const TXmlNode& n) { DoAfterLoadComponent(c, n); };
  // Comes last, so a handler can already call GetReader.
  DoAfterOpen();
}

void TLanguageController::Close() {
  reader_.reset();
  document_.reset();
}

TLangReader& TLanguageController::GetReader() const {
  if (!Active() || !reader_) throw LanguageControllerError(LangControllerResourceString(kResNoActiveController));
  return *reader_;
}

void TLanguageController::SetFileName(const std::string& value) {
  if (value == fileName_) return;
  fileName_ = value;
  // XmlChanged may run from here; it finds the text empty and therefore keeps the name just
  // stored.
  xml_.Clear();
  SetActive(false);
}

void TLanguageController::XmlChanged() {
  // Text set during loading must not reset the remembered Active value.
  if (loading_) return;
  if (xml_.Count() > 0) fileName_.clear();
  SetActive(false);
}

void TLanguageController::SetExcludeControls(const TStrings* list) {
  if (list == nullptr) {
    excludeControls_.Clear();
  } else {
    excludeControls_.Assign(*list);
  }
}

void TLanguageController::DoAfterClose() {
  if (AfterClose) AfterClose(this);
}
void TLanguageController::DoAfterOpen() {
  if (AfterOpen) AfterOpen(this);
}
void TLanguageController::DoBeforeClose() {
  if (BeforeClose) BeforeClose(this);
}
void TLanguageController::DoBeforeOpen() {
  if (BeforeOpen) BeforeOpen(this);
}
void TLanguageController::DoAfterLoadComponent(TComponent* component, const TXmlNode& node) {
  if (AfterLoadComponent) AfterLoadComponent(component, node);
}
void TLanguageController::DoBeforeLoadComponent(TComponent* component, const TXmlNode& node) {
  if (BeforeLoadComponent) BeforeLoadComponent(component, node);
}

const TPropertyTable& TKvLangController::ClassProperties() {
  static const TPropertyTable table(
      &TLanguageController::ClassProperties(),
      {{"LangPackageName",
        "string",
        TTypeKind::tkString,
        [](const TPersistent& o) { return Variant(static_cast<const TKvLangController&>(o).LangPackageName()); },
        [](TPersistent& o, const Variant& v) { static_cast<TKvLangController&>(o).SetLangPackageName(v.AsString()); },
        nullptr,
        {}},
       EnumProp<TKvLangController>("DesignType", "TDesignType", &TKvLangController::DesignType,
                                   {"dtClient", "dtServer"})});
  return table;
}

void TKvLangController::SetLangPackageName(const std::string& name) {
  if (name == langPackageName_) return;
  langPackageName_ = name;
  std::string folder;
  // DesignType is read only at this point, so it has to be set before the name; changing it later
  // leaves FileName as it was. The parts are joined without a separator, so the folder must
  // already end in one.
  GetLangFolder(DesignType, folder);
  SetFileName(folder + name + kLangFileExtension);
}

}  // namespace mcost::inline ui
