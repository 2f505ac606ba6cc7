/*
 * Finds and caches the scene's manager and passes messages to its panel, which is hidden at the
 * start.
 */
#include "ui/ui_manager.h"

#include "platform/scene/scene.h"
#include "ui/ui_message.h"

Ref<UIManager> UIManager::_instance;

Ref<UIManager> UIManager::Instance() {
  if (!_instance) _instance = Scene::Current().FindObjectOfType<UIManager>();
  return _instance;
}

void UIManager::ShowMessage(const std::string& text, bool fade, float delay) {
  panelMessage->Show(text, fade);
  // The closing routine belongs to the panel, not to this manager, and is started after Show.
  panelMessage->StartRoutine(panelMessage->ProcessClose(delay));
}

void UIManager::Start() {
  if (panelMessage) panelMessage->gameObject().SetActive(false);
}

void UIManager::RemapReferences(ReferenceRemap& remap) { remap.Remap(panelMessage); }
