#pragma once

#include <optional>
#include <string>

#include "platform/core/math_types.h"
#include "platform/gui/button.h"
#include "platform/scene/component_ref.h"

class HeadlessEngine;

// The scene's controls as a player finds them on screen, by the name the scene gives them, and pressed
// as a finger presses them: at the centre of the control, through the engine's event system.
namespace screen_controls {

enum class Reach { Pressable, Hidden, Covered, NotInteractive };

// "hidden", "covered" or "not interactive"; empty for a pressable control.
const char* ReasonText(Reach reach);

// The centre of the control on the screen (pixels, origin bottom left); none when it lies off the screen
// or has no place on it.
std::optional<Vec2> CentreOnScreen(const Button& control);

// Whether a finger at the control's centre would press it: hidden when inactive or off the screen,
// covered when something else on screen catches the touch there, not interactive when it is switched off.
Reach ReachOf(const Button& control);

// The button of that name; among several sharing the name (a restart button on each popup), the one a
// finger can press, else one that shows. None when no button has the name.
Ref<Button> Find(const std::string& name);

// Presses and releases at the control's centre within one frame and runs that frame, when the control
// can be pressed; returns its reach either way.
Reach Press(HeadlessEngine& headless, const Button& control);

}  // namespace screen_controls
