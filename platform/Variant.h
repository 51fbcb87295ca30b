#pragma once
// Variant: the value type of the host boundary, the parameter arrays, the
// query fields and parameters, and the back-end service calls. It stands for
// the OLE VARIANT: empty, null, integers, floats, currency, date, boolean,
// text, object, and one- or two-dimensional arrays with their own bounds.
//
// Copies are values: copying a Variant that holds an array copies the array.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace mcost::inline platform {

// A failed conversion or a bad array access (the OLE run time's variant and
// array-bounds errors).
class EVariantError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised for an index outside an array's bounds.
class EVariantBoundsError : public EVariantError {
 public:
  using EVariantError::EVariantError;
};

enum class VarType {
  Empty,  // unassigned
  Null,
  SmallInt,  // 16-bit
  Integer,   // 32-bit
  Int64,
  Byte,
  Single,
  Double,
  Currency,  // fixed point, four decimals
  Date,      // OLE date: days since 1899-12-30, the fraction is the time
  Boolean,
  String,  // UTF-8
  Object,  // a back-end service object
  Array,
};

// The type's name as error messages write it: "Integer", "String", ...
const char* VarTypeName(VarType type);

// Base of objects a Variant can hold (back-end services created by name).
class VariantObject {
 public:
  virtual ~VariantObject() = default;
};

class VariantArray;

class Variant {
 public:
  Variant();  // empty
  Variant(const Variant& other);
  Variant(Variant&& other) noexcept;
  Variant& operator=(const Variant& other);
  Variant& operator=(Variant&& other) noexcept;
  ~Variant();

  Variant(int v);  // Integer
  Variant(std::int64_t v);
  // long long where it is not std::int64_t (SQLite's 64-bit integers): Int64.
  template <class T>
  requires(std::is_same_v<T, long long> && !std::is_same_v<long long, std::int64_t>) Variant(T v)
      : Variant(static_cast<std::int64_t>(v)) {}
  Variant(double v);
  Variant(bool v);
  Variant(const char* v);  // a null pointer gives the empty text
  Variant(std::string v);

  static Variant Null();
  static Variant SmallInt(std::int16_t v);
  static Variant Byte(std::uint8_t v);
  static Variant Single(float v);
  // Rounded to four decimals, half to even as the OLE run time does; raises
  // EVariantError outside the currency range (about +-9.2E+14).
  static Variant Currency(double v);
  static Variant Date(double oleDate);
  static Variant Object(std::shared_ptr<VariantObject> object);

  // Arrays. Elements start empty. high = low - 1 gives an empty dimension;
  // a high bound below that raises EVariantError.
  static Variant Array(int low, int high);
  static Variant Array2(int low1, int high1, int low2, int high2);
  // A one-dimensional array indexed from 0 holding the given values.
  static Variant ArrayOf(std::vector<Variant> values);

  VarType Type() const { return type_; }
  bool IsEmpty() const { return type_ == VarType::Empty; }
  bool IsNull() const { return type_ == VarType::Null; }
  bool IsEmptyOrNull() const { return IsEmpty() || IsNull(); }
  bool IsArray() const { return type_ == VarType::Array; }
  bool IsString() const { return type_ == VarType::String; }
  bool IsObject() const { return type_ == VarType::Object; }
  bool IsNumeric() const;  // the integer, float and currency types

  // Array shape; all raise EVariantError on a value that is no array, and
  // EVariantBoundsError for a dimension outside 1..DimCount().
  int DimCount() const;
  int LowBound(int dim = 1) const;  // dim counts from 1
  int HighBound(int dim = 1) const;
  int ElementCount() const;  // of a one-dimensional array (EVariantError for 2-D)

  // Elements; raise EVariantBoundsError outside the bounds, EVariantError
  // when this is not an array of that many dimensions.
  const Variant& operator[](int index) const;
  Variant& operator[](int index);
  const Variant& At(int i, int j) const;
  Variant& At(int i, int j);

  // Conversions (raise EVariantError when the value cannot be converted).
  // Null raises for every target but AsString.
  // Text: numbers with up to 15 significant digits (singles 7) and no
  // trailing ".0", currency with up to four decimals, dates as "YYYY/MM/DD"
  // with " hh:nn:ss" when there is a time, booleans as "True"/"False",
  // empty and null as "".
  std::string AsString() const;
  // Whole numbers: floats are rounded half to even, as the OLE run time does;
  // texts are read as numbers; empty is 0; true is -1; a value outside the
  // target's range raises.
  std::int32_t AsInteger() const;
  std::int64_t AsInt64() const;
  double AsDouble() const;  // empty is 0; texts are read as numbers
  // OLE date; numbers are day counts, empty is 0; texts
  // "YYYY-MM-DD[ hh:nn:ss[.zzz]]", "YYYY/MM/DD ..." or "YYYYMMDD"
  // (see ParseDateText). A value outside the years 1..9999 raises.
  double AsDate() const;
  bool AsBoolean() const;                           // numbers: non-zero; texts "True"/"False" or numbers
  std::shared_ptr<VariantObject> AsObject() const;  // raises unless an Object

  // Same type and value (arrays: the same bounds, element by element;
  // objects: the same object).
  bool operator==(const Variant& other) const;
  bool operator!=(const Variant& other) const { return !(*this == other); }

 private:
  // One member of the union is live, chosen by type_: i_ for the integer
  // types and currency (in ten-thousandths), d_ for single, double and date,
  // b_, s_, object_ or array_. This keeps a Variant at 40 bytes.
  VarType type_ = VarType::Empty;
  union {
    std::int64_t i_;
    double d_;
    bool b_;
    std::string s_;
    std::shared_ptr<VariantObject> object_;
    std::unique_ptr<VariantArray> array_;
  };

  // Both expect this Variant to hold nothing (Empty).
  void CopyFrom(const Variant& other);
  void MoveFrom(Variant& other) noexcept;
  // Ends the live member; leaves this Variant Empty.
  void Reset() noexcept;
  const VariantArray& ArrayRef() const;
  VariantArray& ArrayRef();
  std::int64_t WholeNumber(VarType target, std::int64_t min, std::int64_t max) const;
  [[noreturn]] void ConversionError(VarType target, const char* reason = nullptr) const;
};

// Text form of a float as the system writes numbers: up to 15 significant
// digits, no trailing zeros or ".", -0 as "0". The exponent form ("1E+20",
// "1.23456789012346E+17") is used only when the integer part needs more than
// 15 digits; smaller magnitudes are always plain ("0.00001").
std::string FormatNumber(double v);

// Reads a whole decimal text (blanks around it allowed); false when it is not one.
// Accepted: [blanks][+|-]digits[.digits][(e|E)[+|-]digits][blanks], where
// either side of the point may be empty but not both. A value beyond the
// range of a double is refused; one too small for it reads as 0.
bool ParseNumber(const std::string& text, double& out);

}  // namespace mcost::inline platform
