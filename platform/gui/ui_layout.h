#pragma once

#include <functional>
#include <optional>

#include "platform/gui/rect_transform.h"
#include "platform/scene/scene_object.h"

class Scene;

// Where interface elements stand on the screen: each rect transform laid out in its parent's rectangle,
// scaled around its pivot, from its canvas down. Screen rectangles are in pixels, origin bottom left.
namespace ui_layout {

// The element's rectangle on a screen of that size; none when the object is not under a canvas.
std::optional<UIRect> ScreenRect(SceneObject object, int screenWidth, int screenHeight);

// The rectangle the element is laid out in (its parent's rectangle, in the parent's own canvas units);
// none when the object is not under a canvas.
std::optional<UIRect> ParentRect(SceneObject object, int screenWidth, int screenHeight);

// Every active object under the scene's canvases in drawing order (canvases by sorting order, then
// parents before children, earlier siblings first), with its screen rectangle: later ones draw on top.
void VisitInDrawOrder(Scene& scene, int screenWidth, int screenHeight,
                      const std::function<void(SceneObject object, const UIRect& screen)>& visit);

}  // namespace ui_layout
