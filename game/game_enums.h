#pragma once

#include <cstdint>

// Game state of the controller.
enum class GameState : std::uint8_t {
  NONE = 0,
  WATING = 1,
  PLAY = 2,
  OTHER_SCREEN = 3,
};

// The next request for the board routine.
enum class BlockState : std::uint8_t {
  NONE = 0,
  MOVE_NEXT_LINE = 1,
  FALL = 2,
  DELETE_LINE = 3,
  RESTART_GAME = 4,
  SECOND_CHANCE = 5,
  GAME_OVER = 6,
  TUTORIAL = 7,
  SHOW_GAME_OVER_POPUP = 8,
};

// The armed booster; also the mark a block carries while a booster destroys it.
// The enumerator names are the stock keys in the preferences.
enum class BoosterType : int {
  NONE = 0,
  ONE_BLOCK_DESTROY = 1,
  ONE_ROW_DESTROY = 2,
  CUSTOM_MOVE_BLOCK = 3,
};
