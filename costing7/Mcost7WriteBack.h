#pragma once
// TMcost7WriteBack: the end write-back of the edition 7 costing
// (TdmMcost7::WriteBackDocsAndStock7), in one transaction of its own:
//   "Last1" (not for the line-by-line method, whose documents are written
//           line by line): each costed ledger line's LA012 and LA013 copied
//           unchanged into its document line (INVTB TB010/TB011 on qryTemp,
//           INVTM TM012/TM013 on qryBatch3), no unit conversion; after a
//           document's last line its header total (INVTA TA012 on qryOther,
//           INVTL TL021 on qryBatch4);
//   "Last2" amounts only: per item and warehouse the ending cost MC008 of
//           INVMC (three-column insert on qryBatch1 or update on qryBatch2),
//           per item MB065 of INVMB over its costed warehouses (qryTemp). No
//           quantity, MB064, MB089 or INVML row is written.
// The items not costed (ItemsNotCosted) keep their rows as they were.
//
// Failures: nothing is written while RunOk is clear (the connection is
// closed). A failing statement rolls the whole write-back back, clears
// RunOk and is reported (AddError and the run log) with the step, the row
// and the database's error; nothing raises out of Run.
#include <string>

#include "platform/KvADOQuery.h"
#include "platform/Variant.h"

namespace mcost::inline costing7 {

class TdmMcost7;

class TMcost7WriteBack {
 public:
  explicit TMcost7WriteBack(TdmMcost7& dm) : dm_(dm) {}
  TMcost7WriteBack(const TMcost7WriteBack&) = delete;
  TMcost7WriteBack& operator=(const TMcost7WriteBack&) = delete;

  void Run();

 private:
  void Last1();
  void Last2();
  // Runs query with values; raises naming the statement when it did not run.
  void RunStatement(TKvADOQuery& query, const Variant& values);

  TdmMcost7& dm_;
  const char* step_ = "";
  std::string row_;
};

}  // namespace mcost::inline costing7
