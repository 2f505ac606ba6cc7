/*
 * Runs the authored game scene without a display and drives it frame by frame. The shorter
 * constructors delegate to the one taking services, which builds the scene and repeats the start
 * action's set-up in order. A test then calls SetUpBoard or StartGame, feeds pointer input and
 * steps frames for it to take effect. Waiting is measured in frames, not in real time.
 */
#include "tests/kit/game_fixture.h"

#include <cassert>
#include <utility>

#include "app/authoring/game_scene.h"
#include "app/runner/board_picture.h"
#include "boosters/booster_controller.h"
#include "game/block_controller.h"
#include "game/game_enums.h"
#include "game/playing_controller.h"
#include "platform/scene/scene.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/test_services.h"
#include "ui/popup_controller.h"

GameFixture::GameFixture() : GameFixture(Options{}) {}

GameFixture::GameFixture(Options options) : GameFixture(options, TestServices()) {}

GameFixture::GameFixture(Options options, EngineServices services)
    : headless_(std::make_unique<HeadlessEngine>(std::move(services), options.seed)) {
  Engine& engine = headless_->engine();
  engine.prefs().SetInt("Tutorial", options.tutorial ? 0 : 1);
  BuildGameScene(engine.scene());
  // The instance pointers are dereferenced right after this, so the scene gets its first frame
  // here.
  Step();

  PopupController& popups = *PopupController::instance;
  popups.OnEventChangeBoard(options.smallBoard);
  // The start action without its new game: the menu goes, so touches reach the game screen.
  popups.canvasMain.SetActive(false);
  BlockController::instance->Reset();
  BoosterController::instance->Restart();
  // The size is chosen before the SetUp calls below, so each of them can already rely on it.
  PlayingController::gridWidth = options.smallBoard ? PopupController::WIDTH_BOARD_1 : PopupController::WIDTH_BOARD_2;
  PlayingController::gridHeight =
      options.smallBoard ? PopupController::HEIGHT_BOARD_1 : PopupController::HEIGHT_BOARD_2;
  for (const Ref<ISetUpWhenPlay>& play : popups.setUpWhenPlays) {
    if (play) play->SetUp();
  }
  controller().ClearAllDataBeginGame(false, true);
  // The booster controller takes its board's cells a moment after the set-up.
  RunSeconds(0.2);
}

GameFixture::~GameFixture() = default;

PlayingController& GameFixture::controller() {
  assert(PlayingController::instance && "the scene has a game controller");
  return *PlayingController::instance;
}

void GameFixture::SetUpBoard(const std::vector<std::string>& picture, const std::string& preview) {
  BoardPicture::SetUp(picture, preview);
  // The grid rebuild runs in this frame, before the state becomes PLAY and input can meet a stale
  // grid.
  Step();
  controller().finishStateInBoard = true;
  controller().SetStateGame(GameState::PLAY);
}

void GameFixture::StartGame() {
  PopupController::instance->OnEventStart();
  RunUntilPlay();
}

bool GameFixture::RunUntil(const std::function<bool()>& done, double seconds) {
  // The fraction is dropped, so a time shorter than one frame steps none. `done` is tested before
  // each step and once after the last: a limit of 2 frames gives up to 3 tests, and a condition
  // that already holds costs no frame.
  const int frames = static_cast<int>(seconds / HeadlessEngine::kFrameSeconds);
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

bool GameFixture::RunUntilPlay(double seconds) {
  return RunUntil([this] { return controller().currentGameState == GameState::PLAY; }, seconds);
}

void GameFixture::PointerDown(Vec2 world) { headless_->PressAt({world.x, world.y, 0}); }

void GameFixture::PointerMove(Vec2 world) { headless_->MoveTo({world.x, world.y, 0}); }

void GameFixture::PointerUp(Vec2 world) { headless_->ReleaseAt({world.x, world.y, 0}); }

void GameFixture::Drag(Vec2 from, Vec2 to) {
  PointerDown(from);
  Step();
  PointerMove(to);
  Step();
  PointerUp(to);
  Step();
}

void GameFixture::Tap(Vec2 world) {
  PointerDown(world);
  Step();
  PointerUp(world);
  Step();
}
