#include "platform/audio/peak_limiter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

PeakLimiter::PeakLimiter(float ceiling, std::size_t lookAhead, double releaseSamples)
    : ceiling_(ceiling),
      lookAhead_(lookAhead),
      release_(std::exp(-1.0 / releaseSamples)),
      delay_(lookAhead, 0.0f),
      candidateAt_(lookAhead),
      candidateGain_(lookAhead),
      minima_(lookAhead, 1.0f),
      minimaSum_(static_cast<double>(lookAhead)) {
  assert(ceiling > 0 && lookAhead >= 1 && releaseSamples > 0);
}

float PeakLimiter::WindowMinimum(float gain) {
  const std::size_t size = lookAhead_;
  // A candidate no lower than the new gain can never be the minimum again.
  while (candidateCount_ > 0 && candidateGain_[(candidateHead_ + candidateCount_ - 1) % size] >= gain) {
    --candidateCount_;
  }
  if (candidateCount_ > 0 && candidateAt_[candidateHead_] + size <= count_) {
    candidateHead_ = (candidateHead_ + 1) % size;
    --candidateCount_;
  }
  const std::size_t tail = (candidateHead_ + candidateCount_) % size;
  candidateAt_[tail] = count_;
  candidateGain_[tail] = gain;
  ++candidateCount_;
  return candidateGain_[candidateHead_];
}

// Every minimum averaged for a sample covers that sample, so the ramp never lets it above the ceiling.
float PeakLimiter::Process(float in) {
  const float level = std::fabs(in);
  const double needed = level > ceiling_ ? ceiling_ / level : 1.0;
  envelope_ = std::min(needed, 1.0 - (1.0 - envelope_) * release_);
  const float minimum = WindowMinimum(static_cast<float>(envelope_));

  const std::size_t slot = count_ % lookAhead_;
  minimaSum_ += static_cast<double>(minimum) - static_cast<double>(minima_[slot]);
  minima_[slot] = minimum;
  delay_[slot] = in;
  const float out = delay_[(count_ + 1) % lookAhead_];
  ++count_;
  // The sum is refreshed now and then, so rounding cannot build up over hours of sound.
  if (slot == 0) {
    minimaSum_ = 0;
    for (float m : minima_) minimaSum_ += static_cast<double>(m);
  }
  return out * static_cast<float>(std::min(minimaSum_ / static_cast<double>(lookAhead_), 1.0));
}
