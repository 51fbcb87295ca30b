#pragma once
// The exception every database failure raises: the engine's own message and
// the statement that failed, so that a user can tell which one it was.
#include <stdexcept>
#include <string>

namespace mcost::inline platform {

class EDatabaseError : public std::runtime_error {
 public:
  EDatabaseError(const std::string& engineMessage, const std::string& statement)
      : std::runtime_error(statement.empty() ? engineMessage : engineMessage + "\nStatement: " + statement),
        engineMessage_(engineMessage),
        statement_(statement) {}

  const std::string& EngineMessage() const { return engineMessage_; }
  const std::string& Statement() const { return statement_; }

 private:
  std::string engineMessage_;
  std::string statement_;
};

// A statement that uses MS SQL Server text the embedded database cannot run
// (a construct outside the translator's list). The message names it.
class EUnsupportedSql : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
};

}  // namespace mcost::inline platform
