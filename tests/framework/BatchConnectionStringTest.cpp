/*
 * Checks how row 0 of a settings array is turned into a database connection string. The tests
 * build such an array, compare the text, and for difficult values parse it again with the
 * platform's reader. The rule behind them is that each value comes back as given and cannot add or
 * replace a setting. Arrays of the wrong shape are refused with an exception.
 */
#include "framework/BatchConnectionString.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ConnectionString.h"
#include "platform/Utf16Text.h"

using namespace mcost;

namespace {

// Row 0 of the server settings array as the profile reader fills it.
Variant Settings(const std::string& password, const std::string& user, const std::string& dbName,
                 const std::string& server, const Variant& connectTimeout = Variant(300),
                 const Variant& commandTimeout = Variant(3000)) {
  // The bounds are given as pairs: rows 0 to 3, columns 0 to 7.
  Variant settings = Variant::Array2(0, 3, 0, 7);
  settings.At(0, 0) = "Vemmet";
  settings.At(0, 1) = user;
  settings.At(0, 2) = password;
  settings.At(0, 3) = "MSSQL";
  settings.At(0, 4) = dbName;
  settings.At(0, 5) = server;
  settings.At(0, 6) = connectTimeout;
  settings.At(0, 7) = commandTimeout;
  // Row 1 has a password too; should it ever turn up in the string, the exact comparison fails.
  settings.At(1, 2) = "temp-password-is-not-used";
  return settings;
}

// The six values come from columns 1, 2, 4, 5, 6 and 7. Columns 0 and 3 are filled in the array
// but do not appear in the text.
TEST(BuildConnectionString, FillsTheSixPlaceholdersFromRowZero) {
  const Variant settings = Settings("secret", "sa", "CO01", "/srv/co01.db");
  EXPECT_EQ(BuildConnectionString(settings),
            u"Provider=SQLOLEDB.1;Password=secret;Persist Security Info=True;User ID=sa;"
            u"Initial Catalog=CO01;Data Source=/srv/co01.db;Auto Translate=False;Connect Timeout=300;"
            u"Extended Properties=\"Command Timeout=3000\"");
  EXPECT_EQ(BuildConnectionStringUtf8(settings), Utf16ToUtf8(BuildConnectionString(settings)));
}

TEST(BuildConnectionString, EmptyValuesLeaveEmptyEntries) {
  Variant settings = Variant::Array2(0, 3, 0, 7);  // a profile without keys would give defaults; none here
  EXPECT_EQ(BuildConnectionStringUtf8(settings),
            "Provider=SQLOLEDB.1;Password=;Persist Security Info=True;User ID=;Initial Catalog=;Data Source=;"
            "Auto Translate=False;Connect Timeout=;Extended Properties=\"Command Timeout=\"");
}

TEST(BuildConnectionString, WideTextKeepsChineseNames) {
  const Variant settings = Settings("", "用户", "公司", "/srv/成本.db");
  const std::u16string text = BuildConnectionString(settings);
  EXPECT_NE(text.find(u"User ID=用户;"), std::u16string::npos);
  EXPECT_NE(text.find(u"Data Source=/srv/成本.db;"), std::u16string::npos);
}

// Every value comes back from the connection-string reader exactly as it was
// given, and no value adds or replaces a setting.
TEST(BuildConnectionString, ValuesThatWouldChangeTheStringAreQuotedAndReadBackUnchanged) {
  struct Case {
    const char* why;
    std::string password;
    std::string server;
  };
  const Case cases[] = {
      {"plain", "secret", "/srv/co01.db"},
      {"semicolon and double quote", "pa;ss\"word", "/srv/co01.db"},
      {"a setting smuggled in", "x;Data Source=/tmp/other.db", "/srv/co01.db"},
      {"only quotes", "\"\"", "/srv/co01.db"},
      {"leading single quote", "'abc", "/srv/co01.db"},
      {"blanks at the ends", "  padded  ", "/srv/co01.db"},
      {"equals signs", "a=b==c", "/srv/co01.db"},
      {"path with semicolon", "secret", "/srv/co;01.db"},
      {"path with quote", "secret", "/srv/\"co01\".db"},
  };
  // Checks the other settings in each round as well, because a badly quoted value would show up in
  // its neighbours.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string text = BuildConnectionStringUtf8(Settings(c.password, "sa", "CO01", c.server));
    const ConnectionString parsed = ConnectionString::Parse(text);
    EXPECT_EQ(parsed.Value("Password"), c.password);
    EXPECT_EQ(parsed.Value("Data Source"), c.server);
    EXPECT_EQ(parsed.Value("User ID"), "sa");
    EXPECT_EQ(parsed.Value("Initial Catalog"), "CO01");
    EXPECT_EQ(parsed.Value("Connect Timeout"), "300");
    EXPECT_EQ(parsed.Value("Extended Properties"), "Command Timeout=3000");
    // The template has nine settings, from Provider to Extended Properties. A tenth would mean
    // that part of a value had been read as a setting of its own.
    EXPECT_EQ(parsed.Entries().size(), 9u);
  }
}

TEST(BuildConnectionString, APlainValueIsWrittenUnquoted) {
  const std::string text = BuildConnectionStringUtf8(Settings("it's", "sa", "CO01", "/srv/co01.db"));
  EXPECT_NE(text.find(";Password=it's;"), std::string::npos) << text;  // a quote inside needs none
  // A semicolon forces quotes around the value, and a double quote inside is then doubled:
  // pa;ss"word becomes "pa;ss""word".
  const std::string quoted = BuildConnectionStringUtf8(Settings("pa;ss\"word", "sa", "CO01", "/srv/co01.db"));
  EXPECT_NE(quoted.find(";Password=\"pa;ss\"\"word\";"), std::string::npos) << quoted;
}

// The command timeout is nested: it is a setting inside Extended Properties, which is itself a
// value of the outer string. It therefore has to survive two rounds of quoting, and the test
// undoes them one after the other.
TEST(BuildConnectionString, TimeoutsOfAnyFormReadBackThroughTheExtendedProperties) {
  const std::string text = BuildConnectionStringUtf8(
      Settings("secret", "sa", "CO01", "/srv/co01.db", Variant("15;x=1"), Variant("30\";Data Source=/x.db")));
  const ConnectionString parsed = ConnectionString::Parse(text);
  EXPECT_EQ(parsed.Value("Connect Timeout"), "15;x=1");
  EXPECT_EQ(parsed.Value("Data Source"), "/srv/co01.db");
  const ConnectionString extended = ConnectionString::Parse(parsed.Value("Extended Properties"));
  EXPECT_EQ(extended.Value("Command Timeout"), "30\";Data Source=/x.db");
  // A single entry: the semicolon and the Data Source behind it stayed part of the timeout.
  EXPECT_EQ(extended.Entries().size(), 1u);
}

TEST(BuildConnectionString, RefusesSettingsThatAreNoSettingsArray) {
  // No value, a text, an array of one dimension, one that ends at column 6 and so lacks the
  // command timeout, and one whose rows start at 1 and so lacks row 0.
  const Variant cases[] = {Variant(), Variant("text"), Variant::Array(0, 7), Variant::Array2(0, 3, 0, 6),
                           Variant::Array2(1, 3, 0, 7)};
  for (const Variant& settings : cases) {
    SCOPED_TRACE(VarTypeName(settings.Type()));
    EXPECT_THROW(BuildConnectionString(settings), EVariantError);
  }
}

}  // namespace
