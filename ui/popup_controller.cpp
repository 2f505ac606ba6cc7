#include "ui/popup_controller.h"

#include <string>

#include "ads/ad_manager.h"
#include "boosters/booster_controller.h"
#include "game/block_controller.h"
#include "game/data_in_game.h"
#include "game/playing_controller.h"
#include "platform/input/input_state.h"
#include "platform/scene/engine.h"
#include "ui/rewarded_video_watch.h"
#include "ui/sound_controller.h"
#include "ui/timer.h"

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

constexpr int kOffersPerGame = 2;
constexpr float kReplayLockSeconds = 5;

using Velmora::AdManager;

void SetActiveIfAny(SceneObject object, bool active) {
  if (object) object.SetActive(active);
}

// A second finger on the screen is taken for a slip, not a press.
bool TwoFingersDown() { return Input::touchCount() >= 2; }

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
  PrepareBoard();
  secondChance = kOffersPerGame;
  watchAdSecondChance = false;
  noVideo_ = false;
  PlayingController::instance->NewGame();
}

void PopupController::PrepareBoard() {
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
}

void PopupController::OnEventPause(bool visible) {
  if (TwoFingersDown()) return;
  SetActiveIfAny(pausePopup, visible);
  PlayingController::instance->PauseGame(visible);
}

void PopupController::OnEventRestart() {
  if (TwoFingersDown()) return;
  // The restart does not wait for the advertisement.
  if (AdManager::IsInterstitialReady()) AdManager::ShowInterstitial("RestartGame", -1);
  BoosterController::instance->Restart();
  PlayingController::instance->RestartGame();
  secondChance = kOffersPerGame;
  watchAdSecondChance = false;
  noVideo_ = false;
}

void PopupController::OnEventButtonReplayInPlaying(Button& button) {
  // A press the restart refuses (two fingers) must not cost the button its next five seconds.
  if (TwoFingersDown() || PlayingController::instance->BlockDrag()) return;
  button.interactable = false;
  Timer::Schedule(*this, kReplayLockSeconds, [target = Ref<Button>(&button)] {
    if (target) target->interactable = true;
  });
}

void PopupController::OnEventMainMenu() {
  SetActiveIfAny(canvasMain, true);
  Time::SetTimeScale(1);
  PlayingController::instance->GoToMainMenu();
}

void PopupController::GameOver() {
  // The offer is used up as soon as it is shown, taken or not.
  const bool offerLeft = secondChance >= 1 && secondChancePopup;
  if (AdManager::IsRewardedVideoReady() && offerLeft) {
    --secondChance;
    noVideo_ = false;
    secondChancePopup->gameObject().SetActive(true);
    secondChancePopup->Show();
    return;
  }
  noVideo_ = offerLeft;
  PlayingController::instance->GameOver();
}

bool PopupController::OnEventWatchAdsSecondChance() {
  if (!AdManager::IsRewardedVideoReady()) return false;
  watchAdSecondChance = true;
  const Ref<PopupController> self(this);
  // The offer was closed when the player accepted, so no countdown is left to end the game; while it
  // still shows, its countdown decides.
  const auto offerClosed = [self] {
    return !self->secondChancePopup || !self->secondChancePopup->gameObject().activeSelf();
  };
  return RewardedVideoWatch::Show(
      *this, "SecondChance",
      [self, offerClosed](bool rewarded) {
        // A start or restart since the request dropped this offer: its result no longer belongs to the game.
        if (!self || !self->watchAdSecondChance) return;
        self->watchAdSecondChance = false;
        if (rewarded) {
          PlayingController::instance->SecondChance();
        } else if (offerClosed()) {
          self->OnEventGameEnd();
        }
      },
      // A video closed before its reward brings no answer: without this the game would wait for ever.
      [self, offerClosed] {
        if (!self || !self->watchAdSecondChance || !offerClosed()) return;
        self->watchAdSecondChance = false;
        self->OnEventGameEnd();
      });
}

void PopupController::OnEventGameEnd() { PlayingController::instance->GameOver(); }

void PopupController::ShowGameOverPopUp() {
  SetActiveIfAny(gameOverPopup, true);
  SetActiveIfAny(noVideoLine, noVideo_);
  const int best = isBoard8x8 ? DataInGame::BestScore8x8 : DataInGame::BestScore10x10;
  if (bestScoreGameOver) bestScoreGameOver->SetText(std::to_string(best));
  if (scoreGameOver) scoreGameOver->SetText(std::to_string(DataInGame::CurrentScore));
  SoundController::instance->GameOverSound();
}
