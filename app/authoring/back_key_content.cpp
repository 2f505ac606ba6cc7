/*
 * Builds the quit question and the ordered list that ties a screen to the button standing for the
 * back key there. The popup's own buttons work through listeners: one hides the popup, the other
 * calls the quit object. The popup has to be stored before the list is filled, because the first
 * entry looks up a button inside it.
 */
#include "app/authoring/back_key_content.h"

#include "app/authoring/authoring.h"
#include "platform/gui/button.h"
#include "platform/gui/rect_transform.h"
#include "platform/gui/text_label.h"
#include "ui/popup_controller.h"
#include "ui/quit_game.h"
#include "ui/second_chance.h"

namespace {

using authoring::ClickButton;

constexpr Vec2 kQuestionSize{900, 640};

Ref<Button> ControlIn(SceneObject screen, const char* name) { return screen.Find(name).GetComponent<Button>(); }

void Caption(const char* name, SceneObject parent, Vec2 position, const char* text, float size) {
  Ref<TextLabel> caption = authoring::Label(name, parent, position);
  caption->SetText(text);
  caption->fontSize = size;
  // The 800-unit box reaches well past a short caption, so it must not catch touches meant for a
  // button near it.
  caption->raycastTarget = false;
  caption->gameObject().GetComponent<RectTransform>()->sizeDelta = {800, size * 1.6f};
}

SceneObject AuthorQuitPopup(Ref<QuitGame> quit, SceneObject canvas) {
  SceneObject popup = authoring::Popup("QuitPopup", canvas, "popup_quit", kQuestionSize);
  Caption("Question", popup, {0, 150}, "Quit the game?", 64);
  ClickButton("cancel", popup, {-170, -60}, "button_cancel")->AddListener([popup] { popup.SetActive(false); });
  Caption("CancelCaption", popup, {-170, -180}, "Cancel", 36);
  ClickButton("quit", popup, {170, -60}, "button_quit")->AddListener([quit] { quit->OnEventQuit(); });
  Caption("QuitCaption", popup, {170, -180}, "Quit", 36);
  return popup;
}

}  // namespace

void AuthorBackKey(PopupController& popups, SceneObject canvas, SceneObject gameUI) {
  const Ref<QuitGame> quit = SceneObject::Create("QuitGame").AddComponent<QuitGame>();
  quit->quitPopup = AuthorQuitPopup(quit, canvas);
  const SceneObject chance = popups.secondChancePopup->gameObject();
  // The menu's entry carries an empty button reference, as no control is pressed there;
  // `TopBar/pause` is a path below gameUI, not a plain name.
  quit->backSteps = {
      {quit->quitPopup, ControlIn(quit->quitPopup, "cancel")},
      {chance, ControlIn(chance, "game_end")},
      {popups.gameOverPopup, ControlIn(popups.gameOverPopup, "menu")},
      {popups.pausePopup, ControlIn(popups.pausePopup, "resume")},
      {popups.canvasMain, {}},
      {gameUI, ControlIn(gameUI, "TopBar/pause")},
  };
}
