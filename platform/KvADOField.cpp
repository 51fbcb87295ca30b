/*
 * Reads a column by asking its query for the value at every call, so a field holds no data of its
 * own and must not outlive the query it points to. Apart from AsString, the typed reads share one
 * pattern: a null gives zero or false, and a failed conversion becomes an EDatabaseError with the
 * field's name, the wanted type and the SQL text.
 */
#include "platform/KvADOField.h"

#include "platform/DatabaseError.h"
#include "platform/KvADOQuery.h"

namespace mcost::inline platform {

const Variant& TKvADOField::Value() const { return query_->FieldValue(*this); }

void TKvADOField::ConversionFailed(const char* type, const std::exception& e) const {
  throw EDatabaseError(query_->Who() + "Field '" + name_ + "' cannot be read as " + type + ": " + e.what(),
                       query_->SQL().Text());
}

std::string TKvADOField::AsString() const { return Value().AsString(); }

double TKvADOField::AsFloat() const {
  // Fetched outside the try, so the query's own errors are not reported as a failed conversion.
  const Variant& v = Value();
  if (v.IsNull()) return 0;
  try {
    return v.AsDouble();
  } catch (const std::exception& e) {
    // Does not return, so no value is needed after the catch.
    ConversionFailed("a float", e);
  }
}

std::int32_t TKvADOField::AsInteger() const {
  const Variant& v = Value();
  if (v.IsNull()) return 0;
  try {
    return v.AsInteger();
  } catch (const std::exception& e) {
    ConversionFailed("an integer", e);
  }
}

std::int64_t TKvADOField::AsInt64() const {
  const Variant& v = Value();
  if (v.IsNull()) return 0;
  try {
    return v.AsInt64();
  } catch (const std::exception& e) {
    ConversionFailed("an integer", e);
  }
}

bool TKvADOField::AsBoolean() const {
  const Variant& v = Value();
  if (v.IsNull()) return false;
  try {
    return v.AsBoolean();
  } catch (const std::exception& e) {
    ConversionFailed("a boolean", e);
  }
}

double TKvADOField::AsDateTime() const {
  const Variant& v = Value();
  if (v.IsNull()) return 0;
  try {
    return v.AsDate();
  } catch (const std::exception& e) {
    ConversionFailed("a date", e);
  }
}

}  // namespace mcost::inline platform
