// The controller classes and the two class references.
#include "framework/SvrController.h"

#include <stdexcept>

#include "framework/TdmBatch.h"
#include "platform/Utf16Text.h"

namespace mcost::inline framework {

TDLLSvrControllerClass DLLSvrControllerClass = nullptr;
TdmBatchClass dmBatchClass = nullptr;

namespace {

TDLLBaseSvrController* NewBTSvrCtrller() { return new TDLLBTSvrCtrller(); }

bool unitInitialized = false;

// The unit's load-time initialisation runs when the library holding this
// unit starts; the plug-in entry refers to DLLSvrControllerClass, which keeps
// this unit in every plug-in.
[[maybe_unused]] const bool unitInitializedAtLoad = (InitializeSvrControllerUnit(), true);

}  // namespace

void InitializeSvrControllerUnit() {
  if (unitInitialized) return;
  unitInitialized = true;
  DLLSvrControllerClass = &NewBTSvrCtrller;
}

TDLLBaseSvrController* CreateSvrController() {
  if (DLLSvrControllerClass == nullptr) throw std::runtime_error(kNoControllerClassMessage);
  return DLLSvrControllerClass();
}

TDLLBTSvrCtrller::TDLLBTSvrCtrller() = default;

TDLLBTSvrCtrller::~TDLLBTSvrCtrller() { ReleaseBatch(); }

void TDLLBTSvrCtrller::Initialize() {}

void TDLLBTSvrCtrller::GetResultCode(std::u16string& code) {
  code = dmBatch_ ? Utf8ToUtf16(dmBatch_->ResultCodes) : Utf8ToUtf16(kNoRunResultCode);
}

void TDLLBTSvrCtrller::GetResultMessage(std::u16string& msg) {
  msg = dmBatch_ ? Utf8ToUtf16(dmBatch_->Messages) : Utf8ToUtf16(kNoRunResultMessage);
}

void TDLLBTSvrCtrller::Execute(const Variant& params) {
  // The run works on its own copy: the caller's array may change or go away
  // while the run goes on.
  const Variant runParams = params;  // NOLINT(performance-unnecessary-copy-initialization)
  if (!dmBatch_) {
    if (dmBatchClass == nullptr) throw std::runtime_error(kNoBatchClassMessage);
    dmBatch_.reset(dmBatchClass(nullptr));
  }
  dmBatch_->RunBatch(runParams);
}

void TDLLBTSvrCtrller::ReleaseBatch() {
  // reset() empties the field before it destroys the data module.
  dmBatch_.reset();
}

}  // namespace mcost::inline framework
