#pragma once

#include <functional>
#include <utility>

// Keeps the screen from dimming while the app wants it awake and its screen shows. The app says what it
// wants; the platform says when its screen hides and shows (a page in another tab, a locked phone). The
// device's lock is taken when both hold and let go as soon as either ends; a screen shown again takes it
// again, since the system drops it on its own while hidden.
class ScreenWake {
 public:
  // `hold` takes (true) or lets go of (false) the device's lock; none does nothing.
  using Hold = std::function<void(bool awake)>;

  ScreenWake() = default;
  explicit ScreenWake(Hold hold) : hold_(std::move(hold)) {}

  void SetWanted(bool wanted);
  void SetShown(bool shown);
  bool wanted() const { return wanted_; }
  bool held() const { return held_; }

 private:
  void Apply();

  Hold hold_;
  bool wanted_ = false;
  bool shown_ = true;
  bool held_ = false;
};
