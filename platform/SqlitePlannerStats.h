#pragma once
// What the embedded engine's query planner is told about the company
// database's ledger. Without statistics it takes every table for a million
// rows and the first columns of every index key for about ten rows each, so
// that the ledger's key (document type, number, line, direction) looks no more
// selective than an item's lines of a month, and its date index no more costly
// to walk than a work table of a few rows: a join of an item's FIFO queue
// with the sales it returns then starts from the ledger's date index, and the
// look-up of the sales before the month reads every earlier ledger line, for
// every item.
//
// So the company file keeps one statistics row (sqlite_stat1) for the ledger:
// the first three columns of its key name one line (the two rows of a
// transfer line), and the ledger holds 1,000,000,000 lines, more than any
// statement looks up. The count is not the file's: the engine builds a Bloom
// filter over a table with statistics (a read of all its rows, each time the
// statement runs) when it expects more look-ups into it than it has rows, and
// tables without statistics count a million rows each. Statistics choose
// plans only; what a statement gives never depends on them.
//
// How it fails: a statement that fails raises EDatabaseError (through the
// caller's exec, or here with the engine's message and the statement); what
// the transaction wrote is rolled back.
#include <sqlite3.h>

#include <functional>
#include <string>

namespace mcost::inline platform {

// Runs one SQLite statement, raising EDatabaseError when it fails.
using SqliteExec = std::function<void(const std::string& sql)>;

// The statistics row of the ledger's key as the file keeps it.
inline constexpr const char* kLedgerKeyStatistics = "1000000000 50000000 4 1 1";

// Makes sure the company file holds the ledger's statistics row and no other
// for the ledger, and has the planner read it. Writes (in one transaction of
// its own, outside any other) only when the row is missing or differs; does
// nothing on a file without a ledger (one being made). For a session that
// may write, before any statement of its own runs.
void KeepLedgerStatistics(sqlite3* db, const SqliteExec& exec);

}  // namespace mcost::inline platform
