#pragma once

#include <string>

#include "platform/core/math_types.h"
#include "platform/gui/button.h"
#include "platform/gui/rich_text_label.h"
#include "platform/gui/text_label.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_object.h"

// Small building blocks for authoring scene content in code, as the editor's menus would create it.
namespace authoring {

// A world object drawn with a sprite.
SceneObject Sprite(const std::string& name, SceneObject parent, const std::string& sprite, int sorting = 0);
// An interface rectangle at an anchored position.
SceneObject Panel(const std::string& name, SceneObject parent, Vec2 position, Vec2 size);
Ref<RichTextLabel> RichLabel(const std::string& name, SceneObject parent, Vec2 position, const std::string& text);
Ref<TextLabel> Label(const std::string& name, SceneObject parent, Vec2 position);
// An interface button with its image; the caller adds its click listeners.
Ref<Button> MakeButton(const std::string& name, SceneObject parent, Vec2 position, const std::string& image);
// The same, clicking when pressed.
Ref<Button> ClickButton(const std::string& name, SceneObject parent, Vec2 position, const std::string& image);

constexpr Vec2 kPopupSize{900, 1100};
// A popup, hidden: it stretches over the whole screen, its backdrop dimming the game and taking every touch
// outside its panel (a picture of `panelSize` at the centre), so no control under it can be pressed while
// it shows. Its content is laid out from the screen's centre, over the panel.
SceneObject Popup(const std::string& name, SceneObject canvas, const std::string& image, Vec2 panelSize = kPopupSize);

}  // namespace authoring
