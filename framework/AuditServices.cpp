/*
 * Both factories build the same class and differ only in the ProgID they pass, which Invoke hands
 * to RaiseUnknownMethod for the error text.
 */
#include "framework/AuditServices.h"

namespace mcost::inline framework {

Variant TCreateOnlyService::Invoke(const std::string& method, std::vector<Variant>& /*args*/) {
  RaiseUnknownMethod(progId_, method);
}

std::shared_ptr<IDispatchObject> MakeAuditService() {
  return std::make_shared<TCreateOnlyService>(kAuditServiceProgId);
}

std::shared_ptr<IDispatchObject> MakeCheckerService() {
  return std::make_shared<TCreateOnlyService>(kCheckerServiceProgId);
}

}  // namespace mcost::inline framework
