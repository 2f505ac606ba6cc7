#pragma once

#include <nlohmann/json.hpp>
#include <string>

// What a player can see of the game at this moment, read from the scene: shared by the runner's `dump`
// and the page's trace, so both describe a game in the same words.
namespace game_report {

// The game's state ("NONE", "WATING", "PLAY", "OTHER_SCREEN"), the score, the best score, the combo, the
// board as a picture (top row first), the row waiting below it, the boosters' charges and the popup shown.
nlohmann::ordered_json Read();

// "secondchance", "gameover", "pause", "menu" or "none".
std::string PopupName();

// Whether the game waits for the player: a choice on a popup, or the board at rest in play.
bool WaitsForChoiceOrPlayer();

}  // namespace game_report
