/*
 * Holds scores and sound settings in static fields shared by the whole game; both methods read the
 * preferences and neither writes them.
 */
#include "game/data_in_game.h"

#include <algorithm>

#include "platform/scene/engine.h"
#include "platform/storage/prefs_store.h"

int DataInGame::BestScore8x8 = 0;
int DataInGame::BestScore10x10 = 0;
int DataInGame::CurrentScore = 0;
float DataInGame::IsSoundSave = 1;
float DataInGame::IsMusicSave = 1;

namespace {

// Each engine (each test) starts with the holder as a fresh run finds it.
const bool resetRegistered = [] {
  Engine::RegisterStaticReset([] {
    DataInGame::BestScore8x8 = 0;
    DataInGame::BestScore10x10 = 0;
    DataInGame::CurrentScore = 0;
    DataInGame::IsSoundSave = 1;
    DataInGame::IsMusicSave = 1;
  });
  return true;
}();

}  // namespace

// Overwrites the best scores even when memory holds higher ones, unlike TakeStoredBest. Missing
// keys give 0 for scores and 1 for the switches.
void DataInGame::GetData() {
  IsSoundSave = 1;
  IsMusicSave = 1;
  PrefsStore& prefs = Engine::Current().prefs();
  BestScore8x8 = prefs.GetInt("BestScore8x8", 0);
  BestScore10x10 = prefs.GetInt("BestScore10x10", 0);
  IsSoundSave = prefs.GetFloat("IsSoundSave", 1);
  IsMusicSave = prefs.GetFloat("IsMusicSave", 1);
}

// With 500 in memory, a stored 700 is taken and returns true, while a stored 300 leaves 500 and
// returns false.
bool DataInGame::TakeStoredBest() {
  PrefsStore& prefs = Engine::Current().prefs();
  const int small = std::max(BestScore8x8, prefs.GetInt("BestScore8x8", 0));
  const int large = std::max(BestScore10x10, prefs.GetInt("BestScore10x10", 0));
  const bool rose = small != BestScore8x8 || large != BestScore10x10;
  BestScore8x8 = small;
  BestScore10x10 = large;
  return rose;
}
