/*
 * Keeps the stocks of the three boosters, arms one from its button and plays the hammer and sword
 * effects. A button press either arms a booster that has stock or asks for an advertisement that
 * earns a charge. The board collects an armed hammer or sword through TakePendingAction and
 * answers with ReportHit, which plays the effect and spends the charge. boosterType says what is
 * armed, while currentBooster is the index of the last button pressed; hintInfors and
 * rectButtonsBooster must share that index order. Stock changes are saved to the preferences at
 * once.
 */
#include "boosters/booster_controller.h"

#include <cassert>
#include <cmath>
#include <string>

#include "ads/ad_manager.h"
#include "boosters/grid_effect.h"
#include "boosters/make_board_level.h"
#include "game/block_obj.h"
#include "game/playing_controller.h"
#include "platform/animation/tween.h"
#include "platform/graphics/camera.h"
#include "platform/input/input_state.h"
#include "platform/scene/engine.h"
#include "platform/storage/prefs_store.h"
#include "ui/popup_controller.h"
#include "ui/rewarded_video_watch.h"
#include "ui/timer.h"
#include "ui/ui_animation.h"
#include "ui/ui_manager.h"

Ref<BoosterController> BoosterController::instance;

namespace {

// Runs during static initialization. The registered reset drops the static reference, so it does
// not outlive the engine state it belonged to.
const bool resetRegistered = [] {
  Engine::RegisterStaticReset([] { BoosterController::instance = {}; });
  return true;
}();

constexpr float kButtonScaleSelected = 1.12f;
constexpr float kButtonScaleSeconds = 0.2f;
constexpr float kAdDelaySeconds = 1;
[[maybe_unused]] constexpr int kBoosterCount = 3;  // read by assertions only

// The stock of each booster is stored under its enumerator's name.
std::string KeyOf(BoosterType type) {
  // These strings are storage keys: renaming one would leave stocks already saved under the old
  // name unread.
  switch (type) {
    case BoosterType::ONE_BLOCK_DESTROY: return "ONE_BLOCK_DESTROY";
    case BoosterType::ONE_ROW_DESTROY: return "ONE_ROW_DESTROY";
    case BoosterType::CUSTOM_MOVE_BLOCK: return "CUSTOM_MOVE_BLOCK";
    case BoosterType::NONE: break;
  }
  return "NONE";
}

// With no stock the label offers advertisements instead: current 0 and adsCanGet 2 give "AD + 2",
// while current 3 gives "x3".
void ShowCount(const Ref<RichTextLabel>& label, const BoosterController::HintInfor& hint) {
  if (!label) return;
  label->SetText(hint.current == 0 ? "AD + " + std::to_string(hint.adsCanGet) : "x" + std::to_string(hint.current));
}

}  // namespace

void BoosterController::Awake() { instance = Ref<BoosterController>(this); }

void BoosterController::Start() {
  // The stocks have to be loaded before the labels are filled from them.
  LoadHintInfor();
  UpdateTexNumberBooster();
  gridEffect = gameObject().GetComponent<GridEffect>();
  PopupController::instance->AddSetUpWhenPlay(*this);
}

// Refills the advertisement allowance and rebuilds the marker grid 0.1 seconds after the call;
// until then gridInGame still holds the former markers. Without a current board the grid stays
// empty, and ShowGrid then finds no places.
void BoosterController::SetUp() {
  Timer::Schedule(*this, 0.1f, [this] {
    for (HintInfor& hint : hintInfors) hint.adsCanGet = maxAdsGetBoosterOneGame;
    gridInGame.clear();
    Ref<MakeBoardLevel> board = GetCurrentBoard();
    if (!board) return;
    const std::vector<SceneObject>& cells = board->GetBlocks();
    const int width = PlayingController::gridWidth;
    for (int y = 0; y < PlayingController::gridHeight; ++y) {
      std::vector<SceneObject>& row = gridInGame.emplace_back();
      for (int x = 0; x < width; ++x) {
        // The cells come as one flat list, row after row: with a width of 8, x 3 in row 2 is cell
        // 19. A cell the list lacks becomes an empty object, so the columns keep their positions.
        const auto index = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
        row.push_back(index < cells.size() ? cells[index] : SceneObject());
      }
    }
  });
}

void BoosterController::OnEventUseBooster(int booster) {
  if (Input::touchCount() >= 2) return;
  assert(booster >= 1 && booster <= kBoosterCount && "a booster button passes its booster's type");
  assert(hintInfors.size() == kBoosterCount && rectButtonsBooster.size() == kBoosterCount);
  // The last pressed button loses its selected look first, whichever way this press ends. Pressing
  // the armed booster again selects it anew; it does not disarm it.
  if (currentBooster >= 0) AnimationScale(rectButtonsBooster[currentBooster], false);
  const int index = booster - 1;
  currentBooster = index;
  const HintInfor& hint = hintInfors[index];
  if (hint.current >= 1) {
    boosterType = static_cast<BoosterType>(booster);
    // The overlay belongs to the free move, also when another booster is armed in its place.
    if (boardBoosterSelectedBlock) boardBoosterSelectedBlock.SetActive(boosterType == BoosterType::CUSTOM_MOVE_BLOCK);
    AnimationScale(rectButtonsBooster[index], true);
    return;
  }
  // The armed booster's button has just lost its selected look: it must not stay armed unseen.
  if (boosterType != BoosterType::NONE) SetBoosterType(BoosterType::NONE);
  if (hint.adsCanGet <= 0) return;
  EarnByAdvertisement(index);
}

void BoosterController::EarnByAdvertisement(int index) {
  if (adRequestPending_) return;
  // The kind of advertisement is settled at the press, rewarded video first, and captured for the
  // delayed call. With neither kind ready the press ends here, with no message and no pending
  // request.
  const bool rewarded = Velmora::AdManager::IsRewardedVideoReady();
  if (!rewarded && !Velmora::AdManager::IsInterstitialReady()) return;
  if (Ref<UIManager> ui = UIManager::Instance()) {
    ui->ShowMessage("Please wait for the advertisement to load...", false, 1);
  }
  adRequestPending_ = true;
  const std::string scene = "UseBooster" + std::to_string(index);
  // The delayed call and the video's callback can run after this component is gone, so both test
  // this reference before using it.
  const Ref<BoosterController> self(this);
  Tween::DelayedCall(kAdDelaySeconds, [self, index, scene, rewarded] {
    if (!self) return;
    // Cleared before the advertisement is shown, so the flag covers just the one-second wait.
    self->adRequestPending_ = false;
    if (rewarded) {
      RewardedVideoWatch::Show(*self, scene, [self, index](bool granted) {
        if (granted && self) self->AddHint(index);
      });
      return;
    }
    // The charge is the interstitial's reward whether or not it is shown to the end.
    Velmora::AdManager::ShowInterstitial(scene, -1);
    self->AddHint(index);
  });
}

// Moves one unit from the game's allowance to the stock: adsCanGet 2 and current 0 become 1 and 1,
// and the label turns from "AD + 2" to "x1". Only the stock is saved. The booster is not armed by
// this; the player has to press its button again. An index out of range throws.
void BoosterController::AddHint(int booster) {
  HintInfor& hint = hintInfors.at(static_cast<std::size_t>(booster));
  hint.adsCanGet -= 1;
  hint.current += 1;
  SaveHintInfor(hint);
  UpdateTexNumberBooster();
}

// Arming sets just the type; the selected look and the overlay are handled by OnEventUseBooster.
// NONE undoes all of it, and resets every button rather than relying on currentBooster.
void BoosterController::SetBoosterType(BoosterType type) {
  boosterType = type;
  if (type != BoosterType::NONE) return;
  if (boardBoosterSelectedBlock) boardBoosterSelectedBlock.SetActive(false);
  for (const Ref<RectTransform>& button : rectButtonsBooster) AnimationScale(button, false);
  pendingBlock_ = {};
}

void BoosterController::ArmPendingAction(SceneObject block) { pendingBlock_ = block; }

PendingBoosterAction BoosterController::TakePendingAction() {
  PendingBoosterAction action;
  if (boosterType == BoosterType::ONE_ROW_DESTROY) {
    // The row is read from the pointer at the time of this call, not stored when the board was
    // pressed.
    const int row = RowPosition();
    if (row >= 0) action = PendingBoosterAction{boosterType, {}, row};
  } else if (boosterType == BoosterType::ONE_BLOCK_DESTROY) {
    action = PendingBoosterAction{boosterType, pendingBlock_, -1};
  }
  // Cleared whatever is armed, so a block pressed for the hammer cannot turn up in a later action.
  pendingBlock_ = {};
  return action;
}

void BoosterController::ReportHit(const PendingBoosterAction& action, Vec3 position) {
  if (action.type == BoosterType::ONE_ROW_DESTROY) {
    // The row number serves directly as the world y: row 4 places the sword at (-5, 4, 0). The
    // position argument is used for the hammer alone.
    EffectOneRowDestroy(Vec3{-5, static_cast<float>(action.row), 0});
    CompleteUsedBooster(static_cast<int>(BoosterType::ONE_ROW_DESTROY));
  } else if (action.type == BoosterType::ONE_BLOCK_DESTROY) {
    EffectOneBlockDestroy(position);
    CompleteUsedBooster(static_cast<int>(BoosterType::ONE_BLOCK_DESTROY));
  }
}

// Takes the enumerator's value, not an index: 2 spends a charge of entry 1. Zero restores the
// button's look and spends nothing. The booster stays armed until SetBoosterType(NONE) is called.
void BoosterController::CompleteUsedBooster(int Booster) {
  if (currentBooster >= 0 && currentBooster < static_cast<int>(rectButtonsBooster.size())) {
    AnimationScale(rectButtonsBooster[currentBooster], false);
  }
  if (Booster == 0) return;
  HintInfor& hint = hintInfors.at(static_cast<std::size_t>(Booster - 1));
  hint.current -= 1;
  SaveHintInfor(hint);
  UpdateTexNumberBooster();
}

void BoosterController::Restart() {
  // Fully disarmed, overlay and selected look included, so nothing armed in one game shows in the next.
  SetBoosterType(BoosterType::NONE);
  // The allowance is per game, while the stocks carry over from one game to the next.
  for (HintInfor& hint : hintInfors) hint.adsCanGet = maxAdsGetBoosterOneGame;
  UpdateTexNumberBooster();
}

// The labels are matched by position, so hintInfors must list one-block, one-row and free move in
// that order.
void BoosterController::UpdateTexNumberBooster() {
  const Ref<RichTextLabel> labels[] = {textBoosterOneBlock, textBoosterOneRow, textBoosterCustomBlock};
  for (std::size_t i = 0; i < hintInfors.size() && i < 3; ++i) ShowCount(labels[i], hintInfors[i]);
}

void BoosterController::LoadHintInfor() {
  PrefsStore& prefs = Engine::Current().prefs();
  // The configured start amount is the fallback for a booster with no saved stock.
  for (HintInfor& hint : hintInfors) hint.current = prefs.GetInt(KeyOf(hint.boosterType), hint.start);
}

void BoosterController::SaveHintInfor(const HintInfor& hint) {
  Engine::Current().prefs().SetInt(KeyOf(hint.boosterType), hint.current);
}

// Also stores the touch's world position in mousePosition. Without a camera the result is -1,
// which TakePendingAction treats as off the board.
int BoosterController::RowPosition() {
  const Camera* camera = Camera::main();
  if (!camera) return -1;
  const Vec3 world = camera->ScreenToWorldPoint(Input::mousePosition());
  mousePosition = world.xy();
  // Rows are centred on whole world heights: y 2.6 is row 3. A y of -1.4 rounds to -1 and becomes
  // row 0 below, while -1.6 rounds to -2 and stays off the board.
  const int row = static_cast<int>(std::nearbyint(world.y));
  // A touch just below the board still counts as its bottom row.
  return row == -1 ? 0 : row;
}

// With a grid height of 10, rows 0 to 8 pass.
bool BoosterController::IsFreeMoveRow(int row) { return row >= 0 && row < PlayingController::gridHeight - 1; }

// Collects places as wide as the block, scanning rows from left to right. Occupancy comes from the
// PlayingController's gridInGame, positions from this class's own member of the same name, so both
// must describe the same board.
void BoosterController::ShowGrid(const BlockObj& block) {
  gridsPosition.clear();
  const std::vector<GridList>& occupancy = PlayingController::instance->gridInGame;
  const int width = block.blockType;
  for (int y = 0; IsFreeMoveRow(y) && y < static_cast<int>(gridInGame.size()); ++y) {
    int run = 0;
    Vec3 runStart;
    for (int x = 0; x < PlayingController::gridWidth && x < static_cast<int>(gridInGame[y].size()); ++x) {
      if (occupancy[y].gridList[x].IsOccupied()) {
        // An occupied cell breaks the run, since a place needs adjoining free cells.
        run = 0;
        continue;
      }
      if (run == 0 && gridInGame[y][x]) runStart = gridInGame[y][x].position();
      if (++run == width) {
        gridsPosition.push_back(runStart);
        // Counting starts afresh after a hit, so places never overlap: five free cells and a block
        // of width 2 give places at the first and third cell, and the fifth is left over.
        run = 0;
      }
    }
  }
  if (gridEffect) gridEffect->ShowGrid(block, gridsPosition);
}

void BoosterController::HideGrid(const BlockObj& block) {
  if (gridEffect) gridEffect->HideGrid(block);
}

void BoosterController::EffectOneBlockDestroy(Vec3 position) {
  if (hammerObj) {
    hammerObj.SetPosition(Vec3{position.x + 0.5f, position.y, position.z});
    hammerObj.SetActive(true);
  }
  if (hammerAnimation) hammerAnimation->Play();
}

void BoosterController::EffectOneRowDestroy(Vec3 position) {
  if (swordObj) {
    swordObj.SetPosition(position);
    swordObj.SetActive(true);
  }
  if (swordAnimation) swordAnimation->Play();
}

void BoosterController::AnimationScale(const Ref<RectTransform>& button, bool scale) {
  if (!button) return;
  const SceneObject object = button->gameObject();
  // The outline is optional; a button without that child is still scaled.
  if (SceneObject outLine = object.Find("OutLine")) outLine.SetActive(scale);
  const float size = scale ? kButtonScaleSelected : 1;
  UIAnimation::ScaleX(button, size, kButtonScaleSeconds)->Play();
  UIAnimation::ScaleY(button, size, kButtonScaleSeconds)->Play();
}

// The board size is read at each call, so the delayed part of SetUp uses the size in force when it
// runs.
Ref<MakeBoardLevel> BoosterController::GetCurrentBoard() const {
  return PopupController::isBoard8x8 ? board8x10 : board10x12;
}
