#pragma once

// A component that resets itself when a game is started from the start screen. Components register with
// PopupController::AddSetUpWhenPlay before their first frame.
class ISetUpWhenPlay {
 public:
  virtual ~ISetUpWhenPlay() = default;
  virtual void SetUp() = 0;
};
