/*
 * Checks a registry that lives in a text file of [root\key] sections and name=value lines.
 * ScopedRegistry supplies the file and RegistryFilePath finds it through the MCOST_REGISTRY
 * variable; OpenKeyReadOnly then reads it, and ValueExists, ReadString and ReadStringOr answer
 * from the key it opened. The variable belongs to the whole process, so the fixture has to stand
 * before a key is opened. A failed open is told by the return value and LastProblem, not by an
 * exception.
 */
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "fixtures/ScopedEnvironment.h"
#include "fixtures/ScopedRegistry.h"

using namespace mcost;

namespace {

// Has no leading backslash, so it is looked up below a key that is already open. With a key open,
// the tests write \Software\... to start at the root again.
const char* const kProfileKey = "Software\\KVN\\Tressimer";

// Holds near misses for the lookup rules: the same path under two roots with different values, a
// section in lower case, and TressimerOld, which begins like the profile key but is another one.
// The commented ProfileType and GoAhead must not come out as values.
const char* const kRegistryText =
    "; the system registry\n"
    "# written by the set-up\n"
    "[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\n"
    "  ServerPath  =  /srv/tressimer  \n"
    "ClientPath=\n"
    ";ProfileType=commented out\n"
    "#GoAhead=commented out\n"
    "Connection=Provider=SQLOLEDB;Data Source=x\n"
    "\n"
    "[hkey_local_machine\\software\\hvtx\\ravelsby]\n"
    "GoAhead=Y\n"
    "[HKEY_CURRENT_USER\\Software\\KVN\\Tressimer]\n"
    "ServerPath=/home/user\n"
    "[HKEY_LOCAL_MACHINE\\Software\\KVN\\TressimerOld]\n"
    "Old=1\n";

TEST(Registry, ReadsValuesOfAnOpenKey) {
  ScopedRegistry file(kRegistryText);
  TRegistry registry(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKeyReadOnly(kProfileKey));
  EXPECT_EQ(registry.CurrentPath(), kProfileKey);
  struct Case {
    const char* name;
    bool exists;
    const char* value;
  };
  const Case cases[] = {
      {"ServerPath", true, "/srv/tressimer"},  // blanks around name and value dropped
      {"serverpath", true, "/srv/tressimer"},  // value names ignore case
      {"ClientPath", true, ""},
      {"Connection", true, "Provider=SQLOLEDB;Data Source=x"},  // split at the first '='
      {"ProfileType", false, ""},                               // comment lines are no values
      {"GoAhead", false, ""},                                   // a value of another key
      {"Old", false, ""},
      {"Missing", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(registry.ValueExists(c.name), c.exists);
    EXPECT_EQ(registry.ReadString(c.name), c.value);
    // ClientPath is there but empty and must come back as an empty text, not as the fallback.
    // ReadString gives an empty text for a missing value too, so only ValueExists and ReadStringOr
    // tell the two apart.
    EXPECT_EQ(registry.ReadStringOr(c.name, "fallback"), c.exists ? c.value : "fallback");
  }
}

TEST(Registry, KeyPathsIgnoreCaseAndKeepTheirRoot) {
  ScopedRegistry file(kRegistryText);
  struct Case {
    RegistryRoot root;
    const char* path;
    bool opens;
    // Empty both for a key without this value and for a path that does not open. Software\KVN has
    // no section of its own and opens because sections lie below it.
    const char* serverPath;
  };
  const Case cases[] = {
      {HKEY_LOCAL_MACHINE, "software\\kvn\\TRESSIMER", true, "/srv/tressimer"},
      {HKEY_LOCAL_MACHINE, "\\Software\\KVN\\Tressimer\\", true, "/srv/tressimer"},
      {HKEY_CURRENT_USER, "Software\\KVN\\Tressimer", true, "/home/user"},
      {HKEY_LOCAL_MACHINE, "Software\\HVTX\\Ravelsby", true, ""},  // section written in lower case
      {HKEY_LOCAL_MACHINE, "Software\\KVN", true, ""},             // a key with keys below it
      {HKEY_LOCAL_MACHINE, "Software", true, ""},
      {HKEY_LOCAL_MACHINE, "Software\\KVN\\Tress", false, ""},  // no prefix matches
      {HKEY_LOCAL_MACHINE, "Software\\KVN\\Tressimer\\Sub", false, ""},
      {HKEY_CURRENT_USER, "Software\\HVTX\\Ravelsby", false, ""},
      {HKEY_USERS, "Software\\KVN\\Tressimer", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(RegistryRootName(c.root)) + "\\" + c.path);
    // A fresh object for each case: a key left open would make the next path relative to it.
    TRegistry registry(c.root);
    EXPECT_EQ(registry.OpenKeyReadOnly(c.path), c.opens);
    EXPECT_EQ(registry.HasCurrentKey(), c.opens);
    EXPECT_EQ(registry.ReadString("ServerPath"), c.serverPath);
  }
}

TEST(Registry, MissingFileIsARegistryWithoutKeys) {
  ScopedRegistry file = ScopedRegistry::Missing();
  TRegistry registry(HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(registry.OpenKeyReadOnly(kProfileKey));
  EXPECT_FALSE(registry.HasCurrentKey());
  EXPECT_FALSE(registry.ValueExists("ServerPath"));
  EXPECT_EQ(registry.ReadString("ServerPath"), "");
}

TEST(Registry, AFailedOpenKeepsTheOpenKey) {
  ScopedRegistry file(kRegistryText);
  TRegistry registry(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKeyReadOnly(kProfileKey));
  // A caller who ignores this false goes on reading from the key opened before.
  EXPECT_FALSE(registry.OpenKeyReadOnly("\\Software\\Nowhere"));
  EXPECT_EQ(registry.ReadString("ServerPath"), "/srv/tressimer");
  registry.CloseKey();
  EXPECT_FALSE(registry.HasCurrentKey());
  EXPECT_FALSE(registry.ValueExists("ServerPath"));
}

TEST(Registry, RelativePathsOpenBelowTheOpenKey) {
  ScopedRegistry file(kRegistryText);
  TRegistry registry(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKeyReadOnly("Software\\KVN"));
  ASSERT_TRUE(registry.OpenKeyReadOnly("Tressimer"));
  EXPECT_EQ(registry.CurrentPath(), "Software\\KVN\\Tressimer");
  EXPECT_EQ(registry.ReadString("ServerPath"), "/srv/tressimer");
  ASSERT_TRUE(registry.OpenKeyReadOnly("\\Software\\HVTX\\Ravelsby"));  // '\': from the root
  EXPECT_EQ(registry.ReadString("GoAhead"), "Y");
  // An open key belongs to the root it was opened under, so changing the root closes it.
  registry.SetRootKey(HKEY_CURRENT_USER);
  EXPECT_FALSE(registry.HasCurrentKey());
}

TEST(Registry, TheFileIsReadAgainAtEachOpen) {
  ScopedRegistry file("[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\nServerPath=/one\n");
  TRegistry registry(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKeyReadOnly(kProfileKey));
  EXPECT_EQ(registry.ReadString("ServerPath"), "/one");
  file.Rewrite("[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\nServerPath=/two\n");
  EXPECT_EQ(registry.ReadString("ServerPath"), "/one");  // the open key keeps what it read
  // The path starts at the root because a key is open: kProfileKey would be sought below it, as
  // Software\KVN\Tressimer\Software\KVN\Tressimer.
  ASSERT_TRUE(registry.OpenKeyReadOnly("\\Software\\KVN\\Tressimer"));
  EXPECT_EQ(registry.ReadString("ServerPath"), "/two");
  file.Rewrite("");
  EXPECT_FALSE(registry.OpenKeyReadOnly("\\Software\\KVN\\Tressimer"));
}

TEST(Registry, FileForms) {
  struct Case {
    std::string text;
    // An empty text means the key opens but has no such value, as when the line stands before any
    // section or lacks its '='.
    const char* expected;  // ServerPath; nullptr: the key does not open
    const char* why;
  };
  // The byte order mark has to be skipped, or the first line would not begin with '[' and its
  // section would be lost. The '\r' of CRLF has to be dropped, or it would end up in the value.
  const Case cases[] = {
      {"\xEF\xBB\xBF[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\r\nServerPath=/srv/成本\r\n", "/srv/成本",
       "byte order mark, CRLF, UTF-8"},
      {"[ HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer ]\nServerPath=/x\n", "/x", "blanks in brackets"},
      {"\t[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\t\n\tServerPath\t=\t/x\t\n", "/x", "tabs"},
      {"[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\nServerPath=/first\nserverpath=/second\n", "/second",
       "a later line wins"},
      {"[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\nServerPath=/a\n[Other]\nX=1\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KVN\\TRESSIMER]\nClientPath=/c\n",
       "/a", "a key written twice"},
      {"ServerPath=/outside\n[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\n", "", "values before any section"},
      {"[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer\nServerPath=/x\n", nullptr, "unclosed section"},
      {"[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\nServerPath /x\n", "", "a line without '='"},
      {"[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]", "", "no line end"},
      {"", nullptr, "empty file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ScopedRegistry file(c.text);
    TRegistry registry(HKEY_LOCAL_MACHINE);
    const bool opened = registry.OpenKeyReadOnly(kProfileKey);
    EXPECT_EQ(opened, c.expected != nullptr);
    if (opened) {
      EXPECT_EQ(registry.ReadString("ServerPath"), c.expected);
    }
  }
  // The table looks at ServerPath only. Here the second section of the same key supplies
  // ClientPath, so together with the case above this shows that the two sections are merged and
  // neither replaces the other.
  ScopedRegistry twice(
      "[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\nServerPath=/a\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KVN\\TRESSIMER]\nClientPath=/c\n");
  TRegistry registry(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKeyReadOnly(kProfileKey));
  EXPECT_EQ(registry.ReadString("ClientPath"), "/c");
}

TEST(Registry, FileFoundThroughTheEnvironment) {
  {
    ScopedRegistry file("");
    EXPECT_EQ(RegistryFilePath(), file.File());
  }
  const char* saved = std::getenv("MCOST_REGISTRY");
  // Copied at once, since setenv may invalidate the pointer getenv returned.
  const std::string previous = saved ? saved : "";
  ::setenv("MCOST_REGISTRY", "", 1);
  EXPECT_EQ(RegistryFilePath(), "/etc/mcost7/registry.ini");
  ::unsetenv("MCOST_REGISTRY");
  EXPECT_EQ(RegistryFilePath(), "/etc/mcost7/registry.ini");
  // If the variable was unset before, the unsetenv above has already restored that. EXPECT does
  // not end the test, so this line is reached after a mismatch as well.
  if (saved) ::setenv("MCOST_REGISTRY", previous.c_str(), 1);
}

// A key that cannot be opened says why, naming the file and that
// MCOST_REGISTRY named it: what a user needs to put it right.
TEST(Registry, AKeyThatCannotBeOpenedNamesTheFileAndWhatIsWrong) {
  namespace fs = std::filesystem;
  const auto replaceFile = [](const ScopedRegistry& file, const std::function<void(const fs::path&)>& make) {
    // The name must be free first: neither a directory nor a link can be created over an existing
    // file.
    fs::remove(file.File());
    make(file.File());
  };
  // The fixture first writes text, then spoil, where given, removes or replaces the file. The link
  // to itself exists as a name but cannot be followed to any file, so it differs from a missing
  // file and must be reported with the reason of the failure.
  const struct {
    const char* why;
    std::string text;                                  // the file written
    std::function<void(const ScopedRegistry&)> spoil;  // then made into something else
    std::string says;
  } cases[] = {
      {"no file", "", [&](const ScopedRegistry& f) { fs::remove(f.File()); }, "does not exist"},
      {"an empty file", "", nullptr, "is empty: it holds no registry key"},
      {"comments only", "; nothing yet\n# still nothing\n", nullptr, "is empty"},
      {"a folder", "",
       [&](const ScopedRegistry& f) { replaceFile(f, [](const fs::path& p) { fs::create_directory(p); }); },
       "is a folder, not a file"},
      {"unreadable (a link to itself)", "",
       [&](const ScopedRegistry& f) { replaceFile(f, [](const fs::path& p) { fs::create_symlink(p, p); }); },
       "cannot be read: "},
      {"another key only", "[HKEY_LOCAL_MACHINE\\Software\\Other]\nX=1\n", nullptr,
       "has no key HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer"},
      {"the key under another root", "[HKEY_CURRENT_USER\\Software\\KVN\\Tressimer]\nServerPath=/x\n", nullptr,
       "has no key HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ScopedRegistry file(c.text);
    if (c.spoil) c.spoil(file);
    TRegistry registry(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(registry.OpenKeyReadOnly(kProfileKey));
    const std::string& problem = registry.LastProblem();
    // Which file was read and what named it must appear whatever went wrong; the cause is looked
    // for separately, so the wording between the two is left free.
    EXPECT_NE(problem.find("the registry file '" + file.File() + "' (named by MCOST_REGISTRY)"), std::string::npos)
        << problem;
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
  }
}

TEST(Registry, AnOpenKeyLeavesNoProblemAndTheDefaultFileIsNamedAsSuch) {
  ScopedRegistry file(kRegistryText);
  TRegistry registry(HKEY_LOCAL_MACHINE);
  // Fails first so that there is a problem for the successful open below to clear.
  EXPECT_FALSE(registry.OpenKeyReadOnly("\\Software\\Nowhere"));
  EXPECT_NE(registry.LastProblem().find("has no key HKEY_LOCAL_MACHINE\\Software\\Nowhere"), std::string::npos)
      << registry.LastProblem();
  EXPECT_TRUE(registry.OpenKeyReadOnly(kProfileKey));
  EXPECT_EQ(registry.LastProblem(), "");

  // Declared after file and therefore destroyed before it, so changes to MCOST_REGISTRY unwind in
  // reverse order.
  const ScopedEnvironment unset("MCOST_REGISTRY", nullptr);
  EXPECT_EQ(DescribeRegistryFile(),
            "the registry file '/etc/mcost7/registry.ini' (the default file: MCOST_REGISTRY is not set)");
}

}  // namespace
