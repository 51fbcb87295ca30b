#pragma once
// A node of a loaded XML document (the stand-in for the DOM node on
// libxml2): its type, name and text, an element's attributes, and the first
// node of the document that a path of the forms //name and //name/@attr
// selects. A node keeps its document alive; the document is never changed
// once loaded, so nodes may be copied and kept freely.
//
// Texts are UTF-8, whatever the file's encoding. Names are compared exactly
// (XML names are case-sensitive). An element or attribute with a namespace
// prefix is named "prefix:local" and is never matched by a plain name;
// namespace declarations (xmlns) are not attributes here.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The XML library's own type names.
struct _xmlDoc;   // NOLINT(bugprone-reserved-identifier)
struct _xmlNode;  // NOLINT(bugprone-reserved-identifier)

namespace mcost::inline platform {

// The DOM's node type numbers.
enum TXmlNodeType {
  NODE_INVALID = 0,
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_ENTITY_REFERENCE = 5,
  NODE_ENTITY = 6,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
  NODE_DOCUMENT_TYPE = 10,
  NODE_DOCUMENT_FRAGMENT = 11,
  NODE_NOTATION = 12
};

// Whether name is a plain XML name (a name without ':'), the only names
// that SelectSingleNode looks for.
bool IsXmlName(std::string_view name);

class TXmlNode {
 public:
  // No node.
  TXmlNode() = default;
  // node of doc (made by the document; node may be the document itself or
  // one of its attributes).
  TXmlNode(std::shared_ptr<_xmlDoc> doc, _xmlNode* node);

  bool Assigned() const { return node_ != nullptr; }
  explicit operator bool() const { return Assigned(); }

  // NODE_INVALID for no node.
  TXmlNodeType NodeType() const;
  // The qualified name of an element or attribute; "#text", "#comment",
  // "#cdata-section", "#document" and so on for the others; empty for no node.
  std::string NodeName() const;
  // An attribute's value (entity references of the document expanded); the
  // text of every text node below an element or the document, in document
  // order; a text, comment or processing instruction's own text.
  std::string Text() const;

  // An element's attributes in document order; none for any other node.
  int AttributeCount() const;
  std::vector<TXmlNode> Attributes() const;
  // The attribute at 0-based index, or no node when out of range.
  TXmlNode Attribute(int index) const;
  // The attribute of that name, or no node.
  TXmlNode NamedAttribute(std::string_view name) const;

  // The first node in document order that xpath selects, searching the whole
  // document whatever node it is asked of. Two forms are understood:
  //   //name        the first element called name
  //   //name/@attr  the attribute attr of the first element called name that has it
  // with name and attr plain XML names (IsXmlName). Any other text selects
  // nothing and is not evaluated.
  TXmlNode SelectSingleNode(std::string_view xpath) const;

 private:
  std::shared_ptr<_xmlDoc> doc_;
  _xmlNode* node_ = nullptr;
};

// The DOM interface name the language routines were written against.
using IXMLDOMNode = TXmlNode;

}  // namespace mcost::inline platform
