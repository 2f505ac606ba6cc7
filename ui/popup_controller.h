#pragma once

#include <vector>

#include "platform/gui/button.h"
#include "platform/gui/rich_text_label.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"
#include "ui/i_set_up_when_play.h"
#include "ui/second_chance.h"

// The screen flow around a game: the board choice, the start of a game, pause, restart, the way back to
// the menu, and the end of a game with its second-chance offer and its game-over screen.
class PopupController : public Component<PopupController> {
 public:
  static constexpr int WIDTH_BOARD_1 = 8;
  static constexpr int HEIGHT_BOARD_1 = 10;
  static constexpr int WIDTH_BOARD_2 = 10;
  static constexpr int HEIGHT_BOARD_2 = 12;
  static bool isBoard8x8;
  static Ref<PopupController> instance;

  Ref<SecondChance> secondChancePopup;
  SceneObject pausePopup;
  SceneObject gameOverPopup;
  // On the game-over popup: the second chance left could not be offered, for want of a video.
  SceneObject noVideoLine;
  Ref<RichTextLabel> scoreGameOver;
  Ref<RichTextLabel> bestScoreGameOver;
  SceneObject canvasMain;
  SceneObject board8x8;
  SceneObject board10x10;
  std::vector<SceneObject> boardsSelected;
  std::vector<Ref<ISetUpWhenPlay>> setUpWhenPlays;
  bool watchAdSecondChance = false;
  int secondChance = 0;

  void Awake() override;

  void AddSetUpWhenPlay(ISetUpWhenPlay& play);
  void OnEventChangeBoard(bool Board8x8);
  void OnEventStart();
  // The chosen board is shown and set up for a game, new or resumed.
  void PrepareBoard();
  void OnEventPause(bool visible);
  void OnEventRestart();
  void OnEventButtonReplayInPlaying(Button& button);
  void OnEventMainMenu();
  // The stack reached the top: offer a second chance, or end the game.
  void GameOver();
  // True when a video (or its substitute) was started, so the popup's controls may close the offer.
  bool OnEventWatchAdsSecondChance();
  void OnEventGameEnd();
  void ShowGameOverPopUp();

 private:
  // The last game ended with a second chance left but no video to offer for it.
  bool noVideo_ = false;
};
