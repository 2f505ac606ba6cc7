#include "ui/menu_best_score.h"

#include <string>

#include "game/data_in_game.h"
#include "ui/popup_controller.h"

void MenuBestScore::Update() {
  const int best = PopupController::isBoard8x8 ? DataInGame::BestScore8x8 : DataInGame::BestScore10x10;
  if (best == shown_ || !figure) return;
  shown_ = best;
  figure->SetText(std::to_string(best));
}

void MenuBestScore::RemapReferences(ReferenceRemap& remap) { remap.Remap(figure); }
