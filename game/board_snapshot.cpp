#include "game/board_snapshot.h"

#include <algorithm>
#include <cassert>

#include "game/block_obj.h"
#include "game/playing_controller.h"

BoardSnapshot::BoardSnapshot(const std::vector<GridList>& grid, int width, int height) : rules_(width, height) {
  // A block fills one cell at least: the board never holds more blocks than cells.
  const std::size_t cellCount =
      static_cast<std::size_t>(std::max(0, width)) * static_cast<std::size_t>(std::max(0, height));
  blocks_.reserve(cellCount);
  rules_.ReserveBlocks(cellCount);
  // At most half full, so a probe ends soon.
  std::size_t entries = 16;
  while (entries < 2 * cellCount) entries *= 2;
  lookup_.assign(entries, 0);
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
  const std::size_t slot = SlotFor(block.id());
  if (lookup_[slot] != 0) return lookup_[slot] - 1;
  blocks_.push_back(block);
  lookup_[slot] = static_cast<int>(blocks_.size());
  if (2 * blocks_.size() > lookup_.size()) GrowLookup();
  return rules_.AddBlockAlone(Describe(*block));
}

std::size_t BoardSnapshot::SlotFor(SlotId id) const {
  const std::size_t mask = lookup_.size() - 1;
  std::size_t slot = static_cast<std::size_t>(id.serial * 0x9E3779B97F4A7C15ull >> 32) & mask;
  while (lookup_[slot] != 0 && blocks_[static_cast<std::size_t>(lookup_[slot] - 1)].id() != id) {
    slot = (slot + 1) & mask;
  }
  return slot;
}

void BoardSnapshot::GrowLookup() {
  lookup_.assign(lookup_.size() * 2, 0);
  for (std::size_t index = 0; index < blocks_.size(); ++index) {
    lookup_[SlotFor(blocks_[index].id())] = static_cast<int>(index + 1);
  }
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
