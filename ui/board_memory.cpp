/*
 * Stores the chosen board as 0 or 1 and replays it to the popup controller at start.
 */
#include "ui/board_memory.h"

#include "platform/scene/engine.h"
#include "platform/storage/prefs_store.h"
#include "ui/popup_controller.h"

namespace {

constexpr const char* kKey = "ChosenBoard";

}  // namespace

void BoardMemory::Start() {
  PrefsStore& prefs = Engine::Current().prefs();
  // With no stored choice the controller is not called.
  if (!prefs.HasKey(kKey) || !PopupController::instance) return;
  PopupController::instance->OnEventChangeBoard(prefs.GetInt(kKey, 0) == 0);
}

void BoardMemory::Remember(bool smallBoard) { Engine::Current().prefs().SetInt(kKey, smallBoard ? 0 : 1); }
