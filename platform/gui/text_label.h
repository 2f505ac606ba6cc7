#pragma once

#include <string>
#include <utility>

#include "platform/gui/graphic.h"

// A plain interface text: the string is drawn as it is, without markup.
class TextLabel : public Component<TextLabel, Graphic> {
 public:
  float fontSize = 36;

  const std::string& text() const { return text_; }
  void SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    scene_detail::NoteVisualChange();
  }

 private:
  std::string text_;
};
