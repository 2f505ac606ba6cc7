#include "ui/shake_effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/scene/engine.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/game_fixture.h"

namespace {

// How far the object swings from its place during a shake, and whether it ends exactly there.
struct Swing {
  float widest = 0;
  bool backAtRest = false;
};
Swing Watch(GameFixture& game, SceneObject object, Vec3 rest) {
  Swing swing;
  for (int frame = 0; frame < 30; ++frame) {
    game.Step();
    swing.widest = std::max(swing.widest, std::fabs(object.localPosition().x - rest.x));
    EXPECT_FLOAT_EQ(object.localPosition().y, rest.y);
  }
  swing.backAtRest = object.localPosition() == rest && !ShakeEffect::instance->IsShaking(object);
  return swing;
}

TEST(ShakeEffectTest, AShakeSwingsSidewaysAndEndsExactlyWhereItBegan) {
  GameFixture game;
  SceneObject object = SceneObject::Create("Picture");
  const Vec3 rest{1.5f, 2, 0};
  object.SetLocalPosition(rest);
  ShakeEffect& shake = *ShakeEffect::instance;
  shake.Shake(object);
  game.Step(3);
  // Shaken again while it swings: it starts over about the same place of rest, not from where it swung to.
  shake.Shake(object);
  const Swing full = Watch(game, object, rest);
  EXPECT_GT(full.widest, shake.amplitude * 0.5f);
  EXPECT_LE(full.widest, shake.amplitude);
  EXPECT_TRUE(full.backAtRest);

  Engine::Current().prefs().SetInt("ReducedMotion", 1);
  shake.Shake(object);
  const Swing calm = Watch(game, object, rest);
  EXPECT_GT(calm.widest, 0);
  EXPECT_LE(calm.widest, shake.amplitude * shake.reducedShare);
  EXPECT_TRUE(calm.backAtRest);
}

}  // namespace
