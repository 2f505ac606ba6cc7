/*
 * Checks when the device's wake lock is taken and released. The lock is held exactly while the app
 * wants it and the screen is shown, and the callback hears only of changes in that combined state.
 * Each case replays steps and compares the calls made and the final state.
 */
#include "platform/device/screen_wake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Steps of the app's wish ("want", "drop") and of the screen ("hide", "show"), and what the device's lock
// is told on the way: "take" or "let go".
struct WakeCase {
  const char* name;
  std::vector<std::string> steps;
  std::vector<std::string> told;
  bool heldAtEnd;
};

// The screen counts as shown from the start, so a lone want takes the lock at once. A drop while
// hidden says nothing more, as hiding has already let go.
TEST(ScreenWakeTest, TheLockIsHeldWhileWantedAndShownAndTakenAgainWhenShown) {
  const WakeCase cases[] = {
      {"wanted on a shown screen", {"want"}, {"take"}, true},
      {"wanted twice is one lock", {"want", "want"}, {"take"}, true},
      {"dropped", {"want", "drop"}, {"take", "let go"}, false},
      {"dropped before it was ever wanted", {"drop"}, {}, false},
      {"hidden and shown again while wanted", {"want", "hide", "show"}, {"take", "let go", "take"}, true},
      {"wanted while hidden waits for the screen", {"hide", "want"}, {}, false},
      {"and comes when it shows", {"hide", "want", "show"}, {"take"}, true},
      {"dropped while hidden is not taken on show", {"want", "hide", "drop", "show"}, {"take", "let go"}, false},
      {"shown again while not wanted", {"hide", "show"}, {}, false},
  };
  for (const WakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> told;
    ScreenWake wake([&](bool awake) { told.push_back(awake ? "take" : "let go"); });
    for (const std::string& step : c.steps) {
      if (step == "want" || step == "drop") wake.SetWanted(step == "want");
      if (step == "hide" || step == "show") wake.SetShown(step == "show");
    }
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(wake.held(), c.heldAtEnd);
  }
}

// With no callback the state is still tracked, and hiding ends the hold but keeps the wish.
TEST(ScreenWakeTest, WithoutADeviceLockItOnlyKeepsCount) {
  ScreenWake wake;
  wake.SetWanted(true);
  EXPECT_TRUE(wake.held());
  wake.SetShown(false);
  EXPECT_FALSE(wake.held());
  EXPECT_TRUE(wake.wanted());
}

}  // namespace
