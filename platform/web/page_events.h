#pragma once

#include <functional>

class Engine;

// What the page says about itself, as a phone says it of an app: hidden (another tab, the phone
// locked), shown again, about to be closed or left, and the back gesture (the browser's back, or Escape).
enum class PageEvent { Hidden, Shown, Closing, Back };

// Applies a page event on the main thread, between frames, as it arrives: the browser may stop running
// frames for a hidden page, or never run another for a closing one, so nothing waits for the next frame.
// Hidden takes the app's focus and pauses it, then keeps what must be kept (keepNow); shown resumes it
// and gives the focus back; closing keeps what must be kept; back is the back key of the next frame.
void ApplyPageEvent(Engine& engine, PageEvent event, const std::function<void()>& keepNow);
