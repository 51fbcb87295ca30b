#pragma once
// Published properties by name (the run-time type information helpers of the
// language files and the GB/Big5 conversion). Instances are TPersistent
// objects (PropertyTable.h); a null instance or an empty name never matches.
//
//  - HasProperty: the class publishes a property of that name.
//  - GetStrPropByName / SetStrPropByName: a string property; anything else
//    (no instance, no such property, not a string) gives the empty text and
//    sets nothing.
//  - GetObjectPropByName: the object of a class-typed property, or nullptr.
//  - SetPropertyByPath: a dotted path ("Font.Name", "Font.Color") of
//    class-typed properties ending in a value property. Integer properties of
//    the types TColor and TFontCharset take their constant names ("clRed",
//    "GB2312_CHARSET"); enumerations take a value name ("csDropDownList",
//    "True") or an ordinal. Never raises: false when the value was not set,
//    and then why is in *problem when one is given (which segment names no
//    property, which value the property refuses).
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/Variant.h"
#include "ui/PropertyTable.h"

namespace mcost::inline ui {

bool HasProperty(const TPersistent* instance, std::string_view propName);
void GetStrPropByName(TPersistent* instance, std::string_view propName, std::string& value);
void SetStrPropByName(TPersistent* instance, std::string_view propName, const std::string& value);
TPersistent* GetObjectPropByName(TPersistent* instance, std::string_view propName);
bool SetPropertyByPath(TPersistent* instance, std::string_view path, const Variant& value,
                       std::string* problem = nullptr);

// The published property propName, or nullptr.
const TPropertyInfo* FindProperty(const TPersistent* instance, std::string_view propName);
// Whether the published property propName is declared of the type typeName
// (compared ignoring case).
bool PropertyTypeIs(const TPersistent* instance, std::string_view propName, std::string_view typeName);

// The component forms of the helpers, for a component known only as a
// TComponent: a component whose class publishes nothing (PublishedOf gives
// nullptr) has no properties.
template <class C>
concept ComponentOnly = std::is_base_of_v<TComponent, C> && !std::is_base_of_v<TPersistent, C>;

template <ComponentOnly C>
bool HasProperty(const C* c, std::string_view name) {
  return HasProperty(PublishedOf(c), name);
}
template <ComponentOnly C>
void SetStrPropByName(C* c, std::string_view name, const std::string& value) {
  SetStrPropByName(PublishedOf(c), name, value);
}
template <ComponentOnly C>
void GetStrPropByName(C* c, std::string_view name, std::string& value) {
  GetStrPropByName(PublishedOf(c), name, value);
}

// The value of a named integer constant of an integer type with names
// (TColor: clBlack, clRed, clWindow, ...; TFontCharset: ANSI_CHARSET,
// GB2312_CHARSET, CHINESEBIG5_CHARSET, ...), found ignoring case. False when
// the type has no names or the name is not one of them.
bool IdentToInt(std::string_view typeName, std::string_view ident, int& value);

}  // namespace mcost::inline ui
