#pragma once
// The first-pass item lists of the costing, in the MS SQL Server form and
// the Oracle form. Each list takes the costed items (MB019 'Y') with their
// standard element costs, unit conversion and the period's cost row; the
// actual-cost lists leave out the products of counted bill-of-materials
// documents of the period (method "2") or of the period and later months
// (method "3"). The year-month is the parameter :LB002; the actual-cost
// lists take the document-date bound of the bill of materials as :TD003.
#include <cstdint>
#include <string>

#include "platform/Variant.h"

namespace mcost::inline costing {

// The item list's text for the costing method ("1", "2", "3") and the
// dialect (0 MS SQL Server, 1 Oracle), with the item condition that
// BuildConditionWhere makes of itemSelection on MB001 added to the WHERE
// text; empty for any other method or dialect. Raises
// std::invalid_argument for an item selection BuildConditionWhere refuses.
std::string FirstPassItemListSQL(const std::string& method, std::uint8_t dialect, const Variant& itemSelection);

// The value of :TD003 in that list: the period followed by "%" (MS SQL,
// method "2", a LIKE pattern), by "01" (MS SQL, method "3", the first day),
// or the period itself (Oracle, compared with the document's month).
std::string BomPeriodBound(const std::string& method, std::uint8_t dialect, const std::string& period);

}  // namespace mcost::inline costing
