#pragma once
// The state that one FIFO month-end costing call shares with its steps, the
// same in both editions' routines: the item's arguments, what the checks
// worked out, the log and status, the issue line the walk stands at and
// what is left of it. TFifoCostCall (edition 9, FifoCostCall.h) and
// TFifo7CostCall (edition 7, costing7/fifo/Fifo7CostCall.h) build on it and
// add what only their edition has; the steps both editions run alike take
// this state (FifoMonthSteps.h, FifoWriteOffBinding.h).
//
// Nothing here touches the database; Converted and Stored are plain
// arithmetic.
#include <array>
#include <string>

#include "platform/CharValue.h"

namespace mcost::inline costing {

struct TFifoCallState {
  // ---- Arguments, trimmed and normalised ------------------------------------
  std::string Item;
  std::string YM;      // "YYYYMM"
  std::string FlagA;   // "Y" or "N" (read by no step)
  std::string Lot;     // empty for a whole item
  std::string FlagB;   // "Y": the remaining layers become next month's opening layers
  std::string Sys024;  // "2": quantities count in packing units (see Converts)

  // ---- Worked out by the checks -------------------------------------------
  std::string NextYM;  // the year-month after YM
  std::string YM00;    // YM + "00": the month's lines are dated after it ...
  std::string Next00;  // ... and before NextYM + "00"
  std::string MB019;
  std::string MB442;
  std::string MD002;  // the item's conversion unit, empty without one
  int MD003 = 0;
  int MD004 = 0;

  // ---- Run state ------------------------------------------------------------
  std::string Status;  // "Y", "N" or "E" once decided
  std::string Log;     // the step texts, CR LF between them
  // Rows the queue fill of the month inserted for this item and month.
  long long QueuedRowCount = 0;
  // The current issue's quantity still to be written off (converted units)
  // and, after the no-cost write-off, its element amounts still to be
  // written off (their sum): what the shortage note reports after a false
  // answer.
  long double RemainingQty = 0;
  long double RemainingAmount = 0;
  // The ending element unit costs, first to fourth element column.
  std::array<long double, 4> Cost{};

  // The issue line the walk stands at (a row of the month's issue list).
  struct IssueLine {
    std::string LA001, LA004, LA006, LA007, LA008, LA016, LA022, MQ003, MQ062;
    int LA005 = 0;
    double LA011 = 0;
    std::array<double, 4> Elements{};  // LA017, LA018, LA019, LA020
    // The write-off key of the issue: LA004 + LA022 + LA008 as the server
    // joins the three CHAR columns, each padded to its width (8, 9, 4), as a
    // statement builds the layer key of a receipt.
    std::string Key() const { return PadCharValue(LA004, 8) + PadCharValue(LA022, 9) + PadCharValue(LA008, 4); }
  };
  IssueLine Issue;

  // Takes the arguments both editions have: item, ym and lot trimmed,
  // flagA and flagB "Y" when they are "Y", else "N"; the log starts with
  // the Step 1 text.
  void TakeArguments(const std::string& item, const std::string& ym, const std::string& flagA, const std::string& lot,
                     const std::string& flagB, const std::string& sys024);
  // Appends a step text to Log, after CR LF unless Log is empty.
  void AppendLog(const std::string& text);
  // Whether quantities count in packing units: Sys024 "2", MD002 set and
  // MD003, MD004 both non-zero.
  bool Converts() const;
  // A stored quantity (whole units with thousandths counting small units)
  // in converted units, and back; both the identity when !Converts().
  long double Converted(long double stored) const;
  long double Stored(long double converted) const;
};

}  // namespace mcost::inline costing
