/*
 * Looks up properties along a chain of class tables and defines two tables that end such a chain:
 * the empty one of TPersistent and the one holding a component's Name.
 */
#include "ui/PropertyTable.h"

#include "platform/AsciiText.h"

namespace mcost::inline ui {

const TPropertyInfo* TPropertyTable::Find(std::string_view name) const {
  if (name.empty()) return nullptr;
  // Going from the class to its ancestors lets a redeclared property hide the inherited one.
  for (const TPropertyTable* table = this; table != nullptr; table = table->parent_) {
    for (const TPropertyInfo& info : table->properties_) {
      if (SameTextIgnoringCase(info.name, name)) return &info;
    }
  }
  return nullptr;
}

const TPropertyTable& TPersistent::ClassProperties() {
  static const TPropertyTable table(nullptr, {});
  return table;
}

const TPropertyTable& ComponentProperties() {
  // TPersistent and TComponent are unrelated bases, so the accessors need dynamic_cast to cross
  // over; it throws for an object that is not a component.
  static const TPropertyTable table(
      nullptr, {{"Name",
                 "TComponentName",
                 TTypeKind::tkString,
                 [](const TPersistent& o) { return Variant(dynamic_cast<const TComponent&>(o).Name()); },
                 [](TPersistent& o, const Variant& v) { dynamic_cast<TComponent&>(o).SetName(v.AsString()); },
                 nullptr,
                 {}}});
  return table;
}

}  // namespace mcost::inline ui
