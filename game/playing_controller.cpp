#include "game/playing_controller.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <utility>

#include "analytics/game_analytics.h"
#include "boosters/booster_controller.h"
#include "boosters/tutorial_manager.h"
#include "game/block_controller.h"
#include "game/block_obj.h"
#include "game/board_snapshot.h"
#include "game/clear_effects.h"
#include "game/combo_text_effect.h"
#include "game/data_in_game.h"
#include "game/game_save.h"
#include "game/game_seeds.h"
#include "platform/animation/tween.h"
#include "platform/core/log.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/sprite_renderer.h"
#include "platform/input/input_state.h"
#include "platform/physics/physics_2d.h"
#include "platform/scene/engine.h"
#include "platform/scene/routine_scheduler.h"
#include "platform/storage/prefs_store.h"
#include "ui/haptics.h"
#include "ui/popup_controller.h"
#include "ui/sound_controller.h"
#include "ui/timer.h"

Ref<PlayingController> PlayingController::instance;
int PlayingController::gridWidth = 8;
int PlayingController::gridHeight = 12;

namespace {

const bool resetRegistered = [] {
  Engine::RegisterStaticReset([] {
    PlayingController::instance = {};
    PlayingController::gridWidth = 8;
    PlayingController::gridHeight = 12;
  });
  return true;
}();

constexpr float kFallSeconds = 0.3f;
constexpr float kRiseSeconds = 0.3f;
constexpr float kFadeSeconds = 0.2f;
constexpr float kShadowAlpha = 0.4f;
constexpr int kDefaultLayerMask = 1 << 0;
constexpr int kFreeMoveSortingOrder = 7;

constexpr float kTimeStopDelay = 0.5f;
constexpr float kGameOverPopupDelay = 2;
constexpr float kMenuCleanUpDelay = 0.15f;

using Velmora::GameAnalytics;

// The parameters of the events that close a game: play time and score.
GameAnalytics::Args TimeAndScore(float time, int score) {
  return {std::string("time"), time, std::string("score"), score};
}

bool IsRunning(RoutineHandle handle) { return handle && Engine::Current().routines().IsRunning(handle); }

BlockObj& BlockOf(const SceneObject& object) {
  Ref<BlockObj> block = object.GetComponent<BlockObj>();
  assert(block && "a board object without its block");
  return *block;
}

// To the nearest integer, halves to the even neighbour.
int RoundEven(float value) { return static_cast<int>(std::nearbyint(value)); }

// Fades the block's picture out once its destruction has begun.
void FadeOut(BlockObj& block) {
  if (!block.block) return;
  Tween::Fade(block.block, 0, kFadeSeconds).SetEase(Ease::OutQuad).SetDelay(block.WaitTimeImageFade());
}

}  // namespace

void PlayingController::Awake() {
  Application::SetTargetFrameRate(60);
  instance = Ref<PlayingController>(this);
}

void PlayingController::Start() {
  PopupController::instance->AddSetUpWhenPlay(*this);
  currentGameState = GameState::NONE;
  game_total = Engine::Current().prefs().GetInt("game_total", 0);
  GameAnalytics::OnCustomEvent("game_launch", {});
  GameAnalytics::OnCustomEvent("game_total", {std::string("count"), game_total});
}

void PlayingController::Update() { SelectedAndDragBlock(); }

void PlayingController::SetStateGame(GameState state) { currentGameState = state; }

void PlayingController::SetBlockState(BlockState state) {
  // A pending restart must not be overtaken by any other request.
  if (prevUpdateBlockState) return;
  blockState = state;
}

void PlayingController::SecondChance() { SetBlockState(BlockState::SECOND_CHANCE); }

FrameRoutine PlayingController::ManualUpdate() {
  while (!pauseGame) {
    co_await WaitForEndOfFrame{};
    switch (blockState) {
      case BlockState::MOVE_NEXT_LINE:
        co_await SecondsWait{0.04f};
        MoveNextLine(true);
        blockState = BlockState::NONE;
        co_await SecondsWait{kRiseSeconds};
        SetBlockState(BlockState::FALL);
        finishStateInBoard = true;
        break;
      case BlockState::FALL: {
        co_await WaitForEndOfFrame{};
        const AfterFall next = FallAndDecide();
        if (next.settle) {
          co_await SecondsWait{kFallSeconds};
          customPositionBooster = false;
          SetBlockState(BlockState::DELETE_LINE);
        } else if (next.play) {
          co_return;
        }
        for (int i = 0; i < next.refill; ++i) {
          co_await SecondsWait{0.3f};
          SetBlockState(BlockState::MOVE_NEXT_LINE);
        }
        break;
      }
      case BlockState::DELETE_LINE:
        DeleteLine();
        blockState = BlockState::NONE;
        co_await SecondsWait{destroyLineInBoard ? waitTimeNextLine : 0.04f};
        SetBlockState(BlockState::FALL);
        break;
      case BlockState::RESTART_GAME:
        // The request stays until ClearAllDataBeginGame resets it; the lock keeps it from being replaced.
        StartSweep(0.1f, 0, true);
        co_await SecondsWait{2};
        ClearAllDataBeginGame(true, true);
        break;
      case BlockState::SECOND_CHANCE:
        StartSweep(0.1f, gridWidth / 2, true);
        blockState = BlockState::NONE;
        co_await SecondsWait{0.8f};
        UpdateAllGridInGame(0.02f);
        co_await SecondsWait{0.2f};
        currentGameState = GameState::PLAY;
        TutorialManager::instance->VisibleButton(true);
        GameSave::SaveIfQuiet();
        break;
      case BlockState::GAME_OVER:
        PopupController::instance->GameOver();
        blockState = BlockState::NONE;
        break;
      case BlockState::TUTORIAL:
        tutorialRows_ = TutorialManager::instance->StartRoutine(TutorialManager::instance->CreateBlockTutorialStep2());
        blockState = BlockState::NONE;
        break;
      case BlockState::NONE:
      case BlockState::SHOW_GAME_OVER_POPUP: break;
    }
  }
}

PlayingController::AfterFall PlayingController::FallAndDecide() {
  BlockFall();
  blockState = BlockState::NONE;
  if (blockFallInBoard || customPositionBooster) return AfterFall{true, false, 0};
  if (!finishStateInBoard) {
    SetBlockState(BlockState::MOVE_NEXT_LINE);
    return {};
  }
  return EndTurn();
}

PlayingController::AfterFall PlayingController::EndTurn() {
  comboBlockLine = BoardRules::ComboAfterTurn(comboBlockLine, prevComboScore);
  const BoardRules::TurnEnd end = BoardSnapshot().rules().EndOfTurn();
  if (end.gameOver) {
    VisibleWarningArea(false);
    SetBlockState(BlockState::GAME_OVER);
    currentGameState = GameState::WATING;
    return {};
  }
  if (tutorialStep2) {
    SetBlockState(BlockState::TUTORIAL);
    tutorialStep2 = false;
    return {};
  }
  if (end.refill == 0) {
    VisibleWarningArea(end.warning);
    currentGameState = GameState::PLAY;
    // Saved first: a pending rise is board work, and the quiet board is the one to come back to.
    GameSave::SaveIfQuiet();
    RiseIfNoMoves();
    return AfterFall{false, true, 0};
  }
  return AfterFall{false, false, end.refill};
}

void PlayingController::ResetManualUpdate() {
  // Whatever restarts the board routine (a move, a booster, a restart) takes the place of a pending rise.
  noMovesRise_.CallOff(*this);
  StopRoutineAndClear(routineUpdate);
  routineUpdate = StartRoutine(ManualUpdate());
}

void PlayingController::VisibleWarningArea(bool visible) {
  if (warningArea) warningArea.SetActive(visible);
}

void PlayingController::SetUp() {
  blockMovePointMax = gridWidth;
  CreateGrid();
  if (MoveGuide_Board_1) MoveGuide_Board_1.SetActive(false);
  if (MoveGuide_Board_2) MoveGuide_Board_2.SetActive(false);
  MoveGuide = PopupController::isBoard8x8 ? MoveGuide_Board_1 : MoveGuide_Board_2;
  highScore = BestScoreOfCurrentBoard();
  if (bestScoreText) bestScoreText->SetText(std::to_string(highScore));
  warningArea = PopupController::isBoard8x8 ? warningArea8x10 : warningArea10x12;
}

// ---- Board structures ----

void PlayingController::CreateGrid() {
  gridInGame.clear();
  for (int row = 0; row < gridHeight; ++row) gridInGame.emplace_back(gridWidth);
}

void PlayingController::CLearAllGrid() {
  for (GridList& row : gridInGame) {
    for (GridCell& cell : row.gridList) cell.Clear();
  }
}

void PlayingController::UpdateAllGridInGame(float waitTime) {
  Timer::Schedule(*this, waitTime, [this] {
    CLearAllGrid();
    for (const Ref<BlockObj>& block : BlockController::instance->GetBlockInBoard()) {
      // The wait outlasts the moves it follows, but one long frame can end both at once, and this runs
      // before the frame's tweens: a move still under way lands first, so the grid reads where it ends.
      Tween::Kill(block->gameObject(), true);
      block->UpdateBoxGrid();
    }
  });
}

std::vector<SceneObject> PlayingController::GetListObjPositionY(int y) const {
  std::vector<SceneObject> result;
  for (const GridCell& cell : gridInGame[y].gridList) {
    Ref<BlockObj> owner = cell.Block();
    if (!owner) continue;
    const SceneObject object = owner->gameObject();
    if (std::find(result.begin(), result.end(), object) == result.end()) result.push_back(object);
  }
  return result;
}

bool PlayingController::HasObjLimitHeight(int height) const {
  assert(height >= 1 && height <= gridHeight);
  return BoardSnapshot(gridInGame, gridWidth, gridHeight).rules().HasBlockAtDepth(height);
}

int PlayingController::GetLineWhenBoardEmpty() const {
  return BoardSnapshot(gridInGame, gridWidth, gridHeight).rules().RefillNeed();
}

void PlayingController::RemoveBlockInBoard(int x, Ref<BlockObj> block) {
  if (x < 0 || x >= static_cast<int>(BlocksInGame.size())) return;
  std::vector<Ref<BlockObj>>& blocks = BlocksInGame[x].blocks;
  auto found = std::find_if(blocks.begin(), blocks.end(), [&](const Ref<BlockObj>& b) { return b.id() == block.id(); });
  if (found != blocks.end()) blocks.erase(found);
  if (blocks.empty()) BlocksInGame.erase(BlocksInGame.begin() + x);
}

// ---- Drag ----

void PlayingController::SelectedAndDragBlock() {
  // Without a press, a release, a held block or its ghost there is nothing to do: no camera, no query.
  if (Input::PointerCancelled()) {
    CancelDrag();
    return;
  }
  if (!Input::GetMouseButtonDown(0) && !Input::GetMouseButtonUp(0) && !selectedBlock && !shadowBlock) return;
  Camera* camera = Camera::main();
  if (!camera) return;
  const Vec3 p = camera->ScreenToWorldPoint(Input::mousePosition());
  DropHeldBlockBeingDestroyed();
  if (Input::touchCount() > 1) return;
  if (Input::GetMouseButtonDown(0) && !selectedBlock && currentGameState == GameState::PLAY) PressBoard(p);
  if (blockDrag && selectedBlock) FollowFinger(p);
  if (Input::GetMouseButtonUp(0)) ReleaseBlock();
}

void PlayingController::PressBoard(Vec3 p) {
  // Only a press picks a block, so only a press asks the physics world.
  const Ref<BoxCollider2D> hit = Physics2D::OverlapPoint(p.xy(), kDefaultLayerMask);
  const SceneObject box = hit ? hit->gameObject() : SceneObject();
  // A box's grandparent is its block; a block on its way out is no longer there for the player.
  const bool onBoard = box && box.CompareTag("Block") && box.position().y >= 0;
  BlockObj* picked = onBoard ? &BlockOf(box.parent().parent()) : nullptr;
  if (!picked || picked->IsBeingDestroyed()) return;
  BlockObj& block = *picked;
  FirstSelectPoint = p.xy();
  originPositionBlock = block.gameObject().position();
  const BoosterType armed = BoosterController::instance->boosterType;
  if (armed == BoosterType::ONE_BLOCK_DESTROY || armed == BoosterType::ONE_ROW_DESTROY) {
    HandBlockToBooster(block.gameObject());
  } else if (!block.hasBlockChain && block.canMoveBlock) {
    BeginDrag(block);
  }
}

// The armed hammer or sword takes the press: the board works on it at once, as after a move.
void PlayingController::HandBlockToBooster(SceneObject block) {
  BoosterController::instance->ArmPendingAction(block);
  selectedBlock = {};
  blockDrag = false;
  SetBlockState(BlockState::DELETE_LINE);
  ResetManualUpdate();
  finishStateInBoard = false;
  currentGameState = GameState::WATING;
}

void PlayingController::BeginDrag(BlockObj& block) {
  BoosterController& booster = *BoosterController::instance;
  blockDrag = true;
  selectedBlock = block.gameObject();
  if (booster.boosterType == BoosterType::CUSTOM_MOVE_BLOCK) booster.ShowGrid(block);
  FirstBlockPoint = originPositionBlock.xy();
  ShowShadow();
  ShowMoveGuide(block);
  BoardSnapshot board;
  const BoardRules::Range range = board.rules().SlideRange(board.IndexOf(Ref<BlockObj>(&block)));
  blockMovePointMax = range.max;
  blockMovePointMin = range.min;
}

void PlayingController::ShowShadow() {
  if (shadowBlock) shadowBlock.Destroy();
  shadowBlock = SceneObject::Instantiate(selectedBlock);
  if (Ref<BlockObj> shadow = shadowBlock.GetComponent<BlockObj>()) {
    if (shadow->outLine) shadow->outLine.SetActive(false);
    // The ghost only shows where the block came from; it is never picked itself.
    shadow->SetBoxesPickable(false);
  }
  if (SceneObject image = shadowBlock.Find("BlockImage")) {
    if (Ref<SpriteRenderer> renderer = image.GetComponent<SpriteRenderer>()) {
      renderer->color.a = kShadowAlpha;
      scene_detail::NoteVisualChange();
    }
  }
}

void PlayingController::ShowMoveGuide(const BlockObj& block) {
  if (!MoveGuide) return;
  MoveGuide.SetPosition(Vec3{originPositionBlock.x, MoveGuide.position().y, 0});
  if (MoveGuide.childCount() > 0) {
    SceneObject bar = MoveGuide.GetChild(0);
    const float width = static_cast<float>(block.blockType);
    bar.SetLocalScale(Vec3{width, bar.localScale().y, 0});
    bar.SetLocalPosition(Vec3{(width - 1) * 0.5f, bar.localPosition().y, 0});
  }
  MoveGuide.SetActive(true);
}

void PlayingController::FollowFinger(Vec3 p) {
  BlockObj& block = BlockOf(selectedBlock);
  float vy = selectedBlock.position().y;
  int yr = RoundEven(vy);
  if (BoosterController::instance->boosterType == BoosterType::CUSTOM_MOVE_BLOCK) {
    // The free move goes to any row and column of the board.
    vy = std::clamp(p.y, 0.0f, static_cast<float>(gridHeight - 1));
    yr = RoundEven(vy);
    block.SetSortingOrder(kFreeMoveSortingOrder);
    blockMovePointMin = 0;
    blockMovePointMax = gridWidth - block.blockType;
  }
  const float nx = FirstBlockPoint.x + (p.x - FirstSelectPoint.x);
  selectedPositionBlock = Vec3{nx, static_cast<float>(yr), 0};
  selectedBlock.SetPosition(Vec3{nx, vy, 0});
  const float x = selectedBlock.position().x;
  if (x < static_cast<float>(blockMovePointMin)) {
    selectedBlock.SetPosition(Vec3{static_cast<float>(blockMovePointMin), vy, 0});
    selectedPositionBlock = Vec3{static_cast<float>(blockMovePointMin), static_cast<float>(yr), 0};
  } else if (x > static_cast<float>(blockMovePointMax)) {
    selectedBlock.SetPosition(Vec3{static_cast<float>(blockMovePointMax), vy, 0});
    selectedPositionBlock = Vec3{static_cast<float>(blockMovePointMax), static_cast<float>(yr), 0};
  }
  dragPastLimit = nx - selectedBlock.position().x;
  if (MoveGuide) MoveGuide.SetPosition(Vec3{selectedBlock.position().x, MoveGuide.position().y, 0});
}

// A touch the system took back: the held block goes back where it was picked up, the free move's grid
// goes with it (its charge unspent), and no move counts.
void PlayingController::CancelDrag() {
  blockDrag = false;
  if (MoveGuide) MoveGuide.SetActive(false);
  if (shadowBlock) shadowBlock.Destroy();
  shadowBlock = {};
  if (!selectedBlock) return;
  BoosterController& booster = *BoosterController::instance;
  if (booster.boosterType == BoosterType::CUSTOM_MOVE_BLOCK) {
    booster.HideGrid(BlockOf(selectedBlock));
    booster.SetBoosterType(BoosterType::NONE);
  }
  selectedBlock.SetPosition(originPositionBlock);
  ResetSelectedBlock();
}

void PlayingController::ReleaseBlock() {
  blockDrag = false;
  if (MoveGuide) MoveGuide.SetActive(false);
  if (!selectedBlock || currentGameState != GameState::PLAY) return;
  if (shadowBlock) shadowBlock.Destroy();
  shadowBlock = {};
  BoosterController& booster = *BoosterController::instance;
  if (booster.boosterType != BoosterType::CUSTOM_MOVE_BLOCK || PlaceFreeMove()) DropAtFingerCell();
  booster.SetBoosterType(BoosterType::NONE);
  const Vec3 dropped = selectedBlock.position();
  if (dropped.x != FirstBlockPoint.x || dropped.y != FirstBlockPoint.y) {
    SoundController::instance->BlockPlace();
    prevComboScore += 1;
    SetBlockState(BlockState::FALL);
    ResetManualUpdate();
    finishStateInBoard = false;
    currentGameState = GameState::WATING;
  } else {
    SoundController::instance->BlockMiss();
  }
  ResetSelectedBlock();
}

// False, with the block back where it was, when the free move's place is refused; the charge is spent
// otherwise.
bool PlayingController::PlaceFreeMove() {
  BoosterController& booster = *BoosterController::instance;
  BlockObj& block = BlockOf(selectedBlock);
  booster.HideGrid(block);
  if (!FreeMovePlaceOpen()) {
    selectedBlock.SetPosition(originPositionBlock);
    return false;
  }
  booster.HideGrid(block);
  booster.CompleteUsedBooster(static_cast<int>(BoosterType::CUSTOM_MOVE_BLOCK));
  customPositionBooster = true;
  return true;
}

bool PlayingController::FreeMovePlaceOpen() const {
  const float tx = selectedPositionBlock.x;
  const float ty = selectedPositionBlock.y;
  return BoosterController::IsFreeMoveRow(RoundEven(ty)) && BlockOf(selectedBlock).CanPlaceBlock(Vec3{tx, ty, 0});
}

Vec3 PlayingController::ReleasePlace() const {
  if (BoosterController::instance->boosterType == BoosterType::CUSTOM_MOVE_BLOCK && !FreeMovePlaceOpen()) {
    return originPositionBlock;
  }
  const float cx = static_cast<float>(RoundEven(selectedPositionBlock.x));
  const float cy = static_cast<float>(RoundEven(selectedPositionBlock.y));
  const BlockController& blocks = *BlockController::instance;
  if (!blocks.tutorial) return Vec3{cx, cy, 0};
  // The lesson accepts only the column its hand shows.
  const float column = blocks.Tutorial_step_2 ? 3 : 5;
  return cx == column ? Vec3{column, cy, 0} : originPositionBlock;
}

void PlayingController::DropAtFingerCell() {
  selectedBlock.SetPosition(ReleasePlace());
  UpdateAllGridInGame(0.01f);
}

// The held block was destroyed (or began to be) under the finger: the drag ends there, with its ghost, guide
// and placement preview, and nothing is dropped.
void PlayingController::DropHeldBlockBeingDestroyed() {
  if (!shadowBlock && !selectedBlock) return;
  if (selectedBlock) {
    BlockObj& held = BlockOf(selectedBlock);
    if (!held.IsBeingDestroyed()) return;
    if (BoosterController::instance->boosterType == BoosterType::CUSTOM_MOVE_BLOCK) {
      BoosterController::instance->HideGrid(held);
    }
  }
  if (shadowBlock) shadowBlock.Destroy();
  shadowBlock = {};
  blockDrag = false;
  if (MoveGuide) MoveGuide.SetActive(false);
  ResetSelectedBlock();
}

void PlayingController::ResetSelectedBlock() {
  selectedBlock = {};
  dragPastLimit = 0;
  FirstSelectPoint = {};
  FirstBlockPoint = {};
  blockMovePointMax = gridWidth;
  blockMovePointMin = 0;
}

// ---- Fall and clear ----

void PlayingController::BlockFall() {
  BoardSnapshot board(gridInGame, gridWidth, gridHeight);
  const std::vector<BoardRules::Fall> falls = board.rules().PlanFall();
  blockFallInBoard = !falls.empty();
  for (const BoardRules::Fall& fall : falls) {
    BlockObj& b = board.BlockAt(fall.block);
    b.currentY = fall.toRow;
    if (b.IsDestroy) continue;
    const int x = b.GetIntPositionX();
    b.UpdateBoxObjBoard(x, x, fall.fromRow, fall.toRow);
    Tween::MoveY(b.gameObject(), static_cast<float>(fall.toRow), kFallSeconds).SetEase(anicurve);
  }
}

void PlayingController::DeleteLine() {
  BoosterController& booster = *BoosterController::instance;
  waitTimeNextLine = 0;
  BoardSnapshot board(gridInGame, gridWidth, gridHeight);
  const PendingBoosterAction action = booster.TakePendingAction();
  const std::vector<int> removal =
      action.type == BoosterType::NONE ? FullRowRemoval(board) : BoosterRemoval(board, action);
  booster.SetBoosterType(BoosterType::NONE);

  destroyLineInBoard = !removal.empty();
  int points = 0;
  const int multiplier = BoardRules::ComboMultiplier(comboBlockLine);
  for (int index : removal) {
    BlockObj& e = board.BlockAt(index);
    waitTimeNextLine = std::max(waitTimeNextLine, e.WaitTimeNextLine());
    const BoardRules::Taken taken = board.rules().Take(index, multiplier);
    if (taken.unlocked) {
      e.UnlockChain();
    } else {
      e.ClearBoxBlock();
      e.DestroyBlock();
      FadeOut(e);
    }
    SoundController::instance->BlockBroken();
    points = BoardRules::AddPoints(points, taken.points);
  }
  if (!removal.empty()) {
    prevComboScore = comboBlockLine;
    if (comboBlockLine > 1) ComboTextEffect::instance->ShowTextEffect(comboBlockLine);
    if (points >= 1) {
      ComboTextEffect::instance->ShowScore(points);
      UpdateScore(points);
    }
    AdvanceLessonAfterClear();
  }
}

// The full rows as the rules take them; each cleared row adds to the combo.
std::vector<int> PlayingController::FullRowRemoval(BoardSnapshot& board) {
  const BoardRules::Removal removal = board.rules().FullRows();
  for (const BoardRules::Blast& blast : removal.blasts)
    board.BlockAt(blast.special).blocksSpecial = board.Objects(blast.taken);
  for (int row : removal.fullRows) {
    ++comboBlockLine;
    if (comboBlockLine > 1) ComboTextEffect::instance->ShowCombo(row, comboBlockLine);
    if (ClearEffects::instance) ClearEffects::instance->RowCleared(row, comboBlockLine);
  }
  return removal.entries;
}

// What the armed hammer or sword takes, each block marked so its break waits for the booster's effect.
std::vector<int> PlayingController::BoosterRemoval(BoardSnapshot& board, const PendingBoosterAction& action) {
  std::vector<int> removal;
  if (action.type == BoosterType::ONE_ROW_DESTROY) {
    for (const SceneObject& object : BlockController::instance->GetListObjPositionY(action.row)) {
      removal.push_back(board.IndexOf(object.GetComponent<BlockObj>()));
    }
  } else if (action.block) {
    removal.push_back(board.IndexOf(action.block.GetComponent<BlockObj>()));
  }
  for (int index : removal) board.BlockAt(index).boosterType = action.type;
  if (action.type == BoosterType::ONE_ROW_DESTROY || action.block) {
    BoosterController::instance->ReportHit(action, action.block ? action.block.position() : Vec3{});
  }
  return removal;
}

void PlayingController::AdvanceLessonAfterClear() {
  BlockController& blocks = *BlockController::instance;
  if (!blocks.tutorial) return;
  if (blocks.Tutorial_step_2) {
    blocks.tutorial = false;
    blocks.Tutorial_step_2 = false;
    blocks.FinishTutorial();
  } else {
    blocks.Tutorial_step_2 = true;
    tutorialStep2 = true;
  }
  TutorialManager::instance->Reset();
}

// ---- Score ----

void PlayingController::UpdateScore(int score) {
  currentScore = BoardRules::AddPoints(currentScore, score);
  DataInGame::CurrentScore = currentScore;
  if (currentScore > highScore) highScore = currentScore;
  // Written on every call, changed or not, to the key of the board being played.
  if (PopupController::isBoard8x8) {
    DataInGame::BestScore8x8 = highScore;
    Engine::Current().prefs().SetInt("BestScore8x8", highScore);
  } else {
    DataInGame::BestScore10x10 = highScore;
    Engine::Current().prefs().SetInt("BestScore10x10", highScore);
  }
  ShowScoreLabels();
}

void PlayingController::TakeBestScore() {
  if (BestScoreOfCurrentBoard() <= highScore) return;
  highScore = BestScoreOfCurrentBoard();
  ShowScoreLabels();
}

void PlayingController::ShowScoreLabels() {
  if (bestScoreText) bestScoreText->SetText(std::to_string(highScore));
  if (currentScoreText) currentScoreText->SetText(std::to_string(currentScore));
}

void PlayingController::ResetScore() {
  currentScore = 0;
  comboBlockLine = 0;
  highScore = BestScoreOfCurrentBoard();
  bestToBeat_ = highScore;
  ++gameSerial_;
  DataInGame::CurrentScore = 0;
  ShowScoreLabels();
}

int PlayingController::BestScoreOfCurrentBoard() {
  return PopupController::isBoard8x8 ? DataInGame::BestScore8x8 : DataInGame::BestScore10x10;
}

// ---- Lifecycle ----

void PlayingController::NewGame() {
  CallOffMenuCleanUp();
  GameSave::Delete();
  ++game_total;
  Engine::Current().prefs().SetInt("game_total", game_total);
  Log::Info("New Game : " + std::to_string(game_total));
  game_start_time = static_cast<float>(Time::realtimeSinceStartup());
  GameAnalytics::OnCustomEvent("game_start", {std::string("index"), game_total});
  ClearAllDataBeginGame(true, true);
}

void PlayingController::ResumeGame(int score, int best, int combo, int comboMoves) {
  CallOffMenuCleanUp();
  game_start_time = static_cast<float>(Time::realtimeSinceStartup());
  ClearAllDataBeginGame(false, true);
  currentScore = score;
  comboBlockLine = combo;
  prevComboScore = comboMoves;
  highScore = std::max({highScore, best, score});
  bestToBeat_ = highScore;
  gameGoing_ = true;
  DataInGame::CurrentScore = score;
  ShowScoreLabels();
}

void PlayingController::ClearAllDataBeginGame(bool newGame, bool resetScore) {
  BlockController::instance->Reset();
  BoosterController::instance->Restart();
  tutorialStep2 = false;
  BlockController::instance->RestartTutorial();
  prevUpdateBlockState = false;
  pauseGame = false;
  CancelPendingTimeStop();
  currentGameState = GameState::NONE;
  blockState = BlockState::NONE;
  selectedBlock = {};
  FirstSelectPoint = {};
  FirstBlockPoint = {};
  blockMovePointMax = gridWidth;
  blockMovePointMin = 0;
  if (warningArea10x12) warningArea10x12.SetActive(false);
  if (warningArea8x10) warningArea8x10.SetActive(false);
  if (resetScore) ResetScore();
  if (shadowBlock) shadowBlock.Destroy();
  shadowBlock = {};
  for (const BlockContainer& container : BlocksInGame) {
    for (const Ref<BlockObj>& block : container.blocks) {
      if (block) block->gameObject().Destroy();
    }
  }
  BlocksInGame.clear();
  gameGoing_ = newGame;
  if (!newGame) return;
  GameSeeds::BeginGame();
  openingRows_ = StartRoutine(CreateBlockBeginGame());
}

FrameRoutine PlayingController::CreateBlockBeginGame() {
  const bool tutorial = BlockController::instance->tutorial;
  const int rows = tutorial ? 3 : 4;
  for (int i = 0; i < rows; ++i) {
    co_await SecondsWait{0.3f};
    MoveNextLine(false);
  }
  UpdateAllGridInGame(0.4f);
  co_await SecondsWait{0.4f};
  finishStateInBoard = true;
  if (tutorial) {
    TutorialManager::instance->ActiveHandMove(0.1f);
  } else {
    TutorialManager::instance->VisibleButton(true);
  }
  ResetManualUpdate();
  SetBlockState(BlockState::FALL);
}

void PlayingController::MoveNextLine(bool updateGridIngame) {
  if (currentGameState == GameState::OTHER_SCREEN) return;
  BlockContainer created;
  created.blocks = BlockController::instance->CreateLine(currentScore);
  BlocksInGame.push_back(std::move(created));
  // Outside the lesson the first row of the game stays below the preview for good. It never reaches the
  // board, so it is not drawn either: on a phone's screen it would show under the booster bar as a row
  // that seems to be coming.
  const std::size_t first = BlockController::instance->tutorial ? 0 : 1;
  if (first == 1 && BlocksInGame.size() == 1) {
    for (const Ref<BlockObj>& block : BlocksInGame[0].blocks) {
      if (!block) continue;
      for (const Ref<SpriteRenderer>& renderer : block->gameObject().GetComponentsInChildren<SpriteRenderer>(true)) {
        renderer->SetEnabled(false);
      }
    }
  }
  for (std::size_t index = first; index < BlocksInGame.size(); ++index) {
    for (const Ref<BlockObj>& block : BlocksInGame[index].blocks) {
      if (!block) continue;
      block->X_InBoard = static_cast<int>(index);
      if (block->IsDestroy) continue;
      SceneObject object = block->gameObject();
      // A rise or fall still under way (a long frame can leave one unfinished) lands first: the row moves
      // up from where the block stands on the board, not from part of the way there.
      Tween::Kill(object, true);
      const Vec3 start = object.position();
      float y = start.y + 1;
      // The preview row jumps to -1 first, so it slides into row 0 from just below the board.
      if (y >= -0.5f && y < 0) {
        object.SetPosition(Vec3{start.x, -1, 0});
        y = 0;
      }
      block->currentY = static_cast<int>(y);
      Tween::Move(object, Vec3{start.x, y, start.z}, kRiseSeconds);
    }
  }
  if (updateGridIngame) UpdateAllGridInGame(kRiseSeconds);
}

void PlayingController::GameOver() {
  Log::Info("Game Over: " + std::to_string(game_total));
  gameGoing_ = false;
  Haptics::GameOver();
  GameSave::Delete();
  StartSweep(0.02f, 0, true);
  pendingGameOverPopup_ = StartRoutine(ShowGameOverPopUpLater());
  GameAnalytics::OnCustomEvent("game_over", TimeAndScore(game_play_time(), currentScore));
}

FrameRoutine PlayingController::DeleteAllBlock(float waitTime, int limit, bool useEffect) {
  TutorialManager::instance->VisibleButton(false);
  for (int row = gridHeight - 1; row >= limit; --row) {
    const std::vector<SceneObject> objects = BlockController::instance->GetListObjPositionY(row);
    if (!useEffect) {
      for (const SceneObject& object : objects) object.Destroy();
      continue;
    }
    for (const SceneObject& object : objects) {
      BlockObj& block = BlockOf(object);
      block.DestroyBlock();
      FadeOut(block);
      SoundController::instance->BlockBroken();
    }
    if (!objects.empty()) co_await SecondsWait{waitTime};
  }
}

void PlayingController::RestartGame() {
  currentGameState = GameState::OTHER_SCREEN;
  GameSave::Delete();
  CallOffMenuCleanUp();
  // Opening rows still rising would restart the board routine in the middle of the restart.
  StopOpeningRows();
  CancelPendingGameOverPopup();
  ResetManualUpdate();
  SetBlockState(BlockState::RESTART_GAME);
  prevUpdateBlockState = true;
  GameAnalytics::OnCustomEvent("game_restart", TimeAndScore(game_play_time(), currentScore));
}

void PlayingController::GoToMainMenu() {
  currentGameState = GameState::OTHER_SCREEN;
  gameGoing_ = false;
  CancelPendingTimeStop();
  CancelPendingGameOverPopup();
  CancelPendingMenuCleanUp();
  pendingMenuCleanUp_ = StartRoutine(CleanUpAfterLeaving());
  GameAnalytics::OnCustomEvent("game_pass", TimeAndScore(game_play_time(), currentScore));
}

FrameRoutine PlayingController::CleanUpAfterLeaving() {
  co_await SecondsWait{kMenuCleanUpDelay};
  pendingMenuCleanUp_ = {};
  SetBlockState(BlockState::NONE);
  StopBoardWork();
  StartSweep(0.02f, 0, false);
  ClearAllDataBeginGame(false, true);
}

// A game started (or restarted) within the clean-up's delay must not be emptied by it; what the clean-up
// would have stopped is stopped here, and the new game clears the board itself. Leaving for the menu
// ended any pause, so the restart's board routine may run.
void PlayingController::CallOffMenuCleanUp() {
  if (!pendingMenuCleanUp_) return;
  CancelPendingMenuCleanUp();
  StopBoardWork();
  pauseGame = false;
}

void PlayingController::CancelPendingMenuCleanUp() { StopRoutineAndClear(pendingMenuCleanUp_); }

void PlayingController::StopBoardWork() {
  noMovesRise_.CallOff(*this);
  StopRoutineAndClear(routineUpdate);
  StopOpeningRows();
}

void PlayingController::PauseGame(bool visible) {
  if (visible) GameSave::SaveIfQuiet();
  if (visible && !pauseGame) stateBeforePause_ = currentGameState;
  const bool resuming = !visible && pauseGame;
  pauseGame = visible;
  Time::SetTimeScale(1);
  // A stop still pending from an earlier pause must not freeze the game once it has been resumed.
  CancelPendingTimeStop();
  if (visible) {
    pendingTimeStop_ = StartRoutine(StopTimeAfterPause());
    currentGameState = GameState::WATING;
  } else if (resuming && stateBeforePause_ == GameState::WATING && currentGameState != GameState::PLAY) {
    // The board was being worked on and its turn has not ended meanwhile: it goes on from where the pause
    // stopped it, and the player waits for its end as before.
    currentGameState = GameState::WATING;
    if (!IsRunning(routineUpdate)) ResetManualUpdate();
  } else {
    currentGameState = GameState::PLAY;
  }
}

FrameRoutine PlayingController::StopTimeAfterPause() {
  co_await SecondsWait{kTimeStopDelay};
  Time::SetTimeScale(0);
}

// A delayed task that a restart or the way to the menu can call off, so the screen of a game that ended
// does not come up over the next one.
FrameRoutine PlayingController::ShowGameOverPopUpLater() {
  co_await SecondsWait{kGameOverPopupDelay};
  PopupController::instance->ShowGameOverPopUp();
}

void PlayingController::CancelPendingGameOverPopup() { StopRoutineAndClear(pendingGameOverPopup_); }

void PlayingController::CancelPendingTimeStop() { StopRoutineAndClear(pendingTimeStop_); }

void PlayingController::StartSweep(float waitTime, int limit, bool useEffect) {
  sweeps_.erase(std::remove_if(sweeps_.begin(), sweeps_.end(), [](RoutineHandle h) { return !IsRunning(h); }),
                sweeps_.end());
  const RoutineHandle sweep = StartRoutine(DeleteAllBlock(waitTime, limit, useEffect));
  if (sweep) sweeps_.push_back(sweep);
}

void PlayingController::StopOpeningRows() { StopRoutineAndClear(openingRows_); }

float PlayingController::game_play_time() const {
  return static_cast<float>(Time::realtimeSinceStartup()) - game_start_time;
}

bool PlayingController::BoardWorkUnderWay() const {
  return IsRunning(openingRows_) || IsRunning(tutorialRows_) || noMovesRise_.Pending() ||
         std::any_of(sweeps_.begin(), sweeps_.end(), [](RoutineHandle h) { return IsRunning(h); });
}
