/*
 * Collects pointer, touch and back key events in feed fields, which BeginFrame copies together
 * into the fields the getters read. Events fed after that stay unseen until the next BeginFrame.
 * The static Input calls read the latched copy through the current engine.
 */
#include "platform/input/input_state.h"

#include "platform/scene/engine.h"

void InputState::BeginFrame() {
  position_ = feedPosition_;
  pressed_ = feedPressed_;
  released_ = feedReleased_;
  cancelled_ = feedCancelled_;
  held_ = feedHeld_;
  touchCount_ = feedTouchCount_;
  backKey_ = feedBackKey_;
  // Only the one-shot flags are cleared; position, held state and touch count carry over until fed
  // again.
  feedPressed_ = false;
  feedReleased_ = false;
  feedCancelled_ = false;
  feedBackKey_ = false;
}

void InputState::FeedPointerDown(Vec2 screen) {
  feedPosition_ = screen;
  // A second down without an up in between (a lost event) is not a new press.
  if (feedHeld_) return;
  feedHeld_ = true;
  feedPressed_ = true;
}

void InputState::FeedPointerMove(Vec2 screen) { feedPosition_ = screen; }

void InputState::FeedPointerUp(Vec2 screen) {
  feedPosition_ = screen;
  // An up with no down before it, as after a cancel, moves the pointer but reports no release.
  if (!feedHeld_) return;
  feedHeld_ = false;
  // feedPressed_ stays set, so a down and up within one frame latch as pressed and released, with
  // held false.
  feedReleased_ = true;
}

void InputState::FeedPointerCancel() {
  if (!feedHeld_) return;
  feedHeld_ = false;
  // A press and its cancel in one frame leave nothing: the press never happened.
  if (feedPressed_) {
    feedPressed_ = false;
    return;
  }
  feedCancelled_ = true;
}

void InputState::FeedTouchCount(int count) { feedTouchCount_ = count < 0 ? 0 : count; }

void InputState::FeedBackKey() { feedBackKey_ = true; }

namespace {

const InputState& Current() { return Engine::Current().input(); }

}  // namespace

Vec3 Input::mousePosition() {
  Vec2 p = Current().pointerPosition();
  return {p.x, p.y, 0};
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && Current().pointerPressedThisFrame(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Current().pointerReleasedThisFrame(); }
bool Input::GetMouseButton(int button) { return button == 0 && Current().pointerHeld(); }
bool Input::PointerCancelled() { return Current().pointerCancelledThisFrame(); }
int Input::touchCount() { return Current().touchCount(); }
bool Input::GetBackKeyDown() { return Current().backKeyThisFrame(); }
bool Input::GetBackKeyUp() { return Current().backKeyThisFrame(); }
