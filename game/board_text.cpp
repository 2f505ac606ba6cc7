/*
 * Turns a board picture into a list of blocks and draws blocks back as a line of text. Both
 * directions use one glyph table, so a change there alters what is read and what is drawn alike.
 */
#include "game/board_text.h"

namespace {

// A plain block 4 wide is drawn '<==>', one 1 wide is 'o'. Both chained kinds share the middle
// '~', so the ends tell them apart.
struct Glyphs {
  char single;
  char left;
  char middle;
  char right;
};

// Indexed [chained][special].
constexpr Glyphs kGlyphs[2][2] = {{{'o', '<', '=', '>'}, {'*', '(', '-', ')'}},
                                  {{'#', '[', '~', ']'}, {'@', '{', '~', '}'}}};

}  // namespace

char BoardText::Glyph(int width, int index, bool chained, bool special) {
  const Glyphs& glyphs = kGlyphs[chained][special];
  if (width == 1) return glyphs.single;
  if (index == 0) return glyphs.left;
  return index == width - 1 ? glyphs.right : glyphs.middle;
}

std::optional<std::vector<BoardText::Block>> BoardText::Parse(const std::vector<std::string>& picture,
                                                              std::string& problem) {
  std::vector<Block> blocks;
  // The picture has its top row first, so it is read from the last line, which is row 0.
  for (int line = static_cast<int>(picture.size()) - 1; line >= 0; --line) {
    const std::string& text = picture[line];
    const int row = static_cast<int>(picture.size()) - 1 - line;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '.') continue;
      bool found = false;
      for (int chained = 0; chained < 2 && !found; ++chained) {
        for (int special = 0; special < 2 && !found; ++special) {
          const Glyphs& glyphs = kGlyphs[chained][special];
          Block block{static_cast<int>(i), row, 1, chained == 1, special == 1};
          if (c == glyphs.single) {
            found = true;
          } else if (c == glyphs.left) {
            std::size_t end = i + 1;
            while (end < text.size() && text[end] == glyphs.middle) ++end;
            if (end >= text.size() || text[end] != glyphs.right) {
              problem = "a block drawn without its right end in '" + text + "'";
              return std::nullopt;
            }
            // For '<==>' starting at 2, end stops at 5 and the width is 4; '<>' has no middle and
            // gives 2.
            block.width = static_cast<int>(end - i) + 1;
            if (block.width > 5) {
              problem = "a block wider than 5 cells in '" + text + "'";
              return std::nullopt;
            }
            // Leaves i on the right end, and the loop's own step then moves past the block.
            i = end;
            found = true;
          }
          if (found) blocks.push_back(block);
        }
      }
      // A middle or right end with no left end before it also lands here.
      if (!found) {
        problem = std::string("unknown character '") + c + "' in '" + text + "'";
        return std::nullopt;
      }
    }
  }
  return blocks;
}

std::string BoardText::DrawRow(const std::vector<Block>& blocks, int width) {
  std::string line(static_cast<std::size_t>(width), '.');
  for (const Block& block : blocks) {
    for (int i = 0; i < block.width; ++i) {
      const int column = block.x + i;
      if (column < 0 || column >= width) continue;
      char& cell = line[static_cast<std::size_t>(column)];
      // A cell drawn twice shows '!', so overlapping blocks are visible: widths 2 and 1 at columns
      // 0 and 1 give '<!'.
      cell = cell == '.' ? Glyph(block.width, i, block.chained, block.special) : '!';
    }
  }
  return line;
}
