#pragma once
// The progress window drawn on a terminal: when the file descriptor (standard
// error unless told) is a terminal, each start writes the caption and the
// label on lines of their own, then a bar that is redrawn in place ("\r").
// When it is not a terminal, nothing is written at all.
//
// A redraw happens only when the whole percentage changes and at most every
// kMinRedrawInterval, except that reaching the maximum always shows: a start
// costs at most about a hundred writes however many steps it has.
// A status text (a wait for a database lock) ends the bar's line, so that
// the text that standard error gets next stands on a line of its own; when
// it is cleared the bar is drawn again.
// Write errors are ignored: the display must never stop a batch run.
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

#include "ui/ProgressSink.h"

namespace mcost::inline ui {

class TTerminalProgressSink : public TProgressSink {
 public:
  static constexpr std::chrono::milliseconds kMinRedrawInterval{200};
  static constexpr int kBarWidth = 40;

  explicit TTerminalProgressSink(int fd = STDERR_FILENO) : fd_(fd) {}
  // Ends a bar line that is still open.
  ~TTerminalProgressSink() override;
  TTerminalProgressSink(const TTerminalProgressSink&) = delete;
  TTerminalProgressSink& operator=(const TTerminalProgressSink&) = delete;

  void Shown() override {}
  // Whether the descriptor is a terminal is asked here, once per start.
  void Started(const std::string& caption, const std::string& label, int min, int max) override;
  void Stepped(int progress) override;
  void StatusChanged(const std::string& status) override;

 private:
  int Percent(int progress) const;
  void DrawBar(int progress);
  void Write(std::string_view bytes) const;

  int fd_;
  bool drawing_ = false;
  bool lineOpen_ = false;
  int min_ = 0;
  int max_ = 0;
  int lastPercent_ = -1;
  int lastProgress_ = 0;
  std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace mcost::inline ui
