/*
 * Builds remote configuration entries from booleans, numbers and text and checks the type name and
 * the printed value each one stores.
 */
#include "toolkit/remote_config.h"

#include <gtest/gtest.h>

namespace Velmora {
namespace {

// Numbers print in their shortest form: 3.0f gives "3", and 0.1f gives "0.1" without the extra
// digits that widening it to double would show.
TEST(RemoteConfigTest, TheValueKindGivesTheTypeAndText) {
  struct Case {
    RemoteConfig config;
    const char* type;
    const char* value;
  };
  const Case cases[] = {
      {RemoteConfig("a", true, true), "boolean", "True"}, {RemoteConfig("a", false, true), "boolean", "False"},
      {RemoteConfig("a", 0.5, false), "double", "0.5"},   {RemoteConfig("a", 3.0f, false), "double", "3"},
      {RemoteConfig("a", 0.1f, false), "double", "0.1"},  {RemoteConfig("a", 0.1, false), "double", "0.1"},
      {RemoteConfig("a", "yes", false), "string", "yes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(c.config.configName, "a");
    EXPECT_EQ(c.config.configType, c.type);
    EXPECT_EQ(c.config.configValue, c.value);
  }
}

}  // namespace
}  // namespace Velmora
