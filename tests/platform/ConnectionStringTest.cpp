/*
 * Checks the parsing of connection strings into keys and values, and the conversion between UTF-8
 * and UTF-16. The parsing tests go from one full string to single forms of quoting and spacing,
 * then to malformed strings, whose errors must point at the place without showing a value. The
 * conversion test takes a text there and back, then feeds in broken units and expects U+FFFD in
 * their place.
 */
#include "platform/ConnectionString.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/DatabaseError.h"
#include "platform/Utf16Text.h"

using namespace mcost;

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

TEST(ConnectionStringTest, ReadsTheStringTheSystemBuilds) {
  const auto cs = ConnectionString::Parse(
      "Provider=SQLOLEDB.1;Password=pa ss;Persist Security Info=True;User ID=sa;Initial Catalog=CO01;"
      "Data Source=/srv/erp/co01.db;Auto Translate=False;Connect Timeout=15;"
      "Extended Properties=\"Command Timeout=30\"");
  EXPECT_EQ(cs.Value("Provider"), "SQLOLEDB.1");
  EXPECT_EQ(cs.Value("Password"), "pa ss");
  EXPECT_EQ(cs.Value("User ID"), "sa");
  EXPECT_EQ(cs.Value("Initial Catalog"), "CO01");
  EXPECT_EQ(cs.Value("Data Source"), "/srv/erp/co01.db");
  EXPECT_EQ(cs.Value("Connect Timeout"), "15");
  EXPECT_EQ(cs.Value("Extended Properties"), "Command Timeout=30");
  // The quoted value is itself a connection string, so it is parsed a second time to reach the
  // setting inside.
  EXPECT_EQ(ConnectionString::Parse(cs.Value("Extended Properties")).Value("Command Timeout"), "30");
  EXPECT_EQ(cs.Entries().size(), 9u);
  EXPECT_FALSE(cs.Has("Mode"));
  EXPECT_EQ(cs.Value("Mode"), "");
}

TEST(ConnectionStringTest, ValueForms) {
  struct Case {
    const char* text;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"data source = /a b/c.db ;", "DATA SOURCE", "/a b/c.db"},  // keys ignore case, blanks trimmed
      {"A='x;y=z'", "a", "x;y=z"},                                // single quotes
      {"A=\"say \"\"hi\"\"\";B=1", "A", "say \"hi\""},            // a doubled quote is one
      {"A='it''s'", "A", "it's"},
      {"A=1;;B=2;", "B", "2"},        // empty entries skipped
      {"A=1;a=2", "A", "2"},          // the last one counts
      {"A==B=3", "A=B", "3"},         // "==" is a '=' in a key
      {"A=  \"q\"  ;B=4", "A", "q"},  // blanks around a quoted value
      {"A=", "A", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto cs = ConnectionString::Parse(c.text);
    // Has tells a key with an empty value, as in "A=", from a key that is absent; Value gives an
    // empty text for both.
    EXPECT_TRUE(cs.Has(c.key));
    EXPECT_EQ(cs.Value(c.key), c.value);
  }
}

TEST(ConnectionStringTest, ErrorsNameTheKeyButNeverAValue) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  const Case cases[] = {
      {"Password=\"topsecret;User ID=sa", "Password"},
      // A password holding ';' leaves a piece of it as an entry without '='.
      {"User ID=sa;Password=top;secret;Data Source=x.db", "entry 3"},
      {"Password='topsecret' secret2;", "Password"},
      {"=topsecret", "no key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ConnectionString::Parse(c.text);
      ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.mentions));
      EXPECT_THAT(e.what(), Not(HasSubstr("secret")));
    }
  }
}

TEST(Utf16TextTest, RoundTripsAndReplacesBrokenUnits) {
  const std::string text = "Data Source=/資料/公司.db;\xF0\x9F\x98\x80";  // with a character beyond 16 bits
  const std::u16string wide = Utf8ToUtf16(text);
  // The count is in 16-bit units: 22 for the text up to the semicolon, with one for each Chinese
  // character, and 2 for the surrogate pair of the last character.
  EXPECT_EQ(wide.size(), 24u);
  EXPECT_EQ(Utf16ToUtf8(wide), text);

  // The literal is split because a hex escape takes in as many hex digits as follow, and "b" is
  // one.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xDC00)}), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf8ToUtf16("a\xC3"), (std::u16string{u'a', char16_t(0xFFFD)}));
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"
                        "b"),
            (std::u16string{char16_t(0xFFFD), u'b'}));  // overlong
  // Two bytes of a three-byte character become one replacement, and the "b" that interrupts them
  // is kept as a character of its own.
  EXPECT_EQ(Utf8ToUtf16("\xE4\xB8"
                        "b"),
            (std::u16string{char16_t(0xFFFD), u'b'}));  // cut short
}

}  // namespace
