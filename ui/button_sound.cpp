/*
 * Attaches one shared click-sound listener to the button on its object; clicks stay silent while
 * no sound controller exists.
 */
#include "ui/button_sound.h"

#include "platform/gui/button.h"
#include "ui/sound_controller.h"

namespace {

// The one listener every ButtonSound adds.
void PlayButtonSound() {
  if (SoundController::instance) SoundController::instance->OnEventButtonSound();
}

}  // namespace

void ButtonSound::Start() {
  if (Ref<Button> button = gameObject().GetComponent<Button>()) button->AddListener(&PlayButtonSound);
}
