// The stored text of the saved record, as the next launch reads it; a record that loads saves again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/data_manager.h"
#include "data/game_data.h"
#include "platform/core/log.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/engine_services.h"
#include "tests/kit/test_services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    Log::SetStderrEnabled(false);
    return true;
  }();
  (void)quiet;
  EngineServices services = TestServices();
  services.prefs->SetString("gamedata", std::string(reinterpret_cast<const char*>(data), size));
  HeadlessEngine headless{std::move(services)};
  if (DataManager::Get<GameData>()) DataManager::Save();
  return 0;
}
