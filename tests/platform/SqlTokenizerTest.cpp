/*
 * Checks how SQL text is cut into tokens, comparing kinds and texts with a compact listing such as
 * "word:a sym:<> word:b". Describe builds that listing and leaves spaces out, so a second test
 * joins the raw tokens and compares them with the input to show that nothing is lost. The last
 * test covers strings, quoted names and comments that are never closed.
 */
#include "platform/SqlTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DatabaseError.h"

using namespace mcost;

namespace {

std::string Describe(const std::vector<SqlToken>& tokens) {
  // Indexed by the numeric value of SqlTokenKind, so the names must stand in the order of its
  // enumerators.
  static const char* const kinds[] = {"space", "comment", "word", "quoted", "string", "number", "param", "var", "sym"};
  std::string out;
  for (const SqlToken& t : tokens) {
    if (t.kind == SqlTokenKind::Space) continue;
    if (!out.empty()) out += ' ';
    out += std::string(kinds[static_cast<int>(t.kind)]) + ":" + std::string(t.text);
  }
  return out;
}

TEST(SqlTokenizerTest, Kinds) {
  struct Case {
    const char* text;
    const char* tokens;
  };
  const Case cases[] = {
      {"Select A.x1, [b c], \"d\"\"e\" from ##TMP1 join #T2",
       "word:Select word:A sym:. word:x1 sym:, quoted:[b c] sym:, quoted:\"d\"\"e\" word:from word:##TMP1 word:join "
       "word:#T2"},
      {"'it''s' N'x' n'y' 'a:b'", "string:'it''s' string:N'x' string:n'y' string:'a:b'"},
      {"1 2.50 .5 1e-3 3E+2", "number:1 number:2.50 number:.5 number:1e-3 number:3E+2"},
      {":a=:B_2 x::y @v @@rowcount", "param::a sym:= param::B_2 word:x sym::: word:y var:@v var:@@rowcount"},
      {"a<>b<=c>=d!=e", "word:a sym:<> word:b sym:<= word:c sym:>= word:d sym:!= word:e"},
      {"x -- rest :p\ny /* a /* nested */ :q */ z",
       "word:x comment:-- rest :p word:y comment:/* a /* nested */ :q */ word:z"},
      {"db..T", "word:db sym:. sym:. word:T"},
      {"\xe5\xba\xab\xe5\xad\x98=1", "word:\xe5\xba\xab\xe5\xad\x98 sym:= number:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Describe(TokenizeSql(c.text)), c.tokens);
  }
}

TEST(SqlTokenizerTest, TokensGiveTheTextBack) {
  const std::string text = " SELECT  a,\r\n\t'x''y' -- c\r\n FROM [t] /* k */ WHERE b=:p;";
  std::string joined;
  for (const SqlToken& t : TokenizeSql(text)) {
    // An offset counts bytes from the start of the whole text, with the token's text found exactly
    // there.
    EXPECT_EQ(text.substr(t.offset, t.text.size()), t.text);
    joined += t.text;
  }
  EXPECT_EQ(joined, text);
}

TEST(SqlTokenizerTest, UnclosedRuns) {
  for (const char* text : {"SELECT 'abc", "SELECT [abc", "SELECT \"abc", "SELECT 1 /* x /* y */"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(TokenizeSql(text), EDatabaseError);
    // With false as second argument the unclosed run is no error; the last token then reaches to
    // the end of the text.
    const std::vector<SqlToken> tokens = TokenizeSql(text, false);
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(tokens.back().offset + tokens.back().text.size(), std::string(text).size());
  }
}

}  // namespace
