#pragma once
// An XML document read whole into memory (the stand-in for the DOM document
// on libxml2): load from a file or a text, the parse error, the document
// element and the first node of a simple path (XmlNode.h).
//
// Loading is local and quiet: nothing is fetched from the network, no
// external entity or DTD is read, and libxml2 prints nothing; its complaints
// go to the document's parse error. Every text that comes out is UTF-8:
//  - a file is decoded as its XML declaration says (UTF-8 when it says
//    nothing; a byte-order mark counts). "GB2312" is read as GBK, its superset
//    that files so labelled are written in (code page 936);
//  - a text is already UTF-8: an encoding in its declaration is ignored.
// A document that is not well-formed, or breaks the namespace rules, is not
// loaded at all: it has no document element.
#include <memory>
#include <string>
#include <string_view>

#include "platform/XmlNode.h"

namespace mcost::inline platform {

// The outcome of the last load. ErrorCode 0 means the document loaded; any
// other value is libxml2's error number (XML_IO_LOAD_ERROR when the file
// could not be read). Reason is a sentence for the user: the parser's message
// with the line and column, and the file when there is one.
struct TXmlParseError {
  long ErrorCode = 0;
  std::string Reason;
  std::string Url;  // the file as it was read; empty for a text
  int Line = 0;     // 1-based; 0 when unknown
  int LinePos = 0;  // 1-based column; 0 when unknown
};

class TXmlDocument {
 public:
  // An empty document: no document element, parse error code 0.
  TXmlDocument() = default;

  // Reads and parses the file. The last part of fileName matches the file's
  // name without regard to letter case when no file has it exactly. True
  // when the document loaded; the parse error tells why not.
  bool Load(const std::string& fileName);
  // Parses a UTF-8 text.
  bool LoadXML(std::string_view text);

  const TXmlParseError& ParseError() const { return parseError_; }
  // The root element, or no node when nothing is loaded.
  TXmlNode DocumentElement() const;
  // As TXmlNode::SelectSingleNode, over the whole document.
  TXmlNode SelectSingleNode(std::string_view xpath) const;

 private:
  std::shared_ptr<_xmlDoc> doc_;
  TXmlParseError parseError_;

  bool Parse(std::string_view bytes, const std::string& url, const char* encoding);
  void Fail(long code, std::string reason);
};

// The DOM interface name the language routines were written against.
using IXMLDOMDocument = TXmlDocument;

// Document becomes a new document loaded from the file, or from the text.
// The outcome is in document.ParseError(): callers check it, or find no nodes.
void LoadXMLFile(const std::string& fileName, TXmlDocument& document);
void LoadXMLText(const std::string& text, TXmlDocument& document);

}  // namespace mcost::inline platform
