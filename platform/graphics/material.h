#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/content_id.h"

// The textures a renderer draws with, by slot name. Kept by value in each renderer, so a copied
// template gets its own material.
class Material {
 public:
  static constexpr std::string_view kMainTexture = "_MainTex";

  void SetTexture(std::string_view slot, TextureId texture);
  // None when the slot is not set.
  TextureId GetTexture(std::string_view slot) const;
  TextureId mainTexture() const { return GetTexture(kMainTexture); }
  void SetMainTexture(TextureId texture) { SetTexture(kMainTexture, std::move(texture)); }

  friend bool operator==(const Material& a, const Material& b) = default;

 private:
  std::map<std::string, TextureId, std::less<>> textures_;
};
