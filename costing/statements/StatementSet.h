#pragma once
// TStatementSet: numbered places of prepared statements on one connection,
// built once per run from a table of entries and reused with new parameter
// values. The query bank (TQueryAssemble) and the lot-level set
// (TQueryPNYJQ) each hold one.
//
// An entry's text is one statement as SQL lines separated by '\n'. Named
// slots in it ("{QUEUE}", ...) take the run's temporary-table names; every
// other character goes to the server as written. Adding a statement is one
// entry in the set's table.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/KvADOConnection.h"
#include "platform/KvADOQuery.h"

namespace mcost::inline costing {

// Whether the owner placeholder rule (ReplaceOwnerPrefix) runs over an
// entry's text.
enum class OwnerPass { Apply, Skip };

struct StatementEntry {
  int number;             // the place, 1 .. the set's place count
  std::string_view text;  // SQL lines separated by '\n', with slots
  OwnerPass owner = OwnerPass::Apply;
};

// A slot of the entries' texts and the name it takes in this run.
struct TableSlot {
  std::string_view slot;  // "{QUEUE}": '{', capital letters, digits or '_', '}'
  std::string_view what;  // "the FIFO receipt queue": for error texts
  std::string name;       // the run's table name
};

class TStatementSet {
 public:
  // kind names a place in error texts ("bank query", "lot query"); query
  // names are queryPrefix + number. placeCount is the highest place.
  TStatementSet(TKvADOConnection* connection, std::string databaseName, std::string kind, std::string queryPrefix,
                int placeCount);
  TStatementSet(const TStatementSet&) = delete;
  TStatementSet& operator=(const TStatementSet&) = delete;

  // Builds one closed query per entry, replacing any queries built before:
  // connection set, the row-reading places forward-only, read-only, cache
  // 1000 before their text, slots filled, then the owner rule where the
  // entry asks for it. Nothing runs on the server. Raises std::logic_error
  // naming the place for an entry outside the places or given twice, for an
  // unknown slot, and for a slot whose name is empty; std::invalid_argument
  // for a database name that cannot be written into SQL. On a raise the set
  // keeps what it held before.
  void Prepare(std::span<const StatementEntry> table, std::span<const TableSlot> slots,
               std::span<const int> rowReadingPlaces);
  // Frees every query; the set may be prepared again.
  void Free() noexcept;

  // The query of place n. Raises std::out_of_range for a number outside the
  // places, std::logic_error for a place without a statement or a set not
  // prepared (or freed); each names the place.
  TKvADOQuery& Query(int n);
  // Whether place n holds a query now.
  bool Holds(int n) const;
  int PlaceCount() const { return placeCount_; }

 private:
  TKvADOConnection* connection_;
  std::string databaseName_;
  std::string kind_;
  std::string queryPrefix_;
  int placeCount_;
  bool prepared_ = false;
  // Index n holds place n (index 0 unused); empty places hold nullptr.
  std::vector<std::unique_ptr<TKvADOQuery>> places_;

  std::string PlaceName(int n) const { return kind_ + " " + std::to_string(n); }
  std::string FillSlots(const StatementEntry& entry, std::span<const TableSlot> slots) const;
};

}  // namespace mcost::inline costing
