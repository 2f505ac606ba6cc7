/*
 * Slides a message label in from x 1000 to 0, or places it at once, and later closes the panel in
 * the same manner, because Show stores the choice that ProcessClose reads after its delay.
 */
#include "ui/ui_message.h"

#include "platform/animation/tween.h"
#include "platform/gui/text_label.h"

namespace {

constexpr float kOffscreenX = 1000;

}  // namespace

void UIMessage::Show(const std::string& text, bool fade) {
  _fade = fade;
  _label->SetText(text);
  SceneObject label = _label->gameObject();
  const Vec3 p = label.localPosition();
  if (fade) {
    // Placed before the panel is activated, so the label doesn't appear at its old position first.
    label.SetLocalPosition({kOffscreenX, p.y, p.z});
    gameObject().SetActive(true);
    Tween::LocalMove(label, {0, p.y, p.z}, 0.3f).SetEase(Ease::Linear);
  } else {
    label.SetLocalPosition({0, p.y, p.z});
    gameObject().SetActive(true);
  }
}

void UIMessage::DelayClose(float delay) { StartRoutine(ProcessClose(delay)); }

FrameRoutine UIMessage::ProcessClose(float delay) {
  if (delay > 0) co_await SecondsWait{delay};
  if (!_fade) {
    gameObject().SetActive(false);
    co_return;
  }
  SceneObject label = _label->gameObject();
  const Vec3 p = label.localPosition();
  SceneObject panel = gameObject();
  // The panel stays active until the slide ends, and either object may be gone by then, hence the
  // checks.
  Tween::LocalMove(label, {-kOffscreenX, p.y, p.z}, 0.5f).SetEase(Ease::Linear).OnComplete([panel, label, p]() mutable {
    if (panel) panel.SetActive(false);
    if (label) label.SetLocalPosition({0, p.y, p.z});
  });
}

void UIMessage::RemapReferences(ReferenceRemap& remap) { remap.Remap(_label); }
