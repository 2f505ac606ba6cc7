/*
 * Picks the figure by the board chosen at the time of the call, so a change of board shows only
 * after another Refresh().
 */
#include "ui/menu_best_score.h"

#include <string>

#include "game/data_in_game.h"
#include "ui/popup_controller.h"

void MenuBestScore::Start() { Refresh(); }

void MenuBestScore::OnEnable() { Refresh(); }

void MenuBestScore::Refresh() {
  if (!figure) return;
  figure->SetText(std::to_string(PopupController::isBoard8x8 ? DataInGame::BestScore8x8 : DataInGame::BestScore10x10));
}

void MenuBestScore::RemapReferences(ReferenceRemap& remap) { remap.Remap(figure); }
