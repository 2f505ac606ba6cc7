/*
 * Writes a game in progress as compact JSON text and rebuilds it from such text, stopping at the
 * first problem found. Parse settles the version, then the board size, because the block ranges
 * depend on it, then the counters, boosters and random state, and last the blocks, which
 * CheckPlacement tests together. The readers share the caller's problem string: once it is filled,
 * further reads return placeholders, so Parse tests it before relying on what it read. ToJson and
 * Parse must keep the same keys and value forms.
 */
#include "game/saved_game.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "game/board_rules.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int kMaxWidth = 5;
constexpr int kSecondChancesPerGame = 2;
constexpr std::size_t kBoosterCount = 3;

// One field read with its type checked; on a wrong or missing field the problem names it.
class Reader {
 public:
  Reader(const Json& object, std::string where, std::string& problem)
      : object_(object), where_(std::move(where)), problem_(problem) {}

  // Returns null without looking once a problem is set, which lets callers read several fields in
  // a row and test the problem once. It also returns null when the value being read is not an
  // object.
  const Json* Field(const char* key) {
    if (!problem_.empty()) return nullptr;
    if (!object_.is_object() || !object_.contains(key)) {
      problem_ = where_ + "\"" + key + "\" is missing";
      return nullptr;
    }
    return &object_[key];
  }

  // Both bounds are inclusive. A failure returns lo, a placeholder that still lies in range, so
  // later arithmetic on it stays sensible until the caller tests the problem.
  std::int64_t Int(const char* key, std::int64_t lo, std::int64_t hi) {
    const Json* value = Field(key);
    if (!value) return lo;
    if (!value->is_number_integer()) return Fail(key, "is not an integer"), lo;
    // An unsigned value above INT64_MAX would turn negative when converted: 18446744073709551615
    // would read as -1, a valid row. Capping it keeps it large, and the range test then refuses
    // it.
    const std::int64_t number =
        value->is_number_unsigned() && value->get<std::uint64_t>() > INT64_MAX ? INT64_MAX : value->get<std::int64_t>();
    if (number < lo || number > hi) {
      return Fail(key, std::to_string(number) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi)), lo;
    }
    return number;
  }

  bool Bool(const char* key) {
    const Json* value = Field(key);
    if (!value) return false;
    if (!value->is_boolean()) return Fail(key, "is not true or false"), false;
    return value->get<bool>();
  }

  std::string String(const char* key) {
    const Json* value = Field(key);
    if (!value) return {};
    if (!value->is_string()) return Fail(key, "is not a string"), std::string();
    return value->get<std::string>();
  }

  const Json* Array(const char* key) {
    const Json* value = Field(key);
    if (value && !value->is_array()) return Fail(key, "is not a list"), nullptr;
    return value;
  }

  // The first message wins, so the text points at the original cause.
  void Fail(const char* key, const std::string& what) {
    if (problem_.empty()) problem_ = where_ + "\"" + key + "\" " + what;
  }

 private:
  const Json& object_;
  std::string where_;
  std::string& problem_;
};

// Loses nothing as long as the caller's range fits an int, which the bounds passed to Int must
// ensure.
int AsInt(std::int64_t value) { return static_cast<int>(value); }

std::string CellName(int row, int column) { return "row " + std::to_string(row) + " column " + std::to_string(column); }

// No two blocks share a cell; on the board the rules must also find the turn over: nothing left to fall,
// the top row empty and no refill wanted, as the board is whenever the game hands it to the player.
bool CheckPlacement(const SavedGame& game, std::string& problem) {
  BoardRules board(game.width, game.height);
  // Rows below the board hold a row each as it was made, cells kept by x.
  std::vector<std::vector<bool>> below(2, std::vector<bool>(static_cast<std::size_t>(game.width), false));
  for (const std::vector<SavedGame::Block>& line : game.lines) {
    for (const SavedGame::Block& block : line) {
      if (block.row >= 0) {
        if (!board.CanPlace(block.x, block.row, block.width)) {
          problem = "blocks overlap in " + CellName(block.row, block.x);
          return false;
        }
        board.AddBlock(BoardBlock{block.x, block.row, block.width, block.chained, block.special, false});
        continue;
      }
      // Row -1 maps to index 0 and row -2 to index 1. ReadBlock has already limited the row and
      // kept x plus width within the board, so neither index can run past its vector.
      std::vector<bool>& cells = below[static_cast<std::size_t>(-block.row - 1)];
      for (int i = 0; i < block.width; ++i) {
        const std::size_t cell = static_cast<std::size_t>(block.x) + static_cast<std::size_t>(i);
        if (cells[cell]) {
          problem = "blocks overlap in " + CellName(block.row, block.x + i);
          return false;
        }
        cells[cell] = true;
      }
    }
  }
  // Only blocks in row 0 and up were added to the board, so the three tests below do not cover the
  // rows under it.
  const BoardRules::TurnEnd end = board.EndOfTurn();
  // The comma assigns the message first and then returns the value to its right; the same form is
  // used throughout the file.
  if (end.gameOver) return problem = "a block stands in the top row", false;
  if (end.refill > 0) return problem = "the board asks for a refill", false;
  if (!board.PlanFall().empty()) return problem = "a block floats above a free cell", false;
  return true;
}

std::optional<SavedGame::Block> ReadBlock(const Json& value, const SavedGame& game, const std::string& where,
                                          std::string& problem) {
  Reader read(value, where, problem);
  if (!value.is_object()) return problem = where + "is not an object", std::nullopt;
  SavedGame::Block block;
  // Width is read before x because it limits x: on a board 8 wide, a block of width 3 may start at
  // 0..5. If the width is refused, the placeholder 1 still gives a valid range.
  block.width = AsInt(read.Int("width", 1, kMaxWidth));
  block.x = AsInt(read.Int("x", 0, game.width - block.width));
  block.row = AsInt(read.Int("row", SavedGame::kFirstRow, game.height - 1));
  block.color = AsInt(read.Int("color", 0, 255));
  block.chained = read.Bool("chained");
  block.special = read.Bool("special");
  block.line = AsInt(read.Int("line", 0, INT32_MAX));
  // One test covers the reads above, since a failed one leaves its placeholder in the block.
  if (!problem.empty()) return std::nullopt;
  return block;
}

}  // namespace

// Written at the quiet end of every turn: the text is put together directly, in the general writer's
// compact form, key for key, instead of building a document tree first.
std::string SavedGame::ToJson() const {
  std::string text;
  // An estimate of 96 characters a block and four blocks a line, so ten lines reserve 4160. A
  // longer text just makes the string grow.
  text.reserve(320 + 96 * lines.size() * 4);
  // Integers only, written as std::to_string writes them, without a string per number.
  auto number = [&text](auto value) {
    // The longest 64-bit integer takes 20 characters, sign included, so the conversion cannot run
    // out of room and its error code is not looked at.
    std::array<char, 24> digits;
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    text.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
  };
  // Flags need the JSON words, because Reader::Bool refuses 0 and 1.
  auto flag = [&text](bool value) { text += value ? "true" : "false"; };
  text += "{\"version\":";
  number(kVersion);
  // The name follows smallBoard while the sizes come from their own fields. Parse takes only small
  // with 8x10 and large with 10x12, so the three must agree for the text to be read back.
  text += smallBoard ? ",\"board\":\"small\"" : ",\"board\":\"large\"";
  text += ",\"width\":";
  number(width);
  text += ",\"height\":";
  number(height);
  text += ",\"score\":";
  number(score);
  text += ",\"best\":";
  number(best);
  text += ",\"combo\":";
  number(combo);
  text += ",\"comboMoves\":";
  number(comboMoves);
  text += ",\"boosters\":[";
  for (std::size_t i = 0; i < boosters.size(); ++i) {
    if (i > 0) text += ',';
    number(boosters[i]);
  }
  text += "],\"secondChances\":";
  number(secondChances);
  text += lessonDone ? ",\"lesson\":\"done\"" : ",\"lesson\":\"pending\"";
  text += ",\"random\":{\"seed\":";
  number(random.seed);
  text += ",\"draws\":";
  number(random.draws);
  text += "},\"lines\":[";
  for (std::size_t l = 0; l < lines.size(); ++l) {
    if (l > 0) text += ',';
    text += '[';
    for (std::size_t i = 0; i < lines[l].size(); ++i) {
      const Block& b = lines[l][i];
      if (i > 0) text += ',';
      text += "{\"x\":";
      number(b.x);
      text += ",\"row\":";
      number(b.row);
      text += ",\"width\":";
      number(b.width);
      text += ",\"color\":";
      number(b.color);
      text += ",\"chained\":";
      flag(b.chained);
      text += ",\"special\":";
      flag(b.special);
      text += ",\"line\":";
      number(b.line);
      text += '}';
    }
    text += ']';
  }
  text += "]}";
  return text;
}

std::optional<SavedGame> SavedGame::Parse(const std::string& text, std::string& problem) {
  problem.clear();
  // The false argument turns exceptions off, so malformed text comes back as a discarded value.
  const Json document = Json::parse(text, nullptr, false);
  if (document.is_discarded()) return problem = "not a JSON document", std::nullopt;
  if (!document.is_object()) return problem = "not a JSON object", std::nullopt;
  Reader read(document, "", problem);
  // Tested before the other fields, so a document of another format is reported by its version and
  // not by some key it lacks.
  const std::int64_t version = read.Int("version", INT32_MIN, INT32_MAX);
  if (!problem.empty()) return std::nullopt;
  if (version != kVersion) {
    return problem = "format version " + std::to_string(version) + ", this build reads " + std::to_string(kVersion),
           std::nullopt;
  }

  SavedGame game;
  const std::string board = read.String("board");
  game.width = AsInt(read.Int("width", 1, 100));
  game.height = AsInt(read.Int("height", 1, 100));
  // Stops here so that the board test below compares values really read, not placeholders.
  if (!problem.empty()) return std::nullopt;
  game.smallBoard = board == "small";
  const bool known = (board == "small" && game.width == 8 && game.height == 10) ||
                     (board == "large" && game.width == 10 && game.height == 12);
  if (!known) {
    return problem = "board \"" + board + "\" of " + std::to_string(game.width) + "x" + std::to_string(game.height) +
                     " is not a board of the game",
           std::nullopt;
  }

  game.score = AsInt(read.Int("score", 0, INT32_MAX));
  // The score just read is the lower bound: with a score of 500, a best of 400 is refused.
  game.best = AsInt(read.Int("best", game.score, INT32_MAX));
  game.combo = AsInt(read.Int("combo", 0, INT32_MAX));
  game.comboMoves = AsInt(read.Int("comboMoves", 0, INT32_MAX));
  game.secondChances = AsInt(read.Int("secondChances", 0, kSecondChancesPerGame));
  const std::string lesson = read.String("lesson");
  // ToJson can write "pending", but only a finished lesson can be resumed. The empty test keeps an
  // earlier message from being overwritten.
  if (problem.empty() && lesson != "done") problem = "the lesson is not over (\"" + lesson + "\")";

  const Json* boosters = read.Array("boosters");
  // A non-null list means no problem was set before, so this assignment hides no earlier message.
  if (boosters && boosters->size() != kBoosterCount) problem = "\"boosters\" does not hold 3 charges";
  if (!problem.empty()) return std::nullopt;
  for (std::size_t i = 0; i < kBoosterCount; ++i) {
    const Json& charge = (*boosters)[i];
    // An unsigned value above INT64_MAX turns negative in the conversion and is caught by the test
    // against 0.
    if (!charge.is_number_integer() || charge.get<std::int64_t>() < 0 || charge.get<std::int64_t>() > INT32_MAX) {
      return problem = "booster charge " + std::to_string(i) + " is not a count", std::nullopt;
    }
    game.boosters[i] = charge.get<int>();
  }

  const Json* random = read.Field("random");
  if (!random) return std::nullopt;
  Reader readRandom(*random, "random: ", problem);
  game.random.seed = static_cast<std::uint32_t>(readRandom.Int("seed", 0, UINT32_MAX));
  game.random.draws = static_cast<std::uint64_t>(readRandom.Int("draws", 0, static_cast<std::int64_t>(kMaxDraws)));

  // The random reader fills the same problem string, so a bad seed or draw count makes this null
  // too, and the one test below guards the loop.
  const Json* lines = read.Array("lines");
  if (!problem.empty()) return std::nullopt;
  for (std::size_t l = 0; l < lines->size(); ++l) {
    const Json& line = (*lines)[l];
    const std::string where = "line " + std::to_string(l);
    if (!line.is_array()) return problem = where + " is not a list", std::nullopt;
    // An empty list still adds its entry, which keeps the positions of the lines after it.
    std::vector<Block>& blocks = game.lines.emplace_back();
    for (std::size_t b = 0; b < line.size(); ++b) {
      const std::optional<Block> block =
          ReadBlock(line[b], game, where + " block " + std::to_string(b) + ": ", problem);
      if (!block) return std::nullopt;
      blocks.push_back(*block);
    }
  }
  // Runs last because overlaps and floating blocks show only once the blocks of every line are
  // known.
  if (!CheckPlacement(game, problem)) return std::nullopt;
  return game;
}
