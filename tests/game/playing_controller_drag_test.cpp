/*
 * Checks how a press, a move and a release turn into a block move, and when they must not. A press
 * picks the block under the finger, the controller then shows a shadow and a guide, and the
 * release snaps the block to a column and either starts the turn or puts the block back. Pointer
 * input takes effect when the engine steps, so tests that look at the middle of a drag step after
 * each pointer call, while Drag and Tap do the whole gesture. The last part covers the free move,
 * which lifts the limits of the row, and the fixed drop columns of the tutorial.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/runner/board_picture.h"
#include "boosters/booster_controller.h"
#include "game/block_controller.h"
#include "game/block_obj.h"
#include "game/playing_controller.h"
#include "platform/audio/audio_log.h"
#include "platform/graphics/sprite_renderer.h"
#include "tests/kit/game_fixture.h"
#include "ui/shake_effect.h"

namespace {

using Picture = std::vector<std::string>;

int Played(const std::string& clip) {
  const auto& shots = AudioLog::oneShots();
  return static_cast<int>(
      std::count_if(shots.begin(), shots.end(), [&](const AudioLog::OneShot& shot) { return shot.clip == clip; }));
}

// Works for any column the block covers; the slide tests pass the cell under the finger, which may
// be the block's right end.
Ref<BlockObj> BlockAt(PlayingController& controller, int row, int column) {
  return controller.gridInGame[row].gridList[column].Block();
}

struct SlideCase {
  const char* name;
  std::string row;
  float grabX;  // where the finger presses, in row 0
  float dx;     // how far it moves
  // Column of the block's left end after the release, not of the finger.
  float landsAt;
  // The finger went on past where the block may go: it shakes with the miss sound.
  bool refused;
  friend void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }
};

class SlideTest : public ::testing::TestWithParam<SlideCase> {};

// Runs one whole drag in row 0 and checks place, sounds, shake and turn state together. A move to
// another column starts the turn and leaves the play state; a block that ends where it began keeps
// the turn open.
TEST_P(SlideTest, BlockLandsOnTheSnappedColumnWithinItsFreeCells) {
  const SlideCase& c = GetParam();
  GameFixture game;
  game.SetUpBoard({c.row});
  Ref<BlockObj> block = BlockAt(game.controller(), 0, static_cast<int>(c.grabX));
  const float start = block->gameObject().position().x;

  game.Drag({c.grabX, 0}, {c.grabX + c.dx, 0});

  EXPECT_FLOAT_EQ(block->gameObject().position().x, c.landsAt);
  // An exact comparison of floats is fine here, because both values are whole columns.
  const bool moved = c.landsAt != start;
  EXPECT_EQ(Played("sfx_block_place"), moved ? 1 : 0);
  // The miss sound has two independent causes, landing on the start column and pushing past the
  // limit. HemmedInCannotMove meets both and expects two sounds; EmptyRowLeftEdge moves but pushes
  // past the wall and expects one.
  EXPECT_EQ(Played("sfx_block_miss"), (moved ? 0 : 1) + (c.refused ? 1 : 0));
  EXPECT_EQ(ShakeEffect::instance->IsShaking(block->block->gameObject()), c.refused);
  EXPECT_EQ(game.controller().currentGameState, moved ? GameState::WATING : GameState::PLAY);
  EXPECT_EQ(game.controller().prevComboScore, moved ? 1 : 0);
  EXPECT_EQ(game.controller().selectedBlock, nullptr);
}

// Limits are for the left end: on eight columns a block two wide stops at 8 - 2 = 6. In "o.<>.o.."
// the neighbours on 0 and 5 leave 1 to 3. Halves round to the even column, so 2.5 lands on 2 and
// 3.5 on 4. In GrabOffsetKept the finger goes from 6 to 4 and the left end from 4 to 2.
INSTANTIATE_TEST_SUITE_P(
    Slides, SlideTest,
    ::testing::Values(SlideCase{"EmptyRowLeftEdge", "...<>...", 3, -10, 0, true},
                      SlideCase{"EmptyRowRightEdge", "...<>...", 3, 10, 6, true},
                      SlideCase{"StopsAtTheBlockOnTheLeft", "o.<>.o..", 2, -5, 1, true},
                      SlideCase{"StopsAtTheBlockOnTheRight", "o.<>.o..", 2, 5, 3, true},
                      SlideCase{"HemmedInCannotMove", "<>o<>...", 2, 3, 2, true},
                      SlideCase{"HalfGoesToEvenBelow", "o.......", 0, 2.5f, 2, false},
                      SlideCase{"HalfGoesToEvenAbove", "o.......", 0, 3.5f, 4, false},
                      // Grabbed at its right end: the offset is kept, so it lands two columns left.
                      SlideCase{"GrabOffsetKept", "....<=>.", 6, -2, 2, false},
                      // Up to the wall, not past it.
                      SlideCase{"ToTheWallExactly", "...<>...", 3, 3, 6, false}),
    [](const auto& entry) { return std::string(entry.param.name); });

TEST(DragTest, ShadowAndGuideFollowThePickedBlockUntilTheRelease) {
  GameFixture game;
  game.SetUpBoard({"<=>....o"});
  PlayingController& controller = game.controller();

  game.PointerDown({1, 0});
  game.Step();
  ASSERT_TRUE(controller.shadowBlock);
  // A handle of its own, because the controller lets go of shadowBlock at the release and the
  // object's end is still to be checked.
  const SceneObject shadow = controller.shadowBlock;
  EXPECT_FLOAT_EQ(shadow.Find("BlockImage").GetComponent<SpriteRenderer>()->color.a, 0.4f);
  EXPECT_FALSE(shadow.GetComponent<BlockObj>()->outLine.activeSelf());
  ASSERT_TRUE(controller.MoveGuide.activeSelf());
  EXPECT_FLOAT_EQ(controller.MoveGuide.GetChild(0).localScale().x, 3);
  // The guide is three cells wide and drawn around its centre, which lies one column right of the
  // block's left end.
  EXPECT_FLOAT_EQ(controller.MoveGuide.GetChild(0).localPosition().x, 1);
  EXPECT_EQ(controller.blockMovePointMin, 0);
  // The single block on column 7 is the limit: 7 less the width of 3 leaves 4 as the last free
  // column.
  EXPECT_EQ(controller.blockMovePointMax, 4);

  // Far past the free cells: the block and the guide stop at the last free column.
  game.PointerMove({20, 0});
  game.Step();
  EXPECT_FLOAT_EQ(controller.selectedBlock.position().x, 4);
  EXPECT_FLOAT_EQ(controller.MoveGuide.position().x, 4);
  EXPECT_TRUE(controller.BlockDrag());

  game.PointerUp({20, 0});
  game.Step();
  EXPECT_FALSE(controller.MoveGuide.activeSelf());
  EXPECT_EQ(controller.shadowBlock, nullptr);
  // The controller drops its reference in the frame of the release; the shadow object itself is
  // checked one frame later.
  game.Step();
  EXPECT_FALSE(shadow);
  EXPECT_FALSE(controller.BlockDrag());
}

// The system took the touch back mid-drag (touchcancel): the block goes back where it was, nothing counts
// as a move, and the next drag works as ever. With the free move armed, its grid goes and its charge stays.
TEST(DragTest, ACancelledTouchPutsTheHeldBlockBackAndMakesNoMove) {
  // The free move runs second with the same gesture, so both ways of dragging must meet the same
  // expectations.
  for (const bool freeMove : {false, true}) {
    SCOPED_TRACE(freeMove ? "free move" : "slide");
    GameFixture game;
    game.SetUpBoard({"<=>....o"});
    PlayingController& controller = game.controller();
    BoosterController& boosters = *BoosterController::instance;
    const int charges = boosters.hintInfors[2].current;
    if (freeMove) boosters.SetBoosterType(BoosterType::CUSTOM_MOVE_BLOCK);
    Ref<BlockObj> block = BlockAt(controller, 0, 0);
    game.PointerDown({1, 0});
    game.Step();
    game.PointerMove({4, 0});
    game.Step();
    // Makes sure the block really was away from its start; otherwise the return to 0 would prove
    // nothing.
    ASSERT_FLOAT_EQ(block->gameObject().position().x, 3);
    game.headless().CancelPointer();
    game.Step();
    EXPECT_FLOAT_EQ(block->gameObject().position().x, 0);
    EXPECT_EQ(controller.selectedBlock, nullptr);
    EXPECT_FALSE(controller.BlockDrag());
    EXPECT_FALSE(controller.MoveGuide.activeSelf());
    EXPECT_EQ(controller.shadowBlock, nullptr);
    EXPECT_EQ(controller.currentGameState, GameState::PLAY);
    EXPECT_EQ(controller.prevComboScore, 0);
    EXPECT_EQ(Played("sfx_block_place"), 0);
    EXPECT_EQ(boosters.boosterType, BoosterType::NONE);
    EXPECT_EQ(boosters.hintInfors[2].current, charges);
    // Thirty more frames show that no late movement or turn step shifts the block after the
    // cancel.
    game.Step(30);
    EXPECT_FLOAT_EQ(block->gameObject().position().x, 0);
    EXPECT_EQ(BoardPicture::ReadGrid().back(), "<=>....o");

    // The cancel disarmed the booster, so in both passes this is an ordinary slide, and it does
    // start a turn.
    game.Drag({1, 0}, {4, 0});
    EXPECT_FLOAT_EQ(block->gameObject().position().x, 3);
    EXPECT_EQ(controller.currentGameState, GameState::WATING);
  }
}

// A sweep lets blocks linger for their effects after play has resumed; none of them may be taken.
TEST(DragTest, BlocksOnTheirWayOutAreTakenNeitherByTheFingerNorByTheHammer) {
  GameFixture game;
  game.SetUpBoard({"<>.....o"});
  PlayingController& controller = game.controller();
  BoosterController& boosters = *BoosterController::instance;
  Ref<BlockObj> pair = BlockAt(controller, 0, 0);
  controller.StartRoutine(controller.DeleteAllBlock(0.1f, 0, true));
  game.Step();
  // The block must still exist here, or the drag below would find nothing to refuse.
  ASSERT_TRUE(pair);

  game.Drag({0, 0}, {3, 0});
  EXPECT_FLOAT_EQ(pair->gameObject().position().x, 0);
  EXPECT_EQ(controller.currentGameState, GameState::PLAY);
  EXPECT_EQ(controller.prevComboScore, 0);
  EXPECT_EQ(controller.shadowBlock, nullptr);

  const int charges = boosters.hintInfors[0].current;
  // Goes through the button's handler instead of setting the type, so the tap on the block at
  // column 7 meets the hammer as a player would use it.
  boosters.OnEventUseBooster(static_cast<int>(BoosterType::ONE_BLOCK_DESTROY));
  game.Tap({7, 0});
  game.RunSeconds(1);
  EXPECT_EQ(controller.currentGameState, GameState::PLAY);
  EXPECT_EQ(boosters.hintInfors[0].current, charges);
  // Neither the sweep nor the refused hammer may pay any points.
  EXPECT_EQ(controller.currentScore, 0);
}

// A block can vanish under the finger in two ways, and both must end the drag without waiting for
// the release. The later release then has no block to drop, so it must not start a turn.
TEST(DragTest, AHeldBlockThatIsDestroyedEndsTheDragAndTakesItsShadowAlong) {
  struct Case {
    const char* name;
    bool outright;  // the object goes at once (an effectless sweep) rather than through its effect
  };
  for (const Case c : {Case{"through its effect", false}, Case{"outright", true}}) {
    GameFixture game;
    game.SetUpBoard({"<>......"});
    PlayingController& controller = game.controller();
    Ref<BlockObj> held = BlockAt(controller, 0, 0);
    game.PointerDown({0, 0});
    game.Step();
    game.PointerMove({2, 0});
    game.Step();
    // Kept apart from the controller's reference, which is expected to be cleared while this
    // handle shows whether the object is gone.
    const SceneObject shadow = controller.shadowBlock;
    ASSERT_TRUE(shadow) << c.name;

    if (c.outright) {
      held->gameObject().Destroy();
    } else {
      held->DestroyBlock();
    }
    game.Step(2);
    EXPECT_FALSE(shadow) << c.name;
    EXPECT_EQ(controller.selectedBlock, nullptr) << c.name;
    EXPECT_FALSE(controller.BlockDrag()) << c.name;
    EXPECT_FALSE(controller.MoveGuide.activeSelf()) << c.name;

    game.PointerUp({2, 0});
    // Long enough for the slower removal to finish as well, so anything it still sets off would
    // show in the state.
    game.RunSeconds(2);
    EXPECT_EQ(controller.currentGameState, GameState::PLAY) << c.name;
    EXPECT_EQ(controller.shadowBlock, nullptr) << c.name;
  }
}

// Tries three refusals one after the other. Each pointer press is released before the next one,
// and the touch count goes back to 1, so that every press fails for its own reason only.
TEST(DragTest, NothingIsPickedOutsidePlayWithTwoFingersOrBelowTheBoard) {
  GameFixture game;
  game.SetUpBoard({"<>......"}, "<=>.....");
  PlayingController& controller = game.controller();

  game.headless().SetTouches(2);
  game.PointerDown({0, 0});
  game.Step();
  EXPECT_EQ(controller.selectedBlock, nullptr);
  game.PointerUp({0, 0});
  game.headless().SetTouches(1);
  game.Step();

  game.PointerDown({1, -1.5f});  // the preview row
  game.Step();
  EXPECT_EQ(controller.selectedBlock, nullptr);
  game.PointerUp({1, -1.5f});
  game.Step();

  // The same press on the same block as the first one, now with one finger, so the state alone
  // stands in the way.
  controller.SetStateGame(GameState::WATING);
  game.PointerDown({0, 0});
  game.Step();
  EXPECT_EQ(controller.selectedBlock, nullptr);
}

// The free move lifts the limits of the row but not the chain. No shadow appears, so the block is
// refused at the press and not at the drop.
TEST(DragTest, ChainedBlockCannotBeDraggedEvenWithTheFreeMove) {
  GameFixture game;
  game.SetUpBoard({"[]......"});
  BoosterController::instance->SetBoosterType(BoosterType::CUSTOM_MOVE_BLOCK);

  game.Drag({0, 0}, {4, 3});

  EXPECT_EQ(BoardPicture::ReadBlocks(1), Picture{"[]......"});
  EXPECT_EQ(game.controller().shadowBlock, nullptr);
  EXPECT_EQ(game.controller().currentGameState, GameState::PLAY);
}

TEST(DragTest, SwordTapClearsTheRowWithoutOpeningADrag) {
  GameFixture game;
  game.SetUpBoard({"..<>....", "<=>.o..."});
  BoosterController::instance->SetBoosterType(BoosterType::ONE_ROW_DESTROY);

  // Column 4 holds a single block that a press would otherwise pick up; with the sword armed it
  // must not start a drag.
  game.PointerDown({4, 0});
  game.Step();

  // The clear step ran at the end of the tap's frame, on the row under the finger.
  EXPECT_EQ(BoardPicture::ReadGrid(2), (Picture{"..<>....", "........"}));
  EXPECT_EQ(game.controller().shadowBlock, nullptr);
  EXPECT_FALSE(game.controller().MoveGuide.activeSelf());
  EXPECT_FALSE(game.controller().BlockDrag());
  EXPECT_EQ(game.controller().currentGameState, GameState::WATING);
  EXPECT_FALSE(game.controller().finishStateInBoard);
}

TEST(DragTest, HammerTapOnAChainedBlockUnlocksIt) {
  GameFixture game;
  game.SetUpBoard({"[~]....o"});
  BoosterController::instance->SetBoosterType(BoosterType::ONE_BLOCK_DESTROY);

  // Column 1 is the middle of the chained block: the hammer takes the block under the finger,
  // whichever of its cells is hit.
  game.Tap({1, 0});

  EXPECT_EQ(BoardPicture::ReadGrid(1), Picture{"<=>....o"});
}

class FreeMoveTest : public ::testing::Test {
 protected:
  GameFixture game;
  // The free move's stock is the third entry, after the hammer and the sword.
  int Stock() { return BoosterController::instance->hintInfors[2].current; }
};

TEST_F(FreeMoveTest, BlockFollowsTheFingerInBothAxesAndDropsOnAFreePlace) {
  game.SetUpBoard({"<=>.....", "<>.o...."});
  const int stock = Stock();
  BoosterController::instance->SetBoosterType(BoosterType::CUSTOM_MOVE_BLOCK);
  Ref<BlockObj> block = BlockAt(game.controller(), 0, 0);

  // Over the other blocks and up to row 2 (the row follows the finger's height).
  game.Drag({0, 0}, {5.2f, 2.3f});

  // The finger moved by 5.2 and 2.3, and the block comes to rest on whole cells, column 5 and row
  // 2. Its way led over other blocks, so only the place of the drop has to be free.
  EXPECT_EQ(block->gameObject().position(), (Vec3{5, 2, 0}));
  EXPECT_EQ(block->block->sortingOrder, 7);
  EXPECT_EQ(Stock(), stock - 1);
  EXPECT_TRUE(game.controller().customPositionBooster);
  EXPECT_EQ(BoosterController::instance->boosterType, BoosterType::NONE);
  EXPECT_EQ(Played("sfx_block_place"), 1);
}

// The block follows the finger up to the top row, but a drop there is refused: the turn's rise would lift
// the block off the board for good.
TEST_F(FreeMoveTest, RowIsLimitedToTheBoardAndTheTopRowRefusesTheDrop) {
  game.SetUpBoard({"<>......"});
  const int stock = Stock();
  BoosterController::instance->SetBoosterType(BoosterType::CUSTOM_MOVE_BLOCK);
  Ref<BlockObj> block = BlockAt(game.controller(), 0, 0);

  game.PointerDown({0, 0});
  game.Step();
  game.PointerMove({3, 40});
  game.Step();
  // The finger's height of 40 is held at row 9, the top one, while the column still follows.
  EXPECT_EQ(block->gameObject().position(), (Vec3{3, 9, 0}));
  game.PointerUp({3, 40});
  game.Step();

  EXPECT_EQ(block->gameObject().position(), (Vec3{0, 0, 0}));
  EXPECT_EQ(Stock(), stock);
  EXPECT_EQ(game.controller().currentGameState, GameState::PLAY);
  EXPECT_EQ(Played("sfx_block_miss"), 1);

  // One row lower is a place like any other.
  BoosterController::instance->SetBoosterType(BoosterType::CUSTOM_MOVE_BLOCK);
  // Armed again first, because a refused drop keeps the charge but clears the armed type.
  game.Drag({0, 0}, {3, 8});
  EXPECT_EQ(block->gameObject().position(), (Vec3{3, 8, 0}));
  EXPECT_EQ(Stock(), stock - 1);
}

TEST_F(FreeMoveTest, DropOverItsOwnStartIsRefusedAndKeepsTheCharge) {
  game.SetUpBoard({"<=>....."});
  const int stock = Stock();
  BoosterController::instance->SetBoosterType(BoosterType::CUSTOM_MOVE_BLOCK);
  Ref<BlockObj> block = BlockAt(game.controller(), 0, 0);

  // One column to the right the block would cover 1 to 3, and cells 1 and 2 are still its own.
  // Even that overlap counts as taken.
  game.Drag({0, 0}, {1, 0});

  EXPECT_EQ(block->gameObject().position(), (Vec3{0, 0, 0}));
  EXPECT_EQ(Stock(), stock);
  EXPECT_FALSE(game.controller().customPositionBooster);
  EXPECT_EQ(BoosterController::instance->boosterType, BoosterType::NONE);
  EXPECT_EQ(Played("sfx_block_miss"), 1);
  EXPECT_EQ(game.controller().currentGameState, GameState::PLAY);
}

// One drop in the tutorial: which step is on, where the block is let go, and where it must end; 0
// means it went back to its start.
struct TutorialDropCase {
  bool secondStep;
  float dropColumn;
  float landsAt;
};

TEST(TutorialDropTest, OnlyTheColumnOfTheStepIsAccepted) {
  // The first step takes column 5 only and the second column 3 only. Column 5 is tried in both, so
  // a drop that was right before must be turned down later.
  const TutorialDropCase cases[] = {{false, 5, 5}, {false, 4, 0}, {true, 3, 3}, {true, 5, 0}};
  for (const TutorialDropCase& c : cases) {
    GameFixture game(GameFixture::Options{.tutorial = true});
    game.SetUpBoard({"o......."});
    BlockController::instance->Tutorial_step_2 = c.secondStep;
    Ref<BlockObj> block = BlockAt(game.controller(), 0, 0);
    block->BlockCanMove();

    game.Drag({0, 0}, {c.dropColumn, 0});

    EXPECT_FLOAT_EQ(block->gameObject().position().x, c.landsAt) << c.secondStep << " " << c.dropColumn;
  }
}

}  // namespace
