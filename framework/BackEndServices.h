#pragma once
// The back-end services a batch creates by ProgID, as the host's installation
// registers its automation classes. The classes are compiled in, listed in
// one table in BackEndServices.cpp:
//   "TallyS.Class1"      the tally service (framework/TallyService.h)
//   "Veltmark.Veltcore"  the audit service    (framework/AuditServices.h)
//   "ProberS.Class1"     the checker service  (framework/AuditServices.h)
// Nothing outside that table is ever created, whatever a table of the
// company database or a caller names.
#include <string>
#include <vector>

#include "platform/DispatchObject.h"
#include "platform/Variant.h"

namespace mcost::inline framework {

// A Variant holding a new object of the class progId names. ProgIDs compare
// ignoring ASCII letter case, as the registry that holds them compares key
// names; nothing else is forgiven (blanks around the name make it unknown).
// Raises EOleError "Invalid class string \"<progId>\" ..." naming the ProgID
// for a name outside the table.
Variant CreateBackEndService(const std::string& progId);

// The ProgIDs of the table, in its order.
std::vector<std::string> BackEndServiceProgIds();

}  // namespace mcost::inline framework
