#include "app/authoring/screens_content.h"

#include <string>

#include "app/authoring/authoring.h"
#include "boosters/make_board_level.h"
#include "boosters/tutorial_manager.h"
#include "game/playing_controller.h"
#include "platform/gui/button.h"
#include "platform/gui/rect_transform.h"
#include "platform/gui/ui_image.h"
#include "ui/continue_offer.h"
#include "ui/popup_controller.h"
#include "ui/second_chance.h"
#include "ui/sound_controller.h"

namespace {

using authoring::ClickButton;
using authoring::Label;
using authoring::Panel;
using authoring::Popup;
using authoring::RichLabel;

void AuthorSwitches(Ref<SoundController> sound, SceneObject parent) {
  Ref<Button> soundSwitch = ClickButton("sound", parent, {-120, -380}, "icon_sound_on");
  soundSwitch->AddListener([sound] { sound->OnEventSound(); });
  sound->sound.push_back(soundSwitch->gameObject().GetComponent<UIImage>());
  Ref<Button> musicSwitch = ClickButton("music", parent, {120, -380}, "icon_music_on");
  musicSwitch->AddListener([sound] { sound->OnEventMusic(); });
  sound->music.push_back(musicSwitch->gameObject().GetComponent<UIImage>());
}

// Under the board choice, clear of the sound and music switches: the saved game's board and score go on
// from where they were left.
void AuthorContinue(SceneObject menu) {
  Ref<ContinueOffer> offer = menu.AddComponent<ContinueOffer>();
  Ref<Button> button = ClickButton("continue", menu, {0, -200}, "button_continue");
  button->AddListener([offer] { offer->OnEventContinue(); });
  offer->button = button->gameObject();
  offer->scoreText = RichLabel("ContinueScore", button->gameObject(), {170, 0}, "0");
  offer->button.SetActive(false);
}

void AuthorMenu(Ref<PopupController> popups, SceneObject menu, Ref<MakeBoardLevel> small, Ref<MakeBoardLevel> large) {
  popups->canvasMain = menu;
  popups->board8x8 = small->gameObject();
  popups->board10x10 = large->gameObject();
  struct Choice {
    const char* button;
    const char* marker;
    float x;
    bool small;
  };
  for (const Choice& choice : {Choice{"board_small", "BoardSelected8x10", -220, true},
                               Choice{"board_large", "BoardSelected10x12", 220, false}}) {
    SceneObject marker = Panel(choice.marker, menu, {choice.x, 100}, {400, 400});
    marker.AddComponent<UIImage>()->sprite = SpriteId("board_selected");
    popups->boardsSelected.push_back(marker);
    Ref<Button> button =
        ClickButton(choice.button, menu, {choice.x, 100}, choice.small ? "button_board_8x10" : "button_board_10x12");
    button->AddListener([popups, small = choice.small] { popups->OnEventChangeBoard(small); });
  }
  // The small board is the choice until the player makes one.
  popups->boardsSelected[1].SetActive(false);
  ClickButton("start", menu, {0, -500}, "button_start")->AddListener([popups] { popups->OnEventStart(); });
  AuthorContinue(menu);
}

void AuthorGameButtons(Ref<PopupController> popups, TutorialManager& tutorial, SceneObject topBar) {
  Ref<Button> pause = ClickButton("pause", topBar, {-440, 50}, "button_pause");
  pause->AddListener([popups] { popups->OnEventPause(true); });
  Ref<Button> replay = ClickButton("replay", topBar, {440, 50}, "button_replay");
  replay->AddListener([popups, replay] {
    popups->OnEventButtonReplayInPlaying(*replay);
    // The press counts only if the handler took it (no block in the hand): it then locked the button.
    if (!replay->interactable) popups->OnEventRestart();
  });
  // The replay button keeps out of the lesson's lock, whose unlock at the end of a new game's opening rows
  // would cut its own five seconds short.
  tutorial.buttonsDisable.push_back(pause);
}

void AuthorPausePopup(Ref<PopupController> popups, Ref<SoundController> sound, SceneObject canvas) {
  SceneObject popup = Popup("PausePopup", canvas, "popup_pause");
  popups->pausePopup = popup;
  ClickButton("resume", popup, {0, 250}, "button_resume")->AddListener([popups] { popups->OnEventPause(false); });
  // Resuming first gives time and the board routine back to the restart.
  ClickButton("restart", popup, {0, 50}, "button_restart")->AddListener([popups] {
    popups->OnEventPause(false);
    popups->OnEventRestart();
  });
  ClickButton("menu", popup, {0, -150}, "button_menu")->AddListener([popups, popup] {
    popups->OnEventMainMenu();
    popup.SetActive(false);
  });
  AuthorSwitches(sound, popup);
}

void AuthorGameOverPopup(Ref<PopupController> popups, SceneObject canvas) {
  SceneObject popup = Popup("GameOverPopup", canvas, "popup_game_over");
  popups->gameOverPopup = popup;
  popups->scoreGameOver = RichLabel("Score", popup, {0, 200}, "0");
  popups->bestScoreGameOver = RichLabel("BestScore", popup, {0, 40}, "0");
  Ref<TextLabel> noVideo = Label("NoVideo", popup, {0, -130});
  noVideo->SetText("No video available");
  noVideo->gameObject().GetComponent<RectTransform>()->sizeDelta = {700, 80};
  popups->noVideoLine = noVideo->gameObject();
  popups->noVideoLine.SetActive(false);
  ClickButton("restart", popup, {-200, -300}, "button_restart")->AddListener([popups, popup] {
    popups->OnEventRestart();
    // A press the handler ignored (two fingers) leaves the popup up; a restart under way holds its lock.
    if (PlayingController::instance->prevUpdateBlockState) popup.SetActive(false);
  });
  ClickButton("menu", popup, {200, -300}, "button_menu")->AddListener([popups, popup] {
    popups->OnEventMainMenu();
    popup.SetActive(false);
  });
}

void AuthorSecondChancePopup(Ref<PopupController> popups, SceneObject canvas) {
  SceneObject popup = Popup("SecondChancePopup", canvas, "popup_second_chance");
  Ref<SecondChance> chance = popup.AddComponent<SecondChance>();
  popups->secondChancePopup = chance;
  chance->popupSecondChance = popup;
  Ref<UIImage> fill = Panel("Fill", popup, {0, 150}, {360, 360}).AddComponent<UIImage>();
  fill->sprite = SpriteId("second_chance_ring");
  fill->type = UIImage::ImageType::Filled;
  fill->fillMethod = UIImage::FillMethod::Radial360;
  chance->fillSecondChance = fill;
  chance->durationText = RichLabel("Duration", popup, {0, 150}, "<sprite name=\"5\">");
  chance->durationText->spriteAsset = "countdown_digits";
  // Accepting closes the offer and stops its count, but only once a video is on its way; otherwise the
  // count goes on and decides.
  ClickButton("watch_ad", popup, {0, -200}, "button_watch_ad")->AddListener([popups, chance, popup] {
    if (!popups->OnEventWatchAdsSecondChance()) return;
    chance->OnEventReset();
    popup.SetActive(false);
  });
  ClickButton("game_end", popup, {0, -400}, "button_no_thanks")->AddListener([popups, chance, popup] {
    popups->OnEventGameEnd();
    chance->OnEventReset();
    popup.SetActive(false);
  });
}

}  // namespace

void AuthorScreensContent(PopupController& popups, SoundController& sound, TutorialManager& tutorial,
                          SceneObject canvas, SceneObject menu, SceneObject topBar, Ref<MakeBoardLevel> small,
                          Ref<MakeBoardLevel> large) {
  const Ref<PopupController> popupsRef(&popups);
  const Ref<SoundController> soundRef(&sound);
  AuthorMenu(popupsRef, menu, small, large);
  AuthorSwitches(soundRef, menu);
  AuthorGameButtons(popupsRef, tutorial, topBar);
  AuthorPausePopup(popupsRef, soundRef, canvas);
  AuthorGameOverPopup(popupsRef, canvas);
  AuthorSecondChancePopup(popupsRef, canvas);
}
