/*
 * Tests the three boosters in the game scene: their stocks, the arming and disarming of their
 * buttons, the hammer and sword effects, and the free move with its marked places. A test draws a
 * board as text, presses a scene button, sends touches and steps the game, then compares the
 * controller's state, labels and preferences. In the board pictures the last string is row 0 and a
 * character's index is its column. Arming costs nothing; a charge is taken, stored and shown when
 * the booster has been used, and the booster is then disarmed. Scale changes are animated, so
 * tests run the clock before they look at a button.
 */
#include "boosters/booster_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner/board_picture.h"
#include "boosters/grid_effect.h"
#include "game/block_obj.h"
#include "game/playing_controller.h"
#include "platform/animation/legacy_animation.h"
#include "platform/gui/button.h"
#include "platform/gui/rich_text_label.h"
#include "platform/scene/engine.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/game_fixture.h"
#include "ui/popup_controller.h"

namespace {

class BoosterControllerTest : public ::testing::Test {
 protected:
  GameFixture game;
  BoosterController& booster() { return *BoosterController::instance; }
  // Returns a changeable reference, so tests can set a stock or allowance directly; the labels
  // follow after UpdateTexNumberBooster.
  BoosterController::HintInfor& Entry(int index) { return booster().hintInfors[index]; }
  // Presses the authored button `booster1` … `booster3`, as the player does.
  void Press(int number) {
    SceneObject button = SceneObject::FindByName("booster" + std::to_string(number));
    // A fatal assertion in a helper leaves the helper alone, so it guards the dereference below
    // while the calling test carries on.
    ASSERT_TRUE(button);
    EXPECT_TRUE(button.GetComponent<Button>()->Click());
  }
  // The buttons that have the selected look, once their scale animation has ended.
  std::vector<int> SelectedButtons() {
    std::vector<int> selected;
    for (int i = 0; i < 3; ++i) {
      const SceneObject button = booster().rectButtonsBooster[i]->gameObject();
      const bool outlined = button.Find("OutLine").activeSelf();
      // Outline and scale must agree on every button, so a half-reset look fails here even if the
      // list of selected buttons is right. Indices start at 0: button 2 selected gives {1}.
      EXPECT_FLOAT_EQ(button.localScale().x, outlined ? 1.12f : 1) << i;
      if (outlined) selected.push_back(i);
    }
    return selected;
  }
};

TEST_F(BoosterControllerTest, StocksStartAtTheAuthoredValuesAndAreReadPerKey) {
  PrefsStore& prefs = game.headless().engine().prefs();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Entry(i).current, Entry(i).start);
    EXPECT_EQ(Entry(i).start, 3);
  }
  // Loading does not write the authored stock back. The key appears with the first use, which
  // takes the stock from 3 to 2.
  EXPECT_FALSE(prefs.HasKey("CUSTOM_MOVE_BLOCK"));
  booster().CompleteUsedBooster(3);
  EXPECT_EQ(prefs.GetInt("CUSTOM_MOVE_BLOCK", -1), 2);

  prefs.SetInt("ONE_ROW_DESTROY", 7);
  prefs.SetInt("ONE_BLOCK_DESTROY", 0);
  // Reads the stocks again over those in memory. A stored 0 counts as a real value and is not
  // replaced by the authored 3, so the first button offers advertisements.
  booster().LoadHintInfor();
  booster().UpdateTexNumberBooster();
  EXPECT_EQ(Entry(0).current, 0);
  EXPECT_EQ(Entry(1).current, 7);
  EXPECT_EQ(Entry(2).current, 2);
  EXPECT_EQ(booster().textBoosterOneBlock->text(), "AD + 2");
  EXPECT_EQ(booster().textBoosterOneRow->text(), "x7");
  EXPECT_EQ(booster().textBoosterCustomBlock->text(), "x2");
}

TEST_F(BoosterControllerTest, ButtonsArmReArmAndAnEmptyButtonDisarms) {
  struct Step {
    int press;
    BoosterType armed;
    bool overlay;
    std::vector<int> selected;
  };
  // Both the stock and the allowance must be 0 for a button to be empty; with allowance left, a
  // press would go down the advertisement path.
  Entry(0).current = 0;
  Entry(0).adsCanGet = 0;
  // The steps run on one controller, so each starts from the state the last one left. Button 3
  // twice in a row shows that a second press keeps the booster armed and does not toggle it off.
  const Step steps[] = {
      {2, BoosterType::ONE_ROW_DESTROY, false, {1}},
      {3, BoosterType::CUSTOM_MOVE_BLOCK, true, {2}},
      {3, BoosterType::CUSTOM_MOVE_BLOCK, true, {2}},
      // The overlay belongs to the free move only.
      {2, BoosterType::ONE_ROW_DESTROY, false, {1}},
      {3, BoosterType::CUSTOM_MOVE_BLOCK, true, {2}},
      // No charge and no advertisement left: nothing is armed, not even the booster armed before.
      {1, BoosterType::NONE, false, {}},
  };
  for (const Step& step : steps) {
    Press(step.press);
    game.RunSeconds(0.3);
    EXPECT_EQ(booster().GetBoosterType(), step.armed) << step.press;
    EXPECT_EQ(booster().boardBoosterSelectedBlock.activeSelf(), step.overlay) << step.press;
    EXPECT_EQ(SelectedButtons(), step.selected) << step.press;
    // Remembers the last button pressed, not the armed booster: after the final step it is 0
    // although nothing is armed.
    EXPECT_EQ(booster().currentBooster, step.press - 1);
  }
  // Arming takes no charge.
  EXPECT_EQ(Entry(1).current, 3);
  EXPECT_EQ(Entry(2).current, 3);
}

TEST_F(BoosterControllerTest, TwoFingersOnTheScreenIgnoreTheButtons) {
  game.headless().SetTouches(2);
  // The touch count is put in place and a frame run before the press, so the game's input already
  // reports two fingers when the button is clicked.
  game.Step();
  Press(1);
  game.RunSeconds(0.3);
  EXPECT_EQ(booster().GetBoosterType(), BoosterType::NONE);
  // The click itself is accepted, as Press checks, but the controller drops it before recording
  // the button, so the initial -1 remains.
  EXPECT_EQ(booster().currentBooster, -1);
  EXPECT_TRUE(SelectedButtons().empty());
}

// Armed, then left through pause and menu: the next game starts with nothing armed and nothing looking so.
TEST_F(BoosterControllerTest, AFreeMoveLeftArmedIsDisarmedWhenTheNextGameStarts) {
  game.StartGame();
  Press(3);
  game.RunSeconds(0.3);
  ASSERT_EQ(SelectedButtons(), std::vector<int>{2});
  ASSERT_TRUE(booster().boardBoosterSelectedBlock.activeSelf());
  ASSERT_TRUE(SceneObject::FindByName("pause").GetComponent<Button>()->Click());
  // The popup's handlers are called directly, first to leave for the menu and then to start the
  // next game, without a pointer press on either.
  PopupController::instance->OnEventMainMenu();
  game.RunSeconds(0.5);
  PopupController::instance->OnEventStart();
  ASSERT_TRUE(game.RunUntilPlay());

  EXPECT_EQ(booster().GetBoosterType(), BoosterType::NONE);
  EXPECT_FALSE(booster().boardBoosterSelectedBlock.activeSelf());
  EXPECT_EQ(SelectedButtons(), std::vector<int>{});
}

TEST_F(BoosterControllerTest, RestartDisarmsAndGivesBackTheAdvertisementCharges) {
  Entry(0).current = 0;
  Entry(0).adsCanGet = 0;
  booster().UpdateTexNumberBooster();
  EXPECT_EQ(booster().textBoosterOneBlock->text(), "AD + 0");
  // Arms the second booster so that Restart has something to disarm.
  Press(2);

  booster().Restart();

  EXPECT_EQ(booster().GetBoosterType(), BoosterType::NONE);
  EXPECT_EQ(booster().textBoosterOneBlock->text(), "AD + 2");
  EXPECT_EQ(Entry(0).current, 0);
  // The 0 above was set in memory only, and Restart must not store it, so the key stays absent.
  EXPECT_EQ(game.headless().engine().prefs().GetInt("ONE_BLOCK_DESTROY", -1), -1);
}

// The hammer strikes the tapped block; the sword sweeps the tapped row from its start at x = -5. Either
// takes one charge, disarms, and its object goes when the authored animation ends.
struct EffectCase {
  int button;
  std::vector<std::string> before;
  // Board position of the touch, in cells: 3.2 falls on the block in column 3, and a height of 0.2
  // on row 0.
  Vec2 tap;
  std::vector<std::string> after;
  Vec3 effectAt;
};

class BoosterEffectTest : public BoosterControllerTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(BoosterEffectTest, TappedTargetGoesWithItsEffect) {
  const EffectCase& c = GetParam();
  // The board is set before the button is pressed, so the booster is armed over the finished
  // board.
  game.SetUpBoard(c.before);
  Press(c.button);
  game.Tap(c.tap);
  const bool hammer = c.button == 1;
  const SceneObject effect = hammer ? booster().hammerObj : booster().swordObj;
  const Ref<LegacyAnimation> animation = hammer ? booster().hammerAnimation : booster().swordAnimation;
  // Read straight after the tap: the grid changes at once while the animation is still playing. As
  // many rows are read as the expected picture has.
  EXPECT_EQ(BoardPicture::ReadGrid(static_cast<int>(c.after.size())), c.after);
  EXPECT_TRUE(effect.activeSelf());
  EXPECT_EQ(effect.position(), c.effectAt);
  EXPECT_TRUE(animation->isPlaying());
  EXPECT_EQ(booster().GetBoosterType(), BoosterType::NONE);
  EXPECT_EQ(Entry(c.button - 1).current, 2);
  EXPECT_EQ(game.headless().engine().prefs().GetInt(hammer ? "ONE_BLOCK_DESTROY" : "ONE_ROW_DESTROY", -1), 2);

  // Waiting for play to resume covers the whole effect, after which the animation must have
  // stopped.
  ASSERT_TRUE(game.RunUntilPlay());
  EXPECT_FALSE(animation->isPlaying());
  // The sword's blade has crossed the whole row and shrunk away; the hammer has gone.
  if (hammer) {
    EXPECT_FALSE(effect.activeSelf());
  } else {
    // The blade hangs on the animated object, not on the sword object placed at the row's start,
    // so its own position and scale are checked.
    EXPECT_GT(animation->gameObject().position().x, 9);
    EXPECT_FLOAT_EQ(animation->gameObject().localScale().x, 0);
  }
}

// The hammer lands at x = 3.5 for the one-cell block in column 3. The sword empties all of row 0,
// three blocks in one go, while the row above still hangs over the gap because the grid is read
// before anything falls.
INSTANTIATE_TEST_SUITE_P(
    HammerAndSword, BoosterEffectTest,
    ::testing::Values(EffectCase{1, {"<=>.....", "<>.o.<=>"}, {3.2f, 0}, {"<=>.....", "<>...<=>"}, {3.5f, 0, 0}},
                      EffectCase{2, {"...<=>..", "<>.o.<=>"}, {6, 0.2f}, {"...<=>..", "........"}, {-5, 0, 0}}));

TEST_F(BoosterControllerTest, DisarmingClearsTheTargetHidesTheOverlayAndRestoresTheButtons) {
  game.SetUpBoard({"<>......"});
  // Builds the armed state by hand from unrelated pieces: the free move's overlay, the second
  // button's selected look and a target for the hammer. Setting the type to NONE must undo all of
  // them, whichever booster they belong to.
  booster().boardBoosterSelectedBlock.SetActive(true);
  booster().AnimationScale(booster().rectButtonsBooster[1], true);
  game.RunSeconds(0.3);
  SceneObject button = booster().rectButtonsBooster[1]->gameObject();
  EXPECT_FLOAT_EQ(button.localScale().x, 1.12f);
  EXPECT_TRUE(button.Find("OutLine").activeSelf());
  booster().SetBoosterType(BoosterType::ONE_BLOCK_DESTROY);
  booster().ArmPendingAction(game.controller().gridInGame[0].gridList[0].Block()->gameObject());

  booster().SetBoosterType(BoosterType::NONE);
  // Time for the button to scale back from 1.12 to 1.
  game.RunSeconds(0.3);

  EXPECT_EQ(booster().PendingBlock(), nullptr);
  EXPECT_FALSE(booster().boardBoosterSelectedBlock.activeSelf());
  EXPECT_FLOAT_EQ(button.localScale().x, 1);
  EXPECT_FLOAT_EQ(button.localScale().y, 1);
  EXPECT_FALSE(button.Find("OutLine").activeSelf());
}

TEST_F(BoosterControllerTest, UsingAChargeStoresTheStockAndRelabelsTheButton) {
  EXPECT_EQ(booster().textBoosterOneRow->text(), "x3");
  // Three uses take the stock 3, 2, 1, 0. At 0 the label changes from the number of charges to the
  // number of advertisements left.
  for (int used = 1; used <= 3; ++used) booster().CompleteUsedBooster(2);
  EXPECT_EQ(game.headless().engine().prefs().GetInt("ONE_ROW_DESTROY", -1), 0);
  EXPECT_EQ(booster().textBoosterOneRow->text(), "AD + 2");
  EXPECT_EQ(booster().textBoosterOneBlock->text(), "x3");
  // Numbers start at 1, so 0 names no booster: it must not be taken for the first entry, whose key
  // stays absent.
  booster().CompleteUsedBooster(0);
  EXPECT_FALSE(game.headless().engine().prefs().HasKey("ONE_BLOCK_DESTROY"));
}

TEST_F(BoosterControllerTest, RowUnderTheTouchRoundsHalvesToEvenAndCountsJustBelowTheBoardAsRowZero) {
  struct Case {
    float y;
    int row;
  };
  // Halves go to the even row: 2.5 to 2 and 3.5 to 4. Plain rounding would put -0.9 in row -1, but
  // it counts as row 0, so a touch slightly low still hits the bottom row; -1.6 is too far down
  // and stays -2.
  for (const Case& c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{-0.9f, 0}, Case{-1.6f, -2}}) {
    game.PointerDown({3, c.y});
    game.Step();
    EXPECT_EQ(booster().RowPosition(), c.row) << c.y;
    // Lifting the pointer makes the next case a new touch instead of a drag from the old height.
    game.PointerUp({3, c.y});
    game.Step();
  }
}

TEST_F(BoosterControllerTest, FreePlacesStartAtEachFreeStretchEveryWidthCells) {
  game.SetUpBoard({"<>......", "...o..o."});
  BlockObj& twoWide = *game.controller().gridInGame[1].gridList[0].Block();

  booster().ShowGrid(twoWide);

  const std::vector<Vec3>& places = booster().gridsPosition;
  // For a width of 2, row 0 is free at columns 0 to 2, 4 to 5 and 7. The first stretch gives a
  // place at 0 and has one cell over, the second gives 4, and the last is too narrow. In row 1 the
  // block's own cells 0 and 1 are not offered, which leaves 2, 4 and 6. An empty row gives 0, 2, 4
  // and 6, so the total is 2 + 3 + 4 * 7 = 33.
  const std::vector<Vec3> lowest = {{0, 0, 0}, {4, 0, 0}, {2, 1, 0}, {4, 1, 0}, {6, 1, 0}, {0, 2, 0}};
  // Rows 2 to 8 are empty; the top row offers nothing, since the turn's rise would lift a block off the board.
  ASSERT_EQ(places.size(), 2 + 3 + 4 * 7u);
  EXPECT_EQ(std::vector<Vec3>(places.begin(), places.begin() + 6), lowest);
  EXPECT_EQ(places.back(), (Vec3{6, 8, 0}));
  // One marker per place, at the place.
  int shown = 0;
  for (const SceneObject& marker : booster().gridEffect->blocksGridType2) shown += marker.activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, static_cast<int>(places.size()));
  EXPECT_EQ(booster().gridEffect->blocksGridType2[1].position(), (Vec3{4, 0, 0}));

  // Hiding takes the same block, whose width names the pool that was shown.
  booster().HideGrid(twoWide);
  for (const SceneObject& marker : booster().gridEffect->blocksGridType2) EXPECT_FALSE(marker.activeSelf());
}

TEST_F(BoosterControllerTest, FreeMoveShowsItsPlacesWhileTheBlockIsHeldAndHidesThemOnTheDrop) {
  game.SetUpBoard({"<>......", "<=>.o..."});
  Press(3);
  EXPECT_TRUE(booster().boardBoosterSelectedBlock.activeSelf());
  const auto shownMarkers = [this] {
    int shown = 0;
    for (const SceneObject& marker : booster().gridEffect->blocksGridType2) shown += marker.activeSelf() ? 1 : 0;
    return shown;
  };

  // Takes hold of the two-cell block in row 1, 0.2 to the right of its x of 0. The later move to
  // 5.2 keeps that offset and so brings the block to column 5.
  game.PointerDown({0.2f, 1});
  game.Step();
  EXPECT_EQ(shownMarkers(), static_cast<int>(booster().gridsPosition.size()));
  // In row 0 column 3 is a single free cell, too narrow for the block, so the first place is at
  // column 5, right of the one-cell block.
  EXPECT_EQ(booster().gridsPosition.front(), (Vec3{5, 0, 0}));
  game.PointerMove({5.2f, 0});
  // A frame is run after each pointer event so that press, drag and release reach the game
  // separately.
  game.Step();
  game.PointerUp({5.2f, 0});
  game.Step();

  EXPECT_EQ(shownMarkers(), 0);
  EXPECT_EQ(BoardPicture::ReadBlocks(2), (std::vector<std::string>{"........", "<=>.o<>."}));
  // The drop at a marked place counts as a use: the stock goes from 3 to 2 and the booster disarms
  // with its overlay.
  EXPECT_EQ(booster().textBoosterCustomBlock->text(), "x2");
  EXPECT_FALSE(booster().boardBoosterSelectedBlock.activeSelf());
  EXPECT_EQ(booster().GetBoosterType(), BoosterType::NONE);
}

}  // namespace
