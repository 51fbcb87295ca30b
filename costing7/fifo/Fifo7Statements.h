#pragma once
// The statements of the edition 7 FIFO month-end costing: MS SQL Server text
// with "$$" before every company table, every value a named parameter. The
// receipt queue is written "##TMPFI" as the routine has always named it; on
// the embedded company database a "##" table is a temporary table of the
// connection, so each run (each connection) has a queue of its own.
//
// Fifo7Query gives the statement as a query component of the data module
// (named "qryFifo7" + its name, on dbBatch), created and owner-prefixed on
// first use and kept for the run: the statements are prepared once and get
// new values per item. A lot condition "(:xLot='' OR ...=:xLot)" makes one
// text serve the whole item and one lot.
//
// Failures: what the owner rule raises passes on.
#include "platform/KvADOQuery.h"

namespace mcost::inline costing7 {

class TdmMcost7;

enum class Fifo7Sql {
  ItemSwitches,     // MB019, MB442, MD002, MD003, MD004 of :xItem
  LaterLayersGone,  // Step 2: layers received in or after the month, later months
  LaterWriteOffsGone,
  OpeningReset,
  QueueDropped,  // Step 3
  QueueCreated,
  QueueFilled,
  EarlierReturns,  // queue rows returning a sale of an earlier month, with the sale
  IssueReturns,    // queue rows returning the current issue (:xLA006..8)
  QueueRowRecost,  // one queue row at unit cost :xP, elements in proportion :xE1..4 / :xBase
  QueueRowCheck,   // its amounts and its 3-place rounding difference CE
  QueueRowAdd,     // CE :xCE onto the element column named :xCol
  ReturnLineRecost,
  ReturnLineCheck,
  ReturnLineAdd,
  Issues,  // Step 4
  Layers,
  Take,
  WriteOff,
  IssueCost,
  TransferDocLine,
  IssueDocLine,
  ShortageLookUp,
  ShortageInsert,
  ShortageUpdate,
  LayersBack,  // Step 5
  NewLayers,
  EndingSums,       // Step 6
  NextMonthLayers,  // Step 7
  LastIssue,        // Step 8
  TransferFromIssue,
  TransferFromLayers,
  TransferDocLines,
  TransferDocTotals,
};

// The statement, closed, its text set and owner-prefixed.
TKvADOQuery& Fifo7Query(TdmMcost7& dm, Fifo7Sql which);

}  // namespace mcost::inline costing7
