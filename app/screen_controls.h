#pragma once

#include <string>

#include "platform/gui/button.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_object.h"

// The scene's controls as a player finds them on screen, by the name the scene gives them.
namespace screen_controls {

// Active, and not covered by a shown screen that takes touches (a group that blocks rays) drawn over it.
bool IsOnScreen(SceneObject control);

// The button of that name; among several sharing the name (a restart button on each popup), the one on
// screen. None when no button has the name.
Ref<Button> Find(const std::string& name);

}  // namespace screen_controls
