/*
 * Checks how components own one another: a component created with an owner joins the end of that
 * owner's list, and freeing the owner frees what it owns. Recorder makes the order of freeing
 * visible by writing names into a list that outlives the components. Further tests cover lookup by
 * name, refusal of names that clash within one owner, and moves between owners. Owned components
 * come from new, because the owner deletes them.
 */
#include "platform/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mcost;

namespace {

// Records its name in a shared list when it is freed.
class Recorder : public TComponent {
 public:
  Recorder(TComponent* owner, const std::string& name, std::vector<std::string>& freed)
      : TComponent(owner), freed_(freed) {
    SetName(name);
  }
  // A derived destructor body runs before the base destructor, so the name can still be read here,
  // and an owner is recorded ahead of the components it owns.
  ~Recorder() override { freed_.push_back(Name()); }

 private:
  std::vector<std::string>& freed_;
};

TEST(ComponentTest, OwnerKeepsItsComponentsInOrderAndFreesThem) {
  std::vector<std::string> freed;
  {
    TComponent module;
    auto* a = new Recorder(&module, "qryMain", freed);
    auto* b = new Recorder(&module, "qryOther", freed);
    auto* grandchild = new Recorder(b, "inner", freed);
    ASSERT_EQ(module.ComponentCount(), 2);
    EXPECT_EQ(module.Components(0), a);
    EXPECT_EQ(module.Components(1), b);
    EXPECT_EQ(grandchild->Owner(), b);
    EXPECT_THROW(module.Components(2), std::out_of_range);
  }
  // The last created first; an owned component frees its own.
  EXPECT_EQ(freed, (std::vector<std::string>{"qryOther", "inner", "qryMain"}));
}

TEST(ComponentTest, FreeingAComponentTakesItOutOfItsOwner) {
  std::vector<std::string> freed;
  TComponent module;
  auto* a = new Recorder(&module, "qryMain", freed);
  new Recorder(&module, "qryTemp", freed);
  delete a;
  ASSERT_EQ(module.ComponentCount(), 1);
  EXPECT_EQ(module.Components(0)->Name(), "qryTemp");
  EXPECT_EQ(module.FindComponent("qryMain"), nullptr);
}

TEST(ComponentTest, FindsByNameIgnoringCase) {
  TComponent module;
  auto* main = new TComponent(&module);
  main->SetName("qryMain");
  auto* msg = new TComponent(&module);
  msg->SetName("qryMsg");
  EXPECT_EQ(module.FindComponent("QRYMAIN"), main);
  EXPECT_EQ(module.FindComponent("qrymsg"), msg);
  EXPECT_EQ(module.FindComponent("qryMai"), nullptr);
  EXPECT_EQ(module.FindComponent(""), nullptr);
}

TEST(ComponentTest, TwoComponentsOfOneOwnerCannotShareAName) {
  TComponent module;
  auto* a = new TComponent(&module);
  a->SetName("qryMain");
  auto* b = new TComponent(&module);
  EXPECT_THROW(b->SetName("QRYMAIN"), EComponentError);
  EXPECT_EQ(b->Name(), "");
  a->SetName("QryMain");  // its own name in another case
  EXPECT_EQ(a->Name(), "QryMain");

  TComponent other;
  auto* c = new TComponent(&other);
  c->SetName("qrymain");
  EXPECT_THROW(module.InsertComponent(c), EComponentError);
  // The refused insertion must leave the old ownership whole, or nobody would free the component.
  EXPECT_EQ(c->Owner(), &other);
}

TEST(ComponentTest, OwnershipMovesAndCanBeGivenUp) {
  TComponent first, second;
  auto* c = new TComponent(&first);
  second.InsertComponent(c);
  EXPECT_EQ(c->Owner(), &second);
  EXPECT_EQ(first.ComponentCount(), 0);
  ASSERT_EQ(second.ComponentCount(), 1);
  second.RemoveComponent(c);
  EXPECT_EQ(c->Owner(), nullptr);
  EXPECT_EQ(second.ComponentCount(), 0);
  // With no owner left, nothing else frees the component, so the test must.
  delete c;
}

}  // namespace
