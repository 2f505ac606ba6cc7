/*
 * Builds the table of rules by preference name, each giving a kind, a range or a longest length,
 * and where needed a way to merge two tabs' writes. Names with the same needs share one of the
 * three rules made first.
 */
#include "app/page_pref_rules.h"

#include <climits>

#include "game/game_save.h"

std::map<std::string, PagePrefRule> PagePrefRules() {
  using Kind = PagePrefRule::Kind;
  using Merge = PagePrefRule::Merge;
  const PagePrefRule count = PagePrefRule::Number(Kind::Int, 0, INT_MAX, Merge::Highest);
  // No Merge::Highest here: under it a number that went down, say from 3 to 2, would come back as
  // 3.
  const PagePrefRule charges = PagePrefRule::Number(Kind::Int, 0, INT_MAX);
  // Float, unlike the Int switches in the table, so the two rules are not interchangeable.
  const PagePrefRule onOff = PagePrefRule::Number(Kind::Float, 0, 1);
  return {
      {"BestScore8x8", count},
      {"BestScore10x10", count},
      {"game_total", count},
      {"GameMinutes", count},
      {"Tutorial", PagePrefRule::Number(Kind::Int, 0, 1, Merge::Highest)},
      {"IsSoundSave", onOff},
      {"IsMusicSave", onOff},
      {"ReducedMotion", PagePrefRule::Number(Kind::Int, 0, 1)},
      {"Vibration", PagePrefRule::Number(Kind::Int, 0, 1)},
      {"KeepScreenAwake", PagePrefRule::Number(Kind::Int, 0, 1)},
      // 0 for the small board, 1 for the large one.
      {"ChosenBoard", PagePrefRule::Number(Kind::Int, 0, 1)},
      {"ONE_BLOCK_DESTROY", charges},
      {"ONE_ROW_DESTROY", charges},
      {"CUSTOM_MOVE_BLOCK", charges},
      // "YYYY-MM-DD HH:MM:SS", as the start-up writes it.
      {"firstLoginDate", PagePrefRule::Text(32)},
      {GameSave::kKey, PagePrefRule::Text(PagePrefRule::kMaxStringBytes, Merge::Owned)},
  };
}
