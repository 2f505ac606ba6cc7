#pragma once

#include "platform/device/device.h"
#include "platform/device/portrait_frame.h"

// How far in from each edge of a window the system's own things reach (a notch, rounded corners, the home
// bar), in the window's pixels.
struct SafeInsets {
  float top = 0;
  float right = 0;
  float bottom = 0;
  float left = 0;
};

// The part of the game's frame clear of the window's insets, in the frame's pixels with the origin at its
// bottom left (as the device reports a safe area); the whole frame without insets.
ScreenRect SafeAreaInFrame(const PixelFrame& frame, const SafeInsets& insets, int windowWidth, int windowHeight);
