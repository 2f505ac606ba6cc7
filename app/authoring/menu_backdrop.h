#pragma once

#include "platform/scene/scene_object.h"

// The menu's backdrop on `background`, an interface rectangle of 1080 x 1920 units: a gradient from the
// top's navy to the bottom's ink, and the loose blocks scattered in its corners (`menu_block_<i>`), which
// stretch with it whatever size it is given.
void AuthorMenuBackdrop(SceneObject background);
