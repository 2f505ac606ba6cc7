/*
 * Turns raw 32-bit engine outputs into ranged integers and floats, counting each output taken.
 * Values are drawn through Draw, so the seed and the count are enough for Restore to rebuild the
 * position.
 */
#include "platform/core/random_source.h"

#include <algorithm>

namespace {

constexpr uint64_t kOutputs = uint64_t{1} << 32;  // mt19937 yields every 32-bit value

}  // namespace

RandomSource::RandomSource(uint32_t seed) : engine_(seed), seed_(seed) {}

void RandomSource::Seed(uint32_t seed) {
  engine_.seed(seed);
  seed_ = seed;
  draws_ = 0;
}

void RandomSource::Restore(const State& state) {
  Seed(state.seed);
  // discard bypasses Draw, so the count, which Seed has just zeroed, is set by hand afterwards.
  engine_.discard(state.draws);
  draws_ = state.draws;
}

uint32_t RandomSource::Draw() {
  ++draws_;
  return static_cast<uint32_t>(engine_());
}

uint32_t RandomSource::Below(uint64_t span) {
  // Reject the top partial block of outputs so every residue is equally likely.
  const uint64_t limit = kOutputs - kOutputs % span;
  // For span 3, 2^32 % 3 is 1, so limit is 4294967295 and only that one output is redrawn;
  // rejected outputs count as draws too.
  uint64_t draw = Draw();
  while (draw >= limit) draw = Draw();
  return static_cast<uint32_t>(draw % span);
}

int RandomSource::RandomInt(int lo, int hi) {
  // Below would divide by zero on an empty span; this path uses up no draw.
  if (lo == hi) return lo;
  // Widened because high - low can overflow an int.
  const int64_t low = lo;
  const int64_t high = hi;
  if (low < high) return static_cast<int>(low + Below(static_cast<uint64_t>(high - low)));
  // RandomInt(5, 2) subtracts 0, 1 or 2, giving 5, 4 or 3.
  return static_cast<int>(low - Below(static_cast<uint64_t>(low - high)));
}

float RandomSource::RandomFloat(float lo, float hi) {
  const double t = static_cast<double>(Draw()) / static_cast<double>(kOutputs - 1);
  // This form gives exactly lo at t = 0 and exactly hi at t = 1.
  const auto value = static_cast<float>(static_cast<double>(lo) * (1 - t) + static_cast<double>(hi) * t);
  return std::clamp(value, std::min(lo, hi), std::max(lo, hi));
}

RandomSource& RandomSource::Global() {
  static RandomSource global;
  return global;
}

void RandomSource::SeedGlobal(uint32_t seed) { Global().Seed(seed); }

int RandomInt(int lo, int hi) { return RandomSource::Global().RandomInt(lo, hi); }
float RandomFloat(float lo, float hi) { return RandomSource::Global().RandomFloat(lo, hi); }
