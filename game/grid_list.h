#pragma once

#include <vector>

#include "platform/scene/component_ref.h"
#include "platform/scene/scene_object.h"

class BlockObj;

// One cell of the occupancy grid: the box that fills it and the block that owns the box.
// An entry whose block (or box) has been destroyed reads as empty.
class GridCell {
 public:
  GridCell() = default;
  GridCell(SceneObject box, Ref<BlockObj> owner) : box_(box), owner_(owner) {}

  bool IsEmpty() const;
  bool IsOccupied() const { return !IsEmpty(); }
  // None when the entry reads as empty.
  SceneObject Box() const;
  Ref<BlockObj> Block() const;
  void Clear() { *this = GridCell(); }

 private:
  SceneObject box_;
  Ref<BlockObj> owner_;
};

// One row of the occupancy grid, indexed by column.
class GridList {
 public:
  GridList() = default;
  explicit GridList(int width) : gridList(static_cast<std::size_t>(width)) {}

  std::vector<GridCell> gridList;
};
