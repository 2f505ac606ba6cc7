#include "game/game_seeds.h"

#include <optional>
#include <random>
#include <string>

#include "platform/core/log.h"
#include "platform/core/random_source.h"
#include "platform/scene/engine.h"

namespace {

struct Sequence {
  std::uint32_t next = 0;
  std::mt19937 draws;
};

std::optional<Sequence> sequence;

const bool resetRegistered = [] {
  Engine::RegisterStaticReset([] { sequence.reset(); });
  return true;
}();

}  // namespace

void GameSeeds::Start(std::uint32_t firstSeed) { sequence = Sequence{firstSeed, std::mt19937(firstSeed)}; }

void GameSeeds::BeginGame() {
  if (!sequence) return;
  const std::uint32_t seed = sequence->next;
  // Later seeds follow from the first, so a session begun with --seed plays the same games again.
  sequence->next = static_cast<std::uint32_t>(sequence->draws());
  RandomSource::SeedGlobal(seed);
  Log::Info("Game seed: " + std::to_string(seed) + " (shiftstack play --seed " + std::to_string(seed) +
            " opens with this game)");
}
