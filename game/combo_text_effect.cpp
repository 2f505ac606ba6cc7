/*
 * Announces clears in two ways: the score and the banner are single objects restarted in place, so
 * a new one replaces what is still showing, while each combo text is a fresh copy of a template
 * thrown by physics. RemapReferences has to cover each object reference the component holds.
 */
#include "game/combo_text_effect.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "game/template_manager.h"
#include "platform/animation/legacy_animation.h"
#include "platform/core/random_source.h"
#include "platform/gui/rich_text_label.h"
#include "platform/gui/text_label.h"
#include "platform/gui/ui_image.h"
#include "platform/physics/rigidbody_2d.h"
#include "ui/sound_controller.h"

Ref<ComboTextEffect> ComboTextEffect::instance;

namespace {

// The middle of columns 0 to 7.
constexpr float kComboTextX = 3.5f;
constexpr float kComboTextGravity = 6;

// Hiding and showing again restarts whatever the object shows.
void Restart(SceneObject object) {
  object.SetActive(false);
  object.SetActive(true);
}

}  // namespace

void ComboTextEffect::Awake() { instance = Ref<ComboTextEffect>(this); }

void ComboTextEffect::RemapReferences(ReferenceRemap& remap) {
  remap.Remap(comboxObj);
  remap.Remap(scoreObj);
  remap.Remap(scoreText);
  remap.Remap(effectImage);
}

void ComboTextEffect::ShowScore(int score) {
  Restart(scoreText->gameObject());
  // Points added, not a total: the sign tells them from the score.
  scoreText->SetText("+" + std::to_string(score));
  // Stop before Play makes the animation start over when two clear steps follow closely.
  scoreObj->Stop();
  scoreObj->Play();
}

void ComboTextEffect::ShowTextEffect(int combo) {
  assert(!textEffect.empty() && "combo banners are authored");
  // The combo must be at least 2, as only the upper end is capped: with 4 banners, combo 3 takes
  // entry 1 and combo 9 takes entry 3.
  const int banner = std::min(combo - 2, static_cast<int>(textEffect.size()) - 1);
  effectImage->sprite = textEffect[banner];
  scene_detail::NoteVisualChange();
  if (SoundController::instance) SoundController::instance->ComboSound(combo > 9 ? 9 : combo - 2);
  Restart(comboxObj->gameObject());
  comboxObj->Stop();
  comboxObj->Play();
}

void ComboTextEffect::ShowCombo(int pos_y, int comboScore) {
  SceneObject text = SceneObject::Instantiate(TemplateManager::instance->textEffectTemplate);
  text.SetPosition({kComboTextX, static_cast<float>(pos_y), 0});
  text.SetLocalEulerAngles({0, 0, 0});
  // The copy is still to be activated, so the search includes inactive children.
  if (Ref<RichTextLabel> label = text.GetComponentInChildren<RichTextLabel>(true)) {
    label->SetText(std::to_string(comboScore) + " COMBO");
  }
  text.SetActive(true);
  if (Ref<Rigidbody2D> body = text.GetComponent<Rigidbody2D>()) {
    // The body is made dynamic before the impulses, which move only dynamic bodies.
    body->bodyType = RigidbodyType2D::Dynamic;
    body->gravityScale = kComboTextGravity;
    const float forceX = RandomFloat(-2, 2);
    const float forceY = RandomFloat(22, 23);
    body->AddForce({forceX, forceY}, ForceMode2D::Impulse);
    body->AddTorque(RandomFloat(-1, 1), ForceMode2D::Impulse);
  }
}
