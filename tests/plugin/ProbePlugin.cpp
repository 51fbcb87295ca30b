// A plug-in for the tests of sibling loading: it writes what happens to it,
// one line each, to the file named by MCOST_PROBE_LOG: "loaded" when the
// library starts, "controller made", "controller freed", and "unloaded" when
// the library goes. Built twice: ProbeS.so, whose GetSvrController makes a
// controller, and NoControllerS.so (MCOST_PROBE_NO_CONTROLLER), whose
// GetSvrController returns none.
#include <cstdlib>
#include <fstream>
#include <string>

#include "framework/SvrController.h"

using namespace mcost;

namespace {

void Note(const char* what) {
  const char* file = std::getenv("MCOST_PROBE_LOG");
  if (file == nullptr || *file == '\0') return;
  std::ofstream out(file, std::ios::app);
  out << what << "\n";
}

struct LibraryProbe {
  LibraryProbe() { Note("loaded"); }
  ~LibraryProbe() { Note("unloaded"); }
};
const LibraryProbe libraryProbe;

class TProbeController : public TDLLBaseSvrController {
 public:
  TProbeController() { Note("controller made"); }
  ~TProbeController() override { Note("controller freed"); }
  void Initialize() override { Note("Initialize"); }
  void GetResultCode(std::u16string& code) override { code = u"0"; }
  void GetResultMessage(std::u16string& msg) override { msg = u"probe"; }
  void Execute(const Variant& /*params*/) override { Note("Execute"); }
  void ReleaseBatch() override { Note("ReleaseBatch"); }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) TDLLBaseSvrController* GetSvrController() {
#ifdef MCOST_PROBE_NO_CONTROLLER
  Note("no controller");
  return nullptr;
#else
  return new TProbeController();
#endif
}
