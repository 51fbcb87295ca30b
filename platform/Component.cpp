/*
 * Keeps a tree of ownership: a component holds a list of those it owns and a pointer back to its
 * own owner. InsertComponent and RemoveComponent change both sides together, and the destructor
 * uses the same links to take the tree apart. SetName and InsertComponent look names up with
 * FindComponent before they change anything, so a refused name leaves the tree as it was.
 */
#include "platform/Component.h"

#include <algorithm>

namespace mcost::inline platform {

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  while (!components_.empty()) {
    TComponent* last = components_.back();
    components_.pop_back();
    // With no owner set, the child's destructor does not call back into this list, which the child
    // has already left.
    last->owner_ = nullptr;
    delete last;
  }
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::SetName(const std::string& name) {
  if (name == name_) return;
  if (owner_ && !name.empty()) {
    TComponent* other = owner_->FindComponent(name);
    // Finding itself is allowed, so "edit1" can be renamed to "Edit1".
    if (other && other != this) {
      throw EComponentError("A component named " + name + " already exists" +
                            (owner_->Name().empty() ? std::string() : " in " + owner_->Name()));
    }
  }
  name_ = name;
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount()) {
    throw std::out_of_range("component index " + std::to_string(index) + " out of range (" +
                            std::to_string(ComponentCount()) + " components" +
                            (name_.empty() ? std::string() : " in " + name_) + ")");
  }
  return components_[static_cast<std::size_t>(index)];
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_) {
    if (SameTextIgnoringCase(c->name_, name)) return c;
  }
  return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  if (!component || component->owner_ == this) return;
  if (!component->name_.empty()) {
    if (FindComponent(component->name_)) {
      throw EComponentError("A component named " + component->name_ + " already exists" +
                            (name_.empty() ? std::string() : " in " + name_));
    }
  }
  // This comes after the name check, so a component that is refused stays with its old owner.
  if (component->owner_) component->owner_->RemoveComponent(component);
  components_.push_back(component);
  component->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* component) {
  auto it = std::find(components_.begin(), components_.end(), component);
  if (it == components_.end()) return;
  components_.erase(it);
  component->owner_ = nullptr;
}

}  // namespace mcost::inline platform
