/*
 * Checks the music player's volume, easing and silence by calling its fill method directly and
 * comparing the samples with the same tone rendered straight from the sound bank. The player and
 * the reference each open the tone from its start, so equal indexes are the same moment, and heard
 * divided by reference gives the gain.
 */
#include "platform/sdl/sdl_music.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/audio/sound_bank.h"

namespace {

// A steady tone as music, heard without a device: what the device's callback would be given.
constexpr const char* kTone = R"({
  "tone": {"sections": ["note"]},
  "note": {"voices": [{"wave": "square", "attack": 0, "release": 0, "notes": [{"pitch": 441, "seconds": 1}]}]}
})";

class SdlMusicTest : public ::testing::Test {
 protected:
  SdlMusicTest() : bank(SoundBank::FromRecipes(kTone)) {}
  std::vector<std::int16_t> Tone(std::size_t samples) {
    std::vector<std::int16_t> tone(samples);
    bank.OpenMusic("tone")->Render(tone.data(), samples);
    return tone;
  }
  // The loudest sample among `samples` from `from` on.
  static int Peak(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    // The end index is excluded, and an empty range gives 0.
    int peak = 0;
    for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
  }

  SoundBank bank;
  SdlMusic music;
};

TEST_F(SdlMusicTest, TheMusicIsHeardAtTheChannelsVolumeOnEveryDeviceChannel) {
  music.Play(bank.OpenMusic("tone"));
  music.SetVolume(0.5f);
  // Fill counts frames, not samples: 4410 frames on two channels need 8820 interleaved values.
  std::vector<std::int16_t> stereo(2 * 4410);
  music.Fill(stereo.data(), 4410, 2);
  const std::vector<std::int16_t> tone = Tone(4410);
  for (std::size_t i = 0; i < tone.size(); ++i) {
    // Halving an odd sample leaves a fraction, hence the tolerance of 1; the second channel must
    // match the first exactly.
    EXPECT_NEAR(stereo[2 * i], tone[i] * 0.5, 1) << i;
    EXPECT_EQ(stereo[2 * i + 1], stereo[2 * i]) << i;
  }
}

TEST_F(SdlMusicTest, UnderEffectsItEasesDownAndBackUpWithoutAStep) {
  music.Play(bank.OpenMusic("tone"));
  const int ease = static_cast<int>(SdlMusic::kEaseSeconds * SoundBank::kSampleRate);
  // Four stretches of one ease each: the first at full gain, two under effects, the last coming
  // back up.
  std::vector<std::int16_t> heard(4 * static_cast<std::size_t>(ease));
  music.Fill(heard.data(), ease, 1);
  music.SetUnderEffects(true);
  music.Fill(heard.data() + ease, 2 * ease, 1);
  music.SetUnderEffects(false);
  music.Fill(heard.data() + 3 * ease, ease, 1);
  const std::vector<std::int16_t> tone = Tone(heard.size());
  const int full = Peak(tone, 0, tone.size());
  EXPECT_NEAR(Peak(heard, 0, static_cast<std::size_t>(ease)), full, 1);
  // Measured over the third stretch only, as the second is still easing down.
  EXPECT_NEAR(Peak(heard, 2 * static_cast<std::size_t>(ease), 3 * static_cast<std::size_t>(ease)),
              static_cast<double>(full) * SdlMusic::kUnderEffects, full * 0.02)
      << "given way";
  // Only the very end is measured, since the gain is still rising through the last stretch.
  EXPECT_NEAR(Peak(heard, heard.size() - 100, heard.size()), full, full * 0.02) << "back up";
  // The gain moves by at most a step a sample: no click.
  for (std::size_t i = 1; i < heard.size(); ++i) {
    // A zero sample gives no ratio, and pairs across a change of sign are left out.
    if (tone[i] == 0 || tone[i - 1] == 0 || (tone[i] > 0) != (tone[i - 1] > 0)) continue;
    const double before = static_cast<double>(heard[i - 1]) / tone[i - 1];
    const double now = static_cast<double>(heard[i]) / tone[i];
    // With an ease of 1000 samples the limit would be 0.003, so a sudden drop to the lowered gain
    // would fail.
    EXPECT_NEAR(now, before, 2.0 / ease + 0.001) << i;
  }
}

TEST_F(SdlMusicTest, WithoutMusicItIsSilent) {
  music.Play(nullptr);
  EXPECT_FALSE(music.playing());
  // Filled with 7 so that a peak of 0 proves silence was written, not that the buffer was left
  // alone.
  std::vector<std::int16_t> heard(512, 7);
  music.Fill(heard.data(), 512, 1);
  EXPECT_EQ(Peak(heard, 0, heard.size()), 0);
}

}  // namespace
