#include "app/authoring/booster_content.h"

#include <string>

#include "app/authoring/authoring.h"
#include "boosters/booster_controller.h"
#include "boosters/grid_effect.h"
#include "boosters/make_board_level.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/legacy_animation.h"
#include "platform/graphics/sprite_renderer.h"
#include "platform/gui/button.h"
#include "platform/gui/rect_transform.h"
#include "platform/gui/rich_text_label.h"
#include "platform/gui/ui_image.h"
#include "ui/button_sound.h"
#include "ui/popup_controller.h"

namespace {

using authoring::Panel;
using authoring::Sprite;

constexpr int kBoosterStart = 3;
// #4FD1C5 at a tenth: the board shows through.
constexpr Color kFreeMoveTint{0x4f / 255.0f, 0xd1 / 255.0f, 0xc5 / 255.0f, 0.10f};

void AuthorGridMarkers(GridEffect& effect, SceneObject parent) {
  SceneObject* templates[] = {&effect.block_type_1, &effect.block_type_2, &effect.block_type_3, &effect.block_type_4,
                              &effect.block_type_5};
  int* pools[] = {&effect.poolType1, &effect.poolType2, &effect.poolType3, &effect.poolType4, &effect.poolType5};
  for (int width = 1; width <= 5; ++width) {
    SceneObject marker = SceneObject::Create("GridType_" + std::to_string(width), parent);
    SceneObject outline = Sprite("OutLine", marker, "grid_outline_normal", 4);
    const float cells = static_cast<float>(width);
    outline.SetLocalPosition({(cells - 1) * 0.5f, 0, 0});
    outline.SetLocalScale({cells, 1, 1});
    // The pulse's keys set the whole scale, so they carry the block's width; it breathes inward, so the
    // marker never reaches past the cells the block will take.
    AnimationClip pulse;
    pulse.name = "Pulse";
    pulse.loop = true;
    pulse.scale = {{0, {cells, 1, 1}}, {0.4f, {cells - 0.08f, 0.92f, 1}}, {0.8f, {cells, 1, 1}}};
    outline.AddComponent<LegacyAnimation>()->clips.push_back(pulse);
    marker.SetActive(false);
    *templates[width - 1] = marker;
    // Enough markers for every place of the large board.
    *pools[width - 1] = PopupController::WIDTH_BOARD_2 / width * PopupController::HEIGHT_BOARD_2;
  }
  effect.block_outLine_normal = SpriteId("grid_outline_normal");
  effect.block_outLine_special = SpriteId("grid_outline_special");
  // The blocks' own colours, lifted a little so the outline shows over the board.
  effect.colorGrid = {{1.0f, 0.42f, 0.34f, 1}, {1.0f, 0.69f, 0.2f, 1},   {0.26f, 0.84f, 0.64f, 1},
                      {0.36f, 0.56f, 1.0f, 1}, {0.96f, 0.56f, 0.95f, 1}, {1, 1, 1, 1}};
}

void AuthorBoosterEffects(BoosterController& booster, SceneObject parent) {
  // The hammer is put half a cell right of the block's position; it swings down onto the block and goes.
  booster.hammerObj = Sprite("Hammer", parent, "hammer", 120);
  AnimationClip swing;
  swing.name = "HammerHit";
  swing.deactivateAtEnd = true;
  swing.rotation = {{0, {0, 0, 40}}, {0.15f, {0, 0, -20}}, {0.25f, {0, 0, 0}}, {0.5f, {0, 0, 0}}};
  booster.hammerAnimation = booster.hammerObj.AddComponent<LegacyAnimation>();
  booster.hammerAnimation->clips.push_back(swing);
  booster.hammerObj.SetActive(false);

  // The sword is put at the start of the row; its blade sweeps across it, breaking blocks as it passes,
  // and shrinks away at the far side.
  booster.swordObj = SceneObject::Create("Sword", parent);
  SceneObject blade = Sprite("Blade", booster.swordObj, "sword", 120);
  AnimationClip sweep;
  sweep.name = "SwordSweep";
  sweep.position = {{0, {0, 0, 0}}, {0.7f, {17, 0, 0}}};
  sweep.scale = {{0, {1, 1, 1}}, {0.7f, {1, 1, 1}}, {0.75f, {0, 0, 1}}};
  booster.swordAnimation = blade.AddComponent<LegacyAnimation>();
  booster.swordAnimation->clips.push_back(sweep);
  booster.swordObj.SetActive(false);
}

void AuthorBoosterButtons(Ref<BoosterController> booster, SceneObject canvas, std::vector<Ref<Button>>& locked) {
  const std::string pictures[] = {"Hammer", "Sword", "FreeMove"};
  Ref<RichTextLabel>* labels[] = {&booster->textBoosterOneBlock, &booster->textBoosterOneRow,
                                  &booster->textBoosterCustomBlock};
  const BoosterType types[] = {BoosterType::ONE_BLOCK_DESTROY, BoosterType::ONE_ROW_DESTROY,
                               BoosterType::CUSTOM_MOVE_BLOCK};
  // Along the bottom of the safe area, which keeps the banner's room under it.
  SceneObject bar = Panel("BoosterButtons", canvas, {0, 90}, {900, 180});
  Ref<RectTransform> place = bar.GetComponent<RectTransform>();
  place->anchorMin = place->anchorMax = {0.5f, 0};
  for (int i = 0; i < 3; ++i) {
    Ref<Button> button = authoring::MakeButton("booster" + std::to_string(i + 1), bar,
                                               {-300.0f + 300.0f * static_cast<float>(i), 0}, "booster_" + pictures[i]);
    SceneObject object = button->gameObject();
    object.AddComponent<ButtonSound>();
    const int type = static_cast<int>(types[i]);
    button->AddListener([booster, type] {
      if (booster) booster->OnEventUseBooster(type);
    });
    SceneObject outLine = Panel("OutLine", object, {0, 0}, {160, 160});
    outLine.AddComponent<UIImage>()->sprite = SpriteId("booster_outline");
    outLine.SetActive(false);
    // The stock, "x3" or "AD + 2", at the button's lower right.
    *labels[i] = authoring::RichLabel("Count", object, {40, -50}, "");
    booster->rectButtonsBooster.push_back(object.GetComponent<RectTransform>());
    booster->hintInfors.push_back({types[i], kBoosterStart, 0, 0});
    locked.push_back(button);
  }
}

}  // namespace

Ref<GridEffect> AuthorBoosterContent(SceneObject world, SceneObject canvas, Ref<MakeBoardLevel> small,
                                     Ref<MakeBoardLevel> large, std::vector<Ref<Button>>& locked) {
  SceneObject object = SceneObject::Create("BoosterController");
  Ref<BoosterController> booster = object.AddComponent<BoosterController>();
  Ref<GridEffect> grid = object.AddComponent<GridEffect>();
  AuthorGridMarkers(*grid, SceneObject::Create("GridMarkers", world));
  AuthorBoosterEffects(*booster, world);
  AuthorBoosterButtons(booster, canvas, locked);
  booster->board8x10 = small;
  booster->board10x12 = large;
  // The armed free move's faint tint: a plain box a world unit square, stretched over the camera's whole
  // view. A picture of it would be rasterised at the size of the screen, megabytes of one colour.
  booster->boardBoosterSelectedBlock = Sprite("BoardBoosterSelected", world, "", -1);
  booster->boardBoosterSelectedBlock.GetComponent<SpriteRenderer>()->color = kFreeMoveTint;
  booster->boardBoosterSelectedBlock.SetActive(false);
  return grid;
}
