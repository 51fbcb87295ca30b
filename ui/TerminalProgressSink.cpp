/*
 * Draws progress as one terminal line that is rewritten in place. Started decides whether anything
 * is drawn and sets the range; Stepped and StatusChanged then rely on both. The flag lineOpen_
 * records that the cursor stands behind a bar, so that other text first gets a line break.
 */
#include "ui/TerminalProgressSink.h"

#include <algorithm>
#include <cerrno>

namespace mcost::inline ui {

TTerminalProgressSink::~TTerminalProgressSink() {
  if (lineOpen_) Write("\n");
}

void TTerminalProgressSink::Started(const std::string& caption, const std::string& label, int min, int max) {
  drawing_ = ::isatty(fd_) == 1;
  if (!drawing_) return;
  std::string text;
  if (lineOpen_) text += '\n';
  text += caption;
  text += '\n';
  text += label;
  text += '\n';
  lineOpen_ = false;
  Write(text);
  min_ = min;
  max_ = max;
  lastPercent_ = -1;
  lastProgress_ = min;
  DrawBar(min);
}

void TTerminalProgressSink::Stepped(int progress) {
  if (!drawing_) return;
  lastProgress_ = progress;
  const int percent = Percent(progress);
  // Percentages are rounded down, so in a range above zero 100 appears only at the maximum, and
  // that last step passes this test.
  if (percent == lastPercent_) return;
  // Noted even if the interval then holds the drawing back: that percentage is skipped, and the
  // next one gets its chance.
  lastPercent_ = percent;
  if (progress < max_ && std::chrono::steady_clock::now() - lastDraw_ < kMinRedrawInterval) return;
  DrawBar(progress);
}

void TTerminalProgressSink::StatusChanged(const std::string& status) {
  if (!drawing_) return;
  if (status.empty()) {
    DrawBar(lastProgress_);
  } else if (lineOpen_) {
    Write("\n");
    lineOpen_ = false;
  }
}

// Progress outside the range is clamped, and an empty range gives 0. From 10 to 50, progress 30
// gives 20 * 100 / 40 = 50. The wide type keeps the subtraction and the product from overflowing
// an int.
int TTerminalProgressSink::Percent(int progress) const {
  const long long range = static_cast<long long>(max_) - min_;
  if (range <= 0) return 0;
  long long done = static_cast<long long>(progress) - min_;
  if (done < 0) done = 0;
  if (done > range) done = range;
  return static_cast<int>(done * 100 / range);
}

void TTerminalProgressSink::DrawBar(int progress) {
  const int percent = Percent(progress);
  // 66 percent fills 66 * 40 / 100 = 26 places and leaves 14 dashes.
  const int filled = percent * kBarWidth / 100;
  std::string line = "\r[";
  line.append(static_cast<std::size_t>(filled), '#');
  line.append(static_cast<std::size_t>(kBarWidth - filled), '-');
  line += "] ";
  const std::string percentText = std::to_string(percent);
  line.append(3 - std::min<std::size_t>(3, percentText.size()), ' ');
  line += percentText;
  line += "% ";
  line += std::to_string(progress);
  line += '/';
  line += std::to_string(max_);
  Write(line);
  lineOpen_ = true;
  lastPercent_ = percent;
  lastDraw_ = std::chrono::steady_clock::now();
}

// A write may take only part of the bytes, so the rest is sent again; an interrupted call is
// repeated, and any other failure drops what is left.
void TTerminalProgressSink::Write(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace mcost::inline ui
