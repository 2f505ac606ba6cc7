/*
 * Checks the state behind what is drawn and heard: button clicks, animation clips, sounds,
 * particle effects, copied components and rectangle layout. Most tests create components in a
 * fresh headless engine, set their fields, then call them or step the engine. Time moves only
 * through Step, at 60 steps a second of game time, so the step counts are chosen to land on or
 * just before the end of a clip or effect. Sounds are observed through AudioLog, whose static
 * interface is shared by the sources and is emptied when a new engine starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/animation/legacy_animation.h"
#include "platform/audio/audio_log.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/graphics/particle_effect.h"
#include "platform/graphics/sprite_renderer.h"
#include "platform/gui/button.h"
#include "platform/gui/canvas_group.h"
#include "platform/gui/rect_transform.h"
#include "platform/gui/rich_text_label.h"
#include "platform/gui/ui_image.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "tests/kit/test_services.h"

namespace {

// One engine for each test, since gtest builds the fixture anew. The aliases below give the same
// fixture different suite names, so tests can be grouped and filtered by subject.
class DrawingTest : public ::testing::Test {
 protected:
  HeadlessEngine headless{TestServices()};
};

using ButtonTest = DrawingTest;
using LegacyAnimationTest = DrawingTest;
using AudioSourceTest = DrawingTest;
using DrawingStateTest = DrawingTest;

TEST_F(ButtonTest, ClickRunsListenersOnlyWhenTheButtonCanBeUsed) {
  struct ClickCase {
    const char* name;
    bool interactable;
    bool objectActive;
    bool parentActive;
    bool componentEnabled;
    bool parentGroupInteractable;
    bool ownGroupIgnoresParents;
    bool runs;
  };
  // Each refused case turns off one condition of the usable one, so a failure points to a single
  // rule. The last repeats the refusing group above but lets the button's own group cut it off.
  const ClickCase cases[] = {
      {"usable", true, true, true, true, true, false, true},
      {"not interactable", false, true, true, true, true, false, false},
      {"object hidden", true, false, true, true, true, false, false},
      {"parent hidden", true, true, false, true, true, false, false},
      {"component disabled", true, true, true, false, true, false, false},
      {"group above not interactable", true, true, true, true, false, false, false},
      {"own group ignores the group above", true, true, true, true, false, true, true},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new panel and button for each case, so listeners and flags from the previous case cannot
    // leak in.
    SceneObject panel = SceneObject::Create("panel");
    panel.AddComponent<CanvasGroup>()->interactable = c.parentGroupInteractable;
    SceneObject object = SceneObject::Create("button", panel);
    // Added only for the case that needs it; elsewhere the panel's group is the only one above the
    // button.
    if (c.ownGroupIgnoresParents) object.AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    Ref<Button> button = object.AddComponent<Button>();
    std::vector<int> order;
    button->AddListener([&] { order.push_back(1); });
    button->AddListener([&] { order.push_back(2); });
    button->interactable = c.interactable;
    button->SetEnabled(c.componentEnabled);
    object.SetActive(c.objectActive);
    panel.SetActive(c.parentActive);

    // Click reports whether the listeners ran, and they run before it returns, so the order can be
    // checked at once.
    EXPECT_EQ(button->Click(), c.runs);
    // Two listeners show that they run in the order they were added; a refused click must run
    // neither.
    EXPECT_EQ(order, c.runs ? std::vector<int>({1, 2}) : std::vector<int>());
  }
}

TEST_F(ButtonTest, ListenersChangedDuringAClickTakeEffectFromTheNextClick) {
  Ref<Button> button = SceneObject::Create("button").AddComponent<Button>();
  int added = 0;
  int original = 0;
  // The listener removes itself while it is running and adds another. A click that walked the live
  // list could destroy the function being run, or reach the new listener in the same pass.
  button->AddListener([&] {
    ++original;
    button->RemoveAllListeners();
    button->AddListener([&] { ++added; });
  });
  button->Click();
  EXPECT_EQ(original, 1);
  EXPECT_EQ(added, 0);
  button->Click();
  // The second click reaches only the replacement, so the first count stays at one.
  EXPECT_EQ(original, 1);
  EXPECT_EQ(added, 1);
}

// A clip half a second long, which is 30 steps. Its rotation track ends at 0.25 seconds, earlier
// than the position track, and it has no scale track, so tests can see how short and absent tracks
// are treated.
AnimationClip SwingClip(bool loop) {
  AnimationClip clip;
  clip.name = "swing";
  clip.loop = loop;
  clip.position = {{0, {0, 0, 0}}, {0.5f, {4, 2, 0}}};
  clip.rotation = {{0, {0, 0, 0}}, {0.25f, {0, 0, 90}}};
  return clip;
}

TEST_F(LegacyAnimationTest, PlaysItsClipOnGameTimeAndStopsAtTheEnd) {
  SceneObject object = SceneObject::Create("sword");
  // An unusual scale, so an animation that wrote a default one would be noticed.
  object.SetLocalScale({2, 2, 2});
  Ref<LegacyAnimation> animation = object.AddComponent<LegacyAnimation>();
  animation->clips.push_back(SwingClip(false));
  ASSERT_TRUE(animation->Play());
  // The first key is applied by Play itself, before a step has run.
  EXPECT_EQ(object.localPosition(), (Vec3{0, 0, 0}));
  // A quarter of a second, half way between the position keys: (4, 2) * 0.5 = (2, 1).
  headless.Step(15);
  EXPECT_NEAR(object.localPosition().x, 2.0f, 1e-4);
  EXPECT_NEAR(object.localPosition().y, 1.0f, 1e-4);
  EXPECT_EQ(object.localEulerAngles().z, 90) << "a shorter track holds its last key";
  EXPECT_EQ(object.localScale(), (Vec3{2, 2, 2})) << "no scale track, scale untouched";
  EXPECT_TRUE(animation->IsPlaying("swing"));
  // Reaches 30 steps, the clip's full length. Playing ends, and the object stays at the last key
  // instead of returning to its start.
  headless.Step(15);
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_EQ(object.localPosition(), (Vec3{4, 2, 0}));
}

TEST_F(LegacyAnimationTest, LoopingClipWrapsAndStopKeepsThePose) {
  SceneObject object = SceneObject::Create("pulse");
  Ref<LegacyAnimation> animation = object.AddComponent<LegacyAnimation>();
  animation->clips.push_back(SwingClip(true));
  animation->Play("swing");
  // 0.75 seconds is one full pass and 0.25 seconds of the next, so x is half way again at 2.
  // Without wrapping it would be held at 4.
  headless.Step(45);
  EXPECT_TRUE(animation->isPlaying());
  EXPECT_NEAR(object.localPosition().x, 2.0f, 1e-3);
  animation->Stop();
  // Taken after Stop, so the later frames show that nothing keeps moving the object.
  Vec3 pose = object.localPosition();
  headless.Step(10);
  EXPECT_EQ(object.localPosition(), pose);
}

TEST_F(LegacyAnimationTest, ClipThatHidesItsObjectAtTheEndAndUnknownClip) {
  SceneObject object = SceneObject::Create("hammer");
  Ref<LegacyAnimation> animation = object.AddComponent<LegacyAnimation>();
  AnimationClip clip = SwingClip(false);
  clip.deactivateAtEnd = true;
  animation->clips.push_back(clip);
  // Capture starts before the failing call so that its message is caught.
  CapturedLog log;
  EXPECT_FALSE(animation->Play("smash"));
  EXPECT_TRUE(log.Contains("no clip 'smash'"));
  EXPECT_FALSE(animation->isPlaying());
  animation->Play();
  // One step short of the clip's 30: the object must stay visible up to the end and disappear on
  // the last step.
  headless.Step(29);
  EXPECT_TRUE(object.activeSelf());
  headless.Step(1);
  EXPECT_FALSE(object.activeSelf());
}

TEST_F(AudioSourceTest, OneShotsAreRecordedAtTheVolumeTheyAreHeardAt) {
  Ref<AudioSource> channel = SceneObject::Create("sound").AddComponent<AudioSource>();
  std::vector<std::pair<std::string, float>> heard;
  // The listener holds the local vector by reference, so the vector has to outlive the shots
  // played while it is set.
  AudioLog::SetListener([&](const std::string& clip, float volume) { heard.emplace_back(clip, volume); });
  channel->volume = 0.5f;
  channel->PlayOneShot(ClipId("place"));
  // The shot's own volume multiplies the channel's: 0.5 * 0.5 = 0.25.
  channel->PlayOneShot(ClipId("combo_3"), 0.5f);
  channel->mute = true;
  // Muted or at zero volume, a shot is still recorded and reported, with a volume of 0. Both lists
  // therefore hold four entries.
  channel->PlayOneShot(ClipId("broken"));
  channel->mute = false;
  channel->volume = 0;
  channel->PlayOneShot(ClipId("miss"));

  const std::vector<std::pair<std::string, float>> expected = {
      {"place", 0.5f}, {"combo_3", 0.25f}, {"broken", 0.0f}, {"miss", 0.0f}};
  EXPECT_EQ(heard, expected);
  ASSERT_EQ(AudioLog::oneShots().size(), 4u);
  EXPECT_EQ(AudioLog::oneShots()[1].clip, "combo_3");
}

TEST_F(AudioSourceTest, TheLogKeepsTheLatestOneShotsWhileTheListenerHearsEveryOne) {
  Ref<AudioSource> channel = SceneObject::Create("sound").AddComponent<AudioSource>();
  int heard = 0;
  AudioLog::SetListener([&](const std::string&, float) { ++heard; });
  // Room for two of the three shots: the oldest, "place", is dropped, and index 0 is then the
  // older of those kept.
  AudioLog::SetCapacity(2);
  for (const char* clip : {"place", "miss", "broken"}) channel->PlayOneShot(ClipId(clip));
  EXPECT_EQ(heard, 3);
  ASSERT_EQ(AudioLog::oneShots().size(), 2u);
  EXPECT_EQ(AudioLog::oneShots()[0].clip, "miss");
  EXPECT_EQ(AudioLog::oneShots()[1].clip, "broken");
  // A reader that plays them as they come sees a full ring still move on.
  EXPECT_EQ(AudioLog::recordedCount(), 3u);
  // Clearing also starts the running count again, so a reader that remembers an earlier count has
  // to allow for it going down.
  AudioLog::Clear();
  EXPECT_EQ(AudioLog::recordedCount(), 0u);
}

TEST_F(AudioSourceTest, HiddenChannelPlaysNothing) {
  SceneObject object = SceneObject::Create("sound");
  Ref<AudioSource> channel = object.AddComponent<AudioSource>();
  channel->clip = ClipId("theme");
  // Hidden before a sound is asked for. Both kinds of play are refused, with one logged message
  // apiece, hence the count of two.
  object.SetActive(false);
  CapturedLog log;
  channel->PlayOneShot(ClipId("place"));
  channel->Play();
  EXPECT_TRUE(AudioLog::oneShots().empty());
  EXPECT_FALSE(channel->isPlaying());
  EXPECT_EQ(log.Count("is not active"), 2);
}

TEST_F(AudioSourceTest, MusicChannelStartsWhenEnabledAndStopsWhenDisabled) {
  // Loading holds back the start of new components, so clip, loop and playOnAwake can be set after
  // AddComponent and still be in place when the channel starts.
  headless.engine().scene().BeginLoad();
  SceneObject object = SceneObject::Create("bgm");
  Ref<AudioSource> music = object.AddComponent<AudioSource>();
  music->clip = ClipId("theme");
  music->loop = true;
  music->playOnAwake = true;
  EXPECT_FALSE(music->isPlaying());
  // The end of loading is what starts the music here; no step is needed.
  headless.engine().scene().EndLoad();
  EXPECT_TRUE(music->isPlaying());
  music->volume = 0;
  headless.Step(10);
  EXPECT_TRUE(music->isPlaying()) << "silenced, not stopped";
  // Hiding the object disables the channel, which really stops it, unlike the zero volume above.
  object.SetActive(false);
  EXPECT_FALSE(music->isPlaying());
}

TEST(AudioLogTest, StartsEmptyInEveryEngine) {
  int calls = 0;
  {
    // The first engine lives only inside this block, so it is gone before the second is made. This
    // test does without the fixture because it has to control both lifetimes.
    HeadlessEngine first{TestServices()};
    AudioLog::SetListener([&](const std::string&, float) { ++calls; });
    SceneObject::Create("sound").AddComponent<AudioSource>()->PlayOneShot(ClipId("place"));
    EXPECT_EQ(AudioLog::oneShots().size(), 1u);
  }
  HeadlessEngine second{TestServices()};
  EXPECT_TRUE(AudioLog::oneShots().empty());
  SceneObject::Create("sound").AddComponent<AudioSource>()->PlayOneShot(ClipId("place"));
  // The second engine's shot must not reach the old listener, so the count stays at the one call
  // from the first.
  EXPECT_EQ(calls, 1) << "the listener of the first engine is gone";
}

TEST_F(DrawingStateTest, ParticleEffectEndsAfterItsDurationUnlessItLoops) {
  Ref<ParticleEffect> once = SceneObject::Create("burst").AddComponent<ParticleEffect>();
  Ref<ParticleEffect> looping = SceneObject::Create("glow").AddComponent<ParticleEffect>();
  once->duration = 0.5f;
  looping->duration = 0.5f;
  looping->loop = true;
  once->Play();
  looping->Play();
  // Half a second is 30 steps, so 29 leave the effect playing and one more ends it. The looping
  // effect passes the same point and goes on.
  headless.Step(29);
  EXPECT_TRUE(once->isPlaying());
  headless.Step(1);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_FALSE(once->hasParticles());
  EXPECT_TRUE(looping->isPlaying());
  // Playing a finished effect starts it again from time 0 and counts as a second play.
  once->Play();
  EXPECT_EQ(once->playCount(), 2);
  EXPECT_EQ(once->time(), 0);
}

TEST_F(DrawingStateTest, CopiedTemplateOwnsItsDrawingState) {
  SceneObject original = SceneObject::Create("block_template");
  original.SetActive(false);
  Ref<SpriteRenderer> picture = original.AddComponent<SpriteRenderer>();
  picture->sprite = SpriteId("block_3_red");
  picture->sortingOrder = 5;
  // Set here by its shader name and read back below through mainTexture(): both reach the same
  // slot.
  picture->material.SetTexture("_MainTex", TextureId("crack_0"));
  Ref<LegacyAnimation> animation = original.AddComponent<LegacyAnimation>();
  animation->clips.push_back(SwingClip(false));
  Ref<RichTextLabel> label = original.AddComponent<RichTextLabel>();
  label->SetText("<sprite=5>");
  Ref<UIImage> fill = original.AddComponent<UIImage>();
  // A fill beyond the full picture is clamped to 1, and the clamped value is what the copy is
  // expected to carry.
  fill->SetFillAmount(1.5f);

  SceneObject copy = SceneObject::Instantiate(original);
  Ref<SpriteRenderer> copiedPicture = copy.GetComponent<SpriteRenderer>();
  ASSERT_TRUE(copiedPicture);
  EXPECT_EQ(copiedPicture->sprite, SpriteId("block_3_red"));
  EXPECT_EQ(copiedPicture->sortingOrder, 5);
  EXPECT_EQ(copiedPicture->material.mainTexture(), TextureId("crack_0"));
  EXPECT_EQ(copy.GetComponent<RichTextLabel>()->text(), "<sprite=5>");
  EXPECT_EQ(copy.GetComponent<UIImage>()->fillAmount(), 1);
  // The template was inactive, so the copy is activated before its animation is asked to play.
  copy.SetActive(true);
  EXPECT_TRUE(copy.GetComponent<LegacyAnimation>()->Play("swing"));

  // Changing the copy's texture must leave the template's alone, so the two cannot share one
  // material.
  copiedPicture->material.SetMainTexture(TextureId("shard_2"));
  EXPECT_EQ(picture->material.mainTexture(), TextureId("crack_0"));
}

TEST_F(DrawingStateTest, RectangleFromAnchorsAndMargins) {
  struct RectCase {
    const char* name;
    Vec2 anchorMin;
    Vec2 anchorMax;
    Vec2 pivot;
    Vec2 anchoredPosition;
    Vec2 sizeDelta;
    UIRect expected;
  };
  const UIRect parent{0, 0, 200, 400};
  // In the first case the anchors meet at (100, 200) and the offset moves the pivot to (110, 200).
  // Half of 100x50 back from there gives (60, 175).  In the second the pivot is the top left
  // corner at (5, 395), and 20 down from it is 375. In the third the anchors span the parent, so
  // sizeDelta is added to its size: 200 - 20 = 180 and 400 - 40 = 360.
  const RectCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {100, 50}, {60, 175, 100, 50}},
      {"top-left pivot corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {40, 20}, {5, 375, 40, 20}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 180, 360}},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    Ref<RectTransform> rect = SceneObject::Create(c.name).AddComponent<RectTransform>();
    rect->anchorMin = c.anchorMin;
    rect->anchorMax = c.anchorMax;
    rect->pivot = c.pivot;
    rect->anchoredPosition = c.anchoredPosition;
    rect->sizeDelta = c.sizeDelta;
    EXPECT_EQ(rect->RectIn(parent), c.expected);

    // Moving one margin leaves the opposite corner where it was.
    Vec2 farCorner = rect->offsetMax();
    // Both position and size have to change to hold the far corner still. For the centred case x
    // goes from 60 to 63, while the size shrinks from 100x50 to 97x43.
    rect->SetOffsetMin(rect->offsetMin() + Vec2{3, 7});
    EXPECT_EQ(rect->offsetMax(), farCorner);
    UIRect moved = rect->RectIn(parent);
    EXPECT_EQ(moved.x, c.expected.x + 3);
    EXPECT_EQ(moved.width, c.expected.width - 3);
    EXPECT_EQ(moved.height, c.expected.height - 7);
  }
}

}  // namespace
