/*
 * Keeps the board in two linked records: a list of blocks with their places and flags, and a
 * row-major grid whose cells hold indices into that list. A block that goes is flagged, not
 * erased, so indices stay valid for the board's life. Most queries read the cells, while a move
 * clears the block's cells, changes its place and lays them again. FullRows, BlastOf and Takings
 * only name what goes; the board changes when Take or Remove is called for an entry.
 */
#include "game/board_rules.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>

namespace {

bool Holds(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

// Skips kNone and repeats, so a block three cells wide, met once per cell in a scan, is listed
// once, where it was first met.
void AppendOnce(std::vector<int>& list, int value) {
  if (value != BoardRules::kNone && !Holds(list, value)) list.push_back(value);
}

}  // namespace

BoardRules::BoardRules(int width, int height)
    : width_(width), height_(height), cells_(static_cast<std::size_t>(width * height), kNone) {}

BoardRules BoardRules::FromPicture(int width, int height, const std::vector<std::string>& picture) {
  std::string problem;
  const auto parsed = BoardText::Parse(picture, problem);
  assert(parsed && "a well-formed board picture");
  BoardRules rules(width, height);
  for (const BoardText::Block& drawn : *parsed) {
    rules.AddBlock(BoardBlock{drawn.x, drawn.row, drawn.width, drawn.chained, drawn.special, false});
  }
  return rules;
}

// blocks_ and gone_ grow together, so the index returned fits both.
int BoardRules::AddBlockAlone(const BoardBlock& block) {
  blocks_.push_back(block);
  gone_.push_back(false);
  return static_cast<int>(blocks_.size()) - 1;
}

void BoardRules::ReserveBlocks(std::size_t count) {
  blocks_.reserve(count);
  gone_.reserve(count);
}

int BoardRules::AddBlock(const BoardBlock& block) {
  const int index = AddBlockAlone(block);
  LayCells(index);
  return index;
}

void BoardRules::SetOwner(int row, int column, int block) {
  assert(OnBoard(row, column));
  cells_[CellIndex(row, column)] = block;
}

int BoardRules::Owner(int row, int column) const {
  return OnBoard(row, column) ? cells_[CellIndex(row, column)] : kNone;
}

// A cell off the board counts as not free; this is what stops falls at row 0 and placements at the
// side edges.
bool BoardRules::IsFree(int row, int column) const {
  return OnBoard(row, column) && cells_[CellIndex(row, column)] == kNone;
}

// Overwrites whatever owner the cells had. Cells off the board are skipped, so a block may stand
// below row 0 or above the top row and hold none.
void BoardRules::LayCells(int index) {
  const BoardBlock& b = block(index);
  for (int c = 0; c < b.width; ++c) {
    if (OnBoard(b.row, b.x + c)) cells_[CellIndex(b.row, b.x + c)] = index;
  }
}

// Works from the block's recorded place, so it must run before x or row changes; afterwards it
// would empty the wrong cells.
void BoardRules::ClearCells(int index) {
  const BoardBlock& b = block(index);
  for (int c = 0; c < b.width; ++c) {
    if (OnBoard(b.row, b.x + c)) cells_[CellIndex(b.row, b.x + c)] = kNone;
  }
}

// The block's own x is in the range, so min equals max when it is stuck. On a board 8 wide, a
// block 2 wide at x 3 with only column 0 taken gets 1 to 6, as 6 + 2 reaches the edge.
BoardRules::Range BoardRules::SlideRange(int index) const {
  const BoardBlock& b = block(index);
  Range range{b.x, b.x};
  while (range.min > 0 && IsFree(b.row, range.min - 1)) --range.min;
  while (range.max + b.width < width_ && IsFree(b.row, range.max + b.width)) ++range.max;
  return range;
}

bool BoardRules::CanSlide(int index) const {
  const BoardBlock& b = block(index);
  return !IsGone(index) && !b.chained && !b.leaving && !b.locked && b.row >= 0 && b.row < height_;
}

std::vector<BoardRules::Slide> BoardRules::Slides() const {
  std::vector<Slide> slides;
  for (int i = 0; i < static_cast<int>(blocks_.size()); ++i) {
    if (!CanSlide(i)) continue;
    const Range range = SlideRange(i);
    for (int x = range.min; x <= range.max; ++x) {
      if (x != block(i).x) slides.push_back(Slide{i, x});
    }
  }
  return slides;
}

bool BoardRules::AnyBlockCanMove() const {
  for (int i = 0; i < static_cast<int>(blocks_.size()); ++i) {
    if (!CanSlide(i)) continue;
    const Range range = SlideRange(i);
    if (range.min != range.max) return true;
  }
  return false;
}

// The cells of the block being placed count as taken too, if it still holds them there.
bool BoardRules::CanPlace(int x, int row, int width) const {
  for (int column = x; column < x + width; ++column) {
    if (!IsFree(row, column)) return false;
  }
  return true;
}

// Does not test the target cells, so x should come from SlideRange.
void BoardRules::MoveTo(int index, int x) {
  ClearCells(index);
  blocks_[static_cast<std::size_t>(index)].x = x;
  LayCells(index);
}

void BoardRules::Place(int index, int x, int row) {
  // Searches the whole grid by owner, because the recorded x and row may differ from the cells the
  // block holds, and ClearCells would then miss them.
  std::replace(cells_.begin(), cells_.end(), index, kNone);
  BoardBlock& b = blocks_[static_cast<std::size_t>(index)];
  b.x = x;
  b.row = row;
  LayCells(index);
}

std::vector<BoardRules::Fall> BoardRules::PlanFall() {
  std::vector<Fall> falls;
  // Going upwards, a block is looked at after those beneath it have landed, so a stack comes down
  // together in one pass.
  for (int row = 0; row < height_; ++row) {
    std::vector<int> inRow;
    // The row's blocks are gathered before any of them moves, as moving one changes the cells
    // being scanned.
    for (int column = 0; column < width_; ++column) AppendOnce(inRow, Owner(row, column));
    for (int index : inRow) {
      BoardBlock& b = blocks_[static_cast<std::size_t>(index)];
      if (b.row <= 0) continue;
      // Tests one row at a time, so a block cannot pass through another. From row 3 with rows 2
      // and 1 free and row 0 taken, drop ends at 2 and the fall is 3 to 1.
      int drop = 0;
      while (drop < b.row && CanPlace(b.x, b.row - drop - 1, b.width)) ++drop;
      if (drop == 0) continue;
      falls.push_back(Fall{index, b.row, b.row - drop});
      // The fall of a leaving block is listed, but its row and cells stay, so blocks above still
      // rest on it.
      if (b.leaving) continue;
      ClearCells(index);
      b.row -= drop;
      LayCells(index);
    }
  }
  return falls;
}

// Expects a row on the board: IsFree is false outside it, so a row out of range would count as
// full.
bool BoardRules::RowFull(int row) const {
  for (int column = 0; column < width_; ++column) {
    if (IsFree(row, column)) return false;
  }
  return true;
}

bool BoardRules::RowEmpty(int row) const {
  for (int column = 0; column < width_; ++column) {
    if (!IsFree(row, column)) return false;
  }
  return true;
}

BoardRules::Removal BoardRules::FullRows() const {
  Removal removal;
  for (int row = 0; row < height_; ++row) {
    if (!RowFull(row)) continue;
    for (int column = 0; column < width_; ++column) {
      const int owner = Owner(row, column);
      if (Holds(removal.entries, owner)) continue;
      if (block(owner).special) {
        Blast blast{owner, BlastOf(owner)};
        // Added without a check for repeats, so a block already listed from the row below is named
        // again. If it is chained, the first Take unlocks it and the second removes it. The copy
        // must come before the move below, which gives the list away.
        removal.entries.insert(removal.entries.end(), blast.taken.begin(), blast.taken.end());
        removal.blasts.push_back(std::move(blast));
      } else {
        removal.entries.push_back(owner);
      }
    }
    removal.fullRows.push_back(row);
  }
  return removal;
}

// A special neighbour is taken as a plain entry; its own blast is not followed.
std::vector<int> BoardRules::BlastOf(int index) const {
  const BoardBlock& b = block(index);
  std::vector<int> taken;
  if (!b.chained) {
    for (int c = 0; c < b.width; ++c) {
      if (b.row + 1 <= height_ - 1) AppendOnce(taken, Owner(b.row + 1, b.x + c));
      if (b.row > 0) AppendOnce(taken, Owner(b.row - 1, b.x + c));
    }
  }
  taken.push_back(index);
  return taken;
}

// Repeats are kept: a block lying between two chosen special ones is named by both blasts.
std::vector<int> BoardRules::Takings(const std::vector<int>& chosen) const {
  std::vector<int> taken;
  for (int index : chosen) {
    if (block(index).special) {
      const std::vector<int> blast = BlastOf(index);
      taken.insert(taken.end(), blast.begin(), blast.end());
    } else {
      taken.push_back(index);
    }
  }
  return taken;
}

// Goes by the recorded rows, not the cells, so it also finds blocks that hold no cells.
std::vector<int> BoardRules::BlocksInRow(int row) const {
  std::vector<int> inRow;
  for (int i = 0; i < static_cast<int>(blocks_.size()); ++i) {
    if (!IsGone(i) && block(i).row == row) inRow.push_back(i);
  }
  return inRow;
}

BoardRules::Taken BoardRules::Take(int index, int multiplier) {
  BoardBlock& b = blocks_[static_cast<std::size_t>(index)];
  // Held to the largest int, as the score is.
  const std::int64_t points =
      std::min<std::int64_t>(std::int64_t{b.width} * multiplier, std::numeric_limits<int>::max());
  // Read before the chain is dropped, so it tells how the block was. Width 3 with multiplier 2
  // gives 6 points, chained or not.
  const Taken taken{b.chained, static_cast<int>(points)};
  if (b.chained) {
    b.chained = false;
  } else {
    ClearCells(index);
    gone_[static_cast<std::size_t>(index)] = true;
  }
  return taken;
}

void BoardRules::Remove(int index) {
  ClearCells(index);
  gone_[static_cast<std::size_t>(index)] = true;
}

void BoardRules::Rise(const std::vector<BoardBlock>& row) {
  // All cells are emptied first, so blocks can be laid in any order without wiping one another. A
  // block lifted past the top row stays in the list but holds no cells.
  std::fill(cells_.begin(), cells_.end(), kNone);
  for (int i = 0; i < static_cast<int>(blocks_.size()); ++i) {
    if (IsGone(i)) continue;
    ++blocks_[static_cast<std::size_t>(i)].row;
    LayCells(i);
  }
  for (BoardBlock risen : row) {
    // Whatever row the incoming block carried is replaced.
    risen.row = 0;
    AddBlock(risen);
  }
}

bool BoardRules::HasBlockAtDepth(int depth) const {
  assert(depth >= 1 && depth <= height_);
  return !RowEmpty(height_ - depth);
}

int BoardRules::RefillNeed() const {
  for (int row = 2; row < height_; ++row) {
    if (!RowEmpty(row)) return 0;
  }
  if (RowEmpty(0)) return 2;
  return RowEmpty(1) ? 1 : 0;
}

BoardRules::TurnEnd BoardRules::EndOfTurn() const {
  TurnEnd end;
  end.gameOver = HasBlockAtDepth(1);
  end.refill = end.gameOver ? 0 : RefillNeed();
  end.warning = HasBlockAtDepth(2);
  return end;
}

// Counts from the blocks, so one lifted above the top row still adds to the height; an empty board
// gives 0.
int BoardRules::StackHeight() const {
  int stack = 0;
  for (int i = 0; i < static_cast<int>(blocks_.size()); ++i) {
    if (!IsGone(i)) stack = std::max(stack, block(i).row + 1);
  }
  return stack;
}

int BoardRules::RowsNearTop() const {
  int rows = 0;
  for (int row = height_ - 3; row < height_; ++row) rows += RowEmpty(row) ? 0 : 1;
  return rows;
}

// Drawn from the blocks' recorded places, so it can differ from the cells when those were set
// through SetOwner.
std::vector<std::string> BoardRules::Picture() const {
  std::vector<std::vector<BoardText::Block>> rows(static_cast<std::size_t>(height_));
  for (int i = 0; i < static_cast<int>(blocks_.size()); ++i) {
    const BoardBlock& b = block(i);
    if (IsGone(i) || b.row < 0 || b.row >= height_) continue;
    rows[static_cast<std::size_t>(b.row)].push_back(BoardText::Block{b.x, b.row, b.width, b.chained, b.special});
  }
  std::vector<std::string> picture;
  for (int row = height_ - 1; row >= 0; --row) {
    picture.push_back(BoardText::DrawRow(rows[static_cast<std::size_t>(row)], width_));
  }
  return picture;
}
