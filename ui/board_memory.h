#pragma once

#include "platform/scene/scene_component.h"

// The menu opens on the board chosen last time: the player's choice is kept under "ChosenBoard" (0 for the
// small board, 1 for the large one).
class BoardMemory : public Component<BoardMemory> {
 public:
  void Start() override;

  // The player chose a board on the menu.
  static void Remember(bool smallBoard);
};
