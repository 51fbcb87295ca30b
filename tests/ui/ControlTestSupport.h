#pragma once
// Helpers of the control tests: an owner window that records the messages
// its controls send it, the message box texts of a block of code, and a
// clean focus for each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "ui/WinControl.h"

using namespace mcost;

// A window that handles messages: it records each one.
class TRecordingOwner : public TComponent, public TMessageTarget {
 public:
  struct Message {
    unsigned message;
    std::intptr_t wParam;
    TComponent* lParam;
  };
  void HandleMessage(unsigned message, std::intptr_t wParam, TComponent* lParam) override {
    messages.push_back({message, wParam, lParam});
  }
  std::vector<Message> messages;
};

// What a block of code wrote to standard error (the message box writes there).
template <class F>
std::string StandardErrorOf(F&& f) {
  testing::internal::CaptureStderr();
  f();
  return testing::internal::GetCapturedStderr();
}

// Each test starts and ends with nobody holding the focus.
class ControlTest : public testing::Test {
 protected:
  void SetUp() override { TWinControl::ClearFocus(); }
  void TearDown() override { TWinControl::ClearFocus(); }
};
