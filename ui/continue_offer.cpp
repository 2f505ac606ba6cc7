#include "ui/continue_offer.h"

#include <optional>
#include <string>

#include "game/game_save.h"

// The menu shows again after every game: what it offers is read from the store each time.
void ContinueOffer::OnEnable() { Refresh(); }

void ContinueOffer::Start() { Refresh(); }

void ContinueOffer::Refresh() {
  if (!button) return;
  const std::optional<SavedGame> game = GameSave::Load();
  button.SetActive(game.has_value());
  if (game && scoreText) scoreText->SetText(std::to_string(game->score));
}

void ContinueOffer::OnEventContinue() {
  const std::optional<SavedGame> game = GameSave::Load();
  if (!game || !GameSave::Resume(*game)) Refresh();
}
