#pragma once
// The controller: the one object the host sees of a batch plug-in. The host
// gets it from the plug-in's exported GetSvrController (PluginEntry.cpp),
// drives it through the five operations of TDLLBaseSvrController and frees
// it. The controller creates the batch data module on the first Execute,
// keeps it for later runs and hands the host the run's two result texts.
//
// The host calls the five operations through the table of virtual
// operations: they are declared first, in this fixed order, so that they
// take its first five slots; the destructor comes after them.
#include <memory>
#include <string>

#include "platform/Variant.h"

namespace mcost::inline platform {
class TComponent;
}  // namespace mcost::inline platform

namespace mcost::inline framework {

class TdmBatch;

class TDLLBaseSvrController {
 public:
  TDLLBaseSvrController() = default;

  virtual void Initialize() = 0;
  virtual void GetResultCode(std::u16string& code) = 0;
  virtual void GetResultMessage(std::u16string& msg) = 0;
  virtual void Execute(const Variant& params) = 0;
  virtual void ReleaseBatch() = 0;

  virtual ~TDLLBaseSvrController() = default;

  TDLLBaseSvrController(const TDLLBaseSvrController&) = delete;
  TDLLBaseSvrController& operator=(const TDLLBaseSvrController&) = delete;
};

// Class references: the controller class GetSvrController creates and the
// batch data module class the controller creates, as factory functions.
using TDLLSvrControllerClass = TDLLBaseSvrController* (*)();
using TdmBatchClass = TdmBatch* (*)(TComponent* owner);

// Set by this unit's load-time initialisation to the TDLLBTSvrCtrller factory.
extern TDLLSvrControllerClass DLLSvrControllerClass;
// Set by each plug-in's own start-up to the factory of its data module class.
extern TdmBatchClass dmBatchClass;

// The load-time initialisation of the controller unit: sets
// DLLSvrControllerClass to TDLLBTSvrCtrller the first time it runs; later
// calls do nothing (even when the variable was emptied meanwhile).
void InitializeSvrControllerUnit();

// The texts the controller answers before any run, and the messages of the
// unset class references.
inline constexpr const char* kNoRunResultCode = "-1";
inline constexpr const char* kNoRunResultMessage = "Com Does not Execute!";
inline constexpr const char* kNoControllerClassMessage =
    "KVN DLL Internal Error :\rNot Assign \"DLLSvrControllerClass\" varible";
inline constexpr const char* kNoBatchClassMessage = "KVN DLL Internal Error :\rNot Assign \"dmBatchClass\" varible";

// The concrete controller. It owns the batch data module from the first
// Execute until ReleaseBatch or its own destruction.
class TDLLBTSvrCtrller : public TDLLBaseSvrController {
 public:
  TDLLBTSvrCtrller();

  // Does nothing.
  void Initialize() override;
  // The data module's result codes as UTF-16; "-1" without a data module.
  void GetResultCode(std::u16string& code) override;
  // The data module's messages as UTF-16; "Com Does not Execute!" without one.
  void GetResultMessage(std::u16string& msg) override;
  // Creates the data module through dmBatchClass when none is held (raises
  // std::runtime_error with kNoBatchClassMessage when that is unset, the
  // controller staying empty) and runs it with a private copy of params.
  // Whatever RunBatch raises passes on unchanged; the data module stays held.
  void Execute(const Variant& params) override;
  // Frees the data module when one is held; the field is cleared before the
  // data module is destroyed, so a call made while it is being destroyed
  // finds nothing to free.
  void ReleaseBatch() override;

  // Releases the data module.
  ~TDLLBTSvrCtrller() override;

  // The data module held, or nullptr.
  TdmBatch* DataModule() const { return dmBatch_.get(); }

 private:
  std::unique_ptr<TdmBatch> dmBatch_;
};

// Makes a new controller of the class in DLLSvrControllerClass (the body of
// the exported GetSvrController); raises std::runtime_error with
// kNoControllerClassMessage when that is unset.
TDLLBaseSvrController* CreateSvrController();

}  // namespace mcost::inline framework
