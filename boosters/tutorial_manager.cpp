#include "boosters/tutorial_manager.h"

#include <algorithm>

#include "boosters/grid_effect.h"
#include "game/block_obj.h"
#include "game/game_enums.h"
#include "game/playing_controller.h"
#include "platform/core/log.h"
#include "platform/scene/engine.h"
#include "ui/popup_controller.h"
#include "ui/timer.h"

Ref<TutorialManager> TutorialManager::instance;

namespace {

const bool resetRegistered = [] {
  Engine::RegisterStaticReset([] { TutorialManager::instance = {}; });
  return true;
}();

constexpr float kHandRestartDistance = 0.5f;

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The player restarted the game or left it for the menu.
bool GameLeft() {
  return PlayingController::instance && PlayingController::instance->currentGameState == GameState::OTHER_SCREEN;
}

// The demonstrated block may already be gone (a restart sweeps the board first), so its marker is found by
// being shown rather than through the block.
void HideMarkers(GridEffect& grid) {
  for (const std::vector<SceneObject>* pool : {&grid.blocksGridType1, &grid.blocksGridType2, &grid.blocksGridType3,
                                               &grid.blocksGridType4, &grid.blocksGridType5}) {
    for (SceneObject marker : *pool) {
      if (marker) marker.SetActive(false);
    }
  }
}

}  // namespace

void TutorialManager::Awake() { instance = Ref<TutorialManager>(this); }

void TutorialManager::Update() {
  if (!isUpdate || !handObject) return;
  // The hand and the marker do not stay over a board being swept for a restart or left for the menu.
  if (GameLeft()) {
    Reset();
    return;
  }
  if (HandMakesWay()) return;
  // Critically damped glide toward the target that never overshoots it.
  const float smoothTime = std::max(0.0001f, smoothSpeed);
  const float omega = 2 / smoothTime;
  const float dt = Time::deltaTime();
  const float x = omega * dt;
  const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vec3 position = handObject.position();
  const Vec3 change = position - to;
  const Vec3 k = (velocity + change * omega) * dt;
  velocity = (velocity - k * omega) * e;
  Vec3 next = to + (change + k) * e;
  if (Dot(to - position, next - to) > 0) {
    next = to;
    velocity = {};
  }
  handObject.SetPosition(next);
  if (Vec3::Distance(next, to) <= kHandRestartDistance) handObject.SetPosition(from);
}

// The hand makes way while the player carries the block, and shows the move again from the block when the
// drop was refused (the game waits for the player again); after an accepted drop it waits for the clear.
bool TutorialManager::HandMakesWay() {
  if (!PlayingController::instance) return false;
  const PlayingController& game = *PlayingController::instance;
  if (game.selectedBlock) {
    madeWay_ = true;
    handObject.SetActive(false);
    return true;
  }
  if (!madeWay_) return false;
  if (game.currentGameState != GameState::PLAY) return true;
  madeWay_ = false;
  handObject.SetActive(true);
  handObject.SetPosition(from);
  velocity = {};
  return false;
}

void TutorialManager::ActiveHandMove(float waitTime) {
  Timer::Schedule(*this, waitTime, [this] {
    if (GameLeft()) return;
    const std::vector<SceneObject>& highLights =
        PopupController::isBoard8x8 ? highLightTutorial8x10 : highLightTutorial10x12;
    const auto step = static_cast<std::size_t>(countTutorial);
    if (step >= blockObjs.size() || step >= positionTo.size() || step >= highLights.size() || !blockObjs[step]) {
      Log::Warning("Tutorial: no demonstration for step " + std::to_string(countTutorial));
      return;
    }
    blockObj = blockObjs[step];
    from = blockObj->gameObject().position() + Vec3{static_cast<float>(blockObj->blockType) * 0.5f, 0, 0};
    to = positionTo[step];
    blockObj->ActiveOutLineTutorial(true);
    isUpdate = true;
    if (handObject) {
      handObject.SetActive(true);
      handObject.SetPosition(from);
    }
    if (gridEffect && highLights[step]) gridEffect->ShowGridTutorial(*blockObj, highLights[step].position());
    ++countTutorial;
  });
}

void TutorialManager::Reset() {
  if (handObject) handObject.SetActive(false);
  isUpdate = false;
  madeWay_ = false;
  if (gridEffect && blockObj) gridEffect->HideGrid(*blockObj);
}

void TutorialManager::VisibleButton(bool visible) {
  for (const Ref<Button>& button : buttonsDisable) {
    if (button) button->interactable = visible;
  }
}

void TutorialManager::StartOver() {
  StopAllRoutines();
  Reset();
  if (gridEffect) HideMarkers(*gridEffect);
  blockObj = {};
  velocity = {};
  countTutorial = 0;
  blockObjs.clear();
  positionTo.clear();
}

FrameRoutine TutorialManager::CreateBlockTutorialStep2() {
  for (int i = 0; i < 2; ++i) {
    co_await SecondsWait{0.3f};
    PlayingController::instance->MoveNextLine(false);
  }
  PlayingController::instance->comboBlockLine = 1;
  PlayingController::instance->UpdateAllGridInGame(0.4f);
  co_await SecondsWait{0.4f};
  ActiveHandMove(0.02f);
  PlayingController::instance->finishStateInBoard = true;
  PlayingController::instance->SetBlockState(BlockState::FALL);
}
