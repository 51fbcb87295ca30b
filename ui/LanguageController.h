#pragma once
// The language controller: it loads one language file (LanguageFile.h gives
// the layout) into an XML document, and its reader (LangReader.h) applies the
// document to a form's components.
//  - TLanguageController owns the document, the reader of the open document,
//    the exclusion list (names of components the reader skips) and the XML
//    text (loaded instead of the file when it is not empty).
//  - TKvLangController is its published form: it names the file by a package
//    name (a class name) in the language folder of its design type.
//
// The controller is open (Active) while it holds a loaded document with a
// document element and a reader; every change of FileName, LangPackageName
// or the XML text closes it. Opening raises LanguageControllerError, leaving
// it closed:
//   65520 "Cannot Find File %s!"  nothing to load (no XML text, no file name)
//   the parser's reason           a missing, unreadable or malformed file
// GetReader on a closed controller raises 65521 "No active
// LanguageController!". Events run in this order: BeforeOpen, AfterOpen;
// BeforeClose, AfterClose; the reader raises BeforeLoadComponent and
// AfterLoadComponent around each component it reads.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/XmlDocument.h"
#include "ui/Form.h"
#include "ui/LanguageFile.h"
#include "ui/PropertyTable.h"
#include "ui/Strings.h"

namespace mcost::inline ui {

class TLangReader;

class LanguageControllerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kResCannotFindFile = 65520;
inline constexpr int kResNoActiveController = 65521;
// The text of resource 65520 or 65521 ("%s" where the file name goes).
const char* LangControllerResourceString(int id);

// xComponent is the component, xComponentNode the element applied to it.
using TLoadComponentEvent = std::function<void(TComponent* xComponent, const TXmlNode& xComponentNode)>;

class TLanguageController : public TComponent, public TPersistent {
 public:
  explicit TLanguageController(TComponent* owner);
  ~TLanguageController() override;

  // Publishes Name, Active and ExcludeControls.
  MCOST_PUBLISHED_PROPERTIES;

  bool Active() const;
  void SetActive(bool value);

  const std::string& FileName() const { return fileName_; }
  // A different name: stored, the XML text cleared, the controller closed.
  void SetFileName(const std::string& value);

  // The XML text; a change (outside loading) clears FileName when the text is
  // not empty, and closes the controller.
  TStrings& XML() { return xml_; }
  TStrings& ExcludeControls() { return excludeControls_; }
  // A copy of list; null clears the list.
  void SetExcludeControls(const TStrings* list);

  // The reader of the open document.
  TLangReader& GetReader() const;
  const TXmlDocument* Document() const { return document_.get(); }

  // Loading from a stored form: while loading, Active only remembers its
  // value; Loaded opens the controller when it was set.
  void BeginLoading() { loading_ = true; }
  virtual void Loaded();

  TLoadComponentEvent BeforeLoadComponent;
  TLoadComponentEvent AfterLoadComponent;
  TNotifyEvent BeforeClose;
  TNotifyEvent BeforeOpen;
  TNotifyEvent AfterOpen;
  TNotifyEvent AfterClose;

 protected:
  virtual void DoAfterClose();
  virtual void DoAfterOpen();
  virtual void DoBeforeClose();
  virtual void DoBeforeOpen();
  virtual void DoAfterLoadComponent(TComponent* component, const TXmlNode& node);
  virtual void DoBeforeLoadComponent(TComponent* component, const TXmlNode& node);

 private:
  void Open();
  void Close();
  void XmlChanged();

  std::string fileName_;
  std::unique_ptr<TXmlDocument> document_;
  TStrings excludeControls_;
  std::unique_ptr<TLangReader> reader_;
  TStrings xml_;
  bool streamedActive_ = false;
  bool loading_ = false;
};

class TKvLangController : public TLanguageController {
 public:
  explicit TKvLangController(TComponent* owner) : TLanguageController(owner) {}

  // Publishes LangPackageName and DesignType besides the controller's.
  MCOST_PUBLISHED_PROPERTIES;

  const std::string& LangPackageName() const { return langPackageName_; }
  // A different name: stored, and FileName := the language folder of
  // DesignType + name + ".Lng". The same name again recomputes nothing.
  void SetLangPackageName(const std::string& name);

  TDesignType DesignType = dtClient;

 private:
  std::string langPackageName_;
};

}  // namespace mcost::inline ui
