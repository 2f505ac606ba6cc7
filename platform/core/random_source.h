#pragma once

#include <cstdint>
#include <random>

// The platform's seedable random source. Ranges are mapped with our own arithmetic on the 32-bit
// Mersenne Twister output, so a seed gives the same values with every standard library.
class RandomSource {
 public:
  static constexpr uint32_t kDefaultSeed = 5489;

  // Where the source stands: its seed and how many 32-bit outputs it has given since. Kept by a saved game,
  // so a game resumed in another process draws what it would have drawn.
  struct State {
    uint32_t seed = kDefaultSeed;
    uint64_t draws = 0;
    friend bool operator==(const State&, const State&) = default;
  };

  explicit RandomSource(uint32_t seed = kDefaultSeed);
  void Seed(uint32_t seed);

  State GetState() const { return {seed_, draws_}; }
  // Replays the draws from the seed: the cost grows with `draws`, so callers bound what they accept.
  void Restore(const State& state);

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
  uint32_t Draw();

  std::mt19937 engine_;
  uint32_t seed_;
  uint64_t draws_ = 0;
};

int RandomInt(int lo, int hi);
float RandomFloat(float lo, float hi);
