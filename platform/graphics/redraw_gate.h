#pragma once

#include <cstdint>

class Scene;
class Device;

// Tells whether a frame may show another picture than the one last drawn: the scene's visual version or
// the screen's size moved since. Only then is the draw list built (and still compared with the last one,
// so a mark that changed nothing costs a build, never a paint); a quiet frame costs two comparisons.
class RedrawGate {
 public:
  bool MayHaveChanged(const Scene& scene, const Device& device) const;
  // The frame's picture is the one on screen now.
  void Drawn(const Scene& scene, const Device& device);

 private:
  bool drawn_ = false;
  std::uint64_t version_ = 0;
  int width_ = 0;
  int height_ = 0;
};
