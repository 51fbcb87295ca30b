/*
 * Checks TXmlDocument and TXmlNode through real parses, both of files written byte for byte into
 * test folders and of texts handed over directly. The failure tests look at the error code,
 * reason, line and file name, and expect stderr to stay silent. The rest cover decoding to UTF-8,
 * the XPath forms that select something, attribute access, node lifetime, and which entities are
 * expanded. Tests build their own documents, except the XPath ones, which share the markup that a
 * fixture parses anew for each test. Expected reasons are fragments of message wording, so a
 * change of that wording fails here.
 */
#include "platform/XmlDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/TestPaths.h"
#include "tests/ui/UiTestFiles.h"

using namespace mcost;

namespace {

using namespace lang_text;

// With no match, SelectSingleNode gives an invalid node whose Text is "", so this may also be
// called after a failed load.
std::string MsgOf(const TXmlDocument& document) { return document.SelectSingleNode("//a/@Msg").Text(); }

TEST(XmlDocumentTest, MalformedFileGivesCodeReasonAndPlaceAndPrintsNothing) {
  const std::string dir = MakeTestDir("xml-malformed");
  const std::string file = dir + "/TdmBatch.Lng";
  WriteFileBytes(file, "<Lang>\n  <sA Msg=\"x\">\n</Lang>\n");

  TXmlDocument document;
  // The capture starts just before the load and is read before the first expectation, so it holds
  // only what loading printed.
  testing::internal::CaptureStderr();
  const bool loaded = document.Load(file);
  const std::string printed = testing::internal::GetCapturedStderr();

  EXPECT_FALSE(loaded);
  EXPECT_EQ(printed, "");
  const TXmlParseError& error = document.ParseError();
  EXPECT_NE(error.ErrorCode, 0);
  EXPECT_NE(error.Reason.find("Opening and ending tag mismatch"), std::string::npos) << error.Reason;
  EXPECT_NE(error.Reason.find("line 3"), std::string::npos) << error.Reason;
  EXPECT_NE(error.Reason.find(file), std::string::npos) << error.Reason;
  EXPECT_EQ(error.Line, 3);
  EXPECT_EQ(error.Url, file);
  // Lang and sA were read before the error, yet no partial tree may remain: both the root and the
  // query come back invalid.
  EXPECT_FALSE(document.DocumentElement());
  EXPECT_FALSE(document.SelectSingleNode("//sA/@Msg"));
}

// Texts that must not load, each with a part of the reason the user is given.
TEST(XmlDocumentTest, TextsThatAreNotDocumentsGiveAReasonQuietly) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* reasonPart;
  };
  // The reason part ties a failure to its own defect; without it, a text refused for some other
  // cause would still pass. The byte 0xff cannot occur in UTF-8, and 0x30 cannot follow a Big5
  // lead byte such as 0xa1.
  const std::vector<Case> cases = {
      {"empty", "", "empty"},
      {"unclosed element", "<Lang><sA Msg=\"x\"/>", "Premature end of data"},
      {"unquoted attribute", "<Lang><sA Msg=x/></Lang>", "AttValue"},
      {"two roots", "<a/><b/>", "Extra content"},
      {"undeclared prefix", "<Lang><p:sA Msg=\"x\"/></Lang>", "prefix"},
      {"bytes not in the declared encoding", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a Msg=\"\xff\xfe\"/>",
       "UTF-8"},
      {"bytes that are not Big5", "<?xml version=\"1.0\" encoding=\"Big5\"?><a Msg=\"\xa1\x30\"/>", "conversion"},
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-no-such-code\"?><a Msg=\"x\"/>", "x-no-such-code"},
  };
  const std::string dir = MakeTestDir("xml-bad-texts");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = dir + "/bad.xml";
    WriteFileBytes(file, c.bytes);
    TXmlDocument fromFile;
    TXmlDocument fromText;
    // One capture spans both loads. It has to be read before the next round, because the test
    // library allows one stderr capture at a time.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(fromFile.Load(file));
    const bool textLoaded = fromText.LoadXML(c.bytes);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    EXPECT_NE(fromFile.ParseError().ErrorCode, 0);
    EXPECT_NE(fromFile.ParseError().Reason.find(c.reasonPart), std::string::npos) << fromFile.ParseError().Reason;
    // The file must leave no document in any of these cases, while the text result is judged
    // separately below.
    EXPECT_FALSE(fromFile.DocumentElement());
    // A text is UTF-8 whatever it declares, so only the encoding cases may load from a text.
    if (!textLoaded) {
      EXPECT_NE(fromText.ParseError().ErrorCode, 0);
      EXPECT_FALSE(fromText.ParseError().Reason.empty());
    }
  }
}

TEST(XmlDocumentTest, FileThatCannotBeReadNamesTheFileAndTheCause) {
  const std::string dir = MakeTestDir("xml-unreadable");
  struct Case {
    std::string path;
    const char* cause;
  };
  // The causes are the system's messages for a path that does not exist and for one that exists
  // but is a folder. The second case matters because opening a folder for reading can succeed,
  // with the failure coming only at the read.
  const std::vector<Case> cases = {{dir + "/Missing.Lng", "No such file"}, {dir, "Is a directory"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TXmlDocument document;
    EXPECT_FALSE(document.Load(c.path));
    EXPECT_NE(document.ParseError().ErrorCode, 0);
    EXPECT_NE(document.ParseError().Reason.find(c.path), std::string::npos) << document.ParseError().Reason;
    EXPECT_NE(document.ParseError().Reason.find(c.cause), std::string::npos) << document.ParseError().Reason;
    EXPECT_FALSE(document.DocumentElement());
  }
}

// One file is on the disk, under its mixed-case name. On a case-sensitive file system the other
// two spellings are found only if Load looks for the name itself. The folder part is given
// exactly, so nothing is shown here about folders.
TEST(XmlDocumentTest, FileNameMatchesIgnoringLetterCase) {
  const std::string dir = MakeTestDir("xml-case");
  WriteFileBytes(dir + "/TdmBatch.Lng", "<a Msg=\"found\"/>");
  for (const char* name : {"TdmBatch.Lng", "tdmbatch.lng", "TDMBATCH.LNG"}) {
    SCOPED_TRACE(name);
    TXmlDocument document;
    ASSERT_TRUE(document.Load(dir + "/" + name)) << document.ParseError().Reason;
    EXPECT_EQ(MsgOf(document), "found");
    // The code must be 0 for the other spellings too: an exact name that was not found first may
    // leave no error behind.
    EXPECT_EQ(document.ParseError().ErrorCode, 0);
  }
}

// Every text comes out as UTF-8, decoded as the file declares; traditional
// characters stay traditional.
TEST(XmlDocumentTest, FilesAreDecodedByTheirDeclaredEncoding) {
  struct Case {
    const char* name;
    const char* encoding;  // nullptr: no declaration
    std::string_view msgBytes;
    std::string_view expected;
  };
  // In the row with the gb2312 label, the second byte of the text is 0x59, below the 0xa1 where
  // GB2312 bytes start. It decodes only if that label is read as the wider GBK. The upper and
  // lower case labels show that the case of an encoding name does not matter.
  const Case cases[] = {
      {"UTF-8 without declaration", nullptr, kSimplifiedUtf8, kSimplifiedUtf8},
      {"UTF-8 declared", "UTF-8", kTraditionalUtf8, kTraditionalUtf8},
      {"GB2312", "GB2312", kSimplifiedGb2312, kSimplifiedUtf8},
      {"GB2312 label on GBK text", "gb2312", kTraditionalGbk, kTraditionalUtf8},
      {"GBK", "GBK", kTraditionalGbk, kTraditionalUtf8},
      {"Big5", "Big5", kTraditionalBig5, kTraditionalUtf8},
      {"BIG5 upper case", "BIG5", kTraditionalBig5, kTraditionalUtf8},
  };
  const std::string dir = MakeTestDir("xml-encodings");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    // Without a declaration the file starts directly with <Lang>, and XML then takes it as UTF-8.
    if (c.encoding != nullptr) bytes = std::string("<?xml version=\"1.0\" encoding=\"") + c.encoding + "\"?>\n";
    bytes += "<Lang><a Msg=\"";
    // The same bytes go into the attribute and into the element's content, so the two kinds of
    // text are both compared after decoding.
    bytes += c.msgBytes;
    bytes += "\">";
    bytes += c.msgBytes;
    bytes += "</a></Lang>";
    WriteFileBytes(dir + "/file.Lng", bytes);

    TXmlDocument document;
    // A failed load ends the whole test here, and the trace names the encoding that was being
    // tried.
    ASSERT_TRUE(document.Load(dir + "/file.Lng")) << document.ParseError().Reason;
    EXPECT_EQ(MsgOf(document), c.expected);
    EXPECT_EQ(document.SelectSingleNode("//a").Text(), c.expected);
  }
}

TEST(XmlDocumentTest, TextIsUtf8WhateverItsDeclarationSays) {
  TXmlDocument document;
  // The declaration says GB2312 but the bytes are UTF-8. If the declaration were followed, the
  // characters would come out different and the comparison below would fail.
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"GB2312\"?><Lang><a Msg=\"" + std::string(kSimplifiedUtf8) + "\"/></Lang>";
  ASSERT_TRUE(document.LoadXML(text)) << document.ParseError().Reason;
  EXPECT_EQ(MsgOf(document), kSimplifiedUtf8);
  // A text has no file behind it, so there is no name to report.
  EXPECT_EQ(document.ParseError().Url, "");
}

// Holds one document with the cases that selection has to tell apart: names repeated at several
// depths, an element without the attribute, an empty attribute, prefixed names beside plain ones,
// and escaped characters. If the parse in SetUp fails, the assertion there keeps the test body
// from running.
class XmlSelectTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        document_.LoadXML("<Lang Caption=\"root\">\n"
                          "  <sA Msg=\"first\"/>\n"
                          "  <Group>\n"
                          "    <sB/>\n"
                          "    <sA Msg=\"second\"/>\n"
                          "    <Deep><sB Msg=\"deep b\"/></Deep>\n"
                          "  </Group>\n"
                          "  <p:sC xmlns:p=\"urn:x\" Msg=\"prefixed\"/>\n"
                          "  <sC p:Msg=\"prefixed attribute\" Msg=\"plain c\" xmlns:p=\"urn:x\"/>\n"
                          "  <sD Msg=\"\"/>\n"
                          "  <sE Msg=\"a &amp; b &#x8CC7; &lt;\"/>\n"
                          "</Lang>\n"))
        << document_.ParseError().Reason;
  }
  TXmlDocument document_;
};

TEST_F(XmlSelectTest, FirstMatchInDocumentOrder) {
  struct Case {
    const char* xpath;
    TXmlNodeType type;
    const char* text;
  };
  // An unprefixed name matches only unprefixed nodes: //sC/@Msg passes over p:sC, whose Msg is
  // "prefixed", and over p:Msg on the next sC, and gives "plain c". In the sE row, &#x8CC7; comes
  // out as the three UTF-8 bytes e8 b3 87.
  const Case cases[] = {
      {"//sA/@Msg", NODE_ATTRIBUTE, "first"},
      // The first sB has no Msg: the first Msg of an sB is the deeper one.
      {"//sB/@Msg", NODE_ATTRIBUTE, "deep b"},
      {"//Lang/@Caption", NODE_ATTRIBUTE, "root"},
      {"//sC/@Msg", NODE_ATTRIBUTE, "plain c"},
      {"//sD/@Msg", NODE_ATTRIBUTE, ""},
      {"//sE/@Msg", NODE_ATTRIBUTE, "a & b \xe8\xb3\x87 <"},
      {"//Deep", NODE_ELEMENT, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xpath);
    const TXmlNode node = document_.SelectSingleNode(c.xpath);
    // Validity is checked apart from the text because the Msg of sD is "" and still a real node,
    // while a missing attribute is an invalid one.
    ASSERT_TRUE(node);
    EXPECT_EQ(node.NodeType(), c.type);
    EXPECT_EQ(node.Text(), c.text);
  }
  // The first sB is the one without attributes, wherever the search starts.
  const TXmlNode deep = document_.SelectSingleNode("//Deep");
  // The search starts at the document root even when asked of an inner node. The sB inside Deep
  // has one attribute, so a count of 0 shows that the earlier sB was found.
  const TXmlNode firstB = deep.SelectSingleNode("//sB");
  ASSERT_TRUE(firstB);
  EXPECT_EQ(firstB.AttributeCount(), 0);
  EXPECT_EQ(document_.DocumentElement().SelectSingleNode("//sA/@Msg").Text(), "first");
}

// The list mixes names that are absent, valid XPath beyond the two forms, and broken text. Several
// would match in full XPath, such as /Lang or //sC/@p:Msg, but here the answer is an invalid node,
// neither an exception nor a match on the part that was understood.
TEST_F(XmlSelectTest, AnythingButTheTwoSimpleFormsSelectsNothing) {
  for (const char* xpath : {"//Missing",
                            "//sA/@Other",
                            "//sA[2]/@Msg",
                            "/Lang",
                            "Lang",
                            "//Group/sA",
                            "//*",
                            "//sA/@*",
                            "//sA/@Msg | //sB/@Msg",
                            "//sA/@Msg|//sB/@Msg",
                            "//p:sC",
                            "//sC/@p:Msg",
                            "",
                            "//",
                            "//sA/@",
                            "// sA",
                            "//sA/@Msg/..",
                            "//sA/@Msg/@Msg",
                            "//sA//@Msg",
                            "//sA/text()"}) {
    SCOPED_TRACE(xpath);
    EXPECT_FALSE(document_.SelectSingleNode(xpath));
  }
}

TEST(XmlNodeTest, AttributesByIndexAndByName) {
  TXmlDocument document;
  // Dots and underscores are legal in XML names, so Font.Color is one attribute name and not a
  // path.
  ASSERT_TRUE(document.LoadXML("<Form Caption=\"Title\" Font.Color=\"clRed\" Lines_2=\"third\"><x/>text</Form>"));
  const TXmlNode form = document.DocumentElement();
  EXPECT_EQ(form.NodeType(), NODE_ELEMENT);
  EXPECT_EQ(form.NodeName(), "Form");
  EXPECT_EQ(form.Text(), "text");
  ASSERT_EQ(form.AttributeCount(), 3);

  const char* names[] = {"Caption", "Font.Color", "Lines_2"};
  const char* texts[] = {"Title", "clRed", "third"};
  const std::vector<TXmlNode> all = form.Attributes();
  // The size is asserted before the loop because all[i] is not range-checked.
  ASSERT_EQ(all.size(), 3u);
  // Access by index, the whole list and access by name must agree, in the order the attributes are
  // written.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    const TXmlNode byIndex = form.Attribute(i);
    ASSERT_TRUE(byIndex);
    EXPECT_EQ(byIndex.NodeType(), NODE_ATTRIBUTE);
    EXPECT_EQ(byIndex.NodeName(), names[i]);
    EXPECT_EQ(byIndex.Text(), texts[i]);
    EXPECT_EQ(all[i].NodeName(), names[i]);
    EXPECT_EQ(form.NamedAttribute(names[i]).Text(), texts[i]);
  }
  // Valid indexes run from 0 to 2 here; one past either end gives an invalid node instead of an
  // exception.
  EXPECT_FALSE(form.Attribute(3));
  EXPECT_FALSE(form.Attribute(-1));
  EXPECT_FALSE(form.NamedAttribute("caption"));  // names are case-sensitive
  // Only elements have attributes.
  EXPECT_EQ(form.Attribute(0).AttributeCount(), 0);
  EXPECT_FALSE(form.Attribute(0).Attribute(0));

  // A default-constructed node answers every question with an empty value, which is what lets
  // calls be chained on a search that found nothing.
  const TXmlNode none;
  EXPECT_EQ(none.NodeType(), NODE_INVALID);
  EXPECT_EQ(none.NodeName(), "");
  EXPECT_EQ(none.Text(), "");
  EXPECT_EQ(none.AttributeCount(), 0);
  EXPECT_FALSE(none.SelectSingleNode("//Form"));
}

TEST(XmlNodeTest, NodesStayValidAfterTheDocumentIsReplaced) {
  TXmlDocument document;
  LoadXMLText("<Lang><sA Msg=\"kept text\"/></Lang>", document);
  // Both nodes come from the first tree. The second load and the assignment below take that tree
  // away from the document, so the nodes themselves must keep alive what they read, whether they
  // stand for an attribute or an element.
  const TXmlNode msg = document.SelectSingleNode("//sA/@Msg");
  const TXmlNode element = document.SelectSingleNode("//sA");
  LoadXMLText("<Other><sB Msg=\"some other text of the same length\"/></Other>", document);
  EXPECT_EQ(document.SelectSingleNode("//sB/@Msg").Text(), "some other text of the same length");
  document = TXmlDocument();
  EXPECT_EQ(msg.Text(), "kept text");
  EXPECT_EQ(element.NamedAttribute("Msg").Text(), "kept text");
}

TEST(XmlDocumentTest, LoadReplacesTheWholeDocument) {
  TXmlDocument document;
  // A new document reports code 0 though it has no root, so code 0 alone does not mean that
  // something was loaded.
  EXPECT_EQ(document.ParseError().ErrorCode, 0);
  EXPECT_FALSE(document.DocumentElement());

  LoadXMLText("<a Msg=\"one\"/>", document);
  EXPECT_EQ(MsgOf(document), "one");
  // The tag is never closed, so this load fails, and the "one" of the previous load must go with
  // it instead of staying readable.
  LoadXMLText("<a Msg=\"two\"", document);
  EXPECT_NE(document.ParseError().ErrorCode, 0);
  EXPECT_FALSE(document.DocumentElement());
  EXPECT_FALSE(document.SelectSingleNode("//a/@Msg"));

  const std::string dir = MakeTestDir("xml-reload");
  WriteFileBytes(dir + "/good.xml", "<a Msg=\"three\"/>");
  // A success after a failure has to clear the old code and reason too.
  LoadXMLFile(dir + "/good.xml", document);
  EXPECT_EQ(document.ParseError().ErrorCode, 0);
  EXPECT_EQ(document.ParseError().Reason, "");
  EXPECT_EQ(MsgOf(document), "three");
  // A file that cannot be read empties the document just as a malformed text does: "three" may not
  // survive.
  LoadXMLFile(dir + "/missing.xml", document);
  EXPECT_NE(document.ParseError().ErrorCode, 0);
  EXPECT_FALSE(document.DocumentElement());
}

// Nothing outside the document is read: no external entity, no external
// DTD or parameter entity, nothing from the network.
TEST(XmlDocumentTest, ReadsNothingFromOutsideTheDocument) {
  const std::string dir = MakeTestDir("xml-external");
  WriteFileBytes(dir + "/secret.txt", "LEAKED-SECRET");
  WriteFileBytes(dir + "/secret.dtd", "<!ENTITY leak \"LEAKED-SECRET\">");
  // The marker text stands only in the two side files. They are reached by a general entity, by a
  // parameter entity that pulls in the DTD, and by the DTD named in the DOCTYPE; the last case
  // names a DTD on the network.
  const std::string cases[] = {
      "<!DOCTYPE Lang [<!ENTITY secret SYSTEM \"" + dir +
          "/secret.txt\">]>\n"
          "<Lang><a Msg=\"x\"/>&secret;</Lang>",
      "<!DOCTYPE Lang [<!ENTITY % ext SYSTEM \"" + dir +
          "/secret.dtd\"> %ext;]>\n"
          "<Lang><a Msg=\"&leak;\"/>&leak;</Lang>",
      "<!DOCTYPE Lang SYSTEM \"" + dir + "/secret.dtd\">\n<Lang><a Msg=\"&leak;\"/>&leak;</Lang>",
      "<!DOCTYPE Lang SYSTEM \"http://127.0.0.1:9/lang.dtd\">\n<Lang><a Msg=\"x\"/></Lang>",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    WriteFileBytes(dir + "/doc.xml", text);
    TXmlDocument document;
    testing::internal::CaptureStderr();
    // The result is ignored because either outcome is allowed. After a failed load the root is
    // invalid and its Text is "", so the searches below still work and find no marker.
    document.Load(dir + "/doc.xml");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(document.DocumentElement().Text().find("LEAKED"), std::string::npos);
    EXPECT_EQ(MsgOf(document).find("LEAKED"), std::string::npos);
  }
}

// Entities declared inside the document are expanded, as the DOM does.
TEST(XmlDocumentTest, InternalEntitiesAreExpanded) {
  TXmlDocument document;
  ASSERT_TRUE(document.LoadXML("<!DOCTYPE Lang [<!ENTITY app \"Costing\">]><Lang><a Msg=\"&app; run\"/></Lang>"))
      << document.ParseError().Reason;
  EXPECT_EQ(MsgOf(document), "Costing run");
}

}  // namespace
