/*
 * Checks how services are handed to the engine: it keeps the given objects, and it refuses to
 * start when one is absent. Both tests take a complete set from TestServices and construct Engine
 * directly with a manual clock. The first compares object addresses; the second spoils one service
 * at a time and expects the process to end with a matching message.
 */
#include "platform/scene/engine_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/core/real_time_clock.h"
#include "platform/scene/engine.h"
#include "tests/kit/temp_dir.h"
#include "tests/kit/test_services.h"

namespace {

// The engine keeps the very services it was given: it makes none of its own in their place.
TEST(EngineServicesTest, TheEngineRunsOnTheServicesItWasGiven) {
  // Declared before the engine so that the folder outlives it, since locals are destroyed in
  // reverse order.
  TempDir assets;
  EngineServices services = TestServices(assets.path());
  // The raw pointers are taken before the set is moved, because the moved-from unique_ptrs are
  // null. They own nothing and serve only to compare addresses.
  const PrefsStore* prefs = services.prefs.get();
  const AssetStore* store = services.assets.get();
  const Device* device = services.device.get();
  const WebRequests* webRequests = services.webRequests.get();
  const JavaBridge* javaBridge = services.javaBridge.get();
  Engine engine(std::make_unique<ManualRealTimeClock>(), std::move(services));
  EXPECT_EQ(&engine.prefs(), prefs);
  EXPECT_EQ(&engine.assets(), store);
  EXPECT_EQ(engine.assets().Root(), assets.path());
  EXPECT_EQ(&engine.device(), device);
  EXPECT_EQ(&engine.webRequests(), webRequests);
  EXPECT_EQ(&engine.javaBridge(), javaBridge);
}

// Leaving a service out is the program's mistake: the engine stops at once, in every build, naming it.
TEST(EngineServicesDeathTest, AServiceLeftOutStopsTheEngineNamingIt) {
  struct Case {
    // A regular expression searched for in the error output, which is why the parentheses are
    // escaped.
    const char* message;
    std::function<void(EngineServices&)> leaveOut;
  };
  // The asset store can fail in two ways: it may be missing, or present with an empty path as its
  // folder.
  const Case cases[] = {
      {"Engine: the program gave no preferences store \\(EngineServices::prefs\\)",
       [](EngineServices& services) { services.prefs.reset(); }},
      {"Engine: the program gave no asset store \\(EngineServices::assets\\)",
       [](EngineServices& services) { services.assets.reset(); }},
      {"Engine: the program's asset store has no folder \\(EngineServices::assets\\)",
       [](EngineServices& services) { services.assets = std::make_unique<AssetStore>(std::filesystem::path()); }},
      {"Engine: the program gave no device \\(EngineServices::device\\)",
       [](EngineServices& services) { services.device.reset(); }},
      {"Engine: the program gave no web requests \\(EngineServices::webRequests\\)",
       [](EngineServices& services) { services.webRequests.reset(); }},
      {"Engine: the program gave no Java bridge \\(EngineServices::javaBridge\\)",
       [](EngineServices& services) { services.javaBridge.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The statement runs in a child process, so the loop survives each stop and goes on to the
    // next case. The services are built inside it, giving every case a complete set with one
    // change.
    EXPECT_DEATH(
        {
          EngineServices services = TestServices();
          c.leaveOut(services);
          Engine engine(std::make_unique<ManualRealTimeClock>(), std::move(services));
        },
        c.message);
  }
}

}  // namespace
