/*
 * Applies the attributes of XML elements to the published properties of a component tree.
 * ReadComponent walks the tree and hands each matching element to Apply, which gets a reader from
 * TReaderFactory and runs its Execute between the before and after events. Execute sends the
 * attributes one by one through ReadAttribute to SetPropertyFromAttribute, which follows the name
 * as a path to an object and writes the value there. Refuse throws what cannot be applied, and
 * Execute catches it and appends the text to problems_, the list shared by the readers of one
 * TLangReader.
 */
#include "ui/LangReader.h"

#include <limits>

#include "platform/AsciiText.h"
#include "ui/Collection.h"
#include "ui/ComCtrls.h"
#include "ui/Form.h"
#include "ui/PropertyAccess.h"
#include "ui/StdControls.h"

namespace mcost::inline ui {

namespace {

// Marks an index too big for an int. It is never below a count, so the range checks refuse it.
constexpr int kHugeIndex = std::numeric_limits<int>::max();

std::string BaseOf(const std::string& segment) {
  std::string base;
  GetToken(segment, "_", 1, base);
  return base;
}

// The number after the first "_": -1 without one or when the rest is not a
// whole decimal number; kHugeIndex when it does not fit an int.
int IndexOf(const std::string& segment) {
  // Items_12 gives 12; Items_ and Items_1_2 give -1, the latter because the second underscore is
  // not a digit.
  const std::size_t at = segment.find('_');
  if (at == std::string::npos || at + 1 >= segment.size()) return -1;
  long long n = 0;
  for (std::size_t i = at + 1; i < segment.size(); ++i) {
    const char c = segment[i];
    if (c < '0' || c > '9') return -1;
    // Growth stops once n reaches kHugeIndex, so n stays well inside a long long however many
    // digits follow, while the loop still checks that they are digits.
    if (n < kHugeIndex) n = n * 10 + (c - '0');
  }
  return n >= kHugeIndex ? kHugeIndex : static_cast<int>(n);
}

// A form is read through the document element even when it has no name, so messages need a text
// for that case.
std::string ComponentName(const TComponent* component) {
  return component->Name().empty() ? std::string("(unnamed)") : component->Name();
}

std::string IndexText(int n) { return n == kHugeIndex ? std::string("too large") : std::to_string(n); }

}  // namespace

// Leaves by exception, so code after a failed check is not reached.
void TComponentRead::Refuse(const TXmlNode& attribute, const std::string& why) const {
  throw ELanguagePropertyError("The attribute " + attribute.NodeName() + "=\"" + attribute.Text() +
                               "\" of the component " + ComponentName(component_) + " cannot be applied: " + why);
}

void TComponentRead::SetPropertyFromAttribute(const TXmlNode& attribute) {
  std::string path = attribute.NodeName();
  std::string value;
  GetAttributeText(attribute, value);
  TPersistent* const own = PublishedOf(component_);
  TPersistent* obj = own;
  if (obj == nullptr) Refuse(attribute, "its class publishes no properties");

  std::string last = path;
  if (path.find('.') != std::string::npos) {
    std::string rest = path;
    while (true) {
      const std::size_t dot = rest.find('.');
      std::string segment(TrimBlanks(rest.substr(0, dot)));
      rest = dot == std::string::npos ? std::string() : rest.substr(dot + 1);
      // With nothing but blanks after it, this segment names the property to write, so it must not
      // be resolved to an object here.
      if (TrimBlanks(rest).empty()) {
        last = segment;
        break;
      }
      if (segment.find('_') != std::string::npos) {
        const int n = IndexOf(segment);
        const std::string base = BaseOf(segment);
        const bool items = SameTextIgnoringCase(base, "Items");
        const bool columns = SameTextIgnoringCase(base, "Columns");
        if (n < 0 || (!items && !columns)) {
          Refuse(attribute, "the segment " + segment + " has an index, but only Items_n and Columns_n select an item");
        }
        // Refuse throws, so the Item calls below run only with an index under the count; a
        // negative n has been refused already.
        const auto outOfRange = [&](int count) {
          Refuse(attribute, "the index " + IndexText(n) + " of " + segment + " is out of range (" +
                                std::to_string(count) + (count == 1 ? " item)" : " items)"));
        };
        if (auto* collection = dynamic_cast<TCollection*>(obj)) {
          if (n >= collection->Count()) outOfRange(collection->Count());
          obj = &collection->Item(n);
        } else if (auto* view = dynamic_cast<TListView*>(obj)) {
          if (columns) {
            if (n >= view->Columns.Count()) outOfRange(view->Columns.Count());
            obj = &view->Columns.Item(n);
          } else {
            if (n >= view->Items.Count()) outOfRange(view->Items.Count());
            obj = &view->Items.Item(n);
          }
        } else if (dynamic_cast<TListItems*>(obj) != nullptr) {
          // The list items themselves: kept.
        } else if (auto* tree = dynamic_cast<TTreeView*>(obj)) {
          if (items) {
            const int count = tree->Items.Count();
            if (n >= count) outOfRange(count);
            obj = &tree->Items.Item(n);
          }
        } else {
          TPersistent* next = GetObjectPropByName(obj, base);
          if (next == nullptr) Refuse(attribute, base + " names no object property");
          obj = next;
        }
      } else {
        TPersistent* next = GetObjectPropByName(obj, segment);
        if (next == nullptr) Refuse(attribute, segment + " names no object property");
        obj = next;
      }
    }
  }

  const int n = IndexOf(last);
  const std::string prop = BaseOf(last);
  // Without a walk obj is still the component, so Lines_2 must first be turned into the object
  // Lines. When a walk has ended on a list, the index alone picks the line and the name before it
  // is not looked at.
  if (obj == own && n >= 0) {
    obj = GetObjectPropByName(obj, prop);
    if (obj == nullptr) Refuse(attribute, prop + " names no list of lines to index");
  }
  if (auto* lines = dynamic_cast<TStrings*>(obj)) {
    if (n < 0) {
      // A property of the list itself (its whole Text).
      std::string problem;
      if (!SetPropertyByPath(lines, prop, Variant(value), &problem)) Refuse(attribute, problem);
      return;
    }
    // Neither operand is negative, so the subtraction cannot overflow. The test must come before
    // the padding loop, which would otherwise grow the list up to whatever index the document
    // gives. With 3 lines, index 1026 passes (1023) and 1027 is refused (1024).
    if (n - lines->Count() >= kMaxLinesAhead) {
      Refuse(attribute, "the line " + IndexText(n) + " lies more than " + std::to_string(kMaxLinesAhead) +
                            " lines past the end of the list (" + std::to_string(lines->Count()) + " lines)");
    }
    while (lines->Count() <= n) lines->Add("");
    lines->Set(n, value);
    return;
  }
  if (auto* item = dynamic_cast<TListItem*>(obj); item != nullptr && SameTextIgnoringCase(prop, "Caption")) {
    item->Caption = value;
    return;
  }
  if (auto* node = dynamic_cast<TTreeNode*>(obj); node != nullptr && SameTextIgnoringCase(prop, "Text")) {
    node->Text = value;
    return;
  }
  std::string problem;
  if (!SetPropertyByPath(obj, prop, Variant(value), &problem)) Refuse(attribute, problem);
}

// An attribute that is not found leaves the node empty and is passed over without an error.
void TComponentRead::ReadAttribute(const Variant& index) {
  TXmlNode attribute;
  switch (index.Type()) {
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Byte: attribute = node_.Attribute(index.AsInteger()); break;
    case VarType::String: attribute = node_.NamedAttribute(index.AsString()); break;
    default: return;
  }
  if (!attribute) return;
  if (OnReadAttribute) {
    OnReadAttribute(attribute);
  } else {
    SetPropertyFromAttribute(attribute);
  }
}

void TComponentRead::Execute() {
  const int count = node_.AttributeCount();
  for (int i = 0; i < count; ++i) {
    if (problems_ == nullptr) {
      ReadAttribute(Variant(i));
      continue;
    }
    // Only ELanguagePropertyError is recorded; other exceptions end the loop and reach the caller.
    try {
      ReadAttribute(Variant(i));
    } catch (const ELanguagePropertyError& e) {
      problems_->push_back(e.what());
    }
  }
}

// The index is put back after the base call, so that it applies to the rewritten items.
void TCustomComboBoxRead::Execute() {
  auto* combo = dynamic_cast<TCustomComboBox*>(GetComponent());
  const int index = combo != nullptr ? combo->ItemIndex() : -1;
  TComponentRead::Execute();
  if (combo != nullptr) combo->SetItemIndex(index);
}

void TwwDBCustomComboBoxRead::Execute() {
  auto* combo = dynamic_cast<TwwDBCustomComboBox*>(GetComponent());
  const int index = combo != nullptr ? combo->ItemIndex() : -1;
  TComponentRead::Execute();
  if (combo != nullptr) combo->SetItemIndex(index);
}

// The TwwDBCustomComboBox test comes first and decides for a component that would pass both.
std::shared_ptr<ILangRead> TReaderFactory::CreateReader(TComponent* component, const TXmlNode& node) {
  if (dynamic_cast<TwwDBCustomComboBox*>(component) != nullptr) {
    return std::make_shared<TwwDBCustomComboBoxRead>(component, node);
  }
  if (dynamic_cast<TCustomComboBox*>(component) != nullptr)
    return std::make_shared<TCustomComboBoxRead>(component, node);
  return std::make_shared<TComponentRead>(component, node);
}

void TLangReader::Apply(TComponent* component, const TXmlNode& node) {
  DoBeforeLoadComponent(component, node);
  const std::shared_ptr<ILangRead> reader = TReaderFactory::CreateReader(component, node);
  // ILangRead has no problem list, hence the cast. It must be set before Execute, or the first
  // refused attribute would end the whole walk.
  if (auto* read = dynamic_cast<TComponentRead*>(reader.get())) read->SetProblemList(&problems_);
  reader->Execute();
  DoAfterLoadComponent(component, node);
}

// Later writes win, so the element named after a form overrides the document element. If the
// document element itself bears the form's name, the search finds it first and its attributes are
// applied twice. Excluding a form's name holds back only the named element.
void TLangReader::ReadComponent(TComponent* component) {
  if (component == nullptr) return;
  if (dynamic_cast<TForm*>(component) != nullptr) {
    if (const TXmlNode element = document_.DocumentElement()) Apply(component, element);
  }
  if (!component->Name().empty() && !IsExcluded(component->Name())) {
    TXmlNode node;
    FindNode(component->Name(), node);
    if (node) Apply(component, node);
  }
  for (int i = 0; i < component->ComponentCount(); ++i) ReadComponent(component->Components(i));
}

bool TLangReader::IsExcluded(const std::string& name) const {
  const std::string_view wanted = TrimBlanks(name);
  for (const std::string& entry : excludeList_.Lines()) {
    if (SameTextIgnoringCase(TrimBlanks(entry), wanted)) return true;
  }
  return false;
}

void TLangReader::FindNode(const std::string& name, TXmlNode& node) const {
  // The name becomes part of an XPath expression, so anything that is not an XML name is turned
  // away first. XPath compares names by case, unlike the exclusion list.
  node = IsXmlName(name) ? document_.SelectSingleNode("//" + name) : TXmlNode();
}

void TLangReader::SetExcludeList(const TStrings* list) {
  if (list == nullptr) {
    excludeList_.Clear();
  } else {
    excludeList_.Assign(*list);
  }
}

void TLangReader::DoAfterLoadComponent(TComponent* component, const TXmlNode& node) {
  if (AfterLoadComponent) AfterLoadComponent(component, node);
}

void TLangReader::DoBeforeLoadComponent(TComponent* component, const TXmlNode& node) {
  if (BeforeLoadComponent) BeforeLoadComponent(component, node);
}

}  // namespace mcost::inline ui
