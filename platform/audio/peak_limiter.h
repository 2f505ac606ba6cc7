#pragma once

#include <cstddef>
#include <vector>

// Holds a signal under a ceiling without clipping it: each sample's gain is the one its loudest
// neighbour within the look-ahead needs, reached by a straight ramp over the look-ahead and released
// slowly, so a burst is turned down smoothly before it arrives and nothing quieter is touched. The output
// is late by latency() samples; a signal that never exceeds the ceiling comes out as it went in.
class PeakLimiter {
 public:
  // `ceiling` above 0 (1 is full scale); `lookAhead` samples, at least 1; `releaseSamples` the time
  // constant, in samples, in which the gain comes back up.
  PeakLimiter(float ceiling, std::size_t lookAhead, double releaseSamples);

  // One sample in; the sample of latency() samples before comes out, turned down as needed.
  float Process(float in);
  std::size_t latency() const { return lookAhead_ - 1; }

 private:
  // The least envelope gain over the last `lookAhead_` samples, kept as a monotonic queue in a ring.
  float WindowMinimum(float gain);

  float ceiling_;
  std::size_t lookAhead_;
  double release_;
  double envelope_ = 1;
  std::size_t count_ = 0;
  // The input, delayed.
  std::vector<float> delay_;
  // The window minimum's candidates: sample numbers and gains, rising in both.
  std::vector<std::size_t> candidateAt_;
  std::vector<float> candidateGain_;
  std::size_t candidateHead_ = 0;
  std::size_t candidateCount_ = 0;
  // The last `lookAhead_` window minima, averaged into the ramp.
  std::vector<float> minima_;
  double minimaSum_;
};
