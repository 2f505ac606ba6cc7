#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/easing_curve.h"
#include "platform/core/math_types.h"
#include "platform/gui/canvas_group.h"
#include "platform/gui/graphic.h"
#include "platform/gui/rect_transform.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"

class FrameRoutine;

// Animates one property of its own scene object from a start value to an end value, with easing, a start
// delay and an optional loop. Placed on interface objects by the scene (played by id or at start) or created
// from code through the static factories, which reuse an existing animation of the same type.
class UIAnimation : public Component<UIAnimation> {
 public:
  enum class Type {
    PositionX = 0,
    PositionY = 1,
    ScaleX = 2,
    ScaleY = 3,
    RotationZ = 4,
    Width = 5,
    Height = 6,
    Color = 7,
    Alpha = 8
  };
  enum class LoopType { None = 0, Repeat = 1, Reverse = 2 };
  enum class Style { Linear = 0, EaseIn = 1, EaseOut = 2, Custom = 3 };

  std::string id;
  Type type = Type::PositionX;
  LoopType loopType = LoopType::None;
  Style style = Style::Linear;
  float duration = 0;
  float startDelay = 0;
  bool startOnFirstFrame = false;
  bool useCurrentFrom = false;
  bool playOnStart = false;
  EasingCurve animationCurve;
  float elapsedTime = 0;
  float fromValue = 0;
  float toValue = 0;
  ::Color fromColor;
  ::Color toColor;
  bool isPlaying = false;
  bool destroyOnFinish = false;
  bool isDestroyed = false;
  Ref<RectTransform> rectT;
  Ref<Graphic> graphic;
  Ref<CanvasGroup> fadeGroup;
  bool fadeGroupAdded = false;
  std::function<void(SceneObject)> OnAnimationFinished;

  void Start() override;
  void Update() override;
  void RemapReferences(ReferenceRemap& remap) override;

  void Play();
  // The property keeps its value; a pending start delay still starts the animation.
  void Stop() { isPlaying = false; }
  bool IsPlaying() const { return isPlaying; }
  // Marks the animation gone and removes it, with the group control it added itself.
  void DestroyAnimation();

  // These look only at the components of `target` itself, not at its children.
  static void PlayAllById(SceneObject target, std::string_view animationId);
  static void StopAllById(SceneObject target, std::string_view animationId);
  static Ref<UIAnimation> GetAnimation(SceneObject target, Type animType);
  static std::vector<Ref<UIAnimation>> GetAnimationsById(SceneObject target, std::string_view id);
  static void DestroyAllAnimations(SceneObject target);

  // Factories: ready to play, not played, removed when they end. The short forms start from the property's
  // value at Play.
  static Ref<UIAnimation> PositionX(const Ref<RectTransform>& target, float to, float duration);
  static Ref<UIAnimation> PositionX(const Ref<RectTransform>& target, float from, float to, float duration);
  static Ref<UIAnimation> PositionY(const Ref<RectTransform>& target, float to, float duration);
  static Ref<UIAnimation> PositionY(const Ref<RectTransform>& target, float from, float to, float duration);
  static Ref<UIAnimation> ScaleX(const Ref<RectTransform>& target, float to, float duration);
  static Ref<UIAnimation> ScaleX(const Ref<RectTransform>& target, float from, float to, float duration);
  static Ref<UIAnimation> ScaleY(const Ref<RectTransform>& target, float to, float duration);
  static Ref<UIAnimation> ScaleY(const Ref<RectTransform>& target, float from, float to, float duration);
  static Ref<UIAnimation> RotationZ(const Ref<RectTransform>& target, float to, float duration);
  static Ref<UIAnimation> RotationZ(const Ref<RectTransform>& target, float from, float to, float duration);
  static Ref<UIAnimation> Width(const Ref<RectTransform>& target, float to, float duration);
  static Ref<UIAnimation> Width(const Ref<RectTransform>& target, float from, float to, float duration);
  static Ref<UIAnimation> Height(const Ref<RectTransform>& target, float to, float duration);
  static Ref<UIAnimation> Height(const Ref<RectTransform>& target, float from, float to, float duration);
  static Ref<UIAnimation> Alpha(SceneObject target, float to, float duration);
  static Ref<UIAnimation> Alpha(SceneObject target, float from, float to, float duration);
  static Ref<UIAnimation> Color(const Ref<Graphic>& graphic, ::Color to, float duration);
  static Ref<UIAnimation> Color(const Ref<Graphic>& graphic, ::Color from, ::Color to, float duration);

  // The first live animation of that type on the object, or a new one.
  static Ref<UIAnimation> GetUIAnimation(SceneObject object, Type type);
  static Ref<UIAnimation> CreateUIAnimation(SceneObject object, Type type, float duration, bool useCurrentFrom);
  static Ref<UIAnimation> CreateAnimation(Type type, SceneObject object, bool useCurrentFrom, float from, float to,
                                          float duration);
  static Ref<UIAnimation> CreateColorAnimation(SceneObject object, bool useCurrentFrom, ::Color fromColor,
                                               ::Color toColor, float duration);

 private:
  // Finds (or, for Alpha, adds) the component the type writes to; false when it is missing.
  bool InitTarget();
  float ReadValue() const;
  ::Color ReadColor() const;
  void ApplyAt(float time);
  float EasedProgress(float time) const;
  void Finish();
  FrameRoutine StartAfterDelay(int serial);

  // Counts Play calls, so that only the latest call's start delay starts the animation.
  int playSerial_ = 0;
};
