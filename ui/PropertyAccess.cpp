/*
 * Reads and sets published properties by name. Look-ups go through FindProperty, which turns a
 * null object or an empty name into "no property". SetPropertyByPath walks the object properties
 * of a path and hands the last one to SetValue, which checks and converts the value by the
 * property's kind. SetValue and the setters refuse by raising; SetPropertyByPath turns that into
 * false and a reason.
 */
#include "ui/PropertyAccess.h"

#include <charconv>
#include <exception>
#include <stdexcept>

#include "platform/AsciiText.h"
#include "ui/Font.h"

namespace mcost::inline ui {

namespace {

struct NamedInt {
  std::string_view name;
  int value;
};

// Red is in the lowest byte and blue in the third, the reverse of the usual RRGGBB notation: clRed
// is 0x0000FF and clBlue 0xFF0000.
constexpr NamedInt kColorNames[] = {
    {"clBlack", 0x000000},    {"clMaroon", 0x000080},       {"clGreen", 0x008000},
    {"clOlive", 0x008080},    {"clNavy", 0x800000},         {"clPurple", 0x800080},
    {"clTeal", 0x808000},     {"clGray", 0x808080},         {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},      {"clLime", 0x00FF00},         {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},     {"clFuchsia", 0xFF00FF},      {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},    {"clWindow", clWindow},       {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace}, {"clBtnShadow", clBtnShadow}, {"clBtnHighlight", clBtnHighlight},
    {"clNone", 0x1FFFFFFF},   {"clDefault", 0x20000000},
};

constexpr NamedInt kCharsetNames[] = {
    {"ANSI_CHARSET", 0},      {"DEFAULT_CHARSET", 1},  {"SYMBOL_CHARSET", 2},        {"SHIFTJIS_CHARSET", 128},
    {"HANGEUL_CHARSET", 129}, {"GB2312_CHARSET", 134}, {"CHINESEBIG5_CHARSET", 136}, {"OEM_CHARSET", 255},
};

// The array size is deduced, so one template serves both name tables. On a miss value is left
// unchanged.
template <std::size_t N>
bool Lookup(const NamedInt (&names)[N], std::string_view ident, int& value) {
  for (const NamedInt& entry : names) {
    if (SameTextIgnoringCase(entry.name, ident)) {
      value = entry.value;
      return true;
    }
  }
  return false;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Used while a failure message is being built inside a catch block, where a second exception would
// escape SetPropertyByPath. A value that raises on conversion to text is therefore described by
// its type.
std::string ValueText(const Variant& value) {
  try {
    return value.AsString();
  } catch (const std::exception&) {
    return std::string("(a ") + VarTypeName(value.Type()) + ")";
  }
}

// Sets one value property; raises with the reason when it is refused.
void SetValue(TPersistent& instance, const TPropertyInfo& info, const Variant& value) {
  // Tested before the setter, because object properties have no setter either and would be
  // reported as read-only.
  if (info.kind == TTypeKind::tkClass) {
    throw std::invalid_argument("the property " + info.name + " holds an object of the class " + info.typeName +
                                ", not a value");
  }
  if (!info.set) throw std::invalid_argument("the property " + info.name + " is read-only");
  switch (info.kind) {
    case TTypeKind::tkInteger: {
      int mapped = 0;
      // Only text is tried as a constant name: "clRed" for a TColor sets 255. Text that is no
      // known name falls through to AsInteger, which has to make a number of it or raise.
      if (value.IsString() && IdentToInt(info.typeName, TrimBlanks(value.AsString()), mapped)) {
        info.set(instance, Variant(mapped));
      } else {
        info.set(instance, Variant(value.AsInteger()));
      }
      return;
    }
    case TTypeKind::tkEnumeration: {
      // Stays -1 until a name matches, which is how the name branch notices an unknown one.
      int ordinal = -1;
      if (value.IsNumeric() || value.Type() == VarType::Boolean) {
        ordinal = value.AsInteger();
      } else {
        const std::string name = value.AsString();  // the text the trimmed view points into
        const std::string_view text = TrimBlanks(name);
        for (std::size_t i = 0; i < info.enumNames.size(); ++i) {
          if (SameTextIgnoringCase(info.enumNames[i], text)) ordinal = static_cast<int>(i);
        }
        if (ordinal < 0) {
          throw std::invalid_argument(Quoted(text) + " is not a value of the type " + info.typeName +
                                      " of the property " + info.name);
        }
      }
      // Keeps ordinals without a name away from the setter, which may cast without checking. With
      // four names, 0 to 3 pass, while -1 and 4 are refused.
      if (ordinal < 0 || ordinal >= static_cast<int>(info.enumNames.size())) {
        throw std::invalid_argument(std::to_string(ordinal) + " is not an ordinal of the type " + info.typeName +
                                    " of the property " + info.name);
      }
      info.set(instance, Variant(ordinal));
      return;
    }
    // These kinds pass the value on unchanged and leave any conversion to the setter.
    case TTypeKind::tkSet:
    case TTypeKind::tkString:
    case TTypeKind::tkFloat: info.set(instance, value); return;
    // Already refused at the top; the case only completes the switch.
    case TTypeKind::tkClass: break;
  }
}

}  // namespace

const TPropertyInfo* FindProperty(const TPersistent* instance, std::string_view propName) {
  if (instance == nullptr || propName.empty()) return nullptr;
  // Properties is virtual, so the table is that of the object's actual class, even through a base
  // pointer.
  return instance->Properties().Find(propName);
}

bool HasProperty(const TPersistent* instance, std::string_view propName) {
  return FindProperty(instance, propName) != nullptr;
}

bool PropertyTypeIs(const TPersistent* instance, std::string_view propName, std::string_view typeName) {
  const TPropertyInfo* info = FindProperty(instance, propName);
  return info != nullptr && SameTextIgnoringCase(info->typeName, typeName);
}

void GetStrPropByName(TPersistent* instance, std::string_view propName, std::string& value) {
  const TPropertyInfo* info = FindProperty(instance, propName);
  // The kind is tested before get is called, since entries for object properties have an empty
  // getter.
  value = info != nullptr && info->kind == TTypeKind::tkString ? info->get(*instance).AsString() : std::string();
}

void SetStrPropByName(TPersistent* instance, std::string_view propName, const std::string& value) {
  const TPropertyInfo* info = FindProperty(instance, propName);
  // A read-only property is skipped silently here, unlike in SetPropertyByPath, which gives a
  // reason.
  if (info == nullptr || info->kind != TTypeKind::tkString || !info->set) return;
  info->set(*instance, Variant(value));
}

TPersistent* GetObjectPropByName(TPersistent* instance, std::string_view propName) {
  const TPropertyInfo* info = FindProperty(instance, propName);
  // Only object properties fill in the object function; calling it on a value property would
  // raise.
  if (info == nullptr || info->kind != TTypeKind::tkClass) return nullptr;
  return info->object(*instance);
}

bool SetPropertyByPath(TPersistent* instance, std::string_view path, const Variant& value, std::string* problem) {
  // Returns false in every case, so a refusal can store its reason and leave in one statement.
  const auto fail = [&](std::string why) {
    if (problem != nullptr) *problem = std::move(why);
    return false;
  };
  if (instance == nullptr) return fail("there is no object to set " + Quoted(path) + " on");
  try {
    TPersistent* object = instance;
    std::string_view rest = path;
    // Each pass resolves one segment before a dot. For "Font.Color" the single pass moves object
    // to the font and leaves "Color", which is then looked up on the font; a path without a dot
    // skips the loop.
    for (std::size_t dot = rest.find('.'); dot != std::string_view::npos; dot = rest.find('.')) {
      const std::string_view segment = rest.substr(0, dot);
      const TPropertyInfo* info = FindProperty(object, segment);
      if (info == nullptr || info->kind != TTypeKind::tkClass) {
        return fail(Quoted(segment) + " of the path " + Quoted(path) + " names no object property");
      }
      object = info->object(*object);
      if (object == nullptr)
        return fail("the property " + std::string(segment) + " of the path " + Quoted(path) + " holds no object");
      // A path ending in a dot, such as "Font.", leaves an empty rest, which the look-up below
      // refuses.
      rest.remove_prefix(dot + 1);
    }
    const TPropertyInfo* info = FindProperty(object, rest);
    if (info == nullptr) return fail(Quoted(rest) + " of the path " + Quoted(path) + " names no property");
    // No setter runs before this point, so a path that fails to resolve sets nothing.
    SetValue(*object, *info, value);
    return true;
  } catch (const std::exception& e) {
    return fail("the path " + Quoted(path) + " cannot take the value " + Quoted(ValueText(value)) + ": " + e.what());
  } catch (...) {
    return fail("the path " + Quoted(path) + " cannot take the value: unknown error");
  }
}

bool IdentToInt(std::string_view typeName, std::string_view ident, int& value) {
  // The declared type picks the name table, so "clRed" is known for a TColor property but not for
  // one declared "Integer".
  if (SameTextIgnoringCase(typeName, "TColor")) return Lookup(kColorNames, ident, value);
  if (SameTextIgnoringCase(typeName, "TFontCharset")) return Lookup(kCharsetNames, ident, value);
  return false;
}

}  // namespace mcost::inline ui
