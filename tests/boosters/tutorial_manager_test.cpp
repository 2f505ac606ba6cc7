#include "boosters/tutorial_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "boosters/grid_effect.h"
#include "game/block_controller.h"
#include "game/block_obj.h"
#include "game/playing_controller.h"
#include "platform/gui/button.h"
#include "platform/scene/engine.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/game_fixture.h"
#include "ui/hint_line.h"
#include "ui/popup_controller.h"

namespace {

// The authored controls that lead out of the lesson or around it.
const char* const kLockedControls[] = {"pause", "replay", "booster1", "booster2", "booster3"};

bool ControlsUsable() {
  for (const char* name : kLockedControls) {
    SceneObject control = SceneObject::FindByName(name);
    EXPECT_TRUE(control) << name;
    if (!control || !control.GetComponent<Button>()->interactable) return false;
  }
  return true;
}

struct Marker {
  Vec3 position;
  int width;
};

std::vector<Marker> ShownMarkers() {
  const GridEffect& grid = *TutorialManager::instance->gridEffect;
  const std::vector<SceneObject>* pools[] = {&grid.blocksGridType1, &grid.blocksGridType2, &grid.blocksGridType3,
                                             &grid.blocksGridType4, &grid.blocksGridType5};
  std::vector<Marker> shown;
  for (int width = 1; width <= 5; ++width) {
    for (const SceneObject& marker : *pools[width - 1]) {
      if (marker.activeSelf()) shown.push_back({marker.position(), width});
    }
  }
  return shown;
}

struct Step {
  int block;          // index into blockObjs
  int width;          // of the demonstrated block
  Vec3 handTarget;    // where the hand glides to
  Vec3 restingPlace;  // where the accepted drop comes to rest, shown by the marker
  float acceptedColumn;
  Vec3 lockedBlock;  // a block of the script that could slide to the accepted column if it were movable
  const char* caption;
};

const Step kSteps[] = {{0, 3, {7, 1, 0}, {5, 0, 0}, 5, {2, 0, 0}, "Slide the block to fill the row"},
                       {1, 2, {3, 2, 0}, {3, 1, 0}, 3, {0, 2, 0}, "Clear two rows at once"}};

// The line of words over the board: what it says, empty while it hides.
std::string Caption() {
  const HintLine& line = *SceneObject::FindByName("HintLine").GetComponent<HintLine>();
  return line.panel.activeSelf() ? line.label->text() : "";
}

// Plays one demonstrated move: the hand and the marker, the refused drops, then the accepted drop and its
// clear. The locked controls are watched on every frame until the move's row has cleared.
void PlayStep(GameFixture& game, const Step& step) {
  TutorialManager& tutorial = *TutorialManager::instance;
  PlayingController& controller = game.controller();
  ASSERT_EQ(tutorial.countTutorial, step.block + 1);
  // Both demonstrated blocks come with the opening's third row and this game made them.
  ASSERT_EQ(tutorial.blockObjs.size(), 2u);
  Ref<BlockObj> block = tutorial.blockObjs[step.block];
  ASSERT_TRUE(block);
  ASSERT_EQ(block->blockType, step.width);
  const Vec3 start = block->gameObject().position();
  EXPECT_EQ(tutorial.blockObj, block);
  EXPECT_TRUE(block->outLine.activeSelf());
  EXPECT_TRUE(tutorial.handObject.activeSelf());
  EXPECT_EQ(tutorial.from, (Vec3{start.x + static_cast<float>(step.width) * 0.5f, start.y, 0}));
  EXPECT_EQ(tutorial.to, step.handTarget);
  const std::vector<Marker> markers = ShownMarkers();
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0].position, step.restingPlace);
  EXPECT_EQ(markers[0].width, step.width);
  EXPECT_FALSE(ControlsUsable());
  EXPECT_EQ(Caption(), step.caption);

  // Another block, even dropped at the accepted column, does not move.
  Ref<BlockObj> other;
  for (const Ref<BlockObj>& candidate : BlockController::instance->GetBlockInBoard()) {
    if (candidate->gameObject().position() == step.lockedBlock) other = candidate;
  }
  ASSERT_TRUE(other);
  game.Drag({step.lockedBlock.x, step.lockedBlock.y}, {step.acceptedColumn, step.lockedBlock.y});
  EXPECT_EQ(other->gameObject().position(), step.lockedBlock);
  // One column off: the block goes back and no turn starts. The hand, out of the way while the block is
  // carried, shows the move again from the block.
  game.PointerDown({start.x, start.y});
  game.Step();
  EXPECT_FALSE(tutorial.handObject.activeSelf());
  game.PointerMove({step.acceptedColumn - 1, start.y});
  game.Step();
  game.PointerUp({step.acceptedColumn - 1, start.y});
  game.Step();
  EXPECT_EQ(block->gameObject().position(), start);
  EXPECT_EQ(controller.currentGameState, GameState::PLAY);
  EXPECT_TRUE(tutorial.handObject.activeSelf());
  EXPECT_LT(Vec3::Distance(tutorial.handObject.position(), tutorial.from), 0.1f) << "back at the block";
  EXPECT_EQ(Caption(), step.caption);

  const int score = controller.currentScore;
  game.Drag({start.x, start.y}, {step.acceptedColumn, start.y});
  EXPECT_TRUE(game.RunUntil([&] { return !block || block->gameObject().position() == step.restingPlace; }, 2))
      << "the block comes to rest on the marked place";
  bool lockedThroughout = true;
  const bool cleared = game.RunUntil([&] {
    if (controller.currentScore > score) return true;
    lockedThroughout = lockedThroughout && !ControlsUsable();
    return false;
  });
  EXPECT_TRUE(cleared);
  EXPECT_TRUE(lockedThroughout);
  EXPECT_FALSE(tutorial.handObject.activeSelf());
  EXPECT_TRUE(ShownMarkers().empty());
  game.Step();
  EXPECT_EQ(Caption(), "") << "the step's words go with its clear";
}

// From a game's opening (the player may move) to the lesson's end, on the board the fixture chose.
void PlayLesson(GameFixture& game) {
  BlockController& registry = *BlockController::instance;
  TutorialManager& tutorial = *TutorialManager::instance;
  ASSERT_TRUE(registry.tutorial);
  EXPECT_FALSE(registry.Tutorial_step_2);
  EXPECT_EQ(registry.countLineTutorial, 3) << "the opening made scripted rows 0 to 2";
  game.RunSeconds(0.2);

  PlayStep(game, kSteps[0]);
  EXPECT_TRUE(registry.Tutorial_step_2);
  ASSERT_TRUE(game.RunUntilPlay());
  EXPECT_EQ(game.controller().comboBlockLine, 1) << "the second step starts the series at 1";
  game.RunSeconds(0.1);

  PlayStep(game, kSteps[1]);
  EXPECT_FALSE(registry.tutorial);
  EXPECT_FALSE(registry.Tutorial_step_2);
  EXPECT_TRUE(ControlsUsable()) << "unlocked the moment the second row clears";
  EXPECT_EQ(Engine::Current().prefs().GetInt("Tutorial", 0), 1);
  EXPECT_EQ(tutorial.countTutorial, 2);
  ASSERT_TRUE(game.RunUntilPlay());
  for (const Ref<BlockObj>& block : registry.GetBlockInBoard()) EXPECT_TRUE(block->canMoveBlock);
}

class TutorialTest : public ::testing::TestWithParam<bool> {};

TEST_P(TutorialTest, TwoScriptedMovesClearTwoRowsAndEndTheLessonForGood) {
  GameFixture game(GameFixture::Options{.smallBoard = GetParam(), .tutorial = true});
  EXPECT_FALSE(ControlsUsable()) << "locked before the first game";
  game.StartGame();
  PlayLesson(game);
}

INSTANTIATE_TEST_SUITE_P(Boards, TutorialTest, ::testing::Bool(),
                         [](const auto& entry) { return entry.param ? "Small" : "Large"; });

// A lesson left unfinished starts over in the next game, from scripted row 0 and the first move.
enum class Stage { FirstMovePending, SecondStepRowsRising, SecondMovePending };
enum class WayOut { Menu, Restart };

struct Abandon {
  Stage stage;
  WayOut way;
  const char* name;
};

const Abandon kAbandons[] = {
    {Stage::FirstMovePending, WayOut::Menu, "FirstMoveMenu"},
    {Stage::FirstMovePending, WayOut::Restart, "FirstMoveRestart"},
    {Stage::SecondStepRowsRising, WayOut::Menu, "SecondStepRowsMenu"},
    {Stage::SecondStepRowsRising, WayOut::Restart, "SecondStepRowsRestart"},
    {Stage::SecondMovePending, WayOut::Menu, "SecondMoveMenu"},
    {Stage::SecondMovePending, WayOut::Restart, "SecondMoveRestart"},
};

class AbandonedTutorialTest : public ::testing::TestWithParam<std::tuple<bool, Abandon>> {};

TEST_P(AbandonedTutorialTest, NextGameRunsTheLessonFromItsStartToItsEnd) {
  const auto& [smallBoard, abandon] = GetParam();
  GameFixture game(GameFixture::Options{.smallBoard = smallBoard, .tutorial = true});
  PlayingController& controller = game.controller();
  game.StartGame();
  game.RunSeconds(0.2);
  if (abandon.stage != Stage::FirstMovePending) {
    const Vec3 at = TutorialManager::instance->blockObjs.at(0)->gameObject().position();
    game.Drag({at.x, at.y}, {5, at.y});
    if (abandon.stage == Stage::SecondStepRowsRising) {
      ASSERT_TRUE(game.RunUntil([&] { return controller.BoardWorkUnderWay(); }));
      game.RunSeconds(0.35);
      ASSERT_TRUE(controller.BoardWorkUnderWay()) << "left while the second step's rows rise";
    } else {
      ASSERT_TRUE(game.RunUntilPlay());
      game.RunSeconds(0.1);
      ASSERT_EQ(TutorialManager::instance->countTutorial, 2);
    }
  }

  // Until the board is cleared for the next game, the left lesson shows nothing and raises no row.
  const std::size_t rows = controller.BlocksInGame.size();
  bool quiet = true;
  const auto leftLessonQuiet = [&] {
    quiet = quiet && !TutorialManager::instance->handObject.activeSelf() && ShownMarkers().empty() &&
            controller.BlocksInGame.size() <= rows;
    return false;
  };
  if (abandon.way == WayOut::Menu) {
    PopupController::instance->OnEventMainMenu();
    game.Step();
    game.RunUntil(leftLessonQuiet, 1.5);
    game.StartGame();
  } else {
    PopupController::instance->OnEventRestart();
    game.Step();
    game.RunUntil([&] { return controller.BlocksInGame.empty() || leftLessonQuiet(); }, 3);
    ASSERT_TRUE(game.RunUntilPlay());
  }
  EXPECT_TRUE(quiet);
  EXPECT_FALSE(controller.BoardWorkUnderWay());
  PlayLesson(game);
}

INSTANTIATE_TEST_SUITE_P(Boards, AbandonedTutorialTest,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kAbandons)), [](const auto& entry) {
                           return std::string(std::get<0>(entry.param) ? "Small" : "Large") +
                                  std::get<1>(entry.param).name;
                         });

// The hand from rest toward a target 4 units away, against the critically damped curve
// distance(t) = d0 (1 + wt) e^(-wt) with w = 2 / smoothing time.
struct GlideCase {
  float smoothSpeed;
  double seconds;
};

class TutorialHandGlideTest : public ::testing::Test {
 protected:
  GameFixture game;
  TutorialManager& tutorial = *TutorialManager::instance;
  static constexpr Vec3 kFrom{0, 3, 0};
  static constexpr Vec3 kTo{4, 3, 0};

  void Start(float smoothSpeed) {
    tutorial.smoothSpeed = smoothSpeed;
    tutorial.from = kFrom;
    tutorial.to = kTo;
    tutorial.velocity = {};
    tutorial.handObject.SetActive(true);
    tutorial.handObject.SetPosition(kFrom);
    tutorial.isUpdate = true;
  }
  float Distance() const { return Vec3::Distance(tutorial.handObject.position(), kTo); }
};

TEST_F(TutorialHandGlideTest, FollowsTheCriticallyDampedCurveWithoutPassingTheTarget) {
  const GlideCase cases[] = {{1, 0.5}, {1, 1.0}, {0.5, 0.5}, {2, 2.0}};
  for (const GlideCase& c : cases) {
    Start(c.smoothSpeed);
    float previous = Distance();
    const int frames = static_cast<int>(std::lround(c.seconds / HeadlessEngine::kFrameSeconds));
    for (int i = 0; i < frames; ++i) {
      game.Step();
      EXPECT_LT(Distance(), previous) << "frame " << i;
      EXPECT_LE(tutorial.handObject.position().x, kTo.x);
      EXPECT_FLOAT_EQ(tutorial.handObject.position().y, kTo.y);
      previous = Distance();
    }
    const double wt = 2 / c.smoothSpeed * c.seconds;
    EXPECT_NEAR(Distance(), 4 * (1 + wt) * std::exp(-wt), 0.02) << c.smoothSpeed << " " << c.seconds;
  }
}

TEST_F(TutorialHandGlideTest, StartsAgainFromTheBlockWithinHalfAUnitOfTheTargetUntilReset) {
  Start(1);
  // From rest the curve comes within 0.5 of a target 4 away after about 1.8 s: (1 + 2t) e^(-2t) = 1/8.
  int restarts = 0;
  float closest = Distance();
  for (int frame = 0; frame < 60 * 4; ++frame) {
    const float before = Distance();
    game.Step();
    if (Distance() > before) {
      ++restarts;
      EXPECT_EQ(tutorial.handObject.position(), kFrom);
      EXPECT_NEAR(frame * HeadlessEngine::kFrameSeconds, restarts == 1 ? 1.8 : 3.6, 0.1);
    }
    closest = std::min(closest, Distance());
  }
  EXPECT_EQ(restarts, 2);
  EXPECT_GT(closest, 0.5f);

  tutorial.Reset();
  EXPECT_FALSE(tutorial.handObject.activeSelf());
  const Vec3 stopped = tutorial.handObject.position();
  game.Step(10);
  EXPECT_EQ(tutorial.handObject.position(), stopped);
}

TEST_F(TutorialHandGlideTest, NoSmoothingTimeJumpsBackEveryFrame) {
  Start(0);
  for (int i = 0; i < 5; ++i) {
    game.Step();
    EXPECT_EQ(tutorial.handObject.position(), kFrom);
  }
}

}  // namespace
