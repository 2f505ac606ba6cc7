#include "game/board_snapshot.h"

#include <algorithm>
#include <cassert>

#include "game/block_obj.h"
#include "game/playing_controller.h"

BoardSnapshot::BoardSnapshot(const std::vector<GridList>& grid, int width, int height) : rules_(width, height) {
  // A block fills one cell at least: the board never holds more blocks than cells.
  blocks_.reserve(static_cast<std::size_t>(std::max(0, width)) * static_cast<std::size_t>(std::max(0, height)));
  int last = BoardRules::kNone;
  for (int row = 0; row < static_cast<int>(grid.size()) && row < height; ++row) {
    const std::vector<GridCell>& cells = grid[static_cast<std::size_t>(row)].gridList;
    for (int column = 0; column < static_cast<int>(cells.size()) && column < width; ++column) {
      const Ref<BlockObj> owner = cells[static_cast<std::size_t>(column)].Block();
      if (!owner) continue;
      // Neighbouring cells mostly share their owner. Both handles are live here, so equal ids are the
      // same block; comparing handles would also ask whether each is alive.
      if (last == BoardRules::kNone || blocks_[static_cast<std::size_t>(last)].id() != owner.id()) {
        last = IndexOf(owner);
      }
      rules_.SetOwner(row, column, last);
    }
  }
}

BoardSnapshot::BoardSnapshot()
    : BoardSnapshot(PlayingController::instance->gridInGame, PlayingController::gridWidth,
                    PlayingController::gridHeight) {}

int BoardSnapshot::IndexOf(const Ref<BlockObj>& block) {
  assert(block && "a live block");
  const auto found = std::find_if(blocks_.begin(), blocks_.end(),
                                  [&](const Ref<BlockObj>& listed) { return listed.id() == block.id(); });
  if (found != blocks_.end()) return static_cast<int>(found - blocks_.begin());
  blocks_.push_back(block);
  return rules_.AddBlockAlone(Describe(*block));
}

BoardBlock BoardSnapshot::Describe(const BlockObj& block) {
  // The column and row of BlockObj::GetIntPositionX and Y, from one reading of the position.
  const Vec3 position = block.gameObject().position();
  return BoardBlock{static_cast<int>(position.x), static_cast<int>(position.y), block.blockType,
                    block.hasBlockChain,          block.BlockSpecial,           block.IsDestroy,
                    !block.canMoveBlock};
}

BlockObj& BoardSnapshot::BlockAt(int index) const { return *blocks_[static_cast<std::size_t>(index)]; }

SceneObject BoardSnapshot::ObjectAt(int index) const { return blocks_[static_cast<std::size_t>(index)]->gameObject(); }

std::vector<SceneObject> BoardSnapshot::Objects(const std::vector<int>& indices) const {
  std::vector<SceneObject> objects;
  objects.reserve(indices.size());
  for (int index : indices) objects.push_back(ObjectAt(index));
  return objects;
}
