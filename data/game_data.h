#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/data_manager.h"
#include "data/i_data.h"

// The toolkit's saved record: stored under "gamedata".
class GameData : public IData {
 public:
  static constexpr std::string_view kClassName = "GameData";
  // Stored members, in this order.
  static const std::vector<DataManager::Field<GameData>>& JsonFields();

  int DeckId = 0;
  std::string DeckValue;
  int Level = 0;
  int ItemRefreshCount = 3;
  int ItemMagicCount = 3;
};
