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
#include <vector>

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
  Empty,     // unassigned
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
  String,    // UTF-8
  Object,    // a back-end service object
  Array,
};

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
  Variant(double v);
  Variant(bool v);
  Variant(const char* v);
  Variant(std::string v);

  static Variant Null();
  static Variant SmallInt(std::int16_t v);
  static Variant Byte(std::uint8_t v);
  static Variant Single(float v);
  static Variant Currency(double v);  // rounded to four decimals
  static Variant Date(double oleDate);
  static Variant Object(std::shared_ptr<VariantObject> object);

  // Arrays. Elements start empty.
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

  // Array shape; all raise EVariantError on a value that is no array.
  int DimCount() const;
  int LowBound(int dim = 1) const;   // dim counts from 1
  int HighBound(int dim = 1) const;
  int ElementCount() const;          // of a one-dimensional array

  // Elements; raise EVariantBoundsError outside the bounds, EVariantError
  // when this is not an array of that many dimensions.
  const Variant& operator[](int index) const;
  Variant& operator[](int index);
  const Variant& At(int i, int j) const;
  Variant& At(int i, int j);

  // Conversions (raise EVariantError when the value cannot be converted).
  // Text: numbers with up to 15 significant digits and no trailing ".0",
  // dates as "YYYY/MM/DD" with " hh:nn:ss" when there is a time, booleans
  // as "True"/"False", empty and null as "".
  std::string AsString() const;
  // Whole numbers: floats are rounded half to even, as the OLE run time does;
  // texts are read as numbers; empty is 0; true is -1.
  std::int32_t AsInteger() const;
  std::int64_t AsInt64() const;
  double AsDouble() const;  // empty is 0; texts are read as numbers
  double AsDate() const;    // OLE date; texts "YYYY-MM-DD[ hh:nn:ss[.zzz]]", "YYYY/MM/DD ..." or "YYYYMMDD"
  bool AsBoolean() const;   // numbers: non-zero; texts "True"/"False" or numbers
  std::shared_ptr<VariantObject> AsObject() const;

  // Same type and value (arrays element by element).
  bool operator==(const Variant& other) const;
  bool operator!=(const Variant& other) const { return !(*this == other); }

 private:
  VarType type_ = VarType::Empty;
  union {
    std::int64_t i_;
    double d_;
    bool b_;
  };
  std::string s_;
  std::shared_ptr<VariantObject> object_;
  std::unique_ptr<VariantArray> array_;

  void CopyFrom(const Variant& other);
  const VariantArray& ArrayRef() const;
  VariantArray& ArrayRef();
};

// Text form of a float as the system writes numbers: up to 15 significant
// digits, no exponent for ordinary magnitudes, no trailing zeros or ".".
std::string FormatNumber(double v);

// Reads a whole decimal text (blanks around it allowed); false when it is not one.
bool ParseNumber(const std::string& text, double& out);
