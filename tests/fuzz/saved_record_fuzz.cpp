// The stored text of the saved record, as the next launch reads it; a record that loads saves again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "data/data_manager.h"
#include "data/game_data.h"
#include "platform/core/log.h"
#include "platform/headless/headless_engine.h"
#include "platform/storage/memory_prefs_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    Log::SetStderrEnabled(false);
    return true;
  }();
  (void)quiet;
  HeadlessEngine headless;
  auto prefs = std::make_unique<MemoryPrefsStore>();
  prefs->SetString("gamedata", std::string(reinterpret_cast<const char*>(data), size));
  headless.engine().SetPrefs(std::move(prefs));
  if (DataManager::Get<GameData>()) DataManager::Save();
  return 0;
}
