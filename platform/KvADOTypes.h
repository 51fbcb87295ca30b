#pragma once

namespace mcost::inline platform {

// The settings of the data-access components. The embedded backend accepts
// every value: its result sets are always read whole into memory (a static,
// read-only snapshot), so cursor, lock and cache settings change nothing.

enum class TIsolationLevel {
  Unspecified,
  ReadUncommitted,
  ReadCommitted,
  RepeatableRead,
  Serializable,
};

enum class TCursorType {
  Unspecified,
  OpenForwardOnly,
  Keyset,
  Dynamic,
  Static,
};

enum class TLockType {
  Unspecified,
  ReadOnly,
  Pessimistic,
  Optimistic,
  BatchOptimistic,
};

}  // namespace mcost::inline platform
