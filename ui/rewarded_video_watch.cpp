#include "ui/rewarded_video_watch.h"

#include <memory>
#include <utility>

#include "ads/ad_manager.h"
#include "platform/scene/frame_routine.h"
#include "platform/scene/scene_component.h"
#include "ui/ui_manager.h"

namespace {

using Velmora::AdManager;

FrameRoutine WatchForAnEarlyClose(std::shared_ptr<bool> answered, std::function<void()> closedEarly) {
  // The wait holds a plain pointer: g++ 12 destroys a co_await's temporaries twice, so they must own nothing.
  const bool* heard = answered.get();
  co_await WaitUntil{[heard] { return *heard || !AdManager::IsFullScreenAdShowing(); }};
  if (*answered) co_return;
  co_await RealSecondsWait{RewardedVideoWatch::kLateRewardGrace};
  if (*answered) co_return;
  if (Ref<UIManager> ui = UIManager::Instance()) {
    ui->ShowMessage(RewardedVideoWatch::kWholeVideoMessage, false, RewardedVideoWatch::kMessageSeconds);
  }
  if (closedEarly) closedEarly();
}

}  // namespace

bool RewardedVideoWatch::Show(SceneComponent& owner, const std::string& scene,
                              std::function<void(bool rewarded)> callback, std::function<void()> closedEarly) {
  // A reward or a failure to show is an answer; a video closed before its reward brings none.
  auto answered = std::make_shared<bool>(false);
  const bool started = AdManager::ShowRewardedVideo(scene, [answered, callback = std::move(callback)](bool rewarded) {
    *answered = true;
    if (callback) callback(rewarded);
  });
  if (started && !*answered) owner.StartRoutine(WatchForAnEarlyClose(answered, std::move(closedEarly)));
  return started;
}
