#pragma once

#include "platform/scene/component_ref.h"
#include "platform/scene/scene_object.h"

class MakeBoardLevel;
class PopupController;
class SoundController;
class TutorialManager;

// The screens of the game scene and the controls that move between them, each click listener bound to its
// handler as the editor binds it: the main menu (`board_small`, `board_large`, `start`), the in-game
// `pause` (locked by the lesson and the sweeps) and `replay` buttons, the pause popup (`resume`, `restart`, `menu`),
// the game-over popup (score, best, `restart`, `menu`), the second-chance popup (digit, fill, `watch_ad`, `game_end`)
// and the `sound` and `music` switches on the menu and the pause popup. `canvas` is the interface root, `menu` the main
// menu under it, `topBar` the in-game bar along the top of the screen.
void AuthorScreensContent(PopupController& popups, SoundController& sound, TutorialManager& tutorial,
                          SceneObject canvas, SceneObject menu, SceneObject topBar, Ref<MakeBoardLevel> small,
                          Ref<MakeBoardLevel> large);
