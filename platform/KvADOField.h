#pragma once
// TKvADOField: one column of an open query's result, read at the query's
// current row. Reading a field of a closed query, or of an empty result,
// raises EDatabaseError naming the field and the statement.
#include <cstdint>
#include <string>

#include "platform/Variant.h"

namespace mcost::inline platform {

class TKvADOQuery;

class TKvADOField {
 public:
  TKvADOField(const TKvADOQuery& query, int index, std::string name)
      : query_(&query), index_(index), name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  const std::string& FieldName() const { return name_; }
  int Index() const { return index_; }

  // The value of the current row: null, integer, float or text.
  const Variant& Value() const;
  bool IsNull() const { return Value().IsNull(); }

  // Typed reads; a null field reads as "" or 0. A value that cannot be read
  // as the type (text that is no number) raises EDatabaseError naming the field.
  // Numbers read as text in the system's number form (15 significant digits,
  // no trailing ".0").
  std::string AsString() const;
  double AsFloat() const;
  std::int32_t AsInteger() const;
  std::int64_t AsInt64() const;
  bool AsBoolean() const;
  // An OLE date. Text dates "YYYY-MM-DD HH:MM:SS.SSS" (and shorter forms of
  // it) and "YYYYMMDD" are read.
  double AsDateTime() const;

 private:
  const TKvADOQuery* query_;
  int index_;
  std::string name_;

  [[noreturn]] void ConversionFailed(const char* type, const std::exception& e) const;
};

}  // namespace mcost::inline platform
