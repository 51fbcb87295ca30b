#pragma once
// The statements of the element-detail costing path (MS SQL Server text only):
// the item lists of the passes "2/4" and "4/4", the lots of a FIFO-per-lot
// item, and the three statements of the element-detail roll-up "3/4".
//
// No value is part of a text: the period bounds are parameters.
//   :TD003  the bound of the bill-of-materials date TD003 (DetailDateBound),
//   :LH001  the period "YYYYMM" (the element rows' year-month),
//   :LA004  the bound of the ledger date LA004 (DetailDateBound),
//   :ME001  the item whose lots are listed.
// monthOnly is range mode "1" (the month only); otherwise the statements take
// the month and every later month: TD003 > period + "00", LA004 > period +
// "00", LH001 >= period.
//
// The item lists end in the item condition BuildConditionWhere makes of the
// item selection on MB001 and are ordered by item; their builders raise
// std::invalid_argument for a selection BuildConditionWhere refuses.
#include <string>

#include "platform/Variant.h"

namespace mcost::inline costing {

// The value of :TD003 and :LA004: period + "%" (LIKE) for the month only,
// period + "00" (the lines after it) otherwise.
std::string DetailDateBound(bool monthOnly, const std::string& period);

// Pass "2/4": MB001, MB442 of every costed item (MB019, MB109 'Y') that is
// not the product TD004 of a counted BOMTD row (TD012 'Y') of the range,
// each item once.
std::string DetailNonBomItemsSQL(bool monthOnly, const Variant& itemSelection);

// Pass "4/4": MB001, MB442 of every costed item that is the product of such
// a row, each item once however many rows name it.
std::string DetailBomItemsSQL(bool monthOnly, const Variant& itemSelection);

// The lots ME002 of the item :ME001, in lot order.
extern const char kDetailItemLotsSQL[];

// ---- The roll-up "3/4" (documents of category MQ003 '42') ------------------
// 1. The product header rows (LH004 '0000') of the range's element rows
//    deleted. Parameter :LH001.
std::string DetailRollUpDeleteSQL(bool monthOnly);
// 2. The header rows inserted anew, per document, product, date and element:
//    the element rows of the document's component lines in costed warehouses
//    (each row once, whatever number of BOMTD rows the document has; the
//    product is the document's TD004, the lowest one should its rows name
//    several), plus the document's additional cost TD008 (the sum over its
//    rows with a costed product) once, on the product's first labour element
//    (ACMMJ MJ001 '1', MJ004 'Y', ACMMD kind '2'; the lowest MJ003) of its
//    header line in a costed warehouse. Parameters :LH001, :LA004.
std::string DetailRollUpInsertSQL(bool monthOnly);
// 3. The header lines of INVLA set from their element rows: LA017 kind 1,
//    LA018 kind 2, LA019 kind 4, LA020 kind 3, LA013 their sum, LA012 =
//    LA013 / LA011 (0 when LA011 is 0), not rounded. Parameter :LH001.
std::string DetailRollUpUpdateSQL(bool monthOnly);

}  // namespace mcost::inline costing
