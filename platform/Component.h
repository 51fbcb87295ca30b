#pragma once
// TComponent: the base of every named part of a data module or a form. A
// component has a name and an owner; the owner keeps the components it owns
// in order of creation and frees them when it is freed itself.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/AsciiText.h"  // SameTextIgnoringCase: how component names compare

namespace mcost::inline platform {

// A component operation that cannot be done (a duplicate name among the
// components of one owner).
class EComponentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TComponent {
 public:
  // With an owner, the component is inserted at the end of the owner's list
  // and is freed by it.
  explicit TComponent(TComponent* owner = nullptr);
  // Frees the owned components, the last created first, and leaves the
  // owner's list.
  virtual ~TComponent();

  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return name_; }
  // Names compare ignoring letter case; two components of one owner cannot
  // share a non-empty name (EComponentError names both).
  void SetName(const std::string& name);

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  // Raises std::out_of_range outside 0..ComponentCount()-1.
  TComponent* Components(int index) const;
  // The owned component of that name (ignoring case), or nullptr.
  TComponent* FindComponent(const std::string& name) const;

  // Moves ownership: the component leaves its current owner's list and goes
  // to the end of this one's.
  void InsertComponent(TComponent* component);
  // The component leaves this owner's list and has no owner any more (the
  // caller frees it).
  void RemoveComponent(TComponent* component);

 private:
  std::string name_;
  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
};

}  // namespace mcost::inline platform
