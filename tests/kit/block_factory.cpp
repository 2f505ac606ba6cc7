/*
 * Sets up a small authored game scene on the current engine and puts blocks on its board. The
 * constructor stores the tutorial flag and the static board size, builds the scene as one load,
 * steps a frame and runs SetUp on the block registry and then on the game controller. From then on
 * MakeBlock makes registered blocks, AddLine groups them into BlocksInGame, and RebuildGrid brings
 * the grid in line with the registry. The managers are reached through their static instance
 * pointers, so the scene must be loaded before an accessor is used.
 */
#include "tests/kit/block_factory.h"

#include <cassert>
#include <string>

#include "app/authoring/block_templates.h"
#include "boosters/booster_controller.h"
#include "boosters/tutorial_manager.h"
#include "game/block_controller.h"
#include "game/block_obj.h"
#include "game/combo_text_effect.h"
#include "game/playing_controller.h"
#include "game/template_manager.h"
#include "platform/animation/legacy_animation.h"
#include "platform/audio/audio_source.h"
#include "platform/gui/text_label.h"
#include "platform/gui/ui_image.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/storage/prefs_store.h"
#include "ui/popup_controller.h"
#include "ui/sound_controller.h"

namespace {

constexpr int kComboClips = 10;
constexpr int kComboBanners = 9;

void AuthorSound(SceneObject root) {
  SceneObject object = SceneObject::Create("SoundController", root);
  Ref<SoundController> sound = object.AddComponent<SoundController>();
  sound->audioSound = SceneObject::Create("Effects", object).AddComponent<AudioSource>();
  sound->BGM = SceneObject::Create("Music", object).AddComponent<AudioSource>();
  // The names run from combo_0 to combo_9, in index order.
  for (int i = 0; i < kComboClips; ++i) sound->ClipComboSound.emplace_back("combo_" + std::to_string(i));
  sound->button = ClipId("button");
  sound->clipGameOver = ClipId("game_over");
  sound->clipExplosion = ClipId("explosion");
  sound->clipBlockBroken = ClipId("block_broken");
  sound->clipBlockPlace = ClipId("block_place");
  sound->clipBlockMiss = ClipId("block_miss");
}

void AuthorComboText(SceneObject root) {
  SceneObject object = SceneObject::Create("ComboTextEffect", root);
  Ref<ComboTextEffect> combo = object.AddComponent<ComboTextEffect>();
  for (int i = 0; i < kComboBanners; ++i) combo->textEffect.emplace_back("combo_banner_" + std::to_string(i));
  SceneObject banner = SceneObject::Create("Banner", object);
  combo->effectImage = banner.AddComponent<UIImage>();
  combo->comboxObj = banner.AddComponent<LegacyAnimation>();
  SceneObject score = SceneObject::Create("Score", object);
  combo->scoreText = score.AddComponent<TextLabel>();
  combo->scoreObj = score.AddComponent<LegacyAnimation>();
}

// Returns the sword object because BuildScene keeps it in swordObject_ for sword().
SceneObject AuthorBooster(SceneObject root) {
  SceneObject object = SceneObject::Create("BoosterController", root);
  Ref<BoosterController> booster = object.AddComponent<BoosterController>();
  for (BoosterType type :
       {BoosterType::ONE_BLOCK_DESTROY, BoosterType::ONE_ROW_DESTROY, BoosterType::CUSTOM_MOVE_BLOCK}) {
    BoosterController::HintInfor hint;
    hint.boosterType = type;
    hint.start = 3;
    booster->hintInfors.push_back(hint);
  }
  booster->hammerObj = SceneObject::Create("Hammer", object);
  booster->hammerAnimation = booster->hammerObj.AddComponent<LegacyAnimation>();
  booster->swordObj = SceneObject::Create("Sword", object);
  // Blocks stand at x equal to their column, so x = -50 is far to the left of the board and a
  // row's destruction has to wait until the sword is brought near.
  booster->swordObj.SetPosition({-50, 0, 0});
  booster->swordAnimation = booster->swordObj.AddComponent<LegacyAnimation>();
  return booster->swordObj;
}

}  // namespace

// The flag and the statics are written before BuildScene, so a component that reads them while
// loading or in the first frame sees this test's values. The statics outlive a factory, so each
// construction has to set them again.
BlockFactory::BlockFactory(HeadlessEngine& headless, Options options) {
  // The stored value is inverted: a pending tutorial is 0, a finished one 1.
  Engine::Current().prefs().SetInt("Tutorial", options.tutorial ? 0 : 1);
  // Only the width decides this flag; the height has no part in it.
  PopupController::isBoard8x8 = options.width == PopupController::WIDTH_BOARD_1;
  PlayingController::gridWidth = options.width;
  PlayingController::gridHeight = options.height;
  BuildScene();
  // registry() and controller() dereference their instance pointers without a check, so the
  // components get their first frame before the two SetUp calls.
  headless.Step();
  registry().SetUp();
  controller().SetUp();
}

void BlockFactory::BuildScene() {
  Scene& scene = Engine::Current().scene();
  scene.BeginLoad();
  SceneObject root = SceneObject::Create("Game");
  SceneObject::Create("PopupController", root).AddComponent<PopupController>();
  AuthorSound(root);
  SceneObject templates = SceneObject::Create("TemplateManager", root);
  AuthorBlockTemplates(SceneObject::Create("Templates", templates), *templates.AddComponent<TemplateManager>());
  SceneObject blocks = SceneObject::Create("BlockController", root);
  AuthorBlockContent(*blocks.AddComponent<BlockController>(), SceneObject::Create("Blocks", root));
  SceneObject::Create("PlayingController", root).AddComponent<PlayingController>();
  swordObject_ = AuthorBooster(root);
  SceneObject::Create("TutorialManager", root).AddComponent<TutorialManager>();
  AuthorComboText(root);
  scene.EndLoad();
}

Ref<BlockObj> BlockFactory::MakeBlock(int width, Vec3 position, bool chained, bool special) {
  assert(width >= 1 && width <= block_content::kWidths);
  // Templates are indexed by width minus one: a 3-cell block is copied from blocks[2].
  SceneObject copy = SceneObject::Instantiate(templates().blocks[width - 1]);
  copy.SetPosition(position);
  copy.SetActive(true);
  Ref<BlockObj> block = copy.GetComponent<BlockObj>();
  block->Initialize(false);
  copy.SetParent(registry().blockContainer, false);
  // Entry width - 1 is the image list of that width. There are five entries, so a larger kWidths
  // needs another one here, and the chosen list must not be empty because front() is taken from
  // it.
  const std::vector<SpriteId>* images[] = {&registry().block_1_type, &registry().block_2_type, &registry().block_3_type,
                                           &registry().block_4_type, &registry().block_5_type};
  block->SetColorID(0);
  block->SetBlockImage(images[width - 1]->front());
  block->hasBlockChain = chained;
  // A template may come without a chain object; hasBlockChain is set either way, and only the
  // visible part is skipped.
  if (block->chain) block->chain.SetActive(chained);
  if (special) block->SetBlockSpecial();
  // Set a second time because the steps since the first call, the change of parent above all, may
  // have moved the block.
  copy.SetPosition(position);
  return block;
}

std::vector<Ref<BlockObj>> BlockFactory::AddLine(float y, const std::vector<BlockSpec>& blocks) {
  std::vector<Ref<BlockObj>> line;
  // Read before the new container is pushed, so it equals the index that container will get: with
  // 4 lines in the list, the new blocks get X_InBoard 4.
  const int index = static_cast<int>(controller().BlocksInGame.size());
  for (const BlockSpec& wanted : blocks) {
    Ref<BlockObj> block =
        MakeBlock(wanted.width, {static_cast<float>(wanted.column), y, 0}, wanted.chained, wanted.special);
    block->X_InBoard = index;
    // The cast drops the fraction towards zero, so y = 2.9 gives row 2.
    block->currentY = static_cast<int>(y);
    line.push_back(block);
  }
  // An empty `blocks` still adds a container, which takes up an index like any other line.
  controller().BlocksInGame.push_back(BlockContainer{line});
  return line;
}

void BlockFactory::RebuildGrid() {
  // Clearing comes first, so cells left by blocks that have moved or gone do not stay occupied.
  controller().CLearAllGrid();
  for (const Ref<BlockObj>& block : registry().GetBlockInBoard()) block->UpdateBoxGrid();
}

PlayingController& BlockFactory::controller() const { return *PlayingController::instance; }

BlockController& BlockFactory::registry() const { return *BlockController::instance; }

TemplateManager& BlockFactory::templates() const { return *TemplateManager::instance; }

SoundController& BlockFactory::sound() const { return *SoundController::instance; }

BoosterController& BlockFactory::booster() const { return *BoosterController::instance; }

ComboTextEffect& BlockFactory::comboText() const { return *ComboTextEffect::instance; }

SceneObject BlockFactory::sword() const { return swordObject_; }
