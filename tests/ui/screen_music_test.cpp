#include "ui/screen_music.h"

#include <gtest/gtest.h>

#include "tests/kit/game_fixture.h"
#include "ui/popup_controller.h"
#include "ui/sound_controller.h"

namespace {

// The menu has its music and the game its own; each comes in from its start, and the music switch stays a
// volume.
TEST(ScreenMusicTest, TheMenuAndTheGameEachHaveTheirMusic) {
  GameFixture game;
  AudioSource& music = *SoundController::instance->BGM;
  game.Step();
  EXPECT_EQ(music.clip, ClipId("bgm_game")) << "the fixture begins on the game screen";
  EXPECT_TRUE(music.isPlaying());
  const int started = music.playCount();

  SoundController::instance->OnEventMusic();
  PopupController::instance->OnEventMainMenu();
  game.Step();
  EXPECT_EQ(music.clip, ClipId("bgm_menu"));
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(music.playCount(), started + 1) << "from its start";
  EXPECT_FLOAT_EQ(music.volume, 0) << "switched off, still at no volume";

  game.StartGame();
  EXPECT_EQ(music.clip, ClipId("bgm_game"));
  EXPECT_EQ(music.playCount(), started + 2);
}

}  // namespace
