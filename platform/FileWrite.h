#pragma once
// Writing to an open file descriptor.
#include <string_view>

namespace mcost::inline platform {

// Writes all of data, retrying after interruptions and short writes; false
// on an error.
bool WriteAllToFd(int fd, std::string_view data);

}  // namespace mcost::inline platform
