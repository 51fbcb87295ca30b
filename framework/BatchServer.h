#pragma once
// TBTSvr: a sibling batch plug-in loaded by a data module (TdmBatch::
// LoadBatchServer), with the controller its GetSvrController made. The
// loading data module hands it to its caller, who drives the controller
// (Initialize, Execute, GetResultCode, GetResultMessage, ReleaseBatch) and
// frees the TBTSvr: that frees the controller first, then unloads the
// library, whose code the controller runs on. Whatever else came from the
// sibling (an exception it raised) must be gone before.
#include <memory>
#include <string>

#include "framework/SvrController.h"
#include "platform/SharedLibrary.h"

namespace mcost::inline framework {

// The plug-in file of a program code: its folder + code + this.
inline constexpr const char* kBatchServerFileSuffix = "S.so";

// A program code that may become part of a file name: 1 to 64 ASCII letters
// and digits.
bool IsPlainProgramCode(const std::string& code);

class TBTSvr {
 public:
  TBTSvr(std::unique_ptr<TSharedLibrary> library, TDLLBaseSvrController* controller)
      : library_(std::move(library)), controller_(controller) {}
  // Frees the controller (when there is one), then unloads the library.
  ~TBTSvr();
  TBTSvr(const TBTSvr&) = delete;
  TBTSvr& operator=(const TBTSvr&) = delete;

  TDLLBaseSvrController* Controller() const { return controller_; }
  const std::string& Path() const { return library_->Path(); }

 private:
  std::unique_ptr<TSharedLibrary> library_;
  TDLLBaseSvrController* controller_;
};

}  // namespace mcost::inline framework
