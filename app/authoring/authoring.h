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
// A number read at a glance, untouchable: its rectangle holds five digits of its size.
Ref<RichTextLabel> Figure(const std::string& name, SceneObject parent, Vec2 position, float fontSize, Color colour);
// An interface button with its image; the caller adds its click listeners.
Ref<Button> MakeButton(const std::string& name, SceneObject parent, Vec2 position, const std::string& image);

}  // namespace authoring
