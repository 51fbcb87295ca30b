#pragma once
// The rounding triggers of one session (platform/SqlStoreRounding.h), off
// where the session's statements round what they store instead.
//
// A trigger runs as a program of its own for every row a statement writes,
// whether the row needs rounding or not; a month's costing writes millions
// of rows. A session whose database has no trigger but the rounding ones
// ("<table>__round_on_insert", "<table>__round_on_update"), and whose number
// columns' defaults are stored as written, runs with its triggers off and
// its statements translated to round what they store. They are switched on
// again, for the rest of the session, by the first statement it prepares
// whose values the translation could not round, and before a statement
// writes once the database has a trigger of another kind (another program
// made one since the session looked). Other sessions and programs on the
// same file keep their triggers.
//
// Switching makes every prepared statement of the session again on its next
// run, with the triggers. Raises EDatabaseError when the engine cannot read
// the schema or refuses the switch.
#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

namespace mcost::inline platform {

class SqliteStoreTriggers {
 public:
  SqliteStoreTriggers() = default;
  ~SqliteStoreTriggers();
  SqliteStoreTriggers(const SqliteStoreTriggers&) = delete;
  SqliteStoreTriggers& operator=(const SqliteStoreTriggers&) = delete;

  // Looks at the database of a session just opened, and switches its
  // triggers off when it allows it.
  void Open(sqlite3* db);
  // Lets go of the session before it closes.
  void Close();

  // Whether the triggers are off: the statements are to round what they store.
  bool Off() const { return off_; }
  // Before a statement that writes rows runs.
  void BeforeWrite();
  // For a statement that needs the triggers.
  void SwitchOn();

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* schemaVersion_ = nullptr;
  std::int64_t seenVersion_ = -1;
  bool off_ = false;
  bool lookedInTransaction_ = false;  // looked at in the write transaction under way

  std::int64_t SchemaVersion();
};

}  // namespace mcost::inline platform
