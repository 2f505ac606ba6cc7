#include "platform/sdl/sdl_window_lifecycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Call = SdlWindowLifecycle::Call;

std::string Names(const std::vector<Call>& calls) {
  std::string names;
  for (const Call call : calls) {
    if (!names.empty()) names += ' ';
    switch (call) {
      case Call::FocusLost: names += "blur"; break;
      case Call::FocusGained: names += "focus"; break;
      case Call::Paused: names += "pause"; break;
      case Call::Resumed: names += "resume"; break;
    }
  }
  return names;
}

// Each window event in a sequence, with what the app hears of it. Another window taking the focus is focus
// only, never the background; a minimised or hidden window is, and it comes back as a phone's app does
// (resumed, then focused), whichever order the window's events come in.
TEST(SdlWindowLifecycleTest, WindowEventsBecomeTheAppsLifecycleAsOnADesktop) {
  struct Step {
    Uint8 event;
    const char* heard;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"another window clicked, then this one again",
       {{SDL_WINDOWEVENT_FOCUS_LOST, "blur"}, {SDL_WINDOWEVENT_FOCUS_GAINED, "focus"}}},
      {"minimised and restored (X11's order)",
       {{SDL_WINDOWEVENT_FOCUS_LOST, "blur"},
        {SDL_WINDOWEVENT_HIDDEN, "pause"},
        {SDL_WINDOWEVENT_MINIMIZED, ""},
        {SDL_WINDOWEVENT_SHOWN, "resume"},
        {SDL_WINDOWEVENT_RESTORED, ""},
        {SDL_WINDOWEVENT_FOCUS_GAINED, "focus"}}},
      {"minimised while focused, the focus back before the restore",
       {{SDL_WINDOWEVENT_MINIMIZED, "blur pause"},
        {SDL_WINDOWEVENT_FOCUS_GAINED, "resume focus"},
        {SDL_WINDOWEVENT_RESTORED, ""}}},
      {"hidden while focused: the focus comes back with the window",
       {{SDL_WINDOWEVENT_HIDDEN, "blur pause"},
        {SDL_WINDOWEVENT_SHOWN, "resume focus"},
        {SDL_WINDOWEVENT_FOCUS_GAINED, ""}}},
      {"hidden, then the focus went to another window",
       {{SDL_WINDOWEVENT_HIDDEN, "blur pause"},
        {SDL_WINDOWEVENT_FOCUS_LOST, ""},
        {SDL_WINDOWEVENT_SHOWN, "resume"},
        {SDL_WINDOWEVENT_FOCUS_GAINED, "focus"}}},
      {"restored from minimised straight to maximised",
       {{SDL_WINDOWEVENT_FOCUS_LOST, "blur"},
        {SDL_WINDOWEVENT_MINIMIZED, "pause"},
        {SDL_WINDOWEVENT_MAXIMIZED, "resume"}}},
      {"the first show and a focus the app already has",
       {{SDL_WINDOWEVENT_SHOWN, ""}, {SDL_WINDOWEVENT_FOCUS_GAINED, ""}}},
      {"a maximised window restored to its size", {{SDL_WINDOWEVENT_MAXIMIZED, ""}, {SDL_WINDOWEVENT_RESTORED, ""}}},
      {"events that are no lifecycle", {{SDL_WINDOWEVENT_SIZE_CHANGED, ""}, {SDL_WINDOWEVENT_EXPOSED, ""}}},
  };
  for (const Case& c : cases) {
    SdlWindowLifecycle lifecycle;
    for (const Step& step : c.steps) {
      EXPECT_EQ(Names(lifecycle.OnWindowEvent(step.event)), step.heard) << c.what << ", event " << int{step.event};
    }
  }
}

// In the browser the page tells its own hidden and shown states; the canvas's late copies change nothing.
TEST(SdlWindowLifecycleTest, WithoutHiddenAsBackgroundOnlyMinimisingIsTheBackground) {
  SdlWindowLifecycle lifecycle(false);
  EXPECT_EQ(Names(lifecycle.OnWindowEvent(SDL_WINDOWEVENT_HIDDEN)), "");
  EXPECT_EQ(Names(lifecycle.OnWindowEvent(SDL_WINDOWEVENT_SHOWN)), "");
  EXPECT_FALSE(lifecycle.background());
  EXPECT_EQ(Names(lifecycle.OnWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)), "blur");
  EXPECT_EQ(Names(lifecycle.OnWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), "focus");
}

}  // namespace
