/*
 * Keeps a renderer's textures by slot name. Each store marks a visual change, even when the slot
 * already held the same texture.
 */
#include "platform/graphics/material.h"

#include "platform/scene/scene_object.h"

void Material::SetTexture(std::string_view slot, TextureId texture) {
  scene_detail::NoteVisualChange();
  auto found = textures_.find(slot);
  if (found != textures_.end()) {
    found->second = std::move(texture);
  } else {
    // Only a new slot needs its name copied into a string.
    textures_.emplace(std::string(slot), std::move(texture));
  }
}

TextureId Material::GetTexture(std::string_view slot) const {
  auto found = textures_.find(slot);
  return found == textures_.end() ? TextureId{} : found->second;
}
