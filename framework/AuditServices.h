#pragma once
// The back-end services a batch only creates: the audit service
// "Veltmark.Veltcore" and the checker service "ProberS.Class1". A batch that
// asks for them holds them for its run and calls nothing on them, so these
// objects answer no method: every call raises EOleError naming the service
// and the method.
#include <memory>
#include <string>

#include "platform/DispatchObject.h"

namespace mcost::inline framework {

inline constexpr const char* kAuditServiceProgId = "Veltmark.Veltcore";
inline constexpr const char* kCheckerServiceProgId = "ProberS.Class1";

class TCreateOnlyService : public IDispatchObject {
 public:
  explicit TCreateOnlyService(std::string progId) : progId_(std::move(progId)) {}

  const std::string& ProgId() const { return progId_; }
  // Raises EOleError "<ProgID>: unknown method ..." for every method.
  Variant Invoke(const std::string& method, std::vector<Variant>& args) override;

 private:
  std::string progId_;
};

std::shared_ptr<IDispatchObject> MakeAuditService();    // "Veltmark.Veltcore"
std::shared_ptr<IDispatchObject> MakeCheckerService();  // "ProberS.Class1"

}  // namespace mcost::inline framework
