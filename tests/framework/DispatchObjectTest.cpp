/*
 * Checks how a method is called by name on an object held in a Variant: which calls go through,
 * which raise EOleError and with what text, and how long the object lives. SwapService is the
 * working target and PlainObject the one that takes no calls, while MessageOf turns an expected
 * error into its text for comparison. The last test uses an object of its own that lets go of
 * itself in the middle of a call.
 */
#include "platform/DispatchObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AsciiText.h"

using namespace mcost;

namespace {

// A service with one method, "Swap"(a, b): swaps its two by-reference
// arguments and answers how many times it was called.
class SwapService : public IDispatchObject {
 public:
  Variant Invoke(const std::string& method, std::vector<Variant>& args) override {
    if (!SameTextIgnoringCase(method, "Swap")) RaiseUnknownMethod("Test.Swap", method);
    // Must come before the swap: with a list of one argument, args[1] would lie past the end.
    CheckArgumentCount("Test.Swap", "Swap", args, 2);
    std::swap(args[0], args[1]);
    return Variant(++calls_);
  }

 private:
  int calls_ = 0;
};

class PlainObject : public VariantObject {};

// Only EOleError is caught. If call returns normally, the test is marked failed and goes on with
// an empty text.
std::string MessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const EOleError& e) {
    return e.what();
  }
  ADD_FAILURE() << "no EOleError";
  return std::string();
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(InvokeMethod, CallsTheMethodOfTheObjectTheVariantHolds) {
  const Variant object = Variant::Object(std::make_shared<SwapService>());
  EXPECT_EQ(InvokeMethod(object, "Swap", {Variant(1), Variant("b")}), Variant(1));
  // The answer 2 shows that both calls reached the same object, as calls_ went from 1 to 2.
  EXPECT_EQ(InvokeMethod(object, "sWAP", {Variant(1), Variant("b")}), Variant(2));  // one object, any case
}

TEST(InvokeMethod, ByReferenceArgumentsChangeInTheCallersList) {
  // Called directly with a named list, so that the swapped values can be looked at afterwards.
  SwapService service;
  std::vector<Variant> args{Variant("first"), Variant(2)};
  service.Invoke("Swap", args);
  EXPECT_EQ(args[0], Variant(2));
  EXPECT_EQ(args[1], Variant("first"));
}

TEST(InvokeMethod, RaisesWhenTheVariantHoldsNoDispatchObject) {
  struct Case {
    const char* why;
    Variant value;
    const char* says;
  };
  const Case cases[] = {
      {"empty", Variant(), "holds nothing"},
      {"text", Variant("TallyS.Class1"), "of type String"},
      {"number", Variant(7), "of type Integer"},
      {"array", Variant::Array(0, 1), "of type Array"},
      {"object without methods", Variant::Object(std::make_shared<PlainObject>()), "takes no method calls"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string message = MessageOf([&] { InvokeMethod(c.value, "GetSysInfo", {Variant("C01")}); });
    EXPECT_TRUE(Contains(message, "\"GetSysInfo\"")) << message;
    EXPECT_TRUE(Contains(message, c.says)) << message;
  }
}

TEST(InvokeMethod, PassesOnTheMethodsOwnErrors) {
  const Variant object = Variant::Object(std::make_shared<SwapService>());
  EXPECT_EQ(MessageOf([&] { InvokeMethod(object, "Rotate", {}); }), "Test.Swap: unknown method \"Rotate\"");
  EXPECT_EQ(MessageOf([&] { InvokeMethod(object, "Swap", {Variant(1)}); }), "Test.Swap.Swap: takes 2 arguments, got 1");
}

TEST(InvokeMethod, TheCallKeepsTheObjectAliveWhenTheCallerDropsIt) {
  // A method whose work drops the only Variant holding its object; it
  // answers whether its object was freed by then.
  struct SelfDropping : IDispatchObject {
    SelfDropping(Variant* h, bool* d) : holder(h), destroyed(d) {}
    ~SelfDropping() override { *destroyed = true; }
    Variant Invoke(const std::string&, std::vector<Variant>&) override {
      // Copied to a local first, because the next line may free this object and its members with
      // it; the bool itself belongs to the test.
      bool* const flag = destroyed;
      *holder = Variant();
      return Variant(*flag);
    }
    Variant* holder;
    bool* destroyed;
  };
  // Declared before holder and so destroyed after it, which keeps the destructor's write valid
  // even if holder still had the object at the end of the test.
  bool destroyed = false;
  Variant holder;
  holder = Variant::Object(std::make_shared<SelfDropping>(&holder, &destroyed));
  const Variant freedDuringCall = InvokeMethod(holder, "Any", {});
  EXPECT_EQ(freedDuringCall, Variant(false));
  EXPECT_TRUE(holder.IsEmpty());
  EXPECT_TRUE(destroyed);  // freed after the call
}

}  // namespace
