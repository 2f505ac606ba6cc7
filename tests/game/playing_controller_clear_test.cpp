/*
 * Checks what one clearing step does to the board, the score, the combo and the boosters. Boards
 * are text pictures with the top row first, so the last string is row 0, and a block is as many
 * characters wide as the cells it covers. A test sets up a picture through GameFixture, calls
 * DeleteLine or UpdateScore directly, and compares the controller's state afterwards. The grid has
 * to be right as soon as the call returns, while the block objects get time to finish their
 * removal. Booster steps go through the same DeleteLine, which takes its orders from the shared
 * BoosterController.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "app/runner/board_picture.h"
#include "boosters/booster_controller.h"
#include "game/block_obj.h"
#include "game/combo_text_effect.h"
#include "game/data_in_game.h"
#include "game/playing_controller.h"
#include "platform/audio/audio_log.h"
#include "platform/gui/rich_text_label.h"
#include "platform/gui/ui_image.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/game_fixture.h"

namespace {

using Picture = std::vector<std::string>;

// AudioLog is reached statically, so the count covers every matching one-shot in the log, not only
// those of the step under test.
int Played(const std::string& clip) {
  const auto& shots = AudioLog::oneShots();
  return static_cast<int>(
      std::count_if(shots.begin(), shots.end(), [&](const AudioLog::OneShot& shot) { return shot.clip == clip; }));
}

struct ClearCase {
  const char* name;
  Picture before;
  // Combo carried in from earlier turns. Each full row adds one before any block scores, so 2 with
  // one full row scores at 3.
  int comboBefore;
  Picture after;
  int points;
  int comboAfter;
  // Expected waitTimeNextLine: 0 when nothing clears, 0.2 for plain or chained rows, 0.7 once a
  // special block is in the row, even a chained one that takes nothing.
  float wait;
  // gtest finds this overload through the argument type and prints the case name instead of the
  // raw bytes of the struct.
  friend void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }
};

class DeleteLineTest : public ::testing::TestWithParam<ClearCase> {};

TEST_P(DeleteLineTest, FullRowsClearBottomFirstAndScore) {
  const ClearCase& c = GetParam();
  GameFixture game;
  game.SetUpBoard(c.before);
  PlayingController& controller = game.controller();
  controller.comboBlockLine = c.comboBefore;

  controller.DeleteLine();

  EXPECT_EQ(BoardPicture::ReadGrid(static_cast<int>(c.before.size())), c.after);
  EXPECT_EQ(controller.currentScore, c.points);
  EXPECT_EQ(controller.comboBlockLine, c.comboAfter);
  EXPECT_EQ(controller.destroyLineInBoard, c.points > 0);
  EXPECT_FLOAT_EQ(controller.waitTimeNextLine, c.wait);
  // A step that clears nothing is not held to any prevComboScore, so that case leaves the value
  // unchecked.
  if (c.points > 0) {
    EXPECT_EQ(controller.prevComboScore, c.comboAfter);
  }
  // Every removal has run its course: nothing left of the removed blocks, the rest in place.
  game.RunSeconds(2);
  EXPECT_EQ(BoardPicture::ReadBlocks(static_cast<int>(c.before.size())), c.after);
}

// A block scores its width times the combo reached. Two full rows of eight cells at combo 2 give
// 16 + 16 = 32. In SpecialTakesTheBlockAbove the special covers columns 1 to 3 and takes the pair
// on 2 and 3, so 8 + 2 = 10. In TwoSpecialsShareTheBlockBelow the pair on columns 0 and 1 touches
// both specials, so 8 + 2 + 2 = 12.
INSTANTIATE_TEST_SUITE_P(
    Clears, DeleteLineTest,
    ::testing::Values(
        ClearCase{"OneRowOfThreeThreeTwo", {"<=><=><>"}, 0, {"........"}, 8, 1, 0.2f},
        // Both rows count before scoring: every block scores its width twice.
        ClearCase{"TwoRowsAtOnce", {"<=><=><>", "<><><><>"}, 0, {"........", "........"}, 32, 2, 0.2f},
        ClearCase{"SeriesGoesOnFromEarlierTurns", {"<=><=><>"}, 2, {"........"}, 24, 3, 0.2f},
        ClearCase{"NothingFull", {"<=><=>.o"}, 0, {"<=><=>.o"}, 0, 0, 0},
        // The chained block is unlocked, scores and stays; the row is no longer full.
        ClearCase{"ChainedBlockOnlyUnlocks", {"<=>[~]<>"}, 0, {"...<=>.."}, 8, 1, 0.2f},
        // The special block takes the block over its cells, not the ones beside it in other rows.
        ClearCase{"SpecialTakesTheBlockAbove", {"..<>.o..", "o(-)<><>"}, 0, {".....o..", "........"}, 10, 1, 0.7f},
        ClearCase{"ChainedSpecialTakesNothing", {"..<>....", "o{~}<><>"}, 0, {"..<>....", ".(-)...."}, 8, 1, 0.7f},
        ClearCase{"TakenChainedBlockOnlyUnlocks", {"..[]....", "o(-)<><>"}, 0, {"..<>....", "........"}, 10, 1, 0.7f},
        // Two special blocks over one block both take it: it is listed, and scores, twice.
        ClearCase{"TwoSpecialsShareTheBlockBelow", {"*(-)<><>", "<>......"}, 0, {"........", "........"}, 12, 1, 0.7f}),
    [](const auto& entry) { return std::string(entry.param.name); });

class BoosterClearTest : public ::testing::Test {
 protected:
  GameFixture game;
  BoosterController& booster() { return *BoosterController::instance; }
  // A booster's stock sits at its enum value less one, so a type whose value is 0 must not be
  // passed here.
  int Stock(BoosterType type) { return booster().hintInfors[static_cast<int>(type) - 1].current; }
  // Any column the block covers will do, not only its left end. The cell must be occupied, because
  // the callers dereference the result.
  Ref<BlockObj> BlockAt(int row, int column) { return game.controller().gridInGame[row].gridList[column].Block(); }
};

TEST_F(BoosterClearTest, HammerRemovesOnlyItsTargetAndLeavesTheCombo) {
  game.SetUpBoard({"<=><=><>"});
  const int stock = Stock(BoosterType::ONE_BLOCK_DESTROY);
  booster().SetBoosterType(BoosterType::ONE_BLOCK_DESTROY);
  // DeleteLine gets both the type and the target from the booster controller, so both are armed
  // before it runs. The step uses them up, as the checks on boosterType and PendingBlock show.
  booster().ArmPendingAction(BlockAt(0, 3)->gameObject());

  game.controller().DeleteLine();

  EXPECT_EQ(BoardPicture::ReadGrid(1), Picture{"<=>...<>"});
  // The width of 3 counts once although comboBlockLine is 0; a plain product with the combo would
  // give 0.
  EXPECT_EQ(game.controller().currentScore, 3);
  EXPECT_EQ(game.controller().comboBlockLine, 0);
  EXPECT_FLOAT_EQ(game.controller().waitTimeNextLine, 0.7f);
  EXPECT_EQ(Stock(BoosterType::ONE_BLOCK_DESTROY), stock - 1);
  EXPECT_EQ(booster().boosterType, BoosterType::NONE);
  EXPECT_EQ(booster().PendingBlock(), nullptr);
  EXPECT_FLOAT_EQ(booster().hammerObj.position().x, 3.5f);
}

TEST_F(BoosterClearTest, HammerOnAChainedBlockOnlyUnlocksIt) {
  game.SetUpBoard({"<=>[~].o"});
  booster().SetBoosterType(BoosterType::ONE_BLOCK_DESTROY);
  booster().ArmPendingAction(BlockAt(0, 3)->gameObject());

  game.controller().DeleteLine();

  EXPECT_EQ(BoardPicture::ReadGrid(1), Picture{"<=><=>.o"});
  // Unlocking pays the same as removing: the full width of 3.
  EXPECT_EQ(game.controller().currentScore, 3);
}

TEST_F(BoosterClearTest, HammerWithoutATargetDisarmsAndRemovesNothing) {
  game.SetUpBoard({"<=><=><>"});
  const int stock = Stock(BoosterType::ONE_BLOCK_DESTROY);
  booster().SetBoosterType(BoosterType::ONE_BLOCK_DESTROY);

  game.controller().DeleteLine();

  // Not even the full row goes: a booster step looks for nothing else.
  EXPECT_EQ(BoardPicture::ReadGrid(1), Picture{"<=><=><>"});
  EXPECT_FALSE(game.controller().destroyLineInBoard);
  EXPECT_EQ(booster().boosterType, BoosterType::NONE);
  // The missing target disarms the booster but costs no charge.
  EXPECT_EQ(Stock(BoosterType::ONE_BLOCK_DESTROY), stock);
}

TEST_F(BoosterClearTest, SwordClearsTheTouchedRowAndUnlocksItsChainedBlock) {
  game.SetUpBoard({"<>..[]o.", "<=>.<=>."});
  const int stock = Stock(BoosterType::ONE_ROW_DESTROY);
  booster().SetBoosterType(BoosterType::ONE_ROW_DESTROY);
  // The row under the finger when the step runs: 1.4 is row 1.
  game.PointerDown({6, 1.4f});
  game.Step();

  game.controller().DeleteLine();

  EXPECT_EQ(BoardPicture::ReadGrid(2), (Picture{"....<>..", "<=>.<=>."}));
  // 2 + 2 + 1 for the pair, the chained pair and the single. The row has gaps, so the sword does
  // not need a full one.
  EXPECT_EQ(game.controller().currentScore, 5);
  EXPECT_EQ(Stock(BoosterType::ONE_ROW_DESTROY), stock - 1);
  EXPECT_EQ(booster().swordObj.position(), (Vec3{-5, 1, 0}));
}

// Tens of thousands of clearing turns in a row would pass the largest int: the score and the best score
// stay there, in the type they are stored as.
TEST(UpdateScoreTest, AScoreAtTheLargestIntStaysThere) {
  constexpr int kMost = std::numeric_limits<int>::max();
  GameFixture game;
  PlayingController& controller = game.controller();
  game.SetUpBoard({"<=><=><>"});
  // Leaves room for only three more points, fewer than any clear of this row can bring.
  controller.currentScore = kMost - 3;
  controller.highScore = kMost - 3;
  // Each block of the row scores its width times the combo, itself past the largest int.
  controller.comboBlockLine = kMost / 4;
  // kMost / 4 is 536870911 and the full row raises it to 536870912, so its eight cells are worth
  // 4294967296 together. That is exactly 2 to the power of 32: a sum wrapped to 32 bits would add
  // nothing and miss the limit.
  controller.DeleteLine();
  EXPECT_EQ(controller.currentScore, kMost);
  EXPECT_EQ(controller.highScore, kMost);
  EXPECT_EQ(DataInGame::CurrentScore, kMost);
  EXPECT_EQ(game.headless().engine().prefs().GetInt("BestScore8x8"), kMost);
  EXPECT_EQ(controller.currentScoreText->text(), "2147483647");
  // Once at the limit, even the smallest gain must leave the score unchanged.
  controller.UpdateScore(1);
  EXPECT_EQ(controller.currentScore, kMost);
}

TEST(UpdateScoreTest, BestScoreIsWrittenToTheBoardsOwnKeyOnEveryUpdate) {
  for (const bool small : {true, false}) {
    GameFixture game(GameFixture::Options{.smallBoard = small});
    PrefsStore& prefs = game.headless().engine().prefs();
    const std::string own = small ? "BestScore8x8" : "BestScore10x10";
    const std::string other = small ? "BestScore10x10" : "BestScore8x8";
    // A marker in the other board's key; it must survive both updates.
    prefs.SetInt(other, 500);
    // Set in memory only, so finding 40 in the store proves that UpdateScore wrote it even though
    // 7 points beat nothing.
    game.controller().highScore = 40;

    game.controller().UpdateScore(7);
    EXPECT_EQ(prefs.GetInt(own, -1), 40) << own;
    EXPECT_EQ(DataInGame::CurrentScore, 7);
    game.controller().UpdateScore(50);
    // 7 + 50 = 57 passes 40, so the best score now follows the current one.
    EXPECT_EQ(prefs.GetInt(own, -1), 57) << own;
    EXPECT_EQ(game.controller().highScore, 57);
    EXPECT_EQ(small ? DataInGame::BestScore8x8 : DataInGame::BestScore10x10, 57);
    EXPECT_EQ(prefs.GetInt(other, -1), 500) << other;
    EXPECT_EQ(game.controller().bestScoreText->text(), "57");
    EXPECT_EQ(game.controller().currentScoreText->text(), "57");
  }
}

}  // namespace

namespace {

// Walks the whole scene for visible labels reading "2 COMBO". Inactive ones are skipped, so
// leftover text on a hidden label does not count.
int ActiveComboTexts() {
  int count = 0;
  Engine::Current().scene().ForEachComponent([&](SceneComponent& component) {
    auto* label = dynamic_cast<RichTextLabel*>(&component);
    if (label && label->gameObject().activeInHierarchy() && label->text() == "2 COMBO") ++count;
  });
  return count;
}

TEST(ComboTest, TwoRowsAtOnceThrowOneComboTextAtTheSecondRowAndShowTheFirstBanner) {
  GameFixture game;
  game.SetUpBoard({"<=><=><>", "<><><><>"});
  game.controller().DeleteLine();
  EXPECT_EQ(ActiveComboTexts(), 1);
  // The banner index is the combo less two: a combo of 2 shows entry 0 and plays sound 0.
  EXPECT_EQ(ComboTextEffect::instance->effectImage->sprite, ComboTextEffect::instance->textEffect[0]);
  ASSERT_FALSE(AudioLog::oneShots().empty());
  EXPECT_EQ(Played("sfx_combo_0"), 1);
}

// Each single full row raises the combo by one before the banner is chosen. Starting from 7 gives
// combo 8, banner 8 - 2 = 6; starting from 14 gives 15, which is held at the last banner, 8.
TEST(ComboTest, LongSeriesUseTheLastBannerAndComboSoundNine) {
  struct Case {
    int comboBefore;
    int banner;
    std::string sound;
  };
  // Sound 8 is never played: a combo of 9 plays 7, any higher plays 9.
  const Case cases[] = {{7, 6, "sfx_combo_6"}, {8, 7, "sfx_combo_7"}, {9, 8, "sfx_combo_9"}, {14, 8, "sfx_combo_9"}};
  for (const Case& c : cases) {
    // A new fixture for each case has to come with an empty sound log, since the last two cases
    // both expect exactly one "sfx_combo_9".
    GameFixture game;
    game.SetUpBoard({"<=><=><>"});
    game.controller().comboBlockLine = c.comboBefore;
    game.controller().DeleteLine();
    EXPECT_EQ(ComboTextEffect::instance->effectImage->sprite, ComboTextEffect::instance->textEffect[c.banner])
        << c.comboBefore;
    EXPECT_EQ(Played(c.sound), 1) << c.comboBefore;
    EXPECT_EQ(Played("sfx_combo_8"), 0) << c.comboBefore;
    EXPECT_EQ(game.controller().currentScore, 8 * (c.comboBefore + 1)) << c.comboBefore;
  }
}

}  // namespace
