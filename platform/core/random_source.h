#pragma once

#include <cstdint>
#include <random>

// The platform's seedable random source. Ranges are mapped with our own arithmetic on the 32-bit
// Mersenne Twister output, so a seed gives the same values with every standard library.
class RandomSource {
 public:
  static constexpr uint32_t kDefaultSeed = 5489;

  explicit RandomSource(uint32_t seed = kDefaultSeed);
  void Seed(uint32_t seed);

  // Uniform with lo <= v < hi; RandomInt(lo, lo) gives lo; for hi < lo the range mirrors: hi < v <= lo.
  int RandomInt(int lo, int hi);
  // Uniform between lo and hi, both ends included.
  float RandomFloat(float lo, float hi);

  // The process-wide source behind the free functions below; seeded with kDefaultSeed until SeedGlobal.
  static RandomSource& Global();
  static void SeedGlobal(uint32_t seed);

 private:
  // Uniform in [0, span), span in [1, 2^32].
  uint32_t Below(uint64_t span);

  std::mt19937 engine_;
};

int RandomInt(int lo, int hi);
float RandomFloat(float lo, float hi);
