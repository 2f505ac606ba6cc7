/*
 * Turns calls for moves, scales, fades and delayed calls into TweenDrivers and starts them on the
 * current engine's tween system, returning a handle with the serial. The public methods choose
 * accessors and leave the work to the shared builders. A driver works in two stages: begin reads
 * the start value when the tween starts and returns a writer, which is then given the eased
 * progress. Nothing is written to the target here; that waits until the system advances the tween
 * or kills it with complete.
 */
#include "platform/animation/tween.h"

#include <utility>

#include "platform/animation/tween_system.h"
#include "platform/scene/engine.h"

namespace {

TweenHandle Start(TweenDriver driver, float duration) {
  return TweenHandle(Engine::Current().tweens().Start(std::move(driver), duration));
}

// Progress is not clamped, so an ease that overshoots carries the value past its end: from 2 to 6
// at p = 1.25 gives 7.
float Lerp(float from, float to, float p) { return from + (to - from) * p; }

Vec3 Lerp(Vec3 from, Vec3 to, float p) { return from + (to - from) * p; }

// Tweens one coordinate (0 = x, 1 = y) of a position read and written through `get`/`set`.
template <class Get, class Set>
TweenHandle MoveAxis(SceneObject target, int axis, float to, float duration, Get get, Set set) {
  TweenDriver driver;
  driver.target = target;
  // The system asks this before it calls begin or the writer, which is why those use the target
  // without a test of their own.
  driver.targetAlive = [target] { return static_cast<bool>(target); };
  driver.begin = [target, axis, to, get, set]() -> std::function<void(float)> {
    Vec3 start = get(target);
    float from = axis == 0 ? start.x : start.y;
    return [target, axis, from, to, get, set](float p) {
      // Reading the position afresh lets an x tween and a y tween run on one object together; a
      // position saved at the start would undo the other's steps.
      Vec3 now = get(target);
      (axis == 0 ? now.x : now.y) = Lerp(from, to, p);
      set(target, now);
    };
  };
  return Start(std::move(driver), duration);
}

template <class Get, class Set>
TweenHandle MoveVector(SceneObject target, Vec3 to, float duration, Get get, Set set) {
  TweenDriver driver;
  driver.target = target;
  driver.targetAlive = [target] { return static_cast<bool>(target); };
  driver.begin = [target, to, get, set]() -> std::function<void(float)> {
    Vec3 from = get(target);
    // All three axes are written from the saved start, so a change made to the position by other
    // code during the tween is overwritten at the next step.
    return [target, from, to, set](float p) { set(target, Lerp(from, to, p)); };
  };
  return Start(std::move(driver), duration);
}

// Tweens a float member reached through `field` on a live component.
template <class T, class Field>
TweenHandle FadeComponent(Ref<T> target, float to, float duration, Field field) {
  TweenDriver driver;
  // Kill by object finds a fade through this. With a null component it stays unset, and
  // targetAlive ends the tween before begin could dereference the component.
  if (target) driver.target = target->gameObject();
  driver.targetAlive = [target] { return static_cast<bool>(target); };
  driver.begin = [target, to, field]() -> std::function<void(float)> {
    float from = field(*target);
    return [target, from, to, field](float p) { field(*target) = Lerp(from, to, p); };
  };
  return Start(std::move(driver), duration);
}

// The getter and setter passed to a builder must belong to the same space: a world position
// written back as a local one would make an object under a moved parent jump.
Vec3 WorldPosition(SceneObject object) { return object.position(); }
void SetWorldPosition(SceneObject object, Vec3 value) { object.SetPosition(value); }
Vec3 LocalPosition(SceneObject object) { return object.localPosition(); }
void SetLocalPosition(SceneObject object, Vec3 value) { object.SetLocalPosition(value); }
Vec3 LocalScale(SceneObject object) { return object.localScale(); }
void SetLocalScale(SceneObject object, Vec3 value) { object.SetLocalScale(value); }

}  // namespace

TweenHandle Tween::Move(SceneObject target, Vec3 to, float duration) {
  return MoveVector(target, to, duration, WorldPosition, SetWorldPosition);
}

TweenHandle Tween::MoveX(SceneObject target, float to, float duration) {
  return MoveAxis(target, 0, to, duration, WorldPosition, SetWorldPosition);
}

TweenHandle Tween::MoveY(SceneObject target, float to, float duration) {
  return MoveAxis(target, 1, to, duration, WorldPosition, SetWorldPosition);
}

TweenHandle Tween::LocalMove(SceneObject target, Vec3 to, float duration) {
  return MoveVector(target, to, duration, LocalPosition, SetLocalPosition);
}

TweenHandle Tween::LocalMoveX(SceneObject target, float to, float duration) {
  return MoveAxis(target, 0, to, duration, LocalPosition, SetLocalPosition);
}

TweenHandle Tween::LocalMoveY(SceneObject target, float to, float duration) {
  return MoveAxis(target, 1, to, duration, LocalPosition, SetLocalPosition);
}

TweenHandle Tween::Scale(SceneObject target, Vec3 to, float duration) {
  return MoveVector(target, to, duration, LocalScale, SetLocalScale);
}

// The accessors must return float&, since the same one reads the start value and is assigned
// through by the writer.
TweenHandle Tween::Fade(Ref<SpriteRenderer> target, float to, float duration) {
  return FadeComponent(target, to, duration, [](SpriteRenderer& r) -> float& { return r.color.a; });
}

TweenHandle Tween::Fade(Ref<Graphic> target, float to, float duration) {
  return FadeComponent(target, to, duration, [](Graphic& g) -> float& { return g.color.a; });
}

TweenHandle Tween::Fade(Ref<CanvasGroup> target, float to, float duration) {
  return FadeComponent(target, to, duration, [](CanvasGroup& g) -> float& { return g.alpha; });
}

TweenHandle Tween::DelayedCall(float delay, std::function<void()> callback) {
  // Without targetAlive the tween counts as alive, so the callback runs whatever objects are
  // destroyed meanwhile. Killing the handle with complete runs it early; killing it without drops
  // it.
  TweenDriver driver;
  // A zero-length tween applies its end exactly once, when the delay has run out.
  driver.begin = [callback = std::move(callback)]() -> std::function<void(float)> {
    return [callback](float) {
      if (callback) callback();
    };
  };
  // With a delay of 0.5 s and frames of 0.2 s, the waited time reaches 0.6 in the third frame, and
  // the callback runs then.
  return Start(std::move(driver), 0).SetDelay(delay);
}

int Tween::Kill(SceneObject target, bool complete) { return Engine::Current().tweens().KillTarget(target, complete); }

// Tweens still waiting out their delay are counted, delayed calls included.
int Tween::ActiveCount() { return static_cast<int>(Engine::Current().tweens().ActiveCount()); }
