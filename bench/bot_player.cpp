/*
 * Drives the game through simulated presses and drags, one decision for each call to Play. An open
 * popup is answered first; otherwise a random slide is tried on an idle board, and failing that a
 * single frame passes. The state is read from the controllers' static instances, so these must
 * exist before Play is called.
 */
#include "bench/bot_player.h"

#include <cmath>
#include <utility>
#include <vector>

#include "app/runner/screen_controls.h"
#include "game/block_controller.h"
#include "game/block_obj.h"
#include "game/playing_controller.h"
#include "platform/gui/button.h"
#include "ui/popup_controller.h"

namespace {

bool Shown(SceneObject object) { return object && object.activeInHierarchy(); }

// Presses the authored control of that name where it shows on screen, as the player would.
bool Press(HeadlessEngine& headless, const std::string& name) {
  Ref<Button> button = screen_controls::Find(name);
  return button && screen_controls::Press(headless, *button) == screen_controls::Reach::Pressable;
}

// A column off the board counts as not free, but the row is used unchecked, so the caller must
// keep it in range.
bool IsFree(const PlayingController& controller, int row, int column) {
  if (column < 0 || column >= PlayingController::gridWidth) return false;
  return !controller.gridInGame[row].gridList[column].Block();
}

}  // namespace

BotPlayer::BotPlayer(HeadlessEngine& headless, unsigned seed) : headless_(headless), random_(seed) {}

void BotPlayer::StartGame(HeadlessEngine& headless) {
  headless.Step();
  Press(headless, "board_large");
  Press(headless, "start");
}

void BotPlayer::Play() {
  const PopupController& popups = *PopupController::instance;
  const PlayingController& controller = *PlayingController::instance;
  if (popups.secondChancePopup && Shown(popups.secondChancePopup->gameObject())) {
    Press(headless_, "game_end");
  } else if (Shown(popups.gameOverPopup)) {
    if (Press(headless_, "restart")) ++restarts_;
  } else if (controller.currentGameState == GameState::PLAY && controller.blockState == BlockState::NONE &&
             !controller.BoardWorkUnderWay() && TryMove()) {
    // TryMove has already stepped three frames, so this branch returns before the single step
    // below.
    ++moves_;
    return;
  }
  headless_.Step();
}

bool BotPlayer::TryMove() {
  PlayingController& controller = *PlayingController::instance;
  std::vector<std::pair<Ref<BlockObj>, int>> moves;
  for (const Ref<BlockObj>& block : BlockController::instance->GetBlockInBoard()) {
    if (!block->canMoveBlock) continue;
    const Vec3 p = block->gameObject().position();
    const int row = static_cast<int>(std::lround(p.y));
    const int x = static_cast<int>(std::lround(p.x));
    if (row < 0 || row >= PlayingController::gridHeight) continue;
    if (IsFree(controller, row, x - 1)) moves.push_back({block, -1});
    // x is the block's left cell and blockType its width: at x 2 with width 3 it fills 2 to 4, so
    // cell 5 must be free.
    if (IsFree(controller, row, x + block->blockType)) moves.push_back({block, +1});
  }
  if (moves.empty()) return false;
  // The distribution includes both ends, hence size minus one, which would wrap around on an empty
  // list.
  auto [block, step] = moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(random_)];
  const Vec3 from = block->gameObject().position();
  const Vec3 to = from + Vec3{static_cast<float>(step), 0, 0};
  headless_.PressAt(from);
  // Press, drag and release each get a frame of their own, so the game meets them in order.
  headless_.Step();
  headless_.MoveTo(to);
  headless_.Step();
  headless_.ReleaseAt(to);
  headless_.Step();
  return true;
}
