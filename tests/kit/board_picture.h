#pragma once

#include <string>
#include <vector>

// A board drawn as text, rows from the top down (the last line is row 0), one character per cell:
//   .        empty
//   o        1-cell block; wider blocks as < = ... > (for example <=> is 3 cells)
//   #  [~]   chained
//   *  (-)   special
//   @  {~}   chained and special
// Pictures may be lower than the board; the rows above them are empty.
class BoardPicture {
 public:
  struct Block {
    int x = 0;
    int row = 0;
    int width = 1;
    bool chained = false;
    bool special = false;
    friend bool operator==(const Block&, const Block&) = default;
  };

  // The blocks of a picture, bottom row first, left to right. Asserts on a malformed picture.
  static std::vector<Block> Parse(const std::vector<std::string>& picture);
  // One picture line for blocks lying in one row of `width` cells.
  static std::string DrawRow(const std::vector<Block>& blocks, int width);

  // Puts the picture on the current board through the game's own operations: template copies made and
  // initialised as the row generator makes them, the registry, one line-list entry per row (the oldest row
  // on top, after the game's first, buried row) and the grid rebuild. `preview`, if not empty, is the row
  // waiting below the board. The caller then steps a frame so the rebuild runs.
  static void SetUp(const std::vector<std::string>& picture, const std::string& preview = "");

  // The bottom `rows` rows of the occupancy grid, top down (every row when `rows` is 0).
  static std::vector<std::string> ReadGrid(int rows = 0);
  // The same rows drawn from where the live blocks of the registry stand (y to the nearest integer).
  static std::vector<std::string> ReadBlocks(int rows = 0);
};
