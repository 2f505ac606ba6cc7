/*
 * Runs whole signals through a PeakLimiter one sample at a time and checks that quiet input is
 * only delayed, that loud input stays below the ceiling but close to it, and that the gain moves
 * gradually. Signal builds the input from a function of the sample index, Limit collects one
 * output per input, and Loudest reduces that to a peak. Output lags input by latency(), so
 * comparisons pair out[i + latency()] with in[i]. A limiter carries state between samples, so each
 * signal gets a new one.
 */
#include "platform/audio/peak_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr float kCeiling = 0.97f;
constexpr std::size_t kLookAhead = 88;
constexpr double kRelease = 6615;  // 0.15 s at 44100 Hz

std::vector<float> Limit(PeakLimiter& limiter, const std::vector<float>& in) {
  std::vector<float> out;
  out.reserve(in.size());
  for (float sample : in) out.push_back(limiter.Process(sample));
  return out;
}

std::vector<float> Signal(std::size_t samples, const std::function<float(std::size_t)>& at) {
  std::vector<float> signal(samples);
  for (std::size_t i = 0; i < samples; ++i) signal[i] = at(i);
  return signal;
}

float Sine(std::size_t i, float amplitude, double hertz) {
  return amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / 44100));
}

float Loudest(const std::vector<float>& samples) {
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  return loudest;
}

TEST(PeakLimiterTest, ASignalUnderTheCeilingComesOutUnchangedAndLate) {
  PeakLimiter limiter(kCeiling, kLookAhead, kRelease);
  const std::vector<float> in = Signal(20000, [](std::size_t i) { return Sine(i, 0.96f, 440); });
  const std::vector<float> out = Limit(limiter, in);
  ASSERT_EQ(limiter.latency(), kLookAhead - 1);
  for (std::size_t i = 0; i < limiter.latency(); ++i) EXPECT_EQ(out[i], 0.0f) << i;
  for (std::size_t i = 0; i + limiter.latency() < in.size(); ++i) ASSERT_EQ(out[i + limiter.latency()], in[i]) << i;
}

TEST(PeakLimiterTest, LoudSignalsStayUnderTheCeilingAndStayLoud) {
  // The fixed seed makes the noise repeat from run to run, so a failure can be reproduced.
  std::mt19937 noise(7);
  std::uniform_real_distribution<float> spread(-6, 6);
  struct Case {
    const char* what;
    std::function<float(std::size_t)> at;
  };
  const Case cases[] = {
      {"a burst out of silence", [](std::size_t i) { return i < 1000 ? 0.0f : Sine(i, 4, 300); }},
      {"one spike in a quiet tone", [](std::size_t i) { return i == 5000 ? -10.0f : Sine(i, 0.3f, 200); }},
      {"a square at three times the ceiling", [](std::size_t i) { return (i / 50) % 2 ? 3.0f : -3.0f; }},
      {"loud noise", [&](std::size_t) { return spread(noise); }},
      {"bursts closer together than the release",
       [](std::size_t i) { return (i / 2000) % 2 ? Sine(i, 2.5f, 150) : 0.2f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PeakLimiter limiter(kCeiling, kLookAhead, kRelease);
    const std::vector<float> out = Limit(limiter, Signal(30000, c.at));
    // The factor just above 1 only absorbs float rounding. The lower bound, 0.97 * 0.9 = 0.873,
    // catches a limiter that turns everything down too far.
    EXPECT_LE(Loudest(out), kCeiling * 1.000001f);
    EXPECT_GE(Loudest(out), kCeiling * 0.9f);
  }
}

// The gain ramps down across the look-ahead before a burst arrives rather than jumping on its first sample,
// and comes back up with the release once it has passed.
TEST(PeakLimiterTest, TheGainRampsDownAheadOfABurstAndRecoversAfterIt) {
  PeakLimiter limiter(kCeiling, kLookAhead, kRelease);
  const std::size_t burst = 10000;
  const std::size_t burstEnd = 12000;
  // The input is never zero, because the gain is recovered below by dividing by it. Outside the
  // burst 0.5 is under the ceiling, so the gain there should be 1.
  const std::vector<float> in = Signal(60000, [&](std::size_t i) { return i >= burst && i < burstEnd ? 4.0f : 0.5f; });
  const std::vector<float> out = Limit(limiter, in);
  const std::size_t late = limiter.latency();
  std::vector<float> gain(in.size() - late);
  for (std::size_t i = 0; i < gain.size(); ++i) gain[i] = out[i + late] / in[i];

  EXPECT_FLOAT_EQ(gain[burst - kLookAhead], 1.0f);
  EXPECT_GT(gain[burst - kLookAhead / 2], 0.5f);
  EXPECT_NEAR(gain[burst], kCeiling / 4, 1e-4);
  for (std::size_t i = 1; i < gain.size(); ++i) {
    // One sample may move the gain by about 1/88 = 0.0114. The whole drop from 1 to 0.2425 fits
    // when spread over 88 samples (0.0086 each), while a jump fails.
    ASSERT_LE(std::fabs(gain[i] - gain[i - 1]), 1.0f / kLookAhead + 1e-5f) << i;
  }
  EXPECT_NEAR(gain[burst + 500], kCeiling / 4, 1e-4);
  // About a time constant after the burst the gain is partway back; after seven it is whole again.
  const std::size_t oneConstant = burstEnd + static_cast<std::size_t>(kRelease);
  // An exponential return gives 1 - 0.7575 / e, about 0.72, after one time constant.
  EXPECT_GT(gain[oneConstant], 0.6f);
  EXPECT_LT(gain[oneConstant], 0.8f);
  EXPECT_NEAR(gain[burstEnd + static_cast<std::size_t>(7 * kRelease)], 1.0f, 0.001f);
}

}  // namespace
