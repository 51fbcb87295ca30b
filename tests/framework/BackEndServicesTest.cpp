/*
 * Checks how a program id becomes a back-end service held in a Variant. Installed ids are matched
 * without regard to letter case, and each call gives a new object; other names raise an EOleError
 * that quotes them. Two of the three ids lead to a placeholder type that can be created and tells
 * its id but refuses method calls.
 */
#include "framework/BackEndServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/AuditServices.h"
#include "framework/TallyService.h"

using namespace mcost;

namespace {

// Returns the text of the error raised. If creation succeeds, it adds a failure and returns an
// empty text, so the caller's check fails too.
std::string CreateError(const std::string& progId) {
  try {
    CreateBackEndService(progId);
  } catch (const EOleError& e) {
    return e.what();
  }
  ADD_FAILURE() << "created " << progId;
  return std::string();
}

TEST(CreateBackEndService, EachInstalledProgIdCreatesItsService) {
  const Variant tally = CreateBackEndService("TallyS.Class1");
  ASSERT_TRUE(tally.IsObject());
  EXPECT_NE(std::dynamic_pointer_cast<TTallyService>(tally.AsObject()), nullptr);

  for (const char* progId : {"Veltmark.Veltcore", "ProberS.Class1"}) {
    SCOPED_TRACE(progId);
    const Variant service = CreateBackEndService(progId);
    ASSERT_TRUE(service.IsObject());
    const auto createOnly = std::dynamic_pointer_cast<TCreateOnlyService>(service.AsObject());
    ASSERT_NE(createOnly, nullptr);
    EXPECT_EQ(createOnly->ProgId(), progId);
  }
  EXPECT_EQ(BackEndServiceProgIds(),
            (std::vector<std::string>{"TallyS.Class1", "Veltmark.Veltcore", "ProberS.Class1"}));
}

TEST(CreateBackEndService, EveryCallCreatesANewObject) {
  const Variant a = CreateBackEndService("TallyS.Class1");
  const Variant b = CreateBackEndService("TallyS.Class1");
  EXPECT_NE(a.AsObject(), b.AsObject());
  EXPECT_NE(a, b);
}

TEST(CreateBackEndService, ProgIdsCompareIgnoringLetterCase) {
  EXPECT_NE(std::dynamic_pointer_cast<TTallyService>(CreateBackEndService("tallys.class1").AsObject()), nullptr);
  const auto prober = std::dynamic_pointer_cast<TCreateOnlyService>(CreateBackEndService("PROBERS.CLASS1").AsObject());
  ASSERT_NE(prober, nullptr);
  // The service reports the installed spelling, not the one the caller used.
  EXPECT_EQ(prober->ProgId(), "ProberS.Class1");
}

TEST(CreateBackEndService, AnyOtherNameIsAnInvalidClassStringNamingIt) {
  // Blanks are not trimmed, and a part of an id is not enough.
  for (const std::string progId : {"Scripting.FileSystemObject", "", "TallyS.Class2", " TallyS.Class1",
                                   "TallyS.Class1 ", "TallyS", "WScript.Shell"}) {
    SCOPED_TRACE("'" + progId + "'");
    const std::string message = CreateError(progId);
    EXPECT_EQ(message.rfind("Invalid class string \"" + progId + "\"", 0), 0u) << message;
  }
}

TEST(CreateOnlyServices, AnswerNoMethod) {
  for (const char* progId : {"Veltmark.Veltcore", "ProberS.Class1"}) {
    SCOPED_TRACE(progId);
    const Variant service = CreateBackEndService(progId);
    // The empty method name gets the same answer as the others.
    for (const char* method : {"GetSysInfo", "Check", ""}) {
      try {
        InvokeMethod(service, method, {Variant("C01")});
        ADD_FAILURE() << method << " answered";
      } catch (const EOleError& e) {
        EXPECT_EQ(std::string(e.what()), std::string(progId) + ": unknown method \"" + method + "\"");
      }
    }
  }
}

}  // namespace
