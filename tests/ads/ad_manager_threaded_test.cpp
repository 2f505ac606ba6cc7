#include <gtest/gtest.h>

#include <thread>

#include "ads/ad_manager.h"
#include "ads/admob_manager.h"
#include "platform/scene/engine.h"
#include "tests/ads/sim_app.h"

namespace {

using Velmora::AdManager;

// The SDK calls back on a thread of its own; the game's callback must still run on the main thread.
// Run it under ThreadSanitizer: configure with -DSHIFTSTACK_TSAN=ON and `ctest -R Threaded`.
TEST(AdManagerThreaded, NotificationsReachTheAdManagerOnTheMainThread) {
  SimApp app(SimDelivery::Threaded);
  app.services.ads().SetInitializationDelay(0.01);
  app.services.ads().SetLoadDelay(0.01);
  app.services.ads().SetShowDuration(0.02);
  app.settings->InitializeAdsChanceTime = 1;
  app.Start();
  ASSERT_TRUE(app.RunUntilWall([] { return Velmora::AdmobManager::IsRewardedVideoAvailable(); }, 20));

  bool called = false;
  bool onMainThread = false;
  ASSERT_TRUE(AdManager::ShowRewardedVideo("SecondChance", [&](bool rewarded) {
    called = rewarded;
    onMainThread = Engine::IsMainThread();
  }));
  ASSERT_TRUE(app.RunUntilWall([&] { return called && !AdManager::_inAdViewScene; }, 20));
  EXPECT_TRUE(onMainThread);
  EXPECT_NE(app.services.ads().DeliveryThreadId(), std::this_thread::get_id());
  EXPECT_EQ(app.Events("RewardedVideoRewardedEvent").size(), 1u);
}

}  // namespace
