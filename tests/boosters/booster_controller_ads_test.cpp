/*
 * Tests how a booster with no charge left earns one by advertisement. A press shows a waiting
 * toast, and about a second later the game asks for a rewarded video, or for an interstitial when
 * no video is available. The two differ in when they pay: the video when it has been watched to
 * its end, the interstitial as soon as it is requested. The tests press the scene's buttons, run
 * the simulated clock, and read the requests from the analytics log and the results from the
 * controller, its labels and the stored preferences. Tests that need advertisements must call
 * StartAds before the first press.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/admob_manager.h"
#include "boosters/booster_controller.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/gui/button.h"
#include "platform/gui/rich_text_label.h"
#include "platform/gui/text_label.h"
#include "platform/scene/engine.h"
#include "platform/sim/simulated_services.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/game_fixture.h"
#include "toolkit/app_manager.h"
#include "toolkit/app_settings.h"
#include "ui/rewarded_video_watch.h"
#include "ui/ui_manager.h"
#include "ui/ui_message.h"

namespace {

using Velmora::AdManager;
using Velmora::AdmobManager;

constexpr std::string_view kWaitText = "Please wait for the advertisement to load...";

// The game scene with the toolkit over the simulated ad network; the hammer and the sword have no charge
// left, so their buttons ask for advertisements.
class BoosterAdsTest : public ::testing::Test {
 protected:
  BoosterAdsTest() {
    Log::SetStderrEnabled(false);
    // Changes the stock in memory and leaves the preferences alone, so a stored value seen later
    // comes from the booster code under test.
    for (int i = 0; i < 2; ++i) booster().hintInfors[i].current = 0;
    booster().UpdateTexNumberBooster();
  }
  ~BoosterAdsTest() override { Log::SetStderrEnabled(true); }

  // The ad manager comes right after the remote configuration; runs until the wanted formats have loaded,
  // and puts the last full-screen ad far enough back for interstitial pacing to let one through.
  void StartAds(bool rewardedFill = true) {
    // The fill is chosen before the manager starts, so the first rewarded load already meets it.
    services.ads().SetFill(SimAdFormat::Rewarded, rewardedFill);
    Velmora::AppSettings::LoadAsset()->InitializeAdsChanceTime = 1;
    Velmora::AppManager::Initialize();
    // Without rewarded fill the second half of the condition demands that no video be available,
    // so the wait is then for the interstitial.
    ASSERT_TRUE(game.RunUntil(
        [rewardedFill] {
          return AdmobManager::IsInterstitialReady() && AdmobManager::IsRewardedVideoAvailable() == rewardedFill;
        },
        60));
    AdManager::lastADTime = Engine::Current().device().LocalNowSeconds() - 60;
    // Drops whatever was reported while loading, so Requests sees what the test itself causes.
    services.analytics().ClearEvents();
  }

  BoosterController& booster() { return *BoosterController::instance; }
  const BoosterController::HintInfor& Entry(int index) { return booster().hintInfors[index]; }
  // Button numbers start at 1 but entries and scene names at 0: Press(2) works on Entry(1) and is
  // reported as "UseBooster1".
  void Press(int number) {
    SceneObject::FindByName("booster" + std::to_string(number)).GetComponent<Button>()->Click();
  }
  // The default of -1 marks a key that was never written, as distinct from a stored stock of 0.
  int StoredStock(const char* key) { return game.headless().engine().prefs().GetInt(key, -1); }
  bool ToastShown() { return UIManager::Instance()->panelMessage->gameObject().activeSelf(); }
  std::string ToastText() { return UIManager::Instance()->panelMessage->_label->text(); }
  // The "scene" of every request of that kind reported to analytics, in order.
  std::vector<std::string> Requests(std::string_view name) {
    std::vector<std::string> scenes;
    for (const SimLoggedEvent& event : services.analytics().Events()) {
      if (event.name != name) continue;
      const firebase::analytics::Parameter* scene = event.Find("scene");
      // A request without a text scene still adds an empty string, so the length of the list stays
      // the number of requests.
      scenes.push_back(scene && std::holds_alternative<std::string>(scene->value) ? std::get<std::string>(scene->value)
                                                                                  : "");
    }
    return scenes;
  }

  // Declared before the game, so the services exist when the game is built and outlast it on
  // destruction.
  SimulatedServices services;
  GameFixture game;
};

struct RewardedCase {
  SimShowOutcome outcome;
  bool credited;
  // A toast says that the reward needs the whole video.
  bool toldWholeVideo;
};

class BoosterRewardedTest : public BoosterAdsTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(BoosterRewardedTest, AChargeComesOnlyWithTheReward) {
  StartAds();
  services.ads().SetNextShowOutcome(SimAdFormat::Rewarded, GetParam().outcome);
  Press(1);
  EXPECT_TRUE(ToastShown());
  EXPECT_EQ(ToastText(), kWaitText);
  // The video is asked for a second later, when the toast goes.
  game.RunSeconds(0.9);
  EXPECT_TRUE(Requests("ReqShowRewardedVideo").empty());
  // With the 0.9 seconds above this makes 1.1, just past the one-second delay.
  game.RunSeconds(0.2);
  EXPECT_FALSE(ToastShown());
  EXPECT_EQ(Requests("ReqShowRewardedVideo"), std::vector<std::string>{"UseBooster0"});

  game.RunSeconds(3);
  const bool credited = GetParam().credited;
  // The count is 1 for all three outcomes, so it includes the video that fails to show.
  EXPECT_EQ(services.ads().ShowCount(SimAdFormat::Rewarded), 1);
  EXPECT_EQ(Entry(0).current, credited ? 1 : 0);
  // A credit uses up one of the two advertisement charges: stock 0 to 1, allowance 2 to 1. An
  // unfinished or failed video leaves both as they were, so the player can try again.
  EXPECT_EQ(Entry(0).adsCanGet, credited ? 1 : 2);
  EXPECT_EQ(booster().textBoosterOneBlock->text(), credited ? "x1" : "AD + 2");
  EXPECT_EQ(StoredStock("ONE_BLOCK_DESTROY"), credited ? 1 : -1);
  // An earned charge does not arm the booster.
  EXPECT_EQ(booster().GetBoosterType(), BoosterType::NONE);
  // A video that was cut short or failed does not fall back to an interstitial.
  EXPECT_TRUE(Requests("ReqShowInterstitial").empty());
  // Running out of time is the expected result for two of the three cases, so the answer is kept
  // and compared, not asserted.
  const bool told =
      game.RunUntil([this] { return ToastShown() && ToastText() == RewardedVideoWatch::kWholeVideoMessage; }, 3);
  EXPECT_EQ(told, GetParam().toldWholeVideo);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, BoosterRewardedTest,
                         ::testing::Values(RewardedCase{SimShowOutcome::Complete, true, false},
                                           RewardedCase{SimShowOutcome::CloseEarly, false, true},
                                           RewardedCase{SimShowOutcome::FailToShow, false, false}));

TEST_F(BoosterAdsTest, WithoutARewardedVideoAnInterstitialEarnsTheChargeWhenAskedFor) {
  StartAds(false);
  // Closing the interstitial early must make no difference, because the charge does not depend on
  // how it ends.
  services.ads().SetNextShowOutcome(SimAdFormat::Interstitial, SimShowOutcome::CloseEarly);
  Press(2);
  EXPECT_EQ(ToastText(), kWaitText);
  ASSERT_TRUE(game.RunUntil([this] { return !Requests("ReqShowInterstitial").empty(); }, 2));
  // Credited in the frame of the request, before the interstitial has even opened.
  EXPECT_EQ(Requests("ReqShowInterstitial"), std::vector<std::string>{"UseBooster1"});
  EXPECT_EQ(Entry(1).current, 1);
  EXPECT_EQ(Entry(1).adsCanGet, 1);
  EXPECT_EQ(StoredStock("ONE_ROW_DESTROY"), 1);
  EXPECT_EQ(booster().textBoosterOneRow->text(), "x1");

  // Lets the interstitial open and close, to see that its end neither takes the charge back nor
  // adds a second one.
  game.RunSeconds(3);
  EXPECT_EQ(services.ads().ShowCount(SimAdFormat::Interstitial), 1);
  EXPECT_EQ(Entry(1).current, 1);
  EXPECT_TRUE(Requests("ReqShowRewardedVideo").empty());
}

TEST_F(BoosterAdsTest, TwoChargesAGameByAdvertisementThenTheButtonDoesNothingUntilTheNextGame) {
  StartAds(false);
  for (int earned = 1; earned <= 2; ++earned) {
    // The previous round used up the loaded interstitial, so each round waits for the next one.
    ASSERT_TRUE(game.RunUntil([] { return AdmobManager::IsInterstitialReady(); }, 10));
    Press(2);
    game.RunSeconds(1.1);
    ASSERT_EQ(Entry(1).current, 1);
    // Spends the earned charge by button number, which brings the stock back to 0 and the
    // advertisement label back: "AD + 1" after the first round, "AD + 0" after the second.
    booster().CompleteUsedBooster(2);
    EXPECT_EQ(booster().textBoosterOneRow->text(), "AD + " + std::to_string(2 - earned));
  }
  // An interstitial is ready again, so the silence that follows comes from the spent allowance and
  // not from a missing advertisement.
  ASSERT_TRUE(game.RunUntil([] { return AdmobManager::IsInterstitialReady(); }, 10));
  services.analytics().ClearEvents();
  Press(2);
  game.RunSeconds(1.1);
  EXPECT_FALSE(ToastShown());
  EXPECT_TRUE(Requests("ReqShowInterstitial").empty());
  EXPECT_EQ(Entry(1).current, 0);

  booster().Restart();
  EXPECT_EQ(booster().textBoosterOneRow->text(), "AD + 2");
  // Restart renews the advertisement allowance but grants no charge: the stored stock stays at the
  // 0 left by the last use.
  EXPECT_EQ(StoredStock("ONE_ROW_DESTROY"), 0);
}

TEST_F(BoosterAdsTest, PressesWhileAnAdvertisementIsAskedForAskForNoOther) {
  StartAds(false);
  Press(2);
  game.RunSeconds(0.5);
  // Half a second in, the first toast is still waiting. Pressing the same button and then another
  // must neither queue a second request nor move the first one to another booster.
  Press(2);
  Press(1);
  game.RunSeconds(2);
  EXPECT_EQ(Requests("ReqShowInterstitial"), std::vector<std::string>{"UseBooster1"});
  EXPECT_EQ(Entry(1).current, 1);
  EXPECT_EQ(Entry(1).adsCanGet, 1);
  EXPECT_EQ(Entry(0).current, 0);
  EXPECT_EQ(Entry(0).adsCanGet, 2);
}

TEST_F(BoosterAdsTest, WithNoAdvertisementReadyAPressShowsAndAsksNothing) {
  // StartAds was not called, so no format has loaded. The press must not use up the allowance, or
  // the player would lose a charge for nothing.
  Press(1);
  EXPECT_FALSE(ToastShown());
  game.RunSeconds(2);
  EXPECT_TRUE(Requests("ReqShowRewardedVideo").empty());
  EXPECT_TRUE(Requests("ReqShowInterstitial").empty());
  EXPECT_EQ(Entry(0).current, 0);
  EXPECT_EQ(Entry(0).adsCanGet, 2);
  EXPECT_EQ(booster().textBoosterOneBlock->text(), "AD + 2");
}

}  // namespace
