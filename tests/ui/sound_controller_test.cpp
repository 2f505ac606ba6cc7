/*
 * Checks that SoundController turns the stored sound and music settings into volumes, icons and
 * saved keys, and that its events play the right clips. Create() builds the controller with its
 * sources, icons and clips and runs one frame; a test that needs stored settings writes them to
 * prefs before that call. Results are read from the audio sources, the prefs and AudioLog, where a
 * clip played at volume 0 still appears. Both switches therefore work as volumes and do not stop
 * playback.
 */
#include "ui/sound_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data_in_game.h"
#include "platform/audio/audio_log.h"
#include "platform/audio/audio_source.h"
#include "platform/gui/button.h"
#include "platform/gui/ui_image.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/test_services.h"
#include "ui/button_sound.h"

namespace {

class SoundControllerTest : public ::testing::Test {
 protected:
  // Declared first because the prefs member asks for the current engine, which has to exist by
  // then.
  HeadlessEngine headless{TestServices()};
  PrefsStore& prefs = Engine::Current().prefs();
  Ref<SoundController> sound;

  // Builds the sound object as the scene authors it and runs its first frame.
  void Create() {
    Scene& scene = headless.engine().scene();
    // The components are added and filled in between BeginLoad and EndLoad. BGM gets its clip and
    // playOnAwake only after AddComponent and still starts by itself, so waking has to come after
    // the fields are set.
    scene.BeginLoad();
    SceneObject object = SceneObject::Create("Sound");
    sound = object.AddComponent<SoundController>();
    sound->audioSound = SceneObject::Create("Effects", object).AddComponent<AudioSource>();
    sound->BGM = SceneObject::Create("Music", object).AddComponent<AudioSource>();
    sound->BGM->clip = ClipId("bgm");
    sound->BGM->loop = true;
    sound->BGM->playOnAwake = true;
    sound->soundOn = SpriteId("sound_on");
    sound->soundOff = SpriteId("sound_off");
    sound->musicOn = SpriteId("music_on");
    sound->musicOff = SpriteId("music_off");
    // Two icons of each kind, so that a switch that repaints only the first one in the list is
    // noticed by ExpectIcons.
    for (int i = 0; i < 2; ++i) {
      sound->sound.push_back(SceneObject::Create("SoundIcon", object).AddComponent<UIImage>());
      sound->music.push_back(SceneObject::Create("MusicIcon", object).AddComponent<UIImage>());
    }
    // The number in the clip's name is its index in the list, so ComboSound(3) is expected to play
    // combo_3.
    for (int i = 0; i < 10; ++i) sound->ClipComboSound.push_back(ClipId("combo_" + std::to_string(i)));
    sound->button = ClipId("button");
    sound->clipBlockBroken = ClipId("broken");
    sound->clipBlockPlace = ClipId("place");
    sound->clipBlockMiss = ClipId("miss");
    sound->clipExplosion = ClipId("explosion");
    sound->clipGameOver = ClipId("game_over");
    scene.EndLoad();
    headless.Step();
    // Drops what was logged while the object was created, so that tests count from zero.
    AudioLog::Clear();
  }

  void ExpectIcons(const std::string& soundIcon, const std::string& musicIcon) {
    for (const Ref<UIImage>& icon : sound->sound) EXPECT_EQ(icon->sprite.name(), soundIcon);
    for (const Ref<UIImage>& icon : sound->music) EXPECT_EQ(icon->sprite.name(), musicIcon);
  }
};

TEST_F(SoundControllerTest, FirstLaunchTurnsBothOnAndWritesBothKeys) {
  Create();
  EXPECT_EQ(SoundController::instance, sound);
  EXPECT_EQ(sound->audioSound->volume, 1);
  EXPECT_EQ(sound->BGM->volume, 1);
  ExpectIcons("sound_on", "music_on");
  EXPECT_TRUE(prefs.HasKey("IsSoundSave"));
  EXPECT_TRUE(prefs.HasKey("IsMusicSave"));
  // The fallback of -1 differs from the expected 1, so a key that was not written could not pass
  // as switched on.
  EXPECT_EQ(prefs.GetFloat("IsSoundSave", -1), 1);
  EXPECT_EQ(prefs.GetFloat("IsMusicSave", -1), 1);
}

TEST_F(SoundControllerTest, CreationLoadsTheStoredData) {
  // Stored before Create(), since it is the creation of the controller that loads it into
  // DataInGame.
  prefs.SetInt("BestScore10x10", 77);
  Create();
  EXPECT_EQ(DataInGame::BestScore10x10, 77);
}

TEST_F(SoundControllerTest, SoundSwitchOnlyChangesTheVolume) {
  Create();
  sound->OnEventSound();
  EXPECT_EQ(sound->audioSound->volume, 0);
  EXPECT_EQ(prefs.GetFloat("IsSoundSave", -1), 0);
  EXPECT_EQ(DataInGame::IsSoundSave, 0);
  ExpectIcons("sound_off", "music_on");

  // Three clips are asked for with the sound off and one after it is on again. The log is to hold
  // all four in that order, three at volume 0 and the last at 1.
  sound->BlockBroken();
  sound->ComboSound(3);
  sound->OnEventButtonSound();
  sound->OnEventSound();
  sound->BlockPlace();

  const std::vector<AudioLog::OneShot> expected = {{"broken", 0}, {"combo_3", 0}, {"button", 0}, {"place", 1}};
  ASSERT_EQ(AudioLog::oneShots().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(AudioLog::oneShots()[i].clip, expected[i].clip);
    EXPECT_EQ(AudioLog::oneShots()[i].volume, expected[i].volume);
  }
  EXPECT_EQ(prefs.GetFloat("IsSoundSave", -1), 1);
  ExpectIcons("sound_on", "music_on");
}

TEST_F(SoundControllerTest, MusicOffKeepsTheTrackPlayingSilently) {
  Create();
  ASSERT_TRUE(sound->BGM->isPlaying());
  sound->OnEventMusic();
  EXPECT_TRUE(sound->BGM->isPlaying());
  EXPECT_EQ(sound->BGM->volume, 0);
  EXPECT_EQ(prefs.GetFloat("IsMusicSave", -1), 0);
  ExpectIcons("sound_on", "music_off");
  sound->OnEventMusic();
  EXPECT_TRUE(sound->BGM->isPlaying());
  // Still the first play: switching off and on changes the volume only, so the track goes on from
  // where it had got to and does not start over.
  EXPECT_EQ(sound->BGM->playCount(), 1);
  EXPECT_EQ(sound->BGM->volume, 1);
}

TEST_F(SoundControllerTest, StoredHalfVolumePlaysAtHalfAndTogglesToOff) {
  // A stored volume above zero counts as on, even if it is not 1. The icon shows on, clips play at
  // 0.5, and the next toggle goes to 0, not up to 1.
  prefs.SetFloat("IsSoundSave", 0.5f);
  prefs.SetFloat("IsMusicSave", 0);
  Create();
  EXPECT_EQ(sound->audioSound->volume, 0.5f);
  EXPECT_EQ(sound->BGM->volume, 0);
  ExpectIcons("sound_on", "music_off");
  sound->ExplosionSound();
  ASSERT_EQ(AudioLog::oneShots().size(), 1u);
  EXPECT_EQ(AudioLog::oneShots()[0].volume, 0.5f);
  sound->OnEventSound();
  EXPECT_EQ(sound->audioSound->volume, 0);
}

TEST_F(SoundControllerTest, EachEventPlaysItsOwnClip) {
  Create();
  struct Case {
    // A pointer to a member function, so that one loop can call each event on the same controller.
    void (SoundController::*play)();
    const char* clip;
  };
  const Case cases[] = {
      {&SoundController::BlockPlace, "place"},        {&SoundController::BlockMiss, "miss"},
      {&SoundController::BlockBroken, "broken"},      {&SoundController::ExplosionSound, "explosion"},
      {&SoundController::GameOverSound, "game_over"}, {&SoundController::OnEventButtonSound, "button"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the single entry expected below belongs to the event just called.
    AudioLog::Clear();
    ((*sound).*c.play)();
    ASSERT_EQ(AudioLog::oneShots().size(), 1u) << c.clip;
    EXPECT_EQ(AudioLog::oneShots()[0].clip, c.clip);
  }
}

TEST_F(SoundControllerTest, ButtonSoundMakesItsButtonClick) {
  Create();
  SceneObject object = SceneObject::Create("Button");
  Ref<Button> button = object.AddComponent<Button>();
  object.AddComponent<ButtonSound>();
  // The frame gives ButtonSound time to start before the click; the log is cleared after it, so
  // only the click is counted.
  headless.Step();
  AudioLog::Clear();
  ASSERT_TRUE(button->Click());
  ASSERT_EQ(AudioLog::oneShots().size(), 1u);
  EXPECT_EQ(AudioLog::oneShots()[0].clip, "button");
}

}  // namespace
