#pragma once

#include <vector>

#include "game/block_container.h"
#include "game/game_enums.h"
#include "game/grid_list.h"
#include "game/no_moves_rise.h"
#include "platform/animation/easing_curve.h"
#include "platform/core/math_types.h"
#include "platform/gui/rich_text_label.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/frame_routine.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"
#include "ui/i_set_up_when_play.h"

class BlockObj;
class BoardSnapshot;
struct PendingBoosterAction;

// The game controller: owns the occupancy grid and the line list, reads the player's drag, runs the board
// routine after every move (fall, clear, rise, end of turn) and keeps the score and the game bookkeeping.
class PlayingController : public Component<PlayingController>, public ISetUpWhenPlay {
 public:
  static Ref<PlayingController> instance;
  static int gridWidth;
  static int gridHeight;

  std::vector<GridList> gridInGame;
  Ref<RichTextLabel> bestScoreText;
  Ref<RichTextLabel> currentScoreText;
  EasingCurve anicurve;
  SceneObject warningArea8x10;
  SceneObject warningArea10x12;
  SceneObject MoveGuide_Board_1;
  SceneObject MoveGuide_Board_2;
  GameState currentGameState = GameState::NONE;
  BlockState blockState = BlockState::NONE;
  bool destroyLineInBoard = false;
  bool blockFallInBoard = false;
  int blockMovePointMax = gridWidth;
  int blockMovePointMin = 0;
  int highScore = 0;
  int currentScore = 0;
  std::vector<BlockContainer> BlocksInGame;
  bool finishStateInBoard = false;
  bool pauseGame = false;
  SceneObject MoveGuide;
  bool blockDrag = false;
  SceneObject selectedBlock;
  bool tutorialStep2 = false;
  bool prevUpdateBlockState = false;
  Vec2 FirstSelectPoint;
  Vec2 FirstBlockPoint;
  float waitTimeNextLine = 0.1f;
  SceneObject warningArea;
  int comboBlockLine = 0;
  int prevComboScore = 0;
  Vec3 originPositionBlock;
  Vec3 selectedPositionBlock;
  SceneObject shadowBlock;
  int game_total = 0;
  float game_start_time = 0;
  bool customPositionBooster = false;
  RoutineHandle routineUpdate;
  // How far, in cells and signed, the finger has carried the held block past where it may go.
  float dragPastLimit = 0;

  // Hooks.
  void Awake() override;
  void Start() override;
  void Update() override;

  // States and requests.
  void SetStateGame(GameState state);
  // Dropped while a restart is pending (prevUpdateBlockState).
  void SetBlockState(BlockState state);
  void SecondChance();
  FrameRoutine ManualUpdate();
  void ResetManualUpdate();
  void VisibleWarningArea(bool visible);
  bool BlockDrag() const { return blockDrag; }
  void SetUp() override;

  // Board structures.
  void CreateGrid();
  void CLearAllGrid();
  void UpdateAllGridInGame(float waitTime);
  // The distinct blocks occupying grid row y, in the order of their leftmost cell.
  std::vector<SceneObject> GetListObjPositionY(int y) const;
  bool HasObjLimitHeight(int height) const;
  int GetLineWhenBoardEmpty() const;
  void RemoveBlockInBoard(int x, Ref<BlockObj> block);

  // Drag.
  void SelectedAndDragBlock();
  void ResetSelectedBlock();
  void DropHeldBlockBeingDestroyed();
  // Where a release now would leave the held block: the cell under the finger, or where it was picked when
  // the drop would be refused (a free move onto taken cells, a lesson drop off its column).
  Vec3 ReleasePlace() const;

  // Fall and clear steps.
  void BlockFall();
  void DeleteLine();

  // Score.
  void UpdateScore(int score);
  // The best score of the board being played rose elsewhere (DataInGame): shown, and kept from now on.
  void TakeBestScore();

  // Lifecycle.
  void NewGame();
  // A saved game takes the board: the bookkeeping of a start without its opening rows, the score going on
  // from `score`. The caller lays the blocks.
  void ResumeGame(int score, int best, int combo, int comboMoves);
  void ClearAllDataBeginGame(bool newGame, bool resetScore);
  FrameRoutine CreateBlockBeginGame();
  void MoveNextLine(bool updateGridIngame);
  void GameOver();
  FrameRoutine DeleteAllBlock(float waitTime, int limit, bool useEffect);
  void RestartGame();
  void GoToMainMenu();
  void PauseGame(bool visible);
  // Seconds of real time since the last NewGame.
  float game_play_time() const;
  // A sweep, the opening rows, the lesson's second-step rows or the rise of a board without moves are still
  // running.
  bool BoardWorkUnderWay() const;
  // For what the game shows around its rules: which game this is (every reset of the score begins one,
  // a resumed game too) and whether it has beaten the best score it began with, a best of 0 not counting.
  int gameSerial() const { return gameSerial_; }
  // A game is on the board for the player to play: begun (or resumed), not paused, not over.
  bool GameInPlay() const { return gameGoing_ && !pauseGame; }
  bool NewBestThisGame() const { return bestToBeat_ > 0 && currentScore > bestToBeat_; }
  // A board on which no block the player may pick can slide raises the next row instead of waiting
  // (at the quiet end of a turn, and when a saved game comes back).
  void RiseIfNoMoves() { noMovesRise_.OfferIfStuck(*this); }

 private:
  // What the board routine does after a fall: wait for it to land, hand the player the board, or raise
  // `refill` rows one by one.
  struct AfterFall {
    bool settle = false;
    bool play = false;
    int refill = 0;
  };
  AfterFall FallAndDecide();
  AfterFall EndTurn();

  void PressBoard(Vec3 p);
  void HandBlockToBooster(SceneObject block);
  void BeginDrag(BlockObj& block);
  void ShowShadow();
  void ShowMoveGuide(const BlockObj& block);
  void FollowFinger(Vec3 p);
  void ReleaseBlock();
  void CancelDrag();
  bool PlaceFreeMove();
  bool FreeMovePlaceOpen() const;
  void DropAtFingerCell();

  std::vector<int> FullRowRemoval(BoardSnapshot& board);
  std::vector<int> BoosterRemoval(BoardSnapshot& board, const PendingBoosterAction& action);
  void AdvanceLessonAfterClear();

  void ResetScore();
  void ShowScoreLabels();
  static int BestScoreOfCurrentBoard();
  void StartSweep(float waitTime, int limit, bool useEffect);
  void StopOpeningRows();
  void CancelPendingTimeStop();
  FrameRoutine StopTimeAfterPause();
  void CancelPendingGameOverPopup();
  FrameRoutine ShowGameOverPopUpLater();
  FrameRoutine CleanUpAfterLeaving();
  void CallOffMenuCleanUp();
  void CancelPendingMenuCleanUp();
  void StopBoardWork();

  RoutineHandle openingRows_;
  RoutineHandle tutorialRows_;
  std::vector<RoutineHandle> sweeps_;
  RoutineHandle pendingTimeStop_;
  RoutineHandle pendingGameOverPopup_;
  RoutineHandle pendingMenuCleanUp_;
  GameState stateBeforePause_ = GameState::NONE;
  NoMovesRise noMovesRise_;
  int gameSerial_ = 0;
  int bestToBeat_ = 0;
  bool gameGoing_ = false;
};
