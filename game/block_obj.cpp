/*
 * Runs one block: its boxes in the shared grid of PlayingController, its movement limits and its
 * destruction. UpdateBoxGrid and UpdateBoxObjBoard write grid cells and ClearBoxBlock empties
 * them, while questions about free space go to the rules of a fresh BoardSnapshot. DestroyBlock
 * starts EffectDestroyBlock, which uses boosterType, BlockSpecial and blocksSpecial to decide how
 * the block breaks and at last destroys the object, so those fields must be set beforehand.
 */
#include "game/block_obj.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "boosters/booster_controller.h"
#include "game/block_controller.h"
#include "game/board_snapshot.h"
#include "game/playing_controller.h"
#include "platform/animation/legacy_animation.h"
#include "platform/core/random_source.h"
#include "platform/graphics/particle_effect.h"
#include "platform/graphics/sprite_renderer.h"
#include "platform/physics/box_collider_2d.h"
#include "ui/sound_controller.h"

namespace {

constexpr float kSwordBreakDistance = 2;

std::vector<GridList>& Grid() {
  assert(PlayingController::instance && "the board needs its game controller");
  return PlayingController::instance->gridInGame;
}

bool OnBoard(int column, int row) {
  return column >= 0 && column < PlayingController::gridWidth && row >= 0 && row < PlayingController::gridHeight;
}

void CollectRenderers(const Ref<ParticleEffect>& effect, std::vector<Ref<Renderer>>& out) {
  if (!effect) return;
  for (const Ref<Renderer>& renderer : effect->gameObject().GetComponentsInChildren<Renderer>(true)) {
    out.push_back(renderer);
  }
}

void ShowAndPlay(const Ref<ParticleEffect>& effect) {
  if (!effect) return;
  effect->gameObject().SetActive(true);
  effect->Play();
}

// "Grid_<row>_<column>", written into the caller's buffer: every update of the grid renames its boxes.
std::string_view GridName(int row, int column, std::array<char, 32>& buffer) {
  // The prefix, the underscore and two numbers of at most 11 characters need 28 of the 32 places.
  // The result points into buffer and changes when that is written again.
  char* const last = buffer.data() + buffer.size();
  constexpr std::string_view kPrefix = "Grid_";
  char* end = std::copy(kPrefix.begin(), kPrefix.end(), buffer.data());
  end = std::to_chars(end, last, row).ptr;
  *end++ = '_';
  end = std::to_chars(end, last, column).ptr;
  return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

}  // namespace

void BlockObj::Initialize(bool blockChain) {
  // Adds to mats and matCracks without clearing them, so a second call would list each renderer
  // twice.
  CollectRenderers(fx_block_broken, mats);
  CollectRenderers(fx_block_crack, matCracks);
  canMoveBlock = !BlockController::instance->tutorial;
  BlockController::instance->AddBlockInBoard(Self());
  hasBlockChain = false;
  IsDestroy = false;
  if (blockChain) {
    hasBlockChain = RandomFloat(0, 100) <= 20;
    if (chain) chain.SetActive(hasBlockChain);
  }
}

int BlockObj::GetIntPositionX() const { return static_cast<int>(gameObject().position().x); }

// The cast cuts toward zero: 2.9 gives 2, and a new row's height of -2.5 gives -2, which OnBoard
// refuses.
int BlockObj::GetIntPositionY() const { return static_cast<int>(gameObject().position().y); }

void BlockObj::SetBlockImage(const SpriteId& image) {
  if (!block) return;
  block->sprite = image;
  scene_detail::NoteVisualChange();
}

void BlockObj::ActiveOutLineTutorial(bool visible) {
  if (outLine) outLine.SetActive(visible);
}

void BlockObj::SetSortingOrder(int sorting) {
  if (!block || block->sortingOrder == sorting) return;
  block->sortingOrder = sorting;
  scene_detail::NoteVisualChange();
}

// Enters the boxes at the present position and skips cells off the board. Cells the block has left
// are not cleared here; UpdateBoxObjBoard does that for a move.
void BlockObj::UpdateBoxGrid() {
  const int x = GetIntPositionX();
  const int y = GetIntPositionY();
  std::array<char, 32> name;
  for (int i = 0; i < static_cast<int>(boxObjs.size()); ++i) {
    if (!OnBoard(x + i, y)) continue;
    Grid()[y].gridList[x + i] = GridCell(boxObjs[i], Self());
    boxObjs[i].SetName(GridName(y, x + i, name));
  }
}

void BlockObj::UpdateBoxObjBoard(int startX, int endX, int startY, int endY) {
  std::array<char, 32> name;
  // Each box clears its old cell and fills its new one before the next box does. This relies on a
  // vertical move: in a shift right by 1 along one row, the second box would clear the cell the
  // first had just filled.
  for (int i = 0; i < blockType; ++i) {
    if (OnBoard(startX + i, startY)) Grid()[startY].gridList[startX + i].Clear();
    if (!OnBoard(endX + i, endY)) continue;
    Grid()[endY].gridList[endX + i] = GridCell(boxObjs[i], Self());
    // Named after the start column: every caller moves a block straight down.
    boxObjs[i].SetName(GridName(endY, startX + i, name));
  }
}

void BlockObj::ClearBoxBlock() {
  // GetBlockInBoard skips the block from now on, though it stays in the registry until it is
  // removed there.
  IsDestroy = true;
  for (const SceneObject& box : boxObjs) {
    if (Ref<BoxCollider2D> collider = box.GetComponent<BoxCollider2D>()) collider->SetEnabled(false);
    const Vec3 p = box.position();
    const int column = static_cast<int>(p.x);
    const int row = static_cast<int>(p.y);
    if (OnBoard(column, row)) Grid()[row].gridList[column].Clear();
  }
}

std::vector<SceneObject> BlockObj::GetBlockAround() {
  BoardSnapshot board;
  // The list is kept in the block as well, because EffectDestroyBlock later plays an effect on the
  // blocks in it.
  blocksSpecial = board.Objects(board.rules().BlastOf(board.IndexOf(Self())));
  return blocksSpecial;
}

bool BlockObj::CanPlaceBlock(Vec3 position) const {
  // The column goes to the nearest cell while the row drops its fraction: x 2.6 and y 2.6 ask
  // about column 3, row 2.
  return BoardSnapshot().rules().CanPlace(static_cast<int>(std::nearbyint(position.x)), static_cast<int>(position.y),
                                          blockType);
}

int BlockObj::PointCanMoveInLine(bool max) const {
  // The range looks at the neighbours only, so the block need not be the grid's own entry.
  BoardRules rules = BoardSnapshot().rules();
  const BoardRules::Range range = rules.SlideRange(rules.AddBlockAlone(BoardSnapshot::Describe(*this)));
  return max ? range.max : range.min;
}

void BlockObj::SetBoxesPickable(bool pickable) {
  for (const SceneObject& box : boxObjs) {
    if (Ref<BoxCollider2D> collider = box.GetComponent<BoxCollider2D>()) collider->SetEnabled(pickable);
  }
}

void BlockObj::DestroyBlock() {
  // A block on its way out keeps its picture for its effects, but no finger or booster may take it.
  destructionBegun_ = true;
  SetBoxesPickable(false);
  ActiveOutLineTutorial(false);
  PlayingController::instance->RemoveBlockInBoard(X_InBoard, Self());
  StartRoutine(EffectDestroyBlock());
}

// Chooses when the break starts: at once for an ordinary block, after 0.2 seconds for the
// one-block booster, after 0.23 for a special block, and when the sword is near for the row
// booster. Boosters are tested first, so a special block taken by one plays no blast effect.
FrameRoutine BlockObj::EffectDestroyBlock() {
  SetSortingOrder(100);
  bool breakNow = true;
  if (boosterType == BoosterType::ONE_ROW_DESTROY) {
    // The break waits for the sweeping sword.
    if (BoosterController::instance && BoosterController::instance->swordAnimation) {
      swordTarget = BoosterController::instance->swordAnimation->gameObject();
      StartRoutine(BreakWhenSwordPasses());
    }
    breakNow = false;
  } else if (boosterType == BoosterType::ONE_BLOCK_DESTROY) {
    co_await SecondsWait{0.2f};
    // From here WaitTimeImageFade and WaitTimeNextLine no longer see the booster, so a caller that
    // needs its times must ask before the 0.2 seconds are over.
    boosterType = BoosterType::NONE;
  } else if (BlockSpecial) {
    for (const SceneObject& taken : blocksSpecial) {
      if (!taken) continue;
      if (Ref<BlockObj> takenBlock = taken.GetComponent<BlockObj>()) takenBlock->ActiveEffectBlockSpecial();
    }
    if (SoundController::instance) SoundController::instance->ExplosionSound();
    co_await SecondsWait{0.23f};
  }
  if (breakNow) StartRoutine(AddEffectBroken());
  IsDestroy = true;
  if (BlockController::instance) BlockController::instance->RemoveBlockInBoard(Self());
  // For an ordinary block the shards appear after 0.3 of these 1.5 seconds, which leaves them
  // about 1.2 before the object goes.
  co_await SecondsWait{1.5f};
  gameObject().Destroy();
}

// Plays in two stages, the crack first and the shards 0.3 seconds later, with a texture drawn for
// each renderer. colorID must be a valid index for GetColor.
FrameRoutine BlockObj::AddEffectBroken() {
  if (chain) chain.SetActive(false);
  // A copy: the routine outlives this step and the controller is only borrowed.
  const BlockBrokenColor shards = BlockController::instance->GetColor(colorID);
  for (const Ref<Renderer>& crack : matCracks) {
    const TextureId texture = BlockController::instance->GetCrackTexture();
    if (crack) crack->material.SetMainTexture(texture);
  }
  ShowAndPlay(fx_block_crack);
  co_await SecondsWait{0.3f};
  for (const Ref<Renderer>& shard : mats) {
    const TextureId texture = shards.textures[RandomInt(0, static_cast<int>(shards.textures.size()) - 1)];
    if (shard) shard->material.SetMainTexture(texture);
  }
  ShowAndPlay(fx_block_broken);
}

void BlockObj::UnlockChain() {
  ShowAndPlay(fx_broken_chain);
  // The chain object stays active for its animation; AddEffectBroken hides it later.
  if (chain) {
    if (Ref<LegacyAnimation> animation = chain.GetComponent<LegacyAnimation>()) animation->Play();
  }
  hasBlockChain = false;
}

void BlockObj::ActiveEffectBlockSpecial() { ShowAndPlay(fx_block_connect_special); }

float BlockObj::WaitTimeImageFade() const {
  if (boosterType == BoosterType::ONE_BLOCK_DESTROY || boosterType == BoosterType::ONE_ROW_DESTROY) return 0.3f;
  return 0.1f;
}

// Without a booster, a special block still waits 0.7 seconds here, although its fade time is the
// ordinary 0.1.
float BlockObj::WaitTimeNextLine() const {
  if (boosterType == BoosterType::ONE_BLOCK_DESTROY || boosterType == BoosterType::ONE_ROW_DESTROY) return 0.7f;
  return BlockSpecial ? 0.7f : 0.2f;
}

// Only a block in the sword's row watches the sword, once a frame while it sweeps; the sword moves in
// the frame's update step, before this looks.
FrameRoutine BlockObj::BreakWhenSwordPasses() {
  // Emptying swordTarget ends the loop, so the break starts once. It is tested again after the
  // wait because the sword may vanish between frames.
  while (swordTarget) {
    co_await WaitForNextFrame{};
    if (swordTarget && Vec3::Distance(swordTarget.position(), gameObject().position()) <= kSwordBreakDistance) {
      StartRoutine(AddEffectBroken());
      swordTarget = SceneObject();
    }
  }
}

void BlockObj::RemapReferences(ReferenceRemap& remap) {
  remap.Remap(block);
  remap.Remap(chain);
  remap.Remap(outLine);
  remap.Remap(fx_block_broken);
  remap.Remap(fx_broken_chain);
  remap.Remap(fx_block_crack);
  remap.Remap(fx_block_connect_special);
  remap.Remap(boxObjs);
  remap.Remap(swordTarget);
  remap.Remap(mats);
  remap.Remap(matCracks);
  remap.Remap(blocksSpecial);
}
