#pragma once
// A batch plug-in loaded as a shared library (TSharedLibrary), and the
// controllers it makes.
#include <memory>
#include <stdexcept>
#include <string>

#include "framework/SvrController.h"
#include "platform/SharedLibrary.h"

namespace mcost::inline host {

// A plug-in that cannot be loaded or has no GetSvrController; the text holds
// the path and the loader's own message (dlerror).
class EPluginLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Frees the controller through its virtual destructor, which releases its
// batch data module.
struct TSvrControllerDeleter {
  void operator()(TDLLBaseSvrController* controller) const { delete controller; }
};
using TSvrControllerPtr = std::unique_ptr<TDLLBaseSvrController, TSvrControllerDeleter>;

class TPluginLibrary {
 public:
  // Loads the library (symbols resolved now, kept local to it) and looks up
  // GetSvrController; raises EPluginLoadError when either fails.
  explicit TPluginLibrary(const std::string& path);
  // Unloads the library. Every controller it made, and every exception
  // object it raised, must be gone by then: their code lives in it.
  ~TPluginLibrary() = default;
  TPluginLibrary(const TPluginLibrary&) = delete;
  TPluginLibrary& operator=(const TPluginLibrary&) = delete;

  const std::string& Path() const { return library_.Path(); }
  // A new controller from GetSvrController; what that raises passes on.
  TSvrControllerPtr NewController() const;

 private:
  using GetSvrControllerFn = TDLLBaseSvrController* (*)();
  TSharedLibrary library_;
  GetSvrControllerFn getSvrController_ = nullptr;
};

}  // namespace mcost::inline host
