#pragma once
// The readers of a language document.
//  - TLangReader walks a component tree: a form gets the attributes of the
//    document element and then those of the element named after it; every
//    component with a name that is not excluded gets the attributes of the
//    first element of its name; then the components it owns, in order
//    (exclusion does not stop the walk).
//  - TReaderFactory picks the reader object of one component: the combo-box
//    readers keep the selection while the items are rewritten, TComponentRead
//    serves every other component.
//  - TComponentRead applies each attribute of its element: the attribute name
//    is a property path, its text the value (SetPropertyFromAttribute).
//
// Paths: segments joined by "."; a segment may end in "_" and a 0-based
// index. Items_n and Columns_n select collection item n, list-view column or
// item n, or tree node n (absolute); a last segment with an index on the
// component itself selects line n of a string list (Lines_2: the memo's third
// line; lines up to n are added empty when missing); Items.Text sets a
// whole list. An attribute that cannot
// be applied raises ELanguagePropertyError naming the component, the
// attribute and why: no such property, a value the property refuses, an
// index on a segment that is not a list, an index at or past the count, a
// line more than kMaxLinesAhead past the end. The walk itself records such
// errors (Problems) and goes on with the next attribute.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Variant.h"
#include "platform/XmlDocument.h"
#include "ui/LanguageController.h"
#include "ui/Strings.h"

namespace mcost::inline ui {

class ELanguagePropertyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How far past the end of a string list an indexed line may be.
inline constexpr int kMaxLinesAhead = 1024;

class ILangRead {
 public:
  virtual ~ILangRead() = default;
  virtual TComponent* GetComponent() const = 0;
  virtual const TXmlNode& GetNode() const = 0;
  virtual void SetComponent(TComponent* component) = 0;
  virtual void SetNode(const TXmlNode& node) = 0;
  // Index: an integer picks the attribute at that position, a text the
  // attribute of that name; anything else picks none.
  virtual void ReadAttribute(const Variant& index) = 0;
  virtual void Execute() = 0;
};

class TComponentRead : public ILangRead {
 public:
  using TAttributeHandler = std::function<void(const TXmlNode& attribute)>;

  TComponentRead(TComponent* component, const TXmlNode& node) : component_(component), node_(node) {}

  virtual void SetPropertyFromAttribute(const TXmlNode& attribute);

  TComponent* GetComponent() const override { return component_; }
  const TXmlNode& GetNode() const override { return node_; }
  void SetComponent(TComponent* component) override { component_ = component; }
  void SetNode(const TXmlNode& node) override { node_ = node; }
  void ReadAttribute(const Variant& index) override;
  // Every attribute of the node, in order. With a problem list set, an
  // attribute that cannot be applied is recorded there and the others still
  // apply; without one its error reaches the caller.
  void Execute() override;

  // Takes each attribute instead of SetPropertyFromAttribute when set.
  TAttributeHandler OnReadAttribute;
  void SetProblemList(std::vector<std::string>* problems) { problems_ = problems; }

 private:
  [[noreturn]] void Refuse(const TXmlNode& attribute, const std::string& why) const;

  TComponent* component_;
  TXmlNode node_;
  std::vector<std::string>* problems_ = nullptr;
};

// Keeps a combo box's ItemIndex while its attributes are applied.
class TCustomComboBoxRead : public TComponentRead {
 public:
  using TComponentRead::TComponentRead;
  void Execute() override;
};

// The same for the data-aware combo box.
class TwwDBCustomComboBoxRead : public TComponentRead {
 public:
  using TComponentRead::TComponentRead;
  void Execute() override;
};

class TReaderFactory {
 public:
  static std::shared_ptr<ILangRead> CreateReader(TComponent* component, const TXmlNode& node);
};

class TLangReader {
 public:
  explicit TLangReader(const TXmlDocument& document) : document_(document) {}
  virtual ~TLangReader() = default;

  virtual void ReadComponent(TComponent* component);
  // Whether name (trimmed) is in the exclusion list (trimmed), ignoring case.
  bool IsExcluded(const std::string& name) const;
  // The first element named name, or no node.
  void FindNode(const std::string& name, TXmlNode& node) const;
  // A copy of list; null clears the list.
  void SetExcludeList(const TStrings* list);

  // What could not be applied since the last TakeProblems, one text each.
  std::vector<std::string> TakeProblems() { return std::move(problems_); }

  TLoadComponentEvent AfterLoadComponent;
  TLoadComponentEvent BeforeLoadComponent;

 protected:
  virtual void DoAfterLoadComponent(TComponent* component, const TXmlNode& node);
  virtual void DoBeforeLoadComponent(TComponent* component, const TXmlNode& node);

 private:
  void Apply(TComponent* component, const TXmlNode& node);

  TStrings excludeList_;
  TXmlDocument document_;
  std::vector<std::string> problems_;
};

}  // namespace mcost::inline ui
