/*
 * Turns text pictures into blocks of the running game and back. Parse and DrawRow handle plain
 * Block values and need no game; the other methods work on the controllers' instances, which must
 * exist. SetUp and Replace make scene objects and fill BlocksInGame in a fixed order: buried row,
 * board rows from the top down, preview. ReadGrid draws what the grid's cells say and ReadBlocks
 * where the objects stand, so comparing the two shows whether they agree.
 */
#include "app/board_picture.h"

#include <cassert>
#include <cmath>
#include <map>

#include "game/block_container.h"
#include "game/block_controller.h"
#include "game/block_obj.h"
#include "game/playing_controller.h"
#include "game/template_manager.h"

namespace {

// An ordinary block 4 wide without a chain is drawn '<==>'; width 1 uses the single character.
struct Glyphs {
  char single;
  char left;
  char middle;
  char right;
};

// Indexed [chained][special].
constexpr Glyphs kGlyphs[2][2] = {{{'o', '<', '=', '>'}, {'*', '(', '-', ')'}},
                                  {{'#', '[', '~', ']'}, {'@', '{', '~', '}'}}};

// Width 1 is tested first, since index 0 would otherwise make it a left end.
char GlyphOf(int width, int index, bool chained, bool special) {
  const Glyphs& glyphs = kGlyphs[chained][special];
  if (width == 1) return glyphs.single;
  if (index == 0) return glyphs.left;
  return index == width - 1 ? glyphs.right : glyphs.middle;
}

const std::vector<SpriteId>& ImagesOf(const BlockController& controller, int width) {
  switch (width) {
    case 1:
      return controller.block_1_type;
    case 2:
      return controller.block_2_type;
    case 3:
      return controller.block_3_type;
    case 4:
      return controller.block_4_type;
    default:
      return controller.block_5_type;
  }
}

// A count of 0 asks for the whole board height.
int RowsToRead(int rows) { return rows == 0 ? PlayingController::gridHeight : rows; }

// Made the way the row generator makes a block, then put where the picture has it.
Ref<BlockObj> MakeBlock(const BoardPicture::Block& drawn, float y) {
  BlockController& controller = *BlockController::instance;
  SceneObject object = SceneObject::Instantiate(TemplateManager::instance->blocks.at(drawn.width - 1));
  object.SetPosition({static_cast<float>(drawn.x), BlockController::startYPlaceBlock, 0});
  Ref<BlockObj> block = object.GetComponent<BlockObj>();
  block->Initialize(false);
  object.SetParent(controller.blockContainer, false);
  const std::vector<SpriteId>& images = ImagesOf(controller, drawn.width);
  // The last image is the one for narrow special blocks, so this is both its index and the number
  // of ordinary images. With 4 images, an ordinary block at column 5 gets 5 % 3 = 2 and a special
  // one 2 wide gets 3. Each list needs at least two images, or the remainder would divide by zero.
  const int ordinary = static_cast<int>(images.size()) - 1;
  // Wide special blocks keep an ordinary picture, as generated ones do.
  const int image = drawn.special && drawn.width <= 3 ? ordinary : drawn.x % ordinary;
  block->SetBlockImage(images[image]);
  block->SetColorID(image);
  if (drawn.special) block->SetBlockSpecial();
  if (drawn.chained) {
    // The read methods draw from this flag; the chain object is switched on with it to match.
    block->hasBlockChain = true;
    block->chain.SetActive(true);
  }
  object.SetPosition({static_cast<float>(drawn.x), y, 0});
  // The cast cuts towards zero, so the preview's -1.5 becomes -1.
  block->currentY = static_cast<int>(y);
  return block;
}

}  // namespace

std::optional<std::vector<BoardPicture::Block>> BoardPicture::Parse(const std::vector<std::string>& picture,
                                                                  std::string& problem) {
  std::vector<Block> blocks;
  // The last line is row 0, so the walk starts there and blocks come out bottom row first, left to
  // right. Line lengths are not checked here.
  for (int line = static_cast<int>(picture.size()) - 1; line >= 0; --line) {
    const std::string& text = picture[line];
    const int row = static_cast<int>(picture.size()) - 1 - line;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '.') continue;
      bool found = false;
      // Tries the four glyph sets by their single and left characters. A middle or right character
      // without its left end matches none and is reported as unknown.
      for (int chained = 0; chained < 2 && !found; ++chained) {
        for (int special = 0; special < 2 && !found; ++special) {
          const Glyphs& glyphs = kGlyphs[chained][special];
          Block block{static_cast<int>(i), row, 1, chained == 1, special == 1};
          if (c == glyphs.single) {
            found = true;
          } else if (c == glyphs.left) {
            // The left end has already settled which set applies, which matters for '~', shared by
            // both chained sets. For '<==>' starting at 2, end stops at 5, the width is 5 - 2 + 1
            // = 4 and the outer loop goes on from 6.
            std::size_t end = i + 1;
            while (end < text.size() && text[end] == glyphs.middle) ++end;
            if (end >= text.size() || text[end] != glyphs.right) {
              problem = "a block drawn without its right end in '" + text + "'";
              return std::nullopt;
            }
            block.width = static_cast<int>(end - i) + 1;
            if (block.width > 5) {
              problem = "a block wider than 5 cells in '" + text + "'";
              return std::nullopt;
            }
            i = end;
            found = true;
          }
          if (found) blocks.push_back(block);
        }
      }
      if (!found) {
        problem = std::string("unknown character '") + c + "' in '" + text + "'";
        return std::nullopt;
      }
    }
  }
  return blocks;
}

std::string BoardPicture::DrawRow(const std::vector<Block>& blocks, int width) {
  // Uses a block's x and width but not its row; cells off either side are left out.
  std::string line(static_cast<std::size_t>(width), '.');
  for (const Block& block : blocks) {
    for (int i = 0; i < block.width; ++i) {
      const int column = block.x + i;
      if (column < 0 || column >= width) continue;
      char& cell = line[static_cast<std::size_t>(column)];
      // Two blocks drawn on one cell show as '!'.
      cell = cell == '.' ? GlyphOf(block.width, i, block.chained, block.special) : '!';
    }
  }
  return line;
}

void BoardPicture::SetUp(const std::vector<std::string>& picture, const std::string& preview) {
  // Bad input meets only asserts here, so callers owe a well-formed picture that fits the board;
  // Replace reports such errors instead.
  PlayingController& controller = *PlayingController::instance;
  assert(controller.BlocksInGame.empty() && "a picture goes onto an empty board");
  assert(static_cast<int>(picture.size()) <= PlayingController::gridHeight);

  // The game's first row stays buried below the preview for the whole game.
  controller.BlocksInGame.push_back({{MakeBlock(Block{}, BlockController::startYPlaceBlock)}});

  // Sorted from the highest row down, the order the board rows take in BlocksInGame. A row without
  // blocks gets no container.
  std::map<int, BlockContainer, std::greater<>> rows;
  std::string problem;
  auto blocks = Parse(picture, problem);
  assert(blocks && "a malformed board picture");
  for (const Block& block : *blocks) {
    assert(block.x + block.width <= PlayingController::gridWidth && "a block off the board");
    rows[block.row].blocks.push_back(MakeBlock(block, static_cast<float>(block.row)));
  }
  for (auto& [row, container] : rows) controller.BlocksInGame.push_back(container);
  if (!preview.empty()) {
    BlockContainer waiting;
    auto previewBlocks = Parse({preview}, problem);
    assert(previewBlocks && "a malformed preview row");
    // The height -1.5 is how Replace and ReadPreview recognise the preview.
    for (const Block& block : *previewBlocks) waiting.blocks.push_back(MakeBlock(block, -1.5f));
    controller.BlocksInGame.push_back(waiting);
  }
  // X_InBoard is the container's place in BlocksInGame, so it is given once the list is complete,
  // and the grid update follows.
  for (std::size_t index = 0; index < controller.BlocksInGame.size(); ++index) {
    for (const Ref<BlockObj>& block : controller.BlocksInGame[index].blocks) block->X_InBoard = static_cast<int>(index);
  }
  controller.UpdateAllGridInGame(0);
}

std::vector<std::string> BoardPicture::ReadGrid(int rows) {
  const PlayingController& controller = *PlayingController::instance;
  std::vector<std::string> lines;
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
      // The cell's box is looked up in its block's list to tell which part to draw; a box not
      // found there shows as '?'.
      int index = -1;
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i] == cell.Box()) index = static_cast<int>(i);
      }
      line += index < 0 ? '?' : GlyphOf(block->blockType, index, block->hasBlockChain, block->BlockSpecial);
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> BoardPicture::ReadBlocks(int rows) {
  std::map<int, std::vector<Block>> byRow;
  for (const Ref<BlockObj>& block : BlockController::instance->GetBlockInBoard()) {
    const Vec3 p = block->gameObject().position();
    // Positions are rounded to the nearest cell, so a block at height 3.4 shows in row 3. Rows
    // below 0 are collected but not drawn.
    byRow[static_cast<int>(std::nearbyint(p.y))].push_back(
        Block{static_cast<int>(std::nearbyint(p.x)), 0, block->blockType, block->hasBlockChain, block->BlockSpecial});
  }
  std::vector<std::string> lines;
  for (int row = RowsToRead(rows) - 1; row >= 0; --row) {
    lines.push_back(DrawRow(byRow[row], PlayingController::gridWidth));
  }
  return lines;
}

bool BoardPicture::Replace(const std::vector<std::string>& picture, std::string& problem) {
  PlayingController& controller = *PlayingController::instance;
  const int width = PlayingController::gridWidth;
  // The checks and the parse come before the first change, so a refusal leaves the board as it
  // was.
  if (static_cast<int>(controller.gridInGame.size()) != PlayingController::gridHeight) {
    problem = "there is no board yet: start a game first";
    return false;
  }
  if (static_cast<int>(picture.size()) > PlayingController::gridHeight) {
    problem = "the board has " + std::to_string(PlayingController::gridHeight) + " rows, the layout " +
              std::to_string(picture.size());
    return false;
  }
  // Parse does not check widths. With this test no block can reach past the right edge, since it
  // must end within its line.
  for (const std::string& line : picture) {
    if (static_cast<int>(line.size()) != width) {
      problem = "a layout row must be " + std::to_string(width) + " cells wide: '" + line + "'";
      return false;
    }
  }
  auto blocks = Parse(picture, problem);
  if (!blocks) return false;

  // Below the board stay the buried first row (y = -2.5) and the preview (y = -1.5), in that order.
  std::vector<BlockContainer> buried;
  std::vector<BlockContainer> waiting;
  for (BlockContainer& container : controller.BlocksInGame) {
    BlockContainer below;
    for (const Ref<BlockObj>& block : container.blocks) {
      if (!block) continue;
      // Board blocks stand at 0 or higher, so -0.5 parts them from the buried row and the preview,
      // whose objects are kept.
      if (block->gameObject().position().y < -0.5f) {
        below.blocks.push_back(block);
      } else {
        BlockController::instance->RemoveBlockInBoard(block);
        block->gameObject().Destroy();
      }
    }
    if (below.blocks.empty()) continue;
    // The limit of -2.0 lies between the two heights, and the first block speaks for its whole
    // container.
    const bool isPreview = below.blocks.front()->gameObject().position().y > -2.0f;
    (isPreview ? waiting : buried).push_back(below);
  }
  std::map<int, BlockContainer, std::greater<>> rows;
  for (const Block& block : *blocks) rows[block.row].blocks.push_back(MakeBlock(block, static_cast<float>(block.row)));
  controller.BlocksInGame = buried;
  for (auto& [row, container] : rows) controller.BlocksInGame.push_back(container);
  for (BlockContainer& container : waiting) controller.BlocksInGame.push_back(container);
  // The number of board rows may have changed, so the kept preview blocks need new indices as well
  // as the new ones.
  for (std::size_t index = 0; index < controller.BlocksInGame.size(); ++index) {
    for (const Ref<BlockObj>& block : controller.BlocksInGame[index].blocks) {
      if (block) block->X_InBoard = static_cast<int>(index);
    }
  }
  controller.UpdateAllGridInGame(0);
  return true;
}

std::string BoardPicture::ReadPreview() {
  // The row is found by height, not by its place in the list. If no block is within 0.01 of -1.5,
  // as when the row is between two places, the result is all dots.
  std::vector<Block> waiting;
  for (const BlockContainer& container : PlayingController::instance->BlocksInGame) {
    for (const Ref<BlockObj>& block : container.blocks) {
      if (!block || block->IsDestroy) continue;
      const Vec3 p = block->gameObject().position();
      if (std::fabs(p.y + 1.5f) < 0.01f) {
        waiting.push_back(
            Block{static_cast<int>(std::nearbyint(p.x)), 0, block->blockType, block->hasBlockChain, block->BlockSpecial});
      }
    }
  }
  return DrawRow(waiting, PlayingController::gridWidth);
}
