/*
 * Builds progress events, renders them as text and records them. Each call on the recording sink
 * goes through the matching Make function and is appended to events_, so the list keeps the order
 * of the calls until Clear.
 */
#include "ui/ProgressSink.h"

#include <utility>

namespace mcost::inline ui {

// Fields that do not belong to the kind keep their defaults in each Make function, so the
// memberwise == treats two events made from the same arguments as equal.
TProgressEvent TProgressEvent::MakeStarted(std::string caption, std::string label, int min, int max) {
  TProgressEvent event;
  event.kind = Kind::Started;
  event.caption = std::move(caption);
  event.label = std::move(label);
  event.min = min;
  event.max = max;
  return event;
}

TProgressEvent TProgressEvent::MakeStepped(int progress) {
  TProgressEvent event;
  event.kind = Kind::Stepped;
  event.progress = progress;
  return event;
}

TProgressEvent TProgressEvent::MakeStatus(std::string status) {
  TProgressEvent event;
  event.kind = Kind::Status;
  event.status = std::move(status);
  return event;
}

std::string ToString(const TProgressEvent& event) {
  switch (event.kind) {
    case TProgressEvent::Kind::Shown: return "shown";
    case TProgressEvent::Kind::Started:
      return "started(" + event.caption + ", " + event.label + ", " + std::to_string(event.min) + ".." +
             std::to_string(event.max) + ")";
    case TProgressEvent::Kind::Stepped: return "stepped(" + std::to_string(event.progress) + ")";
    case TProgressEvent::Kind::Status: return "status(" + event.status + ")";
  }
  // Reached only when kind holds a value outside the enumerators; a new kind needs its own case
  // above.
  return "unknown event";
}

void TRecordingProgressSink::Shown() { events_.push_back(TProgressEvent::MakeShown()); }

void TRecordingProgressSink::Started(const std::string& caption, const std::string& label, int min, int max) {
  // The event gets its own copies of both strings, so it does not depend on the caller's.
  events_.push_back(TProgressEvent::MakeStarted(caption, label, min, max));
}

void TRecordingProgressSink::Stepped(int progress) { events_.push_back(TProgressEvent::MakeStepped(progress)); }

void TRecordingProgressSink::StatusChanged(const std::string& status) {
  // A cleared status is recorded as well and reads "status()".
  events_.push_back(TProgressEvent::MakeStatus(status));
}

}  // namespace mcost::inline ui
