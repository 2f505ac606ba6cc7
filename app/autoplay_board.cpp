/*
 * Plays turns on a list of blocks, with a grid of cells derived from it for lookups. Each Play
 * method makes its move on this object, then hands over to Finish, which settles the board, raises
 * the next row and repeats while a refill is due. Cleared blocks stay in the list and are only
 * marked in gone_, so block indices stay valid. combo_ and prevCombo_ carry over from turn to turn
 * and together decide whether the combo survives.
 */
#include "app/autoplay_board.h"

#include <algorithm>
#include <cassert>

namespace {

bool Holds(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

AutoplayBoard::AutoplayBoard(int width, int height, const std::vector<std::string>& picture, int combo)
    : width_(width), height_(height), combo_(combo), prevCombo_(combo) {
  std::string problem;
  auto parsed = BoardPicture::Parse(picture, problem);
  assert(parsed && "the game's own board picture parses");
  blocks_ = std::move(*parsed);
  gone_.assign(blocks_.size(), false);
  Rebuild();
}

int AutoplayBoard::Owner(int row, int column) const { return cells_[static_cast<std::size_t>(row * width_ + column)]; }

// Must run after blocks move or go, as the rules read the grid; Fall alone updates the cells
// itself. A block pushed above the top row stays in the list but takes no cell.
void AutoplayBoard::Rebuild() {
  cells_.assign(static_cast<std::size_t>(width_ * height_), -1);
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    const BoardPicture::Block& block = blocks_[i];
    if (gone_[i] || block.row < 0 || block.row >= height_) continue;
    for (int c = 0; c < block.width; ++c) cells_[static_cast<std::size_t>(block.row * width_ + block.x + c)] = static_cast<int>(i);
  }
}

std::vector<AutoplayBoard::Slide> AutoplayBoard::Slides() const {
  std::vector<Slide> slides;
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    const BoardPicture::Block& block = blocks_[i];
    if (gone_[i] || block.chained) continue;
    // The scans look only at cells outside the block, whose own cells count as taken. On a row 8
    // wide, a 2-wide block at 3 with column 7 taken gets no further than 5, filling 5 and 6.
    int low = block.x;
    while (low > 0 && Owner(block.row, low - 1) < 0) --low;
    int high = block.x;
    while (high + block.width < width_ && Owner(block.row, high + block.width) < 0) ++high;
    for (int x = low; x <= high; ++x) {
      if (x != block.x) slides.push_back(Slide{static_cast<int>(i), x});
    }
  }
  return slides;
}

int AutoplayBoard::StackHeight() const {
  int height = 0;
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    if (!gone_[i]) height = std::max(height, blocks_[i].row + 1);
  }
  return height;
}

int AutoplayBoard::RowsNearTop() const {
  int rows = 0;
  // Assumes a board of at least three rows.
  for (int row = height_ - 3; row < height_; ++row) {
    for (int column = 0; column < width_; ++column) {
      if (Owner(row, column) >= 0) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

bool AutoplayBoard::TopRowOccupied() const {
  for (int column = 0; column < width_; ++column) {
    if (Owner(height_ - 1, column) >= 0) return true;
  }
  return false;
}

// Bottom row first, each row's blocks left to right, the grid updated as each block lands, so one pass
// settles every column.
bool AutoplayBoard::Fall() {
  bool fell = false;
  for (int row = 1; row < height_; ++row) {
    std::vector<int> inRow;
    for (int column = 0; column < width_; ++column) {
      const int owner = Owner(row, column);
      if (owner >= 0 && !Holds(inRow, owner)) inRow.push_back(owner);
    }
    for (int index : inRow) {
      BoardPicture::Block& block = blocks_[static_cast<std::size_t>(index)];
      int drop = 0;
      // Every cell under the block's width must be free, so one support holds up a wide block. The
      // bound keeps the row looked at from going below 0.
      while (drop < block.row) {
        bool free = true;
        for (int c = 0; c < block.width && free; ++c) free = Owner(block.row - drop - 1, block.x + c) < 0;
        if (!free) break;
        ++drop;
      }
      if (drop == 0) continue;
      fell = true;
      for (int c = 0; c < block.width; ++c) {
        cells_[static_cast<std::size_t>(block.row * width_ + block.x + c)] = -1;
        cells_[static_cast<std::size_t>((block.row - drop) * width_ + block.x + c)] = index;
      }
      // Changed last, since the cell indices above are worked out from the old row.
      block.row -= drop;
    }
  }
  return fell;
}

AutoplayBoard::Entries AutoplayBoard::Around(int index) const {
  const BoardPicture::Block& block = blocks_[static_cast<std::size_t>(index)];
  Entries around;
  // A chained block reaches no neighbours, so its list names only itself. Otherwise the blocks
  // touching it above and below are named, not those at its sides.
  if (!block.chained) {
    for (int c = 0; c < block.width; ++c) {
      const int column = block.x + c;
      if (block.row + 1 <= height_ - 1) {
        const int above = Owner(block.row + 1, column);
        if (above >= 0 && !Holds(around, above)) around.push_back(above);
      }
      if (block.row > 0) {
        const int below = Owner(block.row - 1, column);
        if (below >= 0 && !Holds(around, below)) around.push_back(below);
      }
    }
  }
  around.push_back(index);
  return around;
}

// Every full row against the grid before anything goes; a block already listed is skipped, but the blast
// list of a special block is appended whole, so a block can be named (and scored) twice.
AutoplayBoard::Entries AutoplayBoard::FullRowEntries(Counts& counts) {
  Entries entries;
  for (int row = 0; row < height_; ++row) {
    bool full = true;
    for (int column = 0; column < width_ && full; ++column) full = Owner(row, column) >= 0;
    if (!full) continue;
    for (int column = 0; column < width_; ++column) {
      const int owner = Owner(row, column);
      // This also skips a special block that an earlier blast in this pass has named, so that
      // block sets off no blast of its own.
      if (Holds(entries, owner)) continue;
      const BoardPicture::Block& block = blocks_[static_cast<std::size_t>(owner)];
      if (block.special) {
        if (!block.chained) ++counts.specialBlasts;
        const Entries around = Around(owner);
        entries.insert(entries.end(), around.begin(), around.end());
      } else {
        entries.push_back(owner);
      }
    }
    // Raised per row before Clear scores, so two rows from combo 0 both score at combo 2: on a
    // board 8 wide, two rows of ordinary blocks give 16 * 2 = 32 points.
    ++combo_;
    ++counts.rowsCleared;
    counts.maxCombo = std::max(counts.maxCombo, combo_);
  }
  return entries;
}

void AutoplayBoard::Clear(const Entries& entries, Counts& counts) {
  if (entries.empty()) return;
  const int multiplier = combo_ > 1 ? combo_ : 1;
  for (int index : entries) {
    BoardPicture::Block& block = blocks_[static_cast<std::size_t>(index)];
    // A chained block named twice in one list loses its chain at the first entry and goes at the
    // second, scoring its width both times.
    if (block.chained) {
      block.chained = false;
      ++counts.chainsUnlocked;
    } else {
      gone_[static_cast<std::size_t>(index)] = true;
    }
    counts.points += block.width * multiplier;
  }
  prevCombo_ = combo_;
  Rebuild();
}

// Full rows are looked for only after something has fallen, so a row that is full while nothing
// moves stays. The list is complete before Clear starts, so scoring sees the raised combo.
void AutoplayBoard::Cascade(Counts& counts) {
  while (Fall()) Clear(FullRowEntries(counts), counts);
}

void AutoplayBoard::Rise(const std::string& preview) {
  // Existing blocks go up before the new row is appended, or it would rise too. Parse puts a
  // single line at row 0.
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    if (!gone_[i]) ++blocks_[i].row;
  }
  std::string problem;
  auto row = BoardPicture::Parse({preview}, problem);
  assert(row && "the game's own preview picture parses");
  for (const BoardPicture::Block& block : *row) {
    blocks_.push_back(block);
    gone_.push_back(false);
  }
  Rebuild();
}

namespace {

// How many refill rises a nearly empty board asks for: 2 when row 0 is empty, 1 when row 1 is.
int RefillNeed(const std::vector<int>& cells, int width, int height) {
  auto rowEmpty = [&](int row) {
    for (int column = 0; column < width; ++column) {
      if (cells[static_cast<std::size_t>(row * width + column)] >= 0) return false;
    }
    return true;
  };
  for (int row = 2; row < height; ++row) {
    if (!rowEmpty(row)) return 0;
  }
  if (rowEmpty(0)) return 2;
  return rowEmpty(1) ? 1 : 0;
}

}  // namespace

AutoplayBoard::Turn AutoplayBoard::Finish(Turn turn, const std::vector<std::string>& previews) {
  Cascade(turn.counts);
  if (previews.empty()) return turn;
  Rise(previews[0]);
  turn.previewsUsed = 1;
  Cascade(turn.counts);
  for (;;) {
    // PlaySlide sets the two apart and a clear makes them equal again, so a slide that clears
    // nothing ends the combo here.
    if (combo_ != prevCombo_) combo_ = 0;
    if (TopRowOccupied()) {
      turn.gameOver = true;
      return turn;
    }
    // Asked again after each rise, because blocks may fall into the new row's gaps or clear. An
    // empty board therefore asks for at least two rows.
    if (RefillNeed(cells_, width_, height_) == 0) return turn;
    if (turn.previewsUsed >= static_cast<int>(previews.size())) {
      turn.previewMissing = true;
      return turn;
    }
    Rise(previews[static_cast<std::size_t>(turn.previewsUsed++)]);
    Cascade(turn.counts);
  }
}

AutoplayBoard::Turn AutoplayBoard::PlaySlide(const Slide& slide, const std::vector<std::string>& previews) {
  // Taps leave this step out, so a hammer or sword that completes no full row does not end the
  // combo.
  ++prevCombo_;
  blocks_[static_cast<std::size_t>(slide.block)].x = slide.toX;
  Rebuild();
  return Finish(Turn{}, previews);
}

AutoplayBoard::Turn AutoplayBoard::PlayHammer(int block, const std::vector<std::string>& previews) {
  Turn turn;
  // Goes straight to Clear: a chained block only loses its chain, and a special one is taken
  // without a blast.
  Clear({block}, turn.counts);
  return Finish(turn, previews);
}

AutoplayBoard::Turn AutoplayBoard::PlaySword(int row, const std::vector<std::string>& previews) {
  // Scores with the current combo but does not raise it. An empty row gives an empty list, so
  // Clear does nothing and the turn still runs on through Finish.
  Turn turn;
  Entries entries;
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    if (gone_[i] || blocks_[i].row != row) continue;
    if (blocks_[i].special) {
      const Entries around = Around(static_cast<int>(i));
      entries.insert(entries.end(), around.begin(), around.end());
    } else {
      entries.push_back(static_cast<int>(i));
    }
  }
  Clear(entries, turn.counts);
  return Finish(turn, previews);
}

// The sweep takes registry rows from the top down; a special block of the lowest swept row also takes
// what lies below it, chained or not.
void AutoplayBoard::SecondChanceSweep(int limit) {
  // Collects first and marks afterwards, because Around reads the grid as it stood. A block listed
  // twice does no harm, as nothing is scored or unlocked here.
  std::vector<int> taken;
  for (int row = height_ - 1; row >= limit; --row) {
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
      if (gone_[i] || blocks_[i].row != row) continue;
      if (blocks_[i].special) {
        const Entries around = Around(static_cast<int>(i));
        taken.insert(taken.end(), around.begin(), around.end());
      } else {
        taken.push_back(static_cast<int>(i));
      }
    }
  }
  for (int index : taken) gone_[static_cast<std::size_t>(index)] = true;
  Rebuild();
}

std::vector<std::string> AutoplayBoard::Picture() const {
  std::vector<std::vector<BoardPicture::Block>> rows(static_cast<std::size_t>(height_));
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    if (!gone_[i] && blocks_[i].row >= 0 && blocks_[i].row < height_) rows[static_cast<std::size_t>(blocks_[i].row)].push_back(blocks_[i]);
  }
  std::vector<std::string> picture;
  for (int row = height_ - 1; row >= 0; --row) picture.push_back(BoardPicture::DrawRow(rows[static_cast<std::size_t>(row)], width_));
  return picture;
}
