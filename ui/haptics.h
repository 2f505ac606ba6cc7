#pragma once

// The game's buzzes, through the toolkit's vibration, while the player's vibration switch is on: a light
// one when a block is pushed against the end of its slide, a full one when the game is over.
namespace Haptics {

void RefusedPush();
void GameOver();

}  // namespace Haptics
