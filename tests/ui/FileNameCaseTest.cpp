#include "platform/FileNameCase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixtures/TestPaths.h"
#include "tests/ui/UiTestFiles.h"

using namespace mcost;

namespace {

class FileNameCaseTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes(base_ + "MultiLanguage/CHT/TdmBatch.Lng", "x");
    WriteFileBytes(base_ + "Several/TDMBATCH.LNG", "x");
    WriteFileBytes(base_ + "Several/tdmbatch.lng", "x");
    WriteFileBytes(base_ + "Several/TdmBatch.Lng", "x");
  }
  const std::string base_ = MakeTestDir("file-case") + "/";
};

TEST_F(FileNameCaseTest, EachPartIsFoundIgnoringCase) {
  struct Case {
    const char* relative;
    const char* expected;
  };
  const Case cases[] = {
      {"MultiLanguage/CHT/TdmBatch.Lng", "MultiLanguage/CHT/TdmBatch.Lng"},
      {"multilanguage/cht/tdmbatch.lng", "MultiLanguage/CHT/TdmBatch.Lng"},
      {"MULTILANGUAGE/Cht/", "MultiLanguage/CHT/"},
      // The exact name wins over its other spellings.
      {"Several/tdmbatch.lng", "Several/tdmbatch.lng"},
      // Without an exact name, the first spelling in byte order.
      {"Several/TdmBATCH.lng", "Several/TDMBATCH.LNG"},
      // From the first part that matches nothing on, the rest stays as given.
      {"multilanguage/CHS/tdmbatch.lng", "MultiLanguage/CHS/tdmbatch.lng"},
      {"Nowhere/cht/x", "Nowhere/cht/x"},
      // Only whole names match.
      {"MultiLanguage/CH", "MultiLanguage/CH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relative);
    EXPECT_EQ(ResolvePathIgnoringCase(base_, c.relative), base_ + c.expected);
  }
}

TEST_F(FileNameCaseTest, FileOfAPathOrOfTheCurrentDirectory) {
  EXPECT_EQ(ResolveFileIgnoringCase(base_ + "MultiLanguage/CHT/TDMBATCH.lng"),
            base_ + "MultiLanguage/CHT/TdmBatch.Lng");
  // Only the last part of a file path is looked up.
  EXPECT_EQ(ResolveFileIgnoringCase(base_ + "multilanguage/CHT/TdmBatch.Lng"),
            base_ + "multilanguage/CHT/TdmBatch.Lng");
  EXPECT_EQ(ResolveFileIgnoringCase(base_ + "MultiLanguage/CHT/Other.Lng"), base_ + "MultiLanguage/CHT/Other.Lng");

  const ScopedCurrentDir cwd(base_ + "MultiLanguage/CHT");
  EXPECT_EQ(ResolveFileIgnoringCase("tdmbatch.LNG"), "TdmBatch.Lng");
  EXPECT_EQ(ResolveFileIgnoringCase("Missing.Lng"), "Missing.Lng");
  EXPECT_EQ(ResolvePathIgnoringCase("", "TDMBATCH.LNG"), "TdmBatch.Lng");
}

}  // namespace
