#include "framework/BackEndServices.h"

#include <memory>

#include "framework/AuditServices.h"
#include "framework/TallyService.h"
#include "platform/AsciiText.h"

namespace mcost::inline framework {

namespace {

struct ServiceClass {
  const char* progId;
  std::shared_ptr<IDispatchObject> (*create)();
};

std::shared_ptr<IDispatchObject> MakeTally() { return std::make_shared<TTallyService>(); }

// Every back-end service class there is. Explicit on purpose: no class
// registers itself at load time, so none can be left out of a static link.
const ServiceClass kServiceClasses[] = {
    {kTallyServiceProgId, &MakeTally},
    {kAuditServiceProgId, &MakeAuditService},
    {kCheckerServiceProgId, &MakeCheckerService},
};

std::string KnownList() {
  std::string list;
  for (const ServiceClass& service : kServiceClasses) {
    if (!list.empty()) list += ", ";
    list += service.progId;
  }
  return list;
}

}  // namespace

Variant CreateBackEndService(const std::string& progId) {
  for (const ServiceClass& service : kServiceClasses) {
    if (SameTextIgnoringCase(progId, service.progId)) return Variant::Object(service.create());
  }
  throw EOleError("Invalid class string \"" + progId + "\": no back-end service of that ProgID is installed (" +
                  "installed: " + KnownList() + ")");
}

std::vector<std::string> BackEndServiceProgIds() {
  std::vector<std::string> ids;
  for (const ServiceClass& service : kServiceClasses) ids.emplace_back(service.progId);
  return ids;
}

}  // namespace mcost::inline framework
