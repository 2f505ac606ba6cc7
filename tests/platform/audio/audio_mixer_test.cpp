#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <span>
#include <vector>

#include "platform/audio/peak_limiter.h"

namespace {

constexpr int kRate = 44100;

std::vector<std::int16_t> Tone(double seconds, double hertz, double amplitude) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(
        std::lround(amplitude * 32767 * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / kRate)));
  }
  return samples;
}

std::vector<std::int16_t> Square(double seconds, int period) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = (i / static_cast<std::size_t>(period)) % 2 ? 32767 : -32767;
  return samples;
}

// The mix, taken in the audio device's blocks.
std::vector<std::int16_t> Take(AudioMixer& mixer, std::size_t samples) {
  std::vector<std::int16_t> out(samples);
  for (std::size_t at = 0; at < samples; at += 1024) {
    mixer.Mix(std::span<std::int16_t>(out).subspan(at, std::min<std::size_t>(1024, samples - at)));
  }
  return out;
}

int Loudest(const std::vector<std::int16_t>& samples) {
  int loudest = 0;
  for (std::int16_t s : samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  return loudest;
}

// A row of blocks breaking at once over the music, the way the clear and the game-over sweep pile
// their sounds up: nothing reaches full scale, and the mix stays loud rather than being squashed.
TEST(AudioMixerTest, APileUpOfLoudSoundsNeverReachesFullScale) {
  const std::vector<std::int16_t> music = Tone(2, 110, 0.7);
  const std::vector<std::int16_t> crash = Square(0.2, 40);
  const std::vector<std::int16_t> tone = Tone(0.3, 660, 1.0);
  struct Case {
    const char* what;
    int crashes;
    int tones;
  };
  for (const Case& c : {Case{"two loud sounds", 1, 1}, Case{"a row of five", 5, 0}, Case{"every voice", 12, 11}}) {
    SCOPED_TRACE(c.what);
    AudioMixer mixer(kRate);
    ASSERT_NE(mixer.Play(music, 1, true), 0u);
    for (int i = 0; i < c.crashes; ++i) ASSERT_NE(mixer.Play(crash, 1, false), 0u);
    for (int i = 0; i < c.tones; ++i) ASSERT_NE(mixer.Play(tone, 1, false), 0u);
    const std::vector<std::int16_t> out = Take(mixer, kRate);
    EXPECT_LT(Loudest(out), 32767);
    EXPECT_GT(Loudest(out), 0.9 * AudioMixer::kCeiling * 32767);
  }
}

// Music and a quiet effect reach no limit: each comes out at the mix's fixed share, in step with the
// voices, so their balance is the one the volumes give.
TEST(AudioMixerTest, QuietSoundsPassAtTheirLevelTimesTheHeadroom) {
  const std::vector<std::int16_t> music = Tone(1, 220, 0.6);
  const std::vector<std::int16_t> click = Tone(0.1, 1200, 0.3);
  AudioMixer mixer(kRate);
  mixer.Play(music, 0.5f, true);
  const std::vector<std::int16_t> alone = Take(mixer, 8192);
  mixer.Play(click, 1, false);
  const std::vector<std::int16_t> both = Take(mixer, 8192);
  const std::size_t late = mixer.latency();
  ASSERT_GT(late, 0u);
  for (std::size_t i = 0; i + late < alone.size(); ++i) {
    ASSERT_NEAR(alone[i + late], music[i] * 0.5 * AudioMixer::kHeadroom, 1.0) << i;
  }
  for (std::size_t i = 0; i + late < both.size(); ++i) {
    const double expected =
        (music[(8192 + i) % music.size()] * 0.5 + (i < click.size() ? click[i] : 0)) * AudioMixer::kHeadroom;
    ASSERT_NEAR(both[i + late], expected, 1.0) << i;
  }
}

TEST(AudioMixerTest, VoicesEndLoopStopAndFollowTheirVolume) {
  const std::vector<std::int16_t> clip(1000, 10000);
  AudioMixer mixer(kRate);
  const AudioMixer::Voice once = mixer.Play(clip, 1, false);
  const AudioMixer::Voice looped = mixer.Play(clip, 1, true);
  EXPECT_NE(once, looped);
  Take(mixer, 1500);
  EXPECT_FALSE(mixer.IsPlaying(once));
  EXPECT_TRUE(mixer.IsPlaying(looped));
  EXPECT_EQ(mixer.voices(), 1u);

  // The loop goes on past its clip's end, at the volume it is given now.
  mixer.SetVolume(looped, 0.5f);
  std::vector<std::int16_t> out = Take(mixer, 3000);
  EXPECT_EQ(out.back(), 2500);
  mixer.SetVolume(looped, 0);
  out = Take(mixer, 1000);
  EXPECT_EQ(out.back(), 0);
  mixer.SetVolume(looped, 7);
  out = Take(mixer, 1000);
  EXPECT_EQ(out.back(), 5000);
  mixer.Stop(looped);
  EXPECT_FALSE(mixer.IsPlaying(looped));
  out = Take(mixer, 1000);
  EXPECT_EQ(out.back(), 0);

  // Beyond the last voice a sound is dropped, and an empty clip never plays.
  for (std::size_t i = 0; i < AudioMixer::kMaxVoices; ++i) EXPECT_NE(mixer.Play(clip, 0.1f, true), 0u);
  EXPECT_EQ(mixer.Play(clip, 1, false), 0u);
  EXPECT_EQ(mixer.voices(), AudioMixer::kMaxVoices);
  AudioMixer other(kRate);
  EXPECT_EQ(other.Play({}, 1, false), 0u);
}

// Music made as it is heard: the same tone as a clip, handed out in whatever blocks the mix asks for.
class ToneStream : public AudioMixer::Stream {
 public:
  explicit ToneStream(const std::vector<std::int16_t>& tone) : tone_(tone) {}
  void Render(std::span<std::int16_t> out) override {
    for (std::int16_t& sample : out) sample = tone_[at_++ % tone_.size()];
  }

 private:
  const std::vector<std::int16_t>& tone_;
  std::size_t at_ = 0;
};

// The streamed music is one more voice of the same mix: at the headroom's share while nothing piles up,
// under the ceiling with a pile-up of effects over it, and heard until it is stopped.
TEST(AudioMixerTest, AStreamedVoiceIsMixedAndLimitedAsTheClipsAre) {
  const std::vector<std::int16_t> tone = Tone(0.5, 220, 0.9);
  const std::vector<std::int16_t> crash = Square(0.2, 40);
  ToneStream stream(tone);
  AudioMixer mixer(kRate);
  const AudioMixer::Voice music = mixer.Play(stream, 0.5f);
  ASSERT_NE(music, 0u);
  const std::vector<std::int16_t> alone = Take(mixer, 3 * tone.size());
  const std::size_t late = mixer.latency();
  for (std::size_t i = 0; i + late < alone.size(); ++i) {
    ASSERT_NEAR(alone[i + late], tone[i % tone.size()] * 0.5 * AudioMixer::kHeadroom, 1.0) << i;
  }
  EXPECT_TRUE(mixer.IsPlaying(music)) << "a stream has no end of its own";

  mixer.SetVolume(music, 1);
  for (int i = 0; i < 6; ++i) ASSERT_NE(mixer.Play(crash, 1, false), 0u);
  const std::vector<std::int16_t> piled = Take(mixer, kRate / 2);
  EXPECT_LT(Loudest(piled), 32767);
  EXPECT_GT(Loudest(piled), 0.9 * AudioMixer::kCeiling * 32767);

  mixer.Stop(music);
  EXPECT_FALSE(mixer.IsPlaying(music));
  const std::vector<std::int16_t> after = Take(mixer, 4096);
  EXPECT_EQ(after.back(), 0);
}

// Each output sample is the limited sum at full scale, rounded as std::lround rounds (halves away from
// zero): a pile-up that the limiter turns down, a quieter tone and silence, against a limiter of its own.
TEST(AudioMixerTest, EachSampleIsTheLimitedSumRoundedHalfAwayFromZero) {
  const std::vector<std::int16_t> loud = Square(0.3, 37);
  const std::vector<std::int16_t> tone = Tone(0.5, 523.25, 0.37);
  AudioMixer mixer(kRate);
  const std::vector<float> volumes{1.0f, 0.8f, 0.55f, 0.3f};
  for (float volume : volumes) mixer.Play(loud, volume, false);
  mixer.Play(tone, 0.9f, false);
  const std::vector<std::int16_t> mixed = Take(mixer, 30000);

  PeakLimiter limiter(AudioMixer::kCeiling,
                      static_cast<std::size_t>(std::lround(AudioMixer::kLookAheadSeconds * kRate)),
                      AudioMixer::kReleaseSeconds * kRate);
  for (std::size_t i = 0; i < mixed.size(); ++i) {
    float sum = 0;
    for (float volume : volumes) {
      if (i < loud.size()) sum += static_cast<float>(loud[i]) * (volume * AudioMixer::kHeadroom / 32767.0f);
    }
    if (i < tone.size()) sum += static_cast<float>(tone[i]) * (0.9f * AudioMixer::kHeadroom / 32767.0f);
    const float scaled = limiter.Process(sum) * 32767.0f;
    ASSERT_EQ(mixed[i], static_cast<std::int16_t>(std::lround(scaled))) << "sample " << i;
  }
}

}  // namespace
