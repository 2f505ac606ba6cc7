/*
 * Describes the running game by reading the controllers' shared instances, without changing them.
 * Read gathers the values and the board text into one JSON object, taking the popup's name from
 * PopupName. WaitsForChoiceOrPlayer uses the same name together with the board's state to tell
 * when the game has come to rest.
 */
#include "app/runner/game_report.h"

#include "app/runner/board_picture.h"
#include "boosters/booster_controller.h"
#include "game/playing_controller.h"
#include "ui/popup_controller.h"
#include "ui/second_chance.h"

namespace game_report {

namespace {

const char* StateName(GameState state) {
  switch (state) {
    case GameState::NONE: return "NONE";
    case GameState::WATING: return "WATING";
    case GameState::PLAY: return "PLAY";
    case GameState::OTHER_SCREEN: return "OTHER_SCREEN";
  }
  return "NONE";
}

}  // namespace

// The keys are present even before the controllers exist, with "NONE", zeros and empty values, so
// a reader need not test for them. The ordered JSON type keeps them in the order written here.
nlohmann::ordered_json Read() {
  nlohmann::ordered_json state;
  const PlayingController* controller = PlayingController::instance.get();
  state["state"] = controller ? StateName(controller->currentGameState) : "NONE";
  state["score"] = controller ? controller->currentScore : 0;
  state["best"] = controller ? controller->highScore : 0;
  state["combo"] = controller ? controller->comboBlockLine : 0;
  state["board"] = controller ? BoardPicture::ReadGrid() : std::vector<std::string>{};
  state["preview"] = controller ? BoardPicture::ReadPreview() : std::string();
  nlohmann::ordered_json boosters = nlohmann::ordered_json::array();
  if (BoosterController::instance) {
    for (const auto& hint : BoosterController::instance->hintInfors) boosters.push_back(hint.current);
  }
  state["boosters"] = boosters;
  state["popup"] = PopupName();
  return state;
}

std::string PopupName() {
  const PopupController* popups = PopupController::instance.get();
  if (!popups) return "none";
  // An object can be active itself under an inactive parent, so the whole hierarchy counts.
  auto shown = [](SceneObject object) { return object && object.activeInHierarchy(); };
  // The order decides when several are active: the second-chance popup wins over game over, then
  // pause, then the menu.
  if (popups->secondChancePopup && shown(popups->secondChancePopup->gameObject())) return "secondchance";
  if (shown(popups->gameOverPopup)) return "gameover";
  if (shown(popups->pausePopup)) return "pause";
  if (shown(popups->canvasMain)) return "menu";
  return "none";
}

bool WaitsForChoiceOrPlayer() {
  // These two popups hold the game until a choice is made; pause and the menu do not count as
  // waiting here.
  const std::string popup = PopupName();
  if (popup == "secondchance" || popup == "gameover") return true;
  if (!PlayingController::instance) return false;
  const PlayingController& controller = *PlayingController::instance;
  return controller.currentGameState == GameState::PLAY && controller.blockState == BlockState::NONE &&
         !controller.BoardWorkUnderWay();
}

}  // namespace game_report
