// Loading a batch plug-in.
#include "host/PluginLibrary.h"

#include <dlfcn.h>

namespace {

std::string LoaderMessage() {
  const char* text = dlerror();
  return text ? text : "no message from the loader";
}

}  // namespace

TPluginLibrary::TPluginLibrary(const std::string& path) : path_(path) {
  dlerror();  // forget an earlier message
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) throw EPluginLoadError("cannot load the plug-in " + path + ": " + LoaderMessage());
  dlerror();
  void* entry = dlsym(handle_, "GetSvrController");
  if (entry == nullptr) {
    const std::string message = "the plug-in " + path + " has no GetSvrController: " + LoaderMessage();
    dlclose(handle_);
    throw EPluginLoadError(message);
  }
  getSvrController_ = reinterpret_cast<GetSvrControllerFn>(entry);
}

TPluginLibrary::~TPluginLibrary() { dlclose(handle_); }

TSvrControllerPtr TPluginLibrary::NewController() const { return TSvrControllerPtr(getSvrController_()); }
