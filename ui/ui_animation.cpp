/*
 * Drives one property of a scene object from a start to an end value over time. Play finds the
 * component to write to, may read the present value as the start, and begins at once or through a
 * delay routine. Update then advances elapsedTime and hands it to ApplyAt, which eases and writes
 * the value. At the end of the duration Finish closes the run or, for a loop, calls Play again.
 * The static factories configure an animation found or added by GetUIAnimation and leave Play to
 * the caller, so further options can be set in between.
 */
#include "ui/ui_animation.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/core/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/frame_routine.h"

namespace {

const char* TypeName(UIAnimation::Type type) {
  switch (type) {
    case UIAnimation::Type::PositionX: return "PositionX";
    case UIAnimation::Type::PositionY: return "PositionY";
    case UIAnimation::Type::ScaleX: return "ScaleX";
    case UIAnimation::Type::ScaleY: return "ScaleY";
    case UIAnimation::Type::RotationZ: return "RotationZ";
    case UIAnimation::Type::Width: return "Width";
    case UIAnimation::Type::Height: return "Height";
    case UIAnimation::Type::Color: return "Color";
    case UIAnimation::Type::Alpha: return "Alpha";
  }
  return "?";
}

// Types that are read and written through a RectTransform. Scale and rotation go through the scene
// object itself and need no extra component.
bool NeedsRect(UIAnimation::Type type) {
  return type == UIAnimation::Type::PositionX || type == UIAnimation::Type::PositionY ||
         type == UIAnimation::Type::Width || type == UIAnimation::Type::Height;
}

// Does not clamp t, so a custom curve may overshoot: from 0 to 10 at t = 1.2 gives 12.
float Lerp(float from, float to, float t) { return from + (to - from) * t; }

}  // namespace

void UIAnimation::Start() {
  if (playOnStart) Play();
}

void UIAnimation::Update() {
  if (!isPlaying) return;
  elapsedTime += Time::deltaTime();
  ApplyAt(elapsedTime);
  if (elapsedTime >= duration) {
    // Cleared before Finish, because a loop calls Play there, which may set it again; clearing it
    // afterwards would end the loop after one run.
    isPlaying = false;
    Finish();
  }
}

void UIAnimation::RemapReferences(ReferenceRemap& remap) {
  remap.Remap(rectT);
  remap.Remap(graphic);
  remap.Remap(fadeGroup);
}

void UIAnimation::Play() {
  // Must come first: ReadColor and ReadValue dereference the references it fills in.
  if (!InitTarget()) return;
  // The start value is taken now, before any delay. If the property changes during the delay, the
  // animation still starts from the value read here.
  if (useCurrentFrom) {
    if (type == Type::Color) {
      fromColor = ReadColor();
    } else {
      fromValue = ReadValue();
    }
  }
  // Shows the start value through the delay already; otherwise the property keeps its present
  // value until the first Update of the run.
  if (startOnFirstFrame) ApplyAt(0);
  // Raised for plays without a delay too, so that an immediate Play also cancels an earlier one
  // still waiting.
  ++playSerial_;
  if (startDelay > 0) {
    // Waiting for the delay is not playing: a run still under way from an earlier Play stops here.
    isPlaying = false;
    StartRoutine(StartAfterDelay(playSerial_));
  } else {
    isPlaying = true;
    elapsedTime = 0;
  }
}

FrameRoutine UIAnimation::StartAfterDelay(int serial) {
  co_await SecondsWait{startDelay};
  // A later Play has taken over: if the first call passed 1 and a second raised the serial to 2,
  // the routine holding 1 ends here.
  if (serial != playSerial_) co_return;
  isPlaying = true;
  elapsedTime = 0;
}

void UIAnimation::Finish() {
  switch (loopType) {
    case LoopType::None: {
      // Removal and callback belong to this case alone. An animation from the factories is marked
      // destroyOnFinish, yet it stays on the object when its loopType is Repeat or Reverse.
      if (destroyOnFinish) DestroyAnimation();
      // A copy, so that a callback replacing the callback cannot destroy the one that is running.
      if (auto finished = OnAnimationFinished) finished(gameObject());
      break;
    }
    case LoopType::Repeat: Play(); break;
    case LoopType::Reverse:
      // Otherwise Play would read the present value over the swapped start. A run from 0 to 1 is
      // followed by one from 1 to 0, then 0 to 1 again, each waiting for startDelay because it
      // goes through Play.
      useCurrentFrom = false;
      std::swap(fromValue, toValue);
      std::swap(fromColor, toColor);
      Play();
      break;
  }
}

void UIAnimation::DestroyAnimation() {
  // Lets GetUIAnimation pass over this animation should the object still list it.
  isDestroyed = true;
  isPlaying = false;
  SceneObject::RemoveComponent(this);
  // A CanvasGroup that was on the object before, or that another animation added, is left in
  // place.
  if (fadeGroupAdded && fadeGroup) SceneObject::RemoveComponent(fadeGroup.get());
}

// Looks the component up afresh on each Play, replacing any reference set earlier. ScaleX, ScaleY
// and RotationZ match no branch and so succeed without a lookup.
bool UIAnimation::InitTarget() {
  const SceneObject object = gameObject();
  const char* missing = nullptr;
  if (NeedsRect(type)) {
    rectT = object.GetComponent<RectTransform>();
    if (!rectT) missing = "RectTransform";
  } else if (type == Type::Color) {
    graphic = object.GetComponent<Graphic>();
    if (!graphic) missing = "Graphic";
  } else if (type == Type::Alpha) {
    fadeGroup = object.GetComponent<CanvasGroup>();
    if (!fadeGroup) {
      fadeGroup = object.AddComponent<CanvasGroup>();
      // A fade must not start catching touches meant for what lies below.
      fadeGroup->blocksRaycasts = false;
      fadeGroupAdded = true;
    }
    if (!fadeGroup) missing = "CanvasGroup";
  }
  if (!missing) return true;
  Log::Error(std::string("[UIAnimation] Cannot play ") + TypeName(type) + " animation on '" + object.name() +
             "': it has no " + missing);
  return false;
}

float UIAnimation::ReadValue() const {
  const SceneObject object = gameObject();
  switch (type) {
    case Type::PositionX: return rectT->anchoredPosition.x;
    case Type::PositionY: return rectT->anchoredPosition.y;
    case Type::ScaleX: return object.localScale().x;
    case Type::ScaleY: return object.localScale().y;
    case Type::RotationZ: return object.localEulerAngles().z;
    case Type::Width: return rectT->sizeDelta.x;
    case Type::Height: return rectT->sizeDelta.y;
    case Type::Alpha: return fadeGroup->alpha;
    // Colors are read by ReadColor; here the type leaves the switch and gets fromValue back
    // unchanged.
    case Type::Color: break;
  }
  return fromValue;
}

::Color UIAnimation::ReadColor() const { return graphic->color; }

float UIAnimation::EasedProgress(float time) const {
  // A zero duration counts as complete, which also avoids dividing by zero. Time past the end is
  // capped so that the last frame lands on the end of the curve: 0.55 of 0.5 seconds gives 1, not
  // 1.1.
  const float p = duration == 0 ? 1 : std::min(time, duration) / duration;
  switch (style) {
    case Style::Linear: return p;
    // At half time this gives 0.125, a slow start, while EaseOut gives 0.875, a slow end.
    case Style::EaseIn: return p * p * p;
    case Style::EaseOut: return 1 - (1 - p) * (1 - p) * (1 - p);
    case Style::Custom: return animationCurve.Evaluate(p);
  }
  return p;
}

void UIAnimation::ApplyAt(float time) {
  const SceneObject object = gameObject();
  const float eased = EasedProgress(time);
  const float value = Lerp(fromValue, toValue, eased);
  // The target may have been removed since Play; say so instead of writing through a dead handle.
  const bool targetGone =
      (NeedsRect(type) && !rectT) || (type == Type::Color && !graphic) || (type == Type::Alpha && !fadeGroup);
  if (targetGone) {
    Log::Error(std::string("[UIAnimation] The target of the ") + TypeName(type) + " animation on '" + object.name() +
               "' is gone");
    return;
  }
  scene_detail::NoteVisualChange();
  switch (type) {
    case Type::PositionX: rectT->anchoredPosition.x = value; break;
    case Type::PositionY: rectT->anchoredPosition.y = value; break;
    case Type::ScaleX: {
      // Reads the whole vector and replaces one axis, so a ScaleX and a ScaleY animation can run
      // on the same object without undoing each other.
      Vec3 scale = object.localScale();
      scale.x = value;
      object.SetLocalScale(scale);
      break;
    }
    case Type::ScaleY: {
      Vec3 scale = object.localScale();
      scale.y = value;
      object.SetLocalScale(scale);
      break;
    }
    case Type::RotationZ: {
      Vec3 angles = object.localEulerAngles();
      angles.z = value;
      object.SetLocalEulerAngles(angles);
      break;
    }
    case Type::Width: rectT->sizeDelta.x = value; break;
    case Type::Height: rectT->sizeDelta.y = value; break;
    case Type::Color: {
      // Clamped, unlike the other types, so that an overshooting curve cannot push a channel
      // outside the range between the two colors.
      const float t = std::clamp(eased, 0.0f, 1.0f);
      graphic->color = {Lerp(fromColor.r, toColor.r, t), Lerp(fromColor.g, toColor.g, t),
                        Lerp(fromColor.b, toColor.b, t), Lerp(fromColor.a, toColor.a, t)};
      break;
    }
    case Type::Alpha: fadeGroup->alpha = value; break;
  }
}

void UIAnimation::PlayAllById(SceneObject target, std::string_view animationId) {
  // The matches are collected in a vector of their own first, so Play may add a CanvasGroup to the
  // object without disturbing this loop.
  for (const Ref<UIAnimation>& animation : GetAnimationsById(target, animationId)) animation->Play();
}

void UIAnimation::StopAllById(SceneObject target, std::string_view animationId) {
  // Like Stop, this leaves the serial alone, so a start delay still pending starts its animation
  // later.
  for (const Ref<UIAnimation>& animation : GetAnimationsById(target, animationId)) animation->isPlaying = false;
}

// Unlike GetUIAnimation, this adds nothing and does not test isDestroyed; with no match the result
// is an empty reference.
Ref<UIAnimation> UIAnimation::GetAnimation(SceneObject target, Type animType) {
  for (const Ref<UIAnimation>& animation : target.GetComponents<UIAnimation>()) {
    if (animation->type == animType) return animation;
  }
  return {};
}

std::vector<Ref<UIAnimation>> UIAnimation::GetAnimationsById(SceneObject target, std::string_view id) {
  std::vector<Ref<UIAnimation>> found;
  for (const Ref<UIAnimation>& animation : target.GetComponents<UIAnimation>()) {
    if (animation->id == id) found.push_back(animation);
  }
  return found;
}

void UIAnimation::DestroyAllAnimations(SceneObject target) {
  for (const Ref<UIAnimation>& animation : target.GetComponents<UIAnimation>()) animation->DestroyAnimation();
}

Ref<UIAnimation> UIAnimation::GetUIAnimation(SceneObject object, Type type) {
  assert(object && "an animation needs a live object");
  for (const Ref<UIAnimation>& animation : object.GetComponents<UIAnimation>()) {
    // Reusing the live one keeps two animations made by the factories from writing the same
    // property against each other.
    if (!animation->isDestroyed && animation->type == type) return animation;
  }
  Ref<UIAnimation> created = object.AddComponent<UIAnimation>();
  created->type = type;
  return created;
}

// Sets only these three options. On a reused animation the style, startDelay, loopType, callback
// and even a run in progress carry over, so a caller must set whatever else it relies on.
Ref<UIAnimation> UIAnimation::CreateUIAnimation(SceneObject object, Type type, float duration, bool useCurrentFrom) {
  Ref<UIAnimation> animation = GetUIAnimation(object, type);
  animation->duration = duration;
  animation->destroyOnFinish = true;
  animation->useCurrentFrom = useCurrentFrom;
  return animation;
}

Ref<UIAnimation> UIAnimation::CreateAnimation(Type type, SceneObject object, bool useCurrentFrom, float from, float to,
                                              float duration) {
  Ref<UIAnimation> animation = CreateUIAnimation(object, type, duration, useCurrentFrom);
  // With useCurrentFrom the argument is ignored, since Play overwrites fromValue with the
  // property's own value.
  if (!useCurrentFrom) animation->fromValue = from;
  animation->toValue = to;
  return animation;
}

Ref<UIAnimation> UIAnimation::CreateColorAnimation(SceneObject object, bool useCurrentFrom, ::Color fromColor,
                                                   ::Color toColor, float duration) {
  Ref<UIAnimation> animation = CreateUIAnimation(object, Type::Color, duration, useCurrentFrom);
  if (!useCurrentFrom) animation->fromColor = fromColor;
  animation->toColor = toColor;
  return animation;
}

// The target must not be null, as its scene object is taken at once. The 0 is a filler for the
// unused start value, here and in the other short forms below.
Ref<UIAnimation> UIAnimation::PositionX(const Ref<RectTransform>& target, float to, float duration) {
  return CreateAnimation(Type::PositionX, target->gameObject(), true, 0, to, duration);
}
Ref<UIAnimation> UIAnimation::PositionX(const Ref<RectTransform>& target, float from, float to, float duration) {
  return CreateAnimation(Type::PositionX, target->gameObject(), false, from, to, duration);
}
Ref<UIAnimation> UIAnimation::PositionY(const Ref<RectTransform>& target, float to, float duration) {
  return CreateAnimation(Type::PositionY, target->gameObject(), true, 0, to, duration);
}
Ref<UIAnimation> UIAnimation::PositionY(const Ref<RectTransform>& target, float from, float to, float duration) {
  return CreateAnimation(Type::PositionY, target->gameObject(), false, from, to, duration);
}
Ref<UIAnimation> UIAnimation::ScaleX(const Ref<RectTransform>& target, float to, float duration) {
  return CreateAnimation(Type::ScaleX, target->gameObject(), true, 0, to, duration);
}
Ref<UIAnimation> UIAnimation::ScaleX(const Ref<RectTransform>& target, float from, float to, float duration) {
  return CreateAnimation(Type::ScaleX, target->gameObject(), false, from, to, duration);
}
Ref<UIAnimation> UIAnimation::ScaleY(const Ref<RectTransform>& target, float to, float duration) {
  return CreateAnimation(Type::ScaleY, target->gameObject(), true, 0, to, duration);
}
Ref<UIAnimation> UIAnimation::ScaleY(const Ref<RectTransform>& target, float from, float to, float duration) {
  return CreateAnimation(Type::ScaleY, target->gameObject(), false, from, to, duration);
}
Ref<UIAnimation> UIAnimation::RotationZ(const Ref<RectTransform>& target, float to, float duration) {
  return CreateAnimation(Type::RotationZ, target->gameObject(), true, 0, to, duration);
}
Ref<UIAnimation> UIAnimation::RotationZ(const Ref<RectTransform>& target, float from, float to, float duration) {
  return CreateAnimation(Type::RotationZ, target->gameObject(), false, from, to, duration);
}
Ref<UIAnimation> UIAnimation::Width(const Ref<RectTransform>& target, float to, float duration) {
  return CreateAnimation(Type::Width, target->gameObject(), true, 0, to, duration);
}
Ref<UIAnimation> UIAnimation::Width(const Ref<RectTransform>& target, float from, float to, float duration) {
  return CreateAnimation(Type::Width, target->gameObject(), false, from, to, duration);
}
Ref<UIAnimation> UIAnimation::Height(const Ref<RectTransform>& target, float to, float duration) {
  return CreateAnimation(Type::Height, target->gameObject(), true, 0, to, duration);
}
Ref<UIAnimation> UIAnimation::Height(const Ref<RectTransform>& target, float from, float to, float duration) {
  return CreateAnimation(Type::Height, target->gameObject(), false, from, to, duration);
}
// Takes the scene object rather than a component, because Play adds the CanvasGroup if there is
// none.
Ref<UIAnimation> UIAnimation::Alpha(SceneObject target, float to, float duration) {
  return CreateAnimation(Type::Alpha, target, true, 0, to, duration);
}
Ref<UIAnimation> UIAnimation::Alpha(SceneObject target, float from, float to, float duration) {
  return CreateAnimation(Type::Alpha, target, false, from, to, duration);
}
Ref<UIAnimation> UIAnimation::Color(const Ref<Graphic>& graphic, ::Color to, float duration) {
  // The short form's start value is read from the graphic at Play.
  return CreateColorAnimation(graphic->gameObject(), true, ::Color{}, to, duration);
}
// The graphic serves only to name its object; Play looks the Graphic up there again.
Ref<UIAnimation> UIAnimation::Color(const Ref<Graphic>& graphic, ::Color from, ::Color to, float duration) {
  return CreateColorAnimation(graphic->gameObject(), false, from, to, duration);
}
