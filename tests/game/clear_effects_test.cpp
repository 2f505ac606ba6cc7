/*
 * Plays real drops through GameFixture and checks the flash and the burst that a cleared row sets
 * off. DropAndClear sets the board, drags one block and runs until a burst plays. Playing then
 * picks out what is showing in the shared ClearEffects instance, so it has to be called straight
 * after the drop, before the flash fades.
 */
#include "game/clear_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/playing_controller.h"
#include "platform/scene/engine.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/game_fixture.h"

namespace {

// The effects the last clear took, in the order they were taken.
struct Taken {
  std::vector<Ref<SpriteRenderer>> flashes;
  std::vector<Ref<ParticleEffect>> bursts;
};
Taken Playing() {
  Taken taken;
  const ClearEffects& effects = *ClearEffects::instance;
  for (const Ref<SpriteRenderer>& flash : effects.flashes) {
    // A flash that is active but fully transparent does not count as taken.
    if (flash->gameObject().activeSelf() && flash->color.a > 0) taken.flashes.push_back(flash);
  }
  for (const Ref<ParticleEffect>& burst : effects.bursts) {
    if (burst->isPlaying()) taken.bursts.push_back(burst);
  }
  return taken;
}

// A drop that fills row 0, as the first row of a series or as the second (a row cleared the turn before).
void DropAndClear(GameFixture& game, bool secondOfASeries) {
  // The last string is row 0, filled from column 0 to 6. Moving "o" one column right puts it above
  // the gap at column 7, and its fall completes the row.
  game.SetUpBoard({"......o.", "<=><==>."});
  if (secondOfASeries) game.controller().comboBlockLine = 1;
  game.Drag({6, 1}, {7, 1});
  ASSERT_TRUE(game.RunUntil([] { return !Playing().bursts.empty(); }, 2));
  ASSERT_EQ(game.controller().comboBlockLine, secondOfASeries ? 2 : 1);
}

TEST(ClearEffectsTest, AClearedRowFlashesAlongItsLengthAndBurstsFromEndToEnd) {
  GameFixture game;
  DropAndClear(game, false);
  const Taken taken = Playing();
  ASSERT_EQ(taken.flashes.size(), 1u);
  ASSERT_EQ(taken.bursts.size(), 1u);
  const SceneObject flash = taken.flashes[0]->gameObject();
  // Columns 0 to 7 have their middle at (0 + 7) / 2 = 3.5.
  EXPECT_EQ(flash.position(), (Vec3{3.5f, 0, 0})) << "the middle of row 0";
  EXPECT_FLOAT_EQ(flash.localScale().x, 8) << "as long as the row";
  EXPECT_EQ(taken.bursts[0]->gameObject().position(), (Vec3{3.5f, 0, 0}));
  EXPECT_FLOAT_EQ(taken.bursts[0]->lineLength, 8);
  // The flash fades away over the clear's own waits.
  game.RunSeconds(0.6);
  EXPECT_FLOAT_EQ(taken.flashes[0]->color.a, 0);
}

TEST(ClearEffectsTest, TheSecondRowOfASeriesBurstsStrongerAndReducedMotionTonesItDown) {
  struct Strength {
    int particles;
    float reach;
  };
  const auto Measure = [](bool secondOfASeries, bool reduced) {
    GameFixture game;
    // Set before the drop, so that the clear already runs under the chosen setting.
    Engine::Current().prefs().SetInt("ReducedMotion", reduced ? 1 : 0);
    DropAndClear(game, secondOfASeries);
    Strength strongest{0, 0};
    for (const Ref<ParticleEffect>& burst : Playing().bursts) {
      strongest.particles = std::max(strongest.particles, burst->particles);
      strongest.reach = std::max(strongest.reach, burst->reach);
    }
    return strongest;
  };
  const Strength single = Measure(false, false);
  const Strength combo = Measure(true, false);
  const Strength calm = Measure(true, true);
  EXPECT_GT(combo.particles, single.particles);
  EXPECT_GT(combo.reach, single.reach);
  // The halving is in integers: 25 particles would demand fewer than 12.
  EXPECT_LT(calm.particles, combo.particles / 2);
  EXPECT_LT(calm.reach, combo.reach / 2);
}

}  // namespace
