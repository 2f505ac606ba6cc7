#pragma once

#include <vector>

#include "platform/scene/component_ref.h"

class BlockObj;

// The blocks created together as one row, left to right; one entry of the line list.
class BlockContainer {
 public:
  std::vector<Ref<BlockObj>> blocks;
};
