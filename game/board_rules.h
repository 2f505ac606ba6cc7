#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/board_text.h"

// One block as the rules see it: where its leftmost cell is, how wide it is, and what kind.
struct BoardBlock {
  int x = 0;
  int row = 0;
  int width = 1;
  bool chained = false;
  bool special = false;
  // Its destruction has begun: it keeps its cells until its picture is gone, but no longer falls.
  bool leaving = false;
  // The lesson lets the player pick only the block its hand shows.
  bool locked = false;
};

// The board's rules, free of the scene: cells and the blocks owning them, a block's slide range, which blocks
// fall and where, which blocks a clear, a booster or a sweep takes (chains unlock, special blocks take their
// neighbours), points and combo, the rise of a row, the refill need and the end of the game. The game asks
// them about a snapshot of what it shows; the bot plays whole turns on them.
class BoardRules {
 public:
  static constexpr int kNone = -1;

  struct Range {
    int min = 0;
    int max = 0;
  };
  struct Slide {
    int block = 0;
    int toX = 0;
  };
  struct Fall {
    int block = 0;
    int fromRow = 0;
    int toRow = 0;
  };
  // A special block and what it takes with it (itself last).
  struct Blast {
    int special = 0;
    std::vector<int> taken;
  };
  // What goes, in order; a block may be named twice (each time it is taken and scores).
  struct Removal {
    std::vector<int> entries;
    std::vector<int> fullRows;
    std::vector<Blast> blasts;
  };
  // What taking one entry did: a chained block only loses its chain.
  struct Taken {
    bool unlocked = false;
    int points = 0;
  };
  struct TurnEnd {
    bool gameOver = false;
    // Rows the nearly empty board asks for, one rise at a time.
    int refill = 0;
    // A block stands in the row below the top one.
    bool warning = false;
  };

  BoardRules(int width, int height);
  // The picture's blocks (bottom row first, left to right) laid into their cells; a malformed picture asserts.
  static BoardRules FromPicture(int width, int height, const std::vector<std::string>& picture);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<BoardBlock>& blocks() const { return blocks_; }
  const BoardBlock& block(int index) const { return blocks_[static_cast<std::size_t>(index)]; }
  bool IsGone(int index) const { return gone_[static_cast<std::size_t>(index)]; }

  // Building. AddBlock lays the block into its cells on the board; AddBlockAlone leaves the cells to SetOwner,
  // for a snapshot that copies cells as the game holds them.
  int AddBlock(const BoardBlock& block);
  int AddBlockAlone(const BoardBlock& block);
  // Room for `count` blocks, so adding them one by one does not grow the lists again and again.
  void ReserveBlocks(std::size_t count);
  void SetOwner(int row, int column, int block);
  // kNone for an empty cell or one off the board.
  int Owner(int row, int column) const;
  bool IsFree(int row, int column) const;

  // Slides. A block slides through free cells of its row only; a chained, leaving or locked block does not
  // move.
  Range SlideRange(int block) const;
  bool CanSlide(int block) const;
  std::vector<Slide> Slides() const;
  // Some block the player may pick can slide by at least one cell; without one the board is at a dead end.
  bool AnyBlockCanMove() const;
  // Every cell of a block `width` wide with its leftmost at (x, row) is on the board and free.
  bool CanPlace(int x, int row, int width) const;
  // Moves a block to another column of its row (a slide the player made).
  void MoveTo(int block, int x);
  // Lays a block at (x, row), out of whichever cells it held: where a drop in the making would put it,
  // whatever the block's own place says while a finger carries it.
  void Place(int block, int x, int row);

  // Falls: rows from the bottom up, each row's blocks left to right, every block as far down as free cells
  // let it, each landing before the next block is looked at. The board changes as planned.
  std::vector<Fall> PlanFall();

  // Every full row, looked at before anything goes: a block already taken is skipped, a special block takes
  // its blast whole.
  Removal FullRows() const;
  // A special block takes the blocks above and below each of its cells, unless it is chained; itself last.
  std::vector<int> BlastOf(int block) const;
  // The blocks given, each special one with its blast (the sword's row, a row of the sweep).
  std::vector<int> Takings(const std::vector<int>& blocks) const;
  // The blocks standing in a row, in block order.
  std::vector<int> BlocksInRow(int row) const;
  // Takes one entry: a chained block is unlocked, any other leaves the board. Either scores its width.
  Taken Take(int block, int multiplier);
  // The block leaves the board, chained or not, and scores nothing (a sweep).
  void Remove(int block);

  // The row below the board rises: every block one row up, then `row` comes in as row 0.
  void Rise(const std::vector<BoardBlock>& row);

  // Whether row `height - depth` holds a block (depth 1 is the top row).
  bool HasBlockAtDepth(int depth) const;
  // 2 when only rows 0 and 1 could hold blocks and row 0 is empty, 1 when row 1 is; else 0.
  int RefillNeed() const;
  TurnEnd EndOfTurn() const;
  // Rows from the bottom up to the highest occupied one; occupied rows among the top three.
  int StackHeight() const;
  int RowsNearTop() const;

  // Top row first, drawn from the blocks as the board picture draws them.
  std::vector<std::string> Picture() const;

  // Combo: the second and later rows of a series score that many times; a turn that cleared nothing ends it.
  static int ComboMultiplier(int combo) { return combo > 1 ? combo : 1; }
  // Points add up to the largest int and stay there: the score keeps its stored type, and only a series
  // of tens of thousands of clearing turns (a script's) would reach it.
  static int AddPoints(int total, int points) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{total} + points, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
  }
  static int ComboAfterTurn(int combo, int previous) { return combo != previous ? 0 : combo; }

 private:
  std::size_t CellIndex(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column);
  }
  bool OnBoard(int row, int column) const { return row >= 0 && row < height_ && column >= 0 && column < width_; }
  bool RowEmpty(int row) const;
  bool RowFull(int row) const;
  void LayCells(int block);
  void ClearCells(int block);

  int width_;
  int height_;
  std::vector<BoardBlock> blocks_;
  std::vector<bool> gone_;
  std::vector<int> cells_;
};
