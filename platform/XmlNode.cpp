/*
 * Answers questions about one node of a parsed libxml2 tree by reading the tree in place. A
 * TXmlNode pairs a raw pointer into the tree with a share in the document's ownership and passes
 * that share to the nodes it hands out, so their pointers stay valid. Attributes travel as node
 * pointers too, which is why the type is checked before fields that only some node structures have
 * are read. A path search goes through SplitSimplePath, which accepts or refuses the form, and
 * then FindFirst, which walks the tree.
 */
#include "platform/XmlNode.h"

#include <libxml/tree.h>

#include <utility>

namespace mcost::inline platform {

namespace {

// A null name becomes an empty view, because a string_view must not be built from a null pointer.
// The view owns nothing, so the tree or buffer behind it must outlive it.
std::string_view NameOf(const xmlChar* name) {
  return name == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(name));
}

std::string QualifiedName(const xmlNs* ns, const xmlChar* name) {
  std::string result;
  if (ns != nullptr && ns->prefix != nullptr) {
    result = NameOf(ns->prefix);
    result += ':';
  }
  result += NameOf(name);
  return result;
}

// Whether an element or attribute is called name (a name without prefix).
bool HasPlainName(const xmlNs* ns, const xmlChar* nodeName, std::string_view name) {
  // A default namespace gives an ns whose prefix is null, so an element under a plain xmlns still
  // matches, while p:item does not match item.
  return (ns == nullptr || ns->prefix == nullptr) && NameOf(nodeName) == name;
}

const xmlAttr* FindAttribute(const xmlNode* element, std::string_view name) {
  for (const xmlAttr* attr = element->properties; attr != nullptr; attr = attr->next) {
    if (HasPlainName(attr->ns, attr->name, name)) return attr;
  }
  return nullptr;
}

// Splits "//name" or "//name/@attr" into its names; false for any other text.
bool SplitSimplePath(std::string_view xpath, std::string_view& element, std::string_view& attribute) {
  if (!xpath.starts_with("//")) return false;
  xpath.remove_prefix(2);
  const std::size_t at = xpath.find("/@");
  // For "//item/@id" the text is now "item/@id" and at is 4, giving "item" and "id". Without "/@",
  // at is npos and substr takes everything.
  element = xpath.substr(0, at);
  attribute = at == std::string_view::npos ? std::string_view() : xpath.substr(at + 2);
  if (!IsXmlName(element)) return false;
  // "//item/@" is refused here, so FindFirst can read an empty attribute as "none asked for".
  return at == std::string_view::npos || IsXmlName(attribute);
}

// The first element in document order below root called element and, when
// attribute is not empty, having that attribute; the attribute, or the
// element itself, or nullptr. Walks without recursion, so deep documents
// cannot exhaust the stack.
xmlNode* FindFirst(xmlNode* root, std::string_view element, std::string_view attribute) {
  xmlNode* node = root->children;
  while (node != nullptr) {
    if (node->type == XML_ELEMENT_NODE) {
      if (HasPlainName(node->ns, node->name, element)) {
        if (attribute.empty()) return node;
        if (const xmlAttr* attr = FindAttribute(node, attribute)) {
          return reinterpret_cast<xmlNode*>(const_cast<xmlAttr*>(attr));
        }
      }
      if (node->children != nullptr) {
        node = node->children;
        continue;
      }
    }
    // No way down is left: climb to the nearest ancestor with a next sibling, and end the search
    // on reaching root. If a holds b and d, and b holds c, the walk goes a, b, c, then climbs to b
    // and steps to d.
    while (node != nullptr && node->next == nullptr) {
      node = node->parent;
      if (node == root) node = nullptr;
    }
    if (node != nullptr) node = node->next;
  }
  return nullptr;
}

}  // namespace

bool IsXmlName(std::string_view name) {
  if (name.empty()) return false;
  // The copy supplies the terminating NUL that xmlValidateNCName needs and a view does not
  // promise.
  const std::string text(name);
  if (text.size() != std::char_traits<char>::length(text.c_str())) return false;  // an embedded NUL
  return xmlValidateNCName(reinterpret_cast<const xmlChar*>(text.c_str()), 0) == 0;
}

TXmlNode::TXmlNode(std::shared_ptr<_xmlDoc> doc, _xmlNode* node) : doc_(std::move(doc)), node_(node) {
  // Without a node there is nothing to keep alive, so the document is released.
  if (node_ == nullptr) doc_.reset();
}

TXmlNodeType TXmlNode::NodeType() const {
  if (node_ == nullptr) return NODE_INVALID;
  switch (node_->type) {
    case XML_ELEMENT_NODE: return NODE_ELEMENT;
    case XML_ATTRIBUTE_NODE: return NODE_ATTRIBUTE;
    case XML_TEXT_NODE: return NODE_TEXT;
    case XML_CDATA_SECTION_NODE: return NODE_CDATA_SECTION;
    case XML_ENTITY_REF_NODE: return NODE_ENTITY_REFERENCE;
    case XML_ENTITY_NODE:
    case XML_ENTITY_DECL: return NODE_ENTITY;
    case XML_PI_NODE: return NODE_PROCESSING_INSTRUCTION;
    case XML_COMMENT_NODE: return NODE_COMMENT;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return NODE_DOCUMENT;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE: return NODE_DOCUMENT_TYPE;
    case XML_DOCUMENT_FRAG_NODE: return NODE_DOCUMENT_FRAGMENT;
    case XML_NOTATION_NODE: return NODE_NOTATION;
    default: return NODE_INVALID;
  }
}

std::string TXmlNode::NodeName() const {
  if (node_ == nullptr) return {};
  switch (node_->type) {
    case XML_ELEMENT_NODE: return QualifiedName(node_->ns, node_->name);
    case XML_ATTRIBUTE_NODE: {
      const auto* attr = reinterpret_cast<const xmlAttr*>(node_);
      return QualifiedName(attr->ns, attr->name);
    }
    case XML_TEXT_NODE: return "#text";
    case XML_CDATA_SECTION_NODE: return "#cdata-section";
    case XML_COMMENT_NODE: return "#comment";
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return "#document";
    case XML_DOCUMENT_FRAG_NODE: return "#document-fragment";
    default: return std::string(NameOf(node_->name));
  }
}

std::string TXmlNode::Text() const {
  if (node_ == nullptr) return {};
  // xmlNodeGetContent returns a buffer the caller must release with xmlFree; the unique_ptr does
  // so even if building the string throws.
  std::unique_ptr<xmlChar, void (*)(xmlChar*)> content(xmlNodeGetContent(node_), [](xmlChar* p) { xmlFree(p); });
  return content ? std::string(NameOf(content.get())) : std::string();
}

int TXmlNode::AttributeCount() const {
  if (node_ == nullptr || node_->type != XML_ELEMENT_NODE) return 0;
  int count = 0;
  for (const xmlAttr* attr = node_->properties; attr != nullptr; attr = attr->next) ++count;
  return count;
}

std::vector<TXmlNode> TXmlNode::Attributes() const {
  std::vector<TXmlNode> result;
  if (node_ == nullptr || node_->type != XML_ELEMENT_NODE) return result;
  for (xmlAttr* attr = node_->properties; attr != nullptr; attr = attr->next) {
    result.emplace_back(doc_, reinterpret_cast<xmlNode*>(attr));
  }
  return result;
}

TXmlNode TXmlNode::Attribute(int index) const {
  if (node_ == nullptr || node_->type != XML_ELEMENT_NODE || index < 0) return {};
  xmlAttr* attr = node_->properties;
  // Each step uses up one index. The loop stops at 0 on the wanted attribute, or at null when
  // index is past the end.
  for (; attr != nullptr && index > 0; attr = attr->next) --index;
  return attr == nullptr ? TXmlNode() : TXmlNode(doc_, reinterpret_cast<xmlNode*>(attr));
}

TXmlNode TXmlNode::NamedAttribute(std::string_view name) const {
  if (node_ == nullptr || node_->type != XML_ELEMENT_NODE) return {};
  for (xmlAttr* attr = node_->properties; attr != nullptr; attr = attr->next) {
    // Compares the qualified name, so "p:id" can be found here, unlike in FindAttribute, which
    // accepts unprefixed attributes alone.
    if (QualifiedName(attr->ns, attr->name) == name) return TXmlNode(doc_, reinterpret_cast<xmlNode*>(attr));
  }
  return {};
}

TXmlNode TXmlNode::SelectSingleNode(std::string_view xpath) const {
  if (node_ == nullptr || doc_ == nullptr) return {};
  std::string_view element;
  std::string_view attribute;
  if (!SplitSimplePath(xpath, element, attribute)) return {};
  // The search starts at the document, not at node_. The cast works because xmlDoc begins with the
  // same fields as xmlNode, children among them.
  xmlNode* found = FindFirst(reinterpret_cast<xmlNode*>(doc_.get()), element, attribute);
  return found == nullptr ? TXmlNode() : TXmlNode(doc_, found);
}

}  // namespace mcost::inline platform
