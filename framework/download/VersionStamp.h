#pragma once
// The version stamp of a file list row compared with a local file.
#include <string>

namespace mcost::inline framework {

// 1 when localFile must be replaced by the version of stamp (it does not
// exist, or stamp is later than its last change), 0 when it is up to date,
// -1 when stamp is neither YYYYMMDD nor YYYYMMDDHHNNSS (UTC, blanks around
// it ignored); then error says so.
int CompareStampToFile(const std::string& stamp, const std::string& localFile, std::string& error);

}  // namespace mcost::inline framework
