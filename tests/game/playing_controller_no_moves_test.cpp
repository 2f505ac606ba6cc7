#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner/board_picture.h"
#include "boosters/booster_controller.h"
#include "game/no_moves_rise.h"
#include "game/playing_controller.h"
#include "platform/gui/button.h"
#include "platform/gui/text_label.h"
#include "tests/kit/game_fixture.h"
#include "ui/ui_manager.h"
#include "ui/ui_message.h"

namespace {

using Picture = std::vector<std::string>;

constexpr double kFrame = HeadlessEngine::kFrameSeconds;

// A slide that fills row 0, which clears and leaves only chained blocks, walled in by one another, once the
// chained preview has risen below them: rows 1 and 0 both read "#.#.#.#.".
const Picture kBeforeTheClear = {"..o.....", "#.#.#.#.", "<=>.<==>"};
const std::string kChainedPreview = "#.#.#.#.";

// A board brought to the dead end by a real turn, and what the test reads of it.
class DeadEnd {
 public:
  GameFixture game;

  PlayingController& controller() { return game.controller(); }
  BoosterController& booster() { return *BoosterController::instance; }
  double Now() { return game.headless().engine().time; }
  std::size_t Rows() { return controller().BlocksInGame.size(); }
  int Stock(int entry) { return booster().hintInfors[static_cast<std::size_t>(entry)].current; }
  bool ToastShown() {
    const Ref<UIMessage> panel = UIManager::Instance()->panelMessage;
    return panel->gameObject().activeSelf() && panel->_label->text() == NoMovesRise::kMessage;
  }
  static Picture Bottom(int rows) { return BoardPicture::ReadGrid(rows); }
  static void Press(const std::string& button) {
    SceneObject object = SceneObject::FindByName(button);
    ASSERT_TRUE(object);
    ASSERT_TRUE(object.GetComponent<Button>()->Click());
  }

  // Plays the slide that leaves the dead end; returns when the turn hands the board over.
  void Reach() {
    game.SetUpBoard(kBeforeTheClear, kChainedPreview);
    game.Drag({2, 2}, {3, 2});
    ASSERT_TRUE(game.RunUntilPlay(10));
    ASSERT_EQ(Bottom(2), (Picture{kChainedPreview, kChainedPreview}));
    ASSERT_TRUE(ToastShown());
  }
};

TEST(NoMovesRiseTest, ADeadEndShowsTheToastThenRaisesTheNextRowAsATurn) {
  DeadEnd board;
  board.Reach();
  const double deadEnd = board.Now();
  const std::size_t rows = board.Rows();
  EXPECT_EQ(board.controller().currentScore, 8);
  // The board is handed over, but it does not wait for the player: the rise is coming.
  EXPECT_EQ(board.controller().currentGameState, GameState::PLAY);
  EXPECT_TRUE(board.controller().BoardWorkUnderWay());

  ASSERT_TRUE(board.game.RunUntil([&] { return board.Rows() > rows; }, 3));
  const double rise = board.Now();
  EXPECT_GE(rise - deadEnd, NoMovesRise::kDelaySeconds);
  EXPECT_LE(rise - deadEnd, NoMovesRise::kDelaySeconds + 0.04 + 4 * kFrame);
  EXPECT_FALSE(board.ToastShown());
  EXPECT_EQ(board.controller().currentGameState, GameState::WATING);
  EXPECT_EQ(board.Rows(), rows + 1) << "one row, as a turn without a move raises it";

  ASSERT_TRUE(board.game.RunUntilPlay(10));
  // Every row went up one; the chained rows rest on each other, so the upper one stays where it rose to.
  EXPECT_EQ(DeadEnd::Bottom(3).front(), kChainedPreview);
  EXPECT_NE(DeadEnd::Bottom(1).front(), std::string(PlayingController::gridWidth, '.'));
  EXPECT_EQ(board.controller().currentScore, 8) << "a rise alone scores nothing";
}

TEST(NoMovesRiseTest, ABoosterUsedWhileTheToastShowsCallsTheRiseOff) {
  struct Case {
    const char* name;
    const char* button;
    int entry;
    Vec2 tap;
    Picture taken;  // rows 1 and 0 once the booster has hit
  };
  const Case cases[] = {
      {"the hammer unlocks one chained block", "booster1", 0, {0, 0}, {kChainedPreview, "o.#.#.#."}},
      {"the sword unlocks a whole chained row", "booster2", 1, {2, 1}, {"o.o.o.o.", kChainedPreview}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeadEnd board;
    board.Reach();
    const int stock = board.Stock(c.entry);
    board.game.RunSeconds(NoMovesRise::kDelaySeconds / 2);
    ASSERT_TRUE(board.ToastShown());
    const std::size_t rows = board.Rows();
    DeadEnd::Press(c.button);
    board.game.Tap(c.tap);
    EXPECT_EQ(board.controller().currentGameState, GameState::WATING);
    EXPECT_FALSE(board.controller().BoardWorkUnderWay()) << "the rise is called off";
    ASSERT_TRUE(board.game.RunUntil([&] { return board.Stock(c.entry) < stock; }, 1));
    EXPECT_EQ(DeadEnd::Bottom(2), c.taken);

    ASSERT_TRUE(board.game.RunUntilPlay(10));
    EXPECT_EQ(board.Rows(), rows + 1) << "only the booster turn's own row rose";
    EXPECT_EQ(board.Stock(c.entry), stock - 1);
  }
}

TEST(NoMovesRiseTest, ABoosterArmedAndLeftUnusedIsPutDownWhenTheRiseComes) {
  DeadEnd board;
  board.Reach();
  const std::size_t rows = board.Rows();
  const int stock = board.Stock(1);
  DeadEnd::Press("booster2");
  ASSERT_EQ(board.booster().boosterType, BoosterType::ONE_ROW_DESTROY);

  ASSERT_TRUE(board.game.RunUntil([&] { return board.Rows() > rows; }, 3));
  EXPECT_EQ(board.booster().boosterType, BoosterType::NONE);
  ASSERT_TRUE(board.game.RunUntilPlay(10));
  EXPECT_EQ(board.Stock(1), stock) << "nothing was spent";
  EXPECT_EQ(DeadEnd::Bottom(3).front(), kChainedPreview) << "no row was swept";
}

}  // namespace
