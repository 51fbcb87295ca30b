#pragma once
// The run-time type information of the library's classes: every class whose
// objects have published properties derives from TPersistent and answers its
// property table, the published properties by name with their declared type
// name ("string", "Integer", "TColor", "TFont", "TStrings", "TComboBoxStyle"
// ...) and their kind. Language files, property paths and the GB/Big5
// conversion find properties through it (PropertyAccess.h).
//
// A table names its parent class's table: a look-up tries the class's own
// properties first, then its ancestors'. Names compare ignoring letter case,
// as published property names always did.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Variant.h"

namespace mcost::inline ui {

enum class TTypeKind { tkInteger, tkEnumeration, tkSet, tkString, tkFloat, tkClass };

class TPersistent;

struct TPropertyInfo {
  std::string name;
  std::string typeName;  // the declared type, as a type test compares it
  TTypeKind kind = TTypeKind::tkString;
  // A value property (every kind but tkClass): its value, and how it is set
  // (empty for a read-only property). A setter raises when it refuses the
  // value (which property, which value, why).
  std::function<Variant(const TPersistent&)> get;
  std::function<void(TPersistent&, const Variant&)> set;
  // A class-typed property: the object it holds, possibly none.
  std::function<TPersistent*(TPersistent&)> object;
  // An enumeration: the value names by ordinal (taLeftJustify, ...).
  std::vector<std::string> enumNames;
};

class TPropertyTable {
 public:
  TPropertyTable(const TPropertyTable* parent, std::initializer_list<TPropertyInfo> properties)
      : parent_(parent), properties_(properties) {}

  // The published property of that name (ignoring case), own class first,
  // or nullptr.
  const TPropertyInfo* Find(std::string_view name) const;

 private:
  const TPropertyTable* parent_;
  std::vector<TPropertyInfo> properties_;
};

// The root of the objects with published properties. A component class of
// this library derives from TComponent and TPersistent; the helpers reach a
// component's properties through PublishedOf.
class TPersistent {
 public:
  virtual ~TPersistent() = default;
  // The table of the object's class. Each class with properties of its own
  // has a static ClassProperties() whose table names its parent class's
  // ClassProperties(), and overrides Properties() to answer it.
  virtual const TPropertyTable& Properties() const { return ClassProperties(); }
  // The root has no properties.
  static const TPropertyTable& ClassProperties();
};

// Declares the table of a class inside its body.
#define MCOST_PUBLISHED_PROPERTIES                                                \
  const TPropertyTable& Properties() const override { return ClassProperties(); } \
  static const TPropertyTable& ClassProperties()

// The properties a TComponent of this library publishes itself: Name.
const TPropertyTable& ComponentProperties();

// The published side of a component: the component itself when its class
// derives from TPersistent, else nullptr (a component of another layer).
inline TPersistent* PublishedOf(TComponent* component) { return dynamic_cast<TPersistent*>(component); }
inline const TPersistent* PublishedOf(const TComponent* component) {
  return dynamic_cast<const TPersistent*>(component);
}

// Builders of table entries from data members of class C (C derives from
// TPersistent).
template <class C>
TPropertyInfo StrProp(std::string name, std::string C::*member) {
  return {std::move(name),
          "string",
          TTypeKind::tkString,
          [member](const TPersistent& o) { return Variant(static_cast<const C&>(o).*member); },
          [member](TPersistent& o, const Variant& v) { static_cast<C&>(o).*member = v.AsString(); },
          nullptr,
          {}};
}

template <class C, class M>
TPropertyInfo IntProp(std::string name, std::string typeName, M C::*member) {
  return {std::move(name),
          std::move(typeName),
          TTypeKind::tkInteger,
          [member](const TPersistent& o) { return Variant(static_cast<int>(static_cast<const C&>(o).*member)); },
          [member](TPersistent& o, const Variant& v) { static_cast<C&>(o).*member = static_cast<M>(v.AsInteger()); },
          nullptr,
          {}};
}

template <class C>
TPropertyInfo BoolProp(std::string name, bool C::*member) {
  return {std::move(name),
          "Boolean",
          TTypeKind::tkEnumeration,
          [member](const TPersistent& o) { return Variant(static_cast<int>(static_cast<const C&>(o).*member)); },
          [member](TPersistent& o, const Variant& v) { static_cast<C&>(o).*member = v.AsInteger() != 0; },
          nullptr,
          {"False", "True"}};
}

template <class C, class E>
TPropertyInfo EnumProp(std::string name, std::string typeName, E C::*member, std::vector<std::string> names) {
  return {std::move(name),
          std::move(typeName),
          TTypeKind::tkEnumeration,
          [member](const TPersistent& o) { return Variant(static_cast<int>(static_cast<const C&>(o).*member)); },
          [member](TPersistent& o, const Variant& v) { static_cast<C&>(o).*member = static_cast<E>(v.AsInteger()); },
          nullptr,
          std::move(names)};
}

// A class-typed property held as a data member (a font, a string list).
template <class C, class M>
TPropertyInfo ObjProp(std::string name, std::string typeName, M C::*member) {
  return {std::move(name),
          std::move(typeName),
          TTypeKind::tkClass,
          nullptr,
          nullptr,
          [member](TPersistent& o) -> TPersistent* { return &(static_cast<C&>(o).*member); },
          {}};
}

// A class-typed property reached through a function of the object.
template <class C>
TPropertyInfo ObjPropOf(std::string name, std::string typeName, TPersistent* (*object)(C&)) {
  return {std::move(name),
          std::move(typeName),
          TTypeKind::tkClass,
          nullptr,
          nullptr,
          [object](TPersistent& o) { return object(static_cast<C&>(o)); },
          {}};
}

}  // namespace mcost::inline ui
