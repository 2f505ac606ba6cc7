/*
 * Checks the helpers that build property maps from argument lists, hash text with MD5 and find or
 * add a component on a scene object.
 */
#include "toolkit/utils.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/headless_engine.h"
#include "platform/scene/scene_component.h"
#include "tests/kit/test_services.h"

namespace Velmora {
namespace {

// An odd count yields no map at all, which differs from the empty map for no arguments. A null
// value under a valid key is kept as an entry.
TEST(UtilsTest, HashArgsPairsAlternatingKeysAndValues) {
  struct Case {
    const char* name;
    std::vector<PropertyValue> args;
    std::optional<PropertyMap> expected;
  };
  const Case cases[] = {
      {"empty", {}, PropertyMap{}},
      {"odd count", {"a", 1, "b"}, std::nullopt},
      {"one of each kind",
       {"i", 1, "f", 1.5f, "d", 2.5, "s", "text", "b", true, "none", PropertyValue{}},
       PropertyMap{{"i", 1}, {"f", 1.5f}, {"d", 2.5}, {"s", "text"}, {"b", true}, {"none", PropertyValue{}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utils::HashArgs(c.args), c.expected);
  }
  // A character pointer converts to bool more readily than to std::string in C++, so text literals
  // need separate care.
  std::optional<PropertyMap> text = Utils::HashArgs({"s", "text"});
  ASSERT_TRUE(text);
  EXPECT_EQ(text->at("s"), PropertyValue(std::string("text"))) << "a literal is text, not a boolean";
}

// Bad keys throw, unlike an odd count: a duplicate, a null and a number used as a key are all
// refused.
TEST(UtilsTest, HashArgsFailsForARepeatedOrMissingKey) {
  const std::vector<PropertyValue> failing[] = {
      {"a", 1, "a", 2},
      {PropertyValue{}, 1},
      {7, "seven"},
  };
  for (const auto& args : failing) EXPECT_THROW(Utils::HashArgs(args), std::invalid_argument);
}

TEST(UtilsTest, HashMD5StringIsUpperCaseHexOfTheUtf8Bytes) {
  EXPECT_EQ(Utils::HashMD5String(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(Utils::HashMD5String("The quick brown fox jumps over the lazy dog"), "9E107D9D372BB6826BD81D3542A419D6");
  // The two bytes are spelled out so the result does not depend on the encoding of the source.
  EXPECT_EQ(Utils::HashMD5String("\xC3\xA9"), "66DDCD97CFDEABB2F6FB8A999B4BC76F");  // "é"
}

class Marker : public SceneComponent {};

// The second call must return the component the first one added, leaving one on the object and not
// two.
TEST(UtilsTest, FindComponentFindsOrAdds) {
  HeadlessEngine headless{TestServices()};
  SceneObject object = SceneObject::Create("holder");
  Ref<Marker> added = Utils::FindComponent<Marker>(object);
  ASSERT_TRUE(added);
  EXPECT_EQ(Utils::FindComponent<Marker>(object), added);
  EXPECT_EQ(object.GetComponents<Marker>().size(), 1u);
}

}  // namespace
}  // namespace Velmora
