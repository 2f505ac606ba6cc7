#pragma once

#include "platform/scene/scene_object.h"

class PopupController;

// The back key (`QuitGame`) and where it leads from each screen, top first: the quit question's `cancel`,
// the second-chance offer's `game_end`, the game-over popup's `menu`, the pause popup's `resume`, the menu
// (which asks "Quit the game?" on the `QuitPopup`, with `cancel` and `quit`), and in a game the `pause`
// button of `gameUI`. Authored after the screens, whose controls it presses.
void AuthorBackKey(PopupController& popups, SceneObject canvas, SceneObject gameUI);
