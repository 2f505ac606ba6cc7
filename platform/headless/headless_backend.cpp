/*
 * Runs frames on a clock that is advanced by a set step, and feeds queued pointer events to the
 * engine's input. An optional presenter gets its turn at polling, drawing, ending the frame and
 * asking to quit; without one, drawing and ending a frame do nothing.
 */
#include "platform/headless/headless_backend.h"

#include "platform/device/device.h"
#include "platform/input/input_state.h"
#include "platform/scene/engine.h"

double HeadlessBackend::NextFrameSeconds() {
  // A length set for the next frame holds for one frame, then the standard length returns.
  const double seconds = nextFrameSeconds_;
  nextFrameSeconds_ = kFrameSeconds;
  clock_.Advance(seconds);
  return seconds;
}

void HeadlessBackend::PollEvents(Engine& engine) {
  // The presenter polls first, so queued events reach the input after whatever it does.
  if (presenter_) presenter_->PollEvents(engine);
  InputState& input = engine.input();
  for (const PointerEvent& event : pending_) {
    switch (event.kind) {
      case PointerEvent::Down: input.FeedPointerDown(event.screen); break;
      case PointerEvent::Move: input.FeedPointerMove(event.screen); break;
      case PointerEvent::Up: input.FeedPointerUp(event.screen); break;
      case PointerEvent::Cancel: input.FeedPointerCancel(); break;
      case PointerEvent::Touches: input.FeedTouchCount(event.count); break;
      case PointerEvent::BackKey: input.FeedBackKey(); break;
    }
  }
  // Emptied so that no event is fed again next frame.
  pending_.clear();
}

void HeadlessBackend::Draw(Engine& engine) {
  if (presenter_) presenter_->Draw(engine);
}

void HeadlessBackend::EndFrame(Engine& engine) {
  if (presenter_) presenter_->EndFrame(engine);
}

bool HeadlessBackend::QuitRequested(const Engine& engine) const {
  // Either the device's flag or the presenter can end the run.
  return engine.device().quitRequested || (presenter_ && presenter_->QuitRequested(engine));
}
