/*
 * Turns a call by method name on a Variant into a virtual Invoke on the object it holds. Every
 * failure raised here is an EOleError, thrown before the method runs. The last two helpers word
 * the errors for an unknown name or a wrong argument count.
 */
#include "platform/DispatchObject.h"

namespace mcost::inline platform {

std::shared_ptr<IDispatchObject> DispatchObjectOf(const Variant& object, const std::string& method) {
  if (!object.IsObject()) {
    throw EOleError(
        "Cannot call method \"" + method + "\": the value holds no service object (it holds " +
        (object.IsEmpty() ? std::string("nothing") : std::string("a value of type ") + VarTypeName(object.Type())) +
        ")");
  }
  // The cast yields null for an object of another kind; on success the result shares ownership
  // with the Variant.
  std::shared_ptr<IDispatchObject> dispatch = std::dynamic_pointer_cast<IDispatchObject>(object.AsObject());
  if (!dispatch) {
    throw EOleError("Cannot call method \"" + method + "\": the object the value holds takes no method calls");
  }
  return dispatch;
}

Variant InvokeMethod(const Variant& object, const std::string& method, std::vector<Variant> args) {
  // Held for the call, so the object outlives it even when the method's work
  // drops the caller's Variant.
  const std::shared_ptr<IDispatchObject> dispatch = DispatchObjectOf(object, method);
  // Invoke changes this function's own vector, so replaced elements don't reach InvokeMethod's
  // caller.
  return dispatch->Invoke(method, args);
}

void RaiseUnknownMethod(const std::string& objectName, const std::string& method) {
  throw EOleError(objectName + ": unknown method \"" + method + "\"");
}

void CheckArgumentCount(const std::string& objectName, const std::string& method, const std::vector<Variant>& args,
                        std::size_t count) {
  // Only the number is compared; argument types remain for the method to check.
  if (args.size() == count) return;
  throw EOleError(objectName + "." + method + ": takes " + std::to_string(count) +
                  (count == 1 ? " argument" : " arguments") + ", got " + std::to_string(args.size()));
}

}  // namespace mcost::inline platform
