/*
 * Turns a table of numbered statement entries into closed queries and hands them out by place.
 * Prepare fills each text's slots, applies the owner rule where the entry asks for it, and gathers
 * the queries in a local vector that replaces the held one only after the last entry succeeds.
 * Query and Holds read the held vector, so a reference from Query lasts only until the next
 * successful Prepare or Free.
 */
#include "costing/statements/StatementSet.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "costing/statements/OwnerPrefix.h"

namespace mcost::inline costing {

namespace {

constexpr int kRowReadingCacheSize = 1000;

bool IsSlotChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// The length of a slot "{NAME}" starting at text[at], or 0 when none starts
// there.
std::size_t SlotLength(std::string_view text, std::size_t at) {
  std::size_t end = at + 1;
  while (end < text.size() && IsSlotChar(text[end])) ++end;
  // Rejects "{}", a name that runs to the end of the text, and one stopped by another character,
  // such as a lower-case letter. For "{QUEUE}" at 0, end stops at 6 and the length is 7.
  if (end == at + 1 || end >= text.size() || text[end] != '}') return 0;
  return end - at + 1;
}

}  // namespace

TStatementSet::TStatementSet(TKvADOConnection* connection, std::string databaseName, std::string kind,
                             std::string queryPrefix, int placeCount)
    : connection_(connection),
      databaseName_(std::move(databaseName)),
      kind_(std::move(kind)),
      queryPrefix_(std::move(queryPrefix)),
      placeCount_(placeCount) {}

// Copies the text in stretches, with from marking the first character not yet copied. A brace that
// starts no slot leaves from alone, so it goes out with the next stretch. Inserted names are not
// searched for slots.
std::string TStatementSet::FillSlots(const StatementEntry& entry, std::span<const TableSlot> slots) const {
  const std::string_view text = entry.text;
  std::string out;
  out.reserve(text.size() + 64);
  std::size_t from = 0;
  for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
    const std::size_t length = SlotLength(text, at);
    if (length == 0) continue;  // a brace of the statement itself
    const std::string_view slot = text.substr(at, length);
    const auto found = std::find_if(slots.begin(), slots.end(), [&](const TableSlot& s) { return s.slot == slot; });
    if (found == slots.end()) {
      throw std::logic_error(PlaceName(entry.number) + ": unknown table slot " + std::string(slot));
    }
    if (found->name.empty()) {
      throw std::logic_error(PlaceName(entry.number) + " names " + std::string(found->what) + " " + std::string(slot) +
                             ", but the run gave no name for it");
    }
    out.append(text, from, at - from);
    out += found->name;
    from = at + length;
    // Stops on the closing brace, since the loop searches from at + 1: in "{A}{B}" at becomes 2
    // and the search goes on at 3, finding the second slot.
    at += length - 1;
  }
  out.append(text, from, std::string_view::npos);
  return out;
}

void TStatementSet::Prepare(std::span<const StatementEntry> table, std::span<const TableSlot> slots,
                            std::span<const int> rowReadingPlaces) {
  // One element more than the places, so that a place number is its own index.
  std::vector<std::unique_ptr<TKvADOQuery>> places(static_cast<std::size_t>(placeCount_) + 1);
  for (const StatementEntry& entry : table) {
    if (entry.number < 1 || entry.number > placeCount_) {
      throw std::logic_error(PlaceName(entry.number) + " is outside the places 1 to " + std::to_string(placeCount_));
    }
    auto& place = places[static_cast<std::size_t>(entry.number)];
    if (place) throw std::logic_error(PlaceName(entry.number) + " is given twice in the statement table");

    place = std::make_unique<TKvADOQuery>();
    TKvADOQuery& query = *place;
    query.SetName(queryPrefix_ + std::to_string(entry.number));
    query.SetConnection(connection_);
    if (std::find(rowReadingPlaces.begin(), rowReadingPlaces.end(), entry.number) != rowReadingPlaces.end()) {
      query.SetCursorType(TCursorType::OpenForwardOnly);
      query.SetLockType(TLockType::ReadOnly);
      query.SetCacheSize(kRowReadingCacheSize);
    }
    query.Close();
    query.SQL().SetText(FillSlots(entry, slots));
    // Runs after the slots are filled, so the rule sees the run's table names too.
    if (entry.owner == OwnerPass::Apply) ReplaceOwnerPrefix(query, databaseName_);
  }
  places_ = std::move(places);
  prepared_ = true;
}

void TStatementSet::Free() noexcept {
  places_.clear();
  prepared_ = false;
}

bool TStatementSet::Holds(int n) const {
  // Free empties the vector, so the size test alone answers false for a freed set.
  return n >= 1 && static_cast<std::size_t>(n) < places_.size() && places_[static_cast<std::size_t>(n)];
}

TKvADOQuery& TStatementSet::Query(int n) {
  // Tested against placeCount_, not the vector's size, so a valid number on a freed set is
  // reported as not prepared instead of out of range.
  if (n < 1 || n > placeCount_) {
    throw std::out_of_range(PlaceName(n) + " does not exist: " +
                            (placeCount_ == 0 ? std::string("the set has no places yet")
                                              : "the places are 1 to " + std::to_string(placeCount_)));
  }
  if (!prepared_) {
    throw std::logic_error(PlaceName(n) + " is not available: the queries are not prepared, or were freed");
  }
  if (!Holds(n)) throw std::logic_error(PlaceName(n) + " has no statement");
  return *places_[static_cast<std::size_t>(n)];
}

}  // namespace mcost::inline costing
