#include "ui/popup_controller.h"

#include <string>

#include "boosters/booster_controller.h"
#include "game/block_controller.h"
#include "game/data_in_game.h"
#include "game/playing_controller.h"
#include "platform/engine.h"
#include "ui/sound_controller.h"

bool PopupController::isBoard8x8 = true;
Ref<PopupController> PopupController::instance;

namespace {

const bool resetRegistered = [] {
  Engine::RegisterStaticReset([] {
    PopupController::isBoard8x8 = true;
    PopupController::instance = {};
  });
  return true;
}();

void SetActiveIfAny(SceneObject object, bool active) {
  if (object) object.SetActive(active);
}

}  // namespace

void PopupController::Awake() { instance = Ref<PopupController>(this); }

void PopupController::AddSetUpWhenPlay(ISetUpWhenPlay& play) { setUpWhenPlays.push_back(Ref<ISetUpWhenPlay>(&play)); }

void PopupController::OnEventChangeBoard(bool Board8x8) {
  isBoard8x8 = Board8x8;
  if (boardsSelected.size() < 2) return;
  SetActiveIfAny(boardsSelected[0], Board8x8);
  SetActiveIfAny(boardsSelected[1], !Board8x8);
}

void PopupController::OnEventStart() {
  BlockController::instance->Reset();
  BoosterController::instance->Restart();
  SetActiveIfAny(canvasMain, false);
  SetActiveIfAny(board10x10, !isBoard8x8);
  SetActiveIfAny(board8x8, isBoard8x8);
  PlayingController::gridWidth = isBoard8x8 ? WIDTH_BOARD_1 : WIDTH_BOARD_2;
  PlayingController::gridHeight = isBoard8x8 ? HEIGHT_BOARD_1 : HEIGHT_BOARD_2;
  for (const Ref<ISetUpWhenPlay>& play : setUpWhenPlays) {
    if (play) play->SetUp();
  }
  secondChance = 2;
  watchAdSecondChance = false;
  PlayingController::instance->NewGame();
}

void PopupController::GameOver() {
  // Seam: the second-chance offer (AdManager.IsRewardedVideoReady with an offer left, then the
  // SecondChance popup) comes with the ad manager. Without a ready video the game ends at once.
  PlayingController::instance->GameOver();
}

void PopupController::OnEventGameEnd() { PlayingController::instance->GameOver(); }

void PopupController::ShowGameOverPopUp() {
  SetActiveIfAny(gameOverPopup, true);
  const int best = isBoard8x8 ? DataInGame::BestScore8x8 : DataInGame::BestScore10x10;
  if (bestScoreGameOver) bestScoreGameOver->SetText(std::to_string(best));
  if (scoreGameOver) scoreGameOver->SetText(std::to_string(DataInGame::CurrentScore));
  SoundController::instance->GameOverSound();
}
