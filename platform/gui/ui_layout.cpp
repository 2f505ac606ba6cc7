/*
 * Places interface elements by carrying two things down the tree: a frame that maps local units to
 * pixels, and the element's rectangle measured from its pivot. A canvas supplies the first
 * placement and each child is derived from its parent's. Single lookups climb to the canvas and
 * replay the steps downwards, while the draw-order visit walks whole trees with the same step, so
 * both place a child by the same rule.
 */
#include "platform/gui/ui_layout.h"

#include <algorithm>
#include <vector>

#include "platform/gui/canvas.h"
#include "platform/scene/scene.h"

namespace ui_layout {

namespace {

// Maps an element's local coordinates (canvas units, origin at its pivot) to screen pixels.
struct Frame {
  Vec2 origin;
  Vec2 scale{1, 1};

  UIRect Apply(const UIRect& local) const {
    return {origin.x + local.x * scale.x, origin.y + local.y * scale.y, local.width * scale.x, local.height * scale.y};
  }
};

// An element placed in its parent: its own frame and its rectangle in its own coordinates.
struct Placed {
  Frame frame;
  UIRect local;
};

// The root's origin is the screen's lower-left corner, and its scale is pixels per canvas unit.
Placed RootOf(const Canvas& canvas, int screenWidth, int screenHeight) {
  const float scale = canvas.ScaleFactor(screenWidth, screenHeight);
  return {{{0, 0}, {scale, scale}}, canvas.RootRect(screenWidth, screenHeight)};
}

Placed ChildOf(const Placed& parent, SceneObject child) {
  Ref<RectTransform> rect = child.GetComponent<RectTransform>();
  // An object without a rect transform passes its parent's placement on unchanged, and its own
  // local scale is not applied.
  if (!rect) return parent;
  const UIRect inParent = rect->RectIn(parent.local);
  const Vec2 pivot{inParent.x + inParent.width * rect->pivot.x, inParent.y + inParent.height * rect->pivot.y};
  const Vec3 scale = child.localScale();
  Placed placed;
  // The pivot becomes the new origin, so the child's scale leaves that point in place. Under a
  // parent at origin 0 and scale 2, a child from x 100 to 150 with pivot 0.5 has its pivot at 125,
  // or pixel 250. At local scale 1 it spans pixels 200 to 300, at 0.5 it spans 225 to 275.
  placed.frame.origin = {parent.frame.origin.x + pivot.x * parent.frame.scale.x,
                         parent.frame.origin.y + pivot.y * parent.frame.scale.y};
  placed.frame.scale = {parent.frame.scale.x * scale.x, parent.frame.scale.y * scale.y};
  placed.local = {inParent.x - pivot.x, inParent.y - pivot.y, inParent.width, inParent.height};
  return placed;
}

void Visit(SceneObject object, const Placed& placed, const std::function<void(SceneObject, const UIRect&)>& visit) {
  visit(object, placed.frame.Apply(placed.local));
  for (const SceneObject& child : object.children()) {
    // An inactive child is skipped with everything under it. The object passed in is not checked
    // here, so the caller must do that.
    if (child.activeSelf()) Visit(child, ChildOf(placed, child), visit);
  }
}

}  // namespace

namespace {

// The element placed from its canvas down; none when it is not under a canvas.
std::optional<Placed> PlaceFromCanvas(SceneObject object, int screenWidth, int screenHeight) {
  // Collected from the element upwards, without the canvas object itself, and stops at the nearest
  // canvas. Active and enabled states are not looked at.
  std::vector<SceneObject> chain;
  Ref<Canvas> canvas;
  for (SceneObject up = object; up; up = up.parent()) {
    canvas = up.GetComponent<Canvas>();
    if (canvas) break;
    chain.push_back(up);
  }
  if (!canvas) return std::nullopt;
  Placed placed = RootOf(*canvas, screenWidth, screenHeight);
  // Each placement needs its parent's, so the chain is replayed from the canvas end.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) placed = ChildOf(placed, *it);
  return placed;
}

}  // namespace

std::optional<UIRect> ScreenRect(SceneObject object, int screenWidth, int screenHeight) {
  const std::optional<Placed> placed = PlaceFromCanvas(object, screenWidth, screenHeight);
  if (!placed) return std::nullopt;
  return placed->frame.Apply(placed->local);
}

std::optional<UIRect> ParentRect(SceneObject object, int screenWidth, int screenHeight) {
  if (!object || !object.parent()) return std::nullopt;
  const std::optional<Placed> parent = PlaceFromCanvas(object.parent(), screenWidth, screenHeight);
  if (!parent) return std::nullopt;
  // Left unscaled and measured from the parent's pivot, which is the form RectIn takes.
  return parent->local;
}

void VisitInDrawOrder(Scene& scene, int screenWidth, int screenHeight,
                      const std::function<void(SceneObject, const UIRect&)>& visit) {
  std::vector<Ref<Canvas>> canvases;
  // Only root objects are searched for canvases to start from.
  for (const SceneObject& root : scene.RootObjects()) {
    if (!root.activeSelf()) continue;
    Ref<Canvas> canvas = root.GetComponent<Canvas>();
    if (canvas && canvas->enabled()) canvases.push_back(canvas);
  }
  // The stable sort keeps canvases of equal order in the scene's root order, so ties draw the same
  // way each frame.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Ref<Canvas>& a, const Ref<Canvas>& b) { return a->sortingOrder < b->sortingOrder; });
  for (const Ref<Canvas>& canvas : canvases) {
    Visit(canvas->gameObject(), RootOf(*canvas, screenWidth, screenHeight), visit);
  }
}

}  // namespace ui_layout
