#include "ui/TerminalProgressSink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>

using namespace mcost;

namespace {

// A pseudo-terminal: the sink writes to its terminal side, a thread reads
// everything that comes out of the other side.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    const char* name = ::ptsname(master_);
    if (name == nullptr) return;
    terminal_ = ::open(name, O_RDWR | O_NOCTTY);
    if (terminal_ < 0) return;
    termios settings{};
    ::tcgetattr(terminal_, &settings);
    ::cfmakeraw(&settings);  // bytes through as written
    ::tcsetattr(terminal_, TCSANOW, &settings);
    reader_ = std::thread([this] {
      char buffer[4096];
      for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;  // EIO once the terminal side is closed
        output_.append(buffer, static_cast<std::size_t>(n));
      }
    });
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  ~PseudoTerminal() {
    CloseTerminal();
    if (master_ >= 0) ::close(master_);
  }

  bool Ok() const { return terminal_ >= 0; }
  int Terminal() const { return terminal_; }
  // Closes the terminal side and gives everything written to it.
  std::string Output() {
    CloseTerminal();
    return output_;
  }

 private:
  void CloseTerminal() {
    if (terminal_ >= 0) {
      ::close(terminal_);
      terminal_ = -1;
    }
    if (reader_.joinable()) reader_.join();
  }

  int master_ = -1;
  int terminal_ = -1;
  std::thread reader_;
  std::string output_;
};

std::size_t Redraws(const std::string& output) {
  return static_cast<std::size_t>(std::count(output.begin(), output.end(), '\r'));
}

TEST(TerminalProgressSinkTest, DrawsCaptionLabelAndAFinalFullBar) {
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.Ok()) << "no pseudo-terminal";
  {
    TTerminalProgressSink sink(terminal.Terminal());
    sink.Shown();
    sink.Started("批处理进度显示", "批处理处理进度-[Q1]", 0, 4);
    for (int progress = 1; progress <= 4; ++progress) sink.Stepped(progress);
    sink.Stepped(4);  // clamped steps past the end draw nothing more
  }
  const std::string output = terminal.Output();
  EXPECT_EQ(output.rfind("批处理进度显示\n批处理处理进度-[Q1]\n\r[", 0), 0u) << output;
  EXPECT_NE(output.find("] 100% 4/4\n"), std::string::npos) << output;
  EXPECT_EQ(output.find("100%"), output.rfind("100%")) << output;
  EXPECT_EQ(output.back(), '\n');
}

TEST(TerminalProgressSinkTest, AMillionStepsCostAFewWrites) {
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.Ok()) << "no pseudo-terminal";
  constexpr int kSteps = 1000000;
  {
    TTerminalProgressSink sink(terminal.Terminal());
    sink.Started("caption", "label", 0, kSteps);
    for (int progress = 1; progress <= kSteps; ++progress) sink.Stepped(progress);
    // A second start ends the open bar line first.
    sink.Started("caption 2", "label 2", 0, 10);
  }
  const std::string output = terminal.Output();
  // At most one redraw per whole percent, and the start's own.
  EXPECT_LE(Redraws(output), 101u + 1u);
  EXPECT_NE(output.find("] 100% 1000000/1000000\ncaption 2\nlabel 2\n\r["), std::string::npos) << output;
}

TEST(TerminalProgressSinkTest, WritesNothingToANonTerminal) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  {
    TTerminalProgressSink sink(pipeFds[1]);
    sink.Started("caption", "label", 0, 10);
    for (int progress = 1; progress <= 10; ++progress) sink.Stepped(progress);
  }
  ::close(pipeFds[1]);
  char byte;
  EXPECT_EQ(::read(pipeFds[0], &byte, 1), 0);
  ::close(pipeFds[0]);
}

// A status text ends the bar's line, so that the note standard error gets
// next stands on its own line; its clearing draws the bar again where it was.
TEST(TerminalProgressSinkTest, AStatusEndsTheBarLineAndItsClearingRedrawsTheBar) {
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.Ok()) << "no pseudo-terminal";
  {
    TTerminalProgressSink sink(terminal.Terminal());
    sink.Started("c", "l", 0, 4);
    sink.Stepped(2);
    sink.StatusChanged("waiting for a lock");
    EXPECT_EQ(::write(terminal.Terminal(), "NOTE\n", 5), 5);  // what standard error gets
    sink.StatusChanged("");
  }
  const std::string output = terminal.Output();
  const std::size_t note = output.find("NOTE\n");
  ASSERT_NE(note, std::string::npos) << output;
  EXPECT_EQ(output[note - 1], '\n') << "the note starts a line: " << output;
  EXPECT_NE(output.find("2/4", note), std::string::npos) << "the bar is drawn again after the note: " << output;
  EXPECT_EQ(output.find("waiting for a lock"), std::string::npos) << "standard error has the note: " << output;
}

}  // namespace
