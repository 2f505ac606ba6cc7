/*
 * Arms boosters through their controller, lets the game step, and reads the words the player would
 * see. The hint has to appear with the booster and go once the board has used it or it is
 * disarmed.
 */
#include "ui/hint_line.h"

#include <gtest/gtest.h>

#include <string>

#include "boosters/booster_controller.h"
#include "game/playing_controller.h"
#include "tests/kit/game_fixture.h"

namespace {

// Gives an empty text while the panel is hidden, whatever the label still holds. The line is
// looked up afresh on each call, as each test case builds its own game.
std::string Caption() {
  const HintLine& line = *SceneObject::FindByName("HintLine").GetComponent<HintLine>();
  return line.panel.activeSelf() ? line.label->text() : "";
}

// An armed booster says how it is used, until the board takes it or it is disarmed.
TEST(HintLineTest, AnArmedBoosterSaysHowItIsUsedUntilItIsUsed) {
  struct Case {
    BoosterType booster;
    const char* hint;
    Vec2 press;
    Vec2 release;
  };
  // A tap presses and releases on the same cell; the move booster drags from {0, 0} to {4, 3}.
  const Case cases[] = {{BoosterType::ONE_BLOCK_DESTROY, "Tap a block to smash it", {0, 0}, {0, 0}},
                        {BoosterType::ONE_ROW_DESTROY, "Tap a row to clear it", {0, 0}, {0, 0}},
                        {BoosterType::CUSTOM_MOVE_BLOCK, "Move any block anywhere", {0, 0}, {4, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hint);
    GameFixture game;
    game.SetUpBoard({"o.<>....", "<=><>.o."});
    game.Step();
    EXPECT_EQ(Caption(), "");
    BoosterController::instance->OnEventUseBooster(static_cast<int>(c.booster));
    game.Step();
    EXPECT_EQ(Caption(), c.hint);
    game.PointerDown(c.press);
    // A step after each pointer event gives press, move and release a frame of their own.
    game.Step();
    game.PointerMove(c.release);
    game.Step();
    game.PointerUp(c.release);
    game.Step();
    ASSERT_TRUE(game.RunUntilPlay());
    EXPECT_EQ(Caption(), "") << "gone once used";
  }
}

TEST(HintLineTest, ADisarmedBoosterTakesItsWordsAway) {
  GameFixture game;
  game.SetUpBoard({"<=><>.o."});
  BoosterController::instance->OnEventUseBooster(static_cast<int>(BoosterType::ONE_ROW_DESTROY));
  game.Step();
  ASSERT_EQ(Caption(), "Tap a row to clear it");
  BoosterController::instance->SetBoosterType(BoosterType::NONE);
  game.Step();
  EXPECT_EQ(Caption(), "");
}

}  // namespace
