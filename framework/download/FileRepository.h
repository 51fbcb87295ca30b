#pragma once
// Fetching an update's archive from the installation's file repository: a
// folder that the server text names. An address (a text with "://") is
// refused: this library fetches from folders only.
#include <cstdint>
#include <string>

namespace mcost::inline framework {

// Copies the archive remoteName (a relative path: "\" and "/" separate its
// parts; no "..", and it must stay inside the repository also through links)
// from the repository folder server to localPath, which must not exist yet.
// sourcePath gets the archive's path in the repository, bytes its size. No
// with error set when anything fails; a half-written localPath is removed.
bool FetchFromRepository(const std::string& server, const std::string& remoteName, const std::string& localPath,
                         std::string& sourcePath, std::int64_t& bytes, std::string& error);

}  // namespace mcost::inline framework
