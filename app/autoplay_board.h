#pragma once

#include <string>
#include <vector>

#include "app/board_picture.h"

// The bot's copy of the board rules: slides, falls, full rows with chains and special blocks, the combo
// counter and the score, the rise of the preview row, the refill of a nearly empty board, the sweep of a
// second chance and the hammer and sword. It starts from what the game shows and predicts what it will
// show after a turn, so the game can be checked against it.
class AutoplayBoard {
 public:
  struct Slide {
    int block = 0;  // index into blocks()
    int toX = 0;
  };
  struct Counts {
    int points = 0;
    int rowsCleared = 0;
    int chainsUnlocked = 0;
    int specialBlasts = 0;
    int maxCombo = 0;
  };
  struct Turn {
    Counts counts;
    bool gameOver = false;
    int previewsUsed = 0;
    // A refill wanted a row that was not among the previews given.
    bool previewMissing = false;
  };

  AutoplayBoard(int width, int height, const std::vector<std::string>& picture, int combo);

  int width() const { return width_; }
  int height() const { return height_; }
  int combo() const { return combo_; }
  const std::vector<BoardPicture::Block>& blocks() const { return blocks_; }

  // Every slide that lands a movable block on another column: free cells only, no jumping.
  std::vector<Slide> Slides() const;
  // The number of rows from the bottom up to the highest occupied one.
  int StackHeight() const;
  // Occupied rows among the top three.
  int RowsNearTop() const;
  bool TopRowOccupied() const;

  // A whole turn after a slide: falls and clears, the rise of previews[0], falls and clears, then the
  // end of the turn with its refills, each taking the next preview. Without previews the turn stops
  // before the rise (a look further ahead than the game shows).
  Turn PlaySlide(const Slide& slide, const std::vector<std::string>& previews);
  // The same after a hammer tap on a block or a sword tap on a row.
  Turn PlayHammer(int block, const std::vector<std::string>& previews);
  Turn PlaySword(int row, const std::vector<std::string>& previews);
  // Rows from `limit` up emptied by the second chance's sweep; nothing falls.
  void SecondChanceSweep(int limit);

  // Top row first, as the game's board picture draws it.
  std::vector<std::string> Picture() const;

 private:
  using Entries = std::vector<int>;

  int Owner(int row, int column) const;
  void Rebuild();
  bool Fall();
  void Clear(const Entries& entries, Counts& counts);
  Entries FullRowEntries(Counts& counts);
  Entries Around(int block) const;
  void Rise(const std::string& preview);
  Turn Finish(Turn turn, const std::vector<std::string>& previews);
  void Cascade(Counts& counts);

  int width_;
  int height_;
  int combo_;
  int prevCombo_;
  std::vector<BoardPicture::Block> blocks_;
  std::vector<bool> gone_;
  std::vector<int> cells_;  // row * width + column: block index, or -1
};
