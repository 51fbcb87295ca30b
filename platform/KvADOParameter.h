#pragma once
// TKvADOParameter: one named parameter of a query (":name" in its SQL). A
// name that occurs several times in the statement is one parameter, and its
// value goes to every place. A parameter starts without a value; running the
// query with a parameter that has none raises, naming it.
#include <cstdint>
#include <string>

#include "platform/Variant.h"

namespace mcost::inline platform {

class TKvADOParameter {
 public:
  explicit TKvADOParameter(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }

  void SetString(std::string value) { value_ = Variant(std::move(value)); }
  // An integer outside 32 bits is kept as a 64-bit one.
  void SetInteger(std::int64_t value) {
    if (value >= INT32_MIN && value <= INT32_MAX) {
      value_ = Variant(static_cast<int>(value));
    } else {
      value_ = Variant(value);
    }
  }
  void SetFloat(double value) { value_ = Variant(value); }
  // An OLE date; it is bound as a date-time.
  void SetDateTime(double oleDate) { value_ = Variant::Date(oleDate); }
  void SetNull() { value_ = Variant::Null(); }
  // A currency value is bound as a float.
  void SetValue(const Variant& value) { value_ = value; }
  void SetValue(Variant&& value) { value_ = std::move(value); }
  // Back to no value.
  void Clear() { value_ = Variant(); }

  const Variant& Value() const { return value_; }
  bool IsNull() const { return value_.IsNull(); }

 private:
  friend class TKvADOQuery;  // a parameter keeps its value when the SQL keeps its name
  std::string name_;
  Variant value_;
};

}  // namespace mcost::inline platform
