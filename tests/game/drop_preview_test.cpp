#include "game/drop_preview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "boosters/booster_controller.h"
#include "game/block_obj.h"
#include "game/board_rules.h"
#include "game/playing_controller.h"
#include "platform/scene/scene_object.h"
#include "tests/kit/game_fixture.h"

namespace {

using Picture = std::vector<std::string>;

struct HoldCase {
  const char* name;
  Picture picture;
  Vec2 press;
  Vec2 finger;
  bool freeMove;
  // Where the frame shows the block going, where it comes to rest and the rows it completes.
  int x, row;
  int restRow;
  std::vector<int> fullRows;
  friend void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }
};

// What the rules say of the same drop on the same picture, with nothing of the scene: where the block comes
// to rest and which rows are then full.
struct Model {
  int restRow;
  std::vector<int> fullRows;
};
Model Predict(const HoldCase& c) {
  BoardRules rules = BoardRules::FromPicture(PlayingController::gridWidth, PlayingController::gridHeight, c.picture);
  const int block = rules.Owner(static_cast<int>(c.press.y), static_cast<int>(c.press.x));
  Model model{c.row, {}};
  if (rules.block(block).x == c.x && rules.block(block).row == c.row) return model;
  rules.Place(block, c.x, c.row);
  for (const BoardRules::Fall& fall : rules.PlanFall()) {
    if (fall.block == block) model.restRow = fall.toRow;
  }
  model.fullRows = rules.FullRows().fullRows;
  return model;
}

class DropPreviewTest : public ::testing::TestWithParam<HoldCase> {
 protected:
  static DropPreview& Preview() { return *SceneObject::FindByName("DropPreview").GetComponent<DropPreview>(); }
  // The cells a picture of a block covers, from its position (the middle of its cells) and width.
  static int LeftCell(SceneObject picture, int width) {
    return static_cast<int>(std::lround(picture.position().x - static_cast<float>(width - 1) * 0.5f));
  }
  static int Row(SceneObject picture) { return static_cast<int>(std::lround(picture.position().y)); }
};

TEST_P(DropPreviewTest, TheHeldBlockShowsItsPlaceItsRestAndTheRowsItCompletesAsTheRulesPredict) {
  const HoldCase& c = GetParam();
  GameFixture game;
  game.SetUpBoard(c.picture);
  if (c.freeMove) BoosterController::instance->OnEventUseBooster(static_cast<int>(BoosterType::CUSTOM_MOVE_BLOCK));
  const Ref<BlockObj> held =
      game.controller().gridInGame[static_cast<int>(c.press.y)].gridList[static_cast<int>(c.press.x)].Block();
  const int width = held->blockType;
  game.PointerDown(c.press);
  game.Step();
  game.PointerMove(c.finger);
  game.Step();

  const DropPreview& preview = Preview();
  const Model model = Predict(c);
  ASSERT_EQ(model.restRow, c.restRow) << "the case's own reading of the rules";
  ASSERT_EQ(model.fullRows, c.fullRows) << "the case's own reading of the rules";
  ASSERT_TRUE(preview.target.activeSelf());
  EXPECT_EQ(LeftCell(preview.target, width), c.x);
  EXPECT_EQ(Row(preview.target), c.row);
  EXPECT_EQ(preview.ghost.activeSelf(), model.restRow != c.row) << "a ghost only where the block falls on";
  if (preview.ghost.activeSelf()) {
    EXPECT_EQ(LeftCell(preview.ghost, width), c.x);
    EXPECT_EQ(Row(preview.ghost), model.restRow);
  }
  std::vector<int> glowing;
  for (const SceneObject& glow : preview.rowGlows) {
    if (glow.activeSelf()) glowing.push_back(Row(glow));
  }
  EXPECT_EQ(glowing, model.fullRows);

  // Released, the block comes to rest where the ghost showed, and the preview goes.
  game.PointerUp(c.finger);
  game.Step();
  EXPECT_FALSE(preview.target.activeSelf());
  EXPECT_FALSE(preview.ghost.activeSelf());
  game.RunSeconds(0.45);
  EXPECT_EQ(held->GetIntPositionX(), c.x);
  EXPECT_EQ(held->GetIntPositionY(), model.restRow);
}

INSTANTIATE_TEST_SUITE_P(
    Holds, DropPreviewTest,
    ::testing::Values(
        HoldCase{"StaysInItsRow", {"<>......"}, {0.5f, 0}, {3.4f, 0}, false, 3, 0, 0, {}},
        // It falls a row and fills it.
        HoldCase{"FallsAndCompletesTheRowBelow",
                 {"<>......", "<=>..<=>", "<>.o<==>"},
                 {0.5f, 2},
                 {3.4f, 2},
                 false,
                 3,
                 2,
                 1,
                 {1}},
        // Its leaving lets the block on it fall into the gap of the bottom row.
        HoldCase{"ItsLeavingLetsAnotherCompleteARow",
                 {"..o.....", "..<>....", "<>.o<==>"},
                 {2.5f, 1},
                 {4.4f, 1},
                 false,
                 4,
                 1,
                 1,
                 {0}},
        // Pushed past the wall, it goes as far as it may.
        HoldCase{"PushedPastTheWall", {"...<=>..", "<===>..."}, {3.5f, 1}, {9, 1}, false, 5, 1, 0, {0}},
        HoldCase{"TheFreeMoveDropsAnywhereAndFalls", {"<>......"}, {0.5f, 0}, {5.6f, 4}, true, 5, 4, 0, {}},
        // A free move onto taken cells would be refused: the block would go back.
        HoldCase{"ARefusedFreeMoveGoesBack", {"<>......", "<==>...."}, {0.5f, 1}, {1.5f, 0}, true, 0, 1, 1, {}}),
    [](const auto& entry) { return std::string(entry.param.name); });

}  // namespace
