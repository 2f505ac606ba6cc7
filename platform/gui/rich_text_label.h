#pragma once

#include <string>
#include <utility>

#include "platform/gui/graphic.h"

// An interface text with markup, kept exactly as set; the drawer interprets the tags, among them inline
// images such as <sprite=5> or <sprite name="4">, drawn from the image set named by `spriteAsset`.
class RichTextLabel : public Component<RichTextLabel, Graphic> {
 public:
  float fontSize = 36;
  std::string spriteAsset;

  const std::string& text() const { return text_; }
  void SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    scene_detail::NoteVisualChange();
  }

 private:
  std::string text_;
};
