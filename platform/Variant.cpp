/*
 * Holds a value whose type tag says which union member is live, and converts, copies, compares and
 * prints it by that tag. Constructors and factories put the value in place and set the tag;
 * copying and moving build on CopyFrom and MoveFrom, which expect an Empty target, and Reset ends
 * the live member and makes the target Empty again. The As... conversions read the live member,
 * and a value that does not convert goes to ConversionError, which throws with both type names.
 * Array calls pass through ArrayRef, which checks the tag, to VariantArray, which checks
 * dimensions and bounds.
 */
#include "platform/Variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "platform/AsciiText.h"
#include "platform/NumberText.h"
#include "platform/OleDate.h"
#include "platform/VariantArray.h"

namespace mcost::inline platform {

static_assert(sizeof(Variant) <= 40, "result sets hold millions of Variants: keep them small");

namespace {

// Which union member a type keeps its value in.
enum class Slot { None, Int, Real, Bool, Str, Obj, Arr };

// Currency shares the integer slot as a scaled count, and Date shares the double slot with the
// floats. A type left out of this switch would count as None, so its value would be neither copied
// nor destroyed.
Slot SlotOf(VarType t) {
  switch (t) {
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Int64:
    case VarType::Byte:
    case VarType::Currency: return Slot::Int;
    case VarType::Single:
    case VarType::Double:
    case VarType::Date: return Slot::Real;
    case VarType::Boolean: return Slot::Bool;
    case VarType::String: return Slot::Str;
    case VarType::Object: return Slot::Obj;
    case VarType::Array: return Slot::Arr;
    case VarType::Empty:
    case VarType::Null: break;
  }
  return Slot::None;
}

// Four decimal places: an amount of 12.5 is held as 125000.
constexpr std::int64_t kCurrencyScale = 10000;

// Rounds half to even, whatever the floating-point rounding mode is.
double RoundHalfEven(double x) {
  const double r = std::round(x);  // half away from zero
  // On an exact tie, halving, rounding and doubling lands on the even neighbour: 2.5 gives 2 *
  // round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4. NaN and the infinities fail this test and
  // come back unchanged.
  if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
  return r;
}

// A currency value (ten-thousandths) to a whole number, half to even.
std::int64_t CurrencyToWhole(std::int64_t c) {
  // Division truncates toward zero, so the remainder decides whether to step away from zero. 25000
  // gives q = 2 and r = 5000, a tie with an even q, and stays 2; 35000 gives 3 and 5000 and
  // becomes 4; -35000 becomes -4.
  std::int64_t q = c / kCurrencyScale;
  const std::int64_t r = c % kCurrencyScale;  // same sign as c
  const std::int64_t half = kCurrencyScale / 2;
  if (r > half || (r == half && q % 2 != 0)) ++q;
  if (r < -half || (r == -half && q % 2 != 0)) --q;
  return q;
}

std::string CurrencyText(std::int64_t c) {
  // Exact from the scaled integer: up to four decimals, no trailing zeros.
  const bool negative = c < 0;
  // Negating as unsigned gives the right magnitude even for the lowest int64, whose signed
  // negation would overflow.
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(c) : static_cast<std::uint64_t>(c);
  std::string out = negative ? "-" : "";
  out += std::to_string(magnitude / kCurrencyScale);
  std::uint64_t frac = magnitude % kCurrencyScale;
  if (frac != 0) {
    char buf[5] = {'0', '0', '0', '0', '\0'};
    // Filled from the right so that leading zeros of the fraction survive: 10500 leaves frac =
    // 500, which becomes "0500", is trimmed to "05" and reads "1.05".
    for (int i = 3; i >= 0; --i, frac /= 10) buf[i] = static_cast<char>('0' + frac % 10);
    // The trim needs no lower limit: frac was not zero, so some digit other than '0' stops it.
    int len = 4;
    while (buf[len - 1] == '0') --len;
    out += '.';
    out.append(buf, static_cast<std::size_t>(len));
  }
  return out;
}

std::string IntegerText(std::int64_t v) {
  // The longest int64 text has 20 characters with its sign, so to_chars cannot run out of room and
  // its error code needs no test.
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

// A text converts with its blanks and tabs around it dropped, as ParseNumber
// and ParseDateText take them; other control characters are kept, so that a
// text holding them is not a boolean (nor a number).
std::string_view TrimSpacesAndTabs(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsSpaceOrTab(s[b])) ++b;
  while (e > b && IsSpaceOrTab(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// A text shown in an error message, cut short (at a character boundary)
// when it is long.
std::string QuotedText(const std::string& s) {
  constexpr std::size_t kMax = 200;
  if (s.size() <= kMax) return "'" + s + "'";
  // s[cut] is the first byte to be dropped. While it is a UTF-8 continuation byte (10xxxxxx) the
  // cut lies inside a character, so it moves back to that character's lead byte.
  std::size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  return "'" + s.substr(0, cut) + "...' (" + std::to_string(s.size()) + " bytes)";
}

}  // namespace

const char* VarTypeName(VarType type) {
  switch (type) {
    case VarType::Empty: return "Empty";
    case VarType::Null: return "Null";
    case VarType::SmallInt: return "SmallInt";
    case VarType::Integer: return "Integer";
    case VarType::Int64: return "Int64";
    case VarType::Byte: return "Byte";
    case VarType::Single: return "Single";
    case VarType::Double: return "Double";
    case VarType::Currency: return "Currency";
    case VarType::Date: return "Date";
    case VarType::Boolean: return "Boolean";
    case VarType::String: return "String";
    case VarType::Object: return "Object";
    case VarType::Array: return "Array";
  }
  // Reached only by a value that is none of the enumerators, such as a cast integer.
  return "Unknown";
}

// ---- life cycle -------------------------------------------------------

Variant::Variant() : i_(0) {}

Variant::Variant(const Variant& other) : i_(0) { CopyFrom(other); }

Variant::Variant(Variant&& other) noexcept : i_(0) { MoveFrom(other); }

Variant& Variant::operator=(const Variant& other) {
  if (this == &other) return *this;
  if (type_ == VarType::String && other.type_ == VarType::String) {
    s_ = other.s_;  // reuses this text's buffer
    return *this;
  }
  // `other` may live inside this Variant's array: copy it before letting go.
  Variant copy(other);
  // Neither step from here on can throw, so a copy that fails above leaves the old value
  // untouched.
  Reset();
  MoveFrom(copy);
  return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
  if (this == &other) return *this;
  Variant taken(std::move(other));  // `other` may live inside this array
  Reset();
  MoveFrom(taken);
  return *this;
}

Variant::~Variant() { Reset(); }

// No string or pointer object is live in the union yet, so these are started with placement new;
// an assignment would work on an object that does not exist. If an allocation throws, the tag
// still says Empty and there is nothing to destroy.
void Variant::CopyFrom(const Variant& other) {
  switch (SlotOf(other.type_)) {
    case Slot::None: break;
    case Slot::Int: i_ = other.i_; break;
    case Slot::Real: d_ = other.d_; break;
    case Slot::Bool: b_ = other.b_; break;
    case Slot::Str: new (&s_) std::string(other.s_); break;
    case Slot::Obj: new (&object_) std::shared_ptr<VariantObject>(other.object_); break;
    // An array is duplicated with its elements, while an Object above shares its target through
    // the reference count.
    case Slot::Arr: new (&array_) std::unique_ptr<VariantArray>(std::make_unique<VariantArray>(*other.array_)); break;
  }
  type_ = other.type_;  // only once the value is in place
}

void Variant::MoveFrom(Variant& other) noexcept {
  switch (SlotOf(other.type_)) {
    case Slot::None: break;
    case Slot::Int: i_ = other.i_; break;
    case Slot::Real: d_ = other.d_; break;
    case Slot::Bool: b_ = other.b_; break;
    case Slot::Str: new (&s_) std::string(std::move(other.s_)); break;
    case Slot::Obj: new (&object_) std::shared_ptr<VariantObject>(std::move(other.object_)); break;
    case Slot::Arr: new (&array_) std::unique_ptr<VariantArray>(std::move(other.array_)); break;
  }
  type_ = other.type_;
  // A moved-from string or pointer is still a live object and has to be destroyed. Resetting also
  // turns the source Empty, so no Variant is left tagged Array with a null array_.
  other.Reset();
}

void Variant::Reset() noexcept {
  switch (SlotOf(type_)) {
    case Slot::Str: std::destroy_at(&s_); break;
    case Slot::Obj: std::destroy_at(&object_); break;
    case Slot::Arr: std::destroy_at(&array_); break;
    default: break;
  }
  // The tag changes after the switch, which needs the old one to find the member to destroy. A
  // second Reset then finds Empty and destroys nothing.
  type_ = VarType::Empty;
  i_ = 0;
  // The analyzer loses the slot of a value placed into the union and takes
  // it for empty here; every slot that owns memory is destroyed above.
  // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
}

// ---- construction -----------------------------------------------------

Variant::Variant(int v) : type_(VarType::Integer), i_(v) {}
Variant::Variant(std::int64_t v) : type_(VarType::Int64), i_(v) {}
Variant::Variant(double v) : type_(VarType::Double), d_(v) {}
Variant::Variant(bool v) : type_(VarType::Boolean), b_(v) {}
Variant::Variant(const char* v) : type_(VarType::String), s_(v != nullptr ? v : "") {}
Variant::Variant(std::string v) : type_(VarType::String), s_(std::move(v)) {}

Variant Variant::Null() {
  Variant v;
  v.type_ = VarType::Null;
  return v;
}

Variant Variant::SmallInt(std::int16_t value) {
  Variant v;
  // The default constructor has made i_ live, so a plain assignment is enough here, as it is for
  // the factories that store a number; those that store a pointer need placement new.
  v.i_ = value;
  v.type_ = VarType::SmallInt;
  return v;
}

Variant Variant::Byte(std::uint8_t value) {
  Variant v;
  v.i_ = value;
  v.type_ = VarType::Byte;
  return v;
}

Variant Variant::Single(float value) {
  Variant v;
  // Widening a float to double is exact, so the stored number is the one given; the Single tag
  // makes AsString print it with fewer digits.
  v.d_ = value;
  v.type_ = VarType::Single;
  return v;
}

Variant Variant::Currency(double value) {
  // A 64-bit count of ten-thousandths. The whole part is scaled exactly and
  // only the fraction is rounded: value * 10000 as a double would lose the
  // last digits of large amounts.
  auto outOfRange = [value] {
    throw EVariantError("Could not convert variant of type (Double) into type (Currency): '" + FormatNumber(value) +
                        "' (out of range)");
  };
  // The largest count, 2^63 - 1, stands for 922337203685477.5807, so a magnitude of
  // 922337203685478 or more cannot fit. NaN would slip through the comparison, hence the separate
  // finite test.
  if (!std::isfinite(value) || std::fabs(value) >= 922337203685478.0) outOfRange();
  const double whole = std::trunc(value);
  // Both parts carry the sign of the value: -1.25 gives -1 and -2500, together -12500. A fraction
  // that rounds up to 10000 carries into the whole part: 0.99999 gives 0 and 10000, which is 1.
  const auto fraction = static_cast<std::int64_t>(RoundHalfEven((value - whole) * kCurrencyScale));
  std::int64_t scaled = 0;
  // After the range test the product fits, but the sum may not: a whole part of 922337203685477
  // leaves room for 5807 ten-thousandths, so 922337203685477.625, with 6250, is refused.
  if (__builtin_add_overflow(static_cast<std::int64_t>(whole) * kCurrencyScale, fraction, &scaled)) outOfRange();
  Variant v;
  v.i_ = scaled;
  v.type_ = VarType::Currency;
  return v;
}

// Takes any double unchecked. AsDate and AsString test the range when they read it; AsDouble hands
// the day count back as it is.
Variant Variant::Date(double oleDate) {
  Variant v;
  v.d_ = oleDate;
  v.type_ = VarType::Date;
  return v;
}

// A null pointer is accepted and still gives a Variant of type Object.
Variant Variant::Object(std::shared_ptr<VariantObject> object) {
  Variant v;
  new (&v.object_) std::shared_ptr<VariantObject>(std::move(object));
  v.type_ = VarType::Object;
  return v;
}

Variant Variant::Array(int low, int high) {
  // Built before the Variant, so bad bounds or a failed allocation throw before any union member
  // is placed.
  auto array = std::make_unique<VariantArray>(low, high);
  Variant v;
  new (&v.array_) std::unique_ptr<VariantArray>(std::move(array));
  v.type_ = VarType::Array;
  return v;
}

Variant Variant::Array2(int low1, int high1, int low2, int high2) {
  auto array = std::make_unique<VariantArray>(low1, high1, low2, high2);
  Variant v;
  new (&v.array_) std::unique_ptr<VariantArray>(std::move(array));
  v.type_ = VarType::Array;
  return v;
}

// An empty vector gives an array with the bounds 0..-1.
Variant Variant::ArrayOf(std::vector<Variant> values) {
  auto array = std::make_unique<VariantArray>(std::move(values));
  Variant v;
  new (&v.array_) std::unique_ptr<VariantArray>(std::move(array));
  v.type_ = VarType::Array;
  return v;
}

// Goes by the type alone: Boolean and Date are not numeric although AsDouble accepts them, and
// neither is a String that holds digits.
bool Variant::IsNumeric() const {
  switch (type_) {
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Int64:
    case VarType::Byte:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency: return true;
    default: return false;
  }
}

// ---- arrays -----------------------------------------------------------

const VariantArray& Variant::ArrayRef() const {
  if (type_ != VarType::Array) {
    throw EVariantError(std::string("Variant of type (") + VarTypeName(type_) + ") is not an array");
  }
  // array_ is not null under the Array tag: the factories fill it, and MoveFrom resets the Variant
  // it takes the pointer from.
  return *array_;
}

// Dropping const is valid because this overload runs on a non-const Variant, and it keeps the type
// check in one place.
VariantArray& Variant::ArrayRef() { return const_cast<VariantArray&>(static_cast<const Variant&>(*this).ArrayRef()); }

int Variant::DimCount() const { return ArrayRef().DimCount(); }
int Variant::LowBound(int dim) const { return ArrayRef().LowBound(dim); }
int Variant::HighBound(int dim) const { return ArrayRef().HighBound(dim); }
int Variant::ElementCount() const { return ArrayRef().ElementCount(); }

// The reference points into the array this Variant owns, so it dangles once the Variant is
// assigned another value or destroyed.
const Variant& Variant::operator[](int index) const { return ArrayRef().At(index); }
Variant& Variant::operator[](int index) { return ArrayRef().At(index); }
const Variant& Variant::At(int i, int j) const { return ArrayRef().At(i, j); }
Variant& Variant::At(int i, int j) { return ArrayRef().At(i, j); }

// ---- conversions ------------------------------------------------------

void Variant::ConversionError(VarType target, const char* reason) const {
  std::string message = std::string("Could not convert variant of type (") + VarTypeName(type_) + ") into type (" +
                        VarTypeName(target) + ")";
  switch (SlotOf(type_)) {
    case Slot::Str: message += ": " + QuotedText(s_); break;
    case Slot::Int:
    case Slot::Bool: message += ": '" + AsString() + "'"; break;
    // A Date must not go through AsString here: for a day count outside the valid years AsString
    // calls ConversionError itself, and the two would call each other without end. Printing the
    // plain number avoids that.
    case Slot::Real: message += ": '" + FormatSignificant(d_, type_ == VarType::Single ? 7 : 15) + "'"; break;
    default: break;
  }
  if (reason != nullptr) message += std::string(" (") + reason + ")";
  throw EVariantError(message);
}

// Common path of AsInteger and AsInt64: the value is brought to a whole number and then held
// against min and max. Empty and Boolean skip the test because 0 and -1 fit both targets.
std::int64_t Variant::WholeNumber(VarType target, std::int64_t min, std::int64_t max) const {
  auto fromReal = [&](double real) -> std::int64_t {
    // Rounding comes before the range test. For Integer, 2147483647.4 is accepted as 2147483647,
    // while 2147483647.5 is a tie that goes to 2147483648 and is refused.
    real = RoundHalfEven(real);
    // Compared as doubles: the limits of Integer and Int64 are exact there
    // except 2^63 - 1, which becomes 2^63, hence the strict upper test.
    const bool inRange = real >= static_cast<double>(min) &&
                         (max == INT64_MAX ? real < 9223372036854775808.0 : real <= static_cast<double>(max));
    // NaN fails the comparisons and is refused here too; casting it, or a value out of range, to
    // an integer would be undefined behaviour.
    if (!inRange) ConversionError(target, "out of range");
    return static_cast<std::int64_t>(real);
  };
  auto checked = [&](std::int64_t v) -> std::int64_t {
    if (v < min || v > max) ConversionError(target, "out of range");
    return v;
  };
  switch (type_) {
    case VarType::Empty: return 0;
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Int64:
    case VarType::Byte: return checked(i_);
    case VarType::Boolean: return b_ ? -1 : 0;
    case VarType::Currency: return checked(CurrencyToWhole(i_));
    case VarType::Single:
    case VarType::Double:
    case VarType::Date: return fromReal(d_);
    case VarType::String: {
      double real = 0;
      if (!ParseNumber(s_, real)) ConversionError(target);
      return fromReal(real);
    }
    // Null, Object and Array end here. ConversionError does not return, so no value is needed
    // after it.
    default: ConversionError(target);
  }
}

std::int32_t Variant::AsInteger() const {
  // The cast loses nothing, as WholeNumber has already held the result to the 32-bit limits.
  return static_cast<std::int32_t>(WholeNumber(VarType::Integer, INT32_MIN, INT32_MAX));
}

std::int64_t Variant::AsInt64() const { return WholeNumber(VarType::Int64, INT64_MIN, INT64_MAX); }

double Variant::AsDouble() const {
  switch (type_) {
    case VarType::Double:
    case VarType::Single:
    case VarType::Date: return d_;
    case VarType::Empty: return 0;
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Int64:
    case VarType::Byte: return static_cast<double>(i_);
    case VarType::Currency: return static_cast<double>(i_) / kCurrencyScale;
    case VarType::Boolean: return b_ ? -1.0 : 0.0;
    case VarType::String: {
      double v = 0;
      if (!ParseNumber(s_, v)) ConversionError(VarType::Double);
      return v;
    }
    default: ConversionError(VarType::Double);
  }
}

double Variant::AsDate() const {
  double v = 0;
  switch (type_) {
    case VarType::Empty: return 0;
    case VarType::String:
      if (!ParseDateText(s_, v)) ConversionError(VarType::Date);
      return v;
    case VarType::Date:
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Int64:
    case VarType::Byte:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
      // AsDouble cannot fail for the types listed above, so an error raised in this branch names
      // Date as its target.
      v = AsDouble();
      if (!IsValidOleDate(v)) ConversionError(VarType::Date, "not a date of the years 1 to 9999");
      return v;
    // A Boolean ends here together with Null, Object and Array, though AsDouble would give it a
    // number.
    default: ConversionError(VarType::Date);
  }
}

bool Variant::AsBoolean() const {
  switch (type_) {
    case VarType::Boolean: return b_;
    case VarType::Empty: return false;
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Int64:
    case VarType::Byte:
    // Currency needs no scaling for this test: its count is zero exactly when the amount is.
    case VarType::Currency: return i_ != 0;
    case VarType::Single:
    case VarType::Double:
    case VarType::Date: return d_ != 0;
    case VarType::String: {
      // Only the two words need the trimmed view; ParseNumber gets the whole text and drops the
      // blanks itself, so " True " and " 1 " both give true.
      const std::string_view t = TrimSpacesAndTabs(s_);
      if (SameTextIgnoringCase(t, "true")) return true;
      if (SameTextIgnoringCase(t, "false")) return false;
      double v = 0;
      if (!ParseNumber(s_, v)) ConversionError(VarType::Boolean);
      return v != 0;
    }
    default: ConversionError(VarType::Boolean);
  }
}

std::string Variant::AsString() const {
  switch (type_) {
    case VarType::String: return s_;
    case VarType::Empty:
    case VarType::Null: return std::string();
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Int64:
    case VarType::Byte: return IntegerText(i_);
    case VarType::Double: return FormatNumber(d_);
    case VarType::Single: return FormatSignificant(d_, 7);  // a float holds 7 digits
    case VarType::Currency: return CurrencyText(i_);
    case VarType::Boolean: return b_ ? "True" : "False";
    case VarType::Date:
      if (!IsValidOleDate(d_)) ConversionError(VarType::String, "not a date of the years 1 to 9999");
      return DefaultDateTimeText(d_);
    default: ConversionError(VarType::String);
  }
}

// Returns a shared owner, so the object outlives a later change of this Variant. The pointer is
// null if Object was given a null one.
std::shared_ptr<VariantObject> Variant::AsObject() const {
  if (type_ != VarType::Object) ConversionError(VarType::Object);
  return object_;
}

// Nothing is converted: Integer 1 and Int64 1 differ, and so do a Single and a Double of the same
// number. Two Nulls are equal, and a NaN is unequal even to itself.
bool Variant::operator==(const Variant& other) const {
  if (type_ != other.type_) return false;
  switch (SlotOf(type_)) {
    case Slot::None: return true;
    case Slot::Int: return i_ == other.i_;
    case Slot::Real: return d_ == other.d_;
    case Slot::Bool: return b_ == other.b_;
    case Slot::Str: return s_ == other.s_;
    case Slot::Obj: return object_ == other.object_;
    case Slot::Arr: return *array_ == *other.array_;
  }
  return false;
}

}  // namespace mcost::inline platform
