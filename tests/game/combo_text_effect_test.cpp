/*
 * Checks which banner, sound and thrown text ComboTextEffect shows for a combo, on a board that
 * BlockFactory builds in a headless engine. Sounds are read back from the global AudioLog, and
 * random forces are predicted by a second RandomSource with the same seed. That prediction holds
 * only while both sources make the same draws in the same order.
 */
#include "game/combo_text_effect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/template_manager.h"
#include "platform/animation/legacy_animation.h"
#include "platform/audio/audio_log.h"
#include "platform/core/random_source.h"
#include "platform/gui/rich_text_label.h"
#include "platform/gui/text_label.h"
#include "platform/gui/ui_image.h"
#include "platform/headless/headless_engine.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/scene.h"
#include "tests/kit/block_factory.h"
#include "tests/kit/test_services.h"

namespace {

class ComboTextEffectTest : public ::testing::Test {
 protected:
  // Declaration order matters: the board is built from the engine, and combo refers to an object
  // the board hands out.
  HeadlessEngine headless{TestServices()};
  BlockFactory board{headless};
  ComboTextEffect& combo = board.comboText();
};

TEST_F(ComboTextEffectTest, BannerAndSoundFollowTheCombo) {
  // The banner index is the combo minus 2, held at 8: combo 9 gives 7, while 10 and 25 both give
  // 8. The sound has the same number up to 7 and then jumps to 9.
  struct Case {
    int combo;
    int banner;
    const char* sound;
  };
  // Nine banners and ten combo sounds; sound 8 is never played.
  const Case cases[] = {
      {2, 0, "combo_0"},  {3, 1, "combo_1"},  {9, 7, "combo_7"},
      {10, 8, "combo_9"}, {11, 8, "combo_9"}, {25, 8, "combo_9"},
  };
  for (const Case& c : cases) {
    // Without clearing, the log would add up over the cases and the count of one sound would fail
    // on the second.
    AudioLog::Clear();
    combo.ShowTextEffect(c.combo);
    EXPECT_EQ(combo.effectImage->sprite, combo.textEffect[c.banner]) << c.combo;
    ASSERT_EQ(AudioLog::oneShots().size(), 1u);
    EXPECT_EQ(AudioLog::oneShots()[0].clip, c.sound) << c.combo;
  }
}

TEST_F(ComboTextEffectTest, FewerBannersServeHigherCombosWithTheLast) {
  combo.textEffect.resize(3);
  // Combo 7 would ask for banner 5, but with three banners the last index is 2.
  combo.ShowTextEffect(7);
  EXPECT_EQ(combo.effectImage->sprite, combo.textEffect[2]);
}

TEST_F(ComboTextEffectTest, BannerAndScoreRestartTheirAnimations) {
  // Switched off first, so that being active afterwards can only come from the call under test.
  combo.comboxObj->gameObject().SetActive(false);
  combo.ShowTextEffect(2);
  EXPECT_TRUE(combo.comboxObj->gameObject().activeSelf());
  combo.scoreText->gameObject().SetActive(false);
  combo.ShowScore(16);
  EXPECT_TRUE(combo.scoreText->gameObject().activeSelf());
  EXPECT_EQ(combo.scoreText->text(), "+16");
}

TEST_F(ComboTextEffectTest, ComboTextIsThrownUpFromTheClearedRow) {
  constexpr std::uint32_t kSeed = 31;
  RandomSource::SeedGlobal(kSeed);
  RandomSource mirror(kSeed);
  const float forceX = mirror.RandomFloat(-2, 2);
  const float forceY = mirror.RandomFloat(22, 23);
  // The value is not needed, but the draw keeps the mirror in step for the comparison of the next
  // draw below.
  mirror.RandomFloat(-1, 1);  // the torque

  combo.ShowCombo(4, 3);
  SceneObject thrown;
  // The thrown text is found as a root object with a rigid body; the check against the template
  // below shows that it is a separate object.
  for (const SceneObject& root : headless.engine().scene().RootObjects()) {
    if (root.GetComponent<Rigidbody2D>()) thrown = root;
  }
  ASSERT_TRUE(thrown);
  EXPECT_NE(thrown, board.templates().textEffectTemplate);
  EXPECT_TRUE(thrown.activeInHierarchy());
  // The first argument, 4, is the row and becomes y; x is the middle of the eight columns. The
  // second argument, 3, is the combo in the text.
  EXPECT_EQ(thrown.position(), (Vec3{3.5f, 4, 0}));
  EXPECT_EQ(thrown.GetComponentInChildren<RichTextLabel>()->text(), "3 COMBO");
  Ref<Rigidbody2D> body = thrown.GetComponent<Rigidbody2D>();
  EXPECT_EQ(body->bodyType, RigidbodyType2D::Dynamic);
  EXPECT_EQ(body->gravityScale, 6);
  // One unit of mass: the impulse is the velocity it gives.
  EXPECT_FLOAT_EQ(body->velocity().x, forceX);
  EXPECT_FLOAT_EQ(body->velocity().y, forceY);
  EXPECT_EQ(RandomFloat(0, 1), mirror.RandomFloat(0, 1)) << "three draws: force x, force y, torque";

  headless.RunSeconds(2.1);
  EXPECT_FALSE(thrown) << "the thrown text removes itself";
  EXPECT_TRUE(board.templates().textEffectTemplate);
}

}  // namespace
