// The sound recipes as the program reads them at start-up: every recipe synthesized or refused.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/audio/sound_bank.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    Log::SetStderrEnabled(false);
    return true;
  }();
  (void)quiet;
  // Room for the shipped recipes; longer inputs only add minutes of sound to synthesize.
  if (size > 16384) return 0;
  const SoundBank bank = SoundBank::FromRecipes(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const std::string& name : bank.Names()) bank.Find(name);
  return 0;
}
