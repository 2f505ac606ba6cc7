/*
 * Checks the simulated Firebase Analytics backend, which keeps logged events in memory for tests
 * to inspect. LogEvent comes with and without parameters, and the stored event remembers which was
 * used. Three settings change what a call does: the collection switch drops events, a set error
 * makes the call throw, and the capacity limits how many events stay. With an event file set, each
 * event is also appended there as one line of JSON.
 */
#include "platform/sim/simulated_firebase_analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/kit/temp_dir.h"

namespace fa = firebase::analytics;

namespace {

TEST(SimulatedFirebaseAnalytics, RecordsEveryEventWithItsTypedParametersAndTheCallUsed) {
  SimulatedFirebaseAnalytics analytics;
  // Covers the value types: the int is stored as std::int64_t, the float is widened to double, and
  // the text becomes a std::string.
  const fa::Parameter parameters[] = {
      {"count", 3}, {"revenue", 1500.0}, {fa::kParameterValue, 0.0015f}, {"scene", "RestartGame"}};
  analytics.LogEvent("iaa_revenue", parameters);
  analytics.LogEvent("BannerClicked");

  std::vector<SimLoggedEvent> events = analytics.Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "iaa_revenue");
  // Records the form of the call, which an empty parameter list alone could not tell.
  EXPECT_TRUE(events[0].withParameters);
  ASSERT_EQ(events[0].parameters.size(), 4u);
  // std::get throws if another type is stored, so these lines check the type as well as the value.
  EXPECT_EQ(std::get<std::int64_t>(events[0].Find("count")->value), 3);
  EXPECT_EQ(std::get<double>(events[0].Find("revenue")->value), 1500.0);
  // 0.0015f widened to double is not exactly 0.0015, so it is narrowed again and compared as a
  // float.
  EXPECT_FLOAT_EQ(static_cast<float>(std::get<double>(events[0].Find("value")->value)), 0.0015f);
  EXPECT_EQ(std::get<std::string>(events[0].Find("scene")->value), "RestartGame");
  EXPECT_EQ(events[0].Find("missing"), nullptr);
  EXPECT_EQ(events[1].name, "BannerClicked");
  EXPECT_FALSE(events[1].withParameters);
  EXPECT_TRUE(events[1].parameters.empty());
}

TEST(SimulatedFirebaseAnalytics, KeepsOnlyTheLatestEventsUpToItsCapacity) {
  SimulatedFirebaseAnalytics analytics;
  analytics.SetEventCapacity(3);
  // With room for three, "d" pushes out "a" and "e" pushes out "b", leaving c, d, e.
  for (const char* name : {"a", "b", "c", "d", "e"}) analytics.LogEvent(name);
  std::vector<SimLoggedEvent> events = analytics.Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "c");
  EXPECT_EQ(events[2].name, "e");
  // Lowering the capacity must trim the stored events at once, without waiting for another
  // LogEvent.
  analytics.SetEventCapacity(1);
  ASSERT_EQ(analytics.Events().size(), 1u);
  EXPECT_EQ(analytics.Events()[0].name, "e");
}

TEST(SimulatedFirebaseAnalytics, EventsLoggedWhileCollectionIsOffAreDropped) {
  SimulatedFirebaseAnalytics analytics;
  analytics.SetAnalyticsCollectionEnabled(false);
  analytics.LogEvent("game_start");
  analytics.SetAnalyticsCollectionEnabled(true);
  analytics.LogEvent("game_over");
  ASSERT_EQ(analytics.Events().size(), 1u);
  EXPECT_EQ(analytics.Events()[0].name, "game_over");
  EXPECT_EQ(analytics.DroppedCount(), 1);
  // Each switch call is kept in order, so a test can see that collection was off for a while and
  // not just its last state.
  EXPECT_EQ(analytics.CollectionSwitches(), (std::vector<bool>{false, true}));
}

TEST(SimulatedFirebaseAnalytics, KeepsUserPropertiesAndRaisesTheErrorItIsToldTo) {
  SimulatedFirebaseAnalytics analytics;
  analytics.SetUserProperty("channel", "googleplay");
  EXPECT_EQ(analytics.UserProperties().at("channel"), "googleplay");
  analytics.SetLogEventError("backend down");
  EXPECT_THROW(analytics.LogEvent("game_start"), std::runtime_error);
  // The error stays in force until it is cleared. The rejected event is not stored, so one event
  // remains after two calls of the same name.
  analytics.SetLogEventError(std::nullopt);
  analytics.LogEvent("game_start");
  EXPECT_EQ(analytics.Events().size(), 1u);
}

TEST(SimulatedFirebaseAnalytics, AppendsEachEventToTheEventFileAsAJsonLine) {
  TempDir dir;
  // Nothing here creates the "data" folder; setting the file or writing to it has to do so.
  std::filesystem::path file = dir.path() / "data" / "analytics_events.jsonl";
  {
    // The inner scope ends the first run, so the second simulator opens a file that is already
    // complete.
    SimulatedFirebaseAnalytics analytics;
    analytics.SetEventFile(file);
    const fa::Parameter parameters[] = {{"revenue", 1500.0}, {"_internal", "True"}, {"count", 2}};
    analytics.LogEvent("iaa_revenue", parameters);
    analytics.LogEvent("BannerClicked");
  }
  {
    SimulatedFirebaseAnalytics later;  // a later run appends
    later.SetEventFile(file);
    later.LogEvent("game_launch");
  }
  std::ifstream in(file);
  std::vector<nlohmann::json> lines;
  // parse throws on an incomplete or blank line, so reading the file this way also proves that
  // each line is a whole JSON document.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "iaa_revenue");
  EXPECT_EQ(lines[0]["parameters"]["revenue"], 1500.0);
  EXPECT_EQ(lines[0]["parameters"]["_internal"], "True");
  // Checked by type because nlohmann::json treats 2 and 2.0 as equal, so comparing values would
  // not show a lost integer.
  EXPECT_TRUE(lines[0]["parameters"]["count"].is_number_integer());
  EXPECT_TRUE(lines[1]["parameters"].empty());
  EXPECT_EQ(lines[2]["event"], "game_launch");
}

}  // namespace
