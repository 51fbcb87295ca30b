// Loading shared libraries with dlopen.
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace mcost::inline platform {

namespace {

// The loader's message of the call that just failed.
std::string LoaderMessage() {
  // dlerror clears the pending message as it hands it out, so this works once per failure and
  // before any further loader call. It may return null, which must not reach std::string.
  const char* text = dlerror();
  return text ? text : "no message from the loader";
}

}  // namespace

TSharedLibrary::TSharedLibrary(const std::string& path, bool forProcess) : path_(path) {
  dlerror();  // forget an earlier message
  // With RTLD_NODELETE a later dlclose still gives up the handle, but the library's code and data
  // stay mapped.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | (forProcess ? RTLD_NODELETE : 0));
  if (handle_ == nullptr) {
    std::string message = LoaderMessage();
    throw ESharedLibraryError("cannot load the shared library " + path + ": " + message, path, message);
  }
}

// The source is left with a null handle, so its destructor closes nothing and the library is
// closed once, by the new owner.
TSharedLibrary::TSharedLibrary(TSharedLibrary&& other) noexcept
    : path_(std::move(other.path_)), handle_(std::exchange(other.handle_, nullptr)) {}

TSharedLibrary::~TSharedLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

void* TSharedLibrary::Symbol(const std::string& name) const {
  if (handle_ == nullptr) {
    const std::string message = "the library is not loaded";
    throw ESharedLibraryError("the shared library " + path_ + " has no symbol " + name + ": " + message, path_,
                              message);
  }
  // A symbol may be defined with the address 0: only dlerror tells a
  // missing one.
  dlerror();
  void* address = dlsym(handle_, name.c_str());
  if (const char* error = dlerror(); error != nullptr) {
    // The text belongs to the loader and a later dl call may overwrite it, hence the copy.
    const std::string message = error;
    throw ESharedLibraryError("the shared library " + path_ + " has no symbol " + name + ": " + message, path_,
                              message);
  }
  return address;
}

void TSharedLibrary::Unload() {
  if (handle_ == nullptr) return;
  // The handle is cleared before dlclose, so after a failure Loaded() is false and the destructor
  // does not close it a second time.
  void* handle = std::exchange(handle_, nullptr);
  dlerror();
  if (dlclose(handle) != 0) {
    const std::string message = LoaderMessage();
    throw ESharedLibraryError("cannot unload the shared library " + path_ + ": " + message, path_, message);
  }
}

}  // namespace mcost::inline platform
