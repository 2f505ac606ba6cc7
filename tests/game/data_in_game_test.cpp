/*
 * Checks how DataInGame's static values are loaded from the stored preferences and when they
 * return to defaults. Each fixture test gets its own engine, writes preferences where it needs
 * them, and then calls GetData, since stored values show up only after that call.
 */
#include "game/data_in_game.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_engine.h"
#include "platform/scene/engine.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/test_services.h"

namespace {

class DataInGameTest : public ::testing::Test {
 protected:
  HeadlessEngine headless{TestServices()};
  PrefsStore& prefs = Engine::Current().prefs();
};

TEST_F(DataInGameTest, FirstStartGivesZeroScoresAndBothSwitchesOn) {
  DataInGame::GetData();
  EXPECT_EQ(DataInGame::BestScore8x8, 0);
  EXPECT_EQ(DataInGame::BestScore10x10, 0);
  EXPECT_EQ(DataInGame::CurrentScore, 0);
  EXPECT_EQ(DataInGame::IsSoundSave, 1);
  EXPECT_EQ(DataInGame::IsMusicSave, 1);
}

TEST_F(DataInGameTest, ReadsEachFieldFromItsOwnKeyAndKind) {
  // Each key gets a different value, so swapped keys would show. The 0.5 also proves that a switch
  // is read as a float and not rounded.
  prefs.SetInt("BestScore8x8", 120);
  prefs.SetInt("BestScore10x10", 45);
  prefs.SetFloat("IsSoundSave", 0);
  prefs.SetFloat("IsMusicSave", 0.5f);
  DataInGame::GetData();
  EXPECT_EQ(DataInGame::BestScore8x8, 120);
  EXPECT_EQ(DataInGame::BestScore10x10, 45);
  EXPECT_EQ(DataInGame::IsSoundSave, 0);
  EXPECT_EQ(DataInGame::IsMusicSave, 0.5f);
}

TEST_F(DataInGameTest, SwitchStoredAsAnIntegerIsNotASwitchValue) {
  // The switches are floats; a value of another kind reads as the default.
  prefs.SetInt("IsSoundSave", 0);
  prefs.SetFloat("BestScore8x8", 99);
  DataInGame::GetData();
  EXPECT_EQ(DataInGame::IsSoundSave, 1);
  EXPECT_EQ(DataInGame::BestScore8x8, 0);
}

TEST_F(DataInGameTest, CurrentScoreIsNotLoaded) {
  DataInGame::CurrentScore = 30;
  DataInGame::GetData();
  EXPECT_EQ(DataInGame::CurrentScore, 30);
}

TEST(DataInGameRun, EveryEngineStartsFromAFreshHolder) {
  {
    // The inner scope ends the first engine before the second begins. Both values set here differ
    // from the defaults checked afterwards, 0 and 1.
    HeadlessEngine first{TestServices()};
    DataInGame::CurrentScore = 17;
    DataInGame::IsSoundSave = 0;
  }
  HeadlessEngine second{TestServices()};
  EXPECT_EQ(DataInGame::CurrentScore, 0);
  EXPECT_EQ(DataInGame::IsSoundSave, 1);
}

}  // namespace
