/*
 * Pairs each stored name with its GameData member in one list, built on the first call and shared
 * afterwards.
 */
#include "data/game_data.h"

const std::vector<DataManager::Field<GameData>>& GameData::JsonFields() {
  static const std::vector<DataManager::Field<GameData>> fields = {
      {"DeckId", &GameData::DeckId},
      {"DeckValue", &GameData::DeckValue},
      {"Level", &GameData::Level},
      {"ItemRefreshCount", &GameData::ItemRefreshCount},
      {"ItemMagicCount", &GameData::ItemMagicCount},
  };
  return fields;
}
