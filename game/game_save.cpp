/*
 * Turns the live board into a SavedGame and back. Capture gathers state from the controller, the
 * blocks, the boosters and the popups, and SaveIfQuiet stores it as JSON under one key; Load
 * parses and checks that text, and Resume rebuilds the same state through the same objects. Both
 * directions must cover the same fields, so a value added to one needs its counterpart in the
 * other.
 */
#include "game/game_save.h"

#include <cmath>
#include <string>

#include "boosters/booster_controller.h"
#include "boosters/tutorial_manager.h"
#include "game/block_controller.h"
#include "game/block_obj.h"
#include "game/board_snapshot.h"
#include "game/playing_controller.h"
#include "platform/core/log.h"
#include "platform/graphics/sprite_renderer.h"
#include "platform/scene/engine.h"
#include "platform/storage/prefs_store.h"
#include "ui/popup_controller.h"

namespace {

constexpr float kPreviewY = -1.5f;

// At rest a block stands on a whole row; the two rows below the board are told apart by their heights.
int RowOf(float y) {
  // Rounding absorbs small drift, so 3.98 is row 4. Below the board, -1.5 reads as the preview row
  // and anything under -2 as the first row.
  if (y >= -0.5f) return static_cast<int>(std::lround(y));
  return y < -2 ? SavedGame::kFirstRow : SavedGame::kPreviewRow;
}

// The inverse of RowOf; the two must agree, or a block saved below the board comes back in another
// row.
float HeightOf(int row) {
  if (row == SavedGame::kFirstRow) return BlockController::startYPlaceBlock;
  return row == SavedGame::kPreviewRow ? kPreviewY : static_cast<float>(row);
}

void Refuse(const std::string& problem) {
  Log::Warning("Saved game refused: " + problem);
  GameSave::Delete();
}

// Colours index the pictures of this build's blocks, which the format alone does not know.
bool ColorsFit(const SavedGame& game, std::string& problem) {
  const BlockController* blocks = BlockController::instance.get();
  // The comma stores the message and then returns false. Load must therefore run once
  // BlockController exists, because a refusal deletes the save.
  if (!blocks) return problem = "no blocks to lay", false;
  for (const std::vector<SavedGame::Block>& line : game.lines) {
    for (const SavedGame::Block& b : line) {
      if (blocks->HasColor(b.width, b.color)) continue;
      problem = "no picture of colour " + std::to_string(b.color) + " for a block " + std::to_string(b.width) + " wide";
      return false;
    }
  }
  return true;
}

}  // namespace

void GameSave::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) SaveIfQuiet();
}

void GameSave::OnApplicationPause(bool paused) {
  if (paused) SaveIfQuiet();
}

std::optional<SavedGame> GameSave::Capture() {
  const PlayingController* controller = PlayingController::instance.get();
  const BlockController* blocks = BlockController::instance.get();
  const BoosterController* boosters = BoosterController::instance.get();
  const PopupController* popups = PopupController::instance.get();
  // All four objects are read below, so with one absent there is nothing to write and the earlier
  // save stays.
  if (!controller || !blocks || !boosters || !popups) return std::nullopt;
  // The lesson's scripted rows and hand are not a game to resume.
  const bool quiet = controller->currentGameState == GameState::PLAY && !controller->pauseGame &&
                     controller->blockState == BlockState::NONE && !controller->prevUpdateBlockState &&
                     !controller->selectedBlock && !controller->BoardWorkUnderWay() && !blocks->tutorial;
  if (!quiet || controller->BlocksInGame.empty()) return std::nullopt;

  SavedGame game;
  game.lines.reserve(controller->BlocksInGame.size());
  game.smallBoard = PopupController::isBoard8x8;
  game.width = PlayingController::gridWidth;
  game.height = PlayingController::gridHeight;
  for (const BlockContainer& container : controller->BlocksInGame) {
    // A line is added for each container, even one whose blocks are all skipped, so the containers
    // keep their number and order when resumed.
    std::vector<SavedGame::Block>& line = game.lines.emplace_back();
    line.reserve(container.blocks.size());
    for (const Ref<BlockObj>& block : container.blocks) {
      // A block on its way out may still be in the list; saving it would bring it back on resume.
      if (!block || block->IsBeingDestroyed()) continue;
      const Vec3 p = block->gameObject().position();
      line.push_back({static_cast<int>(std::lround(p.x)), RowOf(p.y), block->blockType, block->colorID,
                      block->hasBlockChain, block->BlockSpecial, block->X_InBoard});
    }
  }
  game.score = controller->currentScore;
  // The running score may already have passed the best: 950 against a best of 900 saves 950.
  game.best = std::max(controller->highScore, controller->currentScore);
  game.combo = controller->comboBlockLine;
  game.comboMoves = controller->prevComboScore;
  // Bounded by both lists, so a differing number of boosters copies only the ones they share.
  for (std::size_t i = 0; i < game.boosters.size() && i < boosters->hintInfors.size(); ++i) {
    game.boosters[i] = boosters->hintInfors[i].current;
  }
  game.secondChances = popups->secondChance;
  game.lessonDone = true;
  // Saving the generator's state lets the resumed game draw the same numbers it would have drawn
  // without the break.
  game.random = RandomSource::Global().GetState();
  return game;
}

void GameSave::SaveIfQuiet() {
  if (const std::optional<SavedGame> game = Capture()) Engine::Current().prefs().SetString(kKey, game->ToJson());
}

void GameSave::Delete() {
  PrefsStore& prefs = Engine::Current().prefs();
  if (prefs.HasKey(kKey)) prefs.DeleteKey(kKey);
}

std::optional<SavedGame> GameSave::Load() {
  PrefsStore& prefs = Engine::Current().prefs();
  if (!prefs.HasKey(kKey)) return std::nullopt;
  std::string problem;
  std::optional<SavedGame> game = SavedGame::Parse(prefs.GetString(kKey), problem);
  // The second check runs only on a document that parsed, so problem holds the reason of whichever
  // check failed.
  if (game && !ColorsFit(*game, problem)) game.reset();
  if (!game) Refuse(problem);
  return game;
}

bool GameSave::Resume(const SavedGame& game) {
  BlockController& blocks = *BlockController::instance;
  std::string problem;
  // Checked before anything is touched, so a refused save leaves the current board and score as
  // they were.
  if (!ColorsFit(game, problem)) {
    Refuse(problem);
    return false;
  }
  PopupController& popups = *PopupController::instance;
  popups.OnEventChangeBoard(game.smallBoard);
  popups.PrepareBoard();
  // Set after PrepareBoard, so the saved count is the last value written.
  popups.secondChance = game.secondChances;
  popups.watchAdSecondChance = false;
  // The save was written after the lesson; a store that lost its flag must not start the lesson over it.
  if (blocks.tutorial) {
    blocks.tutorial = false;
    blocks.FinishTutorial();
  }

  PlayingController& controller = *PlayingController::instance;
  controller.ResumeGame(game.score, game.best, game.combo, game.comboMoves);
  for (const std::vector<SavedGame::Block>& line : game.lines) {
    // Blocks are appended, so BlocksInGame has to be empty by the time this loop starts.
    BlockContainer& container = controller.BlocksInGame.emplace_back();
    for (const SavedGame::Block& b : line) {
      Ref<BlockObj> made = blocks.RestoreBlock(b.width, b.color, b.chained, b.special, b.x, HeightOf(b.row));
      made->X_InBoard = b.line;
      // The guard leaves currentY of a first-row block as RestoreBlock set it; only rows from the
      // preview row up are written.
      if (b.row >= SavedGame::kPreviewRow) made->currentY = b.row;
      // As when it was made: the row that never rises is not drawn.
      if (b.row == SavedGame::kFirstRow) {
        for (const Ref<SpriteRenderer>& renderer : made->gameObject().GetComponentsInChildren<SpriteRenderer>(true)) {
          renderer->SetEnabled(false);
        }
      }
      container.blocks.push_back(made);
    }
  }
  // The grid is rebuilt from nothing once every block stands in its place: first cleared, then
  // each block on the board enters its own cells.
  controller.CLearAllGrid();
  for (const Ref<BlockObj>& block : blocks.GetBlockInBoard()) block->UpdateBoxGrid();

  BoosterController& boosters = *BoosterController::instance;
  for (std::size_t i = 0; i < game.boosters.size() && i < boosters.hintInfors.size(); ++i) {
    boosters.hintInfors[i].current = game.boosters[i];
    // Stored again at once, so the kept stock matches the resumed game and not whatever was there
    // before.
    boosters.SaveHintInfor(boosters.hintInfors[i]);
  }
  boosters.UpdateTexNumberBooster();
  // Restored after the blocks are made, so that any number drawn while building them does not
  // shift the saved sequence.
  RandomSource::Global().Restore(game.random);

  controller.finishStateInBoard = true;
  controller.currentGameState = GameState::PLAY;
  // Taken from a new snapshot, which needs the rebuilt blocks to tell whether the warning applies.
  controller.VisibleWarningArea(BoardSnapshot().rules().EndOfTurn().warning);
  if (TutorialManager::instance) TutorialManager::instance->VisibleButton(true);
  Log::Info("Resumed game : " + std::to_string(game.score));
  // Comes last, because a rise starts board work and needs the blocks, the grid, the random state
  // and PLAY already in place.
  controller.RiseIfNoMoves();
  return true;
}
