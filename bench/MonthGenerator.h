#pragma once
// MonthGenerator: fills a new company database with a large synthetic month
// 202612 ready to be costed (company BENCH, method "2"): items, warehouses,
// the openings carried over from 202611, receipts, issues, transfers, sales
// and assemblies in the ledger with their documents, and the current stock.
// The same options and seed always give the same database; with no FIFO
// items it is the month the generator made before it had any.
#include <cstdint>
#include <string>

namespace mcost::inline bench {

struct MonthShape {
  std::int64_t items = 2000;    // items; about 5% of them standard cost ('1')
  std::int64_t lines = 100000;  // ledger lines of 202612 (at least this many)
  std::int64_t boms = 50;       // assembly documents (bills of materials)
  // Percent of the items (not products, not standard cost) costed first in,
  // first out: half of them as a whole ('3'), half per lot ('4', two lots).
  // Each opens the month with its layers and gets a few receipts and
  // issues of its own, never more issued than it opened with.
  std::int64_t fifoPercent = 10;
  // Months of ledger history before 202612: each a copy of the month's
  // ledger lines, dated in that month (days after the 28th on the 28th),
  // their document numbers taking its YYMM after their first letter, in lower
  // case (no document of the month's is numbered so); no documents of their
  // own. What a costing of 202612 reads of the ledger before its first day.
  std::int64_t historyMonths = 0;
  std::uint64_t seed = 1;
};

struct MonthCounts {
  std::int64_t items = 0;
  std::int64_t ledgerLines = 0;
  std::int64_t historyLines = 0;  // ledger lines of the months before
  std::int64_t documents = 0;     // issue, transfer, sale and assembly documents
  std::int64_t boms = 0;
  std::int64_t fifoItems = 0;
};

// The company the generated database belongs to.
inline constexpr const char* kBenchCompany = "BENCH";

// Makes the database file at path (which must not exist) and fills it in one
// transaction. Raises EDatabaseError naming the statement that failed, or
// std::invalid_argument for a shape it cannot make; on failure the file is
// removed.
MonthCounts GenerateMonth(const std::string& path, const MonthShape& shape);

}  // namespace mcost::inline bench
