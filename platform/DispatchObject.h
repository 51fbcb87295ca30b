#pragma once
// Back-end service objects called by method name, as automation objects are:
// a Variant holds the object (VarType::Object) and InvokeMethod calls one of
// its methods with a list of arguments. Method names compare ignoring letter
// case, as dispatch names do.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Variant.h"

namespace mcost::inline platform {

// A failed creation or call of a back-end service object: an unknown class
// name, an unknown method, a wrong number or type of arguments, or a failure
// inside the method. The message says which object, method and argument.
class EOleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IDispatchObject : public VariantObject {
 public:
  // Calls method with args. The arguments are passed by reference: a method
  // may change them, as a by-reference argument of a dispatch call is
  // changed. Raises EOleError for an unknown method (RaiseUnknownMethod) and
  // for arguments the method cannot take.
  virtual Variant Invoke(const std::string& method, std::vector<Variant>& args) = 0;
};

// Invokes method on the dispatch object that object holds and answers its
// result. Raises EOleError when object holds no dispatch object (an empty
// Variant, a text, an object of another kind), naming the method and what
// the Variant holds, and passes on the method's own EOleError.
Variant InvokeMethod(const Variant& object, const std::string& method, std::vector<Variant> args);

// The dispatch object that object holds; raises EOleError as InvokeMethod
// does (the message names method as the call that needed it).
std::shared_ptr<IDispatchObject> DispatchObjectOf(const Variant& object, const std::string& method);

// The EOleError of a method that objectName does not have:
// "<objectName>: unknown method \"<method>\"".
[[noreturn]] void RaiseUnknownMethod(const std::string& objectName, const std::string& method);

// Raises EOleError "<objectName>.<method>: takes N argument(s), got M" unless
// args has exactly count elements.
void CheckArgumentCount(const std::string& objectName, const std::string& method, const std::vector<Variant>& args,
                        std::size_t count);

}  // namespace mcost::inline platform
