/*
 * Checks the ad manager's notification handlers by calling them directly, with no ad really shown.
 * One table holds a row per notification, with the reports it must send, in order, and its effect
 * on two statics of AdManager, the ad view flag and the time of the last ad. The test sets both
 * statics to known values before a row, lets a Reports object record what reaches the analytics
 * hub, then compares. The app must be started first, since a closed ad asks for the next load.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "ads/ad_manager.h"
#include "analytics/game_analytics.h"
#include "platform/device/device.h"
#include "platform/scene/engine.h"
#include "tests/ads/sim_app.h"
#include "toolkit/app_utils.h"

namespace {

using Velmora::AdManager;

// The branches are picked at compile time for each alternative of the variant, so std::to_string
// is only instantiated for the numeric ones. The bool branch has to come before it, as
// std::to_string(true) would give "1" where the table expects "true".
std::string Text(const Velmora::PropertyValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return "none";
        } else if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<T, bool>) {
          return v ? "true" : "false";
        } else {
          return std::to_string(v);
        }
      },
      value);
}

// Every report to the hub while it lives, as "name{key=value,...}".
class Reports {
 public:
  Reports() {
    // The observer captures `this` and appends to `lines`, so the object must stay at one address
    // for as long as the observer is set.
    Velmora::GameAnalytics::SetReportObserver([this](const std::string& name, const Velmora::PropertyMap& params) {
      std::string line = name + "{";
      // A separator is left out only while the line still ends in the opening brace.
      // "load_interstitial_fail{" first takes "_internal=true", then ",error=No fill". Pairs
      // follow the iteration order of the map, so the table lists its keys in that order too.
      for (const auto& [key, value] : params) line += (line.back() == '{' ? "" : ",") + key + "=" + Text(value);
      lines.push_back(line + "}");
    });
  }
  // Clears the observer before `lines` goes away; a later report would otherwise write through a
  // dangling pointer.
  ~Reports() { Velmora::GameAnalytics::SetReportObserver(nullptr); }
  // A copy would leave the lambda pointing at the first object, and the destructor of either one
  // would switch off the observer for both.
  Reports(const Reports&) = delete;
  Reports& operator=(const Reports&) = delete;

  std::vector<std::string> lines;
};

struct NotificationCase {
  const char* name;
  std::function<void()> notify;
  // Reports in order; "NETSTAT" stands for the network status of the moment.
  std::vector<std::string> reports;
  // Whether no full-screen ad is on screen afterwards, and whether the pacing clock starts again.
  bool endsAdView;
  // Kept apart from endsAdView because the two can differ: a rewarded video that fails to show
  // ends the ad view but leaves the clock alone.
  bool restartsPacing;
};

// What each format's notifications report, and that a closed ad asks for the next one of its format.
TEST(AdNotifications, EachFormatReportsItsOwnEventsAndAClosedAdLoadsTheNext) {
  const std::vector<NotificationCase> cases = {
      {"interstitial load failed",
       [] { AdManager::InterstitialAdLoadFailedEvent("No fill"); },
       {"load_interstitial_fail{_internal=true,error=No fill,netstat=NETSTAT}"},
       false,
       false},
      {"interstitial showed",
       [] { AdManager::InterstitialAdShowedEvent("RestartGame"); },
       {"InterstitialAdShowed{scene=RestartGame}", "interstitial_show{_internal=true,scene=RestartGame}"},
       false,
       false},
      {"interstitial show failed",
       [] { AdManager::InterstitialAdShowFailedEvent("RestartGame", "Expired"); },
       {"InterstitialAdShowFailed{error=Expired,netstat=NETSTAT}"},
       false,
       false},
      {"interstitial clicked",
       [] { AdManager::InterstitialAdClickedEvent("RestartGame"); },
       {"InterstitialAdClicked{scene=RestartGame}", "interstitial_click{_internal=true,scene=RestartGame}"},
       false,
       false},
      {"interstitial closed",
       [] { AdManager::InterstitialAdClosedEvent("RestartGame"); },
       {"InterstitialAdClosed{scene=RestartGame}", "load_interstitial{_internal=true}"},
       true,
       true},
      {"rewarded load failed",
       [] { AdManager::RewardedvideoAdLoadFailedEvent("No fill"); },
       {"load_rewardedvideo_fail{_internal=true,error=No fill,netstat=NETSTAT}"},
       false,
       false},
      {"rewarded showed",
       [] { AdManager::RewardedvideoAdShowedEvent("SecondChance"); },
       {"RewardedVideoShowed{scene=SecondChance}", "rewardedvideo_show{_internal=true,scene=SecondChance}"},
       false,
       false},
      {"rewarded show failed",
       [] { AdManager::RewardedvideoAdShowFailedEvent("SecondChance", "Expired"); },
       {"RewardedVideoShowFailed{netstat=NETSTAT,reason=Expired}"},
       true,
       false},
      {"rewarded clicked",
       [] { AdManager::RewardedvideoAdClickedEvent("SecondChance"); },
       {"RewardedVideoClicked{scene=SecondChance}", "rewardedvideo_click{_internal=true,scene=SecondChance}"},
       false,
       false},
      {"rewarded ended",
       [] { AdManager::RewardedvideoAdEndedEvent("SecondChance"); },
       {"RewardedVideoEnded{scene=SecondChance}"},
       true,
       true},
      {"rewarded closed",
       [] { AdManager::RewardedvideoAdClosedEvent("SecondChance"); },
       {"RewardedVideoClosed{scene=SecondChance}", "load_rewardedvideo{_internal=true}"},
       true,
       true},
      {"offerwall load failed",
       [] { AdManager::OfferwallAdLoadFailedEvent("No fill"); },
       {"load_offerwall_fail{_internal=true,error=No fill,netstat=NETSTAT}"},
       false,
       false},
      {"offerwall showed",
       [] { AdManager::OfferwallAdShowedEvent("AppFocusAd"); },
       {"OfferwallAdShowed{scene=AppFocusAd}", "offerwall_show{_internal=true,scene=AppFocusAd}"},
       false,
       false},
      {"offerwall show failed",
       [] { AdManager::OfferwallAdShowFailedEvent("AppFocusAd", "Expired"); },
       {"OfferwallAdShowFailed{error=Expired,netstat=NETSTAT}"},
       false,
       false},
      {"offerwall clicked",
       [] { AdManager::OfferwallAdClickedEvent("AppFocusAd"); },
       {"OfferwallAdClicked{scene=AppFocusAd}", "offerwall_click{_internal=true,scene=AppFocusAd}"},
       false,
       false},
      {"offerwall closed",
       [] { AdManager::OfferwallAdClosedEvent("AppFocusAd"); },
       {"OfferwallAdClosed{scene=AppFocusAd}", "load_offerwall{_internal=true}"},
       true,
       true},
  };
  SimApp app;
  app.StartWithAds();
  ASSERT_TRUE(AdManager::IsInitialized());
  ASSERT_TRUE(AdManager::IsOfferwallReady());
  for (const NotificationCase& c : cases) {
    // The table is const, so the placeholder is filled in on a copy.
    std::vector<std::string> expected = c.reports;
    for (std::string& line : expected) {
      // Replaces the first occurrence in a line, which is enough because no row uses the
      // placeholder twice in one report. The 7 is the length of "NETSTAT".
      const std::size_t at = line.find("NETSTAT");
      if (at != std::string::npos) line.replace(at, 7, Velmora::AppUtils::NetworkStatus());
    }
    // Presets that make either outcome visible: the flag starts true so that ending the view shows
    // as false, and the time starts at 0 so that a restart shows as the current second. Setting
    // them for every row also keeps one row from leaking into the next.
    AdManager::_inAdViewScene = true;
    AdManager::lastADTime = 0;
    // Built inside the loop so each row starts with no lines and the observer is gone before the
    // next row.
    Reports reports;
    c.notify();
    // Compares whole vectors, so an extra, missing or reordered report fails the row named in the
    // message.
    EXPECT_EQ(reports.lines, expected) << c.name;
    EXPECT_EQ(AdManager::_inAdViewScene, !c.endsAdView) << c.name;
    // Without a restart lastADTime is still 0 and differs from the clock. With one, both sides
    // must be the same second, and no frame is stepped in between.
    EXPECT_EQ(AdManager::lastADTime == Engine::Current().device().LocalNowSeconds(), c.restartsPacing) << c.name;
  }
}

}  // namespace
