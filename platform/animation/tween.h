#pragma once

#include <functional>

#include "platform/animation/tween_handle.h"
#include "platform/core/math_types.h"
#include "platform/graphics/sprite_renderer.h"
#include "platform/gui/canvas_group.h"
#include "platform/gui/graphic.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_object.h"

// The tweening library as game code calls it. A tween reads its start value when it starts (after its
// delay), moves to the end value over `duration` seconds of game time with Ease::Default unless told
// otherwise, and stops silently when its target is destroyed. Move tweens target the object; fades target
// the component and count as tweens of its object for Kill.
class Tween {
 public:
  // World position; the X and Y forms leave the other axes as they are at each step.
  static TweenHandle Move(SceneObject target, Vec3 to, float duration);
  static TweenHandle MoveX(SceneObject target, float to, float duration);
  static TweenHandle MoveY(SceneObject target, float to, float duration);
  // Position relative to the parent.
  static TweenHandle LocalMove(SceneObject target, Vec3 to, float duration);
  static TweenHandle LocalMoveX(SceneObject target, float to, float duration);
  static TweenHandle LocalMoveY(SceneObject target, float to, float duration);
  static TweenHandle Scale(SceneObject target, Vec3 to, float duration);

  // Alpha of the colour (or of the group), other channels left alone.
  static TweenHandle Fade(Ref<SpriteRenderer> target, float to, float duration);
  static TweenHandle Fade(Ref<Graphic> target, float to, float duration);
  static TweenHandle Fade(Ref<CanvasGroup> target, float to, float duration);

  // Runs `callback` once after `delay` seconds of game time; not tied to any object.
  static TweenHandle DelayedCall(float delay, std::function<void()> callback);

  // Kills every tween on this object (with `complete`, each ends at its end value first); returns how many.
  static int Kill(SceneObject target, bool complete = false);
  static int ActiveCount();
};
