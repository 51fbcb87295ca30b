// One run of a batch plug-in.
#include "host/HostRun.h"

#include <exception>
#include <optional>
#include <string>

#include "host/PluginLibrary.h"
#include "host/RunResult.h"
#include "platform/Utf16Text.h"

namespace mcost::inline host {

namespace {

// The text of the exception being handled; called only inside a catch block,
// so that the exception object (whose code may live in the plug-in) is gone
// before the plug-in is unloaded.
std::string CurrentExceptionText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception that is not a std::exception";
  }
}

}  // namespace

int RunHost(const THostArguments& args, std::ostream& out, std::ostream& err) {
  std::optional<TPluginLibrary> plugin;
  try {
    plugin.emplace(args.PluginPath);
  } catch (const EPluginLoadError& e) {
    err << "mcosthost: " << e.what() << "\n";
    return kHostExitUsage;
  }

  const char* step = "GetSvrController";
  bool problems = false;
  std::string failure;  // the first exception that reached the host, with its step
  try {
    TSvrControllerPtr controller = plugin->NewController();
    step = "Initialize";
    controller->Initialize();
    step = "Execute";
    try {
      controller->Execute(BuildRunParams(args));
    } catch (...) {
      failure = std::string("Execute: ") + CurrentExceptionText();
    }
    std::u16string codes, messages;
    step = "GetResultCode";
    controller->GetResultCode(codes);
    step = "GetResultMessage";
    controller->GetResultMessage(messages);
    out << "Result codes: " << Utf16ToUtf8(codes) << "\n";
    out << "Messages: " << Utf16ToUtf8(messages) << "\n";
    problems = ResultTextsHoldProblems(Utf16ToUtf8(codes), Utf16ToUtf8(messages));
    step = "ReleaseBatch";
    controller->ReleaseBatch();
  } catch (...) {
    if (failure.empty()) failure = std::string(step) + ": " + CurrentExceptionText();
  }
  out.flush();
  if (!failure.empty()) {
    err << "mcosthost: an exception reached the host in " << failure << "\n";
    return kHostExitException;
  }
  return problems ? kHostExitProblems : kHostExitRan;
}

}  // namespace mcost::inline host
