#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/storage/memory_prefs_store.h"
#include "tests/kit/game_fixture.h"
#include "tests/kit/test_services.h"
#include "ui/popup_controller.h"

namespace {

// Preferences in memory that count the reads of each key: on the desktop every read is a query of the
// SQLite file.
class CountingPrefs : public MemoryPrefsStore {
 public:
  explicit CountingPrefs(std::map<std::string, int>& reads) : reads_(reads) {}

  int GetInt(const std::string& key, int def) override { return Note(key), MemoryPrefsStore::GetInt(key, def); }
  float GetFloat(const std::string& key, float def) override { return Note(key), MemoryPrefsStore::GetFloat(key, def); }
  std::string GetString(const std::string& key, const std::string& def) override {
    return Note(key), MemoryPrefsStore::GetString(key, def);
  }
  bool HasKey(const std::string& key) override { return Note(key), MemoryPrefsStore::HasKey(key); }

 private:
  void Note(const std::string& key) { ++reads_[key]; }
  std::map<std::string, int>& reads_;
};

EngineServices CountingServices(std::map<std::string, int>& reads) {
  EngineServices services = TestServices();
  services.prefs = std::make_unique<CountingPrefs>(reads);
  return services;
}

class PrefsInPlayTest : public ::testing::Test {
 protected:
  std::map<std::string, int> reads;
  GameFixture game{GameFixture::Options{}, CountingServices(reads)};
};

std::string Named(const std::map<std::string, int>& reads) {
  std::string named;
  for (const auto& [key, count] : reads) named += key + " " + std::to_string(count) + " times; ";
  return named;
}

// A game waiting for the player asks the store nothing frame after frame, before a pause and after it.
TEST_F(PrefsInPlayTest, FramesOfAGameWaitingForThePlayerReadNoPreference) {
  game.StartGame();
  reads.clear();
  game.RunSeconds(2);
  EXPECT_TRUE(reads.empty()) << Named(reads);

  PopupController::instance->OnEventPause(true);
  game.RunSeconds(1);
  PopupController::instance->OnEventPause(false);
  game.Step();
  reads.clear();
  game.RunSeconds(2);
  EXPECT_TRUE(reads.empty()) << Named(reads);
}

}  // namespace
