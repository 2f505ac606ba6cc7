#include "app/authoring/screens_content.h"

#include <string>

#include "app/authoring/authoring.h"
#include "boosters/make_board_level.h"
#include "boosters/tutorial_manager.h"
#include "game/playing_controller.h"
#include "platform/animation/legacy_animation.h"
#include "platform/gui/button.h"
#include "platform/gui/rect_transform.h"
#include "platform/gui/text_label.h"
#include "platform/gui/ui_image.h"
#include "ui/board_memory.h"
#include "ui/continue_offer.h"
#include "ui/device_switch_button.h"
#include "ui/game_over_celebration.h"
#include "ui/menu_best_score.h"
#include "ui/motion_switch.h"
#include "ui/popup_controller.h"
#include "ui/screen_awake.h"
#include "ui/second_chance.h"
#include "ui/sound_controller.h"

namespace {

using authoring::ClickButton;
using authoring::Figure;
using authoring::Label;
using authoring::Panel;
using authoring::Popup;
using authoring::RichLabel;

constexpr Color kGold{0.96f, 0.79f, 0.29f, 1};

// The switches that every screen with switches shows alike.
struct Switches {
  Ref<SoundController> sound;
  Ref<MotionSwitch> motion;
  Ref<DeviceSwitchButton> vibration;
  Ref<DeviceSwitchButton> awake;
};

Ref<DeviceSwitchButton> MakeDeviceSwitch(const char* name, DeviceSwitch which, const char* icon) {
  const Ref<DeviceSwitchButton> button = SceneObject::Create(name).AddComponent<DeviceSwitchButton>();
  button->which = which;
  button->iconOn = SpriteId(std::string(icon) + "_on");
  button->iconOff = SpriteId(std::string(icon) + "_off");
  return button;
}

void AddDeviceSwitch(const char* name, Ref<DeviceSwitchButton> control, SceneObject parent, Vec2 at) {
  Ref<Button> button = ClickButton(name, parent, at, control->iconOn.name());
  button->AddListener([control] { control->OnEventSwitch(); });
  control->icons.push_back(button->gameObject().GetComponent<UIImage>());
}

// The sound, music, motion, vibration and screen-awake switches side by side, at height `y`.
void AuthorSwitches(const Switches& switches, SceneObject parent, float y) {
  constexpr float kStep = 165;
  const Ref<SoundController> sound = switches.sound;
  Ref<Button> soundSwitch = ClickButton("sound", parent, {-2 * kStep, y}, "icon_sound_on");
  soundSwitch->AddListener([sound] { sound->OnEventSound(); });
  sound->sound.push_back(soundSwitch->gameObject().GetComponent<UIImage>());
  Ref<Button> musicSwitch = ClickButton("music", parent, {-kStep, y}, "icon_music_on");
  musicSwitch->AddListener([sound] { sound->OnEventMusic(); });
  sound->music.push_back(musicSwitch->gameObject().GetComponent<UIImage>());
  const Ref<MotionSwitch> motion = switches.motion;
  Ref<Button> motionSwitch = ClickButton("motion", parent, {0, y}, "icon_motion_on");
  motionSwitch->AddListener([motion] { motion->OnEventMotion(); });
  motion->icons.push_back(motionSwitch->gameObject().GetComponent<UIImage>());
  AddDeviceSwitch("vibration", switches.vibration, parent, {kStep, y});
  AddDeviceSwitch("awake", switches.awake, parent, {2 * kStep, y});
}

// Under the best score: the saved game's board and score go on from where they were left.
void AuthorContinue(SceneObject menu) {
  Ref<ContinueOffer> offer = menu.AddComponent<ContinueOffer>();
  Ref<Button> button = ClickButton("continue", menu, {0, -300}, "button_continue");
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
  // The remembered board is chosen before the best score is first read.
  menu.AddComponent<BoardMemory>();
  const Ref<MenuBestScore> best = menu.AddComponent<MenuBestScore>();
  for (const Choice& choice : {Choice{"board_small", "BoardSelected8x10", -220, true},
                               Choice{"board_large", "BoardSelected10x12", 220, false}}) {
    SceneObject marker = Panel(choice.marker, menu, {choice.x, 170}, {380, 380});
    marker.AddComponent<UIImage>()->sprite = SpriteId("board_selected");
    popups->boardsSelected.push_back(marker);
    Ref<Button> button =
        ClickButton(choice.button, menu, {choice.x, 170}, choice.small ? "button_board_8x10" : "button_board_10x12");
    button->gameObject().GetComponent<RectTransform>()->sizeDelta = {300, 300};
    button->AddListener([popups, best, small = choice.small] {
      popups->OnEventChangeBoard(small);
      BoardMemory::Remember(small);
      best->Refresh();
    });
  }
  // The small board is the choice until the player makes one; after that, the one made last.
  popups->boardsSelected[1].SetActive(false);
  // The best score of the board chosen, read at a glance.
  Ref<TextLabel> caption = Label("MenuBestCaption", menu, {0, -50});
  caption->SetText("BEST");
  caption->fontSize = 40;
  caption->color = kGold;
  caption->raycastTarget = false;
  best->figure = Figure("MenuBest", menu, {0, -140}, 110, kGold);
  Ref<Button> start = ClickButton("start", menu, {0, -480}, "button_start");
  start->gameObject().GetComponent<RectTransform>()->sizeDelta = {560, 190};
  start->AddListener([popups] { popups->OnEventStart(); });
  AuthorContinue(menu);
}

void AuthorGameButtons(Ref<PopupController> popups, TutorialManager& tutorial, SceneObject topBar) {
  Ref<Button> pause = ClickButton("pause", topBar, {-440, 70}, "button_pause");
  pause->AddListener([popups] { popups->OnEventPause(true); });
  Ref<Button> replay = ClickButton("replay", topBar, {440, 70}, "button_replay");
  replay->AddListener([popups, replay] {
    popups->OnEventButtonReplayInPlaying(*replay);
    // The press counts only if the handler took it (no block in the hand): it then locked the button.
    if (!replay->interactable) popups->OnEventRestart();
  });
  // The replay button keeps out of the lesson's lock, whose unlock at the end of a new game's opening rows
  // would cut its own five seconds short.
  tutorial.buttonsDisable.push_back(pause);
}

void AuthorPausePopup(Ref<PopupController> popups, const Switches& switches, SceneObject canvas) {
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
  AuthorSwitches(switches, popup, -380);
}

// Under the best score: the ribbon of a game that beat it, breathing while the screen shows.
void AuthorCelebration(SceneObject popup) {
  SceneObject ribbon = Panel("NewBestRibbon", popup, {0, -175}, {520, 139});
  Ref<UIImage> picture = ribbon.AddComponent<UIImage>();
  picture->sprite = SpriteId("new_best");
  picture->raycastTarget = false;
  AnimationClip breathe;
  breathe.name = "Breathe";
  breathe.loop = true;
  breathe.scale = {{0, {1, 1, 1}}, {0.5f, {1.08f, 1.08f, 1}}, {1, {1, 1, 1}}};
  Ref<LegacyAnimation> animation = ribbon.AddComponent<LegacyAnimation>();
  animation->clips.push_back(breathe);
  ribbon.SetActive(false);
  popup.AddComponent<GameOverCelebration>()->ribbon = animation;
}

void AuthorGameOverPopup(Ref<PopupController> popups, SceneObject canvas) {
  SceneObject popup = Popup("GameOverPopup", canvas, "popup_game_over");
  popups->gameOverPopup = popup;
  // The figures under the picture's captions, the largest text of the screen.
  popups->scoreGameOver = Figure("Score", popup, {0, 170}, 180, {1, 1, 1, 1});
  popups->bestScoreGameOver = Figure("BestScore", popup, {0, -30}, 120, kGold);
  AuthorCelebration(popup);
  // Under the buttons, as the new-best ribbon may show between them and the best score at the same time.
  Ref<TextLabel> noVideo = Label("NoVideo", popup, {0, -470});
  noVideo->SetText("No video available");
  noVideo->gameObject().GetComponent<RectTransform>()->sizeDelta = {700, 80};
  popups->noVideoLine = noVideo->gameObject();
  popups->noVideoLine.SetActive(false);
  ClickButton("restart", popup, {-200, -340}, "button_restart")->AddListener([popups, popup] {
    popups->OnEventRestart();
    // A press the handler ignored (two fingers) leaves the popup up; a restart under way holds its lock.
    if (PlayingController::instance->prevUpdateBlockState) popup.SetActive(false);
  });
  ClickButton("menu", popup, {200, -340}, "button_menu")->AddListener([popups, popup] {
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
  // The digit fills the ring: the one thing the player must read in those seconds.
  chance->durationText = RichLabel("Duration", popup, {0, 150}, "<sprite name=\"5\">");
  chance->durationText->spriteAsset = "countdown_digits";
  chance->durationText->fontSize = 250;
  chance->durationText->raycastTarget = false;
  chance->durationText->gameObject().GetComponent<RectTransform>()->sizeDelta = {300, 300};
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
  const Ref<MotionSwitch> motion = SceneObject::Create("MotionSwitch").AddComponent<MotionSwitch>();
  motion->motionOn = SpriteId("icon_motion_on");
  motion->motionOff = SpriteId("icon_motion_off");
  const Switches switches{
      .sound = soundRef,
      .motion = motion,
      .vibration = MakeDeviceSwitch("VibrationSwitch", DeviceSwitch::Vibration, "icon_vibration"),
      .awake = MakeDeviceSwitch("AwakeSwitch", DeviceSwitch::KeepScreenAwake, "icon_awake"),
  };
  SceneObject::Create("ScreenAwake").AddComponent<ScreenAwake>();
  AuthorMenu(popupsRef, menu, small, large);
  // Clear of the banner's room at the bottom of every screen shape.
  AuthorSwitches(switches, menu, -680);
  AuthorGameButtons(popupsRef, tutorial, topBar);
  AuthorPausePopup(popupsRef, switches, canvas);
  AuthorGameOverPopup(popupsRef, canvas);
  AuthorSecondChancePopup(popupsRef, canvas);
}
