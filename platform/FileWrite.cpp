/*
 * Tracks progress over write(2) as a byte count, so a retry continues after the last accepted
 * byte; empty data makes no call.
 */
#include "platform/FileWrite.h"

#include <unistd.h>
#include <cerrno>

namespace mcost::inline platform {

bool WriteAllToFd(int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace mcost::inline platform
