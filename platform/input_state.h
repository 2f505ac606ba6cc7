#pragma once

// Pointer, touches and keys as sampled at the start of a frame.
class InputState {
 public:
  // Step 1: latches what the backend fed since the last frame.
  void BeginFrame();
};
