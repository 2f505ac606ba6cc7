#pragma once

#include <cstddef>
#include <vector>

#include "game/board_rules.h"
#include "game/grid_list.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_object.h"

class BlockObj;

// The board as the game shows it, handed to the rules: the occupancy grid's cells as they are and the blocks
// owning them where they stand (a block's column and row are its position, truncated). Built for one
// question and thrown away; the rules' block indices map back to the blocks here.
class BoardSnapshot {
 public:
  BoardSnapshot(const std::vector<GridList>& grid, int width, int height);
  // Of the game controller's grid.
  BoardSnapshot();

  // The block as the rules see it.
  static BoardBlock Describe(const BlockObj& block);

  BoardRules& rules() { return rules_; }
  // The block's index, added without cells when the grid does not hold it.
  int IndexOf(const Ref<BlockObj>& block);
  BlockObj& BlockAt(int index) const;
  SceneObject ObjectAt(int index) const;
  std::vector<SceneObject> Objects(const std::vector<int>& indices) const;

 private:
  // Where `id` is or would go in lookup_.
  std::size_t SlotFor(SlotId id) const;
  void GrowLookup();

  BoardRules rules_;
  std::vector<Ref<BlockObj>> blocks_;
  // The blocks' indices by their serial, open addressing: an entry is an index into blocks_ plus one, 0 an
  // empty entry. A scan of blocks_ for every block met made each snapshot quadratic in the blocks.
  std::vector<int> lookup_;
};
