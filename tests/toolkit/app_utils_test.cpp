/*
 * Checks the device and link helpers by setting values on the headless engine's device and reading
 * the results. Network, screen and orientation helpers answer straight from the device. The link
 * helpers start routines that read the settings asset, so those tests write an asset first,
 * replace the URL opener with one that records, and step the engine before looking at what was
 * opened or logged.
 */
#include "toolkit/app_utils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/headless/headless_engine.h"
#include "tests/kit/temp_dir.h"
#include "tests/kit/test_services.h"

namespace Velmora {
namespace {

class AppUtilsTest : public ::testing::Test {
 protected:
  Device& device() { return headless.engine().device(); }

  HeadlessEngine headless{TestServices()};
};

TEST_F(AppUtilsTest, NetworkStatusFollowsReachability) {
  struct Case {
    NetworkReachability reachability;
    const char* status;
    bool connected;
  };
  // Only NotReachable counts as offline. The value 7 matches no named state, so it gets the
  // fallback text but still counts as connected.
  const Case cases[] = {
      {NetworkReachability::NotReachable, "NOT_INTERNET", false},
      {NetworkReachability::ReachableViaLocalAreaNetwork, "INTERNET", true},
      {NetworkReachability::ReachableViaCarrierDataNetwork, "INTERNET_MOBILE", true},
      {static_cast<NetworkReachability>(7), "UNKNOW", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    device().reachability = c.reachability;
    EXPECT_EQ(AppUtils::NetworkStatus(), c.status);
    EXPECT_EQ(AppUtils::HasNetworkConnected(), c.connected);
  }
}

TEST_F(AppUtilsTest, SafeAreaGivesTheTopAndBottomInsets) {
  struct Case {
    ScreenRect safeArea;
    float top;
    float bottom;
  };
  // The top inset is the area's y, and the bottom one is what remains of the screen height: 2340 -
  // 96 - 2100 = 144. In the last case the remainder is -180, which must come out as 0.
  const Case cases[] = {
      {{0, 0, 1080, 2340}, 0, 0},
      {{0, 96, 1080, 2100}, 96, 144},
      {{0, 120, 1080, 2220}, 120, 0},  // reaches the top edge
      {{0, 120, 1080, 2400}, 120, 0},  // beyond it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.safeArea.y);
    device().screenHeight = 2340;
    device().safeArea = c.safeArea;
    EXPECT_EQ(AppUtils::ScreenTopCY(), c.top);
    EXPECT_EQ(AppUtils::ScreenBottomCY(), c.bottom);
  }
}

TEST_F(AppUtilsTest, PortraitEitherWayUpAndFixedChannel) {
  for (auto [orientation, portrait] :
       {std::pair{ScreenOrientation::Portrait, true}, std::pair{ScreenOrientation::PortraitUpsideDown, true},
        std::pair{ScreenOrientation::LandscapeLeft, false}, std::pair{ScreenOrientation::LandscapeRight, false}}) {
    device().orientation = orientation;
    EXPECT_EQ(AppUtils::IsPortrait(), portrait);
  }
  EXPECT_FALSE(AppUtils::IsPreinstalledPackage());
  EXPECT_FALSE(AppUtils::IsCooperationPackage());
  EXPECT_EQ(AppUtils::GetCooperationChannel(), "");
  EXPECT_EQ(AppUtils::GetPackageChannel(), "GooglePlay");
}

// On an assets folder of the test's own, whose settings asset each test writes.
class AppUtilsLinkTest : public ::testing::Test {
 protected:
  void UseAsset(const std::string& text) {
    std::ofstream(dir.path() / "AppSettings.json") << text;
    // Records the addresses in order instead of opening them, so a test can also tell that nothing
    // was opened.
    headless.engine().device().urlOpener = [this](const std::string& url) { opened.push_back(url); };
  }

  TempDir dir;
  HeadlessEngine headless{TestServices(dir.path())};
  std::vector<std::string> opened;
  CapturedLog log;
};

TEST_F(AppUtilsLinkTest, OpensTheSettingsLinksAndNothingForAnEmptyOne) {
  // The store link is taken from position 1 of the list. The empty terms link must be skipped
  // silently, with neither an opened address nor a log line.
  UseAsset(R"({"urlAppStoreList": ["", "market://details?id=app", "", ""],
              "urlPrivacyPolicy": "https://example.org/privacy", "urlTermsOfService": ""})");
  AppUtils::ProcessOpenAppstore();
  AppUtils::ProcessOpenPrivacyPolicy();
  AppUtils::ProcessOpenTermsOfService();
  headless.Step();
  EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=app", "https://example.org/privacy"}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AppUtilsLinkTest, AStoreListWithoutEntryOneIsALoggedFailureOfTheRoutine) {
  // The single link sits at position 0, so position 1 does not exist. The failure must end up in
  // the log and not leave the call or the step.
  UseAsset(R"({"urlAppStoreList": ["https://example.org/store"]})");
  AppUtils::ProcessOpenAppstore();
  headless.Step();
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(log.Contains("urlAppStoreList has no entry 1"));
}

}  // namespace
}  // namespace Velmora
