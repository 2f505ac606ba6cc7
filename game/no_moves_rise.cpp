#include "game/no_moves_rise.h"

#include "boosters/booster_controller.h"
#include "game/board_snapshot.h"
#include "game/playing_controller.h"
#include "platform/scene/engine.h"
#include "platform/scene/frame_waits.h"
#include "platform/scene/routine_scheduler.h"
#include "ui/ui_manager.h"

void NoMovesRise::OfferIfStuck(PlayingController& controller) {
  if (BoardSnapshot().rules().AnyBlockCanMove()) return;
  CallOff(controller);
  if (Ref<UIManager> ui = UIManager::Instance()) ui->ShowMessage(kMessage, false, kDelaySeconds);
  pending_ = controller.StartRoutine(RiseLater(controller));
}

void NoMovesRise::CallOff(PlayingController& controller) { controller.StopRoutineAndClear(pending_); }

bool NoMovesRise::Pending() const { return pending_ && Engine::Current().routines().IsRunning(pending_); }

FrameRoutine NoMovesRise::RiseLater(PlayingController& controller) {
  co_await SecondsWait{kDelaySeconds};
  // A pause, or a finger still holding a block, keeps the rise until it ends.
  co_await WaitUntil{[&controller] { return !controller.pauseGame && !controller.selectedBlock; }};
  // Cleared first: the turn restarts the board routine, which would call this very routine off.
  pending_ = {};
  if (controller.currentGameState != GameState::PLAY) co_return;
  // A booster armed and left unused would take a target in the turn's clear step.
  BoosterController& booster = *BoosterController::instance;
  if (booster.boosterType != BoosterType::NONE) booster.SetBoosterType(BoosterType::NONE);
  controller.finishStateInBoard = false;
  controller.currentGameState = GameState::WATING;
  controller.SetBlockState(BlockState::FALL);
  controller.ResetManualUpdate();
}
