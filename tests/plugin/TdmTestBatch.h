#pragma once
// TdmTestBatch: a small batch for the tests of the plug-in boundary. It is
// built into the test plug-in TestBatchS.so and records what ran in two
// tables of the company database that the test creates:
//
//   TSTITEM (ITEM, ACTION)       the work: one row per item, ACTION "OK",
//                                "ROLLBACK" (asks for a rollback) or "THROW"
//   TSTLOG (SEQ, DM, RUNNO, STEP, ITEM)
//                                one row per step that ran: SEQ orders the
//                                rows, DM numbers the data modules the
//                                plug-in made (1, 2, ...), RUNNO the runs of
//                                one data module (1, 2, ...)
//
// The work of an item (ProcessRecord in record mode, ExecuteUnit in the
// custom run) writes its TSTLOG row inside the item's transaction, so only
// the items that were committed keep theirs.
//
// Its batch parameter array:
//   [0] "RECORD" (record mode over TSTITEM) or "CUSTOM" (the custom run:
//       BatchExecute runs every TSTITEM row through ExecuteUnitInTransaction)
//   [1] the step that raises std::range_error ("InitBatch", "PrepareBatch",
//       "BatchStart", "BatchExecute", "BatchEnd"), or empty
//   [2] the log switch the framework reads ("N": no run log)
//   [3] free text (the framework keeps it as the last batch element)
#include <string>

#include "framework/TdmBatch.h"

using namespace mcost;

class TdmTestBatch : public TdmBatch {
 public:
  explicit TdmTestBatch(TComponent* owner = nullptr);

  void InitBatch() override;
  void PrepareBatch() override;
  void BatchStart() override;
  void ProcessRecord() override;
  void BatchExecute() override;
  void ExecuteUnit() override;
  void BatchEnd() override;

 private:
  // Writes one TSTLOG row; nothing when the connection is not open (the run
  // reports that itself).
  void Trace(const std::string& step, const std::string& item = "");
  // Raises std::range_error when [1] names step.
  void FailIfAsked(const std::string& step) const;
  // The work of one item: its TSTLOG row, then what ACTION asks for.
  void Work(const char* step);

  const int dmNo_;
  int runNo_ = 0;
  std::string mode_, failAt_;
  std::string item_, action_;  // the item being worked on
};

// The factory that the plug-in's start-up puts into dmBatchClass.
TdmBatch* NewTestBatch(TComponent* owner);
