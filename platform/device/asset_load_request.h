#pragma once

#include <memory>
#include <optional>
#include <string>

// An asynchronous load of a text asset by path. It is done at the start of a later frame's routine step
// (never inside the call that starts it); then it carries the text, or none when nothing was found.
class AssetLoadRequest {
 public:
  static AssetLoadRequest LoadText(const std::string& path);

  bool IsDone() const { return state_->done; }
  const std::optional<std::string>& asset() const { return state_->asset; }

 private:
  struct State {
    bool done = false;
    std::optional<std::string> asset;
  };
  AssetLoadRequest() : state_(std::make_shared<State>()) {}
  std::shared_ptr<State> state_;
};
