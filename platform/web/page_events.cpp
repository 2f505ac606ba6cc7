/*
 * Turns a page event into the engine's focus, pause and back-key calls, in mirrored order for
 * leaving and returning; Hidden and Closing also run keepNow when one is given.
 */
#include "platform/web/page_events.h"

#include "platform/input/input_state.h"
#include "platform/scene/engine.h"

void ApplyPageEvent(Engine& engine, PageEvent event, const std::function<void()>& keepNow) {
  switch (event) {
    case PageEvent::Hidden:
      engine.SetApplicationFocus(false);
      engine.SetApplicationPause(true);
      if (keepNow) keepNow();
      break;
    case PageEvent::Shown:
      engine.SetApplicationPause(false);
      engine.SetApplicationFocus(true);
      break;
    case PageEvent::Closing:
      if (keepNow) keepNow();
      break;
    case PageEvent::Back: engine.input().FeedBackKey(); break;
  }
}
