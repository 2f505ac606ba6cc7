/*
 * Turns text pictures into live blocks and live blocks back into text. SetUp and Replace parse a
 * picture with BoardText, make one block for each parsed entry, and store the rows in
 * PlayingController's BlocksInGame before asking for the grid to be rebuilt. ReadGrid reads the
 * rebuilt grid, while ReadBlocks and ReadPreview go by the positions of the blocks themselves, so
 * the two views can be compared. The code works on the controllers' shared instances, which must
 * exist before a call.
 */
#include "app/runner/board_picture.h"

#include <cassert>
#include <cmath>
#include <map>

#include "game/block_container.h"
#include "game/block_controller.h"
#include "game/block_obj.h"
#include "game/playing_controller.h"
#include "game/template_manager.h"

namespace {

// Widths other than 1 to 4 fall through to the five-wide pictures.
const std::vector<SpriteId>& ImagesOf(const BlockController& controller, int width) {
  switch (width) {
    case 1: return controller.block_1_type;
    case 2: return controller.block_2_type;
    case 3: return controller.block_3_type;
    case 4: return controller.block_4_type;
    default: return controller.block_5_type;
  }
}

// Zero stands for the full height of the board.
int RowsToRead(int rows) { return rows == 0 ? PlayingController::gridHeight : rows; }

// Made the way the row generator makes a block, then put where the picture has it.
Ref<BlockObj> MakeBlock(const BoardPicture::Block& drawn, float y) {
  BlockController& controller = *BlockController::instance;
  // The templates are stored by width from index 0, so a three-wide block copies entry 2; at()
  // throws for a width without a template.
  SceneObject object = SceneObject::Instantiate(TemplateManager::instance->blocks.at(drawn.width - 1));
  object.SetPosition({static_cast<float>(drawn.x), BlockController::startYPlaceBlock, 0});
  Ref<BlockObj> block = object.GetComponent<BlockObj>();
  block->Initialize(false);
  object.SetParent(controller.blockContainer, false);
  const std::vector<SpriteId>& images = ImagesOf(controller, drawn.width);
  // The last picture of each list is set apart for special blocks, so ordinary ones choose among
  // the others. With five pictures `ordinary` is 4: a plain block at x = 6 gets picture 6 % 4 = 2,
  // and a special one up to three wide gets picture 4.
  const int ordinary = static_cast<int>(images.size()) - 1;
  // Wide special blocks keep an ordinary picture, as generated ones do.
  const int image = drawn.special && drawn.width <= 3 ? ordinary : drawn.x % ordinary;
  block->SetBlockImage(images[image]);
  block->SetColorID(image);
  if (drawn.special) block->SetBlockSpecial();
  if (drawn.chained) {
    block->hasBlockChain = true;
    block->chain.SetActive(true);
  }
  // The block was initialised at the generator's start height; only now does it move to its row.
  object.SetPosition({static_cast<float>(drawn.x), y, 0});
  // The cast cuts toward zero, so a preview block at y = -1.5 gets currentY -1.
  block->currentY = static_cast<int>(y);
  return block;
}

}  // namespace

void BoardPicture::SetUp(const std::vector<std::string>& picture, const std::string& preview) {
  PlayingController& controller = *PlayingController::instance;
  assert(controller.BlocksInGame.empty() && "a picture goes onto an empty board");
  assert(static_cast<int>(picture.size()) <= PlayingController::gridHeight);

  // The game's first row stays buried below the preview for the whole game.
  controller.BlocksInGame.push_back({{MakeBlock(Block{}, BlockController::startYPlaceBlock)}});

  // Sorted from the highest row down, because BlocksInGame lists the board from top to bottom. A
  // row without blocks gets no entry.
  std::map<int, BlockContainer, std::greater<>> rows;
  std::string problem;
  auto blocks = BoardText::Parse(picture, problem);
  assert(blocks && "a malformed board picture");
  for (const Block& block : *blocks) {
    assert(block.x + block.width <= PlayingController::gridWidth && "a block off the board");
    rows[block.row].blocks.push_back(MakeBlock(block, static_cast<float>(block.row)));
  }
  for (auto& [row, container] : rows) controller.BlocksInGame.push_back(container);
  if (!preview.empty()) {
    BlockContainer waiting;
    auto previewBlocks = BoardText::Parse({preview}, problem);
    assert(previewBlocks && "a malformed preview row");
    for (const Block& block : *previewBlocks) waiting.blocks.push_back(MakeBlock(block, -1.5f));
    controller.BlocksInGame.push_back(waiting);
  }
  // X_InBoard is the index of the block's entry in BlocksInGame, not its height. With blocks on
  // rows 0 and 2, the buried row is 0, row 2 is 1, row 0 is 2 and the preview is 3.
  for (std::size_t index = 0; index < controller.BlocksInGame.size(); ++index) {
    for (const Ref<BlockObj>& block : controller.BlocksInGame[index].blocks) block->X_InBoard = static_cast<int>(index);
  }
  controller.UpdateAllGridInGame(0);
}

std::vector<std::string> BoardPicture::ReadGrid(int rows) {
  const PlayingController& controller = *PlayingController::instance;
  std::vector<std::string> lines;
  // Row 0 is the bottom of the board, so counting down puts the top row first in the text.
  for (int row = RowsToRead(rows) - 1; row >= 0; --row) {
    // Before the first game the grid has no rows yet: the board reads empty.
    if (row >= static_cast<int>(controller.gridInGame.size())) {
      lines.push_back(std::string(static_cast<std::size_t>(PlayingController::gridWidth), '.'));
      continue;
    }
    std::string line;
    for (const GridCell& cell : controller.gridInGame[row].gridList) {
      Ref<BlockObj> block = cell.Block();
      if (!block) {
        line += '.';
        continue;
      }
      const auto& boxes = block->boxObjs;
      // The glyph depends on which part of the block covers this cell, so the cell's box is looked
      // up among the block's boxes. A box the block does not list is drawn as '?', which shows a
      // grid out of step with its blocks.
      int index = -1;
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i] == cell.Box()) index = static_cast<int>(i);
      }
      line += index < 0 ? '?' : BoardText::Glyph(block->blockType, index, block->hasBlockChain, block->BlockSpecial);
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> BoardPicture::ReadBlocks(int rows) {
  std::map<int, std::vector<Block>> byRow;
  for (const Ref<BlockObj>& block : BlockController::instance->GetBlockInBoard()) {
    const Vec3 p = block->gameObject().position();
    // Each row is drawn by itself, so the row stored in the Block stays 0. The buried row and the
    // preview round to negative keys, which the loop below does not visit.
    byRow[static_cast<int>(std::nearbyint(p.y))].push_back(
        Block{static_cast<int>(std::nearbyint(p.x)), 0, block->blockType, block->hasBlockChain, block->BlockSpecial});
  }
  std::vector<std::string> lines;
  for (int row = RowsToRead(rows) - 1; row >= 0; --row) {
    // operator[] makes an empty list for a row without blocks, which is then drawn as an empty
    // row.
    lines.push_back(BoardText::DrawRow(byRow[row], PlayingController::gridWidth));
  }
  return lines;
}

bool BoardPicture::Replace(const std::vector<std::string>& picture, std::string& problem) {
  PlayingController& controller = *PlayingController::instance;
  const int width = PlayingController::gridWidth;
  // The checks and the parsing come before the first change, so a refused picture leaves the board
  // as it was.
  if (static_cast<int>(controller.gridInGame.size()) != PlayingController::gridHeight) {
    problem = "there is no board yet: start a game first";
    return false;
  }
  if (static_cast<int>(picture.size()) > PlayingController::gridHeight) {
    problem = "the board has " + std::to_string(PlayingController::gridHeight) + " rows, the layout " +
              std::to_string(picture.size());
    return false;
  }
  for (const std::string& line : picture) {
    if (static_cast<int>(line.size()) != width) {
      problem = "a layout row must be " + std::to_string(width) + " cells wide: '" + line + "'";
      return false;
    }
  }
  auto blocks = BoardText::Parse(picture, problem);
  if (!blocks) return false;

  // Below the board stay the buried first row (y = -2.5) and the preview (y = -1.5), in that order.
  std::vector<BlockContainer> buried;
  std::vector<BlockContainer> waiting;
  for (BlockContainer& container : controller.BlocksInGame) {
    BlockContainer below;
    for (const Ref<BlockObj>& block : container.blocks) {
      if (!block) continue;
      // Standing blocks are at y = 0 or higher and the waiting ones at -1.5 or lower, so -0.5
      // parts them with room for rounding.
      if (block->gameObject().position().y < -0.5f) {
        below.blocks.push_back(block);
      } else {
        // The registry must let go of the block before its object is destroyed, or ReadBlocks
        // would still find it there.
        BlockController::instance->RemoveBlockInBoard(block);
        block->gameObject().Destroy();
      }
    }
    // An entry whose blocks all stood on the board has nothing left to keep.
    if (below.blocks.empty()) continue;
    const bool isPreview = below.blocks.front()->gameObject().position().y > -2.0f;
    (isPreview ? waiting : buried).push_back(below);
  }
  std::map<int, BlockContainer, std::greater<>> rows;
  for (const Block& block : *blocks) rows[block.row].blocks.push_back(MakeBlock(block, static_cast<float>(block.row)));
  // The list is put together again in the order SetUp uses: buried row, board from the top down,
  // preview.
  controller.BlocksInGame = buried;
  for (auto& [row, container] : rows) controller.BlocksInGame.push_back(container);
  for (BlockContainer& container : waiting) controller.BlocksInGame.push_back(container);
  // The number of rows may have changed, so the kept blocks need new indices too, above all the
  // preview at the end.
  for (std::size_t index = 0; index < controller.BlocksInGame.size(); ++index) {
    for (const Ref<BlockObj>& block : controller.BlocksInGame[index].blocks) {
      if (block) block->X_InBoard = static_cast<int>(index);
    }
  }
  controller.UpdateAllGridInGame(0);
  return true;
}

std::string BoardPicture::ReadPreview() {
  std::vector<Block> waiting;
  for (const BlockContainer& container : PlayingController::instance->BlocksInGame) {
    for (const Ref<BlockObj>& block : container.blocks) {
      if (!block || block->IsDestroy) continue;
      const Vec3 p = block->gameObject().position();
      // The tolerance allows for float error only; a row already moving up from -1.5 is no longer
      // read as the preview.
      if (std::fabs(p.y + 1.5f) < 0.01f) {
        waiting.push_back(Block{static_cast<int>(std::nearbyint(p.x)), 0, block->blockType, block->hasBlockChain,
                                block->BlockSpecial});
      }
    }
  }
  return BoardText::DrawRow(waiting, PlayingController::gridWidth);
}
