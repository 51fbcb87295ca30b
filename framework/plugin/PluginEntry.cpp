// The plug-in's one exported function. This file is compiled into every
// plug-in (see cmake/Plugin.cmake), which is built with hidden visibility, so
// GetSvrController is the only name the plug-in exports.
#include "framework/SvrController.h"

namespace mcost::inline framework {

// A new controller of the class in DLLSvrControllerClass; the host frees it.
// Raises std::runtime_error when no controller class is set.
extern "C" __attribute__((visibility("default"))) TDLLBaseSvrController* GetSvrController() {
  return CreateSvrController();
}

}  // namespace mcost::inline framework
