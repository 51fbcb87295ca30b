/*
 * Parses XML from a file or from memory with libxml2 and keeps either a complete document or a
 * description of the failure. Load finds and reads the file and picks an encoding, LoadXML takes
 * its text as UTF-8, and both end in Parse. During a parse, errors reach one ErrorSink by two
 * routes, the parser context and the thread's handlers, and Parse turns what it gathered into the
 * parse error. Nodes handed out receive the shared document pointer along with their place in the
 * tree.
 */
#include "platform/XmlDocument.h"

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlversion.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <new>
#include <system_error>
#include <utility>

#include "platform/AsciiText.h"
#include "platform/FileNameCase.h"

namespace mcost::inline platform {

namespace {

#if LIBXML_VERSION >= 21200
using ErrorArg = const xmlError*;
#else
using ErrorArg = xmlError*;
#endif

void InitLibxml() {
  // A local static is initialized once even when several threads arrive together, so xmlInitParser
  // runs a single time from here.
  static const bool initialized = (xmlInitParser(), true);
  (void)initialized;
}

// A message of libxml2 on one line: its line breaks become blanks.
std::string OneLine(std::string_view message) {
  std::string line(TrimBlanks(message));
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

// The first error of a parse (warnings do not count) and the first place
// that any error names: a decoding error comes without a line, the parser's
// complaint that follows it has one.
struct ErrorSink {
  bool failed = false;
  long code = 0;
  std::string message;
  int line = 0;
  int column = 0;

  void Record(ErrorArg error) {
    if (error == nullptr || error->level < XML_ERR_ERROR) return;
    if (!failed) {
      failed = true;
      code = error->code;
      message = error->message != nullptr ? OneLine(error->message) : std::string();
    }
    // Kept apart from the message, so the position may come from a later error than the text does.
    // For parser errors libxml2 puts the column in int2.
    if (line == 0 && error->line > 0) {
      line = error->line;
      column = error->int2;
    }
  }
};

// The handler of the document's own parser context.
void OnParserError(void* userData, ErrorArg error) {
  // libxml2 passes the parser context as user data here; its _private field is free for the
  // application, and Parse stores the sink there.
  auto* ctxt = static_cast<xmlParserCtxt*>(userData);
  if (ctxt != nullptr && ctxt->_private != nullptr) static_cast<ErrorSink*>(ctxt->_private)->Record(error);
}

// The handlers for what libxml2 raises without a parser context (decoding
// errors): set for this thread only, for the length of one parse.
void OnThreadError(void* sink, ErrorArg error) { static_cast<ErrorSink*>(sink)->Record(error); }
void IgnoreGenericMessage(void*, const char*, ...) {}

class ScopedThreadErrorHandlers {
 public:
  // The handlers in force are saved before the body replaces them, so the destructor can put them
  // back on every way out of the scope, an exception included.
  explicit ScopedThreadErrorHandlers(ErrorSink* sink)
      : structured_(xmlStructuredError),
        structuredContext_(xmlStructuredErrorContext),
        generic_(xmlGenericError),
        genericContext_(xmlGenericErrorContext) {
    xmlSetStructuredErrorFunc(sink, OnThreadError);
    xmlSetGenericErrorFunc(sink, IgnoreGenericMessage);
  }
  ~ScopedThreadErrorHandlers() {
    xmlSetStructuredErrorFunc(structuredContext_, structured_);
    xmlSetGenericErrorFunc(genericContext_, generic_);
  }
  // A copy would restore the saved handlers a second time, possibly over ones set since.
  ScopedThreadErrorHandlers(const ScopedThreadErrorHandlers&) = delete;
  ScopedThreadErrorHandlers& operator=(const ScopedThreadErrorHandlers&) = delete;

 private:
  xmlStructuredErrorFunc structured_;
  void* structuredContext_;
  xmlGenericErrorFunc generic_;
  void* genericContext_;
};

struct ParserCtxtFree {
  void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};
struct FileClose {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The encoding that the XML declaration at the very start of bytes names;
// empty when there is no declaration or it names none.
std::string_view DeclaredEncoding(std::string_view bytes) {
  if (!bytes.starts_with("<?xml")) return {};
  const std::size_t end = bytes.find("?>");
  if (end == std::string_view::npos) return {};
  const std::string_view decl = bytes.substr(5, end - 5);
  // A blank must follow, or another instruction such as "<?xml-stylesheet" would be taken for the
  // declaration.
  if (decl.empty() || !IsXmlSpace(decl.front())) return {};
  std::size_t i = decl.find("encoding");
  if (i == std::string_view::npos) return {};
  // Skips the eight letters of "encoding"; blanks are then allowed on both sides of the equals
  // sign.
  i += 8;
  while (i < decl.size() && IsXmlSpace(decl[i])) ++i;
  if (i >= decl.size() || decl[i] != '=') return {};
  ++i;
  while (i < decl.size() && IsXmlSpace(decl[i])) ++i;
  if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\'')) return {};
  // The value ends at the same kind of quote that opened it: encoding = 'GB2312' yields GB2312.
  // The result is a view into the caller's bytes and must not outlive them.
  const std::size_t close = decl.find(decl[i], i + 1);
  if (close == std::string_view::npos) return {};
  return decl.substr(i + 1, close - i - 1);
}

// The whole file; false with the system's reason when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& problem) {
  // Cleared so that an older error is not reported as the reason for this one.
  errno = 0;
  std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    problem = std::error_code(errno, std::generic_category()).message();
    return false;
  }
  char buffer[64 * 1024];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, n);
  // fread returns 0 both at the end of the file and on an error; without this test a file read
  // halfway would pass as whole.
  if (std::ferror(file.get())) {
    problem = std::error_code(errno, std::generic_category()).message();
    return false;
  }
  return true;
}

}  // namespace

bool TXmlDocument::Load(const std::string& fileName) {
  // The former document and error go first, so a load that fails early does not leave old content
  // behind.
  doc_.reset();
  parseError_ = TXmlParseError();
  if (fileName.empty()) {
    Fail(XML_IO_LOAD_ERROR, "No file name was given for the XML document");
    return false;
  }
  const std::string path = ResolveFileIgnoringCase(fileName);
  // Set before the file is read, so the error names the file even when reading fails; Fail leaves
  // this field alone.
  parseError_.Url = path;
  std::string bytes;
  std::string problem;
  if (!ReadWholeFile(path, bytes, problem)) {
    Fail(XML_IO_LOAD_ERROR, "The file " + path + " cannot be read: " + problem);
    return false;
  }
  // Files labelled GB2312 hold code page 936, which is GBK.
  const char* encoding = SameTextIgnoringCase(DeclaredEncoding(bytes), "GB2312") ? "GBK" : nullptr;
  // With a null encoding libxml2 works it out itself from the byte order mark or the declaration.
  return Parse(bytes, path, encoding);
}

bool TXmlDocument::LoadXML(std::string_view text) {
  doc_.reset();
  parseError_ = TXmlParseError();
  // The text is already UTF-8, so passing the encoding makes Parse ignore a declaration that names
  // another one.
  return Parse(text, std::string(), "UTF-8");
}

bool TXmlDocument::Parse(std::string_view bytes, const std::string& url, const char* encoding) {
  InitLibxml();
  const std::string where = url.empty() ? std::string() : " of " + url;
  // libxml2 takes the size as an int, and a larger one would be cut by the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    Fail(XML_ERR_INTERNAL_ERROR, "The XML document" + where + " is too large to be read");
    return false;
  }
  std::unique_ptr<xmlParserCtxt, ParserCtxtFree> ctxt(xmlNewParserCtxt());
  if (!ctxt) throw std::bad_alloc();

  ErrorSink sink;
  ctxt->_private = &sink;
  ctxt->sax->serror = OnParserError;
  // XML_PARSE_NONET keeps the parser from fetching anything over the network.
  int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  if (encoding != nullptr) options |= XML_PARSE_IGNORE_ENC;  // the encoding given wins over the declaration

  xmlDoc* raw = nullptr;
  {
    ScopedThreadErrorHandlers quiet(&sink);
    raw = xmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()),
                            url.empty() ? nullptr : url.c_str(), encoding, options);
  }
  std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> owned(raw, [](xmlDoc* d) { xmlFreeDoc(d); });
  // A returned tree does not prove success: a namespace error, such as an unbound prefix, can
  // still leave one. Both flags and the sink are therefore checked, and `owned` frees a tree that
  // is refused.
  const bool wellFormed = ctxt->wellFormed != 0 && ctxt->nsWellFormed != 0;
  if (owned && wellFormed && !sink.failed) {
    // If the shared pointer cannot allocate its counter, it runs the deleter itself, so the
    // released tree does not leak.
    doc_ = std::shared_ptr<_xmlDoc>(owned.release(), [](xmlDoc* d) { xmlFreeDoc(d); });
    return true;
  }

  std::string reason = sink.message.empty() ? "The XML document is not well-formed" : sink.message;
  if (sink.line > 0) {
    reason += " (line " + std::to_string(sink.line) + ", column " + std::to_string(sink.column) + where + ")";
  } else if (!url.empty()) {
    reason += " (" + url + ")";
  }
  // A parse can fail with nothing in the sink; the general code and text then stand in for the
  // missing error.
  Fail(sink.failed ? sink.code : static_cast<long>(XML_ERR_INTERNAL_ERROR), std::move(reason));
  parseError_.Line = sink.line;
  parseError_.LinePos = sink.column;
  return false;
}

// Drops the document, so a failure and a document do not exist together. Url, Line and LinePos are
// left to the caller.
void TXmlDocument::Fail(long code, std::string reason) {
  doc_.reset();
  parseError_.ErrorCode = code;
  parseError_.Reason = std::move(reason);
}

TXmlNode TXmlDocument::DocumentElement() const {
  if (!doc_) return {};
  return TXmlNode(doc_, xmlDocGetRootElement(doc_.get()));
}

TXmlNode TXmlDocument::SelectSingleNode(std::string_view xpath) const {
  if (!doc_) return {};
  // The search starts from the document node, not the root element. The cast relies on libxml2
  // laying out xmlDoc and xmlNode with the same leading fields.
  return TXmlNode(doc_, reinterpret_cast<xmlNode*>(doc_.get())).SelectSingleNode(xpath);
}

void LoadXMLFile(const std::string& fileName, TXmlDocument& document) {
  // Starts from a fresh object. The result of Load is not passed on, so the caller has to learn of
  // a failure from the document itself.
  document = TXmlDocument();
  document.Load(fileName);
}

void LoadXMLText(const std::string& text, TXmlDocument& document) {
  document = TXmlDocument();
  document.LoadXML(text);
}

}  // namespace mcost::inline platform
