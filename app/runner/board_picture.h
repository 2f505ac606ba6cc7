#pragma once

#include <string>
#include <vector>

#include "game/board_text.h"

// The board picture (see BoardText) put on and read from the live board.
class BoardPicture {
 public:
  using Block = BoardText::Block;

  // Puts the picture on the current board through the game's own operations: template copies made and
  // initialised as the row generator makes them, the registry, one line-list entry per row (the oldest row
  // on top, after the game's first, buried row) and the grid rebuild. `preview`, if not empty, is the row
  // waiting below the board. The caller then steps a frame so the rebuild runs.
  static void SetUp(const std::vector<std::string>& picture, const std::string& preview = "");

  // Replaces the blocks standing on the board (rows 0 and up) by the picture's, top row first, padded with
  // empty rows above, through the same operations as SetUp; the buried first row and the preview stay.
  // A picture that does not fit the board changes nothing and says why in `problem`.
  static bool Replace(const std::vector<std::string>& picture, std::string& problem);

  // The bottom `rows` rows of the occupancy grid, top down (every row when `rows` is 0).
  static std::vector<std::string> ReadGrid(int rows = 0);
  // The same rows drawn from where the live blocks of the registry stand (y to the nearest integer).
  static std::vector<std::string> ReadBlocks(int rows = 0);
  // The row waiting below the board at y = -1.5.
  static std::string ReadPreview();
};
