/*
 * Exercises a remote config service that needs no network: values wait on a pretend server, Fetch
 * brings them over, and Activate makes them readable. Tasks finish as the headless engine is
 * stepped, so a test starts a call, advances the clock and then looks at the task. Defaults show
 * through until a fetched value has been activated over them. The cases follow that path, then the
 * fetch cache, failing fetches, the parsing of text and the loading of server values from JSON.
 */
#include "platform/sim/simulated_remote_config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/headless/headless_engine.h"
#include "tests/kit/temp_dir.h"
#include "tests/kit/test_services.h"

namespace rc = firebase::remote_config;

namespace {

constexpr NetworkReachability kWifi = NetworkReachability::ReachableViaLocalAreaNetwork;

class SimulatedRemoteConfigTest : public ::testing::Test {
 protected:
  // The shared key holds opposite values on the two sides, so a read of it tells which side
  // answered; the other two keys exist on one side each.
  void SetUp() override {
    config.SetDefaults({{"ad_banner_show", std::string("True")}, {"only_default", std::string("local")}});
    config.SetServerValues({{"ad_banner_show", "false"}, {"only_remote", "1"}});
    headless.Step();
  }

  // Fetches with the 60 s expiration and activates; returns whether activation changed anything.
  bool FetchAndActivate() {
    Task<void> fetch = config.Fetch(60);
    // This half second also ages the fetch cache, which the expiration test counts in its sums.
    headless.RunSeconds(0.5);
    EXPECT_TRUE(fetch.IsSucceeded());
    Task<bool> activate = config.Activate();
    headless.Step();
    EXPECT_TRUE(activate.IsSucceeded());
    return activate.Result();
  }

  HeadlessEngine headless{TestServices()};
  SimulatedRemoteConfig config{SimDelivery::Deterministic};
};

TEST_F(SimulatedRemoteConfigTest, FetchedValuesAreReadOnlyAfterActivation) {
  EXPECT_TRUE(config.GetBoolean("ad_banner_show")) << "the default, read case-insensitively";
  EXPECT_EQ(config.GetInfo().lastFetchStatus, rc::LastFetchStatus::Pending);
  EXPECT_EQ(config.GetInfo().fetchTime, 0u);

  Task<void> fetch = config.Fetch(60);
  headless.RunSeconds(0.5);
  ASSERT_TRUE(fetch.IsSucceeded());
  EXPECT_EQ(config.GetInfo().lastFetchStatus, rc::LastFetchStatus::Success);
  EXPECT_GT(config.GetInfo().fetchTime, 0u);
  EXPECT_TRUE(config.GetBoolean("ad_banner_show")) << "fetched, not yet active";

  Task<bool> activate = config.Activate();
  headless.Step();
  ASSERT_TRUE(activate.IsSucceeded());
  EXPECT_TRUE(activate.Result());
  EXPECT_FALSE(config.GetBoolean("ad_banner_show"));
  EXPECT_EQ(config.GetString("only_default"), "local");
  EXPECT_EQ(config.GetKeys(), (std::vector<std::string>{"ad_banner_show", "only_default", "only_remote"}));

  Task<bool> again = config.Activate();
  headless.Step();
  EXPECT_FALSE(again.Result()) << "nothing new to activate";
}

// The server value changes after the first fetch, so the boolean shows whether a later fetch
// reached the server or reused the old answer.
TEST_F(SimulatedRemoteConfigTest, AFetchWithinTheCacheExpirationIsServedFromTheCache) {
  ASSERT_TRUE(FetchAndActivate());
  std::uint64_t firstFetchTime = config.GetInfo().fetchTime;
  config.SetServerValue("ad_banner_show", "true");

  headless.RunSeconds(59);  // 59.5 s after the first fetch
  EXPECT_FALSE(FetchAndActivate());
  EXPECT_FALSE(config.GetBoolean("ad_banner_show"));
  EXPECT_EQ(config.ServerFetchCount(), 1);
  EXPECT_EQ(config.GetInfo().fetchTime, firstFetchTime);

  // The cached fetch used 0.5 s itself: 59.5 + 0.5 + 0.5 = 60.5. Age counts from the last fetch
  // that reached the server; had the cached one renewed it, the age here would be about 1 s and
  // the server would not be asked.
  headless.RunSeconds(0.5);  // 60.5 s after it
  EXPECT_TRUE(FetchAndActivate());
  EXPECT_TRUE(config.GetBoolean("ad_banner_show"));
  EXPECT_EQ(config.ServerFetchCount(), 2);
  EXPECT_GT(config.GetInfo().fetchTime, firstFetchTime);
  // Each Fetch call is recorded with its expiration, cached or not: three calls, of which two
  // reached the server.
  EXPECT_EQ(config.FetchCacheExpirations(), (std::vector<std::uint64_t>{60, 60, 60}));
}

TEST_F(SimulatedRemoteConfigTest, FailedAndRefusedFetchesReportTheirStatusAndLeaveTheDefaults) {
  struct Case {
    const char* name;
    SimFetchOutcome outcome;
    NetworkReachability device;
    // A throttled fetch ends without a fault, so a caller has to read the status to notice that it
    // failed.
    bool faulted;
    rc::FetchFailureReason reason;
    int serverFetches;
  };
  const Case cases[] = {
      {"server unreachable", SimFetchOutcome::Error, kWifi, true, rc::FetchFailureReason::Error, 1},
      {"device offline", SimFetchOutcome::Success, NetworkReachability::NotReachable, true,
       rc::FetchFailureReason::Error, 0},
      {"throttled", SimFetchOutcome::Throttled, kWifi, false, rc::FetchFailureReason::Throttled, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set for each case because the device is shared: the offline state of the second case would
    // otherwise carry over into the third.
    headless.engine().device().reachability = c.device;
    SimulatedRemoteConfig failing(SimDelivery::Deterministic);
    failing.SetDefaults({{"ad_banner_show", true}});
    failing.SetServerValues({{"ad_banner_show", "false"}});
    failing.SetFetchOutcome(c.outcome);
    Task<void> fetch = failing.Fetch(60);
    EXPECT_EQ(failing.GetInfo().lastFetchStatus, rc::LastFetchStatus::Pending);
    headless.RunSeconds(0.5);
    ASSERT_TRUE(fetch.IsDone());
    EXPECT_EQ(fetch.IsFaulted(), c.faulted);
    if (c.faulted) {
      EXPECT_THROW(fetch.Result(), rc::FetchError);
    }
    rc::ConfigInfo info = failing.GetInfo();
    EXPECT_EQ(info.lastFetchStatus, rc::LastFetchStatus::Failure);
    EXPECT_STREQ(rc::LastFetchStatusName(info.lastFetchStatus), "Failure");
    EXPECT_EQ(info.lastFetchFailureReason, c.reason);
    EXPECT_EQ(info.fetchTime, 0u);
    EXPECT_EQ(failing.ServerFetchCount(), c.serverFetches);
    // With nothing fetched, activation still succeeds but reports no change, and the default true
    // stands against the server's "false".
    Task<bool> activate = failing.Activate();
    headless.Step();
    EXPECT_FALSE(activate.Result());
    EXPECT_TRUE(failing.GetBoolean("ad_banner_show"));
  }
}

TEST_F(SimulatedRemoteConfigTest, TypedReadsParseTheTextAndFallBackToFalseOrZero) {
  struct Case {
    const char* text;
    bool boolean;
    std::int64_t integer;
    double number;
  };
  // A number must take up the whole text: "2.5" read as an integer gives 0, not 2. A boolean is
  // true for certain words and for "1", so "42" is false although it is not zero.
  const Case cases[] = {
      {"True", true, 0, 0},  {"yes", true, 0, 0},    {"maybe", false, 0, 0}, {"1", true, 1, 1},
      {"42", false, 42, 42}, {"2.5", false, 0, 2.5}, {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    config.SetDefaults({{"key", std::string(c.text)}});
    EXPECT_EQ(config.GetBoolean("key"), c.boolean);
    EXPECT_EQ(config.GetLong("key"), c.integer);
    EXPECT_DOUBLE_EQ(config.GetDouble("key"), c.number);
    EXPECT_EQ(config.GetString("key"), c.text);
  }
  // SetDefaults replaces the whole set, so "key" and the fixture's defaults are absent from the
  // comparison below. Typed values are kept as text, 0.25 as "0.25".
  config.SetDefaults({{"flag", true}, {"count", std::int64_t{7}}, {"rate", 0.25}});
  EXPECT_EQ(config.Defaults(),
            (std::map<std::string, std::string>{{"count", "7"}, {"flag", "true"}, {"rate", "0.25"}}));
  EXPECT_EQ(config.GetString("missing"), "");
  EXPECT_FALSE(config.GetBoolean("missing"));
}

TEST_F(SimulatedRemoteConfigTest, ServerValuesComeFromAJsonFileOrTheFileIsRefused) {
  TempDir dir;
  auto write = [&](const char* name, const char* content) {
    std::ofstream(dir.path() / name) << content;
    return dir.path() / name;
  };
  ASSERT_TRUE(config.LoadServerValues(write("good.json", R"({"ad_banner_show": true, "label": "x", "rate": 1.5})")));
  // Starts after the good load, so the count covers the three refusals; the values read at the end
  // show that those left the good ones in place.
  CapturedLog log;
  EXPECT_FALSE(config.LoadServerValues(write("list.json", "[1, 2]")));
  EXPECT_FALSE(config.LoadServerValues(write("nested.json", R"({"a": {"b": 1}})")));
  EXPECT_FALSE(config.LoadServerValues(dir.path() / "missing.json"));
  EXPECT_EQ(log.Count("is ignored"), 3);

  ASSERT_TRUE(FetchAndActivate());
  EXPECT_EQ(config.GetString("ad_banner_show"), "true");
  EXPECT_EQ(config.GetString("label"), "x");
  EXPECT_DOUBLE_EQ(config.GetDouble("rate"), 1.5);
}

}  // namespace
