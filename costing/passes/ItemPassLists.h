#pragma once
// The item lists of the item passes after the first pass, in the MS SQL
// Server form and the Oracle form. Each list ends in the item condition that BuildConditionWhere
// makes of itemSelection on MB001, and keeps an item's rows together
// (ORDER BY MB001) so that the passes can skip an item's repeated rows by
// comparing each row with the one before it. Values are parameters:
//   :LB002  the year-month of the item's cost row,
//   :TD003  the bound of the document date (see the functions).
// Each function answers empty for a dialect other than 0 (MS SQL Server) or
// 1 (Oracle), and raises std::invalid_argument for an item selection that
// BuildConditionWhere refuses.
#include <cstdint>
#include <string>

#include "platform/Variant.h"

namespace mcost::inline costing {

// "2-3": the products of the counted documents of the period, by kind.
// :TD003 is the period + "%" (MS SQL, LIKE) or the period (Oracle).
std::string ProductsOfPeriodSQL(std::uint8_t dialect, const Variant& itemSelection);

// "4-3": the products of the counted documents of the period and later.
// :TD003 is the period + "01" (MS SQL) or the period (Oracle).
std::string ProductsFromPeriodSQL(std::uint8_t dialect, const Variant& itemSelection);

// "FIFO 2-1" and "FIFO 2-3" of a later month (MS SQL text for every
// dialect): the FIFO and lot-average items (kinds 3, 4, 5) that are not the
// products of the month's counted documents, and those that are. :TD003 is
// the month + "%".
std::string MonthFifoItemsSQL(const Variant& itemSelection);
std::string MonthFifoProductsSQL(const Variant& itemSelection);

// sql followed by the item condition that BuildConditionWhere makes of
// itemSelection on MB001, then tail; raises std::invalid_argument for an
// item selection BuildConditionWhere refuses.
std::string WithItemCondition(std::string sql, const Variant& itemSelection, const char* tail);

}  // namespace mcost::inline costing
