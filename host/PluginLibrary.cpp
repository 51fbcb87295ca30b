// Loading a batch plug-in.
#include "host/PluginLibrary.h"

namespace mcost::inline host {

namespace {

TSharedLibrary LoadPlugin(const std::string& path) {
  try {
    return TSharedLibrary(path);
  } catch (const ESharedLibraryError& e) {
    throw EPluginLoadError("cannot load the plug-in " + path + ": " + e.LoaderMessage());
  }
}

}  // namespace

TPluginLibrary::TPluginLibrary(const std::string& path) : library_(LoadPlugin(path)) {
  // A failure here unloads the library again (library_ goes with the
  // half-made object).
  try {
    getSvrController_ = library_.Function<GetSvrControllerFn>("GetSvrController");
  } catch (const ESharedLibraryError& e) {
    throw EPluginLoadError("the plug-in " + path + " has no GetSvrController: " + e.LoaderMessage());
  }
}

TSvrControllerPtr TPluginLibrary::NewController() const { return TSvrControllerPtr(getSvrController_()); }

}  // namespace mcost::inline host
