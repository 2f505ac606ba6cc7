/*
 * Makes the component reachable through the static instance once it awakes.
 */
#include "game/template_manager.h"

Ref<TemplateManager> TemplateManager::instance;

void TemplateManager::Awake() { instance = Ref<TemplateManager>(this); }
