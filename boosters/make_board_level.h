#pragma once

#include <vector>

#include "game/scene_handler.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"

// One board layout: its size and its cell markers in row-major order (index = y * width + x, row 0 at the
// bottom). The world position of marker (x, y) is the world position of cell (x, y).
class MakeBoardLevel : public Component<MakeBoardLevel, SceneHandler> {
 public:
  int width = 8;
  int height = 12;
  std::vector<SceneObject> blocks;

  const std::vector<SceneObject>& GetBlocks() const { return blocks; }

  void RemapReferences(ReferenceRemap& remap) override { remap.Remap(blocks); }
};
