#include "platform/gui/aspect_ratio_fitter.h"

#include <optional>

#include "platform/device/device.h"
#include "platform/gui/rect_transform.h"
#include "platform/gui/ui_layout.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

void AspectRatioFitter::Update() {
  Ref<RectTransform> rect = gameObject().GetComponent<RectTransform>();
  if (!rect || aspectRatio <= 0) return;
  const Device& device = Engine::Current().device();
  Scene& scene = Engine::Current().scene();
  // Laying out walks up to the canvas every frame; on a screen where nothing moved it would find the same.
  const LaidOutFrom now{scene.visualVersion(), device.screenWidth, device.screenHeight, aspectMode,
                        aspectRatio,           rect->anchorMin,    rect->anchorMax};
  if (laidOut_ && now == laidOutFrom_) return;
  laidOut_ = false;
  const std::optional<UIRect> parent = ui_layout::ParentRect(gameObject(), device.screenWidth, device.screenHeight);
  if (!parent || parent->width <= 0 || parent->height <= 0) return;
  const bool parentWider = parent->width / parent->height > aspectRatio;
  // Fitting matches the parent's shorter side, enveloping its longer one.
  const bool matchHeight = parentWider == (aspectMode == AspectMode::FitInParent);
  const float width = matchHeight ? parent->height * aspectRatio : parent->width;
  const float height = matchHeight ? parent->height : parent->width / aspectRatio;
  // The size beyond the anchors' span: whatever the anchors, the element ends up width x height.
  const float anchoredWidth = parent->width * (rect->anchorMax.x - rect->anchorMin.x);
  const float anchoredHeight = parent->height * (rect->anchorMax.y - rect->anchorMin.y);
  const Vec2 size{width - anchoredWidth, height - anchoredHeight};
  if (size != rect->sizeDelta) {
    rect->sizeDelta = size;
    scene_detail::NoteVisualChange();
  }
  laidOut_ = true;
  laidOutFrom_ = now;
  laidOutFrom_.visualVersion = scene.visualVersion();
}
