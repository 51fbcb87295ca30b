/*
 * Covers the lookup of translated messages. A call takes the code page from the client's or
 * server's profile, or else from the system, turns it into a language code and so into a folder,
 * opens the file there and returns the Msg attribute of the entry named by the key. If no message
 * is found, the caller's default comes back. The fixture points the registry at a scratch client
 * and server, and each test must write its profile and files before asking; the small text helpers
 * are tested without it.
 */
#include "ui/LanguageFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixtures/ScopedEnvironment.h"
#include "fixtures/ScopedRegistry.h"
#include "fixtures/TestPaths.h"
#include "platform/SystemInfo.h"
#include "tests/ui/UiTestFiles.h"

using namespace mcost;

namespace {

using namespace lang_text;

// A language file of one message per entry, UTF-8.
std::string LangFile(const std::string& entries) {
  // The document element carries Caption but no Msg, which a later test relies on when it asks for
  // TdmBatch itself.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TdmBatch Caption=\"Batch\">\n" + entries + "</TdmBatch>\n";
}

// msg is inserted as it is, so a caller must write characters such as ampersands and angle
// brackets as XML references.
std::string Entry(const std::string& key, const std::string& msg) { return "  <" + key + " Msg=\"" + msg + "\"/>\n"; }

TEST(GetTokenTest, PiecesOfADelimitedText) {
  struct Case {
    const char* s;
    const char* delimiter;
    int index;
    const char* expected;
  };
  // Indices count from 1; 0, -1 and any index past the last piece give an empty token.
  // Neighbouring delimiters enclose an empty piece, so in a,,b the third piece is b. A delimiter
  // matches only as a whole: a:b::c split at :: begins with a:b. An empty delimiter leaves the
  // text in one piece.
  const Case cases[] = {
      {"a,b,c", ",", 1, "a"},    {"a,b,c", ",", 3, "c"},       {"a,b,c", ",", 4, ""},    {"Caption", "_", 1, "Caption"},
      {"Caption", "_", 2, ""},   {"Lines_2", "_", 1, "Lines"}, {"Lines_2", "_", 2, "2"}, {"Items_1_2", "_", 2, "1"},
      {"a,,b", ",", 2, ""},      {"a,,b", ",", 3, "b"},        {"a,", ",", 2, ""},       {",a", ",", 1, ""},
      {"a::b::c", "::", 2, "b"}, {"a:b::c", "::", 1, "a:b"},   {"a,b", ",", 0, ""},      {"a,b", ",", -1, ""},
      {"", ",", 1, ""},          {"a,b", "", 1, "a,b"},        {"a,b", "", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.s) + " / " + c.delimiter + " / " + std::to_string(c.index));
    // A leftover value, so that a call which forgets to write an empty result is noticed.
    std::string token = "stale";
    GetToken(c.s, c.delimiter, c.index, token);
    EXPECT_EQ(token, c.expected);
  }
  // The text and the token may be one string.
  std::string s = "Font.Color";
  // Here writing the token overwrites the source, so the piece has to be taken out before the
  // result is assigned.
  GetToken(s, ".", 2, s);
  EXPECT_EQ(s, "Color");
}

TEST(CodePageToLangCodeTest, OnlyTheThreeCodePagesHaveALanguage) {
  struct Case {
    const char* codePage;
    const char* code;
  };
  // The text is compared exactly: a leading blank or an extra digit, as in 9500, already means no
  // language.
  const Case cases[] = {{"936", "CHS"}, {"950", "CHT"}, {"437", "ENG"}, {"1252", ""},
                        {"65001", ""},  {"", ""},       {" 950", ""},   {"9500", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    std::string code = "stale";
    CodePageToLangCode(c.codePage, code);
    EXPECT_EQ(code, c.code);
  }
}

TEST(GetAttributeTextTest, OnlyAttributesHaveAText) {
  TXmlDocument document;
  ASSERT_TRUE(document.LoadXML("<Lang><sA Msg=\"message\">element text</sA></Lang>"));
  std::string text = "stale";
  GetAttributeText(document.SelectSingleNode("//sA/@Msg"), text);
  EXPECT_EQ(text, "message");
  // text still holds message from the call before, so this also shows that it gets cleared.
  GetAttributeText(document.SelectSingleNode("//sA"), text);
  EXPECT_EQ(text, "");
  text = "stale";
  GetAttributeText(TXmlNode(), text);
  EXPECT_EQ(text, "");
}

// A registry pointing at a client and a server installation in a scratch
// folder; each test writes the profiles and language files it needs.
class LanguageFileTest : public testing::Test {
 protected:
  LanguageFileTest()
      : root_(MakeTestDir("langfile")),
        client_(root_ + "/client/"),
        server_(root_ + "/server/"),
        registry_(
            "[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\n"
            "ClientPath = " +
            root_ +
            "/client\n"
            "ServerPath = " +
            root_ + "/server\n"),
        systemCodePage_(kSystemCodePageVariable, nullptr) {
    std::filesystem::create_directories(client_);
    std::filesystem::create_directories(server_);
  }

  // The profile of the design type with [CodePage] UICodePage; none when codePage is null.
  void WriteProfile(TDesignType type, const char* codePage) const {
    // The profile exists even when codePage is null and merely lacks the [CodePage] section.
    std::string text = "[ProductVersion]\nVersion=9\n";
    if (codePage != nullptr) text += std::string("[CodePage]\nUICodePage=") + codePage + "\n";
    WriteFileBytes(type == dtClient ? client_ + "TressimerC.ini" : server_ + "TressimerS.ini", text);
  }

  std::string Msg(TDesignType type, const std::string& msgId, const std::string& fileName = "TdmBatch") const {
    // A result of stale would mean the output was not written, the default that no message was
    // found.
    std::string text = "stale";
    GetLangMsg(type, fileName, msgId, "the default", text);
    return text;
  }

  std::string Folder(TDesignType type) const {
    std::string folder = "stale";
    GetLangFolder(type, folder);
    return folder;
  }

  // Everything the language routines wrote to the alert log.
  std::string AlertLog() const {
    std::string text;
    std::error_code error;
    // If there is no Log folder, the constructor with the error code yields the end iterator
    // instead of throwing, and the result is empty. The order of files in a directory is
    // unspecified, so callers may search the text but not rely on its order. The client's folder
    // is searched for calls with dtServer too.
    for (std::filesystem::directory_iterator it(client_ + "Log", error), end; !error && it != end;
         it.increment(error)) {
      if (it->path().filename().string().starts_with(std::string("Alert_") + kLangAlertLogName + "_")) {
        text += ReadFileBytes(it->path().string());
      }
    }
    return text;
  }

  // root_ must stay first: members are initialised in the order of declaration, and client_,
  // server_ and registry_ are built from it.
  const std::string root_;
  const std::string client_;
  const std::string server_;
  ScopedRegistry registry_;
  ScopedEnvironment systemCodePage_;
};

TEST_F(LanguageFileTest, CodePageOfTheProfileChoosesTheFolder) {
  WriteFileBytes(server_ + "MultiLanguage/CHT/TdmBatch.Lng",
                 std::string("<?xml version=\"1.0\" encoding=\"Big5\"?>\n<TdmBatch><sNoValidInfo Msg=\"") +
                     std::string(kTraditionalBig5) + "\"/></TdmBatch>");
  WriteFileBytes(server_ + "MultiLanguage/CHS/TdmBatch.Lng",
                 std::string("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<TdmBatch><sNoValidInfo Msg=\"") +
                     std::string(kSimplifiedGb2312) + "\"/></TdmBatch>");
  WriteFileBytes(server_ + "MultiLanguage/ENG/TdmBatch.Lng", LangFile(Entry("sNoValidInfo", "No valid data")));
  struct Case {
    const char* codePage;
    std::string folder;
    std::string text;
  };
  // Each folder holds the same key with a different text, so the text shows which folder was used.
  // 1252 has no language: the folder is empty and the default comes back.
  const Case cases[] = {
      {"950", server_ + "MultiLanguage/CHT/", std::string(kTraditionalUtf8)},
      {"936", server_ + "MultiLanguage/CHS/", std::string(kSimplifiedUtf8)},
      {"437", server_ + "MultiLanguage/ENG/", "No valid data"},
      {"1252", "", "the default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    WriteProfile(dtServer, c.codePage);
    EXPECT_EQ(Folder(dtServer), c.folder);
    std::string folder = "stale";
    GetServerLangFolder(folder);
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(Msg(dtServer, "sNoValidInfo"), c.text);
  }
}

TEST_F(LanguageFileTest, ClientAndServerProfilesAreKeptApart) {
  WriteProfile(dtClient, "936");
  WriteProfile(dtServer, "950");
  WriteFileBytes(client_ + "MultiLanguage/CHS/TdmBatch.Lng", LangFile(Entry("sTitle", "client CHS")));
  WriteFileBytes(server_ + "MultiLanguage/CHT/TdmBatch.Lng", LangFile(Entry("sTitle", "server CHT")));
  // A decoy: if the client's 936 were used for the server, this text would come back instead of
  // server CHT.
  WriteFileBytes(server_ + "MultiLanguage/CHS/TdmBatch.Lng", LangFile(Entry("sTitle", "server CHS")));

  EXPECT_EQ(Folder(dtClient), client_ + "MultiLanguage/CHS/");
  std::string folder;
  GetClientLangFolder(folder);
  EXPECT_EQ(folder, client_ + "MultiLanguage/CHS/");
  EXPECT_EQ(Msg(dtClient, "sTitle"), "client CHS");
  EXPECT_EQ(Msg(dtServer, "sTitle"), "server CHT");
  // Any design type but the client's is the server's.
  EXPECT_EQ(Msg(static_cast<TDesignType>(7), "sTitle"), "server CHT");
}

TEST_F(LanguageFileTest, WithoutAProfileCodePageTheSystemCodePageChooses) {
  WriteProfile(dtServer, nullptr);
  WriteFileBytes(server_ + "MultiLanguage/CHT/TdmBatch.Lng", LangFile(Entry("sTitle", "CHT title")));
  WriteFileBytes(server_ + "MultiLanguage/ENG/TdmBatch.Lng", LangFile(Entry("sTitle", "ENG title")));
  systemCodePage_.Set("950");
  EXPECT_EQ(Msg(dtServer, "sTitle"), "CHT title");
  // Any other system code page counts as 437.
  systemCodePage_.Set("1252");
  EXPECT_EQ(Msg(dtServer, "sTitle"), "ENG title");
}

TEST_F(LanguageFileTest, ProfileIsReadAfreshOnEveryCall) {
  WriteFileBytes(server_ + "MultiLanguage/CHT/TdmBatch.Lng", LangFile(Entry("sTitle", "CHT title")));
  WriteFileBytes(server_ + "MultiLanguage/CHS/TdmBatch.Lng", LangFile(Entry("sTitle", "CHS title")));
  WriteProfile(dtServer, "950");
  EXPECT_EQ(Msg(dtServer, "sTitle"), "CHT title");
  WriteProfile(dtServer, "936");
  EXPECT_EQ(Msg(dtServer, "sTitle"), "CHS title");
  // Only the language file changes here, so its content must not be kept between calls either.
  WriteFileBytes(server_ + "MultiLanguage/CHS/TdmBatch.Lng", LangFile(Entry("sTitle", "CHS title, new")));
  EXPECT_EQ(Msg(dtServer, "sTitle"), "CHS title, new");
}

// Without a language, or without its folder, the file is taken in the current directory.
TEST_F(LanguageFileTest, EmptyFolderMeansTheCurrentDirectory) {
  const std::string cwd = root_ + "/cwd/";
  WriteFileBytes(cwd + "TdmBatch.Lng", LangFile(Entry("sTitle", "from the current directory")));
  // Neither code page below leads to this folder, so its title must not turn up.
  WriteFileBytes(server_ + "MultiLanguage/CHS/TdmBatch.Lng", LangFile(Entry("sTitle", "CHS title")));
  struct Case {
    const char* name;
    const char* codePage;
  };
  const Case cases[] = {{"no language", "1252"}, {"no folder for the language", "950"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteProfile(dtServer, c.codePage);
    EXPECT_EQ(Folder(dtServer), "");
    EXPECT_EQ(Msg(dtServer, "sTitle"), "the default");  // the test's own current directory has no such file
    // Lasts to the end of this pass; the next one again expects the default from the test's own
    // directory first.
    const ScopedCurrentDir inCwd(cwd);
    EXPECT_EQ(Msg(dtServer, "sTitle"), "from the current directory");
  }
  // A file where the folder should be does not make a folder.
  WriteFileBytes(server_ + "MultiLanguage/CHT", "not a folder");
  WriteProfile(dtServer, "950");
  EXPECT_EQ(Folder(dtServer), "");
}

TEST_F(LanguageFileTest, FolderAndFileNamesMatchIgnoringCase) {
  WriteProfile(dtServer, "950");
  WriteFileBytes(server_ + "multilanguage/cht/TDMBATCH.LNG", LangFile(Entry("sTitle", "found")));
  // The folder comes back in the spelling found on disk, not as MultiLanguage/CHT.
  EXPECT_EQ(Folder(dtServer), server_ + "multilanguage/cht/");
  for (const char* name : {"TdmBatch", "tdmbatch", "TDMBATCH"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Msg(dtServer, "sTitle", name), "found");
  }
  // Message keys are XML names: they match exactly.
  EXPECT_EQ(Msg(dtServer, "stitle"), "the default");
}

TEST_F(LanguageFileTest, WhichEntryGivesTheMessage) {
  WriteProfile(dtServer, "950");
  // sTwice and sLater occur at two depths: the search covers the whole tree in document order and
  // passes over an element without Msg, so the sLater inside Group does not hide the one after it.
  WriteFileBytes(
      server_ + "MultiLanguage/CHT/TdmBatch.Lng",
      LangFile(Entry("sTwice", "first") + "  <Group>\n" + Entry("sTwice", "second") + "    <sLater/>\n  </Group>\n" +
               Entry("sLater", "has Msg") + Entry("sEmpty", "") + "  <sNoMsg Text=\"other attribute\"/>\n" +
               "  <sChild><Msg>not an attribute</Msg></sChild>\n" +
               Entry("sSpecial", "a &amp; b &lt;c&gt; &quot;d&quot;")));
  struct Case {
    const char* key;
    const char* text;
  };
  const Case cases[] = {
      {"sTwice", "first"},              // the first in document order
      {"sLater", "has Msg"},            // the first sLater has no Msg
      {"sEmpty", ""},                   // an empty Msg is a message
      {"sNoMsg", "the default"},        // no Msg attribute
      {"sChild", "the default"},        // an element Msg is not the attribute
      {"sMissing", "the default"},      // no such element
      {"sSpecial", "a & b <c> \"d\""},  // references decoded
      {"TdmBatch", "the default"},      // the document element has no Msg
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Msg(dtServer, c.key), c.text);
  }
  // Another file of the folder, and a file that does not exist.
  WriteFileBytes(server_ + "MultiLanguage/CHT/TfrmStatus.Lng", LangFile(Entry("sTwice", "status")));
  EXPECT_EQ(Msg(dtServer, "sTwice", "TfrmStatus"), "status");
  EXPECT_EQ(Msg(dtServer, "sTwice", "TKVForm"), "the default");
  // A missing entry or file is an ordinary case and writes nothing to the log.
  EXPECT_EQ(AlertLog(), "");
}

TEST_F(LanguageFileTest, MalformedFileGivesTheDefaultAndIsLogged) {
  WriteProfile(dtServer, "950");
  const std::string file = server_ + "MultiLanguage/CHT/TdmBatch.Lng";
  WriteFileBytes(file, "<TdmBatch>\n  <sTitle Msg=\"never closed\">\n</TdmBatch>\n");
  // Captured to show that the parser's complaint goes to the log and not to stderr.
  testing::internal::CaptureStderr();
  const std::string text = Msg(dtServer, "sTitle");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(text, "the default");

  const std::string log = AlertLog();
  EXPECT_NE(log.find(file), std::string::npos) << log;
  EXPECT_NE(log.find("sTitle"), std::string::npos) << log;
  EXPECT_NE(log.find("line 3"), std::string::npos) << log;
}

TEST_F(LanguageFileTest, FileThatCannotBeReadGivesTheDefault) {
  WriteProfile(dtServer, "950");
  const std::string file = server_ + "MultiLanguage/CHT/TdmBatch.Lng";
  WriteFileBytes(file, LangFile(Entry("sTitle", "readable")));
  // Read once while allowed, so a default later can only be due to the permissions.
  ASSERT_EQ(Msg(dtServer, "sTitle"), "readable");
  std::filesystem::permissions(file, std::filesystem::perms::none);
  const bool stillReadable = !ReadFileBytes(file).empty();  // the superuser reads it anyway
  if (!stillReadable) {
    EXPECT_EQ(Msg(dtServer, "sTitle"), "the default");
    EXPECT_NE(AlertLog().find(file), std::string::npos);
  }
  std::filesystem::permissions(file, std::filesystem::perms::owner_all);
  // A folder in the place of the file.
  std::filesystem::remove(file);
  std::filesystem::create_directories(file);
  EXPECT_EQ(Msg(dtServer, "sTitle"), "the default");
}

// The key becomes part of a search path: a key that is not a plain XML name
// finds nothing, even where a path built from it would select a message.
TEST_F(LanguageFileTest, KeyThatIsNotAnXmlNameGivesTheDefault) {
  WriteProfile(dtServer, "950");
  WriteFileBytes(
      server_ + "MultiLanguage/CHT/TdmBatch.Lng",
      LangFile(Entry("sA", "message A") + "  <p:sB xmlns:p=\"urn:x\" Msg=\"prefixed\"/>\n" + Entry("sC", "message C")));
  // The first key, placed unchecked in a path, would select the message of sC; sA[1], * and sA/..
  // are path syntax as well. Blanks around a name, a quote, a leading digit and an empty key are
  // no XML names, and p:sB is refused for its prefix although such an entry exists.
  for (const char* key : {"sA/@Msg|//sC", "sA[1]", "*", "sA/..", "", " sA", "sA ", "p:sB", "sA\"", "1sA"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Msg(dtServer, key), "the default");
  }
  // The refused key is written to the log with its text unchanged.
  EXPECT_NE(AlertLog().find("sA/@Msg|//sC"), std::string::npos);
  // Names beyond ASCII are names.
  WriteFileBytes(server_ + "MultiLanguage/CHT/TdmBatch.Lng",
                 LangFile(Entry("s\xe8\xb3\x87\xe6\x96\x99", "non-ASCII key")));
  EXPECT_EQ(Msg(dtServer, "s\xe8\xb3\x87\xe6\x96\x99"), "non-ASCII key");
}

// The default and the result may be one string, and so may the key.
TEST_F(LanguageFileTest, TextMayBeTheDefaultOrTheKey) {
  WriteProfile(dtServer, "950");
  WriteFileBytes(server_ + "MultiLanguage/CHT/TdmBatch.Lng", LangFile(Entry("sTitle", "found")));
  std::string text = "fallback";
  GetLangMsg(dtServer, "TdmBatch", "sMissing", text, text);
  EXPECT_EQ(text, "fallback");
  text = "sTitle";
  // Key, default and result are one string: the key must be used up before text is written, or the
  // search would run with something else.
  GetLangMsg(dtServer, "TdmBatch", text, text, text);
  EXPECT_EQ(text, "found");
  text = "TdmBatch";
  GetLangMsg(dtServer, text, "sTitle", "x", text);
  EXPECT_EQ(text, "found");
}

TEST_F(LanguageFileTest, ReadLangMsgTakesAnyFile) {
  const std::string file = root_ + "/elsewhere/Some.xml";
  WriteFileBytes(file, LangFile(Entry("sTitle", "direct")));
  std::string text;
  // Takes a full path, so neither profile nor language folder plays a part and the extension is
  // free.
  ReadLangMsg(file, "sTitle", "d", text);
  EXPECT_EQ(text, "direct");
  ReadLangMsg(root_ + "/elsewhere/SOME.XML", "sTitle", "d", text);
  EXPECT_EQ(text, "direct");
  ReadLangMsg(root_ + "/elsewhere/Missing.xml", "sTitle", "d", text);
  EXPECT_EQ(text, "d");
  ReadLangMsg("", "sTitle", "d", text);
  EXPECT_EQ(text, "d");
}

}  // namespace
