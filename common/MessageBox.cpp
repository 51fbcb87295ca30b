#include "common/MessageBox.h"

#include <cstdio>

#include "common/AlertLog.h"

namespace mcost::inline common {

void ShowMessageBox(const std::string& text, const std::string& caption) {
  std::string line;
  if (!caption.empty()) {
    line = caption;
    line += ": ";
  }
  line += text;
  WriteAlertLog("MessageBox", line, "D");
  // One write of the whole line, so it does not mix with other writers.
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace mcost::inline common
