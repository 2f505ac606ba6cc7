#pragma once

#include "platform/core/math_types.h"

// Pointer, touches and keys as sampled at the start of a frame. The backend feeds events between
// frames; BeginFrame latches them, so "this frame" flags hold for exactly one frame. Screen positions
// are in pixels with the origin at the bottom left.
class InputState {
 public:
  // Step 1 of the frame: latches what was fed since the last frame.
  void BeginFrame();

  void FeedPointerDown(Vec2 screen);
  void FeedPointerMove(Vec2 screen);
  void FeedPointerUp(Vec2 screen);
  // The system took the touch back (a gesture of its own, an alert): the pointer is lifted without a
  // release, so nothing under it counts as pressed.
  void FeedPointerCancel();
  void FeedTouchCount(int count);
  // One press and release of the back key (Android back, Escape on desktop).
  void FeedBackKey();

  Vec2 pointerPosition() const { return position_; }
  bool pointerPressedThisFrame() const { return pressed_; }
  bool pointerReleasedThisFrame() const { return released_; }
  bool pointerCancelledThisFrame() const { return cancelled_; }
  bool pointerHeld() const { return held_; }
  int touchCount() const { return touchCount_; }
  bool backKeyThisFrame() const { return backKey_; }

 private:
  // Fed since the last frame.
  Vec2 feedPosition_;
  bool feedPressed_ = false;
  bool feedReleased_ = false;
  bool feedCancelled_ = false;
  bool feedHeld_ = false;
  int feedTouchCount_ = 0;
  bool feedBackKey_ = false;

  // Latched for the current frame.
  Vec2 position_;
  bool pressed_ = false;
  bool released_ = false;
  bool cancelled_ = false;
  bool held_ = false;
  int touchCount_ = 0;
  bool backKey_ = false;
};

// The input of the current frame, read from the current engine. Button 0 is the primary pointer
// (the mouse, or the first touch); there are no other buttons.
class Input {
 public:
  static Vec3 mousePosition();
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetMouseButton(int button);
  // The primary pointer was taken back this frame, without a release.
  static bool PointerCancelled();
  static int touchCount();
  // A back key press is fed as one press and release, so both read true in that frame.
  static bool GetBackKeyDown();
  static bool GetBackKeyUp();
};
