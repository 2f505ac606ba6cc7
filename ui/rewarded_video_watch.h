#pragma once

#include <functional>
#include <string>

class SceneComponent;

// A rewarded video the game asks for, as AdManager::ShowRewardedVideo asks for one, that also notices a
// video the player closes before its reward (the ad manager then calls nobody): a toast says that the
// reward needs the whole video, and `closedEarly` runs.
class RewardedVideoWatch {
 public:
  static constexpr const char* kWholeVideoMessage = "The reward needs the whole video";
  static constexpr float kMessageSeconds = 2;
  // Seconds of real time after a video ends in which its reward may still arrive (the ad manager's own wait).
  static constexpr double kLateRewardGrace = 1.0;

  // True when a video (or its substitute) was started. The watch is a routine of `owner`, and ends with it.
  static bool Show(SceneComponent& owner, const std::string& scene, std::function<void(bool rewarded)> callback,
                   std::function<void()> closedEarly = {});
};
