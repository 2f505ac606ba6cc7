#pragma once

#include <string>
#include <utility>

// Handle to a piece of authored content (an image, a sound, a texture), identified by its name.
// The empty name is none.
template <class Kind>
class ContentId {
 public:
  ContentId() = default;
  explicit ContentId(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  explicit operator bool() const { return !name_.empty(); }
  friend bool operator==(const ContentId& a, const ContentId& b) = default;

 private:
  std::string name_;
};

using SpriteId = ContentId<struct SpriteKind>;
using ClipId = ContentId<struct ClipKind>;
using TextureId = ContentId<struct TextureKind>;
