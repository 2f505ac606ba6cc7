#include "app/page_tabs.h"

#include "game/data_in_game.h"
#include "game/playing_controller.h"
#include "platform/scene/scene.h"
#include "ui/continue_offer.h"
#include "ui/device_switch.h"
#include "ui/ui_manager.h"

void ShowProgressOfOtherTabs() {
  DeviceSwitches::NoteChangedElsewhere();
  if (DataInGame::TakeStoredBest() && PlayingController::instance) PlayingController::instance->TakeBestScore();
  // Only an active offer: the menu is showing, so no game of this tab is in progress.
  if (const Ref<ContinueOffer> offer = Scene::Current().FindObjectOfType<ContinueOffer>()) offer->Refresh();
}

void SayGameHeldElsewhere() {
  constexpr float kSeconds = 3;
  const Ref<UIManager> ui = UIManager::Instance();
  if (ui && ui->panelMessage) ui->ShowMessage("This game goes on in another tab", true, kSeconds);
}
