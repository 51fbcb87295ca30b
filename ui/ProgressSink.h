#pragma once
// Where the progress window reports what it shows: the window becoming
// visible, a start (caption, label and gauge range, drawn whole) and each step
// of the gauge, and a status line that tells why the run stands still (a
// wait for a database lock) and is cleared when it goes on. The window draws on the terminal by default
// (TerminalProgressSink.h); tests set a TRecordingProgressSink in its place.
#include <string>
#include <vector>

namespace mcost::inline ui {

class TProgressSink {
 public:
  virtual ~TProgressSink() = default;
  virtual void Shown() = 0;
  virtual void Started(const std::string& caption, const std::string& label, int min, int max) = 0;
  // Called once per step: keep it cheap.
  virtual void Stepped(int progress) = 0;
  // The window's status text changed; "" clears it.
  virtual void StatusChanged(const std::string& status) = 0;
};

struct TProgressEvent {
  enum class Kind { Shown, Started, Stepped, Status };
  Kind kind = Kind::Shown;
  std::string caption;  // Started only
  std::string label;    // Started only
  int min = 0;          // Started only
  int max = 0;          // Started only
  int progress = 0;     // Stepped only
  std::string status;   // Status only

  bool operator==(const TProgressEvent&) const = default;
  static TProgressEvent MakeShown() { return {}; }
  static TProgressEvent MakeStarted(std::string caption, std::string label, int min, int max);
  static TProgressEvent MakeStepped(int progress);
  static TProgressEvent MakeStatus(std::string status);
};

// A readable form of an event for test messages: "shown",
// "started(caption, label, 0..10)", "stepped(3)", "status(text)".
std::string ToString(const TProgressEvent& event);

// Keeps every event in order.
class TRecordingProgressSink : public TProgressSink {
 public:
  void Shown() override;
  void Started(const std::string& caption, const std::string& label, int min, int max) override;
  void Stepped(int progress) override;
  void StatusChanged(const std::string& status) override;

  const std::vector<TProgressEvent>& Events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  std::vector<TProgressEvent> events_;
};

}  // namespace mcost::inline ui
