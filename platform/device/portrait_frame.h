#pragma once

// Where a portrait game stands in a window of any shape, in the window's pixels (origin top left).
struct PixelFrame {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelFrame&) const = default;
};

// The game is laid out for portrait screens from tall phones to tablets. A window wider than that (a
// landscape window, a square one, a landscape phone) shows the game whole in a centred frame of the
// widest portrait shape, with bars at the sides; a narrower or taller window is the frame itself.
inline constexpr float kWidestPortrait = 3.0f / 4.0f;

PixelFrame PortraitFrame(int windowWidth, int windowHeight, float widestPortrait = kWidestPortrait);
