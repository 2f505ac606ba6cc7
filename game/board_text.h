#pragma once

#include <optional>
#include <string>
#include <vector>

// A board drawn as text, rows from the top down (the last line is row 0), one character per cell:
//   .        empty
//   o        1-cell block; wider blocks as < = ... > (for example <=> is 3 cells)
//   #  [~]   chained
//   *  (-)   special
//   @  {~}   chained and special
// Pictures may be lower than the board; the rows above them are empty.
class BoardText {
 public:
  struct Block {
    int x = 0;
    int row = 0;
    int width = 1;
    bool chained = false;
    bool special = false;
    friend bool operator==(const Block&, const Block&) = default;
  };

  // The blocks of a picture, bottom row first, left to right; none, with `problem` said, when it is malformed.
  static std::optional<std::vector<Block>> Parse(const std::vector<std::string>& picture, std::string& problem);
  // One picture line for blocks lying in one row of `width` cells; two blocks drawn on one cell show as '!'.
  static std::string DrawRow(const std::vector<Block>& blocks, int width);
  // The character of cell `index` of a block `width` cells wide.
  static char Glyph(int width, int index, bool chained, bool special);
};
