#pragma once

#include <vector>

#include "game/game_enums.h"
#include "platform/animation/legacy_animation.h"
#include "platform/core/math_types.h"
#include "platform/gui/rect_transform.h"
#include "platform/gui/rich_text_label.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"
#include "ui/i_set_up_when_play.h"

class BlockObj;
class GridEffect;
class MakeBoardLevel;

// What the armed hammer or sword asks of the board; the board takes it once and reports the hit.
struct PendingBoosterAction {
  BoosterType type = BoosterType::NONE;
  // The hammer's block; none when the board was not pressed.
  SceneObject block;
  // The sword's row.
  int row = -1;
};

// The three boosters: their stocks, arming and disarming, the hammer and sword effects and the free
// places offered to the free move.
class BoosterController : public Component<BoosterController>, public ISetUpWhenPlay {
 public:
  struct HintInfor {
    BoosterType boosterType = BoosterType::NONE;
    int start = 0;
    int current = 0;
    int adsCanGet = 0;
  };

  static Ref<BoosterController> instance;
  static constexpr int maxAdsGetBoosterOneGame = 2;

  BoosterType boosterType = BoosterType::NONE;
  std::vector<HintInfor> hintInfors;
  SceneObject boardBoosterSelectedBlock;
  Ref<RichTextLabel> textBoosterOneBlock;
  Ref<RichTextLabel> textBoosterOneRow;
  Ref<RichTextLabel> textBoosterCustomBlock;
  std::vector<Ref<RectTransform>> rectButtonsBooster;
  SceneObject hammerObj;
  Ref<LegacyAnimation> hammerAnimation;
  SceneObject swordObj;
  Ref<LegacyAnimation> swordAnimation;
  Ref<MakeBoardLevel> board8x10;
  Ref<MakeBoardLevel> board10x12;
  // Per row, the cell markers of the current board, left to right.
  std::vector<std::vector<SceneObject>> gridInGame;
  Ref<GridEffect> gridEffect;
  Vec2 mousePosition;
  int currentBooster = -1;
  std::vector<Vec3> gridsPosition;

  void Awake() override;
  void Start() override;
  void SetUp() override;

  // Handler of the booster buttons; `booster` is the BoosterType value (1, 2 or 3).
  void OnEventUseBooster(int booster);
  // Credits one charge earned by advertisement to entry `booster` (0, 1 or 2).
  void AddHint(int booster);
  // Disarming also drops a pending action.
  void SetBoosterType(BoosterType type);
  // The free move's tint over the whole view while it is armed.
  void ShowFreeMoveTint(bool shown);
  // The board was pressed on `block` while the hammer or sword is armed: the action waits for the board.
  void ArmPendingAction(SceneObject block);
  // What the board is to take now: the armed hammer with its block, or the sword with the row under the
  // touch (nothing when the touch is off the board); any other booster asks nothing. The block is handed
  // over once.
  PendingBoosterAction TakePendingAction();
  // The board took the action: its effect plays (the hammer's at `position`) and its charge is spent.
  void ReportHit(const PendingBoosterAction& action, Vec3 position);
  SceneObject PendingBlock() const { return pendingBlock_; }
  BoosterType GetBoosterType() const { return boosterType; }
  void CompleteUsedBooster(int Booster);
  void Restart();
  void UpdateTexNumberBooster();
  void LoadHintInfor();
  void SaveHintInfor(const HintInfor& hint);
  // The board row under the current touch.
  int RowPosition();
  // Rows a free move may drop a block in: every row but the top one, from which the turn's rise would lift
  // the block off the board, out of reach of the game-over check and the sweeps.
  static bool IsFreeMoveRow(int row);
  void ShowGrid(const BlockObj& block);
  void HideGrid(const BlockObj& block);
  void EffectOneBlockDestroy(Vec3 position);
  void EffectOneRowDestroy(Vec3 position);
  void AnimationScale(const Ref<RectTransform>& button, bool scale);
  Ref<MakeBoardLevel> GetCurrentBoard() const;

 private:
  // Asks for an advertisement that earns a charge for entry `index`.
  void EarnByAdvertisement(int index);

  // An advertisement was asked for and is still waiting its second; presses meanwhile ask for no other.
  bool adRequestPending_ = false;
  SceneObject pendingBlock_;
};
