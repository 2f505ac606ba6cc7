/*
 * Checks that a saved game survives being written and read, that its text matches a general JSON
 * writer exactly, and that damaged or impossible documents are refused with a message naming the
 * problem. One valid game is the base for all of this: tests change the structure before writing
 * it, or spoil the JSON made from it before parsing. Because the refusal tests expect messages
 * with exact positions and limits, a change to the base game can break them even when the reader
 * is right.
 */
#include "game/saved_game.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

// A small board at the quiet end of a turn: the row that never rises, two rows on the board (a chained
// block, a special one) and the preview.
SavedGame QuietGame() {
  // Board size, board name and lesson state keep their defaults, and the refusal cases rely on
  // these being a small 8x10 board with the lesson done.
  SavedGame game;
  // The values of a block are x, row, width, color, chained, special and line. In the middle line
  // the blocks of row 0 cover columns 0 to 1 and 3 to 6, and the single cell in row 1 rests on
  // column 1, so nothing overlaps or floats.
  game.lines = {
      {{0, SavedGame::kFirstRow, 3, 1, false, false, 0}, {4, SavedGame::kFirstRow, 2, 0, false, false, 0}},
      {{0, 0, 2, 3, true, false, 1}, {3, 0, 4, 2, false, false, 1}, {1, 1, 1, 4, false, true, 1}},
      {{2, SavedGame::kPreviewRow, 5, 0, false, false, 2}},
  };
  // The score must not exceed the best, or the reader refuses the game.
  game.score = 120;
  game.best = 300;
  game.combo = 2;
  game.comboMoves = 2;
  game.boosters = {3, 0, 1};
  game.secondChances = 1;
  game.random = {77, 1234};
  return game;
}

TEST(SavedGame, ADocumentReadsBackAsTheGameItWasWrittenFrom) {
  for (bool small : {true, false}) {
    SavedGame game = QuietGame();
    game.smallBoard = small;
    game.width = small ? 8 : 10;
    game.height = small ? 10 : 12;
    std::string problem;
    const std::optional<SavedGame> read = SavedGame::Parse(game.ToJson(), problem);
    // Stops here on a refusal, since the next check dereferences the result.
    ASSERT_TRUE(read) << problem;
    EXPECT_EQ(*read, game);
    EXPECT_EQ(problem, "");
  }
  // A round trip would also pass if writer and reader shared a mistake in a key, so two values are
  // read from the raw document as well.
  const Json document = Json::parse(QuietGame().ToJson());
  EXPECT_EQ(document["version"], SavedGame::kVersion);
  EXPECT_EQ(document["random"]["draws"], 1234);
}

// What the general JSON writer makes of the game, key for key: the stored text must stay exactly this, as
// saves written before are read by the same rules.
std::string GeneralWriterText(const SavedGame& game) {
  // Starting from an explicit array makes a game without lines give [] where an untouched JSON
  // value would give null.
  Json lineList = Json::array();
  for (const std::vector<SavedGame::Block>& line : game.lines) {
    Json blocks = Json::array();
    for (const SavedGame::Block& b : line) {
      blocks.push_back({{"x", b.x},
                        {"row", b.row},
                        {"width", b.width},
                        {"color", b.color},
                        {"chained", b.chained},
                        {"special", b.special},
                        {"line", b.line}});
    }
    lineList.push_back(std::move(blocks));
  }
  // The ordered JSON type keeps keys as they are listed here, so changing their order changes the
  // expected text.
  const Json document = {
      {"version", SavedGame::kVersion},
      {"board", game.smallBoard ? "small" : "large"},
      {"width", game.width},
      {"height", game.height},
      {"score", game.score},
      {"best", game.best},
      {"combo", game.combo},
      {"comboMoves", game.comboMoves},
      {"boosters", game.boosters},
      {"secondChances", game.secondChances},
      {"lesson", game.lessonDone ? "done" : "pending"},
      {"random", {{"seed", game.random.seed}, {"draws", game.random.draws}}},
      {"lines", std::move(lineList)},
  };
  return document.dump();
}

TEST(SavedGame, TheTextIsTheGeneralWritersByteForByte) {
  struct Case {
    const char* what;
    std::function<void(SavedGame&)> change;
  };
  // These games are written but not parsed, so they may break the reader's rules, as the one
  // without boosters does.
  const Case cases[] = {
      {"the quiet game", [](SavedGame&) {}},
      {"a large board, the lesson pending",
       [](SavedGame& g) {
         g.smallBoard = false;
         g.width = 10;
         g.height = 12;
         g.lessonDone = false;
       }},
      {"no lines and no boosters",
       [](SavedGame& g) {
         g.lines.clear();
         g.boosters.clear();
       }},
      {"an empty line between others", [](SavedGame& g) { g.lines.insert(g.lines.begin() + 1, {}); }},
      {"extreme numbers",
       [](SavedGame& g) {
         g.score = 2147483647;
         // Written as a subtraction because 2147483648 does not fit a 32-bit int, even with a
         // minus sign in front.
         g.best = -2147483647 - 1;
         // The largest unsigned 32-bit and 64-bit values, which a writer going through signed
         // numbers would turn negative.
         g.random = {4294967295u, 18446744073709551615ull};
         g.lines[1][0].x = -3;
       }},
  };
  for (const Case& c : cases) {
    SavedGame game = QuietGame();
    c.change(game);
    EXPECT_EQ(game.ToJson(), GeneralWriterText(game)) << c.what;
  }
}

// Each case spoils the quiet game's document in one way; every one is refused, naming what is wrong.
TEST(SavedGame, ADocumentTheGameCouldNotHaveWrittenIsRefused) {
  struct Case {
    const char* name;
    std::function<void(Json&)> spoil;
    // A part of the expected message, so the rest of the wording may change freely.
    const char* problem;
  };
  // clang-format off
  const Case cases[] = {
      {"older format", [](Json& d) { d["version"] = 0; }, "format version 0, this build reads 1"},
      {"newer format", [](Json& d) { d["version"] = 2; }, "format version 2"},
      {"no version", [](Json& d) { d.erase("version"); }, "\"version\" is missing"},
      {"other board size", [](Json& d) { d["width"] = 9; }, "board \"small\" of 9x10 is not a board of the game"},
      {"large name on a small board", [](Json& d) { d["board"] = "large"; }, "is not a board of the game"},
      {"negative score", [](Json& d) { d["score"] = -5; }, "\"score\" -5 is outside"},
      {"best below score", [](Json& d) { d["best"] = 100; }, "\"best\" 100 is outside 120.."},
      {"score as text", [](Json& d) { d["score"] = "120"; }, "\"score\" is not an integer"},
      {"score as fraction", [](Json& d) { d["score"] = 1.5; }, "\"score\" is not an integer"},
      {"too many second chances", [](Json& d) { d["secondChances"] = 3; }, "\"secondChances\" 3 is outside 0..2"},
      {"lesson pending", [](Json& d) { d["lesson"] = "pending"; }, "the lesson is not over"},
      {"two boosters", [](Json& d) { d["boosters"] = {1, 2}; }, "does not hold 3 charges"},
      {"negative charge", [](Json& d) { d["boosters"][1] = -1; }, "booster charge 1 is not a count"},
      {"random state as text", [](Json& d) { d["random"] = "seed"; }, "random: \"seed\" is missing"},
      {"draws beyond the bound", [](Json& d) { d["random"]["draws"] = SavedGame::kMaxDraws + 1; }, "\"draws\""},
      {"lines not a list", [](Json& d) { d["lines"] = 3; }, "\"lines\" is not a list"},
      {"width 0", [](Json& d) { d["lines"][1][0]["width"] = 0; }, "line 1 block 0: \"width\" 0 is outside 1..5"},
      {"width 6", [](Json& d) { d["lines"][1][0]["width"] = 6; }, "\"width\" 6 is outside 1..5"},
      {"right of the board", [](Json& d) { d["lines"][1][1]["x"] = 5; }, "line 1 block 1: \"x\" 5 is outside 0..4"},
      {"above the board", [](Json& d) { d["lines"][1][2]["row"] = 10; }, "\"row\" 10 is outside -2..9"},
      {"below the rows below", [](Json& d) { d["lines"][2][0]["row"] = -3; }, "\"row\" -3 is outside"},
      {"chained as number", [](Json& d) { d["lines"][1][0]["chained"] = 1; }, "\"chained\" is not true or false"},
      {"block not an object", [](Json& d) { d["lines"][1][0] = 4; }, "line 1 block 0: is not an object"},
      {"overlap on the board", [](Json& d) { d["lines"][1][1]["x"] = 1; }, "blocks overlap in row 0 column 1"},
      {"overlap in the preview",
       [](Json& d) { d["lines"][2].push_back({{"x", 0}, {"row", -1}, {"width", 3}, {"color", 0},
                                              {"chained", false}, {"special", false}, {"line", 2}}); },
       "blocks overlap in row -1 column 2"},
      {"in the top row", [](Json& d) { d["lines"][1][2]["row"] = 9; }, "a block stands in the top row"},
      {"floating", [](Json& d) { d["lines"][1][2]["row"] = 3; }, "a block floats above a free cell"},
  };
  // clang-format on
  const Json good = Json::parse(QuietGame().ToJson());
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one spoiled value from carrying over into the next.
    Json document = good;
    c.spoil(document);
    std::string problem;
    EXPECT_FALSE(SavedGame::Parse(document.dump(), problem)) << c.name;
    // Checking the message as well shows that the document was refused for the intended reason and
    // not for a side effect of the change.
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
  }
}

TEST(SavedGame, TextThatIsNoDocumentIsRefused) {
  const std::string whole = QuietGame().ToJson();
  struct Case {
    // Owns its text, because two of the cases are temporary strings cut from the whole document.
    std::string text;
    const char* problem;
  };
  // The cases fail at successive stages: text that does not parse, such as a document short of its
  // last brace, then valid JSON of the wrong kind, then an object without its first required key.
  const Case cases[] = {
      {whole.substr(0, whole.size() / 2), "not a JSON document"},
      {whole.substr(0, whole.size() - 1), "not a JSON document"},
      {"", "not a JSON document"},
      {"[1,2]", "not a JSON object"},
      {"{}", "\"version\" is missing"},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_FALSE(SavedGame::Parse(c.text, problem)) << c.text;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << ": " << problem;
  }
}

}  // namespace
